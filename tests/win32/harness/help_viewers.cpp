/*
 * Records help requests instead of opening a viewer, and supplies empty help files to go with
 * them. WinHelpA calls from one module are redirected to a recorder, while HtmlHelpA is caught
 * earlier, when the module looks it up through GetProcAddress. The replacements are plain
 * functions, so they reach the recording object through a single shared pointer and only one such
 * object can be in use at a time.
 */
#include "help_viewers.h"

#include <handles/unique_handle.h>

namespace {

CHelpViewers* s_pActive = nullptr;

// GetModuleHandle neither loads the DLL nor holds a reference to it, so it must already be loaded
// when the recorder is built.
HMODULE CommModule() {
    return GetModuleHandleA("q32Comm.dll");
}

constexpr const char* kHelpFileNames[] = {"host.hlp", "host.CHM"};

} // namespace

CHelpViewers::CHelpViewers()
    : m_winHelp(CommModule(), "USER32.dll", "WinHelpA", reinterpret_cast<void*>(&OnWinHelp)),
      m_procAddress(CommModule(), "KERNEL32.dll", "GetProcAddress",
                    reinterpret_cast<void*>(&OnGetProcAddress)) {
    s_pActive = this;
}

CHelpViewers::~CHelpViewers() {
    s_pActive = nullptr;
}

BOOL WINAPI CHelpViewers::OnWinHelp(HWND hWnd, LPCSTR pszFile, UINT uCommand, ULONG_PTR data) {
    s_pActive->m_calls.push_back({false, hWnd, pszFile ? pszFile : "<null>", uCommand, data});
    return TRUE;
}

HWND WINAPI CHelpViewers::OnHtmlHelp(HWND hWnd, LPCSTR pszFile, UINT uCommand, DWORD_PTR data) {
    s_pActive->m_calls.push_back({true, hWnd, pszFile ? pszFile : "<null>", uCommand, data});
    return GetDesktopWindow(); // some window: the viewer came up
}

FARPROC WINAPI CHelpViewers::OnGetProcAddress(HMODULE hModule, LPCSTR pszName) {
    // A lookup may pass an ordinal in place of a name; comparing that as a string would read an
    // invalid address, so this test comes first.
    if (!IS_INTRESOURCE(pszName) && lstrcmpA(pszName, "HtmlHelpA") == 0) {
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&OnHtmlHelp));
    }
    return s_pActive->m_procAddress.Original<FARPROC(WINAPI*)(HMODULE, LPCSTR)>()(hModule, pszName);
}

CHelpFiles::CHelpFiles() {
    char szTemp[MAX_PATH] = "";
    GetTempPathA(sizeof szTemp, szTemp);
    m_folder = std::string(szTemp) + "zev-help-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(m_folder.c_str(), nullptr);
    for (const char* pszName : kHelpFileNames) {
        handles::unique_hfile file(CreateFileA(Path(pszName).c_str(), GENERIC_WRITE, 0, nullptr,
                                               CREATE_ALWAYS, 0, nullptr));
        // One failed file keeps the flag false for good. The handle closes at the end of each
        // pass, leaving an empty file.
        m_bReady = m_bReady && file.is_valid();
    }
}

CHelpFiles::~CHelpFiles() {
    for (const char* pszName : kHelpFileNames) {
        DeleteFileA(Path(pszName).c_str());
    }
    // Only an empty folder can be removed, so the files go first.
    RemoveDirectoryA(m_folder.c_str());
}
