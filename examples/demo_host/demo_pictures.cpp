#include "demo_pictures.h"

#include "demo_x_screen.h"

#include <algorithm>

namespace {

bool s_bTaking = false; // the tour takes pictures

std::string PictureFolder() {
    char sz[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, sz, MAX_PATH);
    std::string dir = sz;
    dir.erase(dir.find_last_of("\\/") + 1);
    return dir + "..\\demo\\";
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

void StartDemoPictures() {
    CreateDirectoryA(PictureFolder().c_str(), nullptr);
    ForEachPicture([](const std::string& path) { DeleteFileA(path.c_str()); });
    s_bTaking = true;
}

std::string DemoPicturePath(const char* pszName) {
    return s_bTaking ? PictureFolder() + pszName : std::string();
}

bool SaveDemoPicture(HWND hWnd, const char* pszName) {
    const std::string path = DemoPicturePath(pszName);
    return !path.empty() && SaveScreenPng(hWnd, path.c_str());
}

std::vector<std::string> ListDemoPictures() {
    std::vector<std::string> paths;
    ForEachPicture([&](const std::string& path) { paths.push_back(path); });
    // The search order depends on the file system. Sorting compares characters, so
    // message_box_10.png comes before message_box_2.png.
    std::sort(paths.begin(), paths.end());
    return paths;
}
