// What a person sees of the dialogs that the library raises or that a host derives from its
// classes: each one, standing wholly over the host's main frame, must be on the X server's
// screen with its own pixels, not black and not what lies beneath it. The screen is read
// with one XGetImage of the root window (x_screen_grab); `xwd -root` showed exactly these
// dialogs black (dialog_black_in_xwd/).
#include <zevuraz/colour.h>
#include <zevuraz/dialogs.h>
#include <zevuraz/qdialog.h>
#include <zevuraz/timecode.h>

#include "common_controls.h"
#include "demo_x_screen.h"
#include "dialog_test_ids.h"
#include "test_host.h"
#include "timecode_host_dialog.h"

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr double kShown = 0.9; // of the window's own pixels on the screen
constexpr double kFace = 0.5;  // of its pixels on the screen in the face colour (about 0.75)
constexpr DWORD kShownTimeoutMs = 5000;

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Centres the window over the main frame; true when it then lies wholly over it.
bool PlaceOverMainFrame(HWND hWnd) {
    RECT frame, rc;
    GetWindowRect(TestMainFrame().m_hWnd, &frame);
    GetWindowRect(hWnd, &rc);
    const int x = (frame.left + frame.right - (rc.right - rc.left)) / 2;
    const int y = (frame.top + frame.bottom - (rc.bottom - rc.top)) / 2;
    SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(hWnd, &rc);
    return Contains(frame, rc);
}

struct ScreenCheck {
    std::string caption; // empty: no dialog was seen
    bool bOverFrame = false;
    double share = 0; // of its own pixels on the screen
    double face = 0;  // of the screen's pixels where it stands in the face colour
};

// A window that never painted holds black or garbage, and so does the screen then: its face
// colour shows that it painted.
double FaceShare(HWND hWnd) {
    RECT rc;
    PngImage shown;
    if (!GetWindowRect(hWnd, &rc) || !ReadScreen(rc, &shown))
        return 0;
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    const DWORD face = DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c);
    size_t n = 0;
    for (DWORD p : shown.pixels)
        n += p == face;
    return double(n) / double(shown.pixels.size());
}

ScreenCheck CheckOnScreen(HWND hWnd) {
    ScreenCheck check;
    char caption[128] = {};
    GetWindowTextA(hWnd, caption, sizeof caption);
    check.caption = caption;
    check.bOverFrame = PlaceOverMainFrame(hWnd);
    check.share = WaitUntilOnScreen(hWnd, kShown, kShownTimeoutMs);
    check.face = FaceShare(hWnd);
    return check;
}

// The person at the screen: the first dialog activated on this thread is looked at once its
// modal loop runs, then cancelled.
class CScreenWatcher {
public:
    CScreenWatcher() {
        s_pActive = this;
        m_hook.reset(SetWindowsHookExA(WH_CBT, &OnCbt, nullptr, GetCurrentThreadId()));
    }
    ~CScreenWatcher() { s_pActive = nullptr; }
    CScreenWatcher(const CScreenWatcher&) = delete;
    CScreenWatcher& operator=(const CScreenWatcher&) = delete;

    const ScreenCheck& Check() const { return m_check; }

private:
    static LRESULT CALLBACK OnCbt(int nCode, WPARAM wParam, LPARAM lParam) {
        if (nCode == HCBT_ACTIVATE && s_pActive && !s_pActive->m_hSeen) {
            const HWND hWnd = reinterpret_cast<HWND>(wParam);
            char cls[16] = {};
            GetClassNameA(hWnd, cls, sizeof cls);
            if (lstrcmpA(cls, "#32770") == 0) {
                s_pActive->m_hSeen = hWnd;
                SetTimer(hWnd, 1, 30, &OnTimer);
            }
        }
        return CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    static void CALLBACK OnTimer(HWND hWnd, UINT, UINT_PTR idTimer, DWORD) {
        KillTimer(hWnd, idTimer);
        if (s_pActive)
            s_pActive->m_check = CheckOnScreen(hWnd);
        PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hWnd, IDCANCEL)));
    }

    static CScreenWatcher* s_pActive;
    handles::unique_hhook m_hook;
    HWND m_hSeen = nullptr;
    ScreenCheck m_check;
};

CScreenWatcher* CScreenWatcher::s_pActive = nullptr;

// A host's settings dialog on the library's base dialog, its fields filled by the library.
class CSettingsDialog : public CqDialog {
public:
    CSettingsDialog() : CqDialog(UINT(IDD_TEST_SETTINGS_DIALOG), &TestMainFrame()) {}

    BOOL OnInitDialog() override {
        CqDialog::OnInitDialog();
        vxSetDlgItemInt(m_hWnd, IDC_TEST_SPIN_EDIT, IDC_TEST_SPIN, 16, 4096, 720, 1);
        SetDlgItemTextA(m_hWnd, IDC_TEST_PLAIN_EDIT, "25");
        return TRUE;
    }
};

struct DialogCase {
    const char* name;
    const char* caption; // the dialog's own: the check looked at the right window
    std::function<void()> open;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogOnScreen : public testing::TestWithParam<DialogCase> {};

TEST_P(DialogOnScreen, StandsOverTheMainFrameWithItsOwnPixels) {
    ASSERT_TRUE(LoadUpDownControl());
    UpdateWindow(TestMainFrame().m_hWnd);
    ScreenCheck check;
    {
        const CScreenWatcher watcher;
        GetParam().open();
        check = watcher.Check();
    }
    ASSERT_EQ(check.caption, GetParam().caption) << "no such dialog was seen";
    EXPECT_TRUE(check.bOverFrame);
    EXPECT_GE(check.share, kShown)
        << "the screen shows " << int(check.share * 100) << " % of the dialog's own pixels";
    EXPECT_GE(check.face, kFace) << "its face colour covers " << int(check.face * 100) << " %";
}

const DialogCase kDialogs[] = {
    {"BaseDialogWithFieldsAndHelp", "Einstellungen", [] { CSettingsDialog().DoModal(); }},
    {"TimeCodeDialogWithEditTCAndSpin", "Startzeit",
     [] { CWiredTimeCodeDialog(1830, 29.97, 0, 18000).DoModal(); }},
    {"ColourNotice", "Testprogramm",
     [] {
         COLORREF cr = RGB(255, 0, 0);
         vxColorFilter(&cr, 1, TestMainFrame().m_hWnd, 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogOnScreen, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FloatingBarOnScreen, StandsOverItsFrameWithItsOwnPixels) {
    CFrameWnd frame;
    const RECT place = {0, 0, 400, 300};
    ASSERT_TRUE(frame.Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, &place));
    frame.EnableDocking(CBRS_ALIGN_ANY);
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    const UINT ids[] = {100, ID_SEPARATOR, 200, 300};
    ASSERT_TRUE(bar.SetButtons(ids, 4));
    bar.SetButtonText(0, "Eins");
    bar.SetButtonText(2, "Zwei");
    bar.SetButtonText(3, "Drei");
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame.FloatControlBar(&bar, POINT{120, 120});
    ASSERT_TRUE(bar.IsFloating());
    const HWND hFloat = bar.GetDockingFrame()->m_hWnd;
    RECT rcFrame, rcFloat;
    GetWindowRect(frame.m_hWnd, &rcFrame);
    GetWindowRect(hFloat, &rcFloat);
    EXPECT_TRUE(Contains(rcFrame, rcFloat));
    const double share = WaitUntilOnScreen(hFloat, kShown, kShownTimeoutMs);
    EXPECT_GE(share, kShown) << "the screen shows " << int(share * 100)
                             << " % of the floating bar's own pixels";
    const double face = FaceShare(hFloat);
    EXPECT_GE(face, kFace) << "its face colour covers " << int(face * 100) << " %";
    frame.DestroyWindow();
}

} // namespace
