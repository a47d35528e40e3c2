// Integer fields on a real dialog: the reading's verdicts and messages, the focus and
// selection that follow a message, and the spin and edit set up by vxSetDlgItemInt, read
// back from the controls.
#include <zevuraz/dialogs.h>

#include "common_controls.h"
#include "dialog_test_ids.h"
#include "message_box_intercept.h"
#include "message_recorder.h"
#include "test_host.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Compared byte for byte with the box, so the umlaut is written as its ANSI code. The l after the
// escape is no hex digit and ends it.
constexpr char kInvalid[] = "Ung\xFCltige Nummer.";

// Must match the library's wording exactly, the English "and" included: 0 and 99 give "zwischen 0
// and 99 liegen."
std::string RangeText(int nMin, int nMax) {
    return "Der Wert mu\xDF zwischen " + std::to_string(nMin) + " and " + std::to_string(nMax) +
           " liegen.";
}

class IntFields : public ::testing::Test {
protected:
    void SetUp() override {
        TestHostApp();
        // The up-down window class has to be registered before the dialog is created, because a
        // template that names an unknown class fails.
        ASSERT_TRUE(LoadUpDownControl());
        ASSERT_TRUE(boxes.IsActive());
        ASSERT_TRUE(dlg.Create(IDD_TEST_FIELDS_DIALOG, &TestMainFrame()));
        dlg.ShowWindow(SW_SHOW);
        hDlg = dlg.m_hWnd;
        hEdit = GetDlgItem(hDlg, IDC_TEST_PLAIN_EDIT);
        hSpinEdit = GetDlgItem(hDlg, IDC_TEST_SPIN_EDIT);
        hSpin = GetDlgItem(hDlg, IDC_TEST_SPIN);
        hButton = GetDlgItem(hDlg, IDC_TEST_BUTTON);
        // A null handle would let later focus checks compare null with null and pass for nothing.
        ASSERT_TRUE(hEdit && hSpinEdit && hSpin && hButton);
    }
    void TearDown() override {
        // The window goes first, then the messages still queued, and last the temporary objects
        // that handle lookups may have made on the way.
        dlg.DestroyWindow();
        PumpPendingMessages();
        AfxDeleteTempMap();
    }

    std::string Text(HWND hWnd) const {
        char buf[256] = "";
        GetWindowTextA(hWnd, buf, sizeof buf);
        return buf;
    }
    // Asks through pointers because the message's return value packs both positions into 16 bits
    // each.
    std::pair<int, int> Selection(HWND hWnd) const {
        DWORD nStart = 0, nEnd = 0;
        SendMessageA(hWnd, EM_GETSEL, WPARAM(&nStart), LPARAM(&nEnd));
        return {int(nStart), int(nEnd)};
    }

    CMessageBoxIntercept boxes;
    CDialog dlg;
    HWND hDlg = nullptr, hEdit = nullptr, hSpinEdit = nullptr, hSpin = nullptr, hButton = nullptr;
};

TEST_F(IntFields, ReadsStrictlyAndReportsFailures) {
    // No row stores this number, so finding it afterwards proves that nothing was written.
    constexpr int kUntouched = -12345;
    // 126 blanks put the first digit at character 127, the last one read. Of "77" only one 7 is
    // seen, which gives 7.
    const std::string kLongBlanks(126, ' ');
    // The rows fix these rules. Without strict reading, an empty text or a lone sign fails quietly
    // as long as it could still become a valid number: "-" is quiet for -10 to 10 but reported for
    // 0 to 10. A number out of range is stored although the result is 0. Overflow stops at the int
    // limits, so -99999999999 is stored as INT_MIN and even accepted when the minimum is INT_MIN.
    const struct {
        std::string text;
        int nMin, nMax, bStrict;
        int nResult;
        int nStored;     // kUntouched: *pValue is not written
        std::string box; // empty: no box, and the focus stays where it was
    } cases[] = {
        {" 42 ", 0, 99, 0, 1, 42, ""},
        {"\t7\t", 0, 99, 1, 1, 7, ""},
        {"+5", 0, 99, 1, 1, 5, ""},
        {"120", 0, 99, 0, 0, 120, RangeText(0, 99)},
        {"-3", 0, 99, 0, 0, -3, RangeText(0, 99)},
        {"", 0, 99, 0, 0, kUntouched, ""},
        {"   ", 0, 99, 0, 0, kUntouched, ""},
        {"", 0, 99, 1, 0, kUntouched, kInvalid},
        {"-", -10, 10, 0, 0, kUntouched, ""},
        {"-", 0, 10, 0, 0, kUntouched, kInvalid},
        {"-", -10, 10, 1, 0, kUntouched, kInvalid},
        {"+", 0, 10, 0, 0, kUntouched, ""},
        {"+", 0, 10, 1, 0, kUntouched, kInvalid},
        {"-0", -10, 10, 0, 0, kUntouched, kInvalid},
        {"+0", -10, 10, 0, 0, kUntouched, kInvalid},
        {"0", -10, 10, 1, 1, 0, ""},
        {"00", -10, 10, 1, 1, 0, ""},
        {"99999999999", 0, 99, 0, 0, INT_MAX, RangeText(0, 99)},
        {"-99999999999", INT_MIN, 0, 0, 1, INT_MIN, ""},
        {"4 2", 0, 99, 0, 0, kUntouched, kInvalid},
        {"0x10", 0, 99, 0, 0, kUntouched, kInvalid},
        {"12a", 0, 99, 0, 0, kUntouched, kInvalid},
        // Only 127 characters are read: the letter after them is never seen.
        {kLongBlanks + "7x", 0, 99, 1, 1, 7, ""},
        {kLongBlanks + "77", 0, 99, 1, 1, 7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\" strict " + std::to_string(c.bStrict));
        SetWindowTextA(hEdit, c.text.c_str());
        // The previous row may have left the focus on the edit; starting from the button makes a
        // move visible.
        SetFocus(hButton);
        boxes.Clear();
        HWND hFocusAtBox = nullptr;
        // Notes the focus while the box is being shown, to tell a move before the box from one
        // after it.
        boxes.OnCall([&](const MessageBoxCall&) { hFocusAtBox = GetFocus(); });

        int nValue = kUntouched;
        EXPECT_EQ(vxGetDlgItemInt(hDlg, IDC_TEST_PLAIN_EDIT, &nValue, c.nMin, c.nMax, 1, c.bStrict),
                  c.nResult);
        EXPECT_EQ(nValue, c.nStored);
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.Calls().empty());
            EXPECT_EQ(GetFocus(), hButton);
            continue;
        }
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.box);
        EXPECT_EQ(boxes.Calls()[0].hOwner, hDlg);
        EXPECT_EQ(boxes.Calls()[0].uType, UINT(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(hFocusAtBox, hButton) << "the focus moves once the box is closed";
        EXPECT_EQ(GetFocus(), hEdit);
        // The whole text is selected, ready to be typed over: "120" gives 0 to 3.
        EXPECT_EQ(Selection(hEdit), std::make_pair(0, int(c.text.size())));
    }
}

TEST_F(IntFields, QuietWithoutTheMessageFlag) {
    // One text per kind of failure: no number, out of range, and empty with strict reading. With
    // the message flag set, each would bring up a box.
    for (const char* text : {"abc", "120", ""}) {
        SCOPED_TRACE(text);
        SetWindowTextA(hEdit, text);
        SetFocus(hButton);
        int nValue = 0;
        EXPECT_EQ(vxGetDlgItemInt(hDlg, IDC_TEST_PLAIN_EDIT, &nValue, 0, 99, 0, 1), 0);
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(GetFocus(), hButton);
    }
    // A null value pointer is allowed.
    SetWindowTextA(hEdit, "5");
    EXPECT_EQ(vxGetDlgItemInt(hDlg, IDC_TEST_PLAIN_EDIT, nullptr, 0, 99, 1, 1), 1);
}

// 4711 and 4712 stand for ids that the dialog does not have. Reading returns 0, leaves the value
// at 3 and shows no box even though messages are requested.
TEST_F(IntFields, MissingControlOrDialogReadsNothing) {
    SetFocus(hButton);
    int nValue = 3;
    EXPECT_EQ(vxGetDlgItemInt(hDlg, 4711, &nValue, 0, 99, 1, 1), 0);
    EXPECT_EQ(vxGetDlgItemInt(nullptr, IDC_TEST_PLAIN_EDIT, &nValue, 0, 99, 1, 1), 0);
    EXPECT_EQ(nValue, 3);
    EXPECT_TRUE(boxes.Calls().empty());
    vxSetEditFocus(hDlg, 4711);
    vxSetEditFocus(nullptr, IDC_TEST_PLAIN_EDIT);
    EXPECT_EQ(GetFocus(), hButton);

    // Watching starts after the focus calls, so the empty list at the end speaks for
    // vxSetDlgItemInt alone.
    CMessageRecorder rec;
    rec.Watch(hEdit, "edit");
    rec.Watch(hSpin, "spin");
    vxSetDlgItemInt(hDlg, 4711, 4712, 0, 10, 5, 1);
    vxSetDlgItemInt(nullptr, IDC_TEST_PLAIN_EDIT, IDC_TEST_SPIN, 0, 10, 5, 0);
    EXPECT_TRUE(rec.Matches({}));
}

TEST_F(IntFields, SetEditFocusFocusesThenSelects) {
    SetWindowTextA(hEdit, "1234");
    SetFocus(hButton);
    CMessageRecorder rec;
    rec.Watch(hEdit, "edit");
    rec.Watch(hButton, "button");
    vxSetEditFocus(hDlg, IDC_TEST_PLAIN_EDIT);
    // Start 0 and end -1 select everything, which the edit then reports as 0 to 4 for "1234".
    EXPECT_TRUE(rec.Matches({
        {"button", WM_KILLFOCUS},
        {"edit", WM_SETFOCUS},
        {"edit", EM_SETSEL, kMsgWParam | kMsgLParam, 0, -1},
    }));
    EXPECT_EQ(GetFocus(), hEdit);
    EXPECT_EQ(Selection(hEdit), std::make_pair(0, 4));
}

TEST_F(IntFields, AnEditWithoutAnIdIsReadAndFocusedAsId0) {
    // The null menu argument of a child window is its control id, hence 0.
    const HWND hNoId = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 100,
                                       40, 60, 20, hDlg, nullptr, nullptr, nullptr);
    ASSERT_NE(hNoId, nullptr);
    ASSERT_EQ(GetDlgCtrlID(hNoId), 0);
    SetWindowTextA(hNoId, " 42 ");
    int nValue = -1;
    EXPECT_EQ(vxGetDlgItemInt(hDlg, 0, &nValue, 0, 99, 1, 1), 1);
    EXPECT_EQ(nValue, 42);

    SetFocus(hButton);
    SetWindowTextA(hNoId, "120");
    EXPECT_EQ(vxGetDlgItemInt(hDlg, 0, &nValue, 0, 99, 1, 1), 0);
    // The value is replaced even though it is refused, as in the table of readings.
    EXPECT_EQ(nValue, 120);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, RangeText(0, 99));
    EXPECT_EQ(GetFocus(), hNoId) << "the message puts the focus back on the field";
    EXPECT_EQ(Selection(hNoId), std::make_pair(0, 3));

    SetFocus(hButton);
    vxSetEditFocus(hDlg, 0);
    EXPECT_EQ(GetFocus(), hNoId);

    // Writing keeps 0 as "no edit".
    vxSetDlgItemInt(hDlg, 0, 0, 0, 99, 7, 1);
    // The 7 was not written: the text is still the one set before.
    EXPECT_EQ(Text(hNoId), "120");
    DestroyWindow(hNoId);
}

// Range and position as the spin holds them, whichever messages set them.
struct SpinState {
    int nMin, nMax, nPos;
};
// The 32-bit queries also report what the 16-bit messages have set, so one reader serves both.
SpinState ReadSpin(HWND hSpin) {
    SpinState s{};
    SendMessageA(hSpin, UDM_GETRANGE32, WPARAM(&s.nMin), LPARAM(&s.nMax));
    s.nPos = int(SendMessageA(hSpin, UDM_GETPOS32, 0, 0));
    return s;
}

TEST_F(IntFields, SpinTakesRangeThenPositionAndWritesTheEdit) {
    // WM_ENABLE is sent only when the state changes, so both controls start disabled; otherwise
    // the first two expected messages would not appear.
    EnableWindow(hSpin, FALSE);
    EnableWindow(hSpinEdit, FALSE);
    SetWindowTextA(hSpinEdit, "");
    CMessageRecorder rec;
    rec.Watch(hSpinEdit, "edit");
    rec.Watch(hSpin, "spin");
    vxSetDlgItemInt(hDlg, IDC_TEST_SPIN_EDIT, IDC_TEST_SPIN, -5, 100, 250, 1);
    // The 250 is clamped to 100 before it is sent. The range message packs the maximum into the
    // low word and the minimum into the high word. The text limit is the digit count of the longer
    // bound plus one for a sign: 100 has three digits, so 4.
    EXPECT_TRUE(rec.Matches({
        {"spin", WM_ENABLE, kMsgWParam, TRUE},
        {"edit", WM_ENABLE, kMsgWParam, TRUE},
        {"spin", UDM_SETRANGE, kMsgLParam, 0, MAKELPARAM(100, WORD(-5))},
        {"spin", UDM_SETPOS, kMsgLParam, 0, MAKELPARAM(100, 0)},
        // The spin writes its position into its buddy; the library does not.
        {"edit", WM_SETTEXT, kMsgText, 0, 0, "100"},
        {"edit", EM_LIMITTEXT, kMsgWParam, 4},
    }));
    const SpinState s = ReadSpin(hSpin);
    EXPECT_EQ(s.nMin, -5);
    EXPECT_EQ(s.nMax, 100);
    EXPECT_EQ(s.nPos, 100);
    EXPECT_EQ(SendMessageA(hSpinEdit, EM_GETLIMITTEXT, 0, 0), 4);
    EXPECT_TRUE(IsWindowEnabled(hSpin));
    EXPECT_TRUE(IsWindowEnabled(hSpinEdit));
}

// The 32-bit messages are expected as soon as one bound leaves the signed 16-bit range: -32768 to
// 32767 still uses the short ones, while -32769 or 40000 does not. Limits follow the longer bound
// without its sign, plus one: -1000 has four digits and gives 5, INT_MIN has ten and gives 11.
TEST_F(IntFields, SpinLimitsAndDigitCounts) {
    const struct {
        int nMin, nMax, nValue;
        int nPos, nLimit;
        bool b32; // the 32-bit messages are used
    } cases[] = {
        {0, 100, -7, 0, 4, false},
        {-1000, 5, 3, 3, 5, false},
        {-32768, 32767, 32767, 32767, 6, false},
        {-32769, 10, -32769, -32769, 6, true},
        {-100000, 100000, 70000, 70000, 7, true},
        {0, 40000, 39999, 39999, 6, true},
        {INT_MIN, INT_MAX, 0, 0, 11, true},
        {INT_MIN, 0, INT_MIN, INT_MIN, 11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nMin) + " .. " + std::to_string(c.nMax));
        CMessageRecorder rec;
        rec.Watch(hSpin, "spin");
        vxSetDlgItemInt(hDlg, IDC_TEST_SPIN_EDIT, IDC_TEST_SPIN, c.nMin, c.nMax, c.nValue, 1);
        EXPECT_EQ(rec.Count("spin", UDM_SETRANGE32), c.b32 ? 1 : 0) << rec.Trace();
        EXPECT_EQ(rec.Count("spin", UDM_SETRANGE), c.b32 ? 0 : 1) << rec.Trace();
        const SpinState s = ReadSpin(hSpin);
        EXPECT_EQ(s.nMin, c.nMin);
        EXPECT_EQ(s.nMax, c.nMax);
        EXPECT_EQ(s.nPos, c.nPos);
        // Plain digits are expected, with no thousands separator: 70000 has to read "70000".
        EXPECT_EQ(Text(hSpinEdit), std::to_string(c.nPos));
        EXPECT_EQ(SendMessageA(hSpinEdit, EM_GETLIMITTEXT, 0, 0), c.nLimit);
    }
}

TEST_F(IntFields, DisabledFieldsShowTheValueAndKeepTheSpin) {
    // Gives the spin a known range and position that differ from those of the next call, so a
    // change would show.
    vxSetDlgItemInt(hDlg, IDC_TEST_SPIN_EDIT, IDC_TEST_SPIN, 0, 50, 20, 1);
    SetFocus(hButton); // a focused edit that is disabled loses the focus first
    CMessageRecorder rec;
    rec.Watch(hSpinEdit, "edit");
    rec.Watch(hSpin, "spin");
    // With a spin the value is clamped; the spin keeps its range and position.
    vxSetDlgItemInt(hDlg, IDC_TEST_SPIN_EDIT, IDC_TEST_SPIN, -5, 100, 250, 0);
    // The value is clamped to the bounds passed in, not to the spin's own maximum of 50, so the
    // edit shows 100. No range, position or limit message may appear, and the text is written by
    // the library because the spin is not moved.
    EXPECT_TRUE(rec.Matches({
        {"spin", WM_ENABLE, kMsgWParam, FALSE},
        {"edit", WM_ENABLE, kMsgWParam, FALSE},
        {"edit", WM_SETTEXT, kMsgText, 0, 0, "100"},
    }));
    const SpinState s = ReadSpin(hSpin);
    EXPECT_EQ(s.nMin, 0);
    EXPECT_EQ(s.nMax, 50);
    EXPECT_EQ(s.nPos, 20);
    EXPECT_FALSE(IsWindowEnabled(hSpin));

    // Without a spin nothing is clamped, enabled or not.
    vxSetDlgItemInt(hDlg, IDC_TEST_PLAIN_EDIT, 0, 0, 100, 250, 0);
    EXPECT_FALSE(IsWindowEnabled(hEdit));
    EXPECT_EQ(Text(hEdit), "250");
    vxSetDlgItemInt(hDlg, IDC_TEST_PLAIN_EDIT, 0, 0, 100, -250, 1);
    EXPECT_TRUE(IsWindowEnabled(hEdit));
    EXPECT_EQ(Text(hEdit), "-250");
}

} // namespace
