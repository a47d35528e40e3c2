// SPDX-License-Identifier: Apache-2.0
// A simple tool bar: a row (or, docked at a side, a column) of text buttons that send their
// command to the frame the bar belongs to.
#pragma once

#include <framework/control_bar.h>

#include <string>
#include <vector>

constexpr UINT ID_SEPARATOR = 0;

class FW_API CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    // One button per command id; ID_SEPARATOR gives a gap.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    BOOL SetButtonText(int nIndex, LPCSTR lpszText);
    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    // The button's rectangle in the bar's client coordinates (empty for a bad index).
    void GetItemRect(int nIndex, RECT* lpRect) const;

    SIZE CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    void OnPaint();
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);

protected:
    struct Button {
        UINT nID;
        std::string text;
    };
    std::vector<Button> m_buttons;

    DECLARE_MESSAGE_MAP()
};
