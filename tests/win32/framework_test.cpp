// The framework layer itself: run-time classes, the handle map, message-map chaining and
// the modal loop, on real windows.
#include "common_controls.h"
#include "test_host.h"
#include "timecode_dialog_ids.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(Framework, RuntimeClassesChainToTheirBase) {
    CDialog dlg;
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CDialog)));
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CObject)));
    CWnd wnd;
    EXPECT_FALSE(wnd.IsKindOf(RUNTIME_CLASS(CDialog)));
    // A null class is a legal question whose answer is no, so the chain walk must not report a
    // match when it runs off its end.
    EXPECT_FALSE(wnd.IsKindOf(nullptr));
    EXPECT_STREQ(dlg.GetRuntimeClass()->m_lpszClassName, "CDialog");
}

TEST(Framework, HandleMapKeepsPermanentAndFreesTemporaryObjects) {
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    CWnd own;
    ASSERT_TRUE(
        own.CreateEx(0, nullptr, "Own", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandle(own.m_hWnd), &own);
    EXPECT_EQ(CWnd::FromHandlePermanent(own.m_hWnd), &own);

    // Created through the system call alone, so no CWnd is attached to this window and FromHandle
    // has to make a temporary one.
    const HWND foreign = CreateWindowExA(0, "STATIC", "Foreign", WS_POPUP, 0, 0, 10, 10, nullptr,
                                         nullptr, nullptr, nullptr);
    CWnd* temp = CWnd::FromHandle(foreign);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, foreign);
    EXPECT_EQ(CWnd::FromHandle(foreign), temp) << "one object per window until idle";
    // The permanent lookup ignores the temporary object even while one exists for the handle, so a
    // non-null answer means a real owner object.
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    EXPECT_FALSE(temp->IsKindOf(RUNTIME_CLASS(CDialog)));

    // Idle time frees the stand-in, never the window.
    TestHostApp().OnIdle(0);
    // From here on temp may not be used, since idle processing has freed it; only the handle is
    // checked.
    EXPECT_TRUE(IsWindow(foreign));
    EXPECT_EQ(CWnd::FromHandlePermanent(own.m_hWnd), &own);

    own.DestroyWindow();
    EXPECT_EQ(own.m_hWnd, nullptr) << "WM_NCDESTROY detaches the object";
    DestroyWindow(foreign);
}

// A base and a derived class: the derived map answers first, the base map still serves
// what the derived one lacks, and unhandled messages reach the window's own procedure.
class CBaseWnd : public CWnd {
public:
    int m_nBase = 0;
    // The comma counts the call first and then yields 10. OnSecond yields 20, so the result alone
    // tells which handler answered.
    LRESULT OnFirst(WPARAM, LPARAM) { return ++m_nBase, 10; }
    LRESULT OnSecond(WPARAM, LPARAM) { return ++m_nBase, 20; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_MESSAGE(WM_APP + 1, OnFirst)
ON_MESSAGE(WM_APP + 2, OnSecond)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    int m_nDerived = 0;
    // Returns the sum of both parameters, so the caller can see that each arrived: 3 and 4 give 7.
    LRESULT OnFirstAgain(WPARAM wParam, LPARAM lParam) {
        ++m_nDerived;
        return static_cast<LRESULT>(wParam + lParam);
    }
    DECLARE_MESSAGE_MAP()
};
// The second name is the map searched when this one has no entry; naming CWnd here would skip the
// handlers of CBaseWnd.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_MESSAGE(WM_APP + 1, OnFirstAgain)
END_MESSAGE_MAP()

TEST(Framework, MessageMapsChainToTheBaseClass) {
    CDerivedWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "Maps", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(wnd.SendMessage(WM_APP + 1, 3, 4), 7);
    EXPECT_EQ(wnd.SendMessage(WM_APP + 2), 20);
    EXPECT_EQ(wnd.m_nDerived, 1);
    // One, not two: only OnSecond ran in the base. A count of 2 would mean that the overridden
    // OnFirst had run as well.
    EXPECT_EQ(wnd.m_nBase, 1);
    wnd.SetWindowText("through DefWindowProc");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "through DefWindowProc");
}

TEST(Framework, ModalLoopEndsWithTheResultAndMissingTemplatesFail) {
    TestMainFrame();
    // A null parent is passed on purpose: the dialog must find the main window as its owner by
    // itself. The value the script returns, 42, comes back from DoModal.
    CScriptedDialog dlg(IDD_TEST_EDIT_DIALOG, nullptr, [](CScriptedDialog& d) {
        EXPECT_FALSE(IsWindowEnabled(TestMainFrame().m_hWnd)) << "the owner is disabled";
        EXPECT_EQ(GetParent(d.m_hWnd), TestMainFrame().m_hWnd) << "owned by the main window";
        return 42;
    });
    EXPECT_EQ(dlg.DoModal(), 42);

    // No dialog has this id. The failure must come back as -1, and the owner must not stay
    // disabled after it.
    CDialog missing(3999, nullptr);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(IsWindowEnabled(TestMainFrame().m_hWnd));
}

// Where a modal dialog stands once its loop runs, and where its initialisation found it.
struct DialogPlace {
    RECT atInit = {};
    RECT inLoop = {};
};

class CPlacedDialog : public CScriptedDialog {
public:
    // pPlace must outlive DoModal: OnInitDialog writes atInit through it and the script writes
    // inLoop later, once the loop runs.
    CPlacedDialog(UINT nIDTemplate, std::optional<POINT> moveTo, DialogPlace* pPlace)
        : CScriptedDialog(nIDTemplate, nullptr,
                          [pPlace](CScriptedDialog& d) {
                              GetWindowRect(d.m_hWnd, &pPlace->inLoop);
                              return IDOK;
                          }),
          m_moveTo(moveTo), m_pPlace(pPlace) {}
    BOOL OnInitDialog() override {
        // Read before any move, so atInit holds the place the system chose, even in the case that
        // moves the dialog.
        GetWindowRect(m_hWnd, &m_pPlace->atInit);
        if (m_moveTo) {
            ::SetWindowPos(m_hWnd, nullptr, m_moveTo->x, m_moveTo->y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return CScriptedDialog::OnInitDialog();
    }

private:
    std::optional<POINT> m_moveTo;
    DialogPlace* m_pPlace;
};

TEST(Framework, ModalDialogIsCentredOverItsOwnerUnlessItsTemplateShowsItOrItMovedItself) {
    // A template that names an unregistered window class cannot be created, so the up-down class
    // is registered before any case runs.
    ASSERT_TRUE(LoadUpDownControl());
    const HWND hFrame = TestMainFrame().m_hWnd;
    // The main frame is shared with other tests and each case moves it, so its place is kept here
    // and restored at the end.
    RECT home;
    GetWindowRect(hFrame, &home);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    enum class Expect { Centred, MovedTo, AsCreated, OnWorkAreaLeft };
    struct Case {
        const char* what;
        UINT nTemplate;
        int nFrameLeft; // where the owner stands
        std::optional<POINT> moveTo;
        Expect expect;
    } const cases[] = {
        {"hidden template", IDD_TEST_EDIT_DIALOG, home.left, std::nullopt, Expect::Centred},
        {"moved itself while initialising", IDD_TEST_EDIT_DIALOG, home.left, POINT{37, 41},
         Expect::MovedTo},
        {"template shows it", IDD_TIMECODE_DIALOG, home.left, std::nullopt, Expect::AsCreated},
        {"owner half off the screen", IDD_TEST_EDIT_DIALOG, work.left - 350, std::nullopt,
         Expect::OnWorkAreaLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWindowPos(hFrame, nullptr, c.nFrameLeft, home.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Read back after the move, because the expected centre follows from where the owner
        // stands in this case.
        RECT owner;
        GetWindowRect(hFrame, &owner);
        DialogPlace place;
        ASSERT_EQ(CPlacedDialog(c.nTemplate, c.moveTo, &place).DoModal(), IDOK);
        const RECT& rc = place.inLoop;
        ASSERT_EQ(rc.right - rc.left, place.atInit.right - place.atInit.left) << "not resized";
        const int centreX = (owner.left + owner.right) / 2,
                  centreY = (owner.top + owner.bottom) / 2;
        switch (c.expect) {
        case Expect::Centred:
            // Without this check the case could pass merely because the system's own placement
            // happened to be centred.
            EXPECT_NE(rc.left, place.atInit.left) << "the system put it elsewhere";
            // The tolerance covers integer halving. With an owner centre of 420, a dialog 301 wide
            // at 270 to 571 gives 420 and one at 269 to 570 gives 419; both count as centred.
            EXPECT_NEAR((rc.left + rc.right) / 2, centreX, 1);
            EXPECT_NEAR((rc.top + rc.bottom) / 2, centreY, 1);
            break;
        case Expect::MovedTo:
            EXPECT_EQ(rc.left, c.moveTo->x);
            EXPECT_EQ(rc.top, c.moveTo->y);
            break;
        case Expect::AsCreated:
            // Here the owner's position must have no influence: the whole rectangle stays as
            // initialisation found it.
            EXPECT_TRUE(EqualRect(&rc, &place.atInit));
            break;
        case Expect::OnWorkAreaLeft:
            // Centring over this owner would start the dialog left of the work area, so it is
            // pushed in to the edge. Only the horizontal place changes; vertically it stays
            // centred.
            EXPECT_EQ(rc.left, work.left);
            EXPECT_NEAR((rc.top + rc.bottom) / 2, centreY, 1);
            break;
        }
    }
    SetWindowPos(hFrame, nullptr, home.left, home.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST(Framework, AllocationThrowsTheFrameworksException) {
    // Counts allocations from now: the first succeeds, the second throws, and the third succeeds
    // again because the hook is spent.
    AfxTestFailAllocation(2);
    void* first = AfxAllocMemory(16);
    EXPECT_NE(first, nullptr);
    bool caught = false;
    try {
        AfxAllocMemory(16);
    } catch (CException* e) {
        caught = e->IsKindOf(RUNTIME_CLASS(CMemoryException));
        // The exception is caught by pointer and frees itself through Delete, so its class has to
        // be asked for first.
        e->Delete();
    }
    EXPECT_TRUE(caught);
    void* after = AfxAllocMemory(16);
    EXPECT_NE(after, nullptr) << "the hook fires once";
    AfxFreeMemory(first);
    AfxFreeMemory(after);
}

TEST(Framework, StringsTrimSearchAndFormat) {
    CString s(" \t a.Ext b \r\n");
    s.Trim();
    EXPECT_EQ(s, "a.Ext b");
    // MakeUpper changes its string in place, so it works on a copy; s keeps its mixed case for the
    // checks below.
    CString upper = s;
    upper.MakeUpper();
    EXPECT_EQ(upper, "A.EXT B");
    EXPECT_EQ(upper.Find(".EXT "), 1);
    // The only X stands at index 3, so a search that starts at 4 misses it and gives -1.
    EXPECT_EQ(upper.Find("X", 4), -1);
    EXPECT_EQ(s.Left(5), "a.Ext");
    EXPECT_EQ(s.Mid(6), "b");
    // A start beyond the seven characters gives an empty string, not an error.
    EXPECT_EQ(s.Mid(40), "");
    CString f;
    f.Format("%02d:%s", 7, "x");
    EXPECT_EQ(f, "07:x");
    // Source and target are the same string, so the old characters must survive until they are
    // copied, even if the text moves to a larger block.
    f += f;
    EXPECT_EQ(f, "07:x07:x");

    CStringArray names;
    EXPECT_EQ(names.Add("one"), 0);
    EXPECT_EQ(names.Add("two"), 1);
    EXPECT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[1], "two");
    // Reading past the two elements gives an empty string.
    EXPECT_EQ(names[5], "");
}

} // namespace
