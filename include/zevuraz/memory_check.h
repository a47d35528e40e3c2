// SPDX-License-Identifier: Apache-2.0
// Whether there is memory enough for a large operation.
//
// Threads: the user-interface thread only (see <zevuraz/api.h>).
#pragma once

#include <windows.h>

#include <zevuraz/api.h>

#ifdef __cplusplus
extern "C" {
#endif

// 1 when a block of nSize bytes can be had with some reserve, and (once switched on) the
// buffer services have nMinFree room left under one of their limits; else 0. After
// vxEnableBufSizeChecking the user is asked to retry when the system's memory is short.
// bShowErr shows the error information recorded on the way.
ZEV_API int __cdecl vxCheckMinMemory(int bShowErr, UINT nSize);

// Switches the retry prompt on for good, and the check of the buffer services' room on with
// nMinFree (in their units) or off with 0.
ZEV_API void __cdecl vxEnableBufSizeChecking(int nMinFree);
#ifdef __cplusplus
}
#endif
