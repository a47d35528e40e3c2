// The compositing exports: thin wrappers over the portable core that add what only the
// library does, recording error information and calling the buffer service.
#include <zevuraz/compositing.h>
#include <zevuraz/error_codes.h>

#include <q32base/q32base.h>
#include <q32comm/q32comm.h>

#include "compositing/mask_ops.h"
#include "compositing/merge_family.h"

extern "C" {

// The core's result is passed on as it is; no error information is recorded here, unlike in
// vxMerge2Ex.
int vxMerge2(BYTE* pDst, BYTE* pDstMask, const BYTE* pSrc, const BYTE* pSrcMask, int nBytesPerPixel,
             int nCount, int nTransparency) {
    return zev::Merge2(pDst, pDstMask, pSrc, pSrcMask, nBytesPerPixel, nCount, nTransparency);
}

int vxMerge2Ex(BYTE* pDst, BYTE* pDstMask, int w, int h, const BYTE* pSrc, const RECT* pSrcRect,
               const BYTE* pSrcMask, const RECT* pSrcMaskRect, int nBytesPerPixel,
               int nTransparency) {
    const zev::Merge2ExStatus status = zev::Merge2Ex(pDst, pDstMask, w, h, pSrc, pSrcRect, pSrcMask,
                                                     pSrcMaskRect, nBytesPerPixel, nTransparency);
    // Any status but Merged counts as failure: its number goes out as the last error argument, and
    // the caller sees only 0.
    if (status == zev::Merge2ExStatus::Merged)
        return 1;
    c32SetDLLErrInfo(nullptr, ZEV_ERR_RECTS_DO_NOT_MEET, 2, ZEV_MODULE_COMPOSITING, 2,
                     static_cast<int>(status));
    return 0;
}

int vxMergeAlwaysRGB(BYTE* pDst, BYTE* pDstMask, COLORREF crColour, const BYTE* pSrcMask,
                     int nBytesPerPixel, int nCount, int nTransparency) {
    return zev::MergeAlwaysRGB(pDst, pDstMask, crColour, pSrcMask, nBytesPerPixel, nCount,
                               nTransparency);
}

// Unlike vxMergeAlwaysRGB, this reads its background from pSrc and has no destination mask to
// update.
int i32MergeAlwaysRGB(BYTE* pDst, const BYTE* pSrc, const BYTE* pMask, COLORREF crColour,
                      int nBytesPerPixel, int nCount, int nTransparency) {
    return zev::PaintAlwaysRGB(pDst, pSrc, pMask, crColour, nBytesPerPixel, nCount, nTransparency);
}

// The core reaches the buffer service only through the i32Merge pointer passed here. For modes 2
// to 5 it merges into pScratchA in mode 1, then takes the chosen HSV fields into pDst, so
// pScratchA must have room for nCount pixels. Other modes merge straight into pDst, with 11 handed
// on as 16. pScratchB is not used.
int vxMerge(BYTE* pDst, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask, int nBytesPerPixel,
            int nCount, int nMode, int nTransparency, BYTE* pScratchA, BYTE* pScratchB) {
    return zev::MergeWith(i32Merge, pDst, pBase, pSrc, pMask, nBytesPerPixel, nCount, nMode,
                          nTransparency, pScratchA, pScratchB);
}

// The heights are ignored and nothing is clipped, so the caller must keep the rectangle inside
// both images. Widths set the row stride: at 3 bytes a pixel and width 100, column 5 of row 2
// starts at byte 2 * 300 + 15 = 615.
void vxCopyMem(const BYTE* pSrc, int nSrcWidth, int /*nSrcHeight*/, int nSrcX, int nSrcY,
               BYTE* pDst, int nDstWidth, int /*nDstHeight*/, int nDstX, int nDstY, int nWidth,
               int nHeight, int nBytesPerPixel) {
    zev::CopyMem(pSrc, nSrcWidth, nSrcX, nSrcY, pDst, nDstWidth, nDstX, nDstY, nWidth, nHeight,
                 nBytesPerPixel);
}

void vxMultiply2Masks(BYTE* pMask, const BYTE* pOther, int nCount) {
    zev::Multiply2Masks(pMask, pOther, nCount);
}

void vxLimitMaskByAnother(BYTE* pMask, const BYTE* pLimit, int nCount) {
    zev::LimitMaskByAnother(pMask, pLimit, nCount);
}

// As in the two mask calls above, pMask is the only writable buffer, so the result lands there,
// and no failure is returned.
void vxLimitMaskByAnotherAndSelection(BYTE* pMask, const BYTE* pLimit, const BYTE* pSelection,
                                      int nCount) {
    zev::LimitMaskByAnotherAndSelection(pMask, pLimit, pSelection, nCount);
}
}
