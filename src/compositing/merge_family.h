// The merge family: a source run laid over a destination run by the over rule, with masks
// and a transparency percent, plus the solid-colour variants and the HSV-component merges.
//
// Pixel runs have b bytes a pixel, masks one byte a pixel (0 uncovered, 255 covered). The
// transparency percent t is clamped into 0..100 by every routine here. A count (pixels,
// columns, rows, bytes per pixel) below 1 means there is nothing to do: the routine changes
// nothing and returns its success value. Apart from the in-place form of PaintAlwaysRGB,
// the buffers handed to one call must not overlap.
#pragma once

#include <cstdint>

#include <zevuraz/platform_types.h>

#include "colour/hsv.h"

namespace zev {

// t brought into 0..100.
constexpr int ClampTransparency(int t) {
    return t < 0 ? 0 : (t > 100 ? 100 : t);
}

// vxMerge2: the over rule on count pixels; returns 1.
int Merge2(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,
           std::int64_t count, int t);

// The over rule on cols x rows pixels; each pointer is the first pixel of the area and moves
// on by its own stride (in bytes) from row to row. Returns 1.
int Merge2Rect(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int cols, int rows,
               std::int64_t dstStride, std::int64_t dstMaskStride, std::int64_t srcStride,
               std::int64_t srcMaskStride, int b, int t);

// How vxMerge2Ex ended; a non-zero value is the error place that the library records.
enum class Merge2ExStatus : int {
    Merged = 0,
    MaskMissesImage = 1, // the source-mask rectangle does not meet the w x h destination
    PixelsMissArea = 2,  // the source-pixel rectangle does not meet what place 1 left
};

// vxMerge2Ex without the error recording: the source block and the source-mask block are
// each placed by a rectangle in destination coordinates (rows as wide as the rectangle), and
// merged where both meet the w x h destination. Nothing is touched unless the result is
// Merged. A w or h below 1 and a null rectangle pointer count as not meeting the destination
// (null source-pixel rectangle: place 2).
Merge2ExStatus Merge2Ex(BYTE* dst, BYTE* dstMask, int w, int h, const BYTE* src,
                        const RECT* srcRect, const BYTE* srcMask, const RECT* srcMaskRect, int b,
                        int t);

// vxMergeAlwaysRGB: the over rule with a solid colour (COLORREF layout) for the source
// pixel. b = 3 gives 3-byte pixels (colour bytes 0, 1, 2); any other b from 1 up gives
// 1-byte pixels of colour byte 0. Returns 1.
int MergeAlwaysRGB(BYTE* dst, BYTE* dstMask, COLORREF colour, const BYTE* srcMask, int b,
                   std::int64_t count, int t);

// i32MergeAlwaysRGB, the paint rule: dst becomes src with the colour painted in through the
// mask, each byte (colour * a + byte * (255 - a)) / 255 for the mask's coverage a. src and
// dst are the same run or do not overlap. b = 3 and b = 1 are the pixel sizes the rule
// knows; any other b from 2 up copies b x count bytes and then paints the first count bytes
// as 1-byte pixels of colour byte 0, as MergeAlwaysRGB treats such a b. Returns 1.
int PaintAlwaysRGB(BYTE* dst, const BYTE* src, const BYTE* mask, COLORREF colour, int b,
                   std::int64_t count, int t);

// Copies, for records 0 to count - 1, the fields that mode names from src to dst: 2 hue and
// saturation, 3 hue, 4 saturation, 5 value; any other mode copies nothing.
void CopyHsvComponents(HsvPixel* dst, const HsvPixel* src, int count, int mode);

// The buffer service's run merge, as q32Base.dll exports it.
using I32MergeFn = int (*)(BYTE* pOut, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask,
                           int nBytesPerPixel, int nCount, int nMode, int nTransparency);

// vxMerge with the run merge passed in. Modes 2 to 5 merge (mode 1) into scratch A and take
// the named HSV components of the result into the count 3-byte destination pixels; scratch
// A and B hold at least 12 x count bytes (A is left holding the merge result, B is not
// written), and a count below 1 changes nothing and gives 1.
// Any other mode is the run merge itself on the destination, with mode 11 passed as 16.
int MergeWith(I32MergeFn merge, BYTE* dst, const BYTE* base, const BYTE* src, const BYTE* mask,
              int b, int count, int mode, int transparency, BYTE* scratchA, BYTE* scratchB);

} // namespace zev
