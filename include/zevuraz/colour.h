// Colour: broadcast-legal conversion and conversion between pixels and hue/saturation/value.
#pragma once

#include <windows.h>

#include <zevuraz/api.h>

// vxColorspaceConvert's mode for pixels to HSV records; any other mode converts back.
#define VX_COLORSPACE_RGB_TO_HSV 2

extern "C" {

// Makes *pColor (red byte 0, green byte 1, blue byte 2) legal for the standard by darkening
// it. Returns 1 when the colour was replaced (byte 3 then 0), 0 when it was legal already or
// could not be changed. A null pointer returns 0.
ZEV_API int ConvertToNTSC(COLORREF* pColor);
ZEV_API int ConvertToPAL(COLORREF* pColor);

// Legalises nCount colours in place, for hosts that legalise whole frames. Exactly equal to
// calling ConvertToNTSC (ConvertToPAL) on pColors[0], pColors[1], ... in order: the same
// colours, the same byte 3 (cleared on a change, kept otherwise), and the same one-colour
// cache afterwards, so that later single calls answer as they would have. Returns how many
// colours were replaced. A null pointer or a count below 1 converts nothing and returns 0.
ZEV_API int ConvertRowToNTSC(COLORREF* pColors, int nCount);
ZEV_API int ConvertRowToPAL(COLORREF* pColors, int nCount);

// Converts nCount pixels of 3 bytes to records of three DWORDs (hue 0..359 or 32767 for grey,
// saturation 0..255, value 0..255) when nMode is VX_COLORSPACE_RGB_TO_HSV, else records back
// to pixels. A count below 1 converts nothing.
ZEV_API void vxColorspaceConvert(void* pDst, const void* pSrc, int nCount, int nMode);
}
