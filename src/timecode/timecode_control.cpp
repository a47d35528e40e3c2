// The entry control's dialog life: initialisation, the fields' focus and change
// notifications, closing, greying out, and the move to the next field.
#include <zevuraz/timecode.h>

#include "frame/export_guard.h"
#include "timecode/timecode_dialog_ops.h"
#include "timecode/timecode_members.h"
#include "timecode/wrapping_int.h"

namespace {

// The field that a full field moves on to: the next, and after the last the first.
int FieldAfter(const CTimeCode& tc, int nField) {
    return nField + 1 < tc.m_nEdits ? nField + 1 : 0;
}

// EN_SETFOCUS: the field becomes current, and the spin follows every field that receives
// the focus, also the object's own moves.
void OnFieldSetFocus(CTimeCode& tc, int nField, const int& nMember) {
    tc.m_bNoFocusYet = 0;
    tc.m_nCurField = nField;
    CWnd* pSpin = zev::SpinOf(tc);
    // One step beyond the field at either end, so that a step there can carry.
    zev::SetSpinRange(pSpin, zev::WrappingSub(zev::EditMinimum(tc, nField), 1),
                      zev::WrappingAdd(zev::EditMaximum(tc, nField), 1));
    zev::SetSpinPos(pSpin, nMember);
}

// A corrected or unreadable entry is written back (as the object's own write), and the
// field gets the focus again.
void ShowCorrectedField(CTimeCode& tc, CWnd* pField, const int* pCorrected) {
    {
        zev::CUpdatingScope updating(tc);
        if (pCorrected != nullptr) {
            zev::WriteNumber(pField, *pCorrected);
        } else {
            zev::WriteText(pField, "");
        }
    }
    zev::RepaintNow(pField);
    zev::FocusField(tc, tc.m_nCurField);
}

// EN_CHANGE of the user's typing: the field's number is taken in and corrected, and a
// second digit that may stand moves on to the next field.
void OnFieldChange(CTimeCode& tc, int nField, int& nMember) {
    tc.m_nCurField = nField;
    int nValue = 0;
    const bool bValid = zev::ReadField(tc, nField, &nValue, 0);
    // The reader leaves a number it rejected; an invalid entry counts as the minimum.
    nMember = bValid ? nValue : 0;
    const bool bRedisplay = zev::CorrectCurrentField(tc, bValid);
    CWnd* pField = zev::FieldOf(tc, nField);
    if (bValid && !bRedisplay) {
        if (zev::FieldTextLength(tc, nField) == 2) {
            zev::FocusField(tc, FieldAfter(tc, nField));
            return;
        }
    } else {
        ShowCorrectedField(tc, pField, bValid ? &nMember : nullptr);
    }
    zev::SetSpinPos(zev::SpinOf(tc), nMember);
}

} // namespace

void CTimeCode::fnOnInitDialog(CWnd* pParent, int nFirstEditID, int nEdits, int nSpinID,
                               int nFirstCompanionID, int nCompanions, int nIndex,
                               double dFrameRate, int nIndexLowerBd, int nIndexUpperBd) {
    fnSetIndex(nIndex, dFrameRate, 0);
    // Exactly as given, even when nIndex lies outside them.
    m_nIndexLowerBd = nIndexLowerBd;
    m_nIndexUpperBd = nIndexUpperBd;
    m_pParent = pParent;
    m_nFirstEditID = nFirstEditID;
    m_nEdits = nEdits;
    m_nSpinID = nSpinID;
    m_nFirstCompanionID = nFirstCompanionID;
    m_nCompanions = nCompanions;
    m_nCurField = zev::WrappingSub(nEdits, 1);
    zev::CallOrSkip([&] {
        zev::CUpdatingScope updating(*this);
        for (int i = 0; i < m_nEdits; ++i) {
            CWnd* pField = zev::FieldOf(*this, i);
            const int* pMember = zev::MemberOf(*this, i);
            if (pField == nullptr || pMember == nullptr) {
                continue;
            }
            pField->SendMessage(EM_LIMITTEXT, 2, 0);
            zev::WriteNumber(pField, *pMember);
        }
    });
    m_bInitDone = 1;
}

int CTimeCode::fnOnCommand(WPARAM wParam, LPARAM) {
    if (m_pParent == nullptr) {
        return 0;
    }
    const int i = static_cast<int>(LOWORD(wParam)) - m_nFirstEditID;
    if (i < 0 || i >= m_nEdits) {
        return 0;
    }
    int* pMember = zev::MemberOf(*this, i);
    if (pMember == nullptr) {
        return 0;
    }
    zev::CallOrSkip([&] {
        switch (HIWORD(wParam)) {
        case EN_SETFOCUS:
            OnFieldSetFocus(*this, i, *pMember);
            break;
        case EN_CHANGE:
            if (m_bUpdating == 0) {
                OnFieldChange(*this, i, *pMember);
            }
            break;
        default:
            break;
        }
    });
    return 0;
}

int CTimeCode::fnOnClose(int bShowMessage) {
    if (m_pParent == nullptr) {
        return 0;
    }
    // The fields' window objects may need memory: without it the time code is not checked.
    return zev::CallOrFail(0, [&] {
        for (int i = 0; i < m_nEdits; ++i) {
            int nValue = 0;
            if (!zev::ReadField(*this, i, &nValue, bShowMessage)) {
                return 0;
            }
            const int* pMember = zev::MemberOf(*this, i);
            if (pMember != nullptr && nValue != *pMember) {
                // Unguarded: the field's change notification takes the text in once more.
                zev::WriteNumber(zev::FieldOf(*this, i), *pMember);
                zev::FocusField(*this, i);
                return 0;
            }
        }
        return 1;
    });
}

void CTimeCode::fnEnable(int bEnable) {
    if (m_pParent == nullptr) {
        return;
    }
    zev::CallOrSkip([&] {
        const auto enable = [&](int nID) {
            if (CWnd* pWnd = zev::ControlOf(*this, nID)) {
                pWnd->EnableWindow(bEnable);
            }
        };
        for (int i = 0; i < m_nEdits; ++i) {
            enable(m_nFirstEditID + i);
        }
        enable(m_nSpinID);
        for (int i = 0; i < m_nCompanions; ++i) {
            enable(m_nFirstCompanionID + i);
        }
    });
}

void CTimeCode::fnNextField(int* pnValue) {
    if (m_pParent == nullptr || pnValue == nullptr) {
        return;
    }
    zev::CallOrSkip([&] {
        const int nMax = zev::EditMaximum(*this, m_nCurField);
        if (*pnValue > nMax) {
            *pnValue = nMax;
            // Unguarded, as the field's own typing would be.
            zev::WriteNumber(zev::FieldOf(*this, m_nCurField), nMax);
        }
        if (zev::FieldTextLength(*this, m_nCurField) >= 2) {
            m_nCurField = FieldAfter(*this, m_nCurField);
            zev::FocusField(*this, m_nCurField);
        }
    });
}
