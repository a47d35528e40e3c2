// SPDX-License-Identifier: Apache-2.0
// The base class of the hosts' dialogs: a help context given at construction, and a Help
// button (control 1038) that opens the application's help file at that context.
//
// The class, its virtual table and its message map are part of the library's interface:
// host classes derive from it and chain their own message maps on top of it.
//
// Threads: the user-interface thread only (see <zevuraz/api.h>).
#pragma once

#include <framework/dialog.h>

#include <zevuraz/api.h>

// The Help button's control id.
#define IDC_QDIALOG_HELP 1038

class ZEV_API CqDialog : public CDialog {
public:
    // On a template, with the help context the framework gives (the template id when it is
    // a number, else 0).
    CqDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    CqDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // With a help context that replaces the framework's when it is positive. Template and
    // parent are not used: the derived class sets m_lpszTemplateName (and m_pParentWnd)
    // itself before the dialog is shown.
    CqDialog(UINT nIDTemplate, int nHelpID, CWnd* pParentWnd = nullptr);
    CqDialog(LPCSTR lpszTemplateName, int nHelpID, CWnd* pParentWnd = nullptr);
    ~CqDialog() override;

    int m_nHelpID; // help context given to the constructor, 0 for none

protected:
    BOOL OnInitDialog() override;
    // Help for m_nIDHelp in the application's help file (window "d"), for the host's main
    // window, through q32MyWinHelp: a .chm file opens in HTML Help, a .hlp file goes to
    // WinHelpA. No call is made when the application has no help file, or a path of more
    // than 257 characters, which the 260-byte request would not hold with its suffix.
    void fnOnCommandHelp();

    DECLARE_MESSAGE_MAP()
};
