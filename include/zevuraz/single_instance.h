// SPDX-License-Identifier: Apache-2.0
// The single-instance guard of a host application: a named mutex marks the first instance,
// the class name of its main window identifies it to later instances.
//
// Threads: the user-interface thread only (see <zevuraz/api.h>).
#pragma once

#include <windows.h>

#include <zevuraz/api.h>

#ifdef __cplusplus
extern "C" {
#endif

// Whether another instance runs. Returns its main window (a top-level window of the class,
// any title), or null when this process may run as the first instance: it created the
// guard mutex, or creating it failed, or the wait ran out. While the guard exists and the
// window does not, it polls every 2 seconds, at most 200 times (about 400 seconds), and
// creates the guard itself once the guard is gone. Null names give null without a call to
// the system.
// The guard is created and tested for in one step, so that two instances started together
// cannot both become the first; the loser goes on as a later instance. Changed: the
// family's older builds looked for the guard first and created it after, which let both
// instances of such a race run as the first.
ZEV_API HWND __cdecl vxCheckPrevInst(LPCSTR pszClassName, LPCSTR pszMutexName);

// At exit: 0 when the guard does not exist, else the result of releasing it in the process
// that created it (0 as well: the guard has no owner and lives until that process ends).
ZEV_API int __cdecl vxExitInstance(LPCSTR pszMutexName);
#ifdef __cplusplus
}
#endif
