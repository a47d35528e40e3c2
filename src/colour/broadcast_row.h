// The faster path of the broadcast-legal conversions: the cell screen and the row loop.
#pragma once

#include <atomic>
#include <cstdint>

#include "colour/broadcast_legal.h"
#include "colour/broadcast_math.h"
#include "simd_dispatch/dispatch.h"

namespace zev::broadcast {

// What the fast path keeps per standard beside the record, all built with the tables except
// the memo, which fills as colours are converted.
struct FastState {
    explicit FastState(const uint32_t* legalCells) : cells(legalCells) {}

    // The standard's legal-cell bitmap (see LegalCells).
    const uint32_t* cells;
    BroadcastPowTable pow;
    // Final results of illegal colours met before, one block of 512 per cell (see CellIndex),
    // allocated when the cell's first illegal colour is converted: result | 1 << 24, 0 where
    // no colour was met yet. Such a conversion depends on nothing but the colour, and leaves
    // the cache holding (colour, result), so a stored result can stand in for it exactly.
    // Only the cells a host's colours reach take memory (at most about 4.3 MB for NTSC and
    // 5.3 MB for PAL), and the results of one object's colours lie together. Blocks and
    // results are whole atomic words: a host that converts on several threads at once can
    // make the one-entry cache answer wrongly, as it always could, but it never loses a block
    // or reads part of a result.
    static constexpr int kCells = 32768;
    std::atomic<std::atomic<uint32_t>*> results[kCells] = {};

    ~FastState() { ClearResults(); }
    // Frees every block; only while nothing converts.
    void ClearResults();
};

// The cell of a colour (see LegalCells): blue picks the bit, red and green the word.
inline uint32_t CellIndex(COLORREF c) {
    return ((c >> 19) & 31u) | ((c << 2) & (31u << 5)) | ((c >> 1) & (31u << 10));
}

// Screens kScreenBlock colours: bit k of the result is set when colours[k] lies outside the
// legal cells, so that it needs the exact test.
constexpr int kScreenBlock = 16;
using ScreenFn = uint32_t (*)(const uint32_t* cells, const COLORREF* colours);

uint32_t ScreenPlain(const uint32_t* cells, const COLORREF* colours);

// The screen of a path; the plain one where the path has none.
ScreenFn ScreenFor(FastPath path);

// The row conversion on the fast path: the screen picks the colours that may be illegal, and
// those go through the whole single-colour conversion in order, so that the cache sees the
// same sequence of illegal colours as per-colour calls would give it.
int ConvertFast(BroadcastStandard& s, FastState& f, double decodeExponent, COLORREF* colour);
// ConvertFast without the cell test: right for any colour, quicker for one that lies outside
// the legal cells.
int ConvertOutsideLegalCells(BroadcastStandard& s, FastState& f, double decodeExponent,
                             COLORREF* colour);
int ConvertRowFast(BroadcastStandard& s, FastState& f, double decodeExponent, COLORREF* colours,
                   int count);

} // namespace zev::broadcast

#if defined(ZEV_SIMD_X86)
namespace zev::sse2 {
uint32_t ScreenLegalCells(const uint32_t* cells, const COLORREF* colours);
}
namespace zev::avx2 {
uint32_t ScreenLegalCells(const uint32_t* cells, const COLORREF* colours);
}
#endif
