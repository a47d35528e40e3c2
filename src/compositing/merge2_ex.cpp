// vxMerge2Ex: placing the source block and its mask on the destination by their rectangles.
#include <algorithm>

#include "compositing/merge_family.h"

namespace zev {

namespace {

// Clips two separately placed blocks, source pixels and source mask, to the destination and merges
// the area they share. When both rectangles equal the full image, the work goes to Merge2 as one
// run. Otherwise the image is cut first by the mask rectangle and then by the pixel rectangle, an
// order that decides which status a miss gives, and the remainder becomes offsets and strides for
// Merge2Rect.
bool Equal(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The intersection, or false when it has no area (an empty operand gives none).
bool Intersect(RECT* out, const RECT& a, const RECT& b) {
    // Built in a local first, because Merge2Ex passes the same RECT as out and as a.
    const RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    // Right and bottom are exclusive, so spans 0..10 and 10..20 only touch and share nothing.
    if (r.left >= r.right || r.top >= r.bottom)
        return false;
    *out = r;
    return true;
}

} // namespace

Merge2ExStatus Merge2Ex(BYTE* dst, BYTE* dstMask, int w, int h, const BYTE* src,
                        const RECT* srcRect, const BYTE* srcMask, const RECT* srcMaskRect, int b,
                        int t) {
    t = ClampTransparency(t);
    if (w < 1 || h < 1)
        return Merge2ExStatus::MaskMissesImage;
    const RECT full = {0, 0, w, h};
    if (srcRect && srcMaskRect && Equal(*srcRect, full) && Equal(*srcMaskRect, full)) {
        Merge2(dst, dstMask, src, srcMask, b, std::int64_t{w} * h, t);
        return Merge2ExStatus::Merged;
    }
    RECT area;
    if (!srcMaskRect || !Intersect(&area, full, *srcMaskRect))
        return Merge2ExStatus::MaskMissesImage;
    if (!srcRect || !Intersect(&area, area, *srcRect))
        return Merge2ExStatus::PixelsMissArea;

    // 64-bit throughout: rectangle widths and offsets can pass 2^31 before they are scaled.
    const std::int64_t sw = std::int64_t{srcRect->right} - srcRect->left;
    const std::int64_t kw = std::int64_t{srcMaskRect->right} - srcMaskRect->left;
    const std::int64_t top = area.top, left = area.left;
    const std::int64_t dstOffset = top * w + left;
    // A pixel rectangle of {-2, -1, 8, 9} has sw = 10; an area starting at (0, 0) then begins at
    // pixel 1 * 10 + 2 = 12.
    const std::int64_t srcOffset = (top - srcRect->top) * sw + (left - srcRect->left);
    const std::int64_t maskOffset = (top - srcMaskRect->top) * kw + (left - srcMaskRect->left);
    // With b below 1, Merge2Rect changes nothing, yet the status is still Merged.
    const std::int64_t bb = b < 1 ? 0 : b;
    Merge2Rect(dst + static_cast<std::ptrdiff_t>(dstOffset * bb),
               dstMask + static_cast<std::ptrdiff_t>(dstOffset),
               src + static_cast<std::ptrdiff_t>(srcOffset * bb),
               srcMask + static_cast<std::ptrdiff_t>(maskOffset), area.right - area.left,
               area.bottom - area.top, std::int64_t{w} * bb, w, sw * bb, kw, b, t);
    return Merge2ExStatus::Merged;
}

} // namespace zev
