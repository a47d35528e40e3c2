// The colour filter and its notice on the library's template: what the notice shows, read
// from the real dialog, what the user's answer does to the process-wide flag, the capture
// step and the owner. The notice is answered from a timer, as a user would: clicks and keys.
#include <zevuraz/colour.h>
#include <zevuraz/frame.h>

#include "allocation_failure.h"
#include "message_box_intercept.h"
#include "message_recorder.h"
#include "test_host.h"

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// Control ids in the notice's dialog template. FindNotice recognises the notice by the presence of
// kShowNextId, so renumbering the check box would make the answerer miss the notice and leave the
// modal call waiting.
constexpr int kTextId = 3051;
constexpr int kShowNextId = 3052;

enum class Answer { OkChecked, OkUnchecked, Escape, CloseBox, None };

// A copy taken before the notice is answered, because the tests assert after the window is gone.
// The handle has two later uses: IsWindow must then fail on it, and OnTimer skips a notice it has
// already recorded.
struct SeenNotice {
    HWND hWnd = nullptr;
    HWND hOwner = nullptr;
    std::string text;
    std::string caption;
    bool bChecked = false;
};

// Finds the notice among this thread's windows once its modal loop runs, reads it and
// answers it.
class CNoticeAnswerer {
public:
    // Must exist before the call that opens the notice: that call blocks in a modal loop, whose
    // message dispatch is what runs OnTimer. With no window the requested id 0 is ignored, so
    // KillTimer needs the returned id.
    explicit CNoticeAnswerer(Answer answer, std::function<void(HWND)> onSeen = {})
        : m_answer(answer), m_onSeen(std::move(onSeen)) {
        s_pActive = this;
        m_nTimer = SetTimer(nullptr, 0, 20, &CNoticeAnswerer::OnTimer);
    }
    // KillTimer leaves a WM_TIMER that is already queued, and such a late tick must find a null
    // pointer. The pointer is cleared whoever set it, so one answerer has to be destroyed before
    // the next is built.
    ~CNoticeAnswerer() {
        KillTimer(nullptr, m_nTimer);
        s_pActive = nullptr;
    }
    int Count() const { return m_nSeen; }
    const SeenNotice& Seen() const { return m_seen; }

private:
    // lParam points at the HWND to fill, which stays null if nothing matches. The visibility test
    // passes over a notice that is still being set up.
    static BOOL CALLBACK FindNotice(HWND hWnd, LPARAM lParam) {
        if (IsWindowVisible(hWnd) && GetDlgItem(hWnd, kShowNextId) != nullptr) {
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        CNoticeAnswerer* self = s_pActive;
        HWND hNotice = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &FindNotice, LPARAM(&hNotice));
        // The timer goes on ticking while the notice closes, so a handle already recorded is
        // skipped and one notice counts once. For the same reason a second notice that got the
        // same handle value would go uncounted.
        if (self == nullptr || hNotice == nullptr || hNotice == self->m_seen.hWnd) {
            return;
        }
        ++self->m_nSeen;
        SeenNotice& s = self->m_seen;
        s.hWnd = hNotice;
        s.hOwner = GetWindow(hNotice, GW_OWNER);
        char buf[512] = "";
        GetDlgItemTextA(hNotice, kTextId, buf, sizeof buf);
        s.text = buf;
        GetWindowTextA(hNotice, buf, sizeof buf);
        s.caption = buf;
        s.bChecked = IsDlgButtonChecked(hNotice, kShowNextId) == BST_CHECKED;
        if (self->m_onSeen) {
            self->m_onSeen(hNotice);
        }
        switch (self->m_answer) {
        case Answer::OkUnchecked:
            // Sent rather than posted, so the box has changed by the time OK is clicked below.
            SendDlgItemMessageA(hNotice, kShowNextId, BM_CLICK, 0, 0);
            [[fallthrough]];
        case Answer::OkChecked:
            SendDlgItemMessageA(hNotice, IDOK, BM_CLICK, 0, 0);
            break;
        case Answer::Escape:
            // Posted to the focus window, as a real key would arrive: a dialog turns Escape into
            // Cancel while its loop retrieves messages, and a sent message would bypass that loop.
            PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
            break;
        case Answer::CloseBox:
            PostMessageA(hNotice, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case Answer::None: // what ends the notice is up to onSeen
            break;
        }
    }

    static CNoticeAnswerer* s_pActive;
    Answer m_answer;
    std::function<void(HWND)> m_onSeen; // sees the notice before it is answered
    UINT_PTR m_nTimer = 0;
    int m_nSeen = 0;
    SeenNotice m_seen;
};
CNoticeAnswerer* CNoticeAnswerer::s_pActive = nullptr;

// Expected text in the ANSI code page, to match the A functions that read the dialog; E4 is the a
// umlaut of Windows-1252. Notice(255, 0, 0, 181, 0, 0) ends in "RGB(255,0,0) => RGB(181,0,0)".
std::string Notice(int r0, int g0, int b0, int r1, int g1, int b1) {
    return "Die Farbe wurde von einem Filter ge\xE4ndert.\n\nRGB(" + std::to_string(r0) + "," +
           std::to_string(g0) + "," + std::to_string(b0) + ") => RGB(" + std::to_string(r1) + "," +
           std::to_string(g1) + "," + std::to_string(b1) + ")";
}

class ColourFilter : public ::testing::Test {
protected:
    void SetUp() override {
        TestHostApp();
        hMain = TestMainFrame().m_hWnd;
        g_bShowColorNotice = 1; // process-wide: every case starts from the state at load
    }
    // Undoes what a case may leave in shared state: the flag, the mouse capture, queued messages
    // and the framework's temporary window wrappers.
    void TearDown() override {
        g_bShowColorNotice = 1;
        ReleaseCapture();
        PumpPendingMessages();
        AfxDeleteTempMap();
    }
    HWND hMain = nullptr;
};

TEST_F(ColourFilter, PureRedShowsTheNoticeForBothStandards) {
    // COLORREF keeps red in the low byte: 0xAB0000FF has red 0xFF, or 255, and becomes 0xAB0000B5
    // with red 0xB5, or 181, under the same top byte.
    const struct {
        int nStandard;
        COLORREF crIn, crOut;
        int nNewRed;
    } cases[] = {
        {1, RGB(255, 0, 0), RGB(181, 0, 0), 181},
        {2, RGB(255, 0, 0), RGB(132, 0, 0), 132},
        // Byte 3 survives the conversion, which clears it.
        {1, 0xAB0000FFu, 0xAB0000B5u, 181},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("standard " + std::to_string(c.nStandard));
        CNoticeAnswerer answerer(Answer::OkChecked);
        COLORREF cr = c.crIn;
        EXPECT_EQ(vxColorFilter(&cr, c.nStandard, hMain, 1), 1);
        EXPECT_EQ(cr, c.crOut);
        ASSERT_EQ(answerer.Count(), 1);
        const SeenNotice& s = answerer.Seen();
        EXPECT_EQ(s.text, Notice(255, 0, 0, c.nNewRed, 0, 0));
        EXPECT_EQ(s.caption, "Testprogramm");
        EXPECT_TRUE(s.bChecked);
        EXPECT_EQ(s.hOwner, hMain);
        EXPECT_FALSE(IsWindow(s.hWnd)) << "the notice is gone when the call returns";
        EXPECT_EQ(g_bShowColorNotice, 1);
    }
}

TEST_F(ColourFilter, NoNoticeWithoutAChangeAStandardOrNotify) {
    // The result tells of the notice, not of the conversion: the last row changes red from 0xFF to
    // 0x84, that is 255 to 132, and still expects 0.
    const struct {
        const char* pszName;
        COLORREF crIn;
        int nStandard, bNotify;
        COLORREF crOut;
    } cases[] = {
        {"legal colour", 0x7F404040u, 1, 1, 0x7F404040u},
        {"standard 0", RGB(255, 0, 0), 0, 1, RGB(255, 0, 0)},
        {"standard 3", 0x12FF0000u, 3, 1, 0x12FF0000u},
        {"notify 0, still converted", 0x550000FFu, 2, 0, 0x55000084u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CNoticeAnswerer answerer(Answer::OkChecked);
        COLORREF cr = c.crIn;
        EXPECT_EQ(vxColorFilter(&cr, c.nStandard, hMain, c.bNotify), 0);
        EXPECT_EQ(cr, c.crOut);
        PumpPendingMessages();
        EXPECT_EQ(answerer.Count(), 0);
    }
    EXPECT_EQ(vxColorFilter(nullptr, 1, hMain, 1), 0);
}

TEST_F(ColourFilter, OkUncheckedTurnsTheNoticeOffForTheProcess) {
    {
        // This answerer lives in its own block because its destructor clears the static pointer
        // that the next one sets.
        CNoticeAnswerer answerer(Answer::OkUnchecked);
        COLORREF cr = RGB(255, 0, 0);
        EXPECT_EQ(vxColorFilter(&cr, 1, hMain, 1), 1);
        EXPECT_EQ(answerer.Count(), 1);
    }
    EXPECT_EQ(g_bShowColorNotice, 0);
    CNoticeAnswerer answerer(Answer::OkChecked);
    // One flag serves both standards: the notice answered under standard 1 also silences standard
    // 2, while red still becomes 181 and 132.
    for (int nStandard : {1, 2}) {
        COLORREF cr = RGB(255, 0, 0);
        EXPECT_EQ(vxColorFilter(&cr, nStandard, hMain, 1), 0);
        EXPECT_EQ(cr, nStandard == 1 ? RGB(181, 0, 0) : RGB(132, 0, 0)) << "still converted";
    }
    PumpPendingMessages();
    EXPECT_EQ(answerer.Count(), 0);
}

TEST_F(ColourFilter, CancellingLeavesTheNoticeOn) {
    for (Answer answer : {Answer::Escape, Answer::CloseBox}) {
        SCOPED_TRACE(answer == Answer::Escape ? "Escape" : "close box");
        {
            // Unchecked, then cancelled: the check box is not taken.
            CNoticeAnswerer answerer(answer, [](HWND hNotice) {
                SendDlgItemMessageA(hNotice, kShowNextId, BM_CLICK, 0, 0);
            });
            COLORREF cr = RGB(255, 0, 0);
            EXPECT_EQ(vxColorFilter(&cr, 1, hMain, 1), 1);
            EXPECT_EQ(answerer.Count(), 1);
        }
        EXPECT_EQ(g_bShowColorNotice, 1);
        // A second notice, under the other standard, proves that the flag still has its effect,
        // beyond its stored value.
        CNoticeAnswerer again(Answer::OkChecked);
        COLORREF cr = RGB(255, 0, 0);
        EXPECT_EQ(vxColorFilter(&cr, 2, hMain, 1), 1);
        EXPECT_EQ(again.Count(), 1);
    }
}

TEST_F(ColourFilter, CaptureOfTheHostIsCancelledBeforeTheNotice) {
    // A child of the host's main window, and a child of another top-level window.
    const HWND hHostChild = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20,
                                            hMain, nullptr, nullptr, nullptr);
    const HWND hOther = CreateWindowExA(0, "STATIC", "Other", WS_POPUP | WS_VISIBLE, 300, 300, 50,
                                        50, nullptr, nullptr, nullptr, nullptr);
    const HWND hOtherChild = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20,
                                             hOther, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hHostChild && hOther && hOtherChild);
    const struct {
        const char* pszName;
        HWND hCapture;
        int nCancels;
    } cases[] = {
        {"host's window", hHostChild, 1},
        {"another top-level window", hOtherChild, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CMessageRecorder rec;
        rec.Keep(WM_CANCELMODE);
        rec.Watch(c.hCapture, "capture");
        SetCapture(c.hCapture);
        ASSERT_EQ(GetCapture(), c.hCapture);
        // Starts at a value no row expects, so a callback that never ran fails the comparison.
        // Counting when the notice is first seen leaves out cancel messages that come later.
        int nCancelsBeforeNotice = -1;
        CNoticeAnswerer answerer(Answer::OkChecked, [&](HWND) {
            nCancelsBeforeNotice = rec.Count("capture", WM_CANCELMODE);
        });
        COLORREF cr = RGB(255, 0, 0);
        EXPECT_EQ(vxColorFilter(&cr, 1, hMain, 1), 1);
        EXPECT_EQ(nCancelsBeforeNotice, c.nCancels) << rec.Trace();
        ReleaseCapture();
    }
    // Destroying hOther takes its child along. The host's child needs its own call because the
    // case does not destroy the main frame.
    DestroyWindow(hOther);
    DestroyWindow(hHostChild);
}

TEST_F(ColourFilter, OwnerIsTheModalDialogOrTheMainWindow) {
    // From inside a modal framework dialog the notice comes up over that dialog.
    HWND hDialog = nullptr;
    HWND hOwnerSeen = nullptr;
    CScriptedDialog dlg(IDD_TEST_EDIT_DIALOG, nullptr, [&](CScriptedDialog& d) {
        hDialog = d.m_hWnd;
        CNoticeAnswerer answerer(Answer::OkChecked);
        COLORREF cr = RGB(255, 0, 0);
        // The window passed is the edit control, a child; the owner must come out as the dialog
        // around it.
        vxColorFilter(&cr, 1, GetDlgItem(d.m_hWnd, IDC_TEST_EDIT), 1);
        hOwnerSeen = answerer.Seen().hOwner;
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(hOwnerSeen, hDialog);
}

TEST_F(ColourFilter, ANoticeEndedByTheHostWithoutAnAnswerWasShown) {
    // The host quits while the notice is open: the notice counts as shown, and the quit
    // request still reaches the host's own loop.
    {
        // PostQuitMessage ends the notice's modal loop with WM_QUIT. The request must be in the
        // queue again for the host afterwards, exit code 37 included.
        CNoticeAnswerer answerer(Answer::None, [](HWND) { PostQuitMessage(37); });
        COLORREF cr = 0x660000FFu;
        EXPECT_EQ(vxColorFilter(&cr, 1, hMain, 1), 1);
        EXPECT_EQ(cr, 0x660000B5u);
        EXPECT_EQ(answerer.Count(), 1);
        EXPECT_FALSE(IsWindow(answerer.Seen().hWnd));
        MSG msg;
        // Removing the message also keeps it from the pump in TearDown.
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 37u);
        EXPECT_EQ(g_bShowColorNotice, 1);
    }
    // The host destroys the notice's owner, a modal dialog, while the notice is open.
    int nResult = -1;
    HWND hDialog = nullptr;
    HWND hOwnerSeen = nullptr;
    CScriptedDialog dlg(IDD_TEST_EDIT_DIALOG, nullptr, [&](CScriptedDialog& d) {
        hDialog = d.m_hWnd;
        // Windows destroys owned windows with their owner, so the notice goes down together with
        // the dialog in whose script the call is running.
        CNoticeAnswerer answerer(Answer::None,
                                 [](HWND hNotice) { DestroyWindow(GetWindow(hNotice, GW_OWNER)); });
        COLORREF cr = RGB(255, 0, 0);
        nResult = vxColorFilter(&cr, 1, GetDlgItem(d.m_hWnd, IDC_TEST_EDIT), 1);
        hOwnerSeen = answerer.Seen().hOwner;
        return IDCANCEL;
    });
    dlg.DoModal();
    EXPECT_EQ(hOwnerSeen, hDialog);
    EXPECT_FALSE(IsWindow(hDialog));
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(g_bShowColorNotice, 1);
}

// A CBT hook that refuses the notice's window: DoModal fails.
LRESULT CALLBACK RefuseDialogs(int nCode, WPARAM wParam, LPARAM lParam) {
    // HCBT_CREATEWND comes before the creation is complete, and a nonzero return makes it fail.
    // 32770 is the atom of the system's dialog class; other windows go on to the next hook.
    if (nCode == HCBT_CREATEWND) {
        const auto* pCreate = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
        if (pCreate->lpcs->lpszClass == MAKEINTATOM(32770)) {
            return 1;
        }
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST_F(ColourFilter, ANoticeThatCannotBeCreatedIsNotReportedAsShown) {
    handles::unique_hhook refuse(
        SetWindowsHookExA(WH_CBT, &RefuseDialogs, nullptr, GetCurrentThreadId()));
    ASSERT_TRUE(refuse);
    COLORREF cr = 0x330000FFu;
    const int nResult = vxColorFilter(&cr, 1, hMain, 1);
    refuse.reset();
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(cr, 0x330000B5u);
    EXPECT_EQ(g_bShowColorNotice, 1);
}

TEST_F(ColourFilter, OutOfFrameworkMemoryTheResultSaysWhetherANoticeWasSeen) {
    COLORREF cr = 0;
    int nResult = -1;
    std::optional<CNoticeAnswerer> answerer;
    // A handler of the notice that runs out reports it in the framework's box.
    CMessageBoxIntercept frameworkBoxes{"winframe.dll"};
    ASSERT_TRUE(frameworkBoxes.IsActive());
    // The functions prepare a run, make the call and check the outcome. A failure may strike
    // before or after the notice is visible, so the expected result follows the answerer's count,
    // while the colour must be converted each time.
    const int nFailed = FailEachAllocationInTurn(
        [&] {
            cr = 0x440000FFu;
            answerer.emplace(Answer::OkChecked); // a fresh one: window handles are reused
        },
        [&] { nResult = vxColorFilter(&cr, 1, hMain, 1); },
        [&] {
            EXPECT_EQ(nResult, answerer->Count() > 0 ? 1 : 0);
            EXPECT_EQ(cr, 0x440000B5u);
            EXPECT_EQ(g_bShowColorNotice, 1);
        });
    EXPECT_GE(nFailed, 1);
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(answerer->Count(), 1);
}

} // namespace
