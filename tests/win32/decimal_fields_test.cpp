// Decimal fields on a real dialog: the automaton's results, the two kinds of box (the
// library's for an invalid text, the framework's application box for a range), and the
// focus, selection and caret moves after each, in their order.
#include <zevuraz/dialogs.h>

#include "common_controls.h"
#include "dialog_test_ids.h"
#include "message_box_intercept.h"
#include "message_recorder.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Runs vxGetDlgItemFloat and vxDBDataCheck against edit controls of a live dialog and checks the
// return code, the stored double and the boxes caught by the intercept. In the expectations below
// 0 is a failed read, 1 a number without a point or a field passed over, 2 a number with a point
// and 3 a lone minus read as zero. Where focus moves are checked, the text goes in first, the
// focus is parked on the button and the old boxes are cleared before the call. The output starts
// from a marker value, so a store shows.
constexpr char kInvalid[] = "Ung\xFCltige Nummer.";
constexpr char kLibraryCaption[] = "Testprogramm";        // the application's title string
constexpr char kFrameworkCaption[] = "ZEVURAZ Test Host"; // the application's name
// Lies outside the limits used in these tests, so it cannot be mistaken for an accepted value. It
// is exact in binary, which lets EXPECT_EQ compare it directly.
constexpr double kUntouched = -777.0;

// The limits come in as text, not as doubles, so the expected number format is spelled out by the
// caller and not produced by the same kind of conversion that is under test.
std::string RangeText(const char* pszMin, const char* pszMax) {
    return std::string("Der Wert mu\xDF zwischen ") + pszMin + " and " + pszMax + " liegen.";
}

class DecimalFields : public ::testing::Test {
protected:
    void SetUp() override {
        TestHostApp();
        ASSERT_TRUE(LoadUpDownControl());
        ASSERT_TRUE(boxes.IsActive());
        ASSERT_TRUE(dlg.Create(IDD_TEST_FIELDS_DIALOG, &TestMainFrame()));
        dlg.ShowWindow(SW_SHOW);
        hEdit = GetDlgItem(dlg.m_hWnd, IDC_TEST_PLAIN_EDIT);
        hButton = GetDlgItem(dlg.m_hWnd, IDC_TEST_BUTTON);
        ASSERT_TRUE(hEdit && hButton);
        // The focus starts away from the edit: a WM_SETFOCUS recorded there later can then only
        // come from a real move, as focusing an already focused window sends nothing.
        SetFocus(hButton);
        // The focus checks below depend on this dialog being the active window, so a desktop that
        // refuses activation stops the test here.
        ASSERT_EQ(GetActiveWindow(), dlg.m_hWnd);
    }
    void TearDown() override {
        dlg.DestroyWindow();
        PumpPendingMessages();
        AfxDeleteTempMap();
    }

    CMessageBoxIntercept boxes{"ZEVURAZ.dll", "winframe.dll"};
    CDialog dlg;
    HWND hEdit = nullptr, hButton = nullptr;
};

enum class Box { None, Invalid, Range };

TEST_F(DecimalFields, ReadsWithTheAutomatonAndReportsFailures) {
    // The point alone decides between 1 and 2: "5." gives 2 although its value is whole. "1e3" and
    // "+1" are refused although atof would read them. Limits are inclusive, as "-2.25" with a
    // minimum of -2.25 shows. A lone minus counts as 0 only with bAllowEmpty, and that 0 must
    // still fit: -1 to 1 gives 3, while 1 to 5 brings the range box.
    const struct {
        const char* pszText;
        double dMin, dMax;
        int bAllowEmpty;
        int nResult;
        double dStored;
        Box box;
        // Written as the message shows them: 1e-10 becomes "0", 1.000000001 keeps its nine
        // decimals and 1e15 appears without an exponent.
        const char* pszMin = ""; // range message limits
        const char* pszMax = "";
    } cases[] = {
        {"3.25", 0, 10, 0, 2, 3.25, Box::None},
        {"7", 0, 10, 0, 1, 7.0, Box::None},
        {" \t7\r\n", 0, 10, 0, 1, 7.0, Box::None},
        {"5.", 0, 10, 0, 2, 5.0, Box::None},
        {".5", 0, 10, 0, 2, 0.5, Box::None},
        {".", 0, 10, 0, 2, 0.0, Box::None},
        {"-.", -1, 10, 0, 2, 0.0, Box::None},
        {"-2.25", -2.25, 0, 0, 2, -2.25, Box::None},
        {"1e3", 0, 10000, 0, 0, kUntouched, Box::Invalid},
        {"+1", 0, 10, 0, 0, kUntouched, Box::Invalid},
        {"1.2.3", 0, 10, 0, 0, kUntouched, Box::Invalid},
        {"1 5", 0, 100, 0, 0, kUntouched, Box::Invalid},
        {"2-", 0, 10, 0, 0, kUntouched, Box::Invalid},
        {"-", -1, 1, 0, 0, kUntouched, Box::Invalid},
        {"-", -1, 1, 1, 3, 0.0, Box::None},
        {"-", 1, 5, 1, 0, kUntouched, Box::Range, "1", "5"},
        {"12.5", 0, 10, 0, 0, kUntouched, Box::Range, "0", "10"},
        {"100", 0.5, 99.75, 0, 0, kUntouched, Box::Range, "0.5", "99.75"},
        {"-3", -2.25, 1e-10, 0, 0, kUntouched, Box::Range, "-2.25", "0"},
        {"0", 1.000000001, 1e15, 0, 0, kUntouched, Box::Range, "1.000000001", "1000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.pszText + "\"");
        SetWindowTextA(hEdit, c.pszText);
        // A failed row leaves the focus in the edit, so it has to go back before the next row can
        // show a move.
        SetFocus(hButton);
        boxes.Clear();
        HWND hFocusAtBox = nullptr;
        // The callback runs while the box is being asked for, which is the only moment to see the
        // focus before the library moves it. It refers to a variable of this row and so is
        // installed anew each time.
        boxes.OnCall([&](const MessageBoxCall&) { hFocusAtBox = GetFocus(); });
        // Watching begins after the text and focus were set, which keeps those messages out of the
        // record.
        CMessageRecorder rec;
        rec.Watch(hEdit, "edit");

        double dValue = kUntouched;
        EXPECT_EQ(
            vxGetDlgItemFloat(&dlg, IDC_TEST_PLAIN_EDIT, &dValue, c.dMin, c.dMax, 1, c.bAllowEmpty),
            c.nResult);
        EXPECT_EQ(dValue, c.dStored);
        if (c.box == Box::None) {
            EXPECT_TRUE(boxes.Calls().empty());
            EXPECT_TRUE(rec.Matches({}));
            continue;
        }
        // Fatal, because the next line takes the first element.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        const MessageBoxCall& call = boxes.Calls()[0];
        if (c.box == Box::Invalid) {
            EXPECT_EQ(call.text, kInvalid);
            EXPECT_EQ(call.caption, kLibraryCaption);
            // MB_OK is 0, so comparing the whole value also proves that the range box below
            // carries no icon or other flag.
            EXPECT_EQ(call.uType, UINT(MB_OK | MB_ICONEXCLAMATION));
        } else {
            EXPECT_EQ(call.text, RangeText(c.pszMin, c.pszMax));
            EXPECT_EQ(call.caption, kFrameworkCaption);
            EXPECT_EQ(call.uType, UINT(MB_OK));
        }
        EXPECT_EQ(call.hOwner, dlg.m_hWnd);
        EXPECT_EQ(hFocusAtBox, hButton) << "the focus moves once the box is closed";
        // The order is part of the expectation. The mask makes EM_SETSEL compare both parameters,
        // and 0 to -1 selects the whole text.
        EXPECT_TRUE(rec.Matches({
            {"edit", WM_SETFOCUS},
            {"edit", EM_SETSEL, kMsgWParam | kMsgLParam, 0, -1},
            {"edit", EM_SCROLLCARET},
        }));
        EXPECT_EQ(GetFocus(), hEdit);
    }
}

TEST_F(DecimalFields, EmptyFields) {
    for (const char* pszText : {"", "  \t "}) {
        SCOPED_TRACE(std::string("text \"") + pszText + "\"");
        SetWindowTextA(hEdit, pszText);
        SendMessageA(hEdit, EM_SETSEL, 1, 1);
        SetFocus(hButton);
        boxes.Clear();
        double dValue = kUntouched;
        // The limits 5 to 10 leave out 0, so an empty field treated as the number 0 would fail
        // here. It is accepted with 1 and stores nothing.
        EXPECT_EQ(vxGetDlgItemFloat(&dlg, IDC_TEST_PLAIN_EDIT, &dValue, 5, 10, 1, 1), 1);
        EXPECT_EQ(dValue, kUntouched);
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(GetFocus(), hButton);

        CMessageRecorder rec;
        rec.Watch(hEdit, "edit");
        EXPECT_EQ(vxGetDlgItemFloat(&dlg, IDC_TEST_PLAIN_EDIT, &dValue, 5, 10, 1, 0), 0);
        EXPECT_EQ(dValue, kUntouched);
        // Just one box after two calls: the first call with bAllowEmpty added none, and the list
        // was not cleared in between.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, kInvalid);
        // Focus only: the text is not selected.
        EXPECT_TRUE(rec.Matches({{"edit", WM_SETFOCUS}}));
        EXPECT_EQ(GetFocus(), hEdit);
    }
}

TEST_F(DecimalFields, QuietWithoutTheMessageFlagAndWithoutAControl) {
    // One text for each way to fail: empty, not a number, and out of the range 0 to 10. With the
    // message flag at 0 they differ in nothing the caller can see.
    for (const char* pszText : {"", "abc", "50"}) {
        SCOPED_TRACE(pszText);
        SetWindowTextA(hEdit, pszText);
        double dValue = kUntouched;
        EXPECT_EQ(vxGetDlgItemFloat(&dlg, IDC_TEST_PLAIN_EDIT, &dValue, 0, 10, 0, 0), 0);
        EXPECT_EQ(vxDBDataCheck(&dlg, IDC_TEST_PLAIN_EDIT, &dValue, 0, 10, 0, 0), 0);
        EXPECT_EQ(dValue, kUntouched);
    }
    SetWindowTextA(hEdit, "4");
    // A null output is allowed: the text is still read and judged, and the result is 1 as for any
    // whole number in range.
    EXPECT_EQ(vxGetDlgItemFloat(&dlg, IDC_TEST_PLAIN_EDIT, nullptr, 0, 10, 1, 0), 1);
    double dValue = kUntouched;
    EXPECT_EQ(vxGetDlgItemFloat(nullptr, IDC_TEST_PLAIN_EDIT, &dValue, 0, 10, 1, 0), 0);
    EXPECT_EQ(vxGetDlgItemFloat(&dlg, 4711, &dValue, 0, 10, 1, 0), 0);
    EXPECT_EQ(vxDBDataCheck(nullptr, IDC_TEST_PLAIN_EDIT, &dValue, 0, 10, 1, 0), 0);
    EXPECT_EQ(vxDBDataCheck(&dlg, 4711, &dValue, 0, 10, 1, 0), 0);
    EXPECT_EQ(dValue, kUntouched);
    EXPECT_TRUE(boxes.Calls().empty());
    // Holds for the whole test: the silent failures above left the focus where SetUp put it.
    EXPECT_EQ(GetFocus(), hButton);
}

TEST_F(DecimalFields, DataCheckSkipsHiddenFields) {
    const HWND hHidden = GetDlgItem(dlg.m_hWnd, IDC_TEST_HIDDEN_EDIT);
    SetWindowTextA(hHidden, "abc");
    double dValue = kUntouched;
    // The text "abc" would fail if it were read, so the result 1 without a box shows that a hidden
    // field is passed over before its text matters.
    EXPECT_EQ(vxDBDataCheck(&dlg, IDC_TEST_HIDDEN_EDIT, &dValue, 0, 10, 1, 0), 1);
    EXPECT_EQ(dValue, kUntouched);
    EXPECT_TRUE(boxes.Calls().empty());

    // Shown, the same field is read like any other.
    ShowWindow(hHidden, SW_SHOW);
    SetWindowTextA(hHidden, "3.5");
    EXPECT_EQ(vxDBDataCheck(&dlg, IDC_TEST_HIDDEN_EDIT, &dValue, 0, 10, 1, 0), 2);
    EXPECT_EQ(dValue, 3.5);
    SetWindowTextA(hHidden, "");
    // An allowed empty field keeps the 3.5 of the read before it, and so does the out-of-range 12
    // further down.
    EXPECT_EQ(vxDBDataCheck(&dlg, IDC_TEST_HIDDEN_EDIT, &dValue, 0, 10, 1, 1), 1);
    EXPECT_EQ(dValue, 3.5);
    SetWindowTextA(hHidden, "12");
    EXPECT_EQ(vxDBDataCheck(&dlg, IDC_TEST_HIDDEN_EDIT, &dValue, 0, 10, 1, 0), 0);
    EXPECT_EQ(dValue, 3.5);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, RangeText("0", "10"));
    EXPECT_EQ(GetFocus(), hHidden);
}

// A double on a page of its own whose writes the system records, so that a write of the
// same value shows too.
class CWatchedDouble {
public:
    // Write tracking works only on memory reserved with MEM_WRITE_WATCH, and by whole pages, hence
    // a page for one double.
    CWatchedDouble() {
        m_pPage =
            VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT | MEM_WRITE_WATCH, PAGE_READWRITE);
    }
    ~CWatchedDouble() { VirtualFree(m_pPage, 0, MEM_RELEASE); }
    // The object owns its page, and a copy would release it a second time.
    CWatchedDouble(const CWatchedDouble&) = delete;
    CWatchedDouble& operator=(const CWatchedDouble&) = delete;

    double* Get() { return static_cast<double*>(m_pPage); }
    // The reset comes after the store, otherwise the test's own write would be reported as the
    // library's.
    void Set(double d) {
        *Get() = d;
        ResetWriteWatch(m_pPage, 4096);
    }
    // nPages goes in as the room in the array and comes back as the number of pages written, here
    // 0 or 1. The flag 0 leaves the record as it is, so asking does not reset it.
    bool Written() {
        void* pages[1];
        ULONG_PTR nPages = 1;
        ULONG nPageSize = 0;
        return GetWriteWatch(0, m_pPage, 4096, pages, &nPages, &nPageSize) == 0 && nPages == 1;
    }

private:
    void* m_pPage;
};

TEST_F(DecimalFields, DataCheckWritesTheValueOnlyWhenItReadOne) {
    const HWND hField = GetDlgItem(dlg.m_hWnd, IDC_TEST_HIDDEN_EDIT);
    const struct {
        const char* pszText;
        bool bVisible;
        int bAllowEmpty;
        int nResult;
        bool bWritten;
    } cases[] = {
        {"", true, 1, 1, false},   // allowed empty
        {"  ", true, 1, 1, false}, // blanks only are empty too
        {"4", false, 0, 1, false}, // hidden
        {"x", true, 0, 0, false},  // invalid
        {"12", true, 0, 0, false}, // out of range
        {"4", true, 0, 1, true},   // a value
        {"-", true, 1, 3, true},   // a lone minus with allowEmpty reads 0
    };
    CWatchedDouble value;
    ASSERT_NE(value.Get(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.pszText << "\" visible " << c.bVisible);
        ShowWindow(hField, c.bVisible ? SW_SHOWNA : SW_HIDE);
        SetWindowTextA(hField, c.pszText);
        value.Set(kUntouched);
        // The range -5 to 10 includes 0, so the lone minus is accepted and its zero written.
        EXPECT_EQ(vxDBDataCheck(&dlg, IDC_TEST_HIDDEN_EDIT, value.Get(), -5, 10, 0, c.bAllowEmpty),
                  c.nResult);
        EXPECT_EQ(value.Written(), c.bWritten);
        // atof gives 4 for "4" and 0 for "-", which matches both rows that store a value.
        EXPECT_EQ(*value.Get(), c.bWritten ? std::atof(c.pszText) : kUntouched);
    }
}

} // namespace
