// i32Merge: pixel runs merged under a mask.
#include <q32base/q32base.h>

namespace {

// Coverage of a mask byte at a transparency percent (clamped into 0..100).
int Coverage(int m, int t) {
    if (t <= 0) {
        return m;
    }
    if (t >= 100) {
        return 0;
    }
    return m * (100 - t) / 100;
}

// Mode 1: the source laid over an opaque base. With the base fully covered the over rule's
// remaining coverage is 255 - a and the new coverage 255, so each byte becomes
// (base * (255 - a) + source * a) / 255, truncated. The output is written, never read.
void OverOpaqueBase(BYTE* pOut, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask, int b,
                    int n, int t) {
    for (int i = 0; i < n; ++i) {
        const int a = Coverage(pMask[i], t);
        for (int k = 0; k < b; ++k) {
            const int j = i * b + k;
            pOut[j] = BYTE((pBase[j] * (255 - a) + pSrc[j] * a) / 255);
        }
    }
}

} // namespace

extern "C" int i32Merge(BYTE* pOut, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask,
                        int nBytesPerPixel, int nCount, int nMode, int nTransparency) {
    if (nMode != 1 || !pOut || !pBase || !pSrc || !pMask || nBytesPerPixel < 1 ||
        nBytesPerPixel > 4 || nCount < 1) {
        return 0;
    }
    OverOpaqueBase(pOut, pBase, pSrc, pMask, nBytesPerPixel, nCount, nTransparency);
    return 1;
}
