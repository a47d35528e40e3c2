/*
 * Drives a settings dialog and then two colour notices, with a scripted user when bAnswerBoxes is
 * set. Two mechanisms share that work: a timer in CSettingsDlg types and clicks one step at a
 * time, while the box answerer calls ReadBox for message boxes and notices raised meanwhile. The
 * statics s_hSettings and s_pszNoticePicture tell ReadBox which dialog to leave alone and which
 * picture to take.
 */
#include "demo_dialogs.h"

#include "demo_boxes.h"
#include "demo_pictures.h"
#include "demo_text.h"
#include "demo_dialogs_ids.h"
#include "demo_x_screen.h"

#include <zevuraz/colour.h>
#include <zevuraz/dialogs.h>
#include <zevuraz/qdialog.h>

#include <q32comm/q32comm.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kNoticeTextId = 3051; // the colour notice's message
constexpr int kNoticeCheckId = 3052;
constexpr int kBoxTextId = 0xFFFF; // a message box's text

// The scripted user's side of the boxes: every message box is read and answered with OK,
// the colour notice is pictured first and closed with OK, its check box left as it is.
HWND s_hSettings = nullptr; // the settings dialog, which is no box to answer
// Set just for the duration of one vxColorFilter call; null means the notice is answered without a
// picture.
const char* s_pszNoticePicture = nullptr;

DemoBoxAnswer ReadBox(HWND hBox) {
    // The settings dialog is activated on the same thread and reaches the hook too; an answer with
    // button 0 leaves it open.
    if (hBox == s_hSettings)
        return {};
    char caption[260] = {};
    char text[1024] = {};
    GetWindowTextA(hBox, caption, sizeof caption);
    // The check box tells a notice from a plain message box, and decides which control holds the
    // text.
    const bool bNotice = GetDlgItem(hBox, kNoticeCheckId) != nullptr;
    GetDlgItemTextA(hBox, bNotice ? kNoticeTextId : kBoxTextId, text, sizeof text);
    std::printf("    %s [%s]\n", bNotice ? "notice" : "box", DemoToUtf8(caption).c_str());
    PrintIndented("      | ", text);
    if (bNotice) {
        // The literal is split after \xA4 because the next letter, c, is a hex digit and would
        // become part of the escape.
        std::printf("      | [%s] Diese Nachricht beim n\xC3\xA4"
                    "chsten Mal anzeigen\n",
                    IsDlgButtonChecked(hBox, kNoticeCheckId) ? "x" : " ");
    }
    DemoBoxAnswer answer;
    answer.nButton = IDOK;
    if (bNotice && s_pszNoticePicture)
        answer.picture = s_pszNoticePicture;
    return answer;
}

// A host's settings dialog on the library's base dialog: its own template, its fields
// filled and read through the library, the Help button inherited.
class CSettingsDlg : public CqDialog {
public:
    CSettingsDlg(CWnd* pParent, bool bScripted)
        : CqDialog(UINT(IDD_DEMO_SETTINGS), pParent), m_bScripted(bScripted) {}

    int m_nWidth = 720;
    double m_dRate = 25.0;
    int m_nOpacity = 80;

protected:
    BOOL OnInitDialog() override {
        CqDialog::OnInitDialog();
        // Set while the dialog is initialised, before it is shown, so ReadBox can recognise it.
        s_hSettings = m_hWnd;
        vxSetDlgItemInt(m_hWnd, IDC_DEMO_WIDTH, IDC_DEMO_WIDTH_SPIN, 16, 4096, m_nWidth, 1);
        // Written as text and not derived from m_dRate, so a new default must be changed in both
        // places.
        SetDlgItemTextA(m_hWnd, IDC_DEMO_RATE, "25");
        vxSetDlgItemInt(m_hWnd, IDC_DEMO_OPACITY, 0, 0, 100, m_nOpacity, 1);
        if (m_bScripted) {
            SetTimer(m_hWnd, 1, 150, &CSettingsDlg::OnTick);
        }
        return TRUE;
    }

    // Every field is read with messages; the first wrong one keeps the dialog open.
    void OnOK() override {
        // Fields are read into locals first, so a wrong one leaves the members as they were. The
        // checks stop at the first failure: width, then rate, then opacity.
        int nWidth = 0;
        double dRate = 0;
        int nOpacity = 0;
        if (!vxGetDlgItemInt(m_hWnd, IDC_DEMO_WIDTH, &nWidth, 16, 4096, 1, 1) ||
            !vxGetDlgItemFloat(this, IDC_DEMO_RATE, &dRate, 1, 120, 1, 0) ||
            !vxGetDlgItemInt(m_hWnd, IDC_DEMO_OPACITY, &nOpacity, 0, 100, 1, 1)) {
            std::printf("    the dialog stays open, the focus on field %d\n",
                        ::GetDlgCtrlID(::GetFocus()));
            return;
        }
        m_nWidth = nWidth;
        m_dRate = dRate;
        m_nOpacity = nOpacity;
        CqDialog::OnOK();
    }

private:
    void Type(int nID, const char* pszText) {
        std::printf("  the user types \"%s\" into field %d\n", pszText, nID);
        SetDlgItemTextA(m_hWnd, nID, pszText);
    }
    void Click(int nID, const char* pszName) {
        std::printf("  the user clicks %s\n", pszName);
        // BM_CLICK is sent, so the call returns only after the button's handler has finished,
        // including any message box it raised.
        SendDlgItemMessageA(m_hWnd, nID, BM_CLICK, 0, 0);
    }
    std::string FieldText(int nID) const {
        char sz[64] = "";
        ::GetDlgItemTextA(m_hWnd, nID, sz, sizeof sz);
        return sz;
    }

    // One user action a tick. The boxes of a step run loops of their own that see this
    // timer too: those ticks wait.
    static void CALLBACK OnTick(HWND hWnd, UINT, UINT_PTR idTimer, DWORD) {
        // Finds the existing dialog object for the handle; without one the tick is ignored.
        auto* self = static_cast<CSettingsDlg*>(CWnd::FromHandlePermanent(hWnd));
        if (self == nullptr || self->m_bInStep) {
            return;
        }
        // Click can sit in a box's message loop, where this timer still fires. The flag makes
        // those ticks return without moving m_nStep on.
        self->m_bInStep = true;
        switch (self->m_nStep++) {
        case 0: {
            std::printf("  the dialog opens: width %s, frame rate %s, opacity %s; picture: %s\n",
                        self->FieldText(IDC_DEMO_WIDTH).c_str(),
                        self->FieldText(IDC_DEMO_RATE).c_str(),
                        self->FieldText(IDC_DEMO_OPACITY).c_str(),
                        SaveDemoPicture(hWnd, "settings_dialog.png") ? "settings_dialog.png"
                                                                     : "not written");
            break;
        }
        // Width and rate still hold valid values, so the check reaches opacity, where 150 is above
        // the limit of 100.
        case 1:
            self->Type(IDC_DEMO_OPACITY, "150");
            self->Click(IDOK, "OK");
            break;
        // Opacity is put back in range, which leaves the rate, written with a comma, as the field
        // under test.
        case 2:
            self->Type(IDC_DEMO_OPACITY, "50");
            self->Type(IDC_DEMO_RATE, "12,5");
            self->Click(IDOK, "OK");
            break;
        // 250 is above the rate's upper limit of 120.
        case 3:
            self->Type(IDC_DEMO_RATE, "250");
            self->Click(IDOK, "OK");
            break;
        // The key is posted and handled after this step returns, so its effect on the field is
        // read in the next step.
        case 4:
            std::printf("  the user presses the up arrow in the width field\n");
            ::SetFocus(::GetDlgItem(hWnd, IDC_DEMO_WIDTH));
            ::PostMessageA(::GetDlgItem(hWnd, IDC_DEMO_WIDTH), WM_KEYDOWN, VK_UP, 1);
            break;
        case 5: {
            std::printf("    the width field shows %s\n", self->FieldText(IDC_DEMO_WIDTH).c_str());
            self->Type(IDC_DEMO_RATE, "29.97");
            self->Click(IDC_DEMO_HELP, "Hilfe");
            Q32HelpRequest request{};
            if (q32GetLastHelpRequest(&request) > 0) {
                std::printf("    help asked for context %lu in %s\n",
                            static_cast<unsigned long>(request.dwData), request.szHelpFile);
            }
            break;
        }
        default:
            // The timer is stopped before OK, as this is the last step and the dialog is meant to
            // close.
            KillTimer(hWnd, idTimer);
            self->Click(IDOK, "OK");
            break;
        }
        // Still valid after OK, because the dialog object is a local of ShowDialogsAndColourNotice
        // and outlives its window.
        self->m_bInStep = false;
    }

    bool m_bScripted;
    bool m_bInStep = false;
    int m_nStep = 0;
};

void ShowColourNotice(CWnd* pMainWnd, int nStandard, const char* pszName, const char* pszPicture) {
    // vxColorFilter gets the address of cr, so the values printed afterwards show what it left
    // there.
    COLORREF cr = RGB(255, 0, 0);
    std::printf("  pure red for %s:\n", pszName);
    s_pszNoticePicture = pszPicture;
    const int nShown = vxColorFilter(&cr, nStandard, AfxGetSafeHwnd(pMainWnd), 1);
    s_pszNoticePicture = nullptr;
    std::printf("  vxColorFilter: %s, the colour is now (%d,%d,%d)\n",
                nShown ? "notice shown" : "no notice", GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

} // namespace

void ShowDialogsAndColourNotice(CWnd* pMainWnd, bool bAnswerBoxes) {
    // The up-down class must be registered before a dialog template with a spin control is
    // created.
    const INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
    // Lives to the end of the function, so it covers both the settings dialog and the notices.
    const CDemoBoxAnswerer answerer(bAnswerBoxes, &ReadBox);
    // Clears earlier requests, so the one read after the Help click belongs to this run.
    q32ResetHelpRequests();

    std::printf("\nSettings dialog on the library's base dialog\n");
    CSettingsDlg dlg(pMainWnd, bAnswerBoxes);
    const INT_PTR nResult = dlg.DoModal();
    // Windows can reuse a handle, and a later box with the old value would be left unanswered.
    s_hSettings = nullptr;
    // After Cancel the members still hold their starting values, 720, 25.00 and 80.
    std::printf("  closed with %s: width %d, frame rate %.2f, opacity %d\n",
                nResult == IDOK ? "OK" : "Cancel", dlg.m_nWidth, dlg.m_dRate, dlg.m_nOpacity);

    std::printf("\nColour notice\n");
    ShowColourNotice(pMainWnd, 1, "NTSC", "colour_notice_ntsc.png");
    ShowColourNotice(pMainWnd, 2, "PAL", "colour_notice_pal.png");
}
