// The entry control's operations on its dialog's controls: one message each, on controls
// found afresh at every use (the host's dialog owns them).
#pragma once

#include <zevuraz/timecode.h>

#include <framework/wnd.h>

namespace zev {

// Control nID of the time code's dialog; null without a dialog or such a control.
CWnd* ControlOf(const CTimeCode& tc, int nID);
inline CWnd* FieldOf(const CTimeCode& tc, int nField) {
    return ControlOf(tc, tc.m_nFirstEditID + nField);
}
inline CWnd* SpinOf(const CTimeCode& tc) {
    return ControlOf(tc, tc.m_nSpinID);
}
inline HWND DialogOf(const CTimeCode& tc) {
    return AfxGetSafeHwnd(tc.m_pParent);
}

// True when the keyboard focus is on pWnd (never for null).
bool HasFocus(const CWnd* pWnd);

// WM_SETTEXT of a text, or of a number with at least two digits.
void WriteText(CWnd* pField, const char* pszText);
void WriteNumber(CWnd* pField, int nValue);
// Paints the window at once (nothing for null).
void RepaintNow(CWnd* pWnd);
// WriteNumber, then RepaintNow.
void ShowNumber(CWnd* pField, int nValue);

// Field nField read strictly with vxGetDlgItemInt from the field's minimum up to the
// largest number a field reads before the bounds correct it; messages when bShowMsg.
bool ReadField(const CTimeCode& tc, int nField, int* pValue, int bShowMsg);
// Characters in field nField, counted up to 3 (enough to tell two typed from more).
int FieldTextLength(const CTimeCode& tc, int nField);
// vxSetEditFocus on field nField: the focus, and its whole text selected.
void FocusField(const CTimeCode& tc, int nField);

// The up-down control's 16-bit range and position.
void SetSpinRange(CWnd* pSpin, int nLower, int nUpper);
void SetSpinPos(CWnd* pSpin, int nPos);
// The low 16 bits of the position, 0 to 65535.
int GetSpinPos16(CWnd* pSpin);

// m_bUpdating set for the scope: the fields' change notifications of the writes made
// meanwhile are the object's own. Cleared on every way out.
class CUpdatingScope {
public:
    explicit CUpdatingScope(CTimeCode& tc) : m_tc(tc) { m_tc.m_bUpdating = 1; }
    ~CUpdatingScope() { m_tc.m_bUpdating = 0; }
    CUpdatingScope(const CUpdatingScope&) = delete;
    CUpdatingScope& operator=(const CUpdatingScope&) = delete;

private:
    CTimeCode& m_tc;
};

} // namespace zev
