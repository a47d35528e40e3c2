// vxMerge2 and Merge2Rect: the over rule over a run and over a rectangle of rows.
#include "compositing/compositing_kernels.h"
#include "compositing/merge_family.h"

namespace zev {

// Runs the over rule through the active kernel table, on one unbroken run or row by row over a
// rectangle. Both functions turn away sizes below 1 before casting to the kernel's unsigned count.
// The result is 1 on every path, so it does not tell whether anything was merged.
int Merge2(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,
           std::int64_t count, int t) {
    if (b < 1 || count < 1)
        return 1;
    ActiveCompositingKernels().overRun(dst, dstMask, src, srcMask, b,
                                       static_cast<std::size_t>(count), ClampTransparency(t));
    return 1;
}

int Merge2Rect(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int cols, int rows,
               std::int64_t dstStride, std::int64_t dstMaskStride, std::int64_t srcStride,
               std::int64_t srcMaskStride, int b, int t) {
    if (b < 1 || cols < 1 || rows < 1)
        return 1;
    t = ClampTransparency(t);
    const auto& kernels = ActiveCompositingKernels();
    for (int y = 0;; ++y) {
        kernels.overRun(dst, dstMask, src, srcMask, b, static_cast<std::size_t>(cols), t);
        // Leaving before the strides are added keeps the pointers from moving past the last row: 3
        // rows move them twice.
        if (y + 1 == rows)
            break;
        dst += static_cast<std::ptrdiff_t>(dstStride);
        dstMask += static_cast<std::ptrdiff_t>(dstMaskStride);
        src += static_cast<std::ptrdiff_t>(srcStride);
        srcMask += static_cast<std::ptrdiff_t>(srcMaskStride);
    }
    return 1;
}

} // namespace zev
