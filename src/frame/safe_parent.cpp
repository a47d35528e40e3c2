#include <zevuraz/frame.h>

#include <framework/dialog.h>

HWND vxGetSafeParentHwnd(HWND hWndHint) {
    CWnd* pMainWnd = reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0));
    const HWND hMainWnd = AfxGetSafeHwnd(pMainWnd);

    CWnd* pWnd = CWnd::FromHandle(hWndHint != nullptr ? hWndHint : GetForegroundWindow());
    while (pWnd != nullptr) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CDialog)) && (pWnd->m_nFlags & WF_MODALLOOP) != 0) {
            return pWnd->m_hWnd;
        }
        if (pWnd == pMainWnd) {
            return hMainWnd;
        }
        // Dialogs the framework did not create are seen only through their modal frame.
        if ((GetWindowLongA(pWnd->m_hWnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) != 0) {
            return pWnd->m_hWnd;
        }
        pWnd = CWnd::FromHandle(GetParent(pWnd->m_hWnd));
    }
    return hMainWnd;
}
