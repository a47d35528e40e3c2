// The fast path of the broadcast-legal conversions: colours of legal cells settled by the
// bitmap, rows screened a block at a time with SIMD operations, illegal colours answered by
// their stored final colour, and pow and hypot of our own (broadcast_math.h). Every answer is
// the reference rules' colour, result, byte 3 and cache.
#pragma once

#include <cstdint>

#include <zevuraz/platform_types.h>

#include "colour/broadcast_cells.h"
#include "colour/broadcast_legal.h"
#include "colour/broadcast_math.h"
#include "simd_dispatch/dispatch.h"

namespace zev::broadcast {

// What the fast path of one standard works with.
struct FastStandard {
    BroadcastStandard& record;
    CellStore& cells;
    const BroadcastPowTable& pow;
    double decodeExponent;
};

// One conversion of a colour, right for any colour and quicker than the rules for one outside
// the legal cells.
int ConvertOutsideLegalCells(const FastStandard& f, COLORREF* colour);

// The conversion of colours[0..count-1] in order, count >= 1.
int ConvertRowFast(const FastStandard& f, COLORREF* colours, int count);

// Screens kScreenBlock colours: bit k of the result is set when colours[k] lies outside the
// legal cells, so that it needs the exact test. One per instruction set
// (broadcast_screen.h); ScreenFor picks the path's.
constexpr int kScreenBlock = 16;
using ScreenFn = uint32_t (*)(const uint32_t* legal, const COLORREF* colours);
ScreenFn ScreenFor(FastPath path);

} // namespace zev::broadcast

#if defined(ZEV_SIMD_X86)
namespace zev::sse2 {
uint32_t ScreenLegalCells(const uint32_t* legal, const COLORREF* colours);
}
namespace zev::avx2 {
uint32_t ScreenLegalCells(const uint32_t* legal, const COLORREF* colours);
}
#endif
