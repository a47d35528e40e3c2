// q32Comm.dll: the error record, the family strings, the error box, help requests and
// bitmaps fitted to the system colours.
#include <q32comm/q32comm.h>

#include "box_watcher.h"
#include "import_patch.h"
#include "message_box_intercept.h"
#include "sys_colour_test_ids.h"

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Finds the DLL already loaded in this process and takes no reference on it, so the handle is not
// to be freed.
HMODULE CommModule() {
    return GetModuleHandleA("q32Comm.dll");
}

// The marker keeps a missing record apart from a record whose text is empty.
std::string RecordedText() {
    C32ErrRecord record{};
    char text[8192] = {};
    return c32GetDLLErrRecord(&record, text, sizeof text) ? text : "<none>";
}

// The DLL keeps a single error record, so one left by a test would be seen by the next.
class Q32CommErrors : public ::testing::Test {
protected:
    void SetUp() override { c32ResetDLLErrInfo(); }
    void TearDown() override { c32ResetDLLErrInfo(); }
};

TEST_F(Q32CommErrors, ANewRecordReplacesTheOld) {
    // Each output may be null; the returned code alone tells whether an error is recorded, with 0
    // for none.
    EXPECT_EQ(c32GetDLLErrorInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    C32ErrRecord record{};
    EXPECT_EQ(c32GetDLLErrRecord(&record, nullptr, 0), 0);

    EXPECT_EQ(c32SetDLLErrInfo("erste", 4003, 2, 19381, 3, 7), 1);
    // Differs from the first record in each field, so a value left over from it would show.
    EXPECT_EQ(c32SetDLLErrInfo(nullptr, 1001, 5, 19386, 6, 4), 1);
    const char* pszText = "x";
    int code = 0, a = 0, module = 0, b = 0, place = 0;
    EXPECT_EQ(c32GetDLLErrorInfo(&pszText, &code, &a, &module, &b, &place), 1001);
    // This call reports a null text as an empty string, not as a null pointer. A caller who must
    // tell the two apart needs bTextNull from c32GetDLLErrRecord, checked below.
    EXPECT_STREQ(pszText, "");
    EXPECT_EQ(code, 1001);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(module, 19386);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(place, 4);

    char text[16] = "unchanged";
    ASSERT_EQ(c32GetDLLErrRecord(&record, text, sizeof text), 1);
    EXPECT_EQ(record.bTextNull, 1);
    EXPECT_EQ(record.nTextLength, 0);
    EXPECT_STREQ(text, "");

    c32ResetDLLErrInfo();
    EXPECT_EQ(c32GetDLLErrorInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(c32GetDLLErrRecord(&record, text, sizeof text), 0);
}

TEST_F(Q32CommErrors, LongTextsAreKeptWholeAndReadBackBounded) {
    const std::string longText(5000, 'a');
    ASSERT_EQ(c32SetDLLErrInfo(longText.c_str(), 4004, 2, 1, 2, 1), 1);
    C32ErrRecord record{};
    // The call is told of 8 bytes while the array has 9; the last one is a guard. 7 characters and
    // the terminator fit.
    char small[9];
    small[8] = '#';
    ASSERT_EQ(c32GetDLLErrRecord(&record, small, 8), 1);
    // The length reported is that of the stored text, not of the part copied, so a caller can
    // notice that its buffer was too small.
    EXPECT_EQ(record.nTextLength, 5000);
    EXPECT_EQ(record.bTextNull, 0);
    EXPECT_STREQ(small, "aaaaaaa");
    EXPECT_EQ(small[8], '#');
    EXPECT_EQ(RecordedText(), longText);
}

TEST(Q32CommStrings, FamilyFormatsTakeOneText) {
    for (int id : {4002, 4003, 4013, 4015, 4016, 4027, 5203, 5800}) {
        char buf[512] = {};
        ASSERT_NE(c32GetString(id, buf, sizeof buf), 0) << id;
        const std::string s = buf;
        EXPECT_NE(s.find("%s"), std::string::npos) << id << ": " << s;
        // The first and the last percent sign are the same one. The library fills these formats
        // with one text, so a second directive would read an argument that was not passed.
        EXPECT_EQ(s.find('%'), s.rfind('%')) << id << ": exactly one directive in " << s;
    }
    char buf[512] = {};
    ASSERT_NE(c32GetString(5202, buf, sizeof buf), 0);
    const std::string prompt = buf;
    // This string goes through the formatter without arguments, so any percent sign in it would do
    // harm.
    EXPECT_EQ(prompt.find('%'), std::string::npos) << "5202 is shown as a format";
    EXPECT_NE(prompt.find("Wiederholen"), std::string::npos);
    EXPECT_NE(prompt.find("Abbrechen"), std::string::npos);
    // Code page 1252: o-umlaut of "geöffnet" is one byte.
    ASSERT_NE(c32GetString(4003, buf, sizeof buf), 0);
    // The literal is split because a hex escape takes all hex digits that follow; unsplit, the two
    // letters f would be read as part of the number.
    EXPECT_NE(std::string(buf).find("ge\xF6"
                                    "ffnet"),
              std::string::npos)
        << buf;
}

TEST(Q32CommStrings, UnknownIdsAndNoRoomGiveZero) {
    // Several lie right beside an existing ID. 65536 + 4003 equals 4003 in its low 16 bits and
    // must still fail, so the ID may not be cut to 16 bits before the lookup.
    for (int id : {0, 1, 1001, 4001, 4004, 4014, 4026, 5200, 5201, 1234, 65536 + 4003, -4003}) {
        char buf[64] = "keep";
        EXPECT_EQ(c32GetString(id, buf, sizeof buf), 0) << id;
    }
    char buf[64] = "keep";
    EXPECT_EQ(c32GetString(4003, buf, 0), 0);
    // With no room, not even a terminator is written.
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(c32GetString(4003, nullptr, 64), 0);
}

TEST(Q32CommStrings, TruncatesAndTerminates) {
    char full[512] = {};
    ASSERT_NE(c32GetString(5202, full, sizeof full), 0);
    char buf[12];
    std::memset(buf, '#', sizeof buf);
    ASSERT_NE(c32GetString(5202, buf, 10), 0);
    // A size of 10 leaves 9 characters and the terminator in buf[9]; the two bytes after it must
    // keep their marks.
    EXPECT_EQ(std::string(buf), std::string(full, 9));
    EXPECT_EQ(buf[10], '#');
    EXPECT_EQ(buf[11], '#');
}

class Q32CommBox : public Q32CommErrors {};

TEST_F(Q32CommBox, ShowsTheRecordWithOwnerAndCaption) {
    CMessageBoxIntercept boxes({"q32Comm.dll"});
    ASSERT_TRUE(boxes.IsActive());
    // An invented handle is enough, because the intercepted call records the owner and opens no
    // window.
    const HWND hOwner = reinterpret_cast<HWND>(0x1234);
    const char caption[] = "Titel";
    // The request is an array of 11 pointer-sized slots. Slot 0 is the owner, slot 1 the caption,
    // and a nonzero slot 9 adds the line with code, module and place. The others stay zero here.
    DWORD_PTR request[11] = {};
    request[0] = DWORD_PTR(hOwner);
    request[1] = DWORD_PTR(caption);

    EXPECT_EQ(c32ShowMb(request), 0) << "nothing recorded: no box";
    EXPECT_TRUE(boxes.Calls().empty());

    // A recorded text is shown as it is. Without one, code 1001 has its own sentence, and 77,
    // unknown to the box, gets the general one. An empty text counts as none.
    struct Case {
        const char* pszText;
        int nCode;
        DWORD_PTR detail;
        const char* pszShown;
    } cases[] = {
        {"Die Datei x fehlt.", 4003, 1,
         "Die Datei x fehlt.\n\n(Fehler 4003, Modul 19381, Stelle 2)"},
        {"Die Datei x fehlt.", 4003, 0, "Die Datei x fehlt."},
        {nullptr, 1001, 0, "Nicht gen\xFCgend Arbeitsspeicher."},
        {"", 77, 0, "Es ist ein Fehler aufgetreten."},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        boxes.Answer({IDOK});
        c32SetDLLErrInfo(c.pszText, c.nCode, 2, 19381, 2, 2);
        request[9] = c.detail;
        EXPECT_EQ(c32ShowMb(request), IDOK);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].hOwner, hOwner);
        EXPECT_EQ(boxes.Calls()[0].caption, "Titel");
        EXPECT_EQ(boxes.Calls()[0].text, c.pszShown);
        EXPECT_EQ(boxes.Calls()[0].uType, UINT(MB_OK | MB_ICONHAND));
    }
    // The box leaves the record alone: clearing it is the caller's business.
    EXPECT_EQ(c32GetDLLErrorInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 77);
    // Error 77 is still recorded at this point, so the 0 comes from the null request and not from
    // an empty record.
    EXPECT_EQ(c32ShowMb(nullptr), 0);
}

TEST_F(Q32CommBox, ARealBoxReturnsTheButtonPressed) {
    CBoxWatcher watcher([](const SeenBox&) { return IDOK; });
    ASSERT_TRUE(watcher.IsActive());
    c32SetDLLErrInfo("Echte Box", 4003, 2, 19381, 2, 1);
    // Slot 0 stays null, so the box has no owner, and slot 9 stays 0, so the text appears without
    // the detail line.
    DWORD_PTR request[11] = {};
    request[1] = DWORD_PTR("Fehlertitel");
    EXPECT_EQ(c32ShowMb(request), IDOK);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].text, "Echte Box");
    EXPECT_EQ(watcher.Seen()[0].caption, "Fehlertitel");
    EXPECT_EQ(watcher.Seen()[0].buttons, std::vector<int>{IDOK});
    EXPECT_NE(watcher.Seen()[0].hIcon, nullptr);
}

BOOL WINAPI FakeWinHelp(HWND, LPCSTR, UINT, ULONG_PTR);
struct HelpCall {
    HWND hWnd;
    std::string file;
    UINT uCommand;
    ULONG_PTR data;
};
// Global because WinHelpA's signature has no room for a context pointer; the test empties it
// before use.
std::vector<HelpCall> s_helpCalls;
BOOL WINAPI FakeWinHelp(HWND hWnd, LPCSTR pszFile, UINT uCommand, ULONG_PTR data) {
    // The file name is copied, so it can be compared after the caller's string is gone.
    s_helpCalls.push_back({hWnd, pszFile ? pszFile : "<null>", uCommand, data});
    return TRUE;
}

TEST(Q32CommHelp, RequestsAreRecordedAndExistingFilesOpened) {
    CImportPatch patch(CommModule(), "USER32.dll", "WinHelpA",
                       reinterpret_cast<void*>(&FakeWinHelp));
    ASSERT_TRUE(patch.IsActive());
    s_helpCalls.clear();
    q32ResetHelpRequests();
    // The result is the number of requests since the reset, and the output may be null.
    EXPECT_EQ(q32GetLastHelpRequest(nullptr), 0);

    const HWND hWnd = reinterpret_cast<HWND>(0x4321);
    q32MyWinHelp(hWnd, "Z:\\nirgends\\keine.hlp", HELP_CONTEXT, 3041);
    Q32HelpRequest request{};
    ASSERT_EQ(q32GetLastHelpRequest(&request), 1);
    EXPECT_EQ(request.hWnd, hWnd);
    EXPECT_STREQ(request.szHelpFile, "Z:\\nirgends\\keine.hlp");
    EXPECT_EQ(request.uCommand, UINT(HELP_CONTEXT));
    EXPECT_EQ(request.dwData, 3041u);
    EXPECT_EQ(request.bOpened, 0);
    EXPECT_TRUE(s_helpCalls.empty()) << "a missing file is not handed to the viewer";

    // The test program's own path serves as a file sure to exist. Its contents do not matter, as
    // the faked WinHelpA opens nothing.
    char self[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
    q32MyWinHelp(hWnd, self, HELP_CONTEXT, 7);
    ASSERT_EQ(q32GetLastHelpRequest(&request), 2);
    EXPECT_EQ(request.bOpened, 1);
    ASSERT_EQ(s_helpCalls.size(), 1u);
    EXPECT_EQ(s_helpCalls[0].hWnd, hWnd);
    EXPECT_EQ(s_helpCalls[0].file, self);
    EXPECT_EQ(s_helpCalls[0].uCommand, UINT(HELP_CONTEXT));
    EXPECT_EQ(s_helpCalls[0].data, 7u);

    q32MyWinHelp(hWnd, nullptr, HELP_CONTEXT, 1);
    ASSERT_EQ(q32GetLastHelpRequest(&request), 3);
    EXPECT_EQ(request.bHelpFileNull, 1);
    // Still the one call from before: a null file name is recorded but not passed to the viewer.
    EXPECT_EQ(s_helpCalls.size(), 1u);
    q32ResetHelpRequests();
}

// Gives each of the four button colours its own value. Any other index yields RGB(1, 2, 3), which
// no expected pixel has, so asking for a wrong system colour is noticed.
DWORD WINAPI FakeSysColor(int nIndex) {
    switch (nIndex) {
    case COLOR_BTNTEXT:
        return RGB(10, 20, 30);
    case COLOR_BTNSHADOW:
        return RGB(40, 50, 60);
    case COLOR_BTNFACE:
        return RGB(70, 80, 90);
    case COLOR_BTNHIGHLIGHT:
        return RGB(100, 110, 120);
    default:
        return RGB(1, 2, 3);
    }
}

std::vector<COLORREF> ReadRow(HBITMAP hBitmap) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 6;
    // A negative height asks for top-down rows. At 32 bits a row needs no padding, so the six
    // pixels fill the array exactly.
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    DWORD pixels[6] = {};
    const handles::unique_window_dc screen(nullptr);
    const int rows = GetDIBits(screen.get(), hBitmap, 0, 1, pixels, &info, DIB_RGB_COLORS);
    EXPECT_EQ(rows, 1);
    std::vector<COLORREF> row;
    for (DWORD p : pixels) {
        // A 32-bit DIB pixel holds red in bits 16 to 23 and blue in the lowest byte, while a
        // COLORREF has them the other way round. 0x000A141E is therefore read as RGB(10, 20, 30).
        row.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
    return row;
}

TEST(Q32CommBitmap, ButtonGreysBecomeTheSystemColours) {
    CImportPatch patch(CommModule(), "USER32.dll", "GetSysColor",
                       reinterpret_cast<void*>(&FakeSysColor));
    ASSERT_TRUE(patch.IsActive());
    // The first four pixels must take the faked button colours in this order. Red and the grey 127
    // are no value FakeSysColor returns, so they have to come through the conversion unmapped.
    const std::vector<COLORREF> expected = {RGB(10, 20, 30), RGB(40, 50, 60),
                                            RGB(70, 80, 90), RGB(100, 110, 120),
                                            RGB(255, 0, 0),  RGB(127, 127, 127)};
    // Both resources must give the same row, whether their colours sit in a palette or in the
    // pixels themselves.
    for (UINT id : {IDB_TEST_SYS_COLOUR_PALETTE, IDB_TEST_SYS_COLOUR_TRUECOLOUR}) {
        const handles::unique_hbitmap bitmap(LoadSysColorBitmap(GetModuleHandleA(nullptr), id));
        ASSERT_TRUE(bitmap) << id;
        const HBITMAP hBitmap = bitmap.get();
        BITMAP bm{};
        ASSERT_TRUE(GetObjectA(hBitmap, sizeof bm, &bm));
        EXPECT_EQ(bm.bmWidth, 6);
        EXPECT_EQ(bm.bmHeight, 1);
        EXPECT_EQ(ReadRow(hBitmap), expected) << id;
    }
    EXPECT_EQ(LoadSysColorBitmap(GetModuleHandleA(nullptr), 899), nullptr);
    // The ID exists in the test program but not in q32Comm, so the lookup must stay within the
    // module it was given.
    EXPECT_EQ(LoadSysColorBitmap(CommModule(), IDB_TEST_SYS_COLOUR_PALETTE), nullptr);
}

} // namespace
