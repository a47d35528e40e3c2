// One pixel's bytes repeated over a buffer, for kernels that lay a solid colour: stream[k]
// becomes colour[k % b] by doubling copies, without a division per byte (the kernels build
// such a buffer on every call, that is on every row). Internal linkage, as in the adaptors that
// include it, so that each instruction set's files keep their own copy.
#pragma once

#include <algorithm>
#include <cstring>

#include <zevuraz/platform_types.h>

namespace zev {
namespace {

inline void RepeatPixel(BYTE* stream, int size, const BYTE* colour, int b) {
    std::memcpy(stream, colour, static_cast<std::size_t>(std::min(b, size)));
    for (int len = b; len < size; len *= 2)
        std::memcpy(stream + len, stream, static_cast<std::size_t>(std::min(len, size - len)));
}

} // namespace
} // namespace zev
