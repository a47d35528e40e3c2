// Where a source image placed on a destination image meets it, and the sizes of the blocks
// that carry the meeting area: the arithmetic of the per-pixel-transparency buffer merge.
#pragma once

#include <cstddef>
#include <optional>

#include <zevuraz/platform_types.h>

namespace zev {

struct SourcePlacement {
    RECT area;       // the shared pixels, in destination coordinates
    RECT sourceArea; // the same pixels, in source coordinates
    int nWidth;      // of the area, at least 1
    int nHeight;     // of the area, at least 1
};

// The pixels that a dw x dh destination and a sw x sh source share when the source's
// top-left pixel lands on column x, row y of the destination; nothing when they share none
// (edges that only touch share none) or a side is below 1. The placed source's edges are
// worked out in 64 bits, so a placement near the int limits is not wrapped.
std::optional<SourcePlacement> PlaceSource(int dw, int dh, int sw, int sh, int x, int y);

// The bytes of a block of w x h pixels at b bytes each, or nothing when that count does not
// fit this process's size_t: such a block cannot be allocated. Sides below 0 count as 0.
std::optional<std::size_t> BlockBytes(int w, int h, int b);

} // namespace zev
