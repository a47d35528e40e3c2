// q32MyWinHelp: opens help, keeping every request for hosts and tests to see.
#include <q32comm/q32comm.h>

#include <htmlhelp.h>

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace {
std::mutex s_lock;
Q32HelpRequest s_last;
int s_nRequests = 0;

using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

// A request is "file" or "file>window": only the part before '>' names the file.
std::string FilePart(const char* pszRequest) {
    const std::string_view request(pszRequest);
    return std::string(request.substr(0, request.find('>')));
}

bool IsFile(const std::string& path) {
    const DWORD dwAttributes = GetFileAttributesA(path.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES &&
           (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsHtmlHelpFile(const std::string& path) {
    constexpr std::string_view kExtension = ".chm";
    return path.size() >= kExtension.size() &&
           lstrcmpiA(path.c_str() + path.size() - kExtension.size(), kExtension.data()) == 0;
}

// The HTML Help control is loaded on first use and stays: its viewer windows live in it.
HtmlHelpFn HtmlHelpEntry() {
    static const HMODULE s_hHtmlHelp = LoadLibraryA("hhctrl.ocx");
    if (s_hHtmlHelp == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<HtmlHelpFn>(
        reinterpret_cast<void*>(GetProcAddress(s_hHtmlHelp, "HtmlHelpA")));
}

// .chm files go to HTML Help, which knows a context request only; the system no longer
// has a viewer for .hlp files, which WinHelpA still receives for systems that do.
bool OpenHelp(HWND hWnd, const char* pszRequest, UINT uCommand, DWORD dwData) {
    const std::string file = FilePart(pszRequest);
    if (!IsFile(file)) {
        return false; // the viewers report a missing file in a box of their own
    }
    if (!IsHtmlHelpFile(file)) {
        return WinHelpA(hWnd, pszRequest, uCommand, ULONG_PTR(dwData)) != FALSE;
    }
    const HtmlHelpFn pfnHtmlHelp = uCommand == HELP_CONTEXT ? HtmlHelpEntry() : nullptr;
    return pfnHtmlHelp != nullptr &&
           pfnHtmlHelp(hWnd, pszRequest, HH_HELP_CONTEXT, DWORD_PTR(dwData)) != nullptr;
}
} // namespace

extern "C" {

void q32MyWinHelp(HWND hWnd, const char* pszHelpFile, UINT uCommand, DWORD dwData) {
    Q32HelpRequest request{};
    request.hWnd = hWnd;
    request.uCommand = uCommand;
    request.dwData = dwData;
    request.bHelpFileNull = pszHelpFile == nullptr;
    if (pszHelpFile) {
        std::strncpy(request.szHelpFile, pszHelpFile, sizeof request.szHelpFile - 1);
        request.bOpened = OpenHelp(hWnd, pszHelpFile, uCommand, dwData) ? 1 : 0;
    }
    std::lock_guard<std::mutex> guard(s_lock);
    s_last = request;
    ++s_nRequests;
}

int q32GetLastHelpRequest(Q32HelpRequest* pRequest) {
    std::lock_guard<std::mutex> guard(s_lock);
    if (pRequest && s_nRequests > 0) {
        *pRequest = s_last;
    }
    return s_nRequests;
}

void q32ResetHelpRequests() {
    std::lock_guard<std::mutex> guard(s_lock);
    s_last = Q32HelpRequest{};
    s_nRequests = 0;
}
}
