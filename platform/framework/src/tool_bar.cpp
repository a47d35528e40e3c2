/*
 * Implements a tool bar that draws its own buttons instead of using the system control. SetButtons
 * and SetButtonText fill m_buttons and request a repaint if the window exists. GetItemRect
 * computes a button's place from the items before it, and both OnPaint and OnLButtonUp rely on it,
 * so drawing and clicking agree. CalcFixedLayout adds up the same sizes for the whole bar and must
 * be changed together with GetItemRect.
 */
#include <framework/frame_wnd.h>
#include <framework/tool_bar.h>

#include <handles/unique_handle.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {
constexpr SIZE kButton = {64, 24};
constexpr int kSeparator = 8;
constexpr int kBorder = 3;
} // namespace

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_PAINT()
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
END_MESSAGE_MAP()

CToolBar::CToolBar() = default;

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateBar(pParentWnd, dwStyle, nID);
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    // A null array is accepted with a count of 0, which empties the bar.
    if (nIDCount < 0 || (lpIDArray == nullptr && nIDCount > 0)) {
        return FALSE;
    }
    // The list is built anew, so button texts have to be set again afterwards.
    m_buttons.clear();
    for (int i = 0; i < nIDCount; ++i) {
        m_buttons.push_back(Button{lpIDArray[i], {}});
    }
    if (m_hWnd != nullptr) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    return TRUE;
}

BOOL CToolBar::SetButtonText(int nIndex, LPCSTR lpszText) {
    if (nIndex < 0 || nIndex >= GetCount()) {
        return FALSE;
    }
    m_buttons[static_cast<size_t>(nIndex)].text = lpszText ? lpszText : "";
    if (m_hWnd != nullptr) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    return TRUE;
}

int CToolBar::GetCount() const {
    return static_cast<int>(m_buttons.size());
}

UINT CToolBar::GetItemID(int nIndex) const {
    // A bad index answers like a separator, so callers need no check of their own.
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].nID
                                              : ID_SEPARATOR;
}

void CToolBar::GetItemRect(int nIndex, RECT* lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    if (nIndex < 0 || nIndex >= GetCount()) {
        return;
    }
    // Buttons run along the bar: left to right unless the bar is docked at a side.
    const bool bHorz = (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
    int nPos = kBorder;
    // Needs no end test, because nIndex was checked above and is always reached. In a horizontal
    // bar with a button, a separator and a button, the items cover 3 to 67, 67 to 75 and 75 to
    // 139.
    for (int i = 0;; ++i) {
        const bool bSep = m_buttons[static_cast<size_t>(i)].nID == ID_SEPARATOR;
        const int nLength = bSep ? kSeparator : (bHorz ? kButton.cx : kButton.cy);
        if (i == nIndex) {
            *lpRect = bHorz ? RECT{nPos, kBorder, nPos + nLength, kBorder + kButton.cy}
                            : RECT{kBorder, nPos, kBorder + kButton.cx, nPos + nLength};
            return;
        }
        nPos += nLength;
    }
}

SIZE CToolBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    // The same three items give 64 + 8 + 64 = 136, with borders 142 by 30. In a vertical bar they
    // give 24 + 8 + 24 = 56, with borders 70 by 62.
    int nLength = 0;
    for (const Button& b : m_buttons) {
        nLength += b.nID == ID_SEPARATOR ? kSeparator : (bHorz ? kButton.cx : kButton.cy);
    }
    return bHorz ? SIZE{nLength + 2 * kBorder, kButton.cy + 2 * kBorder}
                 : SIZE{kButton.cx + 2 * kBorder, nLength + 2 * kBorder};
}

void CToolBar::OnPaint() {
    // Declared before font and so destroyed after it: the DC must outlast the selection made in
    // it.
    const handles::unique_paint paint(m_hWnd);
    const HDC hDC = paint.get();
    RECT rcBar;
    ::GetClientRect(m_hWnd, &rcBar);
    ::FillRect(hDC, &rcBar, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNTEXT));
    const handles::unique_select_object font(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.nID == ID_SEPARATOR) {
            continue;
        }
        RECT rc;
        GetItemRect(i, &rc);
        ::DrawEdge(hDC, &rc, EDGE_RAISED, BF_RECT);
        ::DrawTextA(hDC, b.text.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

LRESULT CToolBar::OnLButtonUp(WPARAM, LPARAM lParam) {
    // The halves are signed: the position can be negative when the mouse is captured and released
    // left of or above the bar.
    const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    CWnd* pTarget = m_pDockSite != nullptr ? static_cast<CWnd*>(m_pDockSite) : GetParent();
    for (int i = 0; i < GetCount() && pTarget != nullptr; ++i) {
        RECT rc;
        GetItemRect(i, &rc);
        const UINT nID = m_buttons[static_cast<size_t>(i)].nID;
        // PtInRect leaves out the right and bottom edges, so a point on the border between two
        // buttons hits just the second one.
        if (nID != ID_SEPARATOR && ::PtInRect(&rc, pt)) {
            // Commands go to the frame the bar belongs to, also while it floats.
            pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(m_hWnd));
            break;
        }
    }
    return 0;
}
