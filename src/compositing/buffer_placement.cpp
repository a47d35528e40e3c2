#include "compositing/buffer_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zev {

std::optional<SourcePlacement> PlaceSource(int dw, int dh, int sw, int sh, int x, int y) {
    if (dw < 1 || dh < 1 || sw < 1 || sh < 1)
        return std::nullopt;
    // The placed source reaches at most 2^32 past either end of the int range.
    const std::int64_t left = std::max<std::int64_t>(0, x);
    const std::int64_t top = std::max<std::int64_t>(0, y);
    const std::int64_t right = std::min<std::int64_t>(dw, std::int64_t{x} + sw);
    const std::int64_t bottom = std::min<std::int64_t>(dh, std::int64_t{y} + sh);
    if (left >= right || top >= bottom)
        return std::nullopt;
    // Inside the destination and inside the source: every edge fits an int again.
    SourcePlacement p;
    p.area = {LONG(left), LONG(top), LONG(right), LONG(bottom)};
    p.sourceArea = {LONG(left - x), LONG(top - y), LONG(right - x), LONG(bottom - y)};
    p.nWidth = int(right - left);
    p.nHeight = int(bottom - top);
    return p;
}

std::optional<std::size_t> BlockBytes(int w, int h, int b) {
    // Each factor is below 2^31, so the product of two fits 62 bits; the third is checked.
    const std::uint64_t pixels = std::uint64_t(std::max(w, 0)) * std::uint64_t(std::max(h, 0));
    const std::uint64_t perPixel = std::uint64_t(std::max(b, 0));
    constexpr std::uint64_t kMax = std::numeric_limits<std::size_t>::max();
    if (perPixel != 0 && pixels > kMax / perPixel)
        return std::nullopt;
    return std::size_t(pixels * perPixel);
}

} // namespace zev
