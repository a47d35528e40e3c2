#include "demo_timecode_dialog.h"

#include "demo_pictures.h"
#include "demo_x_screen.h"
#include "demo_timecode_dialog_ids.h"

#include <zevuraz/timecode.h>

#include <framework/framework.h>

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kFields = 4;
constexpr double kFrameRate = 29.97;   // counted as 30 whole frames to the second
constexpr int kStartIndex = 1830;      // 00:01:01:00
constexpr int kUpperBd = 10 * 60 * 30; // ten minutes
constexpr int kClipIndex = 7567;       // 00:04:12:07, where the clip itself starts

// Input as the system delivers it from the keyboard and the mouse, posted to the window
// under the user's hands, one key or click at a time, so that the dialog's own loop
// translates and routes it before the next one goes to whatever has the focus then.
using Input = std::function<void(HWND hDlg)>;

Input Key(UINT vk, int nRepeat = 1) {
    return [=](HWND hDlg) {
        // The focused control; the dialog itself when the focus has gone elsewhere (another
        // program took it), so that Enter still reaches the dialog.
        HWND hWnd = GetFocus();
        if (hWnd == nullptr || !IsChild(hDlg, hWnd)) {
            hWnd = hDlg;
        }
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
        PostMessageA(hWnd, WM_KEYDOWN, vk, scan | nRepeat);
        PostMessageA(hWnd, WM_KEYUP, vk, scan | 1 | static_cast<LPARAM>(0xC0000000u));
    };
}

Input Click(int nID, bool bUpper = true) {
    return [=](HWND hDlg) {
        const HWND hWnd = GetDlgItem(hDlg, nID);
        RECT rc;
        GetClientRect(hWnd, &rc);
        const LPARAM pt = MAKELPARAM(rc.right / 2, bUpper ? rc.bottom / 4 : rc.bottom * 3 / 4);
        PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, pt);
        PostMessageA(hWnd, WM_LBUTTONUP, 0, pt);
    };
}

Input SpinUp() {
    return Click(IDC_DEMO_TC_SPIN, true);
}

Input SpinDown() {
    return Click(IDC_DEMO_TC_SPIN, false);
}

struct Step {
    const char* pszWhat;
    std::vector<Input> inputs;
};

// The keys of a text, one input each.
std::vector<Input> Keys(const char* pszKeys) {
    std::vector<Input> inputs;
    for (const char* p = pszKeys; *p != '\0'; ++p) {
        inputs.push_back(Key(static_cast<unsigned char>(*p)));
    }
    return inputs;
}

std::vector<Input> Then(std::vector<Input> a, const std::vector<Input>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A host's dialog for a clip's start time, wired as the entry control asks.
class CClipStartDialog : public CDialog {
public:
    CClipStartDialog(CWnd* pParent, std::vector<Step> script)
        : CDialog(IDD_DEMO_TIMECODE, pParent), m_script(std::move(script)) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_tc.fnOnInitDialog(this, IDC_DEMO_TC_FIRST_EDIT, kFields, IDC_DEMO_TC_SPIN,
                            IDC_DEMO_TC_FIRST_COMPANION, 2, kStartIndex, kFrameRate, 0, kUpperBd);
        for (int i = 0; i < kFields; ++i) {
            m_edits[i].SubclassDlgItem(IDC_DEMO_TC_FIRST_EDIT + i, this);
            m_edits[i].fnInit(&m_tc);
        }
        // The script runs from the modal loop, one input a tick, each after the one before
        // has been handled. Without one the dialog waits for the person at the screen.
        if (!m_script.empty())
            SetTimer(m_hWnd, 1, 30, &CClipStartDialog::OnTimer);
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        m_tc.fnOnCommand(wParam, lParam);
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case IDC_DEMO_TC_FIRST_COMPANION + 1: // "Vom Clip": show another time code
                m_tc.fnSetIndex(kClipIndex, kFrameRate, 1);
                return TRUE;
            case IDC_DEMO_TC_CLIP_START: // the start time is the clip's: grey it out
                m_tc.fnEnable(::IsDlgButtonChecked(m_hWnd, IDC_DEMO_TC_CLIP_START) ? 0 : 1);
                return TRUE;
            default:
                break;
            }
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override {
        // The spin's 16-bit position is signed: one step below a field arrives as -1.
        m_tc.fnOnVScroll(nSBCode, static_cast<unsigned int>(static_cast<short>(nPos)), pScrollBar);
    }

    void OnOK() override {
        if (m_tc.fnOnClose(1)) {
            CDialog::OnOK();
        }
    }

    HWND Spin() const { return ::GetDlgItem(m_hWnd, IDC_DEMO_TC_SPIN); }

    void PrintFields(const char* pszWhat) const {
        std::string shown;
        const char* names[] = {"hours", "minutes", "seconds", "frames"};
        const char* pszFocus = "elsewhere";
        for (int i = 0; i < kFields; ++i) {
            const HWND hField = ::GetDlgItem(m_hWnd, IDC_DEMO_TC_FIRST_EDIT + i);
            char sz[8] = {};
            ::GetWindowTextA(hField, sz, sizeof sz);
            if (i > 0) {
                shown += ':';
            }
            shown += *sz != '\0' ? sz : "__";
            if (::GetFocus() == hField) {
                pszFocus = names[i];
            }
        }
        const int nSpin = static_cast<short>(LOWORD(::SendMessageA(Spin(), UDM_GETPOS, 0, 0)));
        const bool bGreyed = !::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_DEMO_TC_FIRST_EDIT));
        std::printf("  %-47s %s  focus %-9s spin %3d  index %d%s\n", pszWhat, shown.c_str(),
                    pszFocus, nSpin, m_tc.fnGetIndex(), bGreyed ? "  (greyed out)" : "");
    }

    CTimeCode m_tc;
    CEditTC m_edits[kFields];

private:
    static void CALLBACK OnTimer(HWND hWnd, UINT, UINT_PTR, DWORD) {
        auto* pDlg = static_cast<CClipStartDialog*>(CWnd::FromHandlePermanent(hWnd));
        if (pDlg != nullptr) {
            pDlg->NextStep();
        }
    }

    void NextStep() {
        if (m_nStep < m_script.size() && m_nInput < m_script[m_nStep].inputs.size()) {
            m_script[m_nStep].inputs[m_nInput++](m_hWnd);
            return;
        }
        if (m_nStep < m_script.size()) {
            PrintFields(m_script[m_nStep].pszWhat);
            ++m_nStep;
            m_nInput = 0;
        }
        if (m_nStep < m_script.size()) {
            return;
        }
        if (m_nCloseTries == 0) {
            std::printf("  picture of the dialog: %s\n",
                        SaveDemoPicture(m_hWnd, "timecode_dialog.png") ? "timecode_dialog.png"
                                                                       : "not written");
        }
        // OK as the user presses Enter. A field that did not match its time code has been
        // rewritten by the first try and the dialog stays open: the user presses it again.
        if (m_nCloseTries++ < kCloseTries) {
            Key(VK_RETURN)(m_hWnd);
            return;
        }
        KillTimer(m_hWnd, 1);
        std::printf("  the dialog would not close with OK\n");
        EndDialog(IDCANCEL);
    }

    static constexpr int kCloseTries = 3;

    std::vector<Step> m_script;
    std::size_t m_nStep = 0;
    std::size_t m_nInput = 0;
    int m_nCloseTries = 0;
};

} // namespace

void ShowTimeCodeDialog(bool bScripted) {
    const INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);

    std::printf("\nTime code dialog at %.2f fps, bounds 00:00:00:00 to 00:10:00:00\n", kFrameRate);
    std::vector<Step> script = {
        {"opened: the dialog focuses the first field", {}},
        {"Tab, type 0 2: the minutes, on to the seconds", Then({Key(VK_TAB)}, Keys("02"))},
        {"type 3 0: the seconds, on to the frames", Keys("30")},
        {"type 1 5: the frames, round to the hours", Keys("15")},
        {"type 0 0: the hours, on to the minutes", Keys("00")},
        {"type 7 5: 59 minutes, pulled back under 10:00", Keys("75")},
        {"spin up: a minute more passes 10:00, a second", {SpinUp()}},
        {"spin up on the seconds", {SpinUp()}},
        {"Tab, arrow up repeat 30: frames carry over", {Key(VK_TAB), Key(VK_UP, 30)}},
        {"spin down three times: back over the second", {SpinDown(), SpinDown(), SpinDown()}},
        {"Tab to the button, spin: back to the frames", {Key(VK_TAB), SpinUp()}},
        {"click into the seconds, spin down", {Click(IDC_DEMO_TC_FIRST_EDIT + 2), SpinDown()}},
        {"click Vom Clip: the clip's own start shows", {Click(IDC_DEMO_TC_FIRST_COMPANION + 1)}},
        {"tick Am Clip-Anfang: the start time greys out", {Click(IDC_DEMO_TC_CLIP_START)}},
        {"untick it: the start time is editable again", {Click(IDC_DEMO_TC_CLIP_START)}},
    };

    if (!bScripted)
        script.clear();
    CClipStartDialog dlg(nullptr, std::move(script));
    const INT_PTR nResult = dlg.DoModal();
    CString text;
    vxTimeCodeGetString(&text, dlg.m_tc.fnGetIndex(), dlg.m_tc.fnGetFrameRate(), 0);
    std::printf("  dialog closed with %s; fnGetIndex %d = %s\n",
                nResult == IDOK ? "OK" : "something else", dlg.m_tc.fnGetIndex(),
                static_cast<const char*>(text));
}
