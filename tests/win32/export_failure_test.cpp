// The library's exports and class members when the framework's memory runs out: each
// framework allocation of a call fails in turn, and every such run gives the failure
// value and leaves the caller's objects as they were; no exception reaches the host.
#include <zevuraz/cmdline.h>
#include <zevuraz/colour.h>
#include <zevuraz/dialogs.h>
#include <zevuraz/display.h>
#include <zevuraz/frame.h>
#include <zevuraz/timecode.h>

#include "allocation_failure.h"
#include "test_host.h"

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// FailEachAllocationInTurn takes three steps: the first sets the starting state of a run, the
// second makes the call, the third checks what a failed run left behind. What the last, successful
// run produced is still there afterwards. At 25 frames a second, 90061 frames are 3602 seconds and
// 11 frames, so 01:00:02:11.
TEST(ExportFailure, TimeCodeTextLeavesTheStringAsItWas) {
    CString text;
    const int nFailed = FailEachAllocationInTurn(
        [&] { text = "before"; }, [&] { vxTimeCodeGetString(&text, 90061, 25.0, 0); },
        [&] { EXPECT_EQ(text, "before"); });
    // At zero no failure would have been tried and the check inside never run.
    EXPECT_GE(nFailed, 1);
    EXPECT_EQ(text, "01:00:02:11");
}

const char kCommandLine[] = "a.ext \"b c.ext\" d.ext";

TEST(ExportFailure, CommandLineParseWritesNothing) {
    char buffer[sizeof kCommandLine];
    // Starts at -1, so that the 0 checked after a failure can only come from the call.
    int nResult = -1;
    char ext[] = "ext";
    const int nFailed =
        FailEachAllocationInTurn([&] { std::memcpy(buffer, kCommandLine, sizeof buffer); },
                                 [&] { nResult = zevUrazandLineFileParsing(buffer, ext); },
                                 [&] {
                                     EXPECT_EQ(nResult, 0);
                                     EXPECT_EQ(std::memcmp(buffer, kCommandLine, sizeof buffer), 0);
                                 });
    EXPECT_GE(nFailed, 1);
    EXPECT_EQ(nResult, 3);
    // The names are packed to the front of the caller's buffer, without quotes and each with its
    // own null: 6 + 8 + 6 = 20 bytes. The length is given on both sides because a string built
    // without it would end at the first null.
    EXPECT_EQ(std::string(buffer, 20), std::string("a.ext\0b c.ext\0d.ext\0", 20));
}

// The names collect in the parser over several calls, and a failed call must not leave some of its
// names behind: the count stays at 1, then at 3.
TEST(ExportFailure, ParserMembersKeepTheirNames) {
    char ext[] = "ext";
    CCmdLineParser parser;
    ASSERT_EQ(parser.fnParsingToken(CString("first.ext"), ext), 1);

    // The token is the caller's copy, made before the call.
    CString token;
    int nResult = -1;
    int nFailed =
        FailEachAllocationInTurn([&] { token = "x.ext y.ext"; },
                                 [&] { nResult = parser.fnParsingToken(std::move(token), ext); },
                                 [&] {
                                     EXPECT_EQ(nResult, 0);
                                     EXPECT_EQ(parser.m_arrFileNames.GetSize(), 1);
                                 });
    EXPECT_GE(nFailed, 1);
    EXPECT_EQ(nResult, 2);
    ASSERT_EQ(parser.m_arrFileNames.GetSize(), 3);

    char buffer[64];
    nFailed =
        FailEachAllocationInTurn([&] { std::memcpy(buffer, kCommandLine, sizeof kCommandLine); },
                                 [&] { nResult = parser.fnCommandLineFileParsing(buffer, ext); },
                                 [&] {
                                     EXPECT_EQ(nResult, 0);
                                     EXPECT_EQ(parser.m_arrFileNames.GetSize(), 3);
                                     EXPECT_STREQ(buffer, kCommandLine);
                                 });
    EXPECT_GE(nFailed, 1);
    // fnParsingToken returned the 2 names it added; this call returns the number of names now
    // held, 3 + 3.
    EXPECT_EQ(nResult, 6);
    EXPECT_EQ(parser.m_arrFileNames[5], "d.ext");
}

// Success and failure give different windows here. hForeign has no owner, so it is its own
// top-level window and the result when all goes well; a failed walk gives the main window instead.
TEST(ExportFailure, SafeParentFallsBackToTheMainWindow) {
    const HWND hMain = TestMainFrame().m_hWnd;
    const HWND hForeign = CreateWindowExA(WS_EX_DLGMODALFRAME, "STATIC", "Foreign", WS_POPUP, 0, 0,
                                          20, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hForeign, nullptr);
    HWND hResult = nullptr;
    // The walk makes a window object for the foreign window each time its map is empty.
    const int nFailed = FailEachAllocationInTurn([] { AfxDeleteTempMap(); },
                                                 [&] { hResult = vxGetSafeParentHwnd(hForeign); },
                                                 [&] { EXPECT_EQ(hResult, hMain); });
    EXPECT_GE(nFailed, 1);
    EXPECT_EQ(hResult, hForeign);
    // The map is emptied after this, so that no later test finds the old window object under a
    // handle that Windows may have given out again.
    DestroyWindow(hForeign);
    AfxDeleteTempMap();
}

// The fields have the IDs 100 to 103. When an allocation fails part of the way, the hour is
// already set in the object, while the last field still shows its old text.
TEST(ExportFailure, TimeCodeRedisplayKeepsTheFieldsAndResetsItsFlag) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Fields", WS_OVERLAPPEDWINDOW, 0, 0, 200, 60, nullptr,
                                nullptr));
    for (int i = 0; i < 4; ++i) {
        CreateWindowExA(0, "EDIT", "--", WS_CHILD, 10 + 40 * i, 10, 30, 20, parent.m_hWnd,
                        reinterpret_cast<HMENU>(INT_PTR(100 + i)), nullptr, nullptr);
    }
    CTimeCode tc;
    tc.m_pParent = &parent;
    tc.m_nEdits = 4;
    tc.m_nFirstEditID = 100;
    // Each field's window object takes allocations of its own: the last field's are last.
    char szLast[8] = "";
    const int nFailed = FailEachAllocationInTurn(
        [&] {
            // Without this the window objects of the previous run could be found again, and there
            // would be fewer allocations to fail.
            AfxDeleteTempMap();
            for (int i = 0; i < 4; ++i) {
                SetDlgItemTextA(parent.m_hWnd, 100 + i, "--");
            }
        },
        [&] { tc.fnSetIndex(90061, 25.0, 1); },
        [&] {
            EXPECT_EQ(tc.m_bUpdating, 0);
            EXPECT_EQ(tc.m_nHour, 1) << "the value is set before the fields are written";
            GetDlgItemTextA(parent.m_hWnd, 103, szLast, sizeof szLast);
            EXPECT_STREQ(szLast, "--");
        });
    // One window object for each of the four fields is the least that can fail.
    EXPECT_GE(nFailed, 4);
    GetDlgItemTextA(parent.m_hWnd, 103, szLast, sizeof szLast);
    EXPECT_STREQ(szLast, "11");
    parent.DestroyWindow();
    AfxDeleteTempMap();
}

TEST(ExportFailure, NumericFieldsKeepTheCallersValue) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_EDIT_DIALOG, &TestMainFrame()));
    const HWND hEdit = GetDlgItem(dlg.m_hWnd, IDC_TEST_EDIT);
    SetWindowTextA(hEdit, " 1.5 ");
    double dValue = 0;
    int nResult = -1;
    int nFailed = FailEachAllocationInTurn(
        [&] {
            AfxDeleteTempMap();
            // -1 lies outside the range 0 to 10, so it cannot be mistaken for a value the call
            // accepted.
            dValue = -1;
        },
        [&] { nResult = vxGetDlgItemFloat(&dlg, IDC_TEST_EDIT, &dValue, 0, 10, 0, 0); },
        [&] {
            EXPECT_EQ(nResult, 0);
            EXPECT_EQ(dValue, -1);
        });
    EXPECT_GE(nFailed, 1);
    EXPECT_NE(nResult, 0);
    EXPECT_EQ(dValue, 1.5);

    // The dialog is hidden, so the check passes without reading the field.
    nFailed = FailEachAllocationInTurn(
        [&] {
            AfxDeleteTempMap();
            dValue = -1;
        },
        [&] { nResult = vxDBDataCheck(&dlg, IDC_TEST_EDIT, &dValue, 0, 10, 0, 0); },
        [&] {
            EXPECT_EQ(nResult, 0);
            EXPECT_EQ(dValue, -1);
        });
    EXPECT_GE(nFailed, 1);
    EXPECT_EQ(nResult, 1);

    // The last part goes the other way and writes the field, which must keep its x until a run
    // succeeds in putting 7 there.
    char szText[16] = "";
    nFailed = FailEachAllocationInTurn(
        [&] {
            AfxDeleteTempMap();
            SetWindowTextA(hEdit, "x");
        },
        [&] { vxSetDlgItemInt(dlg.m_hWnd, IDC_TEST_EDIT, 0, 0, 10, 7, 1); },
        [&] {
            GetWindowTextA(hEdit, szText, sizeof szText);
            EXPECT_STREQ(szText, "x");
        });
    EXPECT_GE(nFailed, 1);
    GetWindowTextA(hEdit, szText, sizeof szText);
    EXPECT_STREQ(szText, "7");
    dlg.DestroyWindow();
    AfxDeleteTempMap();
}

// Dialog boxes of this thread are refused at creation: the notice never needs an answer.
LRESULT CALLBACK RefuseDialogs(int nCode, WPARAM wParam, LPARAM lParam) {
    // A nonzero answer to HCBT_CREATEWND stops the creation. The class of a standard dialog box is
    // the atom 32770, held in the pointer itself, so it is compared as a value and must not be
    // read as a string.
    if (nCode == HCBT_CREATEWND &&
        reinterpret_cast<const CBT_CREATEWNDA*>(lParam)->lpcs->lpszClass == MAKEINTATOM(32770)) {
        return 1;
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST(ExportFailure, ColourFilterKeepsTheLegalColourWithoutANotice) {
    TestMainFrame();
    // A foreign window holds the mouse capture: its window object is made on the way.
    const HWND hForeign = CreateWindowExA(WS_EX_DLGMODALFRAME, "STATIC", "Foreign", WS_POPUP, 0, 0,
                                          20, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hForeign, nullptr);
    // The hook belongs to this thread alone and is removed when refuse goes out of scope, also
    // when an assertion leaves the test early.
    const handles::unique_hhook refuse(
        SetWindowsHookExA(WH_CBT, &RefuseDialogs, nullptr, GetCurrentThreadId()));
    ASSERT_TRUE(refuse);
    COLORREF cr = 0;
    int nResult = -1;
    const int nFailed = FailEachAllocationInTurn(
        [&] {
            AfxDeleteTempMap();
            SetCapture(hForeign);
            cr = 0x330000FFu;
        },
        [&] { nResult = vxColorFilter(&cr, 1, hForeign, 1); },
        [&] {
            EXPECT_EQ(nResult, 0);
            // Only the red byte changes, from FF (255) to B5 (181); the top byte 33 comes through
            // as it was.
            EXPECT_EQ(cr, 0x330000B5u);
            EXPECT_EQ(g_bShowColorNotice, 1);
        });
    EXPECT_GE(nFailed, 1);
    EXPECT_EQ(nResult, 0) << "the refused notice was seen by nobody";
    ReleaseCapture();
    DestroyWindow(hForeign);
    AfxDeleteTempMap();
}

// The call returns 1 when it ran to its end and 0 when an allocation failed on the way. Each run
// starts with an empty map, so the object for the foreign dialog has to be made again.
TEST(ExportFailure, PaletteRepaintStopsWithoutThrowing) {
    // A foreign dialog frame owned by the host's main window is one of the host's dialogs.
    const HWND hForeign =
        CreateWindowExA(WS_EX_DLGMODALFRAME, "STATIC", "Foreign dialog", WS_POPUP, 0, 0, 20, 20,
                        TestMainFrame().m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(hForeign, nullptr);
    int nResult = -1;
    const int nFailed = FailEachAllocationInTurn([] { AfxDeleteTempMap(); },
                                                 [&] { nResult = vxPaletteChangeForDialogs(); },
                                                 [&] { EXPECT_EQ(nResult, 0); });
    EXPECT_GE(nFailed, 1);
    EXPECT_EQ(nResult, 1);
    DestroyWindow(hForeign);
    AfxDeleteTempMap();
}

} // namespace
