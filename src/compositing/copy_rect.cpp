// vxCopyMem: a rectangle of pixels from one gap-free image into another.
#include <cstdint>
#include <cstring>

#include "compositing/mask_ops.h"

namespace zev {

void CopyMem(const BYTE* src, int srcWidth, int srcX, int srcY, BYTE* dst, int dstWidth, int dstX,
             int dstY, int width, int height, int b) {
    if (width < 1 || height < 1 || b < 1)
        return;
    // Offsets in 64 bits: row x width x b passes 2^31 on large images.
    const std::int64_t srcStride = std::int64_t{srcWidth} * b;
    const std::int64_t dstStride = std::int64_t{dstWidth} * b;
    const auto rowBytes = static_cast<std::size_t>(std::int64_t{width} * b);
    src += static_cast<std::ptrdiff_t>(srcY * srcStride + std::int64_t{srcX} * b);
    dst += static_cast<std::ptrdiff_t>(dstY * dstStride + std::int64_t{dstX} * b);
    for (int y = 0; y < height; ++y) {
        std::memmove(dst, src, rowBytes);
        src += static_cast<std::ptrdiff_t>(srcStride);
        dst += static_cast<std::ptrdiff_t>(dstStride);
    }
}

} // namespace zev
