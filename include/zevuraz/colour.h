// SPDX-License-Identifier: Apache-2.0
// Colour: broadcast-legal conversion and conversion between pixels and hue/saturation/value.
//
// Threads: the conversions and vxColorspaceConvert from any thread, vxColorFilter and
// g_bShowColorNotice on the user-interface thread only (see <zevuraz/api.h>).
#pragma once

#include <windows.h>

#include <zevuraz/api.h>

// vxColorspaceConvert's mode for pixels to HSV records; any other mode converts back.
#define VX_COLORSPACE_RGB_TO_HSV 2

#ifdef __cplusplus
extern "C" {
#endif

// Makes *pColor (red byte 0, green byte 1, blue byte 2) legal for the standard by darkening
// it. Returns 1 when the colour was replaced (byte 3 then 0), 0 when it was legal already or
// could not be changed, byte 3 kept. One exception to the latter: an illegal colour that
// cannot be changed (13,760 colours for NTSC, 12,848 for PAL), converted again while it is
// still the last illegal colour the calling thread converted, is answered from that
// thread's one-colour cache: 0, and byte 3 cleared. A null pointer returns 0. The library
// keeps the result of every illegal colour it has converted, and that a colour near them is
// legal, 2 KB for each cell of 8 x 8 x 8 colours that holds illegal colours and that a
// converted colour falls in: a few cells for a photograph, at most about 4.3 MB (NTSC) and
// 5.3 MB (PAL) for all colours, until the library is unloaded. Threads share what it keeps.
ZEV_API int __cdecl ConvertToNTSC(COLORREF* pColor);
ZEV_API int __cdecl ConvertToPAL(COLORREF* pColor);

// Legalises nCount colours in place, for hosts that legalise whole frames. Exactly equal to
// calling ConvertToNTSC (ConvertToPAL) on pColors[0], pColors[1], ... in order: the same
// colours, the same byte 3 (cleared on a change, kept otherwise but for the cache's
// exception above), and the same one-colour cache afterwards, so that later single calls
// answer as they would have. Returns how many
// colours were replaced. A null pointer or a count below 1 converts nothing and returns 0.
ZEV_API int __cdecl ConvertRowToNTSC(COLORREF* pColors, int nCount);
ZEV_API int __cdecl ConvertRowToPAL(COLORREF* pColors, int nCount);

// Converts nCount pixels of 3 bytes to records of three DWORDs (hue 0..359 or 32767 for grey,
// saturation 0..255, value 0..255) when nMode is VX_COLORSPACE_RGB_TO_HSV, else records back
// to pixels. A count below 1 converts nothing.
ZEV_API void __cdecl vxColorspaceConvert(void* pDst, const void* pSrc, int nCount, int nMode);

// Makes *pColor legal for nStandard (1 NTSC, 2 PAL, anything else leaves it alone) and
// keeps its byte 3. When the colour changed, bNotify is set and the notice is enabled, it
// tells the user in a modal notice (owned by vxGetSafeParentHwnd(hWndHint), else the host's
// main window), after a WM_CANCELMODE to a mouse capture of the host's main window. Returns
// 1 when the notice was shown, also when it ended without an answer because the host quit
// (the quit request is posted again for the host's loop) or destroyed its owner; 0 when
// none was, also when the notice could not be created (the flag then keeps its value) or
// pColor is null. Changed: the family's older builds returned 1 also when the notice could
// not be created.
ZEV_API int __cdecl vxColorFilter(COLORREF* pColor, int nStandard, HWND hWndHint, int bNotify);

// Whether the colour notice may be shown: 1 at load; 0 once the user closes a notice with
// OK and its check box cleared, until the library is loaded again. Tests read and reset it.
ZEV_API extern int g_bShowColorNotice;
#ifdef __cplusplus
}
#endif
