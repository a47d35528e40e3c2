// vxShowControlBar and vxSubClassDockBar on a real docking frame that is the host's main
// window: bars on all four sides, a floating bar, right clicks on the dock bars.
#include <zevuraz/control_bars.h>
#include <zevuraz/frame.h>

#include "test_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A small frame that records its layouts, made by the frame below for its floating bars.
class CRecordingFloat : public CMiniDockFrameWnd {
public:
    // Borrowed from the CHostFrame that made this window and set in NewFloatingFrame; while it is
    // null a layout runs unrecorded.
    std::vector<BOOL>* m_pLayouts = nullptr;
    // The base call must stay: the tests read window positions and visibility after a layout, not
    // only the record.
    void RecalcLayout(BOOL bNotify) override {
        if (m_pLayouts != nullptr) {
            m_pLayouts->push_back(bNotify);
        }
        CMiniDockFrameWnd::RecalcLayout(bNotify);
    }
};

// The host's main frame: records its layouts, its floating frames' layouts, the
// WM_BARCONTEXTMENU it is sent and any WM_CONTEXTMENU that reaches it.
class CHostFrame : public CFrameWnd {
public:
    // The bNotify of each layout, in order. In the expectations below FALSE is a layout run inside
    // vxShowControlBar and TRUE one that OnIdle ran for the idle flags.
    std::vector<BOOL> m_layouts;
    std::vector<BOOL> m_floatLayouts;
    // The lParam as it arrived: a packed screen point, or -1 for a menu asked for by keyboard.
    std::vector<LPARAM> m_barMenus;
    // Stays 0 only while the dock bars swallow WM_CONTEXTMENU: the system's default procedure
    // passes that message on to the parent window, which is this frame.
    int m_nContextMenus = 0;

    void RecalcLayout(BOOL bNotify) override {
        m_layouts.push_back(bNotify);
        CFrameWnd::RecalcLayout(bNotify);
    }
    LRESULT OnBarContextMenu(WPARAM wParam, LPARAM lParam) {
        EXPECT_EQ(wParam, 0u);
        m_barMenus.push_back(lParam);
        return 0;
    }
    LRESULT OnContextMenu(WPARAM, LPARAM) {
        ++m_nContextMenus;
        return 0;
    }

protected:
    // The small frames of one host share a single vector, so the record shows that a floating
    // frame ran a layout but not which one.
    CMiniDockFrameWnd* NewFloatingFrame() override {
        auto* pFloat = new CRecordingFloat;
        pFloat->m_pLayouts = &m_floatLayouts;
        return pFloat;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHostFrame, CFrameWnd)
ON_MESSAGE(WM_BARCONTEXTMENU, OnBarContextMenu)
ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
END_MESSAGE_MAP()

class CRecordingBar : public CToolBar {
public:
    // The arguments of DelayShow, in order. They show that vxShowControlBar goes through this
    // virtual for an immediate change as well as for a delayed one.
    std::vector<BOOL> m_delayShows;
    void DelayShow(BOOL bShow) override {
        m_delayShows.push_back(bShow);
        CToolBar::DelayShow(bShow);
    }
};

// The order is shared with the expected[4] columns and the bars[4] array below, which use the same
// index; reordering one means reordering all.
constexpr UINT kDockBarIds[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                AFX_IDW_DOCKBAR_RIGHT};

// The host's main window for the test's life: the application's main window, found by
// kvtRunCallBack without a callback.
class HostFrame : public ::testing::Test {
protected:
    // The old main window is saved before the ASSERT, because gtest still runs TearDown after a
    // fatal failure here and would otherwise put back a null pointer. A callback left over from
    // another test is removed first, so that the main window is what the library finds.
    void SetUp() override {
        kvtSetCallBack(nullptr);
        m_pSavedMain = TestHostApp().m_pMainWnd;
        const RECT rc = {20, 20, 520, 420};
        ASSERT_TRUE(m_frame.Create(nullptr, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, &rc));
        TestHostApp().m_pMainWnd = &m_frame;
    }
    // The application gets its former main window back before this one is destroyed, so it is not
    // left pointing to a dead window.
    void TearDown() override {
        TestHostApp().m_pMainWnd = m_pSavedMain;
        m_frame.DestroyWindow();
    }

    // The two buttons give the bar a size, which the layout checks need, and EnableDocking lets it
    // go to whichever side a test picks. Bars on the same frame need different ids.
    void AddBar(CRecordingBar& bar, UINT nID) {
        ASSERT_TRUE(bar.Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, nID));
        const UINT ids[] = {100, 101};
        bar.SetButtons(ids, 2);
        bar.EnableDocking(CBRS_ALIGN_ANY);
    }
    // Null for a side on which docking was not enabled, since the frame then has no dock bar with
    // that id.
    HWND DockBar(UINT nID) {
        CControlBar* p = m_frame.GetControlBar(nID);
        return p != nullptr ? p->m_hWnd : nullptr;
    }
    // True for whatever procedure has replaced AfxWndProc, a host's as well as the library's, so
    // it does not tell whose it is. The A form matters: for a window of the other character set
    // Windows may return a handle instead of the address, and the comparison would mean nothing.
    static bool IsSubclassed(HWND hDockBar) {
        return GetWindowLongPtrA(hDockBar, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&AfxWndProc);
    }
    // Covers the layouts only. The menu records and a bar's m_delayShows are cleared by the tests
    // that read them.
    void ClearRecords() {
        m_frame.m_layouts.clear();
        m_frame.m_floatLayouts.clear();
    }

    CHostFrame m_frame;
    CWnd* m_pSavedMain = nullptr;
};

TEST_F(HostFrame, SubclassesTheDockBarsOfTheSidesInTheMask) {
    struct Case {
        DWORD dwEnabled; // sides with dock bars
        DWORD dwMask;
        bool expected[4]; // top, bottom, left, right
    };
    // Only the CBRS_ALIGN bits choose sides. 0x0F00 holds just the border bits and selects
    // nothing; CBRS_LEFT and CBRS_BOTTOM bring border bits along, yet still mean left and bottom
    // alone. In the last row the mask also names sides without a dock bar, which are passed over.
    const Case cases[] = {
        {CBRS_ALIGN_ANY, CBRS_ALIGN_ANY, {true, true, true, true}},
        {CBRS_ALIGN_ANY, CBRS_ALIGN_TOP, {true, false, false, false}},
        {CBRS_ALIGN_ANY, 0x0F00, {false, false, false, false}},
        {CBRS_ALIGN_ANY, CBRS_LEFT | CBRS_BOTTOM, {false, true, true, false}},
        {CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT, CBRS_ALIGN_ANY, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        // A new frame for each row, since a dock bar subclassed in one row would still be so in
        // the next.
        CHostFrame frame;
        ASSERT_TRUE(frame.Create(nullptr, "Sides", WS_OVERLAPPEDWINDOW));
        // vxSubClassDockBar takes no window; it works on the application's main window, so the
        // frame under test has to be that.
        TestHostApp().m_pMainWnd = &frame;
        frame.EnableDocking(c.dwEnabled);
        vxSubClassDockBar(c.dwMask);
        for (int i = 0; i < 4; ++i) {
            CControlBar* pDock = frame.GetControlBar(kDockBarIds[i]);
            if (pDock == nullptr) {
                EXPECT_FALSE(c.expected[i]) << std::hex << c.dwMask << " side " << i;
                continue;
            }
            EXPECT_EQ(IsSubclassed(pDock->m_hWnd), c.expected[i])
                << std::hex << "enabled " << c.dwEnabled << " mask " << c.dwMask << " side " << i;
        }
        // Put back before the local frame goes out of scope at the end of the round.
        TestHostApp().m_pMainWnd = &m_frame;
    }
}

TEST_F(HostFrame, RightClickOnEachDockBarReachesTheMainWindowOnce) {
    m_frame.EnableDocking(CBRS_ALIGN_ANY);
    CRecordingBar bars[4];
    for (int i = 0; i < 4; ++i) {
        AddBar(bars[i], AFX_IDW_TOOLBAR + static_cast<UINT>(i));
        // One bar per side gives each dock bar an area to click on.
        m_frame.DockControlBar(&bars[i], kDockBarIds[i]);
    }
    vxSubClassDockBar(CBRS_ALIGN_ANY);
    vxSubClassDockBar(CBRS_ALIGN_ANY); // a second time changes nothing
    for (UINT nID : kDockBarIds) {
        const HWND hDock = DockBar(nID);
        ASSERT_TRUE(IsSubclassed(hDock));
        // This also guards the repeated call above: had it stored the current procedure again, the
        // slot would now name the library's own procedure and forwarding would never end.
        EXPECT_EQ(GetWindowLongPtrA(hDock, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&AfxWndProc))
            << "the slot keeps the framework's procedure";
        m_frame.m_barMenus.clear();
        // The click lands on the dock bar beside its tool bar; the system turns it into
        // WM_CONTEXTMENU at the screen point.
        RECT rc;
        GetClientRect(hDock, &rc);
        POINT pt = {rc.right - 2, rc.bottom - 2};
        // Mouse messages carry client coordinates, while WM_CONTEXTMENU carries screen
        // coordinates. That is why pt is converted only after both messages have been posted and
        // pumped.
        PostMessageA(hDock, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
        PostMessageA(hDock, WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        PumpPendingMessages();
        ClientToScreen(hDock, &pt);
        ASSERT_EQ(m_frame.m_barMenus.size(), 1u) << std::hex << nID;
        EXPECT_EQ(m_frame.m_barMenus[0], MAKELPARAM(pt.x, pt.y)) << std::hex << nID;
        // From the keyboard the point is -1, passed on as it is.
        SendMessageA(hDock, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hDock), -1);
        // The record is not cleared in between, so entry 0 is the mouse click and entry 1 the
        // keyboard request.
        ASSERT_EQ(m_frame.m_barMenus.size(), 2u);
        EXPECT_EQ(m_frame.m_barMenus[1], -1);
    }
    EXPECT_EQ(m_frame.m_nContextMenus, 0) << "the dock bars never see WM_CONTEXTMENU";
    // Everything else still reaches the framework's dock bar.
    EXPECT_EQ(GetDlgCtrlID(DockBar(AFX_IDW_DOCKBAR_TOP)), static_cast<int>(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(bars[0].m_pDockBar->GetDockedVisibleCount(), 1);
    EXPECT_EQ(SendMessageA(DockBar(AFX_IDW_DOCKBAR_TOP), WM_ERASEBKGND,
                           reinterpret_cast<WPARAM>(GetDC(nullptr)), 0),
              1)
        << "the dock bar's own background handler answers";
}

TEST_F(HostFrame, DockBarWithoutAStoredProcedureFallsBackToTheDefault) {
    m_frame.EnableDocking(CBRS_ALIGN_TOP);
    vxSubClassDockBar(CBRS_ALIGN_TOP);
    const HWND hDock = DockBar(AFX_IDW_DOCKBAR_TOP);
    // Neither an empty slot nor one that names our own procedure may loop.
    for (const LONG_PTR slot : {LONG_PTR(0), GetWindowLongPtrA(hDock, GWLP_WNDPROC)}) {
        SetWindowLongPtrA(hDock, GWLP_USERDATA, slot);
        // Setting the text and reading it back needs a working procedure for both messages; a
        // forward to the slot would call null in the first round and itself in the second.
        SetWindowTextA(hDock, "still a window");
        char text[32] = {};
        GetWindowTextA(hDock, text, sizeof text);
        EXPECT_STREQ(text, "still a window") << slot;
    }
}

// A host's own subclass on top of ours, chaining to the procedure it found. It stops a
// recursion of the chain instead of overflowing the stack, and says so.
WNDPROC s_pfnBelowHost = nullptr;
// Above 0 while a message is on its way down the chain. A message that its handling sends back to
// the same window would count as recursion too.
int s_nHostDepth = 0;
// Counts only the calls that are passed on down, not those stopped as recursion.
int s_nHostCalls = 0;
bool s_bHostRecursion = false;
LRESULT CALLBACK HostDockProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (s_nHostDepth > 0) {
        s_bHostRecursion = true;
        return 0;
    }
    ++s_nHostCalls;
    ++s_nHostDepth;
    const LRESULT r = CallWindowProcA(s_pfnBelowHost, hWnd, message, wParam, lParam);
    --s_nHostDepth;
    return r;
}

// Callback for EnumPropsExA; pnRemoved is the address of an int counter, and returning TRUE keeps
// the enumeration going.
BOOL CALLBACK RemoveEachProp(HWND hWnd, LPSTR pszName, HANDLE, ULONG_PTR pnRemoved) {
    RemovePropA(hWnd, pszName); // the one property handed to the callback may go
    ++*reinterpret_cast<int*>(pnRemoved);
    return TRUE;
}

// A host's subclass on top of ours, with or without clearing the bar's properties first:
// calling vxSubClassDockBar again must not put ours into the chain a second time, which
// would read the host's procedure from the user data and loop.
TEST_F(HostFrame, SubclassingAgainOverAHostsSubclassKeepsTheChainFinite) {
    for (const bool bClearProperties : {false, true}) {
        SCOPED_TRACE(bClearProperties ? "host cleared the bar's properties" : "properties kept");
        // Each round needs dock bars that were never subclassed, so the window is built anew; the
        // first round discards the one from SetUp.
        m_frame.DestroyWindow();
        const RECT rc = {20, 20, 520, 420};
        ASSERT_TRUE(m_frame.Create(nullptr, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, &rc));
        m_frame.EnableDocking(CBRS_ALIGN_ANY);
        vxSubClassDockBar(CBRS_ALIGN_TOP);
        const HWND hDock = DockBar(AFX_IDW_DOCKBAR_TOP);
        if (bClearProperties) {
            int nRemoved = 0;
            EnumPropsExA(hDock, &RemoveEachProp, reinterpret_cast<LPARAM>(&nRemoved));
            SetPropA(hDock, "HostMark", reinterpret_cast<HANDLE>(1)); // a property of its own
        }
        s_pfnBelowHost = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hDock, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostDockProc)));
        // If the framework's procedure were directly below, ours would not be in the chain and the
        // rest would prove nothing.
        ASSERT_NE(s_pfnBelowHost, &AfxWndProc) << "ours is below the host's";
        vxSubClassDockBar(CBRS_ALIGN_ANY); // again, and with sides that are new
        // Were ours put on top again, the slot would hold HostDockProc: ours would call the
        // host's, the host's would call s_pfnBelowHost, which is ours, and so on without end.
        EXPECT_EQ(GetWindowLongPtrA(hDock, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&HostDockProc))
            << "the host's procedure stays on top";
        EXPECT_EQ(GetWindowLongPtrA(hDock, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&AfxWndProc));
        EXPECT_TRUE(IsSubclassed(DockBar(AFX_IDW_DOCKBAR_LEFT)));

        // One pass of each procedure per message: the host's once, ours once (one
        // WM_BARCONTEXTMENU), the framework's once (the text it keeps).
        s_nHostCalls = 0;
        s_bHostRecursion = false;
        SendMessageA(hDock, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("bar"));
        m_frame.m_barMenus.clear();
        SendMessageA(hDock, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hDock), MAKELPARAM(7, 9));
        EXPECT_FALSE(s_bHostRecursion) << "the chain leads back into itself";
        // One call for WM_SETTEXT and one for WM_CONTEXTMENU. The count is checked before
        // GetWindowTextA, which sends the window a further message.
        EXPECT_EQ(s_nHostCalls, 2);
        ASSERT_EQ(m_frame.m_barMenus.size(), 1u);
        EXPECT_EQ(m_frame.m_barMenus[0], MAKELPARAM(7, 9));
        char text[8] = {};
        GetWindowTextA(hDock, text, sizeof text);
        EXPECT_STREQ(text, "bar");
        EXPECT_EQ(GetDlgCtrlID(hDock), static_cast<int>(AFX_IDW_DOCKBAR_TOP));
        // The host takes its procedure off again before the bar goes.
        SetWindowLongPtrA(hDock, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_pfnBelowHost));
        // Does nothing in the round that kept the properties, where the mark was never set.
        RemovePropA(hDock, "HostMark");
    }
}

TEST_F(HostFrame, MainWindowThatIsNoFrameIsLeftAlone) {
    m_frame.EnableDocking(CBRS_ALIGN_ANY);
    CWnd plain;
    ASSERT_TRUE(
        plain.CreateEx(0, nullptr, "Plain", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    // Two cases leave the dock bars untouched: a main window that is not a frame, and no main
    // window at all. The frame is put back before plain is destroyed.
    TestHostApp().m_pMainWnd = &plain;
    vxSubClassDockBar(CBRS_ALIGN_ANY);
    TestHostApp().m_pMainWnd = nullptr;
    vxSubClassDockBar(CBRS_ALIGN_ANY);
    TestHostApp().m_pMainWnd = &m_frame;
    EXPECT_FALSE(IsSubclassed(DockBar(AFX_IDW_DOCKBAR_TOP)));
    vxShowControlBar(nullptr, nullptr, TRUE, FALSE); // no bar: nothing happens
}

TEST_F(HostFrame, DockedBarShowsAndHidesAtOnceOrAtIdleTime) {
    m_frame.EnableDocking(CBRS_ALIGN_ANY);
    CRecordingBar bar;
    AddBar(bar, AFX_IDW_TOOLBAR);
    m_frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    // Creating and docking the bar may run layouts of their own; only those of the calls below
    // should count.
    ClearRecords();

    vxShowControlBar(nullptr, &bar, FALSE, FALSE);
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(bar.m_delayShows, std::vector<BOOL>{FALSE});
    EXPECT_EQ(bar.m_nStateFlags, 0u) << "nothing left for idle time";
    EXPECT_EQ(m_frame.m_layouts, std::vector<BOOL>{FALSE});
    // The bar sits on the left, so the free area starts at 0 while it is hidden and at the bar's
    // vertical width once it is shown.
    EXPECT_EQ(m_frame.m_rectLayout.left, 0);

    vxShowControlBar(nullptr, &bar, TRUE, FALSE);
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(m_frame.m_layouts, (std::vector<BOOL>{FALSE, FALSE}));
    EXPECT_EQ(m_frame.m_rectLayout.left, bar.CalcFixedLayout(FALSE, FALSE).cx);

    ClearRecords();
    bar.m_delayShows.clear();
    vxShowControlBar(nullptr, &bar, FALSE, TRUE);
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE) << "not hidden during the call";
    EXPECT_EQ(bar.m_delayShows, std::vector<BOOL>{FALSE});
    EXPECT_EQ(bar.m_nStateFlags, static_cast<UINT>(CControlBar::delayHide));
    // The delayed call leaves two things for OnIdle: the hide flag on the bar and the layout flags
    // on its frame. Because idleNotify is among them, the later layout arrives with TRUE.
    EXPECT_EQ(m_frame.m_nIdleFlags,
              static_cast<UINT>(CFrameWnd::idleLayout | CFrameWnd::idleNotify));
    EXPECT_TRUE(m_frame.m_layouts.empty());
    EXPECT_EQ(m_frame.m_nShowDelay, -1) << "a docked bar's frame keeps its show state";
    TestHostApp().OnIdle(0);
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(m_frame.m_layouts, std::vector<BOOL>{TRUE});
    EXPECT_EQ(m_frame.m_rectLayout.left, 0);
}

TEST_F(HostFrame, FloatingBarShowsItsFrameBehindTheGivenWindowWithoutActivating) {
    m_frame.EnableDocking(CBRS_ALIGN_ANY);
    CRecordingBar bar;
    AddBar(bar, AFX_IDW_TOOLBAR);
    m_frame.FloatControlBar(&bar, POINT{100, 100});
    // For a floating bar this is the small frame around it, not m_frame, so its layouts land in
    // m_floatLayouts.
    CFrameWnd* pFloat = bar.GetDockingFrame();
    ASSERT_TRUE(bar.IsFloating());
    const HWND hFloat = pFloat->m_hWnd;
    CWnd anchor;
    ASSERT_TRUE(anchor.CreateEx(0, nullptr, "Anchor", WS_POPUP | WS_VISIBLE, 90, 90, 60, 60,
                                nullptr, nullptr));
    SetActiveWindow(m_frame.m_hWnd);
    // Read back after the activation rather than assumed, so the later comparison holds whichever
    // window is active.
    const HWND hActive = GetActiveWindow();
    ClearRecords();

    vxShowControlBar(nullptr, &bar, FALSE, FALSE);
    EXPECT_FALSE(IsWindowVisible(hFloat)) << "hidden with its last bar";
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(m_frame.m_floatLayouts.empty()) << "hiding a floating bar runs no layout";
    EXPECT_EQ(pFloat->m_nShowDelay, -1);

    ClearRecords();
    // The first argument is the window behind which the small frame is placed; GW_HWNDNEXT below
    // asks for the next window down in the Z order.
    vxShowControlBar(&anchor, &bar, TRUE, FALSE);
    EXPECT_TRUE(IsWindowVisible(hFloat));
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(m_frame.m_floatLayouts, std::vector<BOOL>{FALSE}) << "the small frame's layout";
    EXPECT_TRUE(m_frame.m_layouts.empty()) << "the main frame is not the bar's docking frame";
    EXPECT_EQ(pFloat->m_nShowDelay, -1);
    EXPECT_EQ(GetWindow(anchor.m_hWnd, GW_HWNDNEXT), hFloat) << "placed behind the anchor";
    EXPECT_EQ(GetActiveWindow(), hActive) << "not activated";
    anchor.DestroyWindow();
}

TEST_F(HostFrame, FloatingBarWithDelayOnlyRecordsTheShowForIdleTime) {
    m_frame.EnableDocking(CBRS_ALIGN_ANY);
    CRecordingBar bar;
    AddBar(bar, AFX_IDW_TOOLBAR);
    m_frame.FloatControlBar(&bar, POINT{100, 100});
    CFrameWnd* pFloat = bar.GetDockingFrame();
    const HWND hFloat = pFloat->m_hWnd;
    // Carries out whatever floating the bar left for idle time, so the flags and the show state
    // checked below come from the calls under test.
    TestHostApp().OnIdle(0);
    vxShowControlBar(nullptr, &bar, FALSE, FALSE);
    ClearRecords();
    bar.m_delayShows.clear();

    vxShowControlBar(nullptr, &bar, TRUE, TRUE);
    EXPECT_FALSE(IsWindowVisible(hFloat)) << "neither shown during the call";
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(bar.m_delayShows, std::vector<BOOL>{TRUE});
    // SW_SHOWNA shows a window without activating it, so the delayed show takes no focus either.
    EXPECT_EQ(pFloat->m_nShowDelay, SW_SHOWNA);
    EXPECT_EQ(pFloat->m_nIdleFlags,
              static_cast<UINT>(CFrameWnd::idleLayout | CFrameWnd::idleNotify));
    // What counts is the state asked for, not WS_VISIBLE: the bar is still hidden here but already
    // counts as the one visible bar, and in the delayed hide below it is still visible but no
    // longer counts.
    EXPECT_EQ(m_frame.m_floatLayouts, std::vector<BOOL>{FALSE}) << "the single bar is shown";
    TestHostApp().OnIdle(0);
    EXPECT_TRUE(IsWindowVisible(hFloat));
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(pFloat->m_nShowDelay, -1);

    ClearRecords();
    vxShowControlBar(nullptr, &bar, FALSE, TRUE);
    EXPECT_TRUE(IsWindowVisible(hFloat));
    EXPECT_EQ(pFloat->m_nShowDelay, SW_HIDE);
    EXPECT_TRUE(m_frame.m_floatLayouts.empty()) << "hiding runs no layout during the call";
    TestHostApp().OnIdle(0);
    EXPECT_FALSE(IsWindowVisible(hFloat));
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
}

TEST_F(HostFrame, FloatingFrameWithAnotherVisibleBarStaysUp) {
    m_frame.EnableDocking(CBRS_ALIGN_ANY);
    CRecordingBar first;
    CRecordingBar second;
    AddBar(first, AFX_IDW_TOOLBAR);
    AddBar(second, AFX_IDW_TOOLBAR + 1);
    m_frame.FloatControlBar(&first, POINT{100, 100});
    // The cast holds because NewFloatingFrame makes every small frame of this host a
    // CMiniDockFrameWnd.
    auto* pFloat = static_cast<CMiniDockFrameWnd*>(first.GetDockingFrame());
    m_frame.DockControlBar(&second, &pFloat->m_wndDockBar);
    ASSERT_EQ(pFloat->m_wndDockBar.GetDockedVisibleCount(), 2);
    ClearRecords();

    vxShowControlBar(nullptr, &first, FALSE, FALSE);
    EXPECT_TRUE(IsWindowVisible(pFloat->m_hWnd));
    EXPECT_FALSE(first.GetStyle() & WS_VISIBLE);
    // The number of visible bars after the change decides: with 0 the small frame is hidden
    // without a layout, with 1 it is shown and laid out, and with 2, as in the call below, it is
    // left alone.
    EXPECT_EQ(m_frame.m_floatLayouts, std::vector<BOOL>{FALSE}) << "one visible bar left";
    EXPECT_EQ(pFloat->m_nShowDelay, -1);

    ClearRecords();
    vxShowControlBar(nullptr, &first, TRUE, TRUE); // two visible again: nothing more
    EXPECT_EQ(pFloat->m_nShowDelay, -1);
    EXPECT_TRUE(m_frame.m_floatLayouts.empty());
}

// A host's bar whose override throws the framework's exception.
class CThrowingBar : public CToolBar {
public:
    void DelayShow(BOOL) override { AfxThrowMemoryException(); }
};

// Both calls reach DelayShow and so both throw, with and without the delay; the exception has to
// end inside the exported function and not reach its caller.
TEST_F(HostFrame, WhatTheHostsOverridesThrowStopsInTheCall) {
    m_frame.EnableDocking(CBRS_ALIGN_ANY);
    CThrowingBar bar;
    ASSERT_TRUE(bar.Create(&m_frame));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    m_frame.DockControlBar(&bar);
    EXPECT_NO_THROW(vxShowControlBar(nullptr, &bar, FALSE, TRUE));
    EXPECT_NO_THROW(vxShowControlBar(nullptr, &bar, FALSE, FALSE));
}

} // namespace
