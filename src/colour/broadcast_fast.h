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
#include "colour/broadcast_quads.h"
#include "simd_dispatch/dispatch.h"

namespace zev::broadcast {

// What the fast path of one standard works with; the cache is the calling thread's, passed
// beside it.
struct FastStandard {
    const BroadcastStandard& record;
    CellStore& cells;
    const BroadcastPowTable& pow;
    const QuadBounds& quads;
    double decodeExponent;
};

// ConvertOutsideLegalCells for the colours its inline part leaves: those without a stored
// final colour, and a cache that single passes left holding another colour's result.
int ConvertWithoutStoredAnswer(const FastStandard& f, OneEntryCache& cache, COLORREF* colour);

// One conversion of a colour, right for any colour and quicker than the rules for one outside
// the legal cells. Inline, so that the common case once content repeats, a colour with a
// stored final colour, is answered where the export calls it. A conversion leaves the cache
// holding its colour and final colour, so a hit writes that colour (byte 3 cleared even when
// the colour stays).
inline int ConvertOutsideLegalCells(const FastStandard& f, OneEntryCache& cache, COLORREF* colour) {
    const uint32_t rgb = *colour & kColourBits;
    const uint32_t stored = f.cells.Stored(rgb);
    const uint32_t final = stored & kColourBits;
    const bool hit = rgb == cache.in;
    if (stored & kLegalBit)
        return 0;
    if (stored == 0 || (hit && cache.out != final)) [[unlikely]]
        return ConvertWithoutStoredAnswer(f, cache, colour);
    cache = {rgb, final, true};
    const bool changed = final != rgb;
    if (changed || hit)
        *colour = final; // byte 3 cleared
    return changed;
}

// The conversion of colours[0..count-1] in order, count >= 1.
int ConvertRowFast(const FastStandard& f, OneEntryCache& cache, COLORREF* colours, int count);

// Screens kScreenBlock colours: bit k of the result is set when colours[k] is not proved
// legal, so that it needs the exact test: when it lies outside the legal cells
// (broadcast_screen.h), or with AVX-512 outside the legal quads (broadcast_screen_avx512.h),
// which may leave colours of legal cells set.
constexpr int kScreenBlock = 16;
using ScreenFn = uint32_t (*)(const FastStandard& f, const COLORREF* colours);
// The same for kBatchScreen colours, bit k for colours[k]: a full batch of a row in one call
// (a call per block made photo rows of the 32-bit build about a tenth slower).
constexpr int kBatchScreen = 4 * kScreenBlock;
using BatchScreenFn = uint64_t (*)(const FastStandard& f, const COLORREF* colours);

// Answers kScreenBlock colours at once from the stored results, as that many conversions
// would: the cache holds cacheIn and cacheOut before the block. Bit k of `outside` is set when
// the screen left colours[k] unproved; the others are legal. Succeeds when each colour outside
// has a stored result (or, for the AVX-512 answer, lies in a legal cell, which keeps none) and
// no colour that meets cacheIn finds another final colour there than its own (then the rules
// answer). Writes the final colours that differ and those
// that meet the cache (byte 3 cleared), sets *lastRgb and *lastFinal to the last illegal
// colour and its final colour when there is one, and returns how many colours changed; else
// returns -1 and writes nothing.
using BlockAnswerFn = int (*)(const CellStore& cells, COLORREF* colours, uint32_t outside,
                              uint32_t cacheIn, uint32_t cacheOut, uint32_t* lastRgb,
                              uint32_t* lastFinal);

// The same for up to `blocks` consecutive blocks of colours all outside the legal cells, varied
// content: a block succeeds only when each of its colours has an illegal colour's stored
// result and none equals the colour before it (the first block's first, cacheIn), so that
// each misses the cache. Quicker there, since the next block's cache colour is known before
// the results are, and one call takes a batch. Answers the blocks in order up to the first
// that fails: writes their colours that change (byte 3 cleared) and returns how many changed;
// run->blocks says how many blocks were answered (0: nothing written), and when there were
// some, run->lastRgb and run->lastFinal are the last one's last colour and its final colour.
struct IllegalRun {
    int blocks;
    uint32_t lastRgb, lastFinal;
};
using IllegalBlockAnswerFn = int (*)(const CellStore& cells, COLORREF* colours, int blocks,
                                     uint32_t cacheIn, IllegalRun* run);

// Up to `blocks` consecutive blocks whose colours the screen all left unproved, any content, in
// order: the cache holds run->cacheIn and run->cacheOut before them. Each block is answered as
// BlockAnswerFn answers it, its results gathered once, and the answer stops before the first
// block that one could not answer; with whileVaried it also stops after the first block that
// holds other than illegal colours. Returns how many colours changed; run->blocks says how
// many blocks were answered, run->cacheIn and run->cacheOut are the cache after them (as
// before them when none held an illegal colour), and run->varied whether each answered block
// held illegal colours alone. One call answers a noisy gradient's blocks with a gather of
// their results each, where the varied-content answer would often fail first.
struct OutsideRun {
    int blocks;
    uint32_t cacheIn, cacheOut;
    bool varied;
};
using OutsideBlocksAnswerFn = int (*)(const CellStore& cells, COLORREF* colours, int blocks,
                                      bool whileVaried, OutsideRun* run);

// The rows' SIMD pieces on one path, one row per path (broadcast_rows.cpp): the screen, and the
// block answers where the path has gathers (null elsewhere; only AVX-512 answers wholly
// unproved blocks of any content at once).
struct BroadcastKernels {
    ScreenFn screen;
    BatchScreenFn screenBatch;
    BlockAnswerFn answerBlock;
    IllegalBlockAnswerFn answerIllegalBlock;
    OutsideBlocksAnswerFn answerOutsideBlocks;
};
const BroadcastKernels& BroadcastKernelsFor(FastPath path);

} // namespace zev::broadcast

namespace zev {
ZEV_DECLARE_SIMD_ROWS(broadcast::BroadcastKernels, kBroadcastKernels)
} // namespace zev
