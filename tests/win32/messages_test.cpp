// Error information and message boxes end to end: the library's boxes are intercepted at
// its import of MessageBoxA (q32Comm's for the error box), one is shown for real.
#include <zevuraz/frame.h>
#include <zevuraz/messages.h>

#include <q32comm/q32comm.h>

#include "box_watcher.h"
#include "message_box_intercept.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Expected text for string 1234, which has no entry in either string source. The bracket repeats
// the ID in hexadecimal: 0x4d2 is 4 * 256 + 13 * 16 + 2 = 1234.
constexpr char kInternalText[] = "<INTERNAL> Err string load fail, string ID:1234 [4d2]";

// Expected texts are read from q32Comm itself, so rewording a string there does not break these
// tests. A failed lookup yields a marker that no box or record should contain, so the comparison
// fails visibly.
std::string FamilyString(int id) {
    char buf[512] = {};
    return c32GetString(id, buf, sizeof buf) ? buf : "<missing>";
}

struct Recorded {
    bool bSet;
    C32ErrRecord record;
    std::string text;
};

// The static buffer keeps its old contents between calls, so it is read just when a record was
// returned. 8192 bytes hold the longest text these tests record, 5000 characters, without cutting
// it.
Recorded CurrentRecord() {
    Recorded r{};
    static char text[8192];
    r.bSet = c32GetDLLErrRecord(&r.record, text, sizeof text) != 0;
    r.text = r.bSet ? text : "";
    return r;
}

// The error record lives in the DLL and outlasts a test, so it is reset at both ends. The
// intercept is a member and is therefore in place before SetUp and until after TearDown.
class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        TestHostApp();
        main = TestMainFrame().m_hWnd;
        c32ResetDLLErrInfo();
        // Without the patch a real box would open and wait for a user. A fatal failure here keeps
        // the test body from running.
        ASSERT_TRUE(boxes.IsActive());
    }
    void TearDown() override {
        c32ResetDLLErrInfo();
        PumpPendingMessages();
        // MFC keeps temporary wrapper objects for foreign window handles until idle processing;
        // they are dropped here so that none carries over to the next test.
        AfxDeleteTempMap();
    }
    HWND main = nullptr;
    CMessageBoxIntercept boxes{"ZEVURAZ.dll", "q32Comm.dll"};
};

TEST_F(Messages, RangeMessageInAModalFrameworkDialog) {
    HWND dialog = nullptr;
    int result = 0;
    // The answer has to be queued before DoModal, because the box is requested from the callback
    // while the modal loop runs.
    boxes.Answer({IDOK});
    CScriptedDialog dlg(IDD_TEST_EDIT_DIALOG, nullptr, [&](CScriptedDialog& d) {
        dialog = d.m_hWnd;
        result = vxShowMessage(d.m_hWnd, 32043, 0, 0, 59);
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const MessageBoxCall& call = boxes.Calls()[0];
    // The owner must be the open dialog and not the main frame, otherwise the dialog would stay
    // enabled behind the box.
    EXPECT_EQ(call.hOwner, dialog);
    EXPECT_EQ(call.text, "Der Wert mu\xDF zwischen 0 and 59 liegen.");
    EXPECT_EQ(call.caption, "Testprogramm");
    EXPECT_EQ(call.uType, UINT(MB_OK | MB_ICONEXCLAMATION));
}

TEST_F(Messages, FormatsFromBothStringSources) {
    // 5202 comes from q32Comm, 32042 and 32043 from the other source, and 1234 from neither. 32043
    // + 0x10000 has the same low 16 bits as 32043 and gives the same text, while 30000 gives an
    // empty box instead of the internal error text. Flags without an icon gain 0x30, so
    // MB_OKCANCEL (1) becomes 0x31; 0x35 already has one and passes unchanged.
    struct Case {
        int id;
        UINT flags;
        int answer;
        std::string text;
        UINT style;
    } cases[] = {
        {5202, 0x35, IDRETRY, FamilyString(5202), 0x35},
        {1234, 0, IDOK, kInternalText, 0x30},
        {32042, MB_OKCANCEL, IDCANCEL, "Ung\xFCltige Nummer.", 0x31},
        {32043 + 0x10000, 0, IDOK, "Der Wert mu\xDF zwischen 0 and 59 liegen.", 0x30},
        {30000, 0, IDOK, "", 0x30},
    };
    ASSERT_NE(cases[0].text, "<missing>");
    for (const Case& c : cases) {
        boxes.Clear();
        boxes.Answer({c.answer});
        // The values 0 and 59 go to each case; formats without directives ignore surplus
        // arguments.
        EXPECT_EQ(vxShowMessage(main, c.id, c.flags, 0, 59), c.answer) << c.id;
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.id;
        EXPECT_EQ(boxes.Calls()[0].text, c.text) << c.id;
        EXPECT_EQ(boxes.Calls()[0].uType, c.style) << c.id;
        EXPECT_EQ(boxes.Calls()[0].hOwner, main) << c.id;
        EXPECT_EQ(boxes.Calls()[0].caption, "Testprogramm") << c.id;
    }
}

TEST_F(Messages, ValuesBeyondTheMessageBufferAreCut) {
    // String 32044 takes two texts; 2 x 400 characters cannot fit into 520 bytes.
    const std::string low(400, '1'), high(400, '9');
    vxShowMessage(main, 32044, 0, low.c_str(), high.c_str());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const std::string full = "Der Wert mu\xDF zwischen " + low + " and " + high + " liegen.";
    // 519 characters and the terminator fill the 520 bytes. The fixed start takes 22 characters,
    // the low text 400 and " and " 5, so 92 of the 400 nines remain and the ending is lost.
    EXPECT_EQ(boxes.Calls()[0].text, full.substr(0, 519));
}

TEST_F(Messages, IconFromTheButtons) {
    // OK (0) and OK/Cancel (1) gain the exclamation mark 0x30, Yes/No/Cancel (3) and Yes/No (4)
    // the question mark 0x20. Abort/Retry/Ignore (2) and Retry/Cancel (5) stay without an icon,
    // and an icon the caller gives (0x10) is kept.
    struct Case {
        UINT flags, style;
    } cases[] = {{0, 0x30}, {2, 2}, {4, 0x24}, {5, 5}, {0x10, 0x10}, {3, 0x23}, {1, 0x31}};
    for (const Case& c : cases) {
        boxes.Clear();
        vxShowMessageText(main, c.flags, "Text");
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].uType, c.style) << std::hex << c.flags;
        EXPECT_EQ(boxes.Calls()[0].text, "Text");
    }
    boxes.Clear();
    // A null text still opens a box, recorded with an empty text.
    vxShowMessageText(main, 0, nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "");
}

TEST_F(Messages, ErrorBoxShowsOnlyWhatIsWorthShowing) {
    // With nothing recorded the result is 1, the same value as IDOK. The return value therefore
    // cannot tell whether a box was shown; the recorded calls can.
    EXPECT_EQ(vxShowErrMessage(main), 1);
    c32SetDLLErrInfo(nullptr, 5200, 2, 19381, 2, 1);
    EXPECT_EQ(vxShowErrMessage(main), 1);
    EXPECT_FALSE(CurrentRecord().bSet) << "5200 is cleared unseen";
    EXPECT_TRUE(boxes.Calls().empty());

    c32SetDLLErrInfo(nullptr, 1001, 2, 19381, 2, 1);
    boxes.Answer({IDOK});
    EXPECT_EQ(vxShowErrMessage(main), IDOK);
    EXPECT_FALSE(CurrentRecord().bSet);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].hOwner, main);
    EXPECT_EQ(boxes.Calls()[0].caption, "ZEVURAZ Test Host");
    EXPECT_EQ(boxes.Calls()[0].text,
              "Nicht gen\xFCgend Arbeitsspeicher.\n\n(Fehler 1001, Modul 19381, Stelle 1)");

    // Without a window the library picks the owner the way its own boxes do.
    c32SetDLLErrInfo("x", 4004, 2, 1, 2, 1);
    boxes.Clear();
    // Taken just before the call, so both look for the owner among the same windows.
    const HWND expected = vxGetSafeParentHwnd(nullptr);
    vxShowErrMessage(nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].hOwner, expected);
}

TEST_F(Messages, SetDLLErrInfoFormatsTheFamilyCodes) {
    const char* name = "clip.avi";
    // These codes have a format in q32Comm, and the caller's text is filled into it. The numbers
    // 2, 19381, 3 and 4 all differ, so two swapped fields would be noticed.
    for (int code : {4002, 4003, 4013, 4015, 4016, 4027, 5203, 5800}) {
        EXPECT_EQ(vxSetDLLErrInfo(name, code, 2, 19381, 3, 4), 1);
        char expected[512];
        std::snprintf(expected, sizeof expected, FamilyString(code).c_str(), name);
        const Recorded r = CurrentRecord();
        ASSERT_TRUE(r.bSet);
        EXPECT_EQ(r.text, expected) << code;
        // Rules out that the caller's text was stored bare, without the sentence around it.
        EXPECT_NE(r.text, name) << code;
        EXPECT_EQ(r.record.nCode, code);
        EXPECT_EQ(r.record.a, 2);
        EXPECT_EQ(r.record.nModule, 19381);
        EXPECT_EQ(r.record.b, 3);
        EXPECT_EQ(r.record.nPlace, 4);
    }
    // Most of these sit right beside a formatted code, such as 4001 and 4004 around 4002 and 4003,
    // which pins the edges of the list. 5202 does have a string, but one without a directive, so
    // the text is stored as given. Code 0 records its text too.
    for (int code : {0, 1001, 4001, 4004, 4012, 4014, 4017, 4026, 5200, 5202}) {
        vxSetDLLErrInfo(name, code, 2, 19381, 2, 1);
        EXPECT_EQ(CurrentRecord().text, name) << code;
    }
    vxSetDLLErrInfo(nullptr, 4004, 2, 19381, 2, 1);
    EXPECT_EQ(CurrentRecord().record.bTextNull, 1);
    vxSetDLLErrInfo(nullptr, 4003, 2, 19381, 2, 1);
    char expected[512];
    std::snprintf(expected, sizeof expected, FamilyString(4003).c_str(), "");
    EXPECT_EQ(CurrentRecord().text, expected) << "a null text fills as empty";
}

TEST_F(Messages, LongCallerTextIsCutToTheErrorBuffer) {
    const std::string text(5000, 'x');
    vxSetDLLErrInfo(text.c_str(), 4003, 2, 19381, 2, 1);
    const Recorded r = CurrentRecord();
    ASSERT_TRUE(r.bSet);
    EXPECT_EQ(r.record.nTextLength, 511);
    const std::string format = FamilyString(4003);
    // The caller's 5000 characters start where "%s" stood and run past the end, so whatever
    // follows the directive in the format does not appear in the result.
    const std::string prefix = format.substr(0, format.find("%s"));
    EXPECT_EQ(r.text, (prefix + text).substr(0, 511));

    vxSetDLLErrInfo(text.c_str(), 4004, 2, 19381, 2, 1);
    EXPECT_EQ(CurrentRecord().record.nTextLength, 5000) << "unformatted codes keep the text";
}

// Does not use the fixture, since its intercept would catch the call before a real box could open.
TEST(MessagesRealBox, RetryCancelPromptAnsweredByTheUser) {
    TestHostApp();
    const HWND main = TestMainFrame().m_hWnd;
    CBoxWatcher watcher([](const SeenBox&) { return IDRETRY; });
    ASSERT_TRUE(watcher.IsActive());
    EXPECT_EQ(vxShowMessage(main, 5202, 0x35), IDRETRY);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    const SeenBox& box = watcher.Seen()[0];
    EXPECT_EQ(box.text, FamilyString(5202));
    EXPECT_EQ(box.caption, "Testprogramm");
    EXPECT_EQ(box.hOwner, main);
    EXPECT_EQ(box.buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
    // System icons loaded with a null instance are shared, so equal handles mean the same icon.
    EXPECT_EQ(box.hIcon, LoadIconA(nullptr, IDI_EXCLAMATION));
    PumpPendingMessages();
}

} // namespace
