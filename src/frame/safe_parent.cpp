#include <zevuraz/frame.h>

#include <framework/dialog.h>

#include "frame/export_guard.h"

namespace {

// The owner from hStart up: a framework dialog in its modal loop, the main window, or a
// foreign dialog's modal frame; the main window's handle when the walk ends.
HWND FindOwner(HWND hStart, CWnd* pMainWnd, HWND hMainWnd) {
    CWnd* pWnd = CWnd::FromHandle(hStart);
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

} // namespace

HWND vxGetSafeParentHwnd(HWND hWndHint) {
    CWnd* pMainWnd = reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0));
    const HWND hMainWnd = AfxGetSafeHwnd(pMainWnd);
    // The walk's window objects for foreign windows need memory; without it the walk ends
    // as it ends when it finds no dialog.
    return zev::CallOrFail(hMainWnd, [&] {
        return FindOwner(hWndHint != nullptr ? hWndHint : GetForegroundWindow(), pMainWnd,
                         hMainWnd);
    });
}
