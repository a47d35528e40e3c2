// What a person sees of the windows that the library raises or that a host derives from its
// classes, and of the system's boxes in a German host: each one must be on the X server's
// screen with its own pixels, not black and not what lies beneath it; its German words must
// be there to read (tesseract reads them off the screen, umlauts included), and its close
// button must show its cross, not a letter of a missing symbol font. Host dialogs stand over
// the host's main frame where the framework puts them. The screen is read with XGetImage of
// the root window (x_screen_grab); `xwd -root` showed exactly these dialogs black
// (dialog_black_in_xwd/).
#include <zevuraz/colour.h>
#include <zevuraz/dialogs.h>
#include <zevuraz/messages.h>
#include <zevuraz/qdialog.h>
#include <zevuraz/timecode.h>

#include "common_controls.h"
#include "demo_x_screen.h"
#include "dialog_test_ids.h"
#include "test_host.h"
#include "timecode_dialog_ids.h"
#include "timecode_host_dialog.h"

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kShown = 0.9; // of the window's own pixels on the screen
constexpr double kFace = 0.5;  // of its pixels on the screen in the face colour (about 0.75)
constexpr DWORD kShownTimeoutMs = 5000;
constexpr double kSettled = 1.0; // of its own pixels, before its words are read
constexpr DWORD kSettleTimeoutMs = 2000;

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool OverMainFrame(HWND hWnd) {
    RECT frame, rc;
    GetWindowRect(TestMainFrame().m_hWnd, &frame);
    GetWindowRect(hWnd, &rc);
    return Contains(frame, rc);
}

// A text the window shows: in the child control nID, or in its caption.
constexpr int kCaption = -1;
struct ShownText {
    int nID;
    const char* text; // code page 1252
};

// Characters that the reader must get right: a text that lost its umlauts is not the text.
bool MustMatch(unsigned char c) {
    return c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xDF;
}

// Letter case, which the reader often misses in small fonts, does not count (code page 1252).
unsigned char Folded(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? c + 0x20 : c;
}

std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool bSpace = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!bSpace)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Whether the reader's text holds the expected one, with as many slips as one character in
// six (a reader takes "(" for "I", "V" for "Y" or "8" for "3" in small screen fonts), none of
// them on an umlaut or "ß": the fewest edits that turn some stretch of seen into expected.
bool ReadsAs(const std::string& seenText, const std::string& expectedText) {
    const std::string seen = OneLine(seenText), expected = OneLine(expectedText);
    const size_t m = expected.size();
    const int budget = int(m / 6), never = budget + 1;
    // edits[i]: fewest edits that turn a stretch of seen ending here into expected[0, i).
    std::vector<int> edits(m + 1), next(m + 1);
    const auto slip = [&](size_t i) {
        return MustMatch(static_cast<unsigned char>(expected[i - 1])) ? never : 1;
    };
    edits[0] = 0;
    for (size_t i = 1; i <= m; ++i)
        edits[i] = std::min(edits[i - 1] + slip(i), never);
    bool bFound = edits[m] <= budget;
    for (char c : seen) {
        next[0] = 0;
        for (size_t i = 1; i <= m; ++i) {
            const bool bSame = Folded(static_cast<unsigned char>(c)) ==
                               Folded(static_cast<unsigned char>(expected[i - 1]));
            const int replaced = edits[i - 1] + (bSame ? 0 : slip(i));
            next[i] = std::min({replaced, edits[i] + 1, next[i - 1] + slip(i), never});
        }
        edits.swap(next);
        bFound = bFound || edits[m] <= budget;
    }
    return bFound;
}

TEST(ScreenWords, ReadingSlipsPassButOtherWordsUmlautsAndNumbersDoNot) {
    struct Case {
        const char* seen;
        const char* expected;
        bool bReads;
    } const cases[] = {
        {"| Wiederholen |", "Wiederholen", true},
        {"wiederholen", "Wiederholen", true},
        {"ZEYURAZ Demo", "ZEVURAZ Demo", true},
        {"A RGBI(255,0,0) => RGBI181,0,0)", "RGB(255,0,0) => RGB(181,0,0)", true},
        {"Die Farbe wurde von einem Filter ge\xE4ndert.",
         "Die Farbe wurde von einem Filter ge\xE4ndert.", true},
        {"Die Farbe wurde von einem Filter geandert.",
         "Die Farbe wurde von einem Filter ge\xE4ndert.", false},
        {"ja", "Ja", true},
        {"\xE4nderungen", "\xC4nderungen", true},
        {"Retry", "Wiederholen", false},
        {"Cancel", "Abbrechen", false},
        {"Yes", "Ja", false},
        {"", "OK", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadsAs(c.seen, c.expected), c.bReads)
            << "\"" << c.seen << "\" as \"" << c.expected << "\"";
    }
}

// The caption bar's rectangle on the screen, from the window's frame and the system's sizes.
RECT CaptionRect(HWND hWnd) {
    RECT rc, client;
    GetWindowRect(hWnd, &rc);
    GetClientRect(hWnd, &client);
    const int border = (rc.right - rc.left - (client.right - client.left)) / 2;
    return {rc.left + border, rc.top + border, rc.right - border,
            rc.top + border + GetSystemMetrics(SM_CYCAPTION) - 1};
}

RECT TextRect(HWND hWnd, int nID) {
    RECT rc = {};
    if (nID == kCaption) {
        rc = CaptionRect(hWnd);
        rc.right -= 3 * GetSystemMetrics(SM_CXSIZE); // the caption buttons
    } else if (const HWND hItem = GetDlgItem(hWnd, nID)) {
        // Inside its frame: the reader takes frame lines for letters. A push button draws its
        // edges, its default frame and its focus frame in its client area.
        GetClientRect(hItem, &rc);
        MapWindowPoints(hItem, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        char cls[16] = {};
        GetClassNameA(hItem, cls, sizeof cls);
        const LONG type = GetWindowLongA(hItem, GWL_STYLE) & BS_TYPEMASK;
        if (lstrcmpiA(cls, "Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)) {
            InflateRect(&rc, -4, -4);
        }
    }
    return rc;
}

// The close button shows a cross drawn in the symbol font: its dark pixels are symmetric
// left to right and top to bottom. The letter "r", which a missing font leaves there, is not.
bool CloseButtonShowsACross(HWND hWnd) {
    const RECT caption = CaptionRect(hWnd);
    const int inset = 2;
    const RECT button = {caption.right - GetSystemMetrics(SM_CXSIZE) + inset, caption.top + inset,
                         caption.right - inset, caption.bottom - inset};
    PngImage shown;
    if (!ReadScreen(button, &shown))
        return false;
    std::vector<POINT> dark;
    for (UINT y = 0; y < shown.height; ++y) {
        for (UINT x = 0; x < shown.width; ++x) {
            const DWORD p = shown.pixels[y * shown.width + x];
            const int luma =
                (299 * int(p >> 16 & 0xFF) + 587 * int(p >> 8 & 0xFF) + 114 * int(p & 0xFF)) / 1000;
            if (luma < 100)
                dark.push_back({LONG(x), LONG(y)});
        }
    }
    if (dark.empty())
        return false;
    RECT box = {dark[0].x, dark[0].y, dark[0].x, dark[0].y};
    for (const POINT& p : dark) {
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
               std::max(box.bottom, p.y)};
    }
    const auto isDark = [&](LONG x, LONG y) {
        return std::any_of(dark.begin(), dark.end(),
                           [&](const POINT& p) { return p.x == x && p.y == y; });
    };
    size_t mirroredAcross = 0, mirroredDown = 0;
    for (const POINT& p : dark) {
        mirroredAcross += isDark(box.left + box.right - p.x, p.y);
        mirroredDown += isDark(p.x, box.top + box.bottom - p.y);
    }
    return box.right - box.left >= 4 && box.bottom - box.top >= 4 &&
           mirroredAcross * 10 >= dark.size() * 8 && mirroredDown * 10 >= dark.size() * 8;
}

struct ScreenCheck {
    std::string caption; // empty: no window was seen
    bool bOverFrame = false;
    double share = 0;              // of its own pixels on the screen
    double face = 0;               // of the screen's pixels where it stands in the face colour
    std::vector<std::string> read; // what the screen shows of each expected text
    bool bCross = false;           // its close button shows a cross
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

ScreenCheck CheckOnScreen(HWND hWnd, const std::vector<ShownText>& texts) {
    ScreenCheck check;
    char caption[128] = {};
    GetWindowTextA(hWnd, caption, sizeof caption);
    check.caption = caption;
    check.bOverFrame = OverMainFrame(hWnd);
    check.share = WaitUntilOnScreen(hWnd, kShown, kShownTimeoutMs);
    // The words are read once the screen shows all of the window: at 99.9 % the help button's
    // label was still missing from the screen now and then. Should something blink, this waits
    // a little longer and reads what it finds.
    if (check.share >= kShown)
        check.share = WaitUntilOnScreen(hWnd, kSettled, kSettleTimeoutMs);
    check.face = FaceShare(hWnd);
    std::vector<RECT> rects;
    for (const ShownText& t : texts)
        rects.push_back(TextRect(hWnd, t.nID));
    if (!ReadScreenWords(rects, &check.read))
        check.read.assign(texts.size(), "<the screen could not be read>");
    check.bCross = CloseButtonShowsACross(hWnd);
    return check;
}

// The person at the screen: the first dialog or box activated on this thread is looked at
// once its modal loop runs, then answered with nAnswer.
class CScreenWatcher {
public:
    CScreenWatcher(std::vector<ShownText> texts, int nAnswer)
        : m_texts(std::move(texts)), m_nAnswer(nAnswer) {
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
        if (!s_pActive)
            return;
        s_pActive->m_check = CheckOnScreen(hWnd, s_pActive->m_texts);
        const int nAnswer = s_pActive->m_nAnswer;
        // Sent, not posted: under 64-bit Wine a posted answer to the time code dialog, when
        // it was the process's first dialog, never reached the dialog's command handler.
        SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nAnswer, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hWnd, nAnswer)));
    }

    static CScreenWatcher* s_pActive;
    handles::unique_hhook m_hook;
    std::vector<ShownText> m_texts;
    int m_nAnswer;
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

struct WindowCase {
    const char* name;
    const char* caption; // the window's own: the check looked at the right window
    bool bOverFrame;     // a host dialog: it stands over the main frame
    std::vector<ShownText> texts;
    int nAnswer; // the button that closes it
    std::function<void()> open;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowOnScreen : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowOnScreen, ShowsItsOwnPixelsItsGermanWordsAndItsCloseButton) {
    ASSERT_TRUE(LoadUpDownControl());
    UpdateWindow(TestMainFrame().m_hWnd);
    const WindowCase& c = GetParam();
    ScreenCheck check;
    {
        const CScreenWatcher watcher(c.texts, c.nAnswer);
        c.open();
        check = watcher.Check();
    }
    ASSERT_EQ(check.caption, c.caption) << "no such window was seen";
    if (c.bOverFrame) {
        EXPECT_TRUE(check.bOverFrame) << "it does not stand over the main frame";
    }
    EXPECT_GE(check.share, kShown)
        << "the screen shows " << int(check.share * 100) << " % of the window's own pixels";
    EXPECT_GE(check.face, kFace) << "its face colour covers " << int(check.face * 100) << " %";
    ASSERT_EQ(check.read.size(), c.texts.size());
    for (size_t i = 0; i < c.texts.size(); ++i) {
        EXPECT_TRUE(ReadsAs(check.read[i], c.texts[i].text))
            << (c.texts[i].nID == kCaption ? std::string("caption")
                                           : "control " + std::to_string(c.texts[i].nID))
            << " should read \"" << c.texts[i].text << "\"; the screen shows \"" << check.read[i]
            << "\"";
    }
    EXPECT_TRUE(check.bCross) << "the close button shows no cross (Wine's Marlett font missing?)";
}

// The library's own texts as its string table holds them, filled in.
const char kNoticeText[] =
    "Die Farbe wurde von einem Filter ge\xE4ndert.\n\nRGB(255,0,0) => RGB(181,0,0)";
const char kMemoryText[] = "Nicht gen\xFCgend Arbeitsspeicher.\nSchlie\xDF"
                           "en Sie andere Anwendungen und klicken Sie auf";

const WindowCase kWindows[] = {
    {"BaseDialogWithFieldsAndHelp",
     "Einstellungen",
     true,
     {{kCaption, "Einstellungen"},
      {IDC_TEST_SPIN_EDIT, "720"},
      {IDC_TEST_PLAIN_EDIT, "25"},
      {IDOK, "OK"},
      {IDCANCEL, "Abbrechen"},
      {IDC_TEST_HELP, "Hilfe"}},
     IDCANCEL,
     [] { CSettingsDialog().DoModal(); }},
    {"TimeCodeDialogWithEditTCAndSpin",
     "Startzeit",
     true,
     {{kCaption, "Startzeit"},
      {IDC_TC_FIRST_EDIT + 1, "01"},
      {IDC_TC_FIRST_COMPANION, "Beginn"},
      {IDC_TC_FIRST_COMPANION + 1, "Jetzt"},
      {IDC_TC_OTHER, "Anderes"},
      {IDCANCEL, "Abbrechen"}},
     IDCANCEL,
     [] { CWiredTimeCodeDialog(1830, 29.97, 0, 18000).DoModal(); }},
    {"ColourNotice",
     "Testprogramm",
     true,
     {{kCaption, "Testprogramm"},
      {3051, kNoticeText},
      {3052, "Diese Nachricht beim n\xE4"
             "chsten Mal anzeigen"},
      {IDOK, "OK"}},
     IDCANCEL,
     [] {
         COLORREF cr = RGB(255, 0, 0);
         vxColorFilter(&cr, 1, TestMainFrame().m_hWnd, 1);
     }},
    {"MemoryBoxRetryCancel",
     "Testprogramm",
     false,
     {{kCaption, "Testprogramm"},
      {0xFFFF, kMemoryText},
      {IDRETRY, "Wiederholen"},
      {IDCANCEL, "Abbrechen"}},
     IDCANCEL,
     [] { vxShowMessage(nullptr, 5202, MB_RETRYCANCEL | MB_ICONEXCLAMATION); }},
    {"QuestionBoxYesNo",
     "Testprogramm",
     false,
     {{0xFFFF, "\xC4nderungen \xFC"
               "bernehmen?"},
      {IDYES, "Ja"},
      {IDNO, "Nein"}},
     IDNO,
     [] {
         vxShowMessageText(nullptr, MB_YESNO,
                           "\xC4nderungen \xFC"
                           "bernehmen?");
     }},
};

INSTANTIATE_TEST_SUITE_P(Windows, WindowOnScreen, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<WindowCase>& info) {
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
