// The entry control's steps: the spin, the arrow keys through it, the corrections against
// the field's range and the bounds, and the carry into the whole time code.
#include <zevuraz/timecode.h>

#include <framework/scroll_bar.h>

#include "frame/export_guard.h"
#include "timecode/timecode_bounds.h"
#include "timecode/timecode_dialog_ops.h"
#include "timecode/timecode_members.h"
#include "timecode/wrapping_int.h"

void CTimeCode::fnOnVScroll(unsigned int nSBCode, unsigned int nPos, CScrollBar* pScrollBar) {
    if (m_pParent == nullptr || nSBCode != SB_THUMBPOSITION || pScrollBar == nullptr) {
        return;
    }
    zev::CallOrSkip([&] {
        CWnd* pSpin = zev::SpinOf(*this);
        if (pSpin == nullptr || pSpin->m_hWnd != pScrollBar->m_hWnd) {
            return;
        }
        zev::CUpdatingScope updating(*this);
        // The host hands the position on signed: -1 is one step below a field's minimum.
        const int nNewPos = static_cast<int>(nPos);
        const auto step = [&] {
            if (!zev::HasFocus(zev::FieldOf(*this, m_nCurField))) {
                // A click from elsewhere only brings the user to the frames.
                m_nCurField = zev::WrappingSub(m_nEdits, 1);
                if (CWnd* pField = zev::FieldOf(*this, m_nCurField)) {
                    pField->SetFocus();
                }
                return;
            }
            int* pMember = zev::MemberOf(*this, m_nCurField);
            if (pMember == nullptr) {
                return;
            }
            *pMember = nNewPos;
            fnCheckBounding(0);
            if (*pMember != nNewPos && fnRefineEdits(*pMember < nNewPos ? 1 : 0) == 1) {
                return;
            }
            zev::ShowNumber(zev::FieldOf(*this, m_nCurField), *pMember);
            if (zev::GetSpinPos16(pSpin) != *pMember) {
                zev::SetSpinPos(pSpin, *pMember);
            }
        };
        step();
        // The current field now, which a carry's focus move may have changed.
        zev::FocusField(*this, m_nCurField);
    });
}

void CTimeCode::fnSetScrollOffset(int nOffset) {
    if (m_pParent == nullptr) {
        return;
    }
    zev::CallOrSkip([&] {
        CWnd* pSpin = zev::SpinOf(*this);
        if (pSpin == nullptr) {
            return;
        }
        // Signed: a spin standing at -1 steps from -1, not from 65535.
        const int nPos = static_cast<short>(zev::GetSpinPos16(pSpin));
        fnOnVScroll(SB_THUMBPOSITION, static_cast<unsigned int>(zev::WrappingAdd(nPos, nOffset)),
                    static_cast<CScrollBar*>(pSpin));
    });
}

int CTimeCode::fnCheckBounding(int bTyping) {
    if (m_pParent == nullptr) {
        return 0;
    }
    return zev::CorrectCurrentField(*this, bTyping != 0) ? 1 : 0;
}

int CTimeCode::fnRefineEdits(int bUp) {
    if (m_pParent == nullptr) {
        return 0;
    }
    const int nIndex = fnGetIndex();
    const int nField = zev::CarryField(nIndex, m_nCurField, m_nEdits, zev::FramesPerSecondOf(*this),
                                       bUp != 0 ? m_nIndexUpperBd : m_nIndexLowerBd, bUp != 0);
    if (nField < 0) {
        return 0;
    }
    const int nUnits = zev::MemberUnits(*this, nField);
    fnSetIndex(bUp != 0 ? zev::WrappingAdd(nIndex, nUnits) : zev::WrappingSub(nIndex, nUnits),
               m_dFrameRate, 0);
    // The step is made; a field the framework cannot reach just shows it later.
    zev::CallOrSkip([&] { fnFlashEdits(nField); });
    return 1;
}
