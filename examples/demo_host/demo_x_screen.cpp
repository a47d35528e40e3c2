/*
 * Fetches the real screen's pixels through the helper program x_screen_grab and compares them with
 * what a window says it has drawn. SaveScreenPng waits in WaitUntilOnScreen, which measures with
 * ShareOnScreen, which in turn calls ReadScreen for each look. ReadScreen starts the helper, waits
 * for its file, decodes it with ReadPpm and deletes it.
 */
#include "demo_x_screen.h"

#include <handles/unique_handle.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kGrabTimeoutMs = 5000;
constexpr DWORD kShownTimeoutMs = 5000;
constexpr double kShownShare = 0.9; // the rest: a caret, a focus frame, the caption's shade

std::string ProgramFolder() {
    char sz[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, sz, MAX_PATH);
    std::string dir(sz, n);
    // Keeps the trailing separator, so a file name can be appended directly. Without a separator,
    // npos + 1 is 0 and the result is empty.
    return dir.erase(dir.find_last_of("\\/") + 1);
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The machine's own path of a Windows path, from Wine's kernel32; empty elsewhere.
std::string UnixPath(const std::string& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    // The length -1 makes the count include the terminating null.
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (!toUnix || n <= 0)
        return {};
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
    char* psz = toUnix(wide.c_str());
    if (!psz)
        return {};
    std::string unix = psz;
    // The returned string belongs to the caller and lies on the process heap, so it is copied
    // first and then freed there.
    HeapFree(GetProcessHeap(), 0, psz);
    return unix;
}

// A binary PPM picture ("P6", 8 bits a channel) as written by x_screen_grab.
bool ReadPpm(const std::string& path, PngImage* pImage) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    unsigned w = 0, h = 0, top = 0;
    // Exactly one byte is consumed after the 255, since a first pixel byte of 10 or 32 would pass
    // for white space. The limit of 32767 a side keeps w * h * 3 at 3221028867 or less, which fits
    // a 32-bit size_t.
    bool ok = std::fscanf(f, "P6 %u %u %u", &w, &h, &top) == 3 && top == 255 && w > 0 && h > 0 &&
              w <= 0x7FFF && h <= 0x7FFF && std::fgetc(f) == '\n';
    std::vector<unsigned char> rgb(ok ? size_t(w) * h * 3 : 0);
    ok = ok && std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
    std::fclose(f);
    if (!ok)
        return false;
    pImage->width = w;
    pImage->height = h;
    pImage->pixels.resize(size_t(w) * h);
    // Packs each pixel as 0x00RRGGBB: the bytes 255, 128, 0 become 0xFF8000.
    for (size_t i = 0; i < pImage->pixels.size(); ++i)
        pImage->pixels[i] = DWORD(rgb[i * 3]) << 16 | DWORD(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return true;
}

void DispatchPaintsFor(DWORD nMs) {
    // nMs is the longest wait; a paint or sent message ends it sooner.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, nMs, QS_PAINT | QS_SENDMESSAGE);
    MSG msg;
    // Posted input and timer messages stay queued. WM_PAINT returns until its window validates the
    // area, so the loop relies on paint handlers doing that.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT))
        DispatchMessageA(&msg);
}

} // namespace

bool ReadScreen(const RECT& rc, PngImage* pImage) {
    const std::string grab = ProgramFolder() + "x_screen_grab";
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (!pImage || w <= 0 || h <= 0 || !Exists(grab))
        return false;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    static unsigned s_nGrabs = 0;
    // Process id and counter keep the name apart from those of other processes and earlier grabs.
    const std::string out = std::string(temp) + "zev_screen_" +
                            std::to_string(GetCurrentProcessId()) + "_" +
                            std::to_string(++s_nGrabs) + ".ppm";
    const std::string failed = out + ".failed";
    const std::string unixOut = UnixPath(out);
    if (unixOut.empty())
        return false;
    // The helper takes a corner and a size, not two corners: (10, 20)-(330, 260) is passed as 10
    // 20 320 240.
    std::string command = "\"" + grab + "\" \"" + unixOut + "\" " + std::to_string(rc.left) + " " +
                          std::to_string(rc.top) + " " + std::to_string(w) + " " +
                          std::to_string(h);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    // Wine starts a program of the machine without a process to wait for: the picture's file
    // (renamed into place once whole) or its failure mark says when it is done.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const DWORD start = GetTickCount();
    // The unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 counts as
    // 32 ms.
    while (!Exists(out) && !Exists(failed) && GetTickCount() - start < kGrabTimeoutMs)
        Sleep(5);
    // After a failure mark or a timeout there is normally no picture to open, so both end as false
    // here.
    const bool ok = ReadPpm(out, pImage);
    DeleteFileA(out.c_str());
    DeleteFileA(failed.c_str());
    return ok && pImage->width == UINT(w) && pImage->height == UINT(h);
}

double ShareOnScreen(HWND hWnd) {
    PngImage own, shown;
    RECT rc;
    if (!ReadWindowPixels(hWnd, &own) || !GetWindowRect(hWnd, &rc) || !ReadScreen(rc, &shown) ||
        own.pixels.size() != shown.pixels.size())
        return 0;
    size_t same = 0;
    for (size_t i = 0; i < own.pixels.size(); ++i)
        same += own.pixels[i] == shown.pixels[i];
    // The divisor cannot be zero, since ReadScreen refuses empty rectangles and the two sizes are
    // equal.
    return double(same) / double(own.pixels.size());
}

double WaitUntilOnScreen(HWND hWnd, double share, DWORD nTimeoutMs) {
    const DWORD start = GetTickCount();
    double seen = ShareOnScreen(hWnd);
    // The time is checked only between looks, so there is at least one look, and a slow grab can
    // overrun nTimeoutMs.
    while (seen < share && IsWindow(hWnd) && GetTickCount() - start < nTimeoutMs) {
        DispatchPaintsFor(20);
        seen = ShareOnScreen(hWnd);
    }
    return seen;
}

bool SaveScreenPng(HWND hWnd, const char* pszPath) {
    PngImage shown;
    RECT rc;
    // The tests run in order, and the saved picture is a fresh grab made after the wait. For a
    // window of 200 by 100 pixels, 18000 of the 20000 must match first.
    return pszPath && IsWindow(hWnd) &&
           WaitUntilOnScreen(hWnd, kShownShare, kShownTimeoutMs) >= kShownShare &&
           GetWindowRect(hWnd, &rc) && ReadScreen(rc, &shown) &&
           SaveImagePng(reinterpret_cast<const BYTE*>(shown.pixels.data()), int(shown.width),
                        int(shown.height), int(shown.width * 4), 4, pszPath);
}
