// vxGetDlgItemFloat and vxDBDataCheck: decimal fields of framework dialogs.
#include <zevuraz/dialogs.h>
#include <zevuraz/messages.h>

#include "dialogs/dialog_item.h"
#include "dialogs/numeric_text.h"
#include "frame/export_guard.h"
#include "resource_ids.h"

#include <framework/message_box.h>
#include <framework/string.h>
#include <framework/wnd.h>

#include <string>
#include <string_view>

namespace {

// The control is looked up again after a box: the box's modal loop may have freed the
// temporary object the framework gave for it.
void FocusAndSelect(HWND hCtl) {
    CWnd* pCtl = CWnd::FromHandle(hCtl);
    pCtl->SetFocus();
    pCtl->SendMessage(EM_SETSEL, 0, -1);
    pCtl->SendMessage(EM_SCROLLCARET);
}

void ShowRangeMessage(double dMin, double dMax) {
    CString format;
    format.LoadString(IDS_ZEV_FLOAT_RANGE);
    const std::string min = zev::ShortLimitText(dMin);
    const std::string max = zev::ShortLimitText(dMax);
    CString text;
    text.Format(format, min.c_str(), max.c_str());
    AfxMessageBox(text, MB_OK, 0);
}

int ReadFloatField(CWnd* pDlg, int nID, double* pValue, double dMin, double dMax, int bShowMsg,
                   int bAllowEmpty) {
    const HWND hCtl = zev::DialogItem(pDlg, nID);
    if (hCtl == nullptr) {
        return 0;
    }
    CString text;
    CWnd::FromHandle(hCtl)->GetWindowText(text);
    text.TrimLeft();
    text.TrimRight();
    if (text.IsEmpty()) {
        if (bAllowEmpty) {
            return 1;
        }
        if (bShowMsg) {
            vxShowMessage(pDlg->m_hWnd, IDS_ZEV_INVALID_NUMBER, 0);
            CWnd::FromHandle(hCtl)->SetFocus();
        }
        return 0;
    }
    const std::string_view t(text, std::size_t(text.GetLength()));
    const zev::DecimalState state = zev::RunDecimalAutomaton(t);
    if (state == zev::kDecimalError || (state == zev::kDecimalSign && !bAllowEmpty)) {
        if (bShowMsg) {
            vxShowMessage(pDlg->m_hWnd, IDS_ZEV_INVALID_NUMBER, 0);
            FocusAndSelect(hCtl);
        }
        return 0;
    }
    const double dValue = zev::DecimalTextValue(t);
    if (dMin <= dValue && dValue <= dMax) {
        if (pValue != nullptr) {
            *pValue = dValue;
        }
        return state;
    }
    if (bShowMsg) {
        ShowRangeMessage(dMin, dMax);
        FocusAndSelect(hCtl);
    }
    return 0;
}

int CheckFloatField(CWnd* pDlg, int nID, double* pValue, double dMin, double dMax, int bShowMsg,
                    int bAllowEmpty) {
    const HWND hCtl = zev::DialogItem(pDlg, nID);
    if (hCtl == nullptr) {
        return 0;
    }
    if (!CWnd::FromHandle(hCtl)->IsWindowVisible()) {
        return 1;
    }
    // The reading writes *pValue only when it read a value: an allowed empty field and every
    // failure leave the caller's memory untouched.
    return ReadFloatField(pDlg, nID, pValue, dMin, dMax, bShowMsg, bAllowEmpty);
}

} // namespace

// The field's window objects and texts need memory: without it the field reads as 0 and
// the caller's value stays as it was.
int vxGetDlgItemFloat(CWnd* pDlg, int nID, double* pValue, double dMin, double dMax, int bShowMsg,
                      int bAllowEmpty) {
    return zev::CallOrFail(
        0, [&] { return ReadFloatField(pDlg, nID, pValue, dMin, dMax, bShowMsg, bAllowEmpty); });
}

int vxDBDataCheck(CWnd* pDlg, int nID, double* pValue, double dMin, double dMax, int bShowMsg,
                  int bAllowEmpty) {
    return zev::CallOrFail(
        0, [&] { return CheckFloatField(pDlg, nID, pValue, dMin, dMax, bShowMsg, bAllowEmpty); });
}
