// The owner-window walk on real windows: framework dialogs, the main window, foreign
// modal frames.
#include <zevuraz/frame.h>

#include "test_host.h"

#include <gtest/gtest.h>

namespace {

// Gives each test the main frame's window, the expected end of most walks. The tests differ in
// where the walk starts and in what stands between that window and the main one.
class SafeParent : public ::testing::Test {
protected:
    void SetUp() override { main = TestMainFrame().m_hWnd; }
    // Messages still queued are dispatched here so that they do not reach into the next test.
    void TearDown() override {
        PumpPendingMessages();
        AfxDeleteTempMap();
    }
    HWND main = nullptr;
};

TEST_F(SafeParent, EditInsideAModalFrameworkDialogGivesTheDialog) {
    HWND seen = nullptr;
    HWND dialog = nullptr;
    UINT flags = 0;
    // The script runs while the modal loop does. Handle, flags and answer are copied out there,
    // because m_hWnd is null once DoModal has returned.
    CScriptedDialog dlg(IDD_TEST_EDIT_DIALOG, nullptr, [&](CScriptedDialog& d) {
        dialog = d.m_hWnd;
        flags = d.m_nFlags;
        seen = vxGetSafeParentHwnd(::GetDlgItem(d.m_hWnd, IDC_TEST_EDIT));
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Had the script not run, seen and dialog would both be null and compare equal below.
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(flags & WF_MODALLOOP, 0u);
    EXPECT_EQ(seen, dialog);
    EXPECT_EQ(dlg.m_nFlags & WF_MODALLOOP, 0u);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(IsWindowEnabled(main)) << "the owner is enabled again after the loop";
}

TEST_F(SafeParent, ModelessDialogOwnedByTheMainWindowGivesTheMainWindow) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_EDIT_DIALOG, &TestMainFrame()));
    // Without the modal frame style the walk must not stop at this dialog but go on to its owner.
    EXPECT_EQ(GetWindowLongA(dlg.m_hWnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
    EXPECT_EQ(vxGetSafeParentHwnd(dlg.m_hWnd), main);
    dlg.DestroyWindow();
}

TEST_F(SafeParent, ForeignModalFrameInTheForeground) {
    // Created through the plain API, so the framework has no object for it.
    const HWND foreign = CreateWindowExA(WS_EX_DLGMODALFRAME, "STATIC", "Foreign",
                                         WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 120, 80,
                                         nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(foreign, nullptr);
    // Test programs run side by side and their windows compete for the foreground: ask
    // until the answer was given while ours held it.
    HWND seen = nullptr;
    bool held = false;
    // At most 50 attempts with pauses of 20 ms, about a second in all.
    for (int attempt = 0; attempt < 50 && !held; ++attempt) {
        SetForegroundWindow(foreign);
        PumpPendingMessages();
        if (GetForegroundWindow() != foreign) {
            Sleep(20);
            continue;
        }
        seen = vxGetSafeParentHwnd(nullptr);
        // Asked again after the call: if the foreground changed meanwhile, the answer is dropped
        // and the next attempt repeats it.
        held = GetForegroundWindow() == foreign;
    }
    ASSERT_TRUE(held) << "the window never stayed in the foreground";
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr) << "not a framework window";
    EXPECT_EQ(seen, foreign);
    DestroyWindow(foreign);
}

TEST_F(SafeParent, PlainTopLevelWindowEndsAtTheMainWindow) {
    CWnd plain;
    ASSERT_TRUE(
        plain.CreateEx(0, nullptr, "Plain", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    // The window has no owner, so the main window can only come from the application object, as
    // the next test shows by clearing it there.
    EXPECT_EQ(vxGetSafeParentHwnd(plain.m_hWnd), main);
}

TEST_F(SafeParent, NoMainWindowAndNoDialogGivesNull) {
    CWnd* saved = TestHostApp().m_pMainWnd;
    // Only the application's pointer is cleared; the frame window itself stays. It is put back at
    // the end for the tests that follow.
    TestHostApp().m_pMainWnd = nullptr;
    CWnd plain;
    ASSERT_TRUE(
        plain.CreateEx(0, nullptr, "Plain", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_EQ(vxGetSafeParentHwnd(plain.m_hWnd), nullptr);
    TestHostApp().m_pMainWnd = saved;
}

} // namespace
