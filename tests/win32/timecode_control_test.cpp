// The time code entry control in a host's dialog from a template: four real edit fields,
// a real up-down control, two companions, the host forwarding its dialog's events as hosts
// do, typing as WM_CHAR to the focused field and spin clicks as mouse messages.
#include <zevuraz/timecode.h>

#include "common_controls.h"
#include "message_box_intercept.h"
#include "message_recorder.h"
#include "test_host.h"
#include "timecode_dialog_ids.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kFields = 4;
constexpr int kFrames = 3; // field number of the frames

// Opens the protected members, as a host's derived class may use them.
class CTestTimeCode : public CTimeCode {
public:
    using CTimeCode::fnCheckBounding;
    using CTimeCode::fnNextField;
    using CTimeCode::fnRefineEdits;
};

int WholeFrames(double dRate) {
    return static_cast<int>(dRate + 0.999);
}

// A frame index from a time code at a rate.
int IndexOf(int h, int m, int s, int f, double dRate) {
    return ((h * 60 + m) * 60 + s) * WholeFrames(dRate) + f;
}

struct DialogSetup {
    int nIndex;
    double dRate;
    int nLowerBd;
    int nUpperBd;
    bool bArrowKeys = true; // the fields' CEditTC get the time code
    bool bSubclass = true;  // else the fields are seen through temporary window objects
};

// The host's dialog, wired as a host wires the control.
class CTimeCodeHostDialog : public CDialog {
public:
    explicit CTimeCodeHostDialog(const DialogSetup& setup)
        : CDialog(IDD_TIMECODE_DIALOG), m_setup(setup) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_beforeInit) {
            m_beforeInit(m_hWnd);
        }
        m_tc.fnOnInitDialog(this, IDC_TC_FIRST_EDIT, kFields, IDC_TC_SPIN, IDC_TC_FIRST_COMPANION,
                            2, m_setup.nIndex, m_setup.dRate, m_setup.nLowerBd, m_setup.nUpperBd);
        if (m_afterInit) {
            m_afterInit(*this);
        }
        for (int i = 0; i < kFields && m_setup.bSubclass; ++i) {
            m_edits[i].SubclassDlgItem(IDC_TC_FIRST_EDIT + i, this);
            if (m_setup.bArrowKeys) {
                m_edits[i].fnInit(&m_tc);
            }
        }
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        m_tc.fnOnCommand(wParam, lParam);
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override {
        // The message carries the spin's position in 16 bits; below zero it is signed.
        m_tc.fnOnVScroll(nSBCode, static_cast<unsigned int>(static_cast<short>(nPos)), pScrollBar);
    }

    DialogSetup m_setup;
    // Run once the controls exist, before and after the time code's initialisation (the
    // dialog's own focus on its first field comes later).
    std::function<void(HWND)> m_beforeInit;
    std::function<void(CTimeCodeHostDialog&)> m_afterInit;
    CTestTimeCode m_tc;
    CEditTC m_edits[kFields];
};

class TimeCodeControl : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadUpDownControl()); }

    void TearDown() override {
        if (m_dlg != nullptr && m_dlg->m_hWnd != nullptr) {
            m_dlg->DestroyWindow();
        }
        m_dlg.reset();
        PumpPendingMessages();
        AfxDeleteTempMap();
    }

    void Open(const DialogSetup& setup, std::function<void(HWND)> beforeInit = {},
              std::function<void(CTimeCodeHostDialog&)> afterInit = {}) {
        m_dlg = std::make_unique<CTimeCodeHostDialog>(setup);
        m_dlg->m_beforeInit = std::move(beforeInit);
        m_dlg->m_afterInit = std::move(afterInit);
        ASSERT_TRUE(m_dlg->Create(IDD_TIMECODE_DIALOG, &TestMainFrame()));
        PumpPendingMessages();
    }
    // Fields at 30 frames per second and bounds 0 to 99:59:59:29 unless told otherwise.
    void Open(int nIndex, double dRate = 30.0) {
        Open({nIndex, dRate, 0, IndexOf(99, 59, 59, WholeFrames(dRate) - 1, dRate)});
    }

    CTestTimeCode& Tc() { return m_dlg->m_tc; }
    HWND Dlg() const { return m_dlg->m_hWnd; }
    HWND Field(int i) const { return GetDlgItem(Dlg(), IDC_TC_FIRST_EDIT + i); }
    HWND Spin() const { return GetDlgItem(Dlg(), IDC_TC_SPIN); }
    HWND Other() const { return GetDlgItem(Dlg(), IDC_TC_OTHER); }

    std::string Text(int i) const {
        char sz[16] = {};
        GetWindowTextA(Field(i), sz, sizeof sz);
        return sz;
    }
    // The four texts as hh:mm:ss:ff.
    std::string Shown() const { return Text(0) + ":" + Text(1) + ":" + Text(2) + ":" + Text(3); }
    std::string Members() {
        char sz[64];
        std::snprintf(sz, sizeof sz, "%02d:%02d:%02d:%02d", Tc().m_nHour, Tc().m_nMinute,
                      Tc().m_nSecond, Tc().m_nFrame);
        return sz;
    }
    // Field with the focus, -1 for none of them.
    int FocusedField() const {
        for (int i = 0; i < kFields; ++i) {
            if (GetFocus() == Field(i)) {
                return i;
            }
        }
        return -1;
    }
    bool WholeTextSelected(int i) const {
        DWORD nStart = 0, nEnd = 0;
        SendMessageA(Field(i), EM_GETSEL, reinterpret_cast<WPARAM>(&nStart),
                     reinterpret_cast<LPARAM>(&nEnd));
        return nStart == 0 && nEnd == static_cast<DWORD>(GetWindowTextLengthA(Field(i)));
    }
    int SpinPos() const {
        return static_cast<short>(LOWORD(SendMessageA(Spin(), UDM_GETPOS, 0, 0)));
    }
    std::pair<int, int> SpinRange() const {
        const LRESULT r = SendMessageA(Spin(), UDM_GETRANGE, 0, 0);
        return {static_cast<short>(HIWORD(r)), static_cast<short>(LOWORD(r))};
    }

    // The user tabs into a field: it gets the focus with its text selected.
    void Enter(int i) {
        SetFocus(Field(i));
        SendMessageA(Field(i), EM_SETSEL, 0, -1);
    }
    void Type(const char* pszKeys) {
        for (const char* p = pszKeys; *p != '\0'; ++p) {
            SendMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(*p), 1);
        }
    }
    void Key(UINT vk, int nRepeat) {
        SendMessageA(GetFocus(), WM_KEYDOWN, vk, nRepeat);
        SendMessageA(GetFocus(), WM_KEYUP, vk, 1 | (3u << 30));
    }
    // A click on the spin's upper or lower arrow.
    void ClickSpin(bool bUp) {
        RECT rc;
        GetClientRect(Spin(), &rc);
        const LPARAM pt = MAKELPARAM(rc.right / 2, bUp ? rc.bottom / 4 : rc.bottom * 3 / 4);
        SendMessageA(Spin(), WM_LBUTTONDOWN, MK_LBUTTON, pt);
        SendMessageA(Spin(), WM_LBUTTONUP, 0, pt);
    }

    // The controls of the time code under the names the tables use.
    static void Watch(CMessageRecorder& rec, HWND hDlg) {
        const char* names[] = {"hours", "minutes", "seconds", "frames"};
        for (int i = 0; i < kFields; ++i) {
            rec.WatchDlgItem(hDlg, IDC_TC_FIRST_EDIT + i, names[i]);
        }
        rec.WatchDlgItem(hDlg, IDC_TC_SPIN, "spin");
        rec.WatchDlgItem(hDlg, IDC_TC_FIRST_COMPANION, "label");
        rec.WatchDlgItem(hDlg, IDC_TC_FIRST_COMPANION + 1, "button");
    }

    std::unique_ptr<CTimeCodeHostDialog> m_dlg;
};

// Expected entries of the tables.
ExpectedMsg Wrote(const char* pszWindow, const char* pszText) {
    return {pszWindow, WM_SETTEXT, kMsgText, 0, 0, pszText};
}
ExpectedMsg Selected(const char* pszWindow) {
    return {pszWindow, EM_SETSEL, kMsgWParam | kMsgLParam, 0, -1};
}
ExpectedMsg Ranged(int nLower, int nUpper) {
    return {"spin", UDM_SETRANGE, kMsgLParam, 0, MAKELPARAM(nUpper & 0xFFFF, nLower & 0xFFFF)};
}
ExpectedMsg Placed(int nPos) {
    return {"spin", UDM_SETPOS, kMsgLParam, 0, MAKELPARAM(nPos & 0xFFFF, 0)};
}
ExpectedMsg Gains(const char* pszWindow) {
    return {pszWindow, WM_SETFOCUS};
}
ExpectedMsg Loses(const char* pszWindow) {
    return {pszWindow, WM_KILLFOCUS};
}
ExpectedMsg Enabled(const char* pszWindow, BOOL bEnable) {
    return {pszWindow, WM_ENABLE, kMsgWParam, static_cast<WPARAM>(bEnable)};
}

TEST_F(TimeCodeControl, InitShowsTheTimeCodeWithTwoDigitFields) {
    int nCurField = -1, bNoFocusYet = -1, bInitDone = -1;
    Open({1830, 30.0, 0, IndexOf(99, 59, 59, 29, 30.0)}, {}, [&](CTimeCodeHostDialog& dlg) {
        nCurField = dlg.m_tc.m_nCurField;
        bNoFocusYet = dlg.m_tc.m_bNoFocusYet;
        bInitDone = dlg.m_tc.m_bInitDone;
    });
    EXPECT_EQ(nCurField, kFrames);
    EXPECT_EQ(bNoFocusYet, 1);
    EXPECT_EQ(bInitDone, 1);
    EXPECT_EQ(Shown(), "00:01:01:00");
    for (int i = 0; i < kFields; ++i) {
        EXPECT_EQ(SendMessageA(Field(i), EM_GETLIMITTEXT, 0, 0), 2) << i;
    }
    EXPECT_EQ(Tc().m_bUpdating, 0);

    // The bounds are taken as given, also with the index outside them.
    TearDown();
    Open({5000, 25.0, 100, 200});
    EXPECT_EQ(Tc().fnGetIndex(), 5000);
    EXPECT_EQ(Tc().fnGetIndexLowerBd(), 100);
    EXPECT_EQ(Tc().fnGetIndexUpperBd(), 200);
    EXPECT_EQ(Shown(), "00:03:20:00");
}

TEST_F(TimeCodeControl, FocusGivesTheSpinTheFieldsRangeAndValue) {
    const struct {
        double dRate;
        int nField;
        int nLower, nUpper;
        int nPos;
    } cases[] = {
        {30.0, 0, -1, 100, 1}, {30.0, 1, -1, 60, 2}, {30.0, 2, -1, 60, 3},
        {30.0, 3, -1, 30, 4},  {25.0, 3, -1, 25, 4}, {29.97, 3, -1, 30, 4},
    };
    for (const auto& c : cases) {
        Open(IndexOf(1, 2, 3, 4, c.dRate), c.dRate);
        Enter(c.nField);
        SCOPED_TRACE(testing::Message() << "rate " << c.dRate << " field " << c.nField);
        EXPECT_EQ(Tc().m_nCurField, c.nField);
        EXPECT_EQ(Tc().m_bNoFocusYet, 0);
        EXPECT_EQ(SpinRange(), std::make_pair(c.nLower, c.nUpper));
        EXPECT_EQ(SpinPos(), c.nPos);
        TearDown();
    }
}

TEST_F(TimeCodeControl, TypingTakesTwoDigitsCorrectsAndMovesOn) {
    Open(1830);
    Enter(1);
    Type("7");
    EXPECT_EQ(Text(1), "7");
    EXPECT_EQ(Tc().m_nMinute, 7);
    EXPECT_EQ(SpinPos(), 7);
    EXPECT_EQ(FocusedField(), 1);
    Type("5");
    EXPECT_EQ(Text(1), "59") << "beyond the field's range";
    EXPECT_EQ(Tc().m_nMinute, 59);
    EXPECT_EQ(FocusedField(), 1);
    EXPECT_TRUE(WholeTextSelected(1));
    EXPECT_EQ(SpinPos(), 59);

    // Two valid digits move on; after the frames comes the hours.
    Enter(2);
    Type("42");
    EXPECT_EQ(FocusedField(), 3);
    EXPECT_EQ(Tc().m_nCurField, 3);
    EXPECT_TRUE(WholeTextSelected(3));
    Type("15");
    EXPECT_EQ(FocusedField(), 0);
    EXPECT_EQ(Shown(), "00:59:42:15");
    EXPECT_EQ(Members(), "00:59:42:15");
    EXPECT_EQ(SpinPos(), 0) << "the hours' value, from their focus";
    EXPECT_EQ(SpinRange(), std::make_pair(-1, 100));

    // A deleted field stays empty and counts as 0.
    Enter(2);
    Type("\b");
    EXPECT_EQ(Text(2), "");
    EXPECT_EQ(Tc().m_nSecond, 0);
    EXPECT_EQ(FocusedField(), 2);
    EXPECT_EQ(SpinPos(), 0);

    // Numbers the read rejects, written by someone else, count as 0 too: not as the
    // number read, which the field's range would only have pulled back.
    for (const char* pszText : {"-5", "40000"}) {
        Tc().m_nFrame = 12;
        SetWindowTextA(Field(3), pszText);
        EXPECT_EQ(Text(3), "") << pszText;
        EXPECT_EQ(Tc().m_nFrame, 0) << pszText;
    }
    EXPECT_EQ(Tc().fnGetIndex(), IndexOf(0, 59, 0, 0, 30.0));
}

// Steps at every rate: carries across a field's end, the floor, the upper bound falling back
// to the frames, and the bound rules of typing.
class TimeCodeControlAtRate : public TimeCodeControl, public testing::WithParamInterface<double> {
protected:
    int At(int h, int m, int s, int f) const { return IndexOf(h, m, s, f, GetParam()); }
    int R() const { return WholeFrames(GetParam()); }
    std::string TimeCode(int h, int m, int s, int f) const {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%02d:%02d:%02d:%02d", h, m, s, f);
        return sz;
    }
    int Top() const { return At(99, 59, 59, R() - 1); }
};

TEST_P(TimeCodeControlAtRate, SpinStepsCarryAcrossTheFieldsEnds) {
    const double dRate = GetParam();
    const struct {
        int nStart;
        int nField;
        bool bUp;
        std::string after;
    } cases[] = {
        {At(0, 0, 59, 10), 2, true, TimeCode(0, 1, 0, 10)},
        {At(0, 1, 0, 10), 2, false, TimeCode(0, 0, 59, 10)},
        {At(0, 0, 30, 10), 2, true, TimeCode(0, 0, 31, 10)},
        {At(0, 0, 0, R() - 1), 3, true, TimeCode(0, 0, 1, 0)},
        {At(0, 0, 1, 0), 3, false, TimeCode(0, 0, 0, R() - 1)},
        {At(1, 0, 0, 0), 1, false, TimeCode(0, 59, 0, 0)},
        {0, 3, false, TimeCode(0, 0, 0, 0)}, // the floor: lower bound 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        Open(c.nStart, dRate);
        Enter(c.nField);
        ClickSpin(c.bUp);
        EXPECT_EQ(Shown(), c.after);
        EXPECT_EQ(Members(), c.after);
        EXPECT_EQ(FocusedField(), c.nField);
        EXPECT_TRUE(WholeTextSelected(c.nField));
        int* pMember = &Tc().m_nHour + c.nField;
        EXPECT_EQ(SpinPos(), *pMember) << "the spin stands on the field's value";
        EXPECT_EQ(Tc().m_bUpdating, 0);
        TearDown();
    }
}

TEST_P(TimeCodeControlAtRate, UpperBoundFallsBackToTheFrames) {
    Open({At(0, 0, 59, 10), GetParam(), 0, At(0, 1, 0, 0)});
    Enter(2);
    ClickSpin(true);
    EXPECT_EQ(Shown(), TimeCode(0, 0, 59, 11));
    EXPECT_EQ(FocusedField(), kFrames);
    EXPECT_EQ(Tc().m_nCurField, kFrames);
    EXPECT_EQ(SpinRange(), std::make_pair(-1, R()));
    EXPECT_EQ(SpinPos(), 11);

    // At the bound itself nothing steps further.
    TearDown();
    Open({At(0, 1, 0, 0), GetParam(), 0, At(0, 1, 0, 0)});
    Enter(kFrames);
    ClickSpin(true);
    EXPECT_EQ(Shown(), TimeCode(0, 1, 0, 0));
    EXPECT_EQ(Tc().fnGetIndex(), At(0, 1, 0, 0));
    EXPECT_EQ(SpinPos(), 0);
    EXPECT_EQ(FocusedField(), kFrames);
}

TEST_P(TimeCodeControlAtRate, TypingBeyondTheBoundsCorrectsTheField) {
    const struct {
        const char* pszWhat;
        int nStart, nLowerBd, nUpperBd;
        int nField;
        const char* pszKeys;
        const char* pszText; // the field's text after the keys
        int nMember;
    } cases[] = {
        // The bound's minute still lies above it with 30 seconds: one minute less.
        {"upper, one less", At(0, 0, 30, 0), 0, At(0, 1, 0, 0), 1, "5", "00", 0},
        {"upper, the bound's", At(0, 0, 0, 0), 0, At(0, 1, 0, 0), 1, "5", "01", 1},
        // Below the lower bound a first digit stands while a second can still fit.
        {"lower, digit stands", At(0, 0, 30, 0), At(0, 0, 20, 0), At(0, 0, 45, 0), 2, "1", "1", 20},
        {"lower, second digit", At(0, 0, 30, 0), At(0, 0, 20, 0), At(0, 0, 45, 0), 2, "15", "20",
         20},
        // Bounds across a minute's end: 3 can neither reach 50 nor stay below 10.
        {"straddling, corrected", At(0, 0, 55, 0), At(0, 0, 50, 0), At(0, 1, 10, 0), 2, "3", "50",
         50},
        {"straddling, stands", At(0, 0, 55, 0), At(0, 0, 50, 0), At(0, 1, 10, 0), 2, "6", "6", 50},
        {"straddling, low digit", At(0, 0, 55, 0), At(0, 0, 50, 0), At(0, 1, 10, 0), 2, "1", "1",
         50},
        {"a 0 never stands", At(0, 0, 30, 0), At(0, 0, 20, 0), At(0, 0, 45, 0), 2, "0", "20", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Open({c.nStart, GetParam(), c.nLowerBd, c.nUpperBd});
        Enter(c.nField);
        Type(c.pszKeys);
        EXPECT_EQ(Text(c.nField), c.pszText);
        int* pMember = &Tc().m_nHour + c.nField;
        EXPECT_EQ(*pMember, c.nMember);
        EXPECT_EQ(FocusedField(), c.nField);
        EXPECT_EQ(SpinPos(), c.nMember);
        TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, TimeCodeControlAtRate, testing::Values(30.0, 25.0, 29.97),
                         [](const testing::TestParamInfo<double>& info) {
                             return info.param == 30.0   ? std::string("r30")
                                    : info.param == 25.0 ? std::string("r25")
                                                         : std::string("r2997");
                         });

// The orders the control fixes: field after field, range before position, the focus
// before the text of the field it moves to, and which field is rewritten when.
TEST_F(TimeCodeControl, InitFocusAndTypingMessageOrders) {
    CMessageRecorder rec;
    // Init writes each field after limiting it; the spin is left alone.
    Open(
        {1830, 30.0, 0, IndexOf(99, 59, 59, 29, 30.0)}, [&](HWND hDlg) { Watch(rec, hDlg); },
        [&](CTimeCodeHostDialog&) {
            EXPECT_TRUE(rec.Matches({
                {"hours", EM_LIMITTEXT, kMsgWParam, 2},
                Wrote("hours", "00"),
                {"minutes", EM_LIMITTEXT, kMsgWParam, 2},
                Wrote("minutes", "01"),
                {"seconds", EM_LIMITTEXT, kMsgWParam, 2},
                Wrote("seconds", "01"),
                {"frames", EM_LIMITTEXT, kMsgWParam, 2},
                Wrote("frames", "00"),
            }));
        });

    // Wherever the dialog left the focus, a field that receives it sets the spin's range,
    // then its position.
    SetFocus(Other());
    rec.Clear();
    Enter(1);
    EXPECT_TRUE(rec.Matches({Gains("minutes"), Ranged(-1, 60), Placed(1), Selected("minutes")}));
    rec.Clear();
    Type("7");
    EXPECT_TRUE(rec.Matches({Placed(7)})) << "one digit stands";
    rec.Clear();
    Type("5");
    EXPECT_TRUE(rec.Matches({Wrote("minutes", "59"), Selected("minutes"), Placed(59)}));

    // Two digits move on; the spin follows the new field and is not set again after.
    Enter(2);
    rec.Clear();
    Type("42");
    EXPECT_TRUE(rec.Matches({Placed(4), Loses("seconds"), Gains("frames"), Ranged(-1, 30),
                             Placed(0), Selected("frames")}));

    // A deleted field is emptied under the guard and selected; the spin shows 0.
    rec.Clear();
    Type("\b");
    EXPECT_TRUE(rec.Matches({Wrote("frames", ""), Selected("frames"), Placed(0)}));
}

TEST_F(TimeCodeControl, SpinMessageOrders) {
    CMessageRecorder rec;
    // A carry rewrites every field in order; the stepped field's spin is set before its text.
    Open(IndexOf(0, 0, 59, 10, 30.0));
    Enter(2);
    Watch(rec, Dlg());
    ClickSpin(true);
    EXPECT_TRUE(rec.Matches({Wrote("hours", "00"), Wrote("minutes", "01"), Placed(0),
                             Wrote("seconds", "00"), Wrote("frames", "10"), Selected("seconds")}));

    // Within the field only the field is written; the spin stands on the value already.
    rec.Clear();
    ClickSpin(true);
    EXPECT_TRUE(rec.Matches({Wrote("seconds", "01"), Selected("seconds")}));

    // Near the upper bound the focus moves to the frames before their text is written.
    TearDown();
    CMessageRecorder rec2;
    Open({IndexOf(0, 0, 59, 10, 25.0), 25.0, 0, IndexOf(0, 1, 0, 0, 25.0)});
    Enter(2);
    Watch(rec2, Dlg());
    ClickSpin(true);
    EXPECT_TRUE(rec2.Matches({Wrote("hours", "00"), Wrote("minutes", "00"), Wrote("seconds", "59"),
                              Loses("seconds"), Gains("frames"), Ranged(-1, 25), Placed(11),
                              Wrote("frames", "11"), Selected("frames")}));

    // From elsewhere the click only brings the focus to the frames.
    SetFocus(Other());
    rec2.Clear();
    ClickSpin(false);
    EXPECT_TRUE(rec2.Matches({Gains("frames"), Ranged(-1, 25), Placed(11), Selected("frames")}));
}

// What the user sees: a field the control rewrote is painted before the focus comes back
// to it, not when the message loop next runs.
TEST_F(TimeCodeControl, RewrittenFieldsArePaintedAtOnce) {
    CMessageRecorder rec;
    rec.Keep(WM_PAINT);
    Open(IndexOf(0, 0, 30, 10, 30.0));
    Enter(2);
    Watch(rec, Dlg());
    ClickSpin(true);
    EXPECT_TRUE(rec.Contains({Wrote("seconds", "31"), {"seconds", WM_PAINT}, Selected("seconds")}))
        << "a spin step";

    rec.Clear();
    Type("75");
    EXPECT_TRUE(rec.Contains({Wrote("seconds", "59"), {"seconds", WM_PAINT}, Selected("seconds")}))
        << "a corrected entry";
    rec.Clear();
    Type("\b");
    EXPECT_TRUE(rec.Contains({Wrote("seconds", ""), {"seconds", WM_PAINT}, Selected("seconds")}))
        << "an emptied field";
}

TEST_F(TimeCodeControl, CloseAndEnableMessageOrders) {
    CMessageRecorder rec;
    Open(
        {IndexOf(0, 0, 30, 0, 30.0), 30.0, IndexOf(0, 0, 20, 0, 30.0), IndexOf(0, 0, 45, 0, 30.0)});
    Enter(2);
    Type("1");
    SetFocus(Other());
    Watch(rec, Dlg());
    // The unguarded rewrite is typed-like: its change moves on after two digits, and then
    // the field that differed gets the focus back.
    EXPECT_EQ(Tc().fnOnClose(1), 0);
    EXPECT_TRUE(rec.Matches({Wrote("seconds", "20"), Gains("frames"), Ranged(-1, 30), Placed(0),
                             Selected("frames"), Loses("frames"), Gains("seconds"), Ranged(-1, 60),
                             Placed(20), Selected("seconds")}));

    // Edits, spin, companions; the system takes the focus from the field it disables.
    rec.Clear();
    Tc().fnEnable(0);
    EXPECT_TRUE(rec.Matches({Enabled("hours", FALSE),
                             Enabled("minutes", FALSE),
                             {"seconds", WM_KILLFOCUS, kMsgOptional},
                             Enabled("seconds", FALSE),
                             Enabled("frames", FALSE),
                             Enabled("spin", FALSE),
                             Enabled("label", FALSE),
                             Enabled("button", FALSE)}));
}

TEST_F(TimeCodeControl, ArrowKeysStepByTheirRepeatCount) {
    Open(10);
    Enter(kFrames);
    Key(VK_UP, 3);
    EXPECT_EQ(Text(kFrames), "13");
    EXPECT_EQ(SpinPos(), 13);
    Key(VK_DOWN, 2);
    EXPECT_EQ(Text(kFrames), "11");
    EXPECT_EQ(FocusedField(), kFrames);

    // Other keys are the edit's own: the caret moves.
    SendMessageA(Field(kFrames), EM_SETSEL, 0, 0);
    Key(VK_RIGHT, 1);
    DWORD nStart = 0;
    SendMessageA(Field(kFrames), EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), 0);
    EXPECT_EQ(nStart, 1u);

    // A spin left one step below the field steps from -1, not from 65535.
    Enter(2);
    SendMessageA(Spin(), UDM_SETPOS, 0, MAKELPARAM(0xFFFF, 0));
    ASSERT_EQ(SpinPos(), -1);
    Key(VK_UP, 1);
    EXPECT_EQ(Shown(), "00:00:00:11");
}

TEST_F(TimeCodeControl, ArrowKeysWithoutATimeCodeAreOrdinaryKeys) {
    Open({10, 30.0, 0, 1000, false});
    const CEditTC& edit = m_dlg->m_edits[kFrames];
    EXPECT_EQ(edit.m_pTimeCode, nullptr);
    EXPECT_STREQ(edit.GetRuntimeClass()->m_lpszClassName, "CEditTC");
    EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_FALSE(edit.IsKindOf(RUNTIME_CLASS(CDialog)));

    Enter(kFrames);
    SendMessageA(Field(kFrames), EM_SETSEL, 0, 0);
    Key(VK_DOWN, 1);
    EXPECT_EQ(Text(kFrames), "10");
    EXPECT_EQ(SpinPos(), 10);
    DWORD nStart = 0;
    SendMessageA(Field(kFrames), EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), 0);
    EXPECT_EQ(nStart, 1u) << "a single-line edit moves its caret on";
}

TEST_F(TimeCodeControl, SpinClickFromElsewhereOnlyFocusesTheFrames) {
    Open(1830);
    Enter(1);
    SetFocus(Other());
    ClickSpin(true);
    EXPECT_EQ(FocusedField(), kFrames);
    EXPECT_EQ(Tc().m_nCurField, kFrames);
    EXPECT_EQ(Shown(), "00:01:01:00");
    EXPECT_EQ(Tc().fnGetIndex(), 1830);
    EXPECT_EQ(SpinPos(), 0);
    EXPECT_TRUE(WholeTextSelected(kFrames));
}

TEST_F(TimeCodeControl, CloseChecksEveryFieldOnceMore) {
    CMessageBoxIntercept boxes;
    ASSERT_TRUE(boxes.IsActive());
    Open(1830);
    EXPECT_EQ(Tc().fnOnClose(1), 1);
    EXPECT_TRUE(boxes.Calls().empty());

    // An empty field: the message, and the field gets the focus.
    Enter(2);
    Type("\b");
    SetFocus(Other());
    EXPECT_EQ(Tc().fnOnClose(1), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Ung\xFCltige Nummer.");
    EXPECT_EQ(FocusedField(), 2);
    EXPECT_EQ(Tc().fnOnClose(0), 0);
    EXPECT_EQ(boxes.Calls().size(), 1u) << "no message asked for";

    // A text that differs from its member is rewritten silently.
    TearDown();
    boxes.Clear();
    Open(
        {IndexOf(0, 0, 30, 0, 30.0), 30.0, IndexOf(0, 0, 20, 0, 30.0), IndexOf(0, 0, 45, 0, 30.0)});
    Enter(2);
    Type("1");
    ASSERT_EQ(Text(2), "1");
    SetFocus(Other());
    EXPECT_EQ(Tc().fnOnClose(1), 0);
    EXPECT_EQ(Text(2), "20");
    EXPECT_EQ(FocusedField(), 2);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(Tc().fnOnClose(1), 1) << "repaired";
}

TEST_F(TimeCodeControl, EnableGreysTheTimeCodeAndNothingElse) {
    Open(1830);
    Tc().fnEnable(0);
    for (int i = 0; i < kFields; ++i) {
        EXPECT_FALSE(IsWindowEnabled(Field(i))) << i;
    }
    EXPECT_FALSE(IsWindowEnabled(Spin()));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Dlg(), IDC_TC_FIRST_COMPANION)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Dlg(), IDC_TC_FIRST_COMPANION + 1)));
    EXPECT_TRUE(IsWindowEnabled(Other()));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Dlg(), IDOK)));
    EXPECT_EQ(Shown(), "00:01:01:00");
    Tc().fnEnable(1);
    EXPECT_TRUE(IsWindowEnabled(Spin()));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Dlg(), IDC_TC_FIRST_COMPANION + 1)));
}

TEST_F(TimeCodeControl, NextFieldMovesOnOnceTheFieldIsFull) {
    Open(1830);
    Enter(2);
    int nValue = 7;
    Tc().fnNextField(&nValue);
    EXPECT_EQ(FocusedField(), kFrames) << "the field holds 01";
    EXPECT_EQ(Tc().m_nCurField, kFrames);
    EXPECT_EQ(nValue, 7);

    Enter(kFrames);
    Type("4");
    Tc().fnNextField(&nValue);
    EXPECT_EQ(FocusedField(), kFrames) << "one character";

    // The maximum is written like typing: its own change notification moves on to the
    // hours already, and the full hours field moves on once more.
    nValue = 75;
    Tc().fnNextField(&nValue);
    EXPECT_EQ(nValue, 29);
    EXPECT_EQ(Text(kFrames), "29");
    EXPECT_EQ(Tc().m_nFrame, 29);
    EXPECT_EQ(FocusedField(), 1);
    EXPECT_EQ(Tc().m_nCurField, 1);

    // A full last field moves on to the first, its text selected for retyping.
    Enter(kFrames);
    nValue = 12;
    Tc().fnNextField(&nValue);
    EXPECT_EQ(nValue, 12);
    EXPECT_EQ(FocusedField(), 0);
    EXPECT_EQ(Tc().m_nCurField, 0);
    EXPECT_TRUE(WholeTextSelected(0));
}

// Without memory for the controls' window objects nothing escapes the members, they give
// their failure values, and the guard flag goes back: typing is taken in afterwards. The
// members are called directly, so that no window procedure of the framework meets the
// failure first.
TEST_F(TimeCodeControl, AllocationFailureStopsInsideTheMembers) {
    CMessageBoxIntercept boxes({"ZEVURAZ.dll", "winframe.dll"});
    ASSERT_TRUE(boxes.IsActive());
    DialogSetup setup = {1830, 30.0, 0, IndexOf(99, 59, 59, 29, 30.0)};
    setup.bSubclass = false;
    Open(setup);
    Enter(2);
    // True when the next framework allocation failed during op; the window objects are
    // made afresh from here on, but for those kept.
    const auto failing = [](const std::function<void()>& op) {
        AfxTestFailAllocation(1);
        op();
        return AfxTestFailAllocation(0) == 0;
    };

    // The spin's object exists; the field's fails under the guard flag.
    AfxDeleteTempMap();
    auto* pSpin = static_cast<CScrollBar*>(CWnd::FromHandle(Spin()));
    EXPECT_TRUE(failing([&] { Tc().fnOnVScroll(SB_THUMBPOSITION, 2, pSpin); }));
    EXPECT_EQ(Tc().m_bUpdating, 0);
    EXPECT_EQ(Tc().m_nSecond, 1);
    Enter(2);
    Type("3");
    EXPECT_EQ(Tc().m_nSecond, 3) << "the change is taken in again";
    EXPECT_EQ(SpinPos(), 3);

    AfxDeleteTempMap();
    EXPECT_TRUE(failing([&] {
        EXPECT_EQ(Tc().fnOnCommand(MAKEWPARAM(IDC_TC_FIRST_EDIT + 1, EN_SETFOCUS), 0), 0);
    }));
    AfxDeleteTempMap();
    EXPECT_TRUE(failing([&] { Tc().fnSetScrollOffset(1); }));
    EXPECT_EQ(Tc().m_bUpdating, 0);
    // A text that differs cannot be rewritten: the time code is not confirmed.
    Tc().m_bUpdating = 1;
    SetWindowTextA(Field(2), "07");
    Tc().m_bUpdating = 0;
    AfxDeleteTempMap();
    EXPECT_TRUE(failing([&] { EXPECT_EQ(Tc().fnOnClose(0), 0); }));
    EXPECT_EQ(Text(2), "07");
    EXPECT_EQ(Tc().fnOnClose(0), 0) << "rewritten now";
    EXPECT_EQ(Text(2), "03");
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST(TimeCodeControlBeforeInit, MembersDoNothing) {
    CTestTimeCode tc;
    tc.fnSetIndex(1830, 30.0, 0);
    EXPECT_EQ(tc.fnOnCommand(MAKEWPARAM(0, EN_SETFOCUS), 0), 0);
    EXPECT_EQ(tc.fnOnCommand(MAKEWPARAM(0, EN_CHANGE), 0), 0);
    tc.fnOnVScroll(SB_THUMBPOSITION, 5, nullptr);
    tc.fnSetScrollOffset(1);
    tc.fnEnable(0);
    int nValue = 99;
    tc.fnNextField(&nValue);
    EXPECT_EQ(tc.fnCheckBounding(1), 0);
    EXPECT_EQ(tc.fnRefineEdits(1), 0);
    EXPECT_EQ(tc.fnOnClose(1), 0);
    EXPECT_EQ(tc.fnGetIndex(), 1830);
    EXPECT_EQ(nValue, 99);
    EXPECT_EQ(tc.m_nCurField, 0);
    EXPECT_EQ(tc.m_bNoFocusYet, 1);

    CEditTC edit;
    EXPECT_EQ(edit.m_pTimeCode, nullptr);
    edit.fnInit(&tc);
    EXPECT_EQ(edit.m_pTimeCode, &tc);
}

} // namespace
