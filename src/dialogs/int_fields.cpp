// vxGetDlgItemInt, vxSetDlgItemInt, vxSetEditFocus: integer fields and their spin controls.
#include <zevuraz/dialogs.h>
#include <zevuraz/messages.h>

#include "dialogs/dialog_item.h"
#include "dialogs/numeric_text.h"
#include "frame/export_guard.h"
#include "resource_ids.h"

#include <framework/wnd.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Decimal digits of the magnitude, at least one; 64-bit so that INT_MIN has its 10.
int DigitCount(int nValue) {
    std::int64_t nMagnitude = std::llabs(static_cast<std::int64_t>(nValue));
    int n = 1;
    while (nMagnitude >= 10) {
        nMagnitude /= 10;
        ++n;
    }
    return n;
}

bool FitsUpDown16(int nValue) {
    return nValue >= -32768 && nValue <= 32767;
}

// Range first, then position: the position is clamped into the range the spin already has.
void SetSpinRangeAndPos(HWND hSpin, int nMin, int nMax, int nPos) {
    if (FitsUpDown16(nMin) && FitsUpDown16(nMax)) {
        SendMessageA(hSpin, UDM_SETRANGE, 0, MAKELPARAM(WORD(nMax), WORD(nMin)));
        SendMessageA(hSpin, UDM_SETPOS, 0, MAKELPARAM(WORD(nPos), 0));
    } else {
        SendMessageA(hSpin, UDM_SETRANGE32, WPARAM(nMin), LPARAM(nMax));
        SendMessageA(hSpin, UDM_SETPOS32, 0, LPARAM(nPos));
    }
}

// For vxSetDlgItemInt, where id 0 names no control. Reading and focusing take 0 as an id
// like any other: an edit created without an id has it.
HWND OptionalFieldItem(HWND hDlg, int nID) {
    return nID != 0 ? zev::DialogItem(hDlg, nID) : nullptr;
}

int ReadIntField(HWND hDlg, int nID, int* pValue, int nMin, int nMax, int bShowMsg, int bStrict) {
    const HWND hCtl = zev::DialogItem(hDlg, nID);
    if (hCtl == nullptr) {
        return 0;
    }
    char szText[zev::kIntFieldChars + 1] = "";
    GetWindowTextA(hCtl, szText, int(sizeof szText));
    const zev::IntFieldReading r = zev::ReadIntFieldText(szText, nMin, nMax, bStrict != 0);
    if (r.bHasValue && pValue != nullptr) {
        *pValue = r.nValue;
    }
    switch (r.verdict) {
    case zev::IntFieldVerdict::Valid:
        return 1;
    case zev::IntFieldVerdict::Quiet:
        return 0;
    case zev::IntFieldVerdict::Invalid:
        if (!bShowMsg) {
            return 0;
        }
        vxShowMessage(hDlg, IDS_ZEV_INVALID_NUMBER, 0);
        break;
    case zev::IntFieldVerdict::OutOfRange:
        if (!bShowMsg) {
            return 0;
        }
        vxShowMessage(hDlg, IDS_ZEV_INT_RANGE, 0, nMin, nMax);
        break;
    }
    vxSetEditFocus(hDlg, nID);
    return 0;
}

void SetIntField(HWND hDlg, int nEditID, int nSpinID, int nMin, int nMax, int nValue, int bEnable) {
    if (hDlg == nullptr) {
        return;
    }
    int nShown = nValue;
    const HWND hSpin = OptionalFieldItem(hDlg, nSpinID);
    if (nSpinID != 0) {
        nShown = nValue < nMin ? nMin : nValue > nMax ? nMax : nValue;
        if (hSpin != nullptr) {
            CWnd::FromHandle(hSpin)->EnableWindow(bEnable != 0);
        }
    }
    const HWND hEdit = OptionalFieldItem(hDlg, nEditID);
    if (hEdit != nullptr) {
        CWnd::FromHandle(hEdit)->EnableWindow(bEnable != 0);
    }
    if (bEnable) {
        if (hSpin != nullptr) {
            SetSpinRangeAndPos(hSpin, nMin, nMax, nShown);
        }
        if (hEdit != nullptr && hSpin != nullptr) {
            // Room for the longer limit's digits and a sign; the spin writes the text.
            const int nDigits = std::max(DigitCount(nMin), DigitCount(nMax));
            SendMessageA(hEdit, EM_LIMITTEXT, WPARAM(nDigits + 1), 0);
        } else if (hEdit != nullptr) {
            SetDlgItemInt(hDlg, nEditID, UINT(nShown), TRUE);
        }
    } else if (hEdit != nullptr) {
        SetDlgItemInt(hDlg, nEditID, UINT(nShown), TRUE);
    }
}

} // namespace

void vxSetEditFocus(HWND hDlg, int nID) {
    const HWND hCtl = zev::DialogItem(hDlg, nID);
    if (hCtl == nullptr) {
        return;
    }
    SetFocus(hCtl);
    SendMessageA(hCtl, EM_SETSEL, 0, -1);
}

// The messages' texts need memory: without it the field reads as 0 (a number read is still
// reported through pValue, as it is for a range failure).
int vxGetDlgItemInt(HWND hDlg, int nID, int* pValue, int nMin, int nMax, int bShowMsg,
                    int bStrict) {
    return zev::CallOrFail(
        0, [&] { return ReadIntField(hDlg, nID, pValue, nMin, nMax, bShowMsg, bStrict); });
}

// The controls' window objects may need memory: without it the field is left as far as it
// got, and nothing is thrown at the host.
void vxSetDlgItemInt(HWND hDlg, int nEditID, int nSpinID, int nMin, int nMax, int nValue,
                     int bEnable) {
    zev::CallOrSkip([&] { SetIntField(hDlg, nEditID, nSpinID, nMin, nMax, nValue, bEnable); });
}
