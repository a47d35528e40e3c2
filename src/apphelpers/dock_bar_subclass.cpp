// Dock bars of the host's main frame hand their context menus to the host's main window.
#include <zevuraz/control_bars.h>
#include <zevuraz/frame.h>

#include <framework/frame_wnd.h>

namespace {

// Each dock bar id with the side style that names it.
struct DockBarRow {
    UINT nID;
    DWORD dwSide;
};
constexpr DockBarRow kDockBars[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

} // namespace

// The dock bars' procedure; the one it replaced is kept in GWLP_USERDATA.
LRESULT CALLBACK DockBarWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto pfnPrevious = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (message == WM_CONTEXTMENU) {
        auto* pMain = reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0));
        if (pMain != nullptr && pMain->m_hWnd != nullptr) {
            SendMessageA(pMain->m_hWnd, WM_BARCONTEXTMENU, 0, lParam);
        }
        return 0;
    }
    if (pfnPrevious == nullptr) {
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    return CallWindowProcA(pfnPrevious, hWnd, message, wParam, lParam);
}

void vxSubClassDockBar(DWORD dwDockStyle) {
    auto* pMain = reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0));
    // Only a frame has dock bars.
    if (pMain == nullptr || !pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        return;
    }
    auto* pFrame = static_cast<CFrameWnd*>(pMain);
    for (const DockBarRow& row : kDockBars) {
        if ((row.dwSide & dwDockStyle & CBRS_ALIGN_ANY) == 0) {
            continue;
        }
        CControlBar* pDockBar = pFrame->GetControlBar(row.nID);
        if (pDockBar == nullptr || !IsWindow(pDockBar->m_hWnd)) {
            continue;
        }
        const LONG_PTR current = GetWindowLongPtrA(pDockBar->m_hWnd, GWLP_WNDPROC);
        if (current == reinterpret_cast<LONG_PTR>(&DockBarWndProc)) {
            continue;
        }
        SetWindowLongPtrA(pDockBar->m_hWnd, GWLP_USERDATA, current);
        SetWindowLongPtrA(pDockBar->m_hWnd, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(&DockBarWndProc));
    }
}
