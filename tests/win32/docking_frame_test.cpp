// The framework's docking frame on real windows: dock bars along the edges, bars docked and
// floating, delayed visibility and layout at idle time, and the top-level parent walk.
#include "test_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives the whole window of hWnd, borders included, in the client coordinates of hParent. A null
// source window tells MapWindowPoints that the input is in screen coordinates, and the RECT is
// passed as its two corner points, hence the count of 2.
RECT ClientRectIn(HWND hWnd, HWND hParent) {
    RECT rc;
    GetWindowRect(hWnd, &rc);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// A frame that counts its layouts.
class CCountingFrame : public CFrameWnd {
public:
    std::vector<BOOL> m_layouts; // the bNotify of each RecalcLayout
    void RecalcLayout(BOOL bNotify) override {
        m_layouts.push_back(bNotify);
        CFrameWnd::RecalcLayout(bNotify);
    }
};

// One visible frame and four tool bars that are its children but not yet docked; the tests dock or
// float the ones they need. Docking is switched on for the frame and for each bar before
// DockControlBar or FloatControlBar is called.
class DockingFrame : public ::testing::Test {
protected:
    void SetUp() override {
        const RECT rc = {0, 0, 500, 400};
        ASSERT_TRUE(m_frame.Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, &rc));
        m_frame.EnableDocking(CBRS_ALIGN_ANY);
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(m_bars[i].Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                         AFX_IDW_TOOLBAR + static_cast<UINT>(i)));
            const UINT ids[] = {100 + static_cast<UINT>(i), ID_SEPARATOR, 200};
            m_bars[i].SetButtons(ids, 3);
            m_bars[i].EnableDocking(CBRS_ALIGN_ANY);
        }
    }

    // Declared before the bars, so C++ destroys it after them.
    CCountingFrame m_frame;
    CToolBar m_bars[4];
};

// Bar i goes to sides[i], so bars 0 and 1 lie horizontally and bars 2 and 3 vertically. The test
// first follows the links between bar, dock bar and frame, then checks the rectangles that the
// layout gave them.
TEST_F(DockingFrame, DockBarsAlongTheFourEdgesHoldTheirBars) {
    const UINT sides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                          AFX_IDW_DOCKBAR_RIGHT};
    for (int i = 0; i < 4; ++i) {
        CControlBar* pDock = m_frame.GetControlBar(sides[i]);
        ASSERT_NE(pDock, nullptr) << std::hex << sides[i];
        EXPECT_TRUE(pDock->IsKindOf(RUNTIME_CLASS(CDockBar)));
        EXPECT_EQ(GetParent(pDock->m_hWnd), m_frame.m_hWnd);
        m_frame.DockControlBar(&m_bars[i], sides[i]);
        EXPECT_EQ(m_bars[i].m_pDockBar, pDock);
        EXPECT_EQ(GetParent(m_bars[i].m_hWnd), pDock->m_hWnd);
        EXPECT_EQ(m_bars[i].GetDockingFrame(), &m_frame);
        EXPECT_FALSE(m_bars[i].IsFloating());
        EXPECT_EQ(static_cast<CDockBar*>(pDock)->GetDockedVisibleCount(), 1);
    }
    // The lookup goes by window ID and still finds a bar that is no longer a direct child of the
    // frame. An unknown ID gives null.
    EXPECT_EQ(m_frame.GetControlBar(AFX_IDW_TOOLBAR + 2), &m_bars[2]);
    EXPECT_EQ(m_frame.GetControlBar(0x1234), nullptr);

    RECT client;
    GetClientRect(m_frame.m_hWnd, &client);
    const RECT top = ClientRectIn(m_frame.GetControlBar(sides[0])->m_hWnd, m_frame.m_hWnd);
    const RECT bottom = ClientRectIn(m_frame.GetControlBar(sides[1])->m_hWnd, m_frame.m_hWnd);
    const RECT left = ClientRectIn(m_frame.GetControlBar(sides[2])->m_hWnd, m_frame.m_hWnd);
    const RECT right = ClientRectIn(m_frame.GetControlBar(sides[3])->m_hWnd, m_frame.m_hWnd);
    const SIZE horz = m_bars[0].CalcFixedLayout(FALSE, TRUE);
    const SIZE vert = m_bars[2].CalcFixedLayout(FALSE, FALSE);
    // Bars run along their side: a row at the top and bottom, a column at the sides.
    for (int i = 0; i < 4; ++i) {
        RECT rcBar;
        GetWindowRect(m_bars[i].m_hWnd, &rcBar);
        const SIZE want = i < 2 ? horz : vert;
        EXPECT_EQ(rcBar.right - rcBar.left, want.cx) << i;
        EXPECT_EQ(rcBar.bottom - rcBar.top, want.cy) << i;
    }
    // Without this the size checks above could pass for a bar laid out in the wrong direction.
    EXPECT_NE(horz.cx, vert.cx);
    // Top and bottom span the width; the sides fill the height between them.
    EXPECT_EQ(top.left, 0);
    EXPECT_EQ(top.top, 0);
    EXPECT_EQ(top.right, client.right);
    EXPECT_EQ(top.bottom, horz.cy);
    EXPECT_EQ(bottom.top, client.bottom - horz.cy);
    EXPECT_EQ(bottom.bottom, client.bottom);
    EXPECT_EQ(bottom.right, client.right);
    EXPECT_EQ(left.left, 0);
    EXPECT_EQ(left.right, vert.cx);
    EXPECT_EQ(left.top, top.bottom);
    EXPECT_EQ(left.bottom, bottom.top);
    EXPECT_EQ(right.right, client.right);
    EXPECT_EQ(right.left, client.right - vert.cx);
    // The layout rectangle is what the four dock bars leave over. With a client area of 480 by
    // 360, rows 30 high and columns 30 wide, it would run from (30, 30) to (450, 330).
    EXPECT_EQ(m_frame.m_rectLayout.left, left.right);
    EXPECT_EQ(m_frame.m_rectLayout.top, top.bottom);
    EXPECT_EQ(m_frame.m_rectLayout.right, right.left);
    EXPECT_EQ(m_frame.m_rectLayout.bottom, bottom.top);
}

// The flags name the sides to make, and a second call adds to the first: TOP followed by LEFT |
// TOP ends with two dock bars, not three.
TEST(DockingFrameSides, EnableDockingCreatesOnlyTheNamedSides) {
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Top only", WS_OVERLAPPEDWINDOW));
    frame.EnableDocking(CBRS_ALIGN_TOP);
    EXPECT_NE(frame.GetControlBar(AFX_IDW_DOCKBAR_TOP), nullptr);
    EXPECT_EQ(frame.GetControlBar(AFX_IDW_DOCKBAR_BOTTOM), nullptr);
    EXPECT_EQ(frame.GetControlBar(AFX_IDW_DOCKBAR_LEFT), nullptr);
    EXPECT_EQ(frame.GetControlBar(AFX_IDW_DOCKBAR_RIGHT), nullptr);
    frame.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP);
    EXPECT_NE(frame.GetControlBar(AFX_IDW_DOCKBAR_LEFT), nullptr);
    EXPECT_EQ(frame.m_listControlBars.size(), 2u) << "the top dock bar is not made twice";
    frame.DestroyWindow();
    EXPECT_TRUE(frame.m_listControlBars.empty()) << "dock bars leave with their windows";
}

TEST_F(DockingFrame, FloatingBarSitsInAnOwnedToolFrameAndDocksBack) {
    // Docked first, so that the count of 0 for the top dock bar further down shows that floating
    // took the bar out.
    m_frame.DockControlBar(&m_bars[0], AFX_IDW_DOCKBAR_TOP);
    m_frame.FloatControlBar(&m_bars[0], POINT{300, 200});
    ASSERT_TRUE(m_bars[0].IsFloating());
    CFrameWnd* pFloat = m_bars[0].GetDockingFrame();
    ASSERT_NE(pFloat, nullptr);
    EXPECT_NE(pFloat, &m_frame);
    EXPECT_TRUE(pFloat->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
    // The handle is kept because the last check comes after the floating frame is gone, when
    // pFloat may no longer be used.
    const HWND hFloat = pFloat->m_hWnd;
    EXPECT_EQ(GetWindow(hFloat, GW_OWNER), m_frame.m_hWnd);
    EXPECT_TRUE(GetWindowLongA(hFloat, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(IsWindowVisible(hFloat));
    // A floating bar has a dock bar too, the one inside its small frame, so m_pDockBar is not null
    // here.
    EXPECT_EQ(m_bars[0].m_pDockBar->GetDockedVisibleCount(), 1);
    RECT rc;
    GetWindowRect(hFloat, &rc);
    EXPECT_EQ(rc.left, 300);
    EXPECT_EQ(rc.top, 200);
    RECT client;
    GetClientRect(hFloat, &client);
    const SIZE s = m_bars[0].CalcFixedLayout(FALSE, TRUE);
    EXPECT_EQ(client.right, s.cx) << "the frame fits its bar";
    EXPECT_EQ(client.bottom, s.cy);
    EXPECT_EQ(
        static_cast<CDockBar*>(m_frame.GetControlBar(AFX_IDW_DOCKBAR_TOP))->GetDockedVisibleCount(),
        0);
    // Closing the small frame hides it and its bar; the bar stays floating.
    SendMessageA(hFloat, WM_CLOSE, 0, 0);
    // The default handling of WM_CLOSE destroys a window; here the handle must stay valid, since
    // the bar still lives in it.
    EXPECT_TRUE(IsWindow(hFloat));
    EXPECT_FALSE(IsWindowVisible(hFloat));
    EXPECT_FALSE(m_bars[0].IsVisible());
    m_bars[0].ShowWindow(SW_SHOWNA);

    m_frame.DockControlBar(&m_bars[0], AFX_IDW_DOCKBAR_LEFT);
    EXPECT_FALSE(m_bars[0].IsFloating());
    EXPECT_EQ(m_bars[0].GetDockingFrame(), &m_frame);
    EXPECT_FALSE(IsWindow(hFloat)) << "an empty floating frame goes away";
}

// Hiding a bar and laying out the frame are only noted when asked for, and carried out by the next
// OnIdle. The first round hides with notification, the second shows without.
TEST_F(DockingFrame, DelayedShowAndLayoutWaitForIdleTime) {
    m_frame.DockControlBar(&m_bars[0], AFX_IDW_DOCKBAR_TOP);
    auto* pTop = static_cast<CDockBar*>(m_frame.GetControlBar(AFX_IDW_DOCKBAR_TOP));
    // Docking may have left work for idle time. It is done here and the record cleared, so that
    // m_layouts holds just the layouts asked for below.
    TestHostApp().OnIdle(0);
    m_frame.m_layouts.clear();

    m_bars[0].DelayShow(FALSE);
    m_frame.DelayRecalcLayout();
    // The wish is kept as a state flag while the window style stays as it was. IsVisible and the
    // count of the dock bar already answer for the coming state, the style bit for the present
    // one.
    EXPECT_EQ(m_bars[0].m_nStateFlags, static_cast<UINT>(CControlBar::delayHide));
    // Called without an argument, DelayRecalcLayout also sets idleNotify, which comes back below
    // as the TRUE passed to RecalcLayout.
    EXPECT_EQ(m_frame.m_nIdleFlags,
              static_cast<UINT>(CFrameWnd::idleLayout | CFrameWnd::idleNotify));
    EXPECT_TRUE(m_bars[0].GetStyle() & WS_VISIBLE) << "nothing happens before idle time";
    EXPECT_FALSE(m_bars[0].IsVisible());
    EXPECT_EQ(pTop->GetDockedVisibleCount(), 0);
    EXPECT_TRUE(m_frame.m_layouts.empty());

    TestHostApp().OnIdle(0);
    EXPECT_FALSE(m_bars[0].GetStyle() & WS_VISIBLE);
    EXPECT_EQ(m_bars[0].m_nStateFlags, 0u);
    EXPECT_EQ(m_frame.m_nIdleFlags, 0u);
    ASSERT_EQ(m_frame.m_layouts, std::vector<BOOL>{TRUE});
    EXPECT_EQ(m_frame.m_rectLayout.top, 0) << "the hidden bar gives its room back";

    // Asking for what the bar already is leaves nothing pending.
    m_bars[0].DelayShow(FALSE);
    EXPECT_EQ(m_bars[0].m_nStateFlags, 0u);
    m_bars[0].DelayShow(TRUE);
    m_frame.DelayRecalcLayout(FALSE);
    EXPECT_EQ(m_frame.m_nIdleFlags, static_cast<UINT>(CFrameWnd::idleLayout));
    TestHostApp().OnIdle(0);
    EXPECT_TRUE(m_bars[0].GetStyle() & WS_VISIBLE);
    EXPECT_EQ(m_frame.m_layouts, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_EQ(m_frame.m_rectLayout.top, m_bars[0].CalcFixedLayout(FALSE, TRUE).cy);
}

// Idle work reaches the small floating frame too. m_nShowDelay holds a ShowWindow command until
// then; SW_HIDE is 0, so nothing pending needs another value, which is -1.
TEST_F(DockingFrame, ShowDelayOfAFloatingFrameIsAppliedAtIdleTime) {
    m_frame.FloatControlBar(&m_bars[1], POINT{10, 10});
    CFrameWnd* pFloat = m_bars[1].GetDockingFrame();
    ASSERT_TRUE(IsWindowVisible(pFloat->m_hWnd));
    pFloat->m_nShowDelay = SW_HIDE;
    EXPECT_TRUE(IsWindowVisible(pFloat->m_hWnd));
    TestHostApp().OnIdle(0);
    EXPECT_FALSE(IsWindowVisible(pFloat->m_hWnd));
    EXPECT_EQ(pFloat->m_nShowDelay, -1);
}

// Commands of a tool bar reach the frame it belongs to, docked or floating.
class CCommandFrame : public CFrameWnd {
public:
    std::vector<UINT> m_commands;
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

TEST(ToolBar, ButtonsSendTheirCommandToTheDockSite) {
    CCommandFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Commands", WS_OVERLAPPEDWINDOW));
    frame.EnableDocking(CBRS_ALIGN_ANY);
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    const UINT ids[] = {501, ID_SEPARATOR, 502};
    ASSERT_TRUE(bar.SetButtons(ids, 3));
    // The index counts separators too: 2 is the second button, and 3 is one past the end and
    // refused.
    EXPECT_TRUE(bar.SetButtonText(2, "Zwei"));
    EXPECT_FALSE(bar.SetButtonText(3, "none"));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame.DockControlBar(&bar);
    EXPECT_EQ(bar.m_pDockBar, frame.GetControlBar(AFX_IDW_DOCKBAR_TOP)) << "top comes first";

    // Sends just the button release, 2 pixels inside the item and in client coordinates. The
    // rectangle is asked for at each click, because floating the bar can change its layout.
    auto click = [&](int nIndex) {
        RECT rc;
        bar.GetItemRect(nIndex, &rc);
        SendMessageA(bar.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 2, rc.top + 2));
    };
    click(0);
    click(1); // the separator
    frame.FloatControlBar(&bar, POINT{50, 50});
    click(2);
    EXPECT_EQ(frame.m_commands, (std::vector<UINT>{501, 502}));
}

// The walk goes to the parent of a child window and to the owner of a top-level one, until there
// is neither. grandChild takes the longest way: ownedOverlapped is its parent, owned the owner of
// that, and main the owner of owned.
TEST(TopLevelParent, FollowsParentsOfChildrenAndOwnersOfTopLevelWindows) {
    CWnd main;
    ASSERT_TRUE(
        main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
    // CreateWindowExA takes the same argument for both links: with WS_CHILD the window given is
    // the parent, with WS_POPUP or WS_OVERLAPPED it is the owner.
    const HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, main.m_hWnd,
                                       nullptr, nullptr, nullptr);
    const HWND owned = CreateWindowExA(WS_EX_DLGMODALFRAME, "STATIC", "", WS_POPUP, 0, 0, 50, 50,
                                       main.m_hWnd, nullptr, nullptr, nullptr);
    const HWND ownedOverlapped = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 50, 50,
                                                 owned, nullptr, nullptr, nullptr);
    const HWND grandChild = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, ownedOverlapped,
                                            nullptr, nullptr, nullptr);
    const HWND alone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       nullptr, nullptr);
    struct Case {
        const char* name;
        HWND hWnd;
        HWND expected;
    };
    const Case cases[] = {
        {"the main window", main.m_hWnd, main.m_hWnd},
        {"a child", child, main.m_hWnd},
        {"an owned popup", owned, main.m_hWnd},
        {"a child of an owned window of an owned popup", grandChild, main.m_hWnd},
        {"an unowned popup", alone, alone},
    };
    for (const Case& c : cases) {
        CWnd* pTop = CWnd::FromHandle(c.hWnd)->GetTopLevelParent();
        ASSERT_NE(pTop, nullptr) << c.name;
        EXPECT_EQ(pTop->m_hWnd, c.expected) << c.name;
    }
    EXPECT_EQ(CWnd::FromHandle(main.m_hWnd)->GetTopLevelParent(), &main);
    // This popup has no owner, so destroying main would leave it behind.
    DestroyWindow(alone);
    DestroyWindow(ownedOverlapped);
    main.DestroyWindow();
}

} // namespace
