// Stands in for the system's two help viewers as q32Comm.dll reaches them: its import of
// WinHelpA, and the HtmlHelpA entry point it looks up in the HTML Help control at run time.
// Each request is recorded and answered as opened; no viewer window appears.
#pragma once

#include "import_patch.h"

#include <windows.h>

#include <string>
#include <vector>

struct HelpViewerCall {
    bool bHtmlHelp; // HtmlHelpA, else WinHelpA
    HWND hWnd;
    std::string file;
    UINT uCommand;
    ULONG_PTR data;
};

// One at a time per process.
class CHelpViewers {
public:
    CHelpViewers();
    ~CHelpViewers();
    CHelpViewers(const CHelpViewers&) = delete;
    CHelpViewers& operator=(const CHelpViewers&) = delete;

    bool IsActive() const { return m_winHelp.IsActive() && m_procAddress.IsActive(); }
    const std::vector<HelpViewerCall>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    static BOOL WINAPI OnWinHelp(HWND hWnd, LPCSTR pszFile, UINT uCommand, ULONG_PTR data);
    static HWND WINAPI OnHtmlHelp(HWND hWnd, LPCSTR pszFile, UINT uCommand, DWORD_PTR data);
    static FARPROC WINAPI OnGetProcAddress(HMODULE hModule, LPCSTR pszName);

    CImportPatch m_winHelp;
    CImportPatch m_procAddress;
    std::vector<HelpViewerCall> m_calls;
};

// An empty host.hlp and host.CHM in a folder of their own, removed with it.
class CHelpFiles {
public:
    CHelpFiles();
    ~CHelpFiles();
    CHelpFiles(const CHelpFiles&) = delete;
    CHelpFiles& operator=(const CHelpFiles&) = delete;

    bool IsReady() const { return m_bReady; }
    const std::string& Folder() const { return m_folder; }
    std::string Path(const char* pszName) const { return m_folder + "\\" + pszName; }

private:
    std::string m_folder;
    bool m_bReady = true;
};
