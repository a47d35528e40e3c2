#include "timecode/timecode_dialog_ops.h"

#include <commctrl.h>

#include <cstdio>

namespace zev {

CWnd* ControlOf(const CTimeCode& tc, int nID) {
    return tc.m_pParent != nullptr ? tc.m_pParent->GetDlgItem(nID) : nullptr;
}

bool HasFocus(const CWnd* pWnd) {
    return pWnd != nullptr && ::GetFocus() == pWnd->m_hWnd;
}

void WriteText(CWnd* pField, const char* pszText) {
    if (pField != nullptr) {
        pField->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pszText));
    }
}

void WriteNumber(CWnd* pField, int nValue) {
    char szText[16];
    std::snprintf(szText, sizeof szText, "%02d", nValue);
    WriteText(pField, szText);
}

void SetSpinRange(CWnd* pSpin, int nLower, int nUpper) {
    if (pSpin != nullptr) {
        pSpin->SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper & 0xFFFF, nLower & 0xFFFF));
    }
}

void SetSpinPos(CWnd* pSpin, int nPos) {
    if (pSpin != nullptr) {
        pSpin->SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos & 0xFFFF, 0));
    }
}

int GetSpinPos16(CWnd* pSpin) {
    return pSpin != nullptr ? LOWORD(pSpin->SendMessage(UDM_GETPOS, 0, 0)) : 0;
}

} // namespace zev
