#include "colour/colour_filter_dlg.h"

#include "frame/bounded_text.h"
#include "frame/startup.h"
#include "resource_ids.h"

#include <framework/paint_dc.h>
#include <framework/resource_ids.h>
#include <framework/string.h>

namespace {
constexpr int kTextSize = 260;
constexpr int kIconX = 24; // left of the message text
constexpr int kIconY = 22;
} // namespace

BEGIN_MESSAGE_MAP(CColorFilterDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CColorFilterDlg::CColorFilterDlg(COLORREF crOld, COLORREF crNew, CWnd* pOwner)
    : CDialog(IDD_ZEV_COLOR_FILTER, pOwner), m_bShowNext(0), m_crNew(crNew), m_crOld(crOld),
      m_bOpened(false) {}

CColorFilterDlg::~CColorFilterDlg() = default;

BOOL CColorFilterDlg::OnInitDialog() {
    m_bOpened = true;
    CDialog::OnInitDialog();
    // Straight from our own module: a host string with the same id must not replace it.
    char szFormat[kTextSize] = "";
    if (LoadStringA(g_hLibInstance, IDS_ZEV_COLOR_CHANGED, szFormat, kTextSize) <= 0) {
        szFormat[0] = 0;
    }
    char szText[kTextSize] = "";
    zev::FormatText(szText, sizeof szText, szFormat, GetRValue(m_crOld), GetGValue(m_crOld),
                    GetBValue(m_crOld), GetRValue(m_crNew), GetGValue(m_crNew), GetBValue(m_crNew));
    SetDlgItemTextA(m_hWnd, IDC_ZEV_FILTER_TEXT, szText);

    // Checked before the caption is loaded: should that allocation fail, the user still sees
    // the box checked, and an OK keeps the notice on as the box says.
    SendDlgItemMessageA(m_hWnd, IDC_ZEV_SHOW_NEXT, BM_SETCHECK, BST_CHECKED, 0);

    CString title;
    title.LoadString(AFX_IDS_APP_TITLE);
    SetWindowText(title);
    return TRUE;
}

void CColorFilterDlg::OnOK() {
    m_bShowNext =
        SendDlgItemMessageA(m_hWnd, IDC_ZEV_SHOW_NEXT, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    CDialog::OnOK();
}

void CColorFilterDlg::OnPaint() {
    CPaintDC dc(this);
    dc.DrawIcon(kIconX, kIconY, LoadIconA(nullptr, IDI_EXCLAMATION));
}
