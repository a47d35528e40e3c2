/*
 * Runs a thread's message loop and ties the framework's thread object to the per-thread state. Run
 * does idle work while the queue is empty and pumps messages while it is not, until WM_QUIT leads
 * to ExitInstance. Exceptions from window procedures are reported here, through the thread's
 * object or a plain substitute. The application object attaches itself to the thread that
 * constructs it.
 */
#include <framework/thread.h>

#include <framework/exception.h>
#include <framework/frame_wnd.h>
#include <framework/module_state.h>

#include <cstring>

#include "thread_state.h"

IMPLEMENT_DYNAMIC(CWinThread, CObject)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinThread* AfxGetThread() {
    const AfxThreadState* pState = AfxFindThreadState();
    return pState ? pState->pThread : nullptr;
}

CWinThread::CWinThread() : m_pMainWnd(nullptr) {}

CWinThread::~CWinThread() {
    AfxThreadState* pState = AfxFindThreadState();
    // Only the attached object clears the link, so destroying one that was not attached leaves the
    // thread's real object in place.
    if (pState != nullptr && pState->pThread == this) {
        pState->pThread = nullptr;
    }
}

void CWinThread::AttachToCurrentThread() {
    AfxGetThreadState().pThread = this;
}

CWnd* CWinThread::GetMainWnd() {
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance() {
    return TRUE;
}

int CWinThread::ExitInstance() {
    return 0;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount == 0) {
        AfxIdleUpdateFrames();
    }
    AfxDeleteTempMap();
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    MSG msg;
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
        return FALSE;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return TRUE;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
    const bool bMemory = e != nullptr && e->IsKindOf(RUNTIME_CLASS(CMemoryException));
    HWND hOwner = AfxGetSafeHwnd(GetMainWnd());
    if (hOwner != nullptr && !::IsWindow(hOwner)) {
        hOwner = nullptr;
    }
    ::MessageBoxA(
        hOwner, bMemory ? "Zu wenig Arbeitsspeicher." : "Ein unerwarteter Fehler ist aufgetreten.",
        AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    if (pMsg == nullptr) {
        return 0;
    }
    // Returning -1 for WM_CREATE makes the creation fail instead of leaving a half-built window.
    if (pMsg->message == WM_CREATE) {
        return -1;
    }
    // Without validation the update region would remain, so WM_PAINT and this message box would
    // come again.
    if (pMsg->message == WM_PAINT) {
        ::ValidateRect(pMsg->hwnd, nullptr);
    }
    return 0;
}

LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg) {
    if (CWinThread* pThread = AfxGetThread()) {
        return pThread->ProcessWndProcException(e, pMsg);
    }
    CWinThread none;
    return none.CWinThread::ProcessWndProcException(e, pMsg);
}

int CWinThread::Run() {
    MSG msg;
    LONG lIdleCount = 0;
    for (;;) {
        // PM_NOREMOVE leaves the message for PumpMessage. An OnIdle override that returns TRUE is
        // called again with 1, 2 and so on while the queue stays empty; FALSE waits for input.
        while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) {
                WaitMessage();
                lIdleCount = 0;
            }
        }
        if (!PumpMessage()) {
            return ExitInstance();
        }
    }
}

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(nullptr), m_hInstance(nullptr),
      m_pszHelpFilePath(nullptr), m_szDefaultHelpFile{} {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    state->m_pCurrentWinApp = this;
    if (lpszAppName != nullptr) {
        state->m_lpszCurrentAppName = lpszAppName;
    }
    m_pszAppName = state->m_lpszCurrentAppName;
    m_hInstance = state->m_hCurrentInstanceHandle;
    const DWORD n = GetModuleFileNameA(m_hInstance, m_szDefaultHelpFile, MAX_PATH);
    // A result equal to MAX_PATH means a cut path, so no help file is set. Otherwise
    // C:\App\tool.exe gives C:\App\tool.HLP, while the dot in C:\v1.2\tool belongs to a folder and
    // stays.
    if (n > 0 && n < MAX_PATH) {
        char* pszDot = strrchr(m_szDefaultHelpFile, '.');
        const char* pszSlash = strrchr(m_szDefaultHelpFile, '\\');
        if (pszDot != nullptr && (pszSlash == nullptr || pszDot > pszSlash)) {
            *pszDot = 0;
        }
        if (lstrlenA(m_szDefaultHelpFile) + 4 < MAX_PATH) {
            lstrcatA(m_szDefaultHelpFile, ".HLP");
            m_pszHelpFilePath = m_szDefaultHelpFile;
        }
    }
    AttachToCurrentThread();
}

CWinApp::~CWinApp() {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (state->m_pCurrentWinApp == this) {
        state->m_pCurrentWinApp = nullptr;
    }
}
