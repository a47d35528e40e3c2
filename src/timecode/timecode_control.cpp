// The entry control's dialog life: initialisation, the fields' focus and change
// notifications, closing, greying out, and the move to the next field.
#include <zevuraz/timecode.h>

#include <zevuraz/dialogs.h>

#include "frame/export_guard.h"
#include "timecode/timecode_dialog_ops.h"
#include "timecode/wrapping_int.h"

#include <cstring>

namespace {

// Field texts are read into four characters: enough to tell two typed from more.
constexpr int kFieldTextBuffer = 4;
// The largest number a field reads before the bounds correct it.
constexpr int kFieldReadMax = 32767;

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
            int* pMember = nullptr;
            fnGetMemberPtr(i, &pMember);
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
    const HWND hDlg = zev::DialogOf(*this);
    const int nID = m_nFirstEditID + i;
    int* pMember = nullptr;
    fnGetMemberPtr(i, &pMember);
    if (pMember == nullptr) {
        return 0;
    }

    // The spin follows every field that receives the focus, also the object's own moves.
    const auto onSetFocus = [&] {
        m_bNoFocusYet = 0;
        m_nCurField = i;
        CWnd* pSpin = zev::SpinOf(*this);
        // One step beyond the field at either end, so that a step there can carry.
        zev::SetSpinRange(pSpin, zev::WrappingSub(fnGetEditMin(i), 1),
                          zev::WrappingAdd(fnGetEditMax(i), 1));
        zev::SetSpinPos(pSpin, *pMember);
    };

    const auto onChange = [&] {
        m_nCurField = i;
        int nValue = 0;
        const bool bValid =
            vxGetDlgItemInt(hDlg, nID, &nValue, fnGetEditMin(i), kFieldReadMax, 0, 1) != 0;
        if (!bValid) {
            // The reader leaves a number it rejected; an invalid entry counts as the minimum.
            nValue = 0;
        }
        *pMember = nValue;
        const int rc = fnCheckBounding(bValid ? 1 : 0);
        CWnd* pField = zev::FieldOf(*this, i);
        if (bValid && rc == 0) {
            char szText[kFieldTextBuffer] = {};
            m_pParent->GetDlgItemText(nID, szText, kFieldTextBuffer);
            if (std::strlen(szText) == 2) {
                vxSetEditFocus(hDlg, m_nFirstEditID + (i + 1) % m_nEdits);
                return;
            }
        } else {
            {
                zev::CUpdatingScope updating(*this);
                if (bValid) {
                    zev::WriteNumber(pField, *pMember);
                } else {
                    zev::WriteText(pField, "");
                }
            }
            if (pField != nullptr) {
                pField->UpdateWindow();
            }
            vxSetEditFocus(hDlg, m_nFirstEditID + m_nCurField);
        }
        zev::SetSpinPos(zev::SpinOf(*this), *pMember);
    };

    const UINT nCode = HIWORD(wParam);
    zev::CallOrSkip([&] {
        if (nCode == EN_SETFOCUS) {
            onSetFocus();
        } else if (nCode == EN_CHANGE && m_bUpdating == 0) {
            onChange();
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
        const HWND hDlg = zev::DialogOf(*this);
        for (int i = 0; i < m_nEdits; ++i) {
            const int nID = m_nFirstEditID + i;
            int nValue = 0;
            if (!vxGetDlgItemInt(hDlg, nID, &nValue, fnGetEditMin(i), kFieldReadMax, bShowMessage,
                                 1)) {
                return 0;
            }
            int* pMember = nullptr;
            fnGetMemberPtr(i, &pMember);
            if (pMember != nullptr && nValue != *pMember) {
                // Unguarded: the field's change notification takes the text in once more.
                zev::WriteNumber(zev::FieldOf(*this, i), *pMember);
                vxSetEditFocus(hDlg, nID);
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
        const int nMax = fnGetEditMax(m_nCurField);
        if (*pnValue > nMax) {
            *pnValue = nMax;
            // Unguarded, as the field's own typing would be.
            zev::WriteNumber(zev::FieldOf(*this, m_nCurField), nMax);
        }
        char szText[kFieldTextBuffer] = {};
        m_pParent->GetDlgItemText(m_nFirstEditID + m_nCurField, szText, kFieldTextBuffer);
        if (std::strlen(szText) >= 2) {
            m_nCurField = m_nCurField + 1 < m_nEdits ? m_nCurField + 1 : 0;
            vxSetEditFocus(zev::DialogOf(*this), m_nFirstEditID + m_nCurField);
        }
    });
}
