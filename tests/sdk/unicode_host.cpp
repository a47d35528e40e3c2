// A host built with UNICODE and _UNICODE, as many Windows projects are: <windows.h> then
// spells SendMessage, SetWindowText, DefWindowProc, ... with W, in the host's own calls of the
// framework's members, in its overrides and in its virtual tables. It runs the base dialog, a
// time code dialog and a CWnd subclass that overrides DefWindowProc, all through those
// spellings, and its own Win32 calls stay wide.
#if !defined(UNICODE) || !defined(_UNICODE)
#error "this host is built with -DUNICODE -D_UNICODE"
#endif

#include <zevuraz/frame.h>
#include <zevuraz/qdialog.h>
#include <zevuraz/timecode.h>

#include <framework/wnd.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "unicode_host_ids.h"

namespace {

int g_nFailures = 0;
CWnd* g_pMainWnd = nullptr;

void Check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok)
        ++g_nFailures;
}

int OnHostRequest(LONG_PTR, UINT message, WPARAM, LPARAM, LONG_PTR* pResult) {
    if (message != 0)
        return 0;
    *pResult = reinterpret_cast<LONG_PTR>(g_pMainWnd);
    return 1;
}

// Counts the texts that reach the framework's default processing through its override.
class CCountingWnd : public CWnd {
public:
    int m_nTexts = 0;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETTEXT)
            ++m_nTexts;
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
};

// The base dialog, closed with OK as soon as it is shown.
class CBaseDialog : public CqDialog {
public:
    explicit CBaseDialog(CWnd* pParent) : CqDialog(UINT(IDD_UNICODE_BASE), pParent) {}
    CString m_caption;

protected:
    BOOL OnInitDialog() override {
        CqDialog::OnInitDialog();
        GetWindowText(m_caption);
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
};

// A time code dialog as the guide builds one, closed with OK at once: the fields are read
// back and the time code comes through unchanged.
class CClipDialog : public CqDialog {
public:
    CClipDialog(int nIndex, CWnd* pParent)
        : CqDialog(UINT(IDD_UNICODE_CLIP), pParent), m_nIndex(nIndex) {}
    int m_nIndex;
    char m_szHours[8] = "";
    char m_szFrames[8] = "";

protected:
    BOOL OnInitDialog() override {
        CqDialog::OnInitDialog();
        m_tc.fnOnInitDialog(this, IDC_UNICODE_HOURS, 4, IDC_UNICODE_SPIN, IDC_UNICODE_COMPANION, 1,
                            m_nIndex, 25.0, 0, 24 * 3600 * 25 - 1);
        for (int i = 0; i < 4; ++i) {
            m_edits[i].SubclassDlgItem(IDC_UNICODE_HOURS + i, this);
            m_edits[i].fnInit(&m_tc);
        }
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        m_tc.fnOnCommand(static_cast<unsigned int>(wParam), static_cast<long>(lParam));
        return CqDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override {
        GetDlgItemText(IDC_UNICODE_HOURS, m_szHours, sizeof m_szHours);
        GetDlgItemText(IDC_UNICODE_HOURS + 3, m_szFrames, sizeof m_szFrames);
        if (m_tc.fnOnClose(TRUE)) {
            m_nIndex = m_tc.fnGetIndex();
            CqDialog::OnOK();
        }
    }

private:
    CTimeCode m_tc;
    CEditTC m_edits[4];
};

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);

    CCountingWnd mainWnd;
    Check(mainWnd.CreateEx(0, nullptr, "unicode host", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr,
                           nullptr) != 0,
          "a CWnd subclass created through the framework");
    g_pMainWnd = &mainWnd;
    kvtSetCallBack(OnHostRequest);

    mainWnd.m_nTexts = 0;
    mainWnd.SetWindowText("Haupt");
    CString text;
    mainWnd.GetWindowText(text);
    Check(std::strcmp(text, "Haupt") == 0, "SetWindowText and GetWindowText (their W spellings)");
    Check(mainWnd.m_nTexts == 1, "WM_SETTEXT reached the subclass's DefWindowProc override");
    mainWnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Noch einmal"));
    Check(mainWnd.m_nTexts == 2 && ::GetWindowTextLength(mainWnd.m_hWnd) == 11,
          "SendMessage through the framework, and the host's own wide Win32 calls");

    CString fromLibrary;
    Check(fromLibrary.LoadString(32041) && !fromLibrary.IsEmpty(),
          "CString::LoadString finds the library's strings");

    CBaseDialog base(&mainWnd);
    Check(base.DoModal() == IDOK && std::strcmp(base.m_caption, "Grunddialog") == 0,
          "the base dialog runs and closes with OK");

    CClipDialog clip(90061, &mainWnd);
    Check(clip.DoModal() == IDOK && clip.m_nIndex == 90061,
          "the time code dialog keeps 1:00:02:11");
    Check(std::strcmp(clip.m_szHours, "01") == 0 && std::strcmp(clip.m_szFrames, "11") == 0,
          "its fields read 01 and 11 through GetDlgItemText");

    kvtSetCallBack(nullptr);
    mainWnd.DestroyWindow();
    std::printf("%s\n", g_nFailures ? "unicode host: FAILED" : "unicode host: all checks passed");
    return g_nFailures ? 1 : 0;
}
