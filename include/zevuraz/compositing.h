// SPDX-License-Identifier: Apache-2.0
// Image compositing: the merge family over raw pixel runs, mask arithmetic and the
// rectangle copy.
//
// Pixel runs and images have b bytes a pixel with rows following each other without gaps
// (stride w x b); colour pixels are 3 bytes in COLORREF byte order (red, green, blue). A mask
// has one byte a pixel in the layout of its image: 0 not covered, 255 fully covered. A
// transparency percent t weakens a source-mask byte m to m * (100 - t) / 100; every function
// here brings t into 0..100 first. A count of 0 or below (pixels, bytes per pixel, the sides
// of vxCopyMem's rectangle) changes nothing and gives the function's success value. The one
// exception is vxMerge2Ex: an image with w or h below 1, or rectangles that leave nothing to
// merge, fail (see there). Buffers of one call must not overlap, except where a function
// says otherwise.
//
// Threads: every function from any thread, each on buffers of its own (see <zevuraz/api.h>).
#pragma once

#include <zevuraz/platform_types.h>

#include <zevuraz/api.h>

#ifdef __cplusplus
extern "C" {
#endif

// The source run and its mask laid over the destination run and its mask, nCount pixels of
// nBytesPerPixel bytes: each destination byte becomes the coverage-weighted mean of source
// and remaining destination, the destination mask the combined coverage. Returns 1.
ZEV_API int __cdecl vxMerge2(BYTE* pDst, BYTE* pDstMask, const BYTE* pSrc, const BYTE* pSrcMask,
                             int nBytesPerPixel, int nCount, int nTransparency);

// The same over a w x h destination image. The source block and the source-mask block each
// lie where their rectangle (in destination coordinates, rows as wide as the rectangle) puts
// them; only pixels inside both rectangles and the image are merged. Returns 1, or 0 with
// error information 4026 / 19386 recorded (place 1: the mask rectangle misses the image, or
// w or h is below 1; place 2: the source rectangle misses what is left) and nothing touched.
ZEV_API int __cdecl vxMerge2Ex(BYTE* pDst, BYTE* pDstMask, int w, int h, const BYTE* pSrc,
                               const RECT* pSrcRect, const BYTE* pSrcMask, const RECT* pSrcMaskRect,
                               int nBytesPerPixel, int nTransparency);

// A solid colour (bytes 0, 1, 2 of crColour) laid over the destination through pSrcMask as
// vxMerge2 does. nBytesPerPixel 3 means 3-byte pixels; any other value means 1-byte pixels
// of colour byte 0. Returns 1.
ZEV_API int __cdecl vxMergeAlwaysRGB(BYTE* pDst, BYTE* pDstMask, COLORREF crColour,
                                     const BYTE* pSrcMask, int nBytesPerPixel, int nCount,
                                     int nTransparency);

// pDst becomes pSrc (the same run, or one that does not overlap it) with the colour painted
// in through the mask: each byte (colour * a + byte * (255 - a)) / 255 for the mask's
// coverage a. nBytesPerPixel is 3 or 1; any other value from 2 up copies
// nBytesPerPixel x nCount bytes and paints the first nCount of them as 1-byte pixels of
// colour byte 0, as vxMergeAlwaysRGB treats such a value. Returns 1.
ZEV_API int __cdecl i32MergeAlwaysRGB(BYTE* pDst, const BYTE* pSrc, const BYTE* pMask,
                                      COLORREF crColour, int nBytesPerPixel, int nCount,
                                      int nTransparency);

// The buffer service's run merge (q32Base.dll's i32Merge) on pDst, with mode 11 passed on as
// 16 and its result returned. Modes 2 to 5 instead merge (mode 1) into scratch A and give
// the nCount 3-byte pixels of pDst the hue and saturation (2), the hue (3), the saturation
// (4) or the value (5) of that result; both scratch runs hold 12 x nCount bytes and overlap
// neither pDst nor each other. Those modes return 1, or 0 if the run merge fails, with pDst
// untouched. Changed: scratch A is left holding the run merge's result and scratch B is not
// written; older builds left HSV records in both.
ZEV_API int __cdecl vxMerge(BYTE* pDst, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask,
                            int nBytesPerPixel, int nCount, int nMode, int nTransparency,
                            BYTE* pScratchA, BYTE* pScratchB);

// Copies a nWidth x nHeight rectangle of b-byte pixels from column nSrcX, row nSrcY of an
// image nSrcWidth pixels wide into column nDstX, row nDstY of one nDstWidth pixels wide.
// Nothing is clipped. Rows are copied first to last, each as a whole. The height arguments
// are not read.
ZEV_API void __cdecl vxCopyMem(const BYTE* pSrc, int nSrcWidth, int nSrcHeight, int nSrcX,
                               int nSrcY, BYTE* pDst, int nDstWidth, int nDstHeight, int nDstX,
                               int nDstY, int nWidth, int nHeight, int nBytesPerPixel);

// pMask[i] = pMask[i] * pOther[i] / 255, truncated.
ZEV_API void __cdecl vxMultiply2Masks(BYTE* pMask, const BYTE* pOther, int nCount);

// pMask[i] drops to pLimit[i] where that is non-zero and lower.
ZEV_API void __cdecl vxLimitMaskByAnother(BYTE* pMask, const BYTE* pLimit, int nCount);

// The same, only where pSelection[i] is non-zero.
ZEV_API void __cdecl vxLimitMaskByAnotherAndSelection(BYTE* pMask, const BYTE* pLimit,
                                                      const BYTE* pSelection, int nCount);
#ifdef __cplusplus
}
#endif
