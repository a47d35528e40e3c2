// The colour family's exported entry points: thin cdecl shells over the portable core.
#include <zevuraz/colour.h>

#include "colour/broadcast_legal.h"
#include "colour/colorspace_convert.h"

static_assert(VX_COLORSPACE_RGB_TO_HSV == zev::COLORSPACE_RGB_TO_HSV);

extern "C" {

// Hosts call these once per colour. Each starts a cache line of its own, so that its common
// case never straddles one: placed by the linker alone, the two measured up to 20 % apart.
[[gnu::aligned(64)]] int ConvertToNTSC(COLORREF* pColor) {
    return pColor ? zev::ConvertToNTSC(pColor) : 0;
}

[[gnu::aligned(64)]] int ConvertToPAL(COLORREF* pColor) {
    return pColor ? zev::ConvertToPAL(pColor) : 0;
}

int ConvertRowToNTSC(COLORREF* pColors, int nCount) {
    return pColors ? zev::ConvertRowToNTSC(pColors, nCount) : 0;
}

int ConvertRowToPAL(COLORREF* pColors, int nCount) {
    return pColors ? zev::ConvertRowToPAL(pColors, nCount) : 0;
}

void vxColorspaceConvert(void* pDst, const void* pSrc, int nCount, int nMode) {
    zev::ColorspaceConvert(pDst, pSrc, nCount, nMode);
}
}
