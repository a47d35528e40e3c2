#include <zevuraz/frame.h>

#include <framework/thread.h>

namespace {
// The host's user-interface thread registers and runs it; not locked.
HostCallBack g_pfnHostCallBack = nullptr;
} // namespace

void kvtSetCallBack(HostCallBack pfnCallBack) {
    g_pfnHostCallBack = pfnCallBack;
}

LRESULT kvtRunCallBack(UINT message, WPARAM wParam, LPARAM lParam, LONG_PTR context) {
    LONG_PTR result = 0;
    LONG_PTR mainWnd = 0;
    if (const HostCallBack pfnFirst = g_pfnHostCallBack) {
        if (pfnFirst(context, message, wParam, lParam, &result) != 0) {
            return result;
        }
    }
    // Not handled: ask the host for its main window before the framework is asked. The
    // first call may have unregistered or replaced the callback, so it is read again.
    if (const HostCallBack pfnQuery = g_pfnHostCallBack) {
        pfnQuery(0, 0, 0, 0, &mainWnd);
    }
    CWnd* pMainWnd = reinterpret_cast<CWnd*>(mainWnd);
    if (pMainWnd == nullptr) {
        if (CWinThread* pThread = AfxGetThread()) {
            pMainWnd = pThread->GetMainWnd();
        }
    }
    if (message == 0) {
        return reinterpret_cast<LRESULT>(pMainWnd);
    }
    if (message == WM_BARCONTEXTMENU) {
        // With no main window there is nobody to ask.
        return pMainWnd != nullptr ? SendMessageA(pMainWnd->m_hWnd, message, wParam, lParam) : 0;
    }
    return result;
}
