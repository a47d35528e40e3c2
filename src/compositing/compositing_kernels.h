// The run kernels behind the merge family and the mask operations, one row per path: the
// plain reference rules and, on x86, one row per SIMD path (compositing_rows.cpp) that gives
// the same bytes. Which one runs is the dispatcher's choice (simd_dispatch/dispatch.h).
// Kernels take t already clamped into 0..100 and counts of at least 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include <zevuraz/platform_types.h>

#include "simd_dispatch/dispatch.h"

namespace zev {

struct CompositingKernels {
    // The over rule on count pixels of b bytes (any b from 1 up).
    void (*overRun)(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,
                    std::size_t count, int t);
    // The over rule with colour[0..b-1] as every source pixel; b is 1 or 3.
    void (*overColourRun)(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask, int b,
                          std::size_t count, int t);
    // The paint rule: dst = src painted with colour[0..b-1] through mask; b is 1 or 3, src is
    // dst or does not overlap it.
    void (*paintRun)(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour, int b,
                     std::size_t count, int t);
    void (*multiply2Masks)(BYTE* mask, const BYTE* other, std::size_t count);
    void (*limitMask)(BYTE* mask, const BYTE* limit, std::size_t count);
    void (*limitMaskInSelection)(BYTE* mask, const BYTE* limit, const BYTE* selection,
                                 std::size_t count);
    // The exact divisions the kernels use, over whole arrays, so that they can be checked
    // against the true quotients: q[i] = x[i] / n[i] for n in 1..255 and x up to 255 * n, and
    // q[i] = x[i] / 255 for any 16-bit x.
    void (*divideByCoverage)(const std::uint16_t* x, const std::uint16_t* n, std::uint16_t* q,
                             std::size_t count);
    void (*divide255)(const std::uint16_t* x, std::uint16_t* q, std::size_t count);
};

namespace reference {
extern const CompositingKernels kKernels;
} // namespace reference
ZEV_DECLARE_SIMD_ROWS(CompositingKernels, kCompositingKernels)

// The kernels of the active path, and of any path this processor can run (a path faster than
// FastestPath() gives the fastest).
const CompositingKernels& ActiveCompositingKernels();
const CompositingKernels& CompositingKernelsFor(FastPath path);

} // namespace zev
