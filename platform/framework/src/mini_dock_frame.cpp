/*
 * Frames one floating dock bar in a small captioned popup that fits itself to the bars inside. The
 * dock bar is a member and lives as long as the frame, which deletes itself when its window is
 * gone.
 */
#include <framework/frame_wnd.h>

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
ON_MESSAGE(WM_CLOSE, OnCloseMsg)
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}

CMiniDockFrameWnd::~CMiniDockFrameWnd() {
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        DestroyWindow();
    }
}

// The object must come from new, and after FALSE it no longer exists. The dock site becomes the
// owner of the popup, not its parent.
BOOL CMiniDockFrameWnd::Create(CFrameWnd* pDockSite) {
    if (pDockSite == nullptr || pDockSite->m_hWnd == nullptr ||
        !CreateEx(WS_EX_TOOLWINDOW, nullptr, "",
                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 100, 40,
                  pDockSite->m_hWnd, nullptr)) {
        delete this;
        return FALSE;
    }
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_DOCKBAR_FLOAT)) {
        DestroyWindow(); // deletes the object
        return FALSE;
    }
    return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL) {
    if (m_bInRecalcLayout || m_hWnd == nullptr) {
        return;
    }
    m_bInRecalcLayout = TRUE;
    // The frame takes the size of its visible bars; without any it keeps its size.
    const SIZE s = m_wndDockBar.CalcFixedLayout(FALSE, TRUE);
    if (s.cx > 0 && s.cy > 0) {
        RECT rc = {0, 0, s.cx, s.cy};
        ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(m_wndDockBar.m_hWnd, nullptr, 0, 0, s.cx, s.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_wndDockBar.LayoutBars();
    ::GetClientRect(m_hWnd, &m_rectLayout);
    m_bInRecalcLayout = FALSE;
}

LRESULT CMiniDockFrameWnd::OnCloseMsg(WPARAM, LPARAM) {
    // Closing only hides: the message is not passed on, so the window and its docked bars remain
    // and can be shown again.
    for (CControlBar* pBar : m_wndDockBar.m_arrBars) {
        pBar->ShowWindow(SW_HIDE);
    }
    ShowWindow(SW_HIDE);
    return 0;
}

void CMiniDockFrameWnd::PostNcDestroy() {
    delete this;
}
