// SPDX-License-Identifier: Apache-2.0
// Control bars of the host's main frame: showing and hiding them, and dock bars that hand a
// context menu to the host's main window as WM_BARCONTEXTMENU.
//
// Threads: the user-interface thread only (see <zevuraz/api.h>).
#pragma once

#include <windows.h>

#include <zevuraz/api.h>

#ifdef __cplusplus
#include <framework/control_bar.h>

extern "C" {
#endif

// Shows or hides the bar of a docking frame, at once or (bDelay) at the frame's idle-time
// layout. A floating bar's small frame is shown with its only visible bar, placed behind
// pInsertAfter (null: at the top) without being activated, and hidden with its last one.
// A null bar, or one outside a docking frame, changes nothing.
ZEV_API void __cdecl vxShowControlBar(const CWnd* pInsertAfter, CControlBar* pBar, int bShow,
                                      int bDelay);

// Subclasses the dock bars of the host's main frame on the sides of dwDockStyle (its
// CBRS_ALIGN_ bits; 0xF000 for all): a WM_CONTEXTMENU on one of them is sent to the host's
// main window as WM_BARCONTEXTMENU (wParam 0, the same lParam). Sides without a dock bar,
// dock bars already subclassed and a main window that is no frame are left alone. A dock
// bar counts as subclassed also when the host has put a procedure of its own on top of
// ours since: calling again never puts ours into the chain twice. Changed: the family's
// older builds subclassed such a bar again, into a chain that never ended.
// Each dock bar's previous procedure is kept whole in its GWLP_USERDATA (GetWindowLongPtrA,
// pointer-sized in the 64-bit edition).
ZEV_API void __cdecl vxSubClassDockBar(DWORD dwDockStyle);
#ifdef __cplusplus
}
#endif
