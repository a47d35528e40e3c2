/*
 * Locates the picture folder from the running program's own path, so the current directory does
 * not matter, and lists or empties it through one shared file search.
 */
#include "demo_pictures.h"

#include <windows.h>

#include <algorithm>

namespace {

std::string PictureFolder() {
    char sz[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, sz, MAX_PATH);
    std::string dir = sz;
    dir.erase(dir.find_last_of("\\/") + 1);
    dir += "..\\demo\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

template <class F> void ForEachPicture(F f) {
    const std::string dir = PictureFolder();
    WIN32_FIND_DATAA found;
    const HANDLE h = FindFirstFileA((dir + "*.png").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        f(dir + found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
}

} // namespace

std::string DemoPicturePath(const char* pszName) {
    return PictureFolder() + pszName;
}

void ClearDemoPictures() {
    ForEachPicture([](const std::string& path) { DeleteFileA(path.c_str()); });
}

std::vector<std::string> ListDemoPictures() {
    std::vector<std::string> paths;
    ForEachPicture([&](const std::string& path) { paths.push_back(path); });
    // The search order depends on the file system. Sorting compares characters, so
    // message_box_10.png comes before message_box_2.png.
    std::sort(paths.begin(), paths.end());
    return paths;
}
