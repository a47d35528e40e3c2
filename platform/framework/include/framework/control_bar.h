// SPDX-License-Identifier: Apache-2.0
// Control bars: strips docked along a frame's edges or floating in a small frame of their
// own, shown and hidden at once or at the next idle time.
#pragma once

#include <framework/wnd.h>

class CFrameWnd;
class CDockBar;

// Bar styles: the side a bar is docked to and the borders it draws.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_FLOATING = 0x0001; // the bar sits in a floating frame

// Child-window ids of a frame's bars.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;
// The frame's client window, laid out in what the bars leave free.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class FW_API CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // Pending visibility, applied at the next idle time.
    enum : UINT { delayHide = 0x1, delayShow = 0x2 };

    DWORD m_dwStyle;        // CBRS_ bits: current side, borders, floating
    DWORD m_dwDockStyle;    // CBRS_ALIGN_ bits of the sides the bar may dock to
    UINT m_nStateFlags;     // delayHide / delayShow
    CFrameWnd* m_pDockSite; // the frame whose bars this one belongs to
    CDockBar* m_pDockBar;   // the dock bar holding the bar, null while it is in none

    void EnableDocking(DWORD dwDockStyle);
    // The frame the bar is laid out in: the dock site, or the small frame it floats in.
    CFrameWnd* GetDockingFrame() const;
    BOOL IsFloating() const;
    // Visible once the pending delayed show or hide has been applied.
    BOOL IsVisible() const;
    // Records a show or hide for the next idle time; nothing is pending when the bar is
    // already as asked.
    virtual void DelayShow(BOOL bShow);
    // The size the bar wants, laid out horizontally or vertically.
    virtual SIZE CalcFixedLayout(BOOL bStretch, BOOL bHorz);

    // Applies a pending delayed show or hide (idle time).
    void ApplyDelayedShow();

protected:
    // Registers the bar with its frame after its window exists.
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    void PostNcDestroy() override;

private:
    void Unlink();
};
