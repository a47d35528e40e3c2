// Mask arithmetic and the rectangle copy. Masks are one byte a pixel; a count below 1 does
// nothing. The two masks of one call must not overlap unless they are the same run.
#pragma once

#include <zevuraz/platform_types.h>

namespace zev {

// vxCopyMem: a width x height rectangle of b-byte pixels from (srcX, srcY) of an image
// srcWidth pixels wide to (dstX, dstY) of one dstWidth pixels wide; nothing is clipped. Rows
// are copied first to last, each as a whole (so a row that overlaps its own destination
// arrives intact).
void CopyMem(const BYTE* src, int srcWidth, int srcX, int srcY, BYTE* dst, int dstWidth, int dstX,
             int dstY, int width, int height, int b);

// mask[i] = mask[i] * other[i] / 255, truncated.
void Multiply2Masks(BYTE* mask, const BYTE* other, int count);

// mask[i] is lowered to limit[i] where limit[i] is non-zero and smaller.
void LimitMaskByAnother(BYTE* mask, const BYTE* limit, int count);

// The same, only where selection[i] is non-zero.
void LimitMaskByAnotherAndSelection(BYTE* mask, const BYTE* limit, const BYTE* selection,
                                    int count);

} // namespace zev
