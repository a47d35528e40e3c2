// Image buffers handed on to RUDIRA's display; each takes over its by-value copy.
#include <zevuraz/display.h>

int vxShowImageBuf(HDC hDC, CBufCopy buf, const RECT* pRect, int nSrcX, int nSrcY,
                   HPALETTE hPalette, int nSrcWidth, int nSrcHeight) {
    const CBuf copy(buf);
    return copy.fnShowImageBuf(hDC, pRect, nSrcX, nSrcY, hPalette, nSrcWidth, nSrcHeight);
}

void vxDebugShowBuf(CBufCopy buf) {
    const CBuf copy(buf);
    bmDebugShowBuf(copy.fnGetHandle());
}
