// CTimeCode and vxTimeCodeGetString used from a host: the exported class with its data
// layout, construction and copying, index conversion and steps, the field tables, the
// texts, and the redisplay of the edit fields in a real window.
#include <zevuraz/timecode.h>

#include "test_host.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <climits>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Opens the protected members to the tests, as a derived host class may use them.
class CTestTimeCode : public CTimeCode {
public:
    using CTimeCode::CTimeCode;
    using CTimeCode::operator=;
    using CTimeCode::fnFlashEdits;
    using CTimeCode::fnGetEditMax;
    using CTimeCode::fnGetEditMin;
    using CTimeCode::fnGetIndexMember;
    using CTimeCode::fnGetMemberPtr;
    using CTimeCode::fnGetMemberUnits;
};

// Subtracts addresses on a live object rather than using offsetof, because the class is
// polymorphic and the standard does not guarantee offsetof for such types.
std::ptrdiff_t OffsetIn(const CTimeCode& tc, const void* pField) {
    return static_cast<const char*>(pField) - reinterpret_cast<const char*>(&tc);
}

// Compares the stored members as they are, with no carrying: 75 minutes and 1 hour 15 minutes
// count as different here, though they combine to the same index.
void ExpectFields(const CTimeCode& tc, int h, int m, int s, int f) {
    EXPECT_EQ(tc.m_nHour, h);
    EXPECT_EQ(tc.m_nMinute, m);
    EXPECT_EQ(tc.m_nSecond, s);
    EXPECT_EQ(tc.m_nFrame, f);
}

// Gives every field outside the four time code members a value of its own.
void SetControlState(CTimeCode& tc, CWnd* pParent) {
    tc.m_nIndexLowerBd = 11;
    tc.m_nIndexUpperBd = 22;
    tc.m_pParent = pParent;
    tc.m_nEdits = 3;
    tc.m_nFirstEditID = 100;
    tc.m_nSpinID = 110;
    tc.m_nCompanions = 2;
    tc.m_nFirstCompanionID = 120;
    tc.m_nCurField = 2;
    tc.m_bUpdating = 0;
    // 0 is the set value here, because a fresh object starts with 1; a 1 could not be told from
    // the constructor's own.
    tc.m_bNoFocusYet = 0;
    tc.m_bInitDone = 1;
}

// What the constructors leave behind, the copy constructor included: no dialog, no fields, bounds
// at 0. m_bNoFocusYet is the one member that starts at 1.
void ExpectFreshControlState(const CTimeCode& tc) {
    EXPECT_EQ(tc.m_nIndexLowerBd, 0);
    EXPECT_EQ(tc.m_nIndexUpperBd, 0);
    EXPECT_EQ(tc.m_pParent, nullptr);
    EXPECT_EQ(tc.m_nEdits, 0);
    EXPECT_EQ(tc.m_nFirstEditID, 0);
    EXPECT_EQ(tc.m_nSpinID, 0);
    EXPECT_EQ(tc.m_nCompanions, 0);
    EXPECT_EQ(tc.m_nFirstCompanionID, 0);
    EXPECT_EQ(tc.m_nCurField, 0);
    EXPECT_EQ(tc.m_bUpdating, 0);
    EXPECT_EQ(tc.m_bNoFocusYet, 1);
    EXPECT_EQ(tc.m_bInitDone, 0);
}

TEST(TimeCodeClass, DataLayoutIsTheInterfaces) {
    static_assert(std::is_base_of_v<CObject, CTimeCode>);
    static_assert(std::is_polymorphic_v<CTimeCode>);
    CTimeCode tc;
    // The 64-bit edition's offsets follow from a pointer-sized virtual table pointer and
    // m_pParent; every other field keeps its 32-bit size.
    constexpr bool b64 = sizeof(void*) == 8;
    // On 32 bits the table pointer takes 4 bytes and the four ints end at 20, so the double is
    // padded up to 24. On 64 bits the ints run from 8 to 24 and the double follows without a gap.
    // The two columns part again after m_pParent, which is 4 or 8 bytes wide at offset 40.
    const struct {
        const void* pField;
        std::ptrdiff_t nOffset32, nOffset64;
    } fields[] = {
        {&tc.m_nHour, 4, 8},
        {&tc.m_nMinute, 8, 12},
        {&tc.m_nSecond, 12, 16},
        {&tc.m_nFrame, 16, 20},
        {&tc.m_dFrameRate, 24, 24},
        {&tc.m_nIndexLowerBd, 32, 32},
        {&tc.m_nIndexUpperBd, 36, 36},
        {&tc.m_pParent, 40, 40},
        {&tc.m_nEdits, 44, 48},
        {&tc.m_nFirstEditID, 48, 52},
        {&tc.m_nSpinID, 52, 56},
        {&tc.m_nCompanions, 56, 60},
        {&tc.m_nFirstCompanionID, 60, 64},
        {&tc.m_nCurField, 64, 68},
        {&tc.m_bUpdating, 68, 72},
        {&tc.m_bNoFocusYet, 72, 76},
        {&tc.m_bInitDone, 76, 80},
    };
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(OffsetIn(tc, fields[i].pField), b64 ? fields[i].nOffset64 : fields[i].nOffset32)
            << "field " << i;
    }
    // The last field ends at 80 on 32 bits and at 84 on 64 bits; the double's 8-byte alignment
    // rounds the latter up to 88.
    EXPECT_EQ(sizeof(CTimeCode), b64 ? 88u : 80u);
}

TEST(TimeCodeClass, Construction) {
    CTimeCode tc;
    ExpectFields(tc, 0, 0, 0, 0);
    EXPECT_EQ(tc.fnGetFrameRate(), 30.0);
    EXPECT_EQ(tc.fnGetIndex(), 0);
    ExpectFreshControlState(tc);

    // Five arguments are stored as given, out of range or not.
    CTimeCode odd(1, 75, 0, 5, 29.97);
    ExpectFields(odd, 1, 75, 0, 5);
    EXPECT_EQ(odd.fnGetFrameRate(), 29.97);
    ExpectFreshControlState(odd);
    // 1 hour 75 minutes and 2 hours 15 minutes are both 135 minutes, 243000 frames at 30, so
    // fields out of range still combine to the right index.
    EXPECT_EQ(CTimeCode(1, 75, 0, 0, 30.0).fnGetIndex(), CTimeCode(2, 15, 0, 0, 30.0).fnGetIndex());

    // Destruction through the framework's root class.
    CObject* pObject = new CTimeCode(0, 0, 1, 0, 25.0);
    // Relies on CObject's virtual destructor: the delete through the base pointer must reach
    // CTimeCode's own destructor.
    delete pObject;
}

TEST(TimeCodeClass, CopyTakesTheTimeCodeOnly) {
    CWnd parent;
    CTimeCode src(1, 2, 3, 4, 25.0);
    SetControlState(src, &parent);

    CTimeCode copy(src);
    ExpectFields(copy, 1, 2, 3, 4);
    EXPECT_EQ(copy.fnGetFrameRate(), 25.0);
    // The source's bounds, parent and control numbers were all set above, so finding the fresh
    // values here proves the copy constructor did not take them over.
    ExpectFreshControlState(copy);

    CTimeCode target(9, 9, 9, 9, 30.0);
    CWnd otherParent;
    SetControlState(target, &otherParent);
    // SetControlState gave both objects the same numbers. This bound, 999 against the source's 22,
    // and the parent pointer are what tell a kept field from a copied one after the assignment.
    target.m_nIndexUpperBd = 999;
    // The assignment inside decltype is not evaluated, so target is still unchanged after this
    // line. A void result means assignments of time codes cannot be chained.
    static_assert(std::is_void_v<decltype(target = src)>);
    target = src;
    ExpectFields(target, 1, 2, 3, 4);
    EXPECT_EQ(target.fnGetFrameRate(), 25.0);
    EXPECT_EQ(target.m_nIndexLowerBd, 11);
    EXPECT_EQ(target.m_nIndexUpperBd, 999);
    EXPECT_EQ(target.m_pParent, &otherParent);
    EXPECT_EQ(target.m_nEdits, 3);
    EXPECT_EQ(target.m_nFirstEditID, 100);
    EXPECT_EQ(target.m_nSpinID, 110);
    EXPECT_EQ(target.m_nCompanions, 2);
    EXPECT_EQ(target.m_nFirstCompanionID, 120);
    EXPECT_EQ(target.m_nCurField, 2);
    EXPECT_EQ(target.m_bNoFocusYet, 0);
    EXPECT_EQ(target.m_bInitDone, 1);
}

TEST(TimeCodeClass, SetIndexSplitsAndGetIndexCombines) {
    // The split counts whole frames per second, R: 29.97 gives 30, 30.001 gives 31 and 0 gives 1.
    // So 1830 at 30.001 is 59 * 31 + 1, and 90061 at 25 is one hour (90000) plus 2 * 25 + 11.
    // Negative indices divide towards zero and are not carried into minutes: -40 becomes -1 second
    // and -10 frames, and INT_MIN stays in seconds and frames alone.
    const struct {
        int nIndex;
        double dRate;
        int h, m, s, f;
    } cases[] = {
        {1800, 29.97, 0, 1, 0, 0},
        {90061, 25.0, 1, 0, 2, 11},
        {100 * 3600 * 30, 30.0, 100, 0, 0, 0},
        {-40, 30.0, 0, 0, -1, -10},
        {1830, 30.001, 0, 0, 59, 1}, // R = 31
        {7, 0.0, 0, 0, 7, 0},        // R = 1
        {INT_MIN, 30.0, 0, 0, -71582788, -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nIndex << " at " << c.dRate);
        CTimeCode tc;
        tc.fnSetIndex(c.nIndex, c.dRate, 0);
        ExpectFields(tc, c.h, c.m, c.s, c.f);
        // The rate is kept as given, not as the rounded R that the split uses.
        EXPECT_EQ(tc.fnGetFrameRate(), c.dRate);
        // Combining must undo the split exactly, for negative fields too: -71582788 * 30 - 8 is
        // INT_MIN again.
        EXPECT_EQ(tc.fnGetIndex(), c.nIndex);
    }
}

TEST(TimeCodeClass, BoundsWidenAndStepsMoveThem) {
    CTimeCode tc;
    tc.fnSetIndexLowerBd(100);
    tc.fnSetIndexUpperBd(200);
    // An index outside the bounds is not clamped to them: 250 pushes the upper bound from 200 to
    // 250, and 50 below pulls the lower one from 100 to 50, each leaving the other bound alone.
    tc.fnSetIndex(250, 30.0, 0);
    EXPECT_EQ(tc.fnGetIndexLowerBd(), 100);
    EXPECT_EQ(tc.fnGetIndexUpperBd(), 250);
    tc.fnSetIndex(50, 30.0, 0);
    EXPECT_EQ(tc.fnGetIndexLowerBd(), 50);
    EXPECT_EQ(tc.fnGetIndexUpperBd(), 250);

    tc.fnNextN(300);
    EXPECT_EQ(tc.fnGetIndex(), 350);
    EXPECT_EQ(tc.fnGetIndexUpperBd(), 350);
    tc.fnNext();
    EXPECT_EQ(tc.fnGetIndex(), 351);
    tc.fnPrev();
    tc.fnPrev();
    EXPECT_EQ(tc.fnGetIndex(), 349);
    EXPECT_EQ(tc.fnGetFrameRate(), 30.0);

    // Backward steps stop at frame 0, below the lower bound, which follows.
    tc.fnSetIndex(3, 30.0, 0);
    // 3 - 10 would be -7; the step ends at 0 instead.
    tc.fnPrevN(10);
    EXPECT_EQ(tc.fnGetIndex(), 0);
    EXPECT_EQ(tc.fnGetIndexLowerBd(), 0);
    tc.fnPrev();
    EXPECT_EQ(tc.fnGetIndex(), 0);

    // From the most negative index too: the step is not taken in wrapping 32 bits. Forward
    // steps keep their wrap.
    for (const int n : {1, INT_MAX}) {
        tc.fnSetIndex(INT_MIN, 30.0, 0);
        // In wrapping 32 bits INT_MIN - 1 would be INT_MAX and INT_MIN - INT_MAX would be 1. Both
        // look like valid positive indices, so a test for a negative result after the subtraction
        // would miss them.
        tc.fnPrevN(n);
        EXPECT_EQ(tc.fnGetIndex(), 0) << n;
    }
    tc.fnSetIndex(INT_MIN, 30.0, 0);
    tc.fnPrev();
    EXPECT_EQ(tc.fnGetIndex(), 0);
    // A backward step by a negative n that passes INT_MAX stops at 0 as well: the index is
    // never negative after fnPrevN, and the lower bound does not follow it down.
    for (const auto& [nFrom, n] : {std::pair{0, INT_MIN}, {INT_MAX, -1}, {1, INT_MIN + 1}}) {
        // The INT_MIN cases above pulled the lower bound down with them, so it is put back to 0
        // before each case. Every pair here comes to 2147483648, one past INT_MAX, which would
        // wrap to INT_MIN.
        tc.fnSetIndexLowerBd(0);
        tc.fnSetIndex(nFrom, 30.0, 0);
        tc.fnPrevN(n);
        EXPECT_EQ(tc.fnGetIndex(), 0) << nFrom << " - " << n;
        EXPECT_EQ(tc.fnGetIndexLowerBd(), 0) << nFrom << " - " << n;
    }
    tc.fnSetIndex(5, 30.0, 0);
    tc.fnPrevN(-2);
    EXPECT_EQ(tc.fnGetIndex(), 7) << "a negative n within range steps forward";
    tc.fnSetIndex(INT_MAX, 30.0, 0);
    tc.fnNext();
    EXPECT_EQ(tc.fnGetIndex(), INT_MIN);

    // Bound setters take any value; a step from unnormalised fields combines them first.
    tc.fnSetIndexLowerBd(500);
    // Leaves the lower bound above the upper one: the setters neither compare the two nor adjust
    // the other.
    tc.fnSetIndexUpperBd(-500);
    EXPECT_EQ(tc.fnGetIndexLowerBd(), 500);
    EXPECT_EQ(tc.fnGetIndexUpperBd(), -500);
    CTimeCode odd(0, 0, 75, 0, 30.0);
    // 75 seconds at 30 are 2250 frames; the step makes 2251, which splits into 1 minute, 15
    // seconds and 1 frame.
    odd.fnNext();
    ExpectFields(odd, 0, 1, 15, 1);
}

TEST(TimeCodeClass, FieldTables) {
    CTestTimeCode tc(1, 2, 3, 4, 25.0);
    // The fields fill the time code from the right: with 3 fields, field 0 is the minutes, and
    // with 1 it is the frames. Units are the frames in one step of a field, at 25 a second 3600 *
    // 25 = 90000 for the hours and 60 * 25 = 1500 for the minutes. The frames' maximum is the rate
    // less one.
    const struct {
        int nEdits, nField, nMax, nUnits;
        int* pMember;
    } cases[] = {
        {4, 0, 99, 90000, &tc.m_nHour},  {4, 1, 59, 1500, &tc.m_nMinute},
        {4, 2, 59, 25, &tc.m_nSecond},   {4, 3, 24, 1, &tc.m_nFrame},
        {3, 0, 59, 1500, &tc.m_nMinute}, {3, 2, 24, 1, &tc.m_nFrame},
        {2, 0, 59, 25, &tc.m_nSecond},   {1, 0, 24, 1, &tc.m_nFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nEdits << " fields, field " << c.nField);
        tc.m_nEdits = c.nEdits;
        EXPECT_EQ(tc.fnGetEditMax(c.nField), c.nMax);
        EXPECT_EQ(tc.fnGetEditMin(c.nField), 0);
        EXPECT_EQ(tc.fnGetMemberUnits(c.nField), c.nUnits);
        int* pMember = nullptr;
        tc.fnGetMemberPtr(c.nField, &pMember);
        EXPECT_EQ(pMember, c.pMember);
    }

    // A field number with no member: nothing stored, the number or the index comes back.
    tc.m_nEdits = 4;
    for (const int nField : {4, -1}) {
        // A pointer to a local lets the test tell "left alone" from "set to null".
        int sentinel = 0;
        int* pMember = &sentinel;
        tc.fnGetMemberPtr(nField, &pMember);
        EXPECT_EQ(pMember, &sentinel);
        EXPECT_EQ(tc.fnGetEditMax(nField), nField);
        EXPECT_EQ(tc.fnGetEditMin(nField), nField);
        EXPECT_EQ(tc.fnGetMemberUnits(nField), nField);
        EXPECT_EQ(tc.fnGetIndexMember(1234, nField), 1234);
    }
    tc.fnGetMemberPtr(0, nullptr);

    // The frames' maximum and the index members follow the current rate.
    tc.fnSetIndex(0, 30.0, 0);
    EXPECT_EQ(tc.fnGetEditMax(3), 29);
    // 1800 frames at 30 are 60 seconds, so the minutes member is 1; 59 frames are 1 second and 29
    // frames.
    EXPECT_EQ(tc.fnGetIndexMember(1800, 1), 1);
    EXPECT_EQ(tc.fnGetIndexMember(59, 3), 29);
    // fnGetIndexMember works out a member of the index it is handed without storing anything: the
    // fields still hold index 0.
    ExpectFields(tc, 0, 0, 0, 0);
}

TEST(TimeCodeClass, NameAndStrings) {
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    CTimeCode(1, 75, 0, 5, 30.0).fnGetName(buf);
    EXPECT_STREQ(buf, "1:75:0:5");

    std::memset(buf, '#', sizeof buf);
    CTimeCode(INT_MIN, INT_MIN, INT_MIN, INT_MIN, 30.0).fnGetName(buf);
    // INT_MIN prints as 11 characters, so four numbers and three colons make 47. The terminator
    // sits at index 47, and the '#' filling must survive from 48 on: a caller's buffer needs 48
    // bytes.
    EXPECT_EQ(std::strlen(buf), 47u);
    for (std::size_t i = 48; i < sizeof buf; ++i) {
        EXPECT_EQ(buf[i], '#') << i;
    }
    CTimeCode().fnGetName(nullptr);

    // Mode 0 pads the hours to two digits, mode 1 leaves them unpadded and mode 2 drops them, so
    // 90061 at 25 loses its hour and reads 00:02:11. Two digits are a minimum width: 100 hours and
    // -10 frames print in full.
    const struct {
        int nIndex;
        double dRate;
        int nMode;
        const char* pszText;
    } cases[] = {
        {0, 30.0, 0, "00:00:00:00"},     {0, 30.0, 1, "0:00:00:00"},
        {0, 30.0, 2, "00:00:00"},        {1800, 29.97, 0, "00:01:00:00"},
        {90061, 25.0, 0, "01:00:02:11"}, {90061, 25.0, 1, "1:00:02:11"},
        {90061, 25.0, 2, "00:02:11"},    {100 * 3600 * 30, 30.0, 0, "100:00:00:00"},
        {-40, 30.0, 0, "00:00:-1:-10"},
    };
    for (const auto& c : cases) {
        CString text("previous");
        vxTimeCodeGetString(&text, c.nIndex, c.dRate, c.nMode);
        EXPECT_STREQ(text, c.pszText) << c.nIndex << " mode " << c.nMode;
    }
    // Modes outside 0 to 2 leave the caller's string as it was, neither emptied nor given a
    // default format.
    for (const int nMode : {3, -1}) {
        CString text("previous");
        vxTimeCodeGetString(&text, 90061, 25.0, nMode);
        EXPECT_STREQ(text, "previous") << nMode;
    }
    vxTimeCodeGetString(nullptr, 0, 30.0, 0);
}

// A dialog-like window with four edit fields (ids 100-103), a spin (110) and a button
// (120); every WM_SETTEXT an edit gets is recorded with the time code's guard flag.
class TimeCodeFields : public ::testing::Test {
protected:
    struct TextWrite {
        int nID;
        std::string text;
        // The flag's value while the message is being handled; by the time the call returns it is
        // 0 again.
        int bUpdating;
    };

    void SetUp() override {
        using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const HMODULE hComCtl = LoadLibraryA("comctl32.dll");
        ASSERT_NE(hComCtl, nullptr);
        const auto pfnInit = reinterpret_cast<InitFn>(
            reinterpret_cast<void*>(GetProcAddress(hComCtl, "InitCommonControlsEx")));
        ASSERT_NE(pfnInit, nullptr);
        const INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_UPDOWN_CLASS};
        // Registers the up-down class, which must be done before the spin is created below.
        ASSERT_TRUE(pfnInit(&icc));

        ASSERT_TRUE(m_dialog.CreateEx(0, nullptr, "Time code", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                                      20, 300, 120, nullptr, nullptr));
        for (int i = 0; i < 4; ++i) {
            const HWND hEdit = CreateChild("EDIT", 100 + i, 10 + 40 * i);
            // The edits share one window class and so one original procedure, which is why a
            // single static can serve all four.
            s_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
                hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingEditProc)));
        }
        CreateChild(UPDOWN_CLASSA, 110, 170);
        CreateChild("BUTTON", 120, 200);
        // The range has to hold the positions the tests use, 40 and 1, or the spin would not
        // report them back.
        SendDlgItemMessageA(m_dialog.m_hWnd, 110, UDM_SETRANGE32, static_cast<WPARAM>(-1), 60);

        m_tc.m_pParent = &m_dialog;
        m_tc.m_nEdits = 4;
        m_tc.m_nFirstEditID = 100;
        m_tc.m_nSpinID = 110;
        // Recording starts here, after the windows are built, so messages from their creation do
        // not count as writes.
        s_pTimeCode = &m_tc;
        s_writes.clear();
    }

    void TearDown() override {
        // Cleared before the windows go, so that messages the edits still get on the way down are
        // passed on without touching a time code.
        s_pTimeCode = nullptr;
        m_dialog.DestroyWindow();
        PumpPendingMessages();
        AfxDeleteTempMap();
    }

    HWND CreateChild(const char* pszClass, int nID, int x) {
        // For a child window the menu argument carries the control's id, which the dialog item
        // calls use to find it.
        const HWND h = CreateWindowExA(
            0, pszClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, 10, 30, 20, m_dialog.m_hWnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), nullptr, nullptr);
        EXPECT_NE(h, nullptr) << pszClass;
        return h;
    }

    std::string TextOf(int nID) {
        char sz[16] = {};
        GetDlgItemTextA(m_dialog.m_hWnd, nID, sz, sizeof sz);
        return sz;
    }

    // Static, since a window procedure has no object; its state is therefore static too. It
    // records first and then passes the message on, so the edit still takes the text. Reading
    // lParam as char text fits because the edits are created and subclassed through the A
    // functions.
    static LRESULT CALLBACK RecordingEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_SETTEXT && s_pTimeCode != nullptr) {
            s_writes.push_back(
                {GetDlgCtrlID(h), reinterpret_cast<const char*>(lp), s_pTimeCode->m_bUpdating});
        }
        return CallWindowProcA(s_editProc, h, msg, wp, lp);
    }

    static inline WNDPROC s_editProc = nullptr;
    static inline CTimeCode* s_pTimeCode = nullptr;
    static inline std::vector<TextWrite> s_writes;

    // Declared before m_tc, which holds its address, so it is destroyed after it.
    CWnd m_dialog;
    CTestTimeCode m_tc;
};

TEST_F(TimeCodeFields, SetIndexWithFlashRewritesEveryFieldUnderTheGuard) {
    const HWND hButton = GetDlgItem(m_dialog.m_hWnd, 120);
    // Focus starts on a control that is not one of the time code's fields, so a redisplay that
    // moved it would show.
    SetFocus(hButton);
    ASSERT_EQ(GetFocus(), hButton);

    m_tc.fnSetIndex(1830, 30.0, 0);
    EXPECT_TRUE(s_writes.empty()) << "no redisplay without bFlash";

    m_tc.fnSetIndex(1830, 30.0, 1);
    ASSERT_EQ(s_writes.size(), 4u);
    const char* expected[] = {"00", "01", "01", "00"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s_writes[i].nID, 100 + i);
        EXPECT_EQ(s_writes[i].text, expected[i]);
        EXPECT_EQ(s_writes[i].bUpdating, 1) << "field " << i;
        EXPECT_EQ(TextOf(100 + i), expected[i]);
        // No messages are pumped since the call, so an empty update region means the repaint has
        // already happened.
        EXPECT_FALSE(GetUpdateRect(GetDlgItem(m_dialog.m_hWnd, 100 + i), nullptr, FALSE))
            << "field " << i << " is repainted at once, not left to the message loop";
    }
    EXPECT_EQ(m_tc.m_bUpdating, 0);
    EXPECT_EQ(GetFocus(), hButton) << "the focus does not move";

    // Three fields show minutes, seconds and frames; the fourth edit is not one of them.
    s_writes.clear();
    m_tc.m_nEdits = 3;
    // 1:00:02:11, of which the three fields leave out the hour. Edit 103 keeps the 00 of the
    // previous redisplay.
    m_tc.fnSetIndex(90061, 25.0, 1);
    ASSERT_EQ(s_writes.size(), 3u);
    EXPECT_EQ(TextOf(100), "00");
    EXPECT_EQ(TextOf(101), "02");
    EXPECT_EQ(TextOf(102), "11");
    EXPECT_EQ(TextOf(103), "00");
}

TEST_F(TimeCodeFields, FlashEditsFocusesTheNamedFieldOrSetsTheSpin) {
    m_tc.fnSetIndex(1830, 30.0, 0); // 00:01:01:00
    SetFocus(GetDlgItem(m_dialog.m_hWnd, 120));
    // 40 differs from every member of 00:01:01:00, so it shows whether the spin was written.
    SendDlgItemMessageA(m_dialog.m_hWnd, 110, UDM_SETPOS32, 0, 40);

    m_tc.fnFlashEdits(2);
    EXPECT_EQ(GetFocus(), GetDlgItem(m_dialog.m_hWnd, 102));
    EXPECT_EQ(SendDlgItemMessageA(m_dialog.m_hWnd, 110, UDM_GETPOS32, 0, 0), 40)
        << "the spin stays while the focus moves";
    EXPECT_EQ(s_writes.size(), 4u);

    // With the focus on the field already, the spin takes the field's member.
    m_tc.fnFlashEdits(2);
    EXPECT_EQ(GetFocus(), GetDlgItem(m_dialog.m_hWnd, 102));
    // Field 2 of four is the seconds, 1 in this time code.
    EXPECT_EQ(SendDlgItemMessageA(m_dialog.m_hWnd, 110, UDM_GETPOS32, 0, 0), 1);
    // The writes add up over both calls: each one rewrites the four texts, whether it moves the
    // focus or sets the spin.
    EXPECT_EQ(s_writes.size(), 8u);

    // Without a dialog there is nothing to write.
    s_writes.clear();
    m_tc.m_pParent = nullptr;
    m_tc.fnFlashEdits(-1);
    EXPECT_TRUE(s_writes.empty());
}

} // namespace
