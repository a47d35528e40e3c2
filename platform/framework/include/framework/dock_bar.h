// SPDX-License-Identifier: Apache-2.0
// A dock bar: the strip along one edge of a frame (or the inside of a floating frame) that
// holds docked control bars in one row or column.
#pragma once

#include <framework/control_bar.h>

#include <vector>

class FW_API CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    BOOL m_bFloating;                    // the dock bar of a floating frame
    BOOL m_bAutoDelete;                  // created by the frame, deleted with its window
    std::vector<CControlBar*> m_arrBars; // docked bars, in row or column order

    // pParentWnd is the frame; dwStyle holds the side (CBRS_TOP, ...).
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // How many of the docked bars are visible (pending delayed states counted).
    virtual int GetDockedVisibleCount() const;

    void AddBar(CControlBar* pBar);
    void RemoveBar(CControlBar* pBar);
    // One row (top, bottom, floating) or column (left, right) of the visible bars.
    SIZE CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Places the bars inside the dock bar's client area.
    void LayoutBars();
    BOOL IsHorz() const;

    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);

protected:
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
