/*
 * Turns field numbers into control IDs and passes text, focus and spin values between a time code
 * and its dialog's controls. Field writes all end in WriteText, which skips a null window as the
 * spin calls do; reads go by control ID through the parent dialog. No window pointer is kept
 * between calls.
 */
#include "timecode/timecode_dialog_ops.h"

#include <zevuraz/dialogs.h>

#include "timecode/timecode_members.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace zev {

namespace {

// Field texts are read into four characters: enough to tell two typed from more.
constexpr int kFieldTextBuffer = 4;
// The largest number a field reads before the bounds correct it.
constexpr int kFieldReadMax = 32767;

} // namespace

CWnd* ControlOf(const CTimeCode& tc, int nID) {
    return tc.m_pParent != nullptr ? tc.m_pParent->GetDlgItem(nID) : nullptr;
}

bool HasFocus(const CWnd* pWnd) {
    return pWnd != nullptr && ::GetFocus() == pWnd->m_hWnd;
}

void WriteText(CWnd* pField, const char* pszText) {
    if (pField != nullptr) {
        // An edit control sends EN_CHANGE while this call runs, so a caller that doesn't want the
        // write handled as typing holds a CUpdatingScope around it.
        pField->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pszText));
    }
}

void WriteNumber(CWnd* pField, int nValue) {
    char szText[16];
    std::snprintf(szText, sizeof szText, "%02d", nValue);
    WriteText(pField, szText);
}

void RepaintNow(CWnd* pWnd) {
    if (pWnd != nullptr) {
        pWnd->UpdateWindow();
    }
}

void ShowNumber(CWnd* pField, int nValue) {
    WriteNumber(pField, nValue);
    RepaintNow(pField);
}

bool ReadField(const CTimeCode& tc, int nField, int* pValue, int bShowMsg) {
    return vxGetDlgItemInt(DialogOf(tc), tc.m_nFirstEditID + nField, pValue,
                           EditMinimum(tc, nField), kFieldReadMax, bShowMsg, 1) != 0;
}

int FieldTextLength(const CTimeCode& tc, int nField) {
    if (tc.m_pParent == nullptr) {
        return 0;
    }
    char szText[kFieldTextBuffer] = {};
    tc.m_pParent->GetDlgItemText(tc.m_nFirstEditID + nField, szText, kFieldTextBuffer);
    return int(std::strlen(szText));
}

void FocusField(const CTimeCode& tc, int nField) {
    vxSetEditFocus(DialogOf(tc), tc.m_nFirstEditID + nField);
}

void SetSpinRange(CWnd* pSpin, int nLower, int nUpper) {
    if (pSpin != nullptr) {
        // The low word carries the upper limit. Masking keeps a negative limit in 16 bits: a
        // minutes field's -1..60 goes out as 0xFFFF and 60.
        pSpin->SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper & 0xFFFF, nLower & 0xFFFF));
    }
}

void SetSpinPos(CWnd* pSpin, int nPos) {
    if (pSpin != nullptr) {
        pSpin->SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos & 0xFFFF, 0));
    }
}

int GetSpinPos16(CWnd* pSpin) {
    // The high word, an error flag, is dropped; a position of -1 comes back as 65535.
    return pSpin != nullptr ? LOWORD(pSpin->SendMessage(UDM_GETPOS, 0, 0)) : 0;
}

} // namespace zev
