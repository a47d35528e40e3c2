// CqDialog as a host derives from it: the host's own map on top, its own templates, modal
// loops; the help context each constructor leads to and the help request of the Help
// button, read from the common services' record.
#include <zevuraz/qdialog.h>

#include <q32comm/q32comm.h>

#include "dialog_test_ids.h"
#include "help_viewers.h"
#include "test_host.h"

#include <gtest/gtest.h>
#include <htmlhelp.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A dialog that drives itself: OnInitDialog starts a timer, the timer runs m_step inside the modal
// loop and then ends the dialog, so a test calls DoModal and reads the results afterwards. Set
// m_step before DoModal; if it is empty no timer is started, which suits a dialog made with
// Create.
class CHostDialog : public CqDialog {
public:
    using CqDialog::CqDialog;

    // What a host does with the constructors that take a help id: it names its template
    // (and the help context the framework would have given for it) itself.
    void UseTemplate(LPCSTR lpszTemplateName) {
        m_lpszTemplateName = lpszTemplateName;
        // This overwrites whatever the constructor left in m_nIDHelp, so a case that expects 42
        // passes only if the dialog brings its own help id back while it starts up.
        m_nIDHelp = IS_INTRESOURCE(lpszTemplateName) ? LOWORD(lpszTemplateName) : 0;
    }

    BOOL OnInitDialog() override {
        const BOOL bResult = CqDialog::OnInitDialog();
        m_nIDHelpAfterInit = m_nIDHelp;
        if (m_step) {
            // A timer message is delivered by a running message loop, so the step cannot start
            // before the modal loop does.
            SetTimer(m_hWnd, 1, 10, &CHostDialog::OnTimer);
        }
        return bResult;
    }
    void OnOther() { ++m_nOtherClicks; }
    // BM_CLICK is sent, not posted: the click handlers have run when this returns.
    void Click(int nID) { SendDlgItemMessageA(m_hWnd, nID, BM_CLICK, 0, 0); }

    std::function<void(CHostDialog&)> m_step; // run once the modal loop is running
    // No case expects this value, so it shows when OnInitDialog was not reached.
    UINT m_nIDHelpAfterInit = 0xDEADu;
    int m_nOtherClicks = 0;

private:
    static void CALLBACK OnTimer(HWND hWnd, UINT, UINT_PTR idEvent, DWORD) {
        // The timer repeats, so it is stopped before the step, which could pump messages and be
        // entered again.
        KillTimer(hWnd, idEvent);
        // The permanent map gives the object the test created, not a temporary wrapper; the cast
        // holds because this class alone uses this callback.
        auto* pDlg = static_cast<CHostDialog*>(CWnd::FromHandlePermanent(hWnd));
        pDlg->m_step(*pDlg);
        pDlg->EndDialog(IDOK);
    }

    DECLARE_MESSAGE_MAP()
};

// The Help button has no entry here, so its click falls through to the map of CqDialog.
BEGIN_MESSAGE_MAP(CHostDialog, CqDialog)
ON_BN_CLICKED(IDC_TEST_OTHER, OnOther)
END_MESSAGE_MAP()

class BaseDialog : public ::testing::Test {
protected:
    void SetUp() override {
        TestHostApp();
        hMain = TestMainFrame().m_hWnd;
        // Saved before it is replaced; the last test also reads the default from here.
        savedHelpFile = TestHostApp().m_pszHelpFilePath;
        TestHostApp().m_pszHelpFilePath = kHelpFile;
        q32ResetHelpRequests();
    }
    void TearDown() override {
        // Tests point this at strings of their own, which do not outlive them.
        TestHostApp().m_pszHelpFilePath = savedHelpFile;
        q32ResetHelpRequests();
        PumpPendingMessages();
        // Frees the temporary window wrappers, which MFC otherwise does in idle time; messages are
        // pumped first because handling them can create more.
        AfxDeleteTempMap();
    }

    static constexpr char kHelpFile[] = "C:\\Hilfe\\host.hlp";
    HWND hMain = nullptr;
    LPCSTR savedHelpFile = nullptr;
};

// A positive help id wins over the template; 0 and negative ids fall back to the numeric template
// id, and a named template without a help id gives context 0.
TEST_F(BaseDialog, HelpContextOfEachConstructorAndTheHelpButton) {
    const LPCSTR kNumeric = MAKEINTRESOURCEA(IDD_TEST_HELP_DIALOG);
    const struct {
        const char* pszName;
        std::function<std::unique_ptr<CHostDialog>()> make;
        UINT nHelp;
    } cases[] = {
        {"help id 42",
         [&] {
             auto p = std::make_unique<CHostDialog>(UINT(IDD_TEST_HELP_DIALOG), 42, nullptr);
             p->UseTemplate(kNumeric);
             return p;
         },
         42},
        {"template 120",
         [] { return std::make_unique<CHostDialog>(UINT(IDD_TEST_HELP_DIALOG), nullptr); },
         IDD_TEST_HELP_DIALOG},
        {"help id 0",
         [&] {
             auto p = std::make_unique<CHostDialog>(UINT(IDD_TEST_HELP_DIALOG), 0, nullptr);
             p->UseTemplate(kNumeric);
             return p;
         },
         IDD_TEST_HELP_DIALOG},
        {"help id -3",
         [&] {
             auto p = std::make_unique<CHostDialog>(UINT(IDD_TEST_HELP_DIALOG), -3, nullptr);
             p->UseTemplate(kNumeric);
             return p;
         },
         IDD_TEST_HELP_DIALOG},
        {"template name",
         [] { return std::make_unique<CHostDialog>(TEST_HELP_DIALOG_NAME, nullptr); }, 0},
        {"template name, help id 7",
         [] {
             auto p = std::make_unique<CHostDialog>(TEST_HELP_DIALOG_NAME, 7, nullptr);
             p->UseTemplate(TEST_HELP_DIALOG_NAME);
             return p;
         },
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        q32ResetHelpRequests();
        auto pDlg = c.make();
        pDlg->m_step = [](CHostDialog& d) { d.Click(IDC_TEST_HELP); };
        ASSERT_EQ(pDlg->DoModal(), IDOK);
        EXPECT_EQ(pDlg->m_nIDHelpAfterInit, c.nHelp);

        Q32HelpRequest request{};
        ASSERT_EQ(q32GetLastHelpRequest(&request), 1);
        // The request names the main window as owner, not the dialog.
        EXPECT_EQ(request.hWnd, hMain);
        EXPECT_STREQ(request.szHelpFile, "C:\\Hilfe\\host.hlp>d");
        EXPECT_EQ(request.uCommand, UINT(HELP_CONTEXT));
        EXPECT_EQ(request.dwData, DWORD(c.nHelp));
        EXPECT_EQ(pDlg->m_nOtherClicks, 0);
    }
}

TEST_F(BaseDialog, TheHostsMapChainsOnTopAndOtherControlsDoNotAskForHelp) {
    CHostDialog dlg(UINT(IDD_TEST_HELP_DIALOG), 42, nullptr);
    dlg.UseTemplate(MAKEINTRESOURCEA(IDD_TEST_HELP_DIALOG));
    dlg.m_step = [](CHostDialog& d) {
        d.Click(IDC_TEST_OTHER);
        d.Click(IDC_TEST_OTHER);
        // A notification other than a click from the Help button is not a click.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_HELP, BN_SETFOCUS),
                      LPARAM(GetDlgItem(d.m_hWnd, IDC_TEST_HELP)));
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nOtherClicks, 2);
    EXPECT_EQ(q32GetLastHelpRequest(nullptr), 0);
}

TEST_F(BaseDialog, HelpFilePathsThatFitAndThoseThatDoNot) {
    // 257 characters, the two of >d and the terminator make 260, which is MAX_PATH. With one
    // character more no request is made, rather than one with a shortened path.
    const std::string k257 = "C:\\" + std::string(254, 'h');
    const std::string k258 = k257 + "x";
    const struct {
        const char* pszHelpFile;
        bool bCalled;
    } cases[] = {
        {k257.c_str(), true},
        {k258.c_str(), false},
        {nullptr, false},
        {"", false},
    };
    CHostDialog dlg(UINT(IDD_TEST_HELP_DIALOG), 42, nullptr);
    // One modeless dialog serves all rows: the clicks are sent directly, and the path is read at
    // each click, not at creation.
    ASSERT_TRUE(dlg.Create(IDD_TEST_HELP_DIALOG, &TestMainFrame()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszHelpFile ? std::to_string(strlen(c.pszHelpFile)) : "null");
        q32ResetHelpRequests();
        TestHostApp().m_pszHelpFilePath = c.pszHelpFile;
        dlg.Click(IDC_TEST_HELP);
        Q32HelpRequest request{};
        ASSERT_EQ(q32GetLastHelpRequest(&request), c.bCalled ? 1 : 0);
        if (c.bCalled) {
            EXPECT_EQ(request.szHelpFile, std::string(c.pszHelpFile) + ">d");
            EXPECT_EQ(request.dwData, 42u);
        }
    }
    dlg.DestroyWindow();
}

TEST_F(BaseDialog, TheHelpButtonOpensAnExistingHelpFileInItsViewer) {
    CHelpFiles files;
    ASSERT_TRUE(files.IsReady());
    CHelpViewers viewers;
    ASSERT_TRUE(viewers.IsActive());
    const struct {
        const char* pszName;
        // The extension picks the viewer, and upper-case CHM counts too: host.CHM goes to HTML
        // Help, host.hlp to WinHelp.
        bool bHtmlHelp;
        UINT uCommand;
    } cases[] = {
        {"host.CHM", true, HH_HELP_CONTEXT},
        {"host.hlp", false, HELP_CONTEXT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string path = files.Path(c.pszName);
        TestHostApp().m_pszHelpFilePath = path.c_str();
        viewers.Clear();
        CHostDialog dlg(UINT(IDD_TEST_HELP_DIALOG), 42, nullptr);
        dlg.UseTemplate(MAKEINTRESOURCEA(IDD_TEST_HELP_DIALOG));
        dlg.m_step = [](CHostDialog& d) { d.Click(IDC_TEST_HELP); };
        ASSERT_EQ(dlg.DoModal(), IDOK);
        ASSERT_EQ(viewers.Calls().size(), 1u);
        const HelpViewerCall& call = viewers.Calls()[0];
        EXPECT_EQ(call.bHtmlHelp, c.bHtmlHelp);
        EXPECT_EQ(call.hWnd, hMain);
        EXPECT_EQ(call.file, path + ">d");
        EXPECT_EQ(call.uCommand, c.uCommand);
        EXPECT_EQ(call.data, 42u);
    }
}

// SetUp has already replaced the application's path, so the saved one is compared: the program's
// own path with its extension exchanged for .HLP.
TEST_F(BaseDialog, TheApplicationsHelpFileByDefault) {
    char szExe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, szExe, MAX_PATH);
    std::string expected = szExe;
    expected = expected.substr(0, expected.rfind('.')) + ".HLP";
    EXPECT_EQ(std::string(savedHelpFile ? savedHelpFile : "<null>"), expected);
}

} // namespace
