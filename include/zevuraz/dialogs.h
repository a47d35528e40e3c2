// SPDX-License-Identifier: Apache-2.0
// Validated numeric dialog fields: strict reading with range messages, and writing with an
// optional spin control.
//
// Threads: the user-interface thread only (see <zevuraz/api.h>).
#pragma once

#include <windows.h>

#include <zevuraz/api.h>

#ifdef __cplusplus
class CWnd;

extern "C" {
#endif

// Reads control nID of hDlg as an integer. Returns 1 when it is a number within
// nMin … nMax; 0 otherwise. *pValue (may be null) receives every number read, also one out
// of range. With bStrict 0 an empty text, a lone "+" and (for a negative nMin) a lone "-"
// return 0 quietly. With bShowMsg set a failure shows "Ungültige Nummer." or the range
// message and then selects the field. A missing control (or dialog) returns 0 silently.
// An id of 0 names a control like any other: an edit created without an id is read.
ZEV_API int __cdecl vxGetDlgItemInt(HWND hDlg, int nID, int* pValue, int nMin, int nMax,
                                    int bShowMsg, int bStrict);

// Writes nValue into edit nEditID and sets up spin nSpinID (either id may be 0). With a spin
// the value is clamped to nMin … nMax and the spin takes range and position (its 32-bit
// messages when a limit lies outside the 16-bit range, so the spin is neither inverted nor
// wrapped) while the edit's text is left to the spin. Both controls are enabled or disabled
// by bEnable; a disabled edit still shows the value. Missing controls are skipped.
// Changed: the family's older builds sent the 16-bit messages only, which inverted or
// wrapped a spin with such limits.
ZEV_API void __cdecl vxSetDlgItemInt(HWND hDlg, int nEditID, int nSpinID, int nMin, int nMax,
                                     int nValue, int bEnable);

// Focus to control nID (0 included), then its whole text selected. Nothing for a missing
// control.
ZEV_API void __cdecl vxSetEditFocus(HWND hDlg, int nID);

// Reads control nID of pDlg as a decimal: an optional leading minus, digits and at most one
// point, white space around it ignored. Returns 0 when it is not valid, else 2 when it has
// a point, 3 when it is a lone minus (read as 0, and valid only with bAllowEmpty set), 1
// otherwise; an empty field returns 1 with bAllowEmpty set and leaves *pValue alone.
// *pValue (may be null) receives only values within dMin … dMax. With bShowMsg set an
// invalid text shows "Ungültige Nummer." and a value out of range the range message in the
// framework's application box, with the limits in their short form (0.5, 100); then the
// field gets the focus and, unless it was empty, its text is selected. A null dialog or a
// missing control returns 0 silently.
ZEV_API int __cdecl vxGetDlgItemFloat(CWnd* pDlg, int nID, double* pValue, double dMin, double dMax,
                                      int bShowMsg, int bAllowEmpty);

// vxGetDlgItemFloat for a field that may be hidden: a control that is not visible returns 1
// without being read. *pValue is written only when a value was read: a hidden field, an
// allowed empty one and every failure leave it unwritten (a read-only value is safe there).
ZEV_API int __cdecl vxDBDataCheck(CWnd* pDlg, int nID, double* pValue, double dMin, double dMax,
                                  int bShowMsg, int bAllowEmpty);
#ifdef __cplusplus
}
#endif
