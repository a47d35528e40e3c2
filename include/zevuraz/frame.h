// SPDX-License-Identifier: Apache-2.0
// Start-up, the host callback and the owner window of the library's boxes.
//
// The library starts itself when it is loaded. When the framework cannot allocate the
// library's link in its resource chain, the library refuses to load (LoadLibrary returns
// null; a host that imports it does not start) rather than run without its dialog and
// strings. Changed: the family's older builds loaded regardless.
//
// Threads: the user-interface thread only (see <zevuraz/api.h>).
#pragma once

#include <windows.h>

#include <zevuraz/api.h>

// The message dock bars send the host's main window when a context menu is asked for:
// wParam 0, lParam the screen point (x low word, y high word).
#define WM_BARCONTEXTMENU 1543

#ifdef __cplusplus
extern "C" {
#endif

// The host's callback: (context, message, wParam, lParam, result cell preset to 0).
// Non-zero means handled, with the answer in the cell. Message 0 asks for the host's main
// window object (a CWnd pointer written into the cell). The context, wParam, lParam and the
// cell are pointer-sized (64 bits in the 64-bit edition); the message number stays 32-bit.
typedef int(__cdecl* HostCallBack)(LONG_PTR context, UINT message, WPARAM wParam, LPARAM lParam,
                                   LONG_PTR* pResult);

// Registers the host's callback, replacing any earlier one; null unregisters.
ZEV_API void __cdecl kvtSetCallBack(HostCallBack pfnCallBack);

// Routes a request to the host's callback, falling back to the framework's main window.
// Message 0 returns the main window object or null; an unhandled WM_BARCONTEXTMENU is
// sent to the main window (0, and nothing sent, when no main window is known).
// The registered callback is read again before each call, so a callback that unregisters
// or replaces itself while it runs is never called through a stale pointer. Changed: the
// family's older builds read it once and could call the old pointer a second time.
// wParam, lParam, context and the result are pointer-sized and pass whole in both ways.
ZEV_API LRESULT __cdecl kvtRunCallBack(UINT message, WPARAM wParam, LPARAM lParam,
                                       LONG_PTR context);

// The owner for a message box: the modal framework dialog the user works in, else the
// host's main window, else a foreign modal-frame window; may be null.
ZEV_API HWND __cdecl vxGetSafeParentHwnd(HWND hWndHint);
#ifdef __cplusplus
}
#endif
