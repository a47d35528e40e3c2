#include "demo_x_screen.h"

#include <handles/unique_handle.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kGrabTimeoutMs = 5000;
constexpr DWORD kWordsTimeoutMs = 20000; // tesseract takes 0.1 to 0.3 s a window, more when loaded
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
bool ParsePpm(const std::string& ppm, PngImage* pImage) {
    unsigned w = 0, h = 0, top = 0;
    int header = 0;
    if (std::sscanf(ppm.c_str(), "P6 %u %u %u%n", &w, &h, &top, &header) != 3 || top != 255 ||
        w == 0 || h == 0 || w > 0x7FFF || h > 0x7FFF || size_t(header) >= ppm.size() ||
        ppm[size_t(header)] != '\n' || ppm.size() - size_t(header) - 1 != size_t(w) * h * 3)
        return false;
    const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data()) + header + 1;
    pImage->width = w;
    pImage->height = h;
    pImage->pixels.resize(size_t(w) * h);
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

// Runs x_screen_grab [mode] OUT rects, OUT a file of its own in the temporary folder, and
// returns what it wrote there; false when it failed or gave nothing within nTimeoutMs.
bool RunScreenGrab(const std::string& mode, const std::string& rects, DWORD nTimeoutMs,
                   std::string* pOut) {
    const std::string grab = ProgramFolder() + "x_screen_grab";
    if (!Exists(grab))
        return false;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    static unsigned s_nGrabs = 0;
    const std::string out = std::string(temp) + "zev_screen_" +
                            std::to_string(GetCurrentProcessId()) + "_" +
                            std::to_string(++s_nGrabs) + ".out";
    const std::string failed = out + ".failed";
    const std::string unixOut = UnixPath(out);
    if (unixOut.empty())
        return false;
    std::string command = "\"" + grab + "\" " + mode + " \"" + unixOut + "\" " + rects;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    // Wine starts a program of the machine without a process to wait for: the output file
    // (renamed into place once whole) or its failure mark says when it is done.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const DWORD start = GetTickCount();
    while (!Exists(out) && !Exists(failed) && GetTickCount() - start < nTimeoutMs)
        Sleep(5);
    bool ok = false;
    if (FILE* f = std::fopen(out.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        pOut->clear();
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            pOut->append(buffer, n);
        ok = std::ferror(f) == 0;
        std::fclose(f);
    }
    DeleteFileA(out.c_str());
    DeleteFileA(failed.c_str());
    return ok;
}

std::string RectArgs(const RECT& rc) {
    return std::to_string(rc.left) + " " + std::to_string(rc.top) + " " +
           std::to_string(rc.right - rc.left) + " " + std::to_string(rc.bottom - rc.top);
}

bool OnScreen(const RECT& rc) {
    return rc.left >= 0 && rc.top >= 0 && rc.right > rc.left && rc.bottom > rc.top &&
           rc.right <= GetSystemMetrics(SM_CXSCREEN) && rc.bottom <= GetSystemMetrics(SM_CYSCREEN);
}

// UTF-8 as the reader writes it, to code page 1252 as the library's texts are.
std::string ToCodePage1252(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    const int m = WideCharToMultiByte(1252, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string text(size_t(m), '\0');
    WideCharToMultiByte(1252, 0, wide.data(), n, text.data(), m, nullptr, nullptr);
    return text;
}

} // namespace

bool ReadScreen(const RECT& rc, PngImage* pImage) {
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    std::string ppm;
    if (!pImage || w <= 0 || h <= 0 || !RunScreenGrab("", RectArgs(rc), kGrabTimeoutMs, &ppm))
        return false;
    return ParsePpm(ppm, pImage) && pImage->width == UINT(w) && pImage->height == UINT(h);
}

bool ReadScreenWords(const std::vector<RECT>& rects, std::vector<std::string>* pTexts) {
    std::string args;
    for (const RECT& rc : rects) {
        if (!OnScreen(rc))
            return false;
        args += RectArgs(rc) + " ";
    }
    std::string text;
    if (!pTexts || rects.empty() || !RunScreenGrab("--words", args, kWordsTimeoutMs, &text))
        return false;
    pTexts->clear();
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        pTexts->push_back(ToCodePage1252(text.substr(at, end - at)));
    return pTexts->size() == rects.size();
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
