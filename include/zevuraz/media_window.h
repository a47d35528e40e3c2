// SPDX-License-Identifier: Apache-2.0
// Media windows (the system's MCIWnd class) that stop and close their device, and dispatch
// the messages still queued for them, however they are closed.
//
// Exported under two names each: the C++ name, which C++ callers of this header bind to,
// and the plain name, which C callers bind to and GetProcAddress finds. Both are the same
// function.
//
// Threads: the user-interface thread only (see <zevuraz/api.h>).
#pragma once

#include <windows.h>

#include <zevuraz/api.h>

// MCIWndCreateA with the same arguments; the new window gets the library's procedure.
// Null when the system cannot create it. The media class's procedure is read and replaced
// with GetWindowLongPtrA/SetWindowLongPtrA (GWLP_WNDPROC) and kept whole.
ZEV_API HWND __cdecl vxMCIWndCreate(HWND hWndParent, HINSTANCE hInstance, DWORD dwStyle,
                                    LPCSTR pszFile);

// Closes the window's device, then dispatches every message queued for that window (and
// only for it) until none is left.
ZEV_API void __cdecl vxMCIWndClose(HWND hWnd);

// Sends the window WM_CLOSE: it stops and closes its device before it is destroyed.
ZEV_API void __cdecl vxMCIWndDestroy(HWND hWnd);
