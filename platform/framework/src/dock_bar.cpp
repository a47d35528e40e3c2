/*
 * Holds control bars in a single row or column, as a side of a frame or as the content of a
 * floating one. AddBar and RemoveBar keep the list and each bar's m_pDockBar in step.
 * CalcFixedLayout tells the frame how much room the visible bars need, and LayoutBars then places
 * them by the same sizes and order. The bars are not owned.
 */
#include <framework/dock_bar.h>
#include <framework/frame_wnd.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating), m_bAutoDelete(FALSE) {}

CDockBar::~CDockBar() {
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        m_bAutoDelete = FALSE; // already being deleted
        DestroyWindow();
    }
    // The bars may outlive this object, and their Unlink would otherwise call RemoveBar on freed
    // memory.
    for (CControlBar* pBar : m_arrBars) {
        pBar->m_pDockBar = nullptr;
    }
    m_arrBars.clear();
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateBar(pParentWnd, WS_VISIBLE | WS_CLIPCHILDREN | dwStyle, nID);
}

int CDockBar::GetDockedVisibleCount() const {
    return static_cast<int>(std::count_if(m_arrBars.begin(), m_arrBars.end(),
                                          [](const CControlBar* p) { return p->IsVisible(); }));
}

// A bar sits in one dock bar at a time, so it leaves the old one first. Adding it again to the
// same one moves it to the end.
void CDockBar::AddBar(CControlBar* pBar) {
    if (pBar->m_pDockBar != nullptr) {
        pBar->m_pDockBar->RemoveBar(pBar);
    }
    m_arrBars.push_back(pBar);
    pBar->m_pDockBar = this;
}

void CDockBar::RemoveBar(CControlBar* pBar) {
    std::erase(m_arrBars, pBar);
    if (pBar->m_pDockBar == this) {
        pBar->m_pDockBar = nullptr;
    }
}

BOOL CDockBar::IsHorz() const {
    return m_bFloating || (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
}

// Lengths add up and the largest thickness counts: bars of 100x26 and 60x30 need 160x30 in a row,
// 100x56 in a column. Without visible bars the result is 0x0, which closes the side up.
SIZE CDockBar::CalcFixedLayout(BOOL, BOOL) {
    const bool bHorz = IsHorz();
    SIZE total = {0, 0};
    for (CControlBar* pBar : m_arrBars) {
        if (!pBar->IsVisible()) {
            continue;
        }
        const SIZE s = pBar->CalcFixedLayout(FALSE, bHorz);
        if (bHorz) {
            total.cx += s.cx;
            total.cy = std::max(total.cy, s.cy);
        } else {
            total.cy += s.cy;
            total.cx = std::max(total.cx, s.cx);
        }
    }
    return total;
}

void CDockBar::LayoutBars() {
    const bool bHorz = IsHorz();
    int nPos = 0;
    for (CControlBar* pBar : m_arrBars) {
        if (!pBar->IsVisible()) {
            continue;
        }
        const SIZE s = pBar->CalcFixedLayout(FALSE, bHorz);
        const int x = bHorz ? nPos : 0;
        const int y = bHorz ? 0 : nPos;
        ::SetWindowPos(pBar->m_hWnd, nullptr, x, y, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        // With the widths 100 and 60 the second bar starts at 100; hidden bars leave no gap.
        nPos += bHorz ? s.cx : s.cy;
    }
}

LRESULT CDockBar::OnEraseBkgnd(WPARAM wParam, LPARAM) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::FillRect(reinterpret_cast<HDC>(wParam), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    return 1;
}

void CDockBar::PostNcDestroy() {
    // The base unlinks first, because nothing may touch the object after the delete.
    CControlBar::PostNcDestroy();
    if (m_bAutoDelete) {
        delete this;
    }
}
