// CqDialog: the hosts' base dialog with its help context and Help button.
#include <zevuraz/frame.h>
#include <zevuraz/qdialog.h>

#include <q32comm/q32comm.h>

#include <framework/module_state.h>
#include <framework/thread.h>

#include <cstring>

namespace {
constexpr std::size_t kHelpPathSize = 260;
// sizeof counts 3 bytes here, the terminator included, so the longest path that fits the buffer
// has 257 characters.
constexpr char kHelpWindowSuffix[] = ">d"; // the help file's window "d"
} // namespace

BEGIN_MESSAGE_MAP(CqDialog, CDialog)
ON_BN_CLICKED(IDC_QDIALOG_HELP, fnOnCommandHelp)
END_MESSAGE_MAP()

CqDialog::CqDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : CDialog(lpszTemplateName, pParentWnd), m_nHelpID(0) {}

CqDialog::CqDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_nHelpID(0) {}

// Only the help ID is kept; the template and parent arguments are ignored and CDialog is
// default-constructed.
CqDialog::CqDialog(UINT, int nHelpID, CWnd*) : CDialog(), m_nHelpID(nHelpID) {}

CqDialog::CqDialog(LPCSTR, int nHelpID, CWnd*) : CDialog(), m_nHelpID(nHelpID) {}

CqDialog::~CqDialog() = default;

BOOL CqDialog::OnInitDialog() {
    const BOOL bResult = CDialog::OnInitDialog();
    // An ID of 0 or below leaves the framework's own m_nIDHelp in place.
    if (m_nHelpID > 0) {
        m_nIDHelp = UINT(m_nHelpID);
    }
    return bResult;
}

void CqDialog::fnOnCommandHelp() {
    const CWinApp* pApp = AfxGetModuleState()->m_pCurrentWinApp;
    const char* pszHelpFile = pApp != nullptr ? pApp->m_pszHelpFilePath : nullptr;
    if (pszHelpFile == nullptr || *pszHelpFile == 0) {
        return;
    }
    // The scan stops at 260 characters, and a path that long fails the next test, so the click
    // does nothing.
    const std::size_t nLength = strnlen(pszHelpFile, kHelpPathSize);
    if (nLength + sizeof kHelpWindowSuffix > kHelpPathSize) {
        return;
    }
    char szHelpFile[kHelpPathSize];
    std::memcpy(szHelpFile, pszHelpFile, nLength);
    // Copies the terminator along with the suffix, which ends the string.
    std::memcpy(szHelpFile + nLength, kHelpWindowSuffix, sizeof kHelpWindowSuffix);
    // AfxGetSafeHwnd gives a null handle for a null pointer, so the result needs no test.
    const auto* pMain = reinterpret_cast<const CWnd*>(kvtRunCallBack(0, 0, 0, 0));
    q32MyWinHelp(AfxGetSafeHwnd(pMain), szHelpFile, HELP_CONTEXT, m_nIDHelp);
}
