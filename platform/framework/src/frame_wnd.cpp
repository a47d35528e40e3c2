/*
 * Manages the control bars of a frame window and shares out its client area. EnableDocking puts a
 * dock bar on each wanted side, DockControlBar moves a bar between dock bars, and FloatControlBar
 * does the same with a new floating frame as the target. These changes end in RecalcLayout, which
 * gives each side its room and the first pane the rest. A bar stays in the list of the frame it
 * was created under, wherever it is docked later.
 */
#include <framework/frame_wnd.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

namespace {

// The four sides in the order they take their room from the client area.
struct DockSide {
    UINT nID;
    DWORD dwStyle;
};
// Top and bottom come first and so span the full width, with left and right fitted between them.
// The order also decides which side a bar gets when it allows several.
constexpr DockSide kSides[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

// The ID alone does not prove the type, so the run-time class is checked before the cast.
CDockBar* AsDockBar(CControlBar* pBar) {
    return pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CDockBar)) ? static_cast<CDockBar*>(pBar)
                                                                      : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_MESSAGE(WM_SIZE, OnSizeMsg)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_nIdleFlags(0), m_nShowDelay(-1), m_rectLayout{0, 0, 0, 0}, m_bInRecalcLayout(FALSE) {}

CFrameWnd::~CFrameWnd() {
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        DestroyWindow();
    }
    // Bars that still exist must not call RemoveControlBar on a frame that is gone.
    for (CControlBar* pBar : m_listControlBars) {
        pBar->m_pDockSite = nullptr;
    }
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                       const RECT* pRect, CWnd* pParentWnd, DWORD dwExStyle) {
    // Without a rectangle the system picks position and size; with one, {10, 20, 210, 120} gives a
    // window of 200x100 at 10,20.
    const RECT rc = pRect != nullptr ? *pRect : RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
    const int cx = pRect != nullptr ? rc.right - rc.left : CW_USEDEFAULT;
    const int cy = pRect != nullptr ? rc.bottom - rc.top : CW_USEDEFAULT;
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle | WS_CLIPCHILDREN, rc.left,
                    rc.top, cx, cy, AfxGetSafeHwnd(pParentWnd), nullptr);
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    if (m_hWnd == nullptr) {
        return;
    }
    for (const DockSide& side : kSides) {
        // A side that already has its bar is skipped, so the call can be repeated to add further
        // sides.
        if ((side.dwStyle & dwDockStyle & CBRS_ALIGN_ANY) == 0 || GetControlBar(side.nID)) {
            continue;
        }
        auto* pDockBar = new CDockBar;
        if (!pDockBar->Create(this, WS_CHILD | WS_VISIBLE | side.dwStyle, side.nID)) {
            delete pDockBar;
            continue;
        }
        // Set only after success: until then the object is freed by the delete above, and from
        // here on by the end of its window.
        pDockBar->m_bAutoDelete = TRUE;
    }
    RecalcLayout();
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID) {
    if (pBar == nullptr) {
        return;
    }
    CDockBar* pDockBar = nullptr;
    if (nDockBarID != 0) {
        pDockBar = AsDockBar(GetControlBar(nDockBarID));
    } else {
        for (const DockSide& side : kSides) {
            // With ID 0 the first allowed side that has a dock bar wins: a bar that allows left
            // and top goes to the top. A given ID is taken without asking m_dwDockStyle.
            if ((pBar->m_dwDockStyle & side.dwStyle & CBRS_ALIGN_ANY) != 0) {
                pDockBar = AsDockBar(GetControlBar(side.nID));
                if (pDockBar != nullptr) {
                    break;
                }
            }
        }
    }
    DockControlBar(pBar, pDockBar);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar) {
    if (pBar == nullptr || pBar->m_hWnd == nullptr || pDockBar == nullptr ||
        pDockBar->m_hWnd == nullptr || pDockBar == pBar->m_pDockBar) {
        return;
    }
    // Read before the move, because AddBar overwrites m_pDockBar and SetParent changes the chain
    // that GetDockingFrame climbs.
    CDockBar* pOld = pBar->m_pDockBar;
    CFrameWnd* pOldFloat = pBar->IsFloating() ? pBar->GetDockingFrame() : nullptr;
    pDockBar->AddBar(pBar);
    ::SetParent(pBar->m_hWnd, pDockBar->m_hWnd);
    const DWORD dwSide = pDockBar->m_bFloating
                             ? CBRS_ALIGN_TOP | CBRS_FLOATING
                             : pDockBar->m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY);
    // Only the side, border and floating bits are replaced; in a floating frame the bar counts as
    // aligned to the top.
    pBar->m_dwStyle =
        (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_FLOATING)) | dwSide;
    // A floating frame left without bars has no more use.
    if (pOldFloat != nullptr && pOld != nullptr && pOld->m_arrBars.empty()) {
        pOldFloat->DestroyWindow();
    }
    // The target may belong to a floating frame, which needs its own layout besides this frame's.
    if (CFrameWnd* pFrame = pDockBar->GetParentFrame(); pFrame != nullptr && pFrame != this) {
        pFrame->RecalcLayout();
    }
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, POINT point) {
    if (pBar == nullptr || pBar->m_hWnd == nullptr) {
        return;
    }
    CMiniDockFrameWnd* pFloat = NewFloatingFrame();
    if (pFloat == nullptr) {
        return;
    }
    // On failure Create has already deleted the frame, so there is nothing to free here.
    if (!pFloat->Create(this)) {
        return;
    }
    // Docking comes first, as its layout sizes the floating frame; the move that follows leaves
    // that size alone.
    DockControlBar(pBar, &pFloat->m_wndDockBar);
    ::SetWindowPos(pFloat->m_hWnd, nullptr, point.x, point.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (pBar->IsVisible()) {
        ::ShowWindow(pFloat->m_hWnd, SW_SHOWNA);
    }
}

// Searches by child window ID among bars with a live window, and finds floating bars too, since
// they stay in the list.
CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
    for (CControlBar* pBar : m_listControlBars) {
        if (pBar->m_hWnd != nullptr && static_cast<UINT>(::GetDlgCtrlID(pBar->m_hWnd)) == nID) {
            return pBar;
        }
    }
    return nullptr;
}

// Each side cuts its strip from what is left. In a client area of 800x600, a top bar 30 high takes
// the full width, a left bar 50 wide then runs from y 30 to 600, and the pane gets 50,30 to
// 800,600.
void CFrameWnd::RecalcLayout(BOOL) {
    if (m_bInRecalcLayout || m_hWnd == nullptr) {
        return;
    }
    m_bInRecalcLayout = TRUE;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    for (const DockSide& side : kSides) {
        CDockBar* pDockBar = AsDockBar(GetControlBar(side.nID));
        if (pDockBar == nullptr) {
            continue;
        }
        const bool bHorz = (side.dwStyle & CBRS_ORIENT_HORZ) != 0;
        const SIZE s = pDockBar->CalcFixedLayout(TRUE, bHorz);
        RECT place = rc;
        switch (side.nID) {
        case AFX_IDW_DOCKBAR_TOP:
            // One assignment moves the strip's inner edge and the border of the free area
            // together. The limit keeps the area from turning negative: with 20 left, a bar of 30
            // gets 20.
            place.bottom = rc.top = std::min(rc.bottom, rc.top + s.cy);
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            place.top = rc.bottom = std::max(rc.top, rc.bottom - s.cy);
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            place.right = rc.left = std::min(rc.right, rc.left + s.cx);
            break;
        default:
            place.left = rc.right = std::max(rc.left, rc.right - s.cx);
            break;
        }
        ::SetWindowPos(pDockBar->m_hWnd, nullptr, place.left, place.top, place.right - place.left,
                       place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        pDockBar->LayoutBars();
    }
    m_rectLayout = rc;
    if (const HWND hPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)) {
        ::SetWindowPos(hPane, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify) {
    // Any number of calls before the next idle pass make one layout, and a single one with bNotify
    // is enough to set the notification.
    m_nIdleFlags |= idleLayout;
    if (bNotify) {
        m_nIdleFlags |= idleNotify;
    }
}

void CFrameWnd::AddControlBar(CControlBar* pBar) {
    // A second entry is refused, so each bar is listed once.
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) ==
        m_listControlBars.end()) {
        m_listControlBars.push_back(pBar);
    }
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
    std::erase(m_listControlBars, pBar);
}

LRESULT CFrameWnd::OnSizeMsg(WPARAM wParam, LPARAM) {
    const LRESULT lResult = Default();
    // A layout that resizes its own frame is not started again from inside.
    if (wParam != SIZE_MINIMIZED && !m_bInRecalcLayout) {
        RecalcLayout();
    }
    return lResult;
}

CMiniDockFrameWnd* CFrameWnd::NewFloatingFrame() {
    return new CMiniDockFrameWnd;
}

CFrameWnd* CWnd::GetParentFrame() const {
    HWND hWnd = m_hWnd;
    // Stops at the first window without WS_CHILD, so owners are not followed: a bar in a floating
    // frame finds that frame, not the main one behind it. A top-level frame asked about itself
    // gives null.
    while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0) {
        hWnd = ::GetParent(hWnd);
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            return static_cast<CFrameWnd*>(pWnd);
        }
    }
    return nullptr;
}
