// Redisplay of a time code's edit fields in its dialog.
#include <zevuraz/timecode.h>

#include "timecode/timecode_dialog_ops.h"
#include "timecode/timecode_members.h"

void CTimeCode::fnFlashEdits(int nField) {
    if (m_pParent == nullptr) {
        return;
    }
    for (int i = 0; i < m_nEdits; ++i) {
        const int* pMember = zev::MemberOf(*this, i);
        CWnd* pEdit = zev::FieldOf(*this, i);
        if (pMember == nullptr || pEdit == nullptr) {
            continue;
        }
        if (i == nField) {
            if (zev::HasFocus(pEdit)) {
                zev::SetSpinPos(zev::SpinOf(*this), *pMember);
            } else {
                // The field's focus notification reaches the owner before this returns.
                pEdit->SetFocus();
            }
        }
        zev::ShowNumber(pEdit, *pMember);
    }
}
