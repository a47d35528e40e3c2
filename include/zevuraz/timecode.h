// SPDX-License-Identifier: Apache-2.0
// Time codes: a video time code as hours, minutes, seconds and frames at a frame rate, with
// the frame-index bounds of the entry control that shows it, and its text forms.
//
// The class and its data layout are part of the library's interface: hosts create the
// objects themselves and link against ZEVURAZ.dll.
//
// Threads: vxTimeCodeGetString and CTimeCode's value members from any thread, on objects of
// the thread's own; the dialog members and CEditTC on the user-interface thread only (see
// <zevuraz/api.h>).
#pragma once

#include <zevuraz/api.h>

#ifdef __cplusplus
#include <framework/edit.h>
#include <framework/object.h>
#include <framework/string.h>

class CWnd;
class CScrollBar;

// Every conversion counts R whole frames to the second: the frame rate plus 0.999,
// truncated (29.97 counts 30, 30.0009 counts 30, 30.001 counts 31). There is no drop-frame
// counting. A rate that would make R smaller than 1 (below 0.001, zero, negative, NaN)
// counts as R = 1, so no conversion divides by zero; a rate beyond the int range counts as
// R = INT_MAX.
//
// Frame indexes are ((hours * 60 + minutes) * 60 + seconds) * R + frames in 32-bit
// arithmetic that wraps as two's complement. An index splits by truncating division, so a
// negative index keeps its sign in the finest members (-40 at R = 30 is 0:0:-1:-10), and
// hours are not limited.
//
// Edit field i of the entry control shows member i - m_nEdits + 4 of hours (0), minutes
// (1), seconds (2), frames (3): the last field is always the frames.
class ZEV_API CTimeCode : public CObject {
public:
    // 0:0:0:0 at 30 frames per second.
    CTimeCode();
    // Stores the fields and the rate as given, without normalising them.
    CTimeCode(int nHour, int nMinute, int nSecond, int nFrame, double dFrameRate);
    // Copies the four fields and the frame rate only; the rest starts as in a new object.
    CTimeCode(const CTimeCode& src);
    ~CTimeCode() override;
    // Copies the four fields and the frame rate only; bounds, control description and state
    // flags stay as they were.
    void operator=(const CTimeCode& src);

    // Sets the rate and the four fields from nIndex and widens the bounds to take nIndex
    // in. With bFlash non-zero the edit fields are rewritten (m_bUpdating set meanwhile).
    void fnSetIndex(int nIndex, double dFrameRate, int bFlash);
    int fnGetIndex() const;

    // Steps of n frames; they never redisplay. Forward has no limit (the upper bound moves
    // along); backward stops at frame 0, not at the lower bound (which moves along).
    // The backward step is taken without 32-bit overflow before it stops at 0, so stepping
    // back from the most negative indexes gives 0. A backward step by a negative n that
    // passes INT_MAX gives 0 as well: after fnPrevN the index is never negative. Changed:
    // the family's older builds wrapped there to a large positive index.
    void fnNext();
    void fnPrev();
    void fnNextN(int n);
    void fnPrevN(int n);

    // The bounds are stored as given, checked against nothing.
    int fnGetIndexLowerBd();
    void fnSetIndexLowerBd(int nIndex);
    int fnGetIndexUpperBd();
    void fnSetIndexUpperBd(int nIndex);

    double fnGetFrameRate();

    // "%d:%d:%d:%d" of the fields as they stand. Writes at most 48 bytes (the longest
    // text, of four values of 11 characters, and its zero); a null buffer gets nothing.
    void fnGetName(char* pszBuf);

    int m_nHour;
    int m_nMinute;
    int m_nSecond;
    int m_nFrame;
    double m_dFrameRate;     // as the caller passed it; only R is derived from it
    int m_nIndexLowerBd;     // lowest frame index the control lets the user enter
    int m_nIndexUpperBd;     // highest frame index the control lets the user enter
    CWnd* m_pParent;         // dialog holding the edit fields and the spin; not owned
    int m_nEdits;            // edit fields shown, 1 to 4
    int m_nFirstEditID;      // the fields have consecutive control ids from here
    int m_nSpinID;           // the up-down control
    int m_nCompanions;       // controls enabled and disabled with the fields
    int m_nFirstCompanionID; // the companions have consecutive control ids from here
    int m_nCurField;         // field the spin and the arrow keys act on
    int m_bUpdating;         // 1 while the object writes the fields: ignore their changes
    int m_bNoFocusYet;       // 1 until a field first receives the focus
    int m_bInitDone;         // 1 once the dialog's fields are set up

    // The constructors set the bounds, the control description, m_nCurField and
    // m_bUpdating to zero (m_pParent null); the owner sets the bounds before the first
    // fnSetIndex or step and the control description before any member taking a field
    // number.

    // The entry control. The host forwards its dialog's events: initialisation, every
    // WM_COMMAND, every WM_VSCROLL (with the spin's position signed), OK. Focus moves and
    // unguarded text writes re-enter fnOnCommand through the fields' synchronous EN_SETFOCUS
    // and EN_CHANGE. Until fnOnInitDialog has given the object its dialog, these members do
    // nothing (fnOnClose answers 0).

    // Takes the dialog and its control ids (consecutive edits, hours first; the spin;
    // consecutive companions), sets the time code and exactly the bounds given, and shows
    // the fields with two digits each. The current field is the frames; neither the focus
    // nor the spin is touched.
    void fnOnInitDialog(CWnd* pParent, int nFirstEditID, int nEdits, int nSpinID,
                        int nFirstCompanionID, int nCompanions, int nIndex, double dFrameRate,
                        int nIndexLowerBd, int nIndexUpperBd);
    // EN_SETFOCUS makes the field current and gives the spin its range and position;
    // EN_CHANGE (unless the object itself writes) takes what was typed, corrects it and
    // moves on after two digits. Always 0, so the host goes on with its own handling.
    // wParam and lParam are the message's own, pointer-sized in the 64-bit edition (lParam
    // carries the control's window).
    int fnOnCommand(WPARAM wParam, LPARAM lParam);
    // SB_THUMBPOSITION from the spin steps the current field to nPos, carrying past the
    // field's ends; with the focus outside the current field, the focus goes to the frames.
    void fnOnVScroll(unsigned int nSBCode, unsigned int nPos, CScrollBar* pScrollBar);
    // 1 when every field reads as its member. Else 0: an unreadable field (with messages
    // when bShowMessage), or a text that differs, which is rewritten; the field gets the
    // focus either way.
    int fnOnClose(int bShowMessage);
    // Edits, then the spin, then the companions.
    void fnEnable(int bEnable);
    // Steps the current field by nOffset spin steps from the spin's position.
    void fnSetScrollOffset(int nOffset);

protected:
    // Field tables. R is taken from the current rate. A field number whose member falls
    // outside hours..frames gets: no store (fnGetMemberPtr), the number itself (maximum,
    // minimum, units), the index itself (fnGetIndexMember).
    void fnGetMemberPtr(int nField, int** ppMember);
    int fnGetEditMax(int nField);     // 99, 59, 59, R - 1
    int fnGetEditMin(int nField);     // 0
    int fnGetMemberUnits(int nField); // frames in one unit: 3600 R, 60 R, R, 1
    // The value field nField would show for nIndex; stores nothing.
    int fnGetIndexMember(int nIndex, int nField);

    // Rewrites every edit field from its member ("%02d") and repaints it at once. Field
    // nField (none for -1) first gets the focus, or, when it has it already, the spin is
    // set to its member. Callers set m_bUpdating around it.
    void fnFlashEdits(int nField);

    // Pulls the current field back into its range and the time code into the bounds by
    // correcting that field alone. 1 when the field must be shown again; 0 when it may keep
    // its text, which below the lower bound includes a single digit typed (bTyping) that a
    // second digit may still bring into the bounds.
    int fnCheckBounding(int bTyping);
    // Carries a step past the current field's end into the whole time code: by the unit of
    // the first field from the current one toward the frames that stays within the bound
    // (upper when bUp), shown with the focus on that field. 0 when the time code stands at
    // the bound already.
    int fnRefineEdits(int bUp);
    // For a field filled by other means than typing: *pnValue beyond the current field's
    // maximum becomes it (and is shown); with two characters in the field the next field
    // (after the last, the first) becomes current and gets the focus, its text selected.
    void fnNextField(int* pnValue);
};

// An edit field of the entry control whose up and down arrows step its CTimeCode through
// the spin, by the key's repeat count; every other key, and every key without a time code,
// is the edit's own.
class ZEV_API CEditTC : public CEdit {
    DECLARE_DYNAMIC(CEditTC)
public:
    CEditTC();
    ~CEditTC() override;

    void fnInit(CTimeCode* pTimeCode);
    void OnKeyDown(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags);

    CTimeCode* m_pTimeCode; // whose spin the arrows step; not owned, null until fnInit

    DECLARE_MESSAGE_MAP()
};

extern "C" {
#endif

// Formats nIndex, split at R whole frames to the second (see CTimeCode), into *pText:
// layout 0 "%02d:%02d:%02d:%02d" and 1 "%d:%02d:%02d:%02d" (hours, minutes, seconds,
// frames), 2 "%02d:%02d:%02d" (minutes, seconds, frames; the hours are dropped). Any other
// layout, or a null pText, leaves the string as it was.
ZEV_API void __cdecl vxTimeCodeGetString(CString* pText, int nIndex, double dFrameRate, int nMode);
#ifdef __cplusplus
}
#endif
