// vxMergeAlwaysRGB and i32MergeAlwaysRGB: a solid colour laid over, or painted into, a run.
#include <cstring>

#include "compositing/compositing_kernels.h"
#include "compositing/merge_family.h"

namespace zev {

namespace {

// Splits a COLORREF into its three low bytes and hands them to the kernel that lays the colour
// over a masked run or paints it in. Both entry points return before touching a buffer when b or
// count is below 1.
struct ColourBytes {
    BYTE c[3];
};

// The lowest byte comes first: 0x00112233 gives 0x33, 0x22, 0x11.
ColourBytes BytesOf(COLORREF colour) {
    return {{static_cast<BYTE>(colour & 0xFF), static_cast<BYTE>((colour >> 8) & 0xFF),
             static_cast<BYTE>((colour >> 16) & 0xFF)}};
}

} // namespace

int MergeAlwaysRGB(BYTE* dst, BYTE* dstMask, COLORREF colour, const BYTE* srcMask, int b,
                   std::int64_t count, int t) {
    if (b < 1 || count < 1)
        return 1;
    const ColourBytes bytes = BytesOf(colour);
    ActiveCompositingKernels().overColourRun(dst, dstMask, bytes.c, srcMask, b == 3 ? 3 : 1,
                                             static_cast<std::size_t>(count), ClampTransparency(t));
    return 1;
}

int PaintAlwaysRGB(BYTE* dst, const BYTE* src, const BYTE* mask, COLORREF colour, int b,
                   std::int64_t count, int t) {
    if (b < 1 || count < 1)
        return 1;
    const ColourBytes bytes = BytesOf(colour);
    const auto n = static_cast<std::size_t>(count);
    if (b != 1 && b != 3) {
        if (dst != src)
            std::memcpy(dst, src, n * static_cast<std::size_t>(b));
        // The kernel now works in place on the finished copy. With b = 4 and count = 10, 40 bytes
        // were copied and the first 10 get painted.
        src = dst;
        b = 1;
    }
    ActiveCompositingKernels().paintRun(dst, src, mask, bytes.c, b, n, ClampTransparency(t));
    return 1;
}

} // namespace zev
