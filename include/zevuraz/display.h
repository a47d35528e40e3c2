// SPDX-License-Identifier: Apache-2.0
// Display depth, the palette repaint of the host's dialogs, resource bitmaps with the system
// colours, and the display of RUDIRA image buffers.
//
// The CBuf arguments are by value in the family's sense (see <rudira/cbuf.h>): each is a
// pointer-sized word, a copy made at the call site, which the function destroys itself before it
// returns. A call reads vxShowImageBuf(hDC, buf, ...) with a CBuf object.
//
// Threads: the user-interface thread only (see <zevuraz/api.h>).
#pragma once

#include <windows.h>

#include <rudira/cbuf.h>

#include <zevuraz/api.h>

#ifdef __cplusplus
extern "C" {
#endif

// 1 when the display has more than 8 bits per pixel, else 0 (also when no display context
// can be made).
ZEV_API int __cdecl vxIsDisplayMoreThan256();

// Makes every top-level window with WS_EX_DLGMODALFRAME whose top-level parent is the host
// main window's repaint itself and its child controls. Returns 1 when at least one did.
// Changed: the windows are listed at once (EnumWindows, in Z order) rather than walked by
// GW_HWNDNEXT, where a window destroyed by another program during the call ended the walk.
ZEV_API int __cdecl vxPaletteChangeForDialogs();

// Draws the bitmap resource nResourceId of hModule, its greys fitted to the system colours,
// into hDC (or, when hDC is null, into the window's own context, released at the end) with
// the BitBlt arguments x, y, nWidth, nHeight, xSrc, ySrc. Draws nothing when the context or
// the bitmap cannot be had.
ZEV_API void __cdecl vxShowResBmp(HINSTANCE hModule, HWND hWnd, HDC hDC, UINT nResourceId, int x,
                                  int y, int nWidth, int nHeight, int xSrc, int ySrc);

// CBuf::fnShowImageBuf on the buffer with the arguments as given; returns its result.
ZEV_API int __cdecl vxShowImageBuf(HDC hDC, CBufCopy buf, const RECT* pRect, int nSrcX, int nSrcY,
                                   HPALETTE hPalette, int nSrcWidth, int nSrcHeight);

// RUDIRA's bmDebugShowBuf on the buffer.
ZEV_API void __cdecl vxDebugShowBuf(CBufCopy buf);
#ifdef __cplusplus
}
#endif
