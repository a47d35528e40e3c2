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

// The one-entry cache as two packed colours, kept in registers over a row.
struct Cache {
    uint32_t in, out;
};

inline uint32_t Packed(const int32_t rgb[3]) {
    return static_cast<uint32_t>(rgb[0]) | (static_cast<uint32_t>(rgb[1]) << 8) |
           (static_cast<uint32_t>(rgb[2]) << 16);
}

inline Cache CacheOf(const BroadcastStandard& s) {
    return {Packed(s.lastIn), Packed(s.lastOut)};
}

inline void SetCache(BroadcastStandard& s, Cache cache) {
    for (int k = 0; k < 3; ++k) {
        s.lastIn[k] = static_cast<int32_t>((cache.in >> (8 * k)) & 0xFF);
        s.lastOut[k] = static_cast<int32_t>((cache.out >> (8 * k)) & 0xFF);
    }
}

// ConvertOutsideLegalCells for the colours its inline part leaves: those without a stored
// final colour, and a cache that single passes left holding another colour's result.
int ConvertWithoutStoredAnswer(const FastStandard& f, COLORREF* colour);

// One conversion of a colour, right for any colour and quicker than the rules for one outside
// the legal cells. Inline, so that the common case once content repeats, a colour with a
// stored final colour, is answered where the export calls it. A conversion leaves the cache
// holding its colour and final colour, so a hit writes that colour (byte 3 cleared even when
// the colour stays), and the cache is written only when it changes.
inline int ConvertOutsideLegalCells(const FastStandard& f, COLORREF* colour) {
    const uint32_t rgb = *colour & kColourBits;
    const uint32_t stored = f.cells.Stored(rgb);
    const uint32_t final = stored & kColourBits;
    const Cache before = CacheOf(f.record);
    const bool hit = rgb == before.in;
    if (stored == 0 || (hit && before.out != final)) [[unlikely]]
        return ConvertWithoutStoredAnswer(f, colour);
    if (hit)
        f.cells.SetAnswered(rgb, final); // a run, whose rest the export answers
    else
        SetCache(f.record, {rgb, final});
    const bool changed = final != rgb;
    if (changed || hit)
        *colour = final; // byte 3 cleared
    return changed;
}

// The conversion of colours[0..count-1] in order, count >= 1.
int ConvertRowFast(const FastStandard& f, COLORREF* colours, int count);

// Screens kScreenBlock colours: bit k of the result is set when colours[k] lies outside the
// legal cells, so that it needs the exact test. One per instruction set
// (broadcast_screen.h); ScreenFor picks the path's.
constexpr int kScreenBlock = 16;
using ScreenFn = uint32_t (*)(const uint32_t* legal, const COLORREF* colours);
ScreenFn ScreenFor(FastPath path);

// Answers kScreenBlock colours outside the legal cells at once, when each has a stored final
// colour and none equals the colour before it (the first, cacheIn): each conversion then
// misses the cache and gives its stored final colour. Writes the colours that change (byte 3
// cleared), sets *lastFinal to the last one's final colour and returns how many changed; else
// returns -1 and writes nothing. One per instruction set with gathers; BlockAnswerFor gives
// nullptr for the others.
using BlockAnswerFn = int (*)(const CellStore& cells, COLORREF* colours, uint32_t cacheIn,
                              uint32_t* lastFinal);
BlockAnswerFn BlockAnswerFor(FastPath path);

} // namespace zev::broadcast

#if defined(ZEV_SIMD_X86)
namespace zev::sse2 {
uint32_t ScreenLegalCells(const uint32_t* legal, const COLORREF* colours);
}
namespace zev::avx2 {
uint32_t ScreenLegalCells(const uint32_t* legal, const COLORREF* colours);
int AnswerBlock(const broadcast::CellStore& cells, COLORREF* colours, uint32_t cacheIn,
                uint32_t* lastFinal);
} // namespace zev::avx2
namespace zev::avx512 {
int AnswerBlock(const broadcast::CellStore& cells, COLORREF* colours, uint32_t cacheIn,
                uint32_t* lastFinal);
}
#endif
