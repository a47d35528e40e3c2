// SPDX-License-Identifier: Apache-2.0
// Frame windows with docking: four dock bars along the edges, bars docked into them or
// floating in small frames of their own, and a layout that can wait for idle time.
#pragma once

#include <framework/control_bar.h>
#include <framework/dock_bar.h>

#include <vector>

class CMiniDockFrameWnd;

class FW_API CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Delayed-layout flags of m_nIdleFlags, handled at idle time.
    enum : UINT { idleLayout = 0x1, idleNotify = 0x2 };

    UINT m_nIdleFlags;
    // The ShowWindow command to apply at idle time, -1 for none.
    int m_nShowDelay;
    // Every bar of the frame: its dock bars and the bars docked in them or floating off it.
    std::vector<CControlBar*> m_listControlBars;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT* pRect = nullptr, CWnd* pParentWnd = nullptr, DWORD dwExStyle = 0);

    // Creates the dock bars of the sides in dwDockStyle (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar into the dock bar with that id, or with 0 into the first side it
    // allows (top, bottom, left, right).
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0);
    // Docks the bar into that dock bar: one of this frame's or a floating frame's.
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar);
    // Moves the bar into a floating frame of its own whose top-left is at the screen point.
    void FloatControlBar(CControlBar* pBar, POINT point);
    // The frame's bar with that child-window id, or null.
    CControlBar* GetControlBar(UINT nID) const;

    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Asks for a layout at the next idle time (with bNotify, a notifying one).
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    // The client rectangle left free by the bars after the last layout.
    RECT m_rectLayout;

    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);

    LRESULT OnSizeMsg(WPARAM wParam, LPARAM lParam);

protected:
    // A new, not yet created, floating frame; the framework creates and deletes it.
    virtual CMiniDockFrameWnd* NewFloatingFrame();

    BOOL m_bInRecalcLayout;

    DECLARE_MESSAGE_MAP()
};

// The small frame a floating bar sits in: a tool window owned by the dock site, sized to
// its bars, that deletes itself when its window is gone.
class FW_API CMiniDockFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    // The object is allocated with new; when creation fails it deletes itself.
    BOOL Create(CFrameWnd* pDockSite);
    void RecalcLayout(BOOL bNotify = TRUE) override;

    CDockBar m_wndDockBar;

    // Closing hides the frame with its bars; the bars live on.
    LRESULT OnCloseMsg(WPARAM wParam, LPARAM lParam);

protected:
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};

// Idle-time work of this thread's frames: pending bar visibility first, then the frames'
// delayed show commands and layouts.
FW_API void AfxIdleUpdateFrames();
