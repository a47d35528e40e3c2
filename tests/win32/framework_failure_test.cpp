// The framework layer when memory runs out or a handler throws: its allocations throw the
// framework's exception and change nothing, and its window and dialog procedures stop
// what handlers throw, report it and give the message the framework's answer.
#include "message_box_intercept.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Runs op with the next framework allocation failing; true when exactly that failure came
// out of op as a CMemoryException pointer.
bool FailsWithMemoryException(const std::function<void()>& op) {
    bool bCaught = false;
    AfxTestFailAllocation(1);
    try {
        op();
    } catch (CException* e) {
        bCaught = e->IsKindOf(RUNTIME_CLASS(CMemoryException));
        e->Delete();
    }
    const bool bFired = AfxTestFailAllocation(0) == 0;
    return bCaught && bFired;
}

TEST(FrameworkAllocation, StringsArraysAndObjectsThrowAndKeepTheirState) {
    CString text("old");
    EXPECT_TRUE(FailsWithMemoryException([&] { text = "a longer text"; }));
    EXPECT_EQ(text, "old");
    EXPECT_TRUE(FailsWithMemoryException([&] { text += "tail"; }));
    EXPECT_EQ(text, "old");

    CStringArray names;
    for (int i = 0; i < 8; ++i) {
        names.Add(CString(char('a' + i)));
    }
    // The ninth name needs a larger block; the eighth string's copy its own.
    EXPECT_TRUE(FailsWithMemoryException([&] { names.Add("i"); }));
    ASSERT_EQ(names.GetSize(), 8);
    EXPECT_EQ(names[7], "h");
    names.SetSize(7);
    EXPECT_TRUE(FailsWithMemoryException([&] { names.Add("h2"); }));
    EXPECT_EQ(names.GetSize(), 7);

    EXPECT_TRUE(FailsWithMemoryException([] { delete new CWnd; }));
    const HWND hForeign = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                          nullptr, nullptr);
    EXPECT_TRUE(FailsWithMemoryException([&] { CWnd::FromHandle(hForeign); }));
    CWnd* pTemp = CWnd::FromHandle(hForeign);
    ASSERT_NE(pTemp, nullptr) << "a later call gets its object";
    EXPECT_EQ(pTemp->m_hWnd, hForeign);
    DestroyWindow(hForeign);
    AfxDeleteTempMap();
}

TEST(FrameworkAllocation, WindowWithoutRoomInTheHandleMapIsNotCreated) {
    CWnd wnd;
    AfxTestFailAllocation(1);
    const BOOL bCreated =
        wnd.CreateEx(0, nullptr, "No room in the map", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr);
    EXPECT_EQ(AfxTestFailAllocation(0), 0);
    EXPECT_FALSE(bCreated);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(FindWindowA(nullptr, "No room in the map"), nullptr) << "no window is left over";
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Room", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
}

// An exception of the framework's kind that counts its deletions.
int g_nDeleted = 0;
class CCountedException : public CException {
public:
    ~CCountedException() override { ++g_nDeleted; }
};

// Handlers that throw: a framework exception, a memory failure, a foreign exception.
class CThrowingWnd : public CWnd {
public:
    bool m_bThrowOnCreate = false;
    LRESULT OnCreate(WPARAM, LPARAM) {
        if (m_bThrowOnCreate) {
            AfxThrowMemoryException();
        }
        return Default();
    }
    LRESULT OnCounted(WPARAM, LPARAM) { throw new CCountedException; }
    LRESULT OnForeign(WPARAM, LPARAM) { throw std::runtime_error("not the framework's"); }
    void OnPaint() { AfxThrowMemoryException(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_APP + 1, OnCounted)
ON_MESSAGE(WM_APP + 2, OnForeign)
ON_WM_PAINT()
END_MESSAGE_MAP()

const char kMemoryText[] = "Zu wenig Arbeitsspeicher.";
const char kOtherText[] = "Ein unerwarteter Fehler ist aufgetreten.";

TEST(FrameworkWndProc, HandlerExceptionsAreReportedAndAnswered) {
    TestHostApp();
    CMessageBoxIntercept boxes({"winframe.dll"});
    ASSERT_TRUE(boxes.IsActive());

    CThrowingWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "Throws", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    g_nDeleted = 0;
    EXPECT_EQ(wnd.SendMessage(WM_APP + 1), 0);
    EXPECT_EQ(g_nDeleted, 1) << "the framework's exception is deleted once";
    EXPECT_EQ(wnd.SendMessage(WM_APP + 2), 0);

    // A paint that throws still validates the window, or it would be asked again forever.
    ::InvalidateRect(wnd.m_hWnd, nullptr, TRUE);
    wnd.UpdateWindow();
    EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, nullptr, FALSE));

    struct Seen {
        const char* text;
        UINT uType;
    } const expected[] = {{kOtherText, MB_OK | MB_ICONEXCLAMATION},
                          {kOtherText, MB_OK | MB_ICONEXCLAMATION},
                          {kMemoryText, MB_OK | MB_ICONEXCLAMATION}};
    ASSERT_EQ(boxes.Calls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes.Calls()[i].text, expected[i].text);
        EXPECT_EQ(boxes.Calls()[i].caption, AfxGetAppName());
        EXPECT_EQ(boxes.Calls()[i].uType, expected[i].uType);
    }
    wnd.DestroyWindow();

    // A creation that throws fails the creation.
    boxes.Clear();
    CThrowingWnd refused;
    refused.m_bThrowOnCreate = true;
    EXPECT_FALSE(refused.CreateEx(0, nullptr, "Refused", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    EXPECT_EQ(refused.m_hWnd, nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, kMemoryText);
}

// A thread object of a host that handles exceptions its own way.
class CRecordingThread : public CWinThread {
public:
    LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) override {
        m_bFrameworkException = e != nullptr;
        m_message = pMsg->message;
        m_hWnd = pMsg->hwnd;
        return 77;
    }
    bool m_bFrameworkException = true;
    UINT m_message = 0;
    HWND m_hWnd = nullptr;
};

TEST(FrameworkWndProc, TheThreadObjectDecides) {
    CRecordingThread thread;
    thread.AttachToCurrentThread();
    CThrowingWnd wnd;
    const bool bCreated =
        wnd.CreateEx(0, nullptr, "Throws", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr);
    const LRESULT lResult = bCreated ? wnd.SendMessage(WM_APP + 2, 5, 6) : -2;
    TestHostApp().AttachToCurrentThread();
    ASSERT_TRUE(bCreated);
    EXPECT_EQ(lResult, 77);
    EXPECT_FALSE(thread.m_bFrameworkException);
    EXPECT_EQ(thread.m_message, UINT(WM_APP + 2));
    EXPECT_EQ(thread.m_hWnd, wnd.m_hWnd);
}

// A dialog whose initialisation throws: reported, and the dialog runs on.
class CThrowingInitDialog : public CDialog {
public:
    CThrowingInitDialog() : CDialog(IDD_TEST_EDIT_DIALOG, nullptr) {}
    BOOL OnInitDialog() override {
        SetTimer(m_hWnd, 1, 10, &CThrowingInitDialog::OnTimer);
        AfxThrowMemoryException();
    }
    static void CALLBACK OnTimer(HWND hWnd, UINT, UINT_PTR idEvent, DWORD) {
        KillTimer(hWnd, idEvent);
        static_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd))->EndDialog(5);
    }
};

TEST(FrameworkWndProc, DialogInitialisationThatThrowsIsReported) {
    TestMainFrame();
    CMessageBoxIntercept boxes({"winframe.dll"});
    ASSERT_TRUE(boxes.IsActive());
    CThrowingInitDialog dlg;
    EXPECT_EQ(dlg.DoModal(), 5);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, kMemoryText);
}

} // namespace
