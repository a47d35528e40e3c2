// Redisplay of a time code's edit fields in its dialog.
#include <zevuraz/timecode.h>

#include <framework/wnd.h>

#include <commctrl.h>

#include <cstdio>

void CTimeCode::fnFlashEdits(int nField) {
    if (m_pParent == nullptr) {
        return;
    }
    for (int i = 0; i < m_nEdits; ++i) {
        int* pMember = nullptr;
        fnGetMemberPtr(i, &pMember);
        CWnd* pEdit = m_pParent->GetDlgItem(m_nFirstEditID + i);
        if (pMember == nullptr || pEdit == nullptr) {
            continue;
        }
        if (i == nField) {
            if (::GetFocus() == pEdit->m_hWnd) {
                if (CWnd* pSpin = m_pParent->GetDlgItem(m_nSpinID)) {
                    pSpin->SendMessage(UDM_SETPOS, 0, MAKELPARAM(*pMember & 0xFFFF, 0));
                }
            } else {
                // The field's focus notification reaches the owner before this returns.
                pEdit->SetFocus();
            }
        }
        char szText[16];
        std::snprintf(szText, sizeof szText, "%02d", *pMember);
        pEdit->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(szText));
        pEdit->UpdateWindow();
    }
}
