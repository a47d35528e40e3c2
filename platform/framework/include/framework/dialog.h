// SPDX-License-Identifier: Apache-2.0
// Dialogs on templates found through the resource chain: a modal loop of the framework's
// own, and modeless creation.
#pragma once

#include <framework/wnd.h>

class FW_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog until EndDialog; the result EndDialog gave, or -1 when the template
    // is missing or the window cannot be created. A dialog whose template does not show it
    // and that did not move itself in OnInitDialog is centred over its owner (over the
    // screen's work area without one), kept on that work area, before it is shown.
    virtual INT_PTR DoModal();
    // Modeless: the dialog stays open until DestroyWindow.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);

    // WM_VSCROLL from a child bar or up-down control (nPos is the 16-bit position, as the
    // message carries it); the default is the dialog's own processing. WM_COMMAND reaches
    // the overridable CWnd::OnCommand.
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    // The dialog's help context: the template id when it was given as a number, else 0.
    UINT m_nIDHelp;

protected:
    virtual void OnOK();
    virtual void OnCancel();

    LPCSTR m_lpszTemplateName; // name, or MAKEINTRESOURCE of the id
    CWnd* m_pParentWnd;
    int m_nModalResult;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(HWND hWndParent);
    void RunModalLoop();

    bool m_bMovedInInit = false; // OnInitDialog moved or sized the window itself

    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

FW_API INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
