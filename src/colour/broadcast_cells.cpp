/*
 * Allocates and fills the blocks of stored results on demand. The first Store counts the cells not
 * legal as a whole, so the legal bitmap must be complete by then and Clear must follow a rebuild
 * of it.
 */
#include "colour/broadcast_cells.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <new>

namespace zev::broadcast {

void CellStore::Store(COLORREF c, uint32_t final) {
    if (!arena_) {
        uint32_t blocks = 1; // block 0 stays empty, for the cells without one
        for (uint32_t word : legal)
            blocks += 32 - static_cast<uint32_t>(std::popcount(word));
        arena_ = new (std::nothrow) uint32_t[std::size_t(blocks) * kCellColours];
        if (!arena_)
            return;
        std::fill(arena_, arena_ + kCellColours, 0u);
        results_ = arena_;
        arenaSize_ = blocks * kCellColours;
        arenaUsed_ = kCellColours;
    }
    uint32_t& at = blockAt_[CellIndex(c)];
    if (at == 0) {
        if (arenaUsed_ == arenaSize_) // a colour of a legal cell, which is never kept
            return;
        at = arenaUsed_;
        arenaUsed_ += kCellColours;
        std::fill(arena_ + at, arena_ + at + kCellColours, 0u);
    }
    arena_[at + SlotInCell(c)] = (final & kColourBits) | kKeptBit;
}

void CellStore::Clear() {
    delete[] arena_;
    arena_ = nullptr;
    results_ = kNoResults;
    arenaSize_ = arenaUsed_ = 0;
    // kNoResults has a single block, so a start left over from the freed arena would read past its
    // end.
    std::fill(std::begin(blockAt_), std::end(blockAt_), 0u);
    SetAnswered(0, 0);
    // Must follow SetAnswered, which has just set answeredIn to 0, the colour black.
    answeredIn = kNoColour;
}

} // namespace zev::broadcast
