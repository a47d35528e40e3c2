/*
 * Creates control bars, ties each to the frame above it and the dock bar that holds it, and defers
 * showing and hiding. CreateBar makes the window first, because the search for the frame climbs
 * from the bar's own handle. DelayShow just records a wish, which IsVisible already reports as
 * fact and ApplyDelayedShow later carries out. Unlink cuts both ties when the window or the object
 * goes.
 */
#include <framework/control_bar.h>
#include <framework/dock_bar.h>
#include <framework/frame_wnd.h>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::CControlBar()
    : m_dwStyle(0), m_dwDockStyle(0), m_nStateFlags(0), m_pDockSite(nullptr), m_pDockBar(nullptr) {}

CControlBar::~CControlBar() {
    // Destroyed here, while the object is still a control bar, so that PostNcDestroy unlinks.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        DestroyWindow();
    }
    Unlink();
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    if (pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr) {
        return FALSE;
    }
    // The alignment, border and floating bits stay in the object, while the high half of dwStyle
    // goes to the window.
    m_dwStyle = dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_FLOATING);
    const DWORD dwWndStyle = (dwStyle & 0xFFFF0000u) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CreateEx(0, nullptr, nullptr, dwWndStyle, 0, 0, 0, 0, pParentWnd->m_hWnd,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)))) {
        return FALSE;
    }
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr) {
        m_pDockSite = pFrame;
        pFrame->AddControlBar(this);
    }
    return TRUE;
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

CFrameWnd* CControlBar::GetDockingFrame() const {
    return GetParentFrame();
}

BOOL CControlBar::IsFloating() const {
    return m_pDockBar != nullptr && m_pDockBar->m_bFloating;
}

BOOL CControlBar::IsVisible() const {
    if (m_nStateFlags & delayShow) {
        return TRUE;
    }
    if (m_nStateFlags & delayHide) {
        return FALSE;
    }
    return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0;
}

void CControlBar::DelayShow(BOOL bShow) {
    // A new request replaces the pending one: on a visible bar, FALSE sets delayHide, and a
    // following TRUE clears it and sets nothing.
    m_nStateFlags &= ~(delayHide | delayShow);
    const bool bVisible = m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0;
    if (bShow && !bVisible) {
        m_nStateFlags |= delayShow;
    } else if (!bShow && bVisible) {
        m_nStateFlags |= delayHide;
    }
}

void CControlBar::ApplyDelayedShow() {
    const UINT nFlags = m_nStateFlags & (delayHide | delayShow);
    // Cleared before ShowWindow, so that code run by the showing sees the window's real state in
    // IsVisible.
    m_nStateFlags &= ~(delayHide | delayShow);
    if (m_hWnd == nullptr || nFlags == 0) {
        return;
    }
    ::ShowWindow(m_hWnd, (nFlags & delayShow) ? SW_SHOWNA : SW_HIDE);
}

SIZE CControlBar::CalcFixedLayout(BOOL, BOOL) {
    RECT rc = {};
    if (m_hWnd != nullptr) {
        ::GetWindowRect(m_hWnd, &rc);
    }
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// Clears both pointers, so the second call, from the destructor after PostNcDestroy, finds nothing
// to do.
void CControlBar::Unlink() {
    if (m_pDockBar != nullptr) {
        m_pDockBar->RemoveBar(this);
    }
    if (m_pDockSite != nullptr) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
}

void CControlBar::PostNcDestroy() {
    Unlink();
}
