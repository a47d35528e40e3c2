// Dock bars of the host's main frame hand their context menus to the host's main window.
#include <zevuraz/control_bars.h>
#include <zevuraz/frame.h>

#include "apphelpers/subclassed_windows.h"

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

// The dock bars' procedure; the one it replaced is kept in GWLP_USERDATA.
LRESULT CALLBACK DockBarWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto pfnPrevious = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (pfnPrevious == &DockBarWndProc) {
        pfnPrevious = nullptr; // a chain that leads back to us would never end
    }
    if (message == WM_CONTEXTMENU) {
        auto* pMain = reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0));
        if (pMain != nullptr && pMain->m_hWnd != nullptr) {
            SendMessageA(pMain->m_hWnd, WM_BARCONTEXTMENU, 0, lParam);
        }
        return 0;
    }
    if (message == WM_NCDESTROY) {
        zev::SubclassedDockBars().Remove(hWnd);
    }
    if (pfnPrevious == nullptr) {
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    return CallWindowProcA(pfnPrevious, hWnd, message, wParam, lParam);
}

} // namespace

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
        const HWND hDock = pDockBar->m_hWnd;
        const LONG_PTR current = GetWindowLongPtrA(hDock, GWLP_WNDPROC);
        // Our own record says whether our procedure is in the chain, whatever a host has
        // put on top of it or taken from the window since.
        if (current == reinterpret_cast<LONG_PTR>(&DockBarWndProc) ||
            zev::SubclassedDockBars().Contains(hDock)) {
            continue;
        }
        const LONG_PTR userData = GetWindowLongPtrA(hDock, GWLP_USERDATA);
        if (!zev::SubclassedDockBars().Add(hDock, &DockBarWndProc,
                                           reinterpret_cast<WNDPROC>(current), &userData)) {
            continue;
        }
        SetWindowLongPtrA(hDock, GWLP_USERDATA, current);
        SetWindowLongPtrA(hDock, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DockBarWndProc));
    }
}
