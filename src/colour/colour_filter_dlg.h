// The colour filter's notice on the library's template 3041: the old and the new colour,
// the warning icon, and a check box to keep the notice on.
#pragma once

#include <framework/dialog.h>

class CColorFilterDlg : public CDialog {
public:
    CColorFilterDlg(COLORREF crOld, COLORREF crNew, CWnd* pOwner);
    ~CColorFilterDlg() override;

    int m_bShowNext;  // the check box when OK was pressed: 1 checked, 0 not
    COLORREF m_crNew; // after the filter
    COLORREF m_crOld; // before the filter
    bool m_bOpened;   // the window was created and initialised: the user saw the notice

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
