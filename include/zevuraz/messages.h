// SPDX-License-Identifier: Apache-2.0
// Error information and message boxes built from the library's and the family's strings.
//
// Threads: the user-interface thread only (see <zevuraz/api.h>).
#pragma once

#include <windows.h>

#include <zevuraz/api.h>

#ifdef __cplusplus
extern "C" {
#endif

// Records error information in the common services and returns their result. The codes
// 4002, 4003, 4013, 4015, 4016, 4027, 5203 and 5800 are recorded as their family sentence
// filled with pszText (at most 511 bytes); every other code with pszText as it is.
ZEV_API int __cdecl vxSetDLLErrInfo(const char* pszText, int nCode, int a, int nModule, int b,
                                    int nPlace);

// Shows the current error information unless there is none or its code is 5200, then
// clears it. Returns 1 when nothing was shown, else the box's result. A null hWnd lets the
// library pick the owner. The owner and the caption text go to q32Comm's c32ShowMb in
// pointer-sized request words.
ZEV_API int __cdecl vxShowErrMessage(HWND hWnd);

// A message box whose text is string nStringId used as a printf format for the values
// (at most 519 bytes shown). Ids of 20000 and more are the application's and the library's
// strings, smaller ones the family's.
ZEV_API int __cdecl vxShowMessage(HWND hWnd, int nStringId, UINT uFlags, ...);

// A message box with the application's title as caption; flags 0 mean OK with the
// exclamation icon, and flags without an icon get one chosen from the buttons.
ZEV_API int __cdecl vxShowMessageText(HWND hWnd, UINT uFlags, const char* pszText);
#ifdef __cplusplus
}
#endif
