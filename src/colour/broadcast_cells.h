// One standard's colour cells of 8 x 8 x 8 values: which cells are legal as a whole, and the
// final colours of the illegal colours converted so far. The one place that maps a colour to
// its cell and to its slot within the cell.
#pragma once

#include <cstdint>

#include <zevuraz/platform_types.h>

namespace zev::broadcast {

constexpr int kCells = 32768;
constexpr int kCellColours = 512;

// The red, green and blue bytes of a COLORREF; byte 3 is not part of the colour.
constexpr uint32_t kColourBits = 0xFFFFFFu;
// Set in every stored result, so that 0 means that none is kept.
constexpr uint32_t kKeptBit = 1u << 24;

// Blue picks the low five bits, so one word of a bitmap over cells holds the cells of one red
// and green pair.
inline uint32_t CellIndex(COLORREF c) {
    return ((c >> 19) & 31u) | ((c << 2) & (31u << 5)) | ((c >> 1) & (31u << 10));
}

inline uint32_t SlotInCell(COLORREF c) {
    return (c & 7u) | ((c >> 5) & (7u << 3)) | ((c >> 10) & (7u << 6));
}

// The smallest colour of a cell, the inverse of CellIndex.
inline COLORREF CellCorner(uint32_t cell) {
    return ((cell >> 5) & 31u) << 3 | ((cell >> 10) & 31u) << 11 | (cell & 31u) << 19;
}

// A bitmap over cells: one bit per cell, 32 cells a word.
inline bool CellBit(const uint32_t* bits, uint32_t cell) {
    return (bits[cell >> 5] >> (cell & 31u)) & 1u;
}

inline void SetCellBit(uint32_t* bits, uint32_t cell) {
    bits[cell >> 5] |= 1u << (cell & 31u);
}

// CellIndex in each 32-bit lane of a vector, over an adaptor of simd_dispatch/.
template <class O> typename O::V CellIndexLanes(typename O::V c) {
    return O::Or(O::Or(O::And(O::template SrlI32<19>(c), O::Const32(31)),
                       O::And(O::template SllI32<2>(c), O::Const32(31 << 5))),
                 O::And(O::template SrlI32<1>(c), O::Const32(31 << 10)));
}

// SlotInCell in each 32-bit lane.
template <class O> typename O::V SlotInCellLanes(typename O::V c) {
    return O::Or(
        O::Or(O::And(c, O::Const32(7)), O::And(O::template SrlI32<5>(c), O::Const32(7 << 3))),
        O::And(O::template SrlI32<10>(c), O::Const32(7 << 6)));
}

class CellStore {
public:
    // Bit CellIndex(c) is set when every colour of c's cell is legal. Built with the tables.
    uint32_t legal[kCells / 32] = {};

    bool InLegalCell(COLORREF c) const { return CellBit(legal, CellIndex(c)); }

    // The final colour stored for an illegal colour (byte 3 ignored) with kKeptBit set, or 0
    // when none is kept.
    uint32_t Stored(COLORREF c) const { return results_[blockAt_[CellIndex(c)] + SlotInCell(c)]; }

    // Asks the processor to fetch the stored result of c ahead of its use.
    void Prefetch(COLORREF c) const {
        __builtin_prefetch(results_ + blockAt_[CellIndex(c)] + SlotInCell(c));
    }

    // Stored(c) is Results()[BlockStarts()[CellIndex(c)] + SlotInCell(c)], for SIMD gathers.
    const uint32_t* BlockStarts() const { return blockAt_; }
    const uint32_t* Results() const { return results_; }

    // Keeps final (bits 0..23) for c, a colour of a cell not legal as a whole. The blocks of
    // results share one allocation, made for as many blocks as there are such cells when the
    // first result is kept, so that a block is found by a 32-bit index in every build; a
    // cell's block is taken when its first illegal colour is kept. When the allocation cannot
    // be had, nothing is kept.
    void Store(COLORREF c, uint32_t final);

    // The colour (bits 0..23) and final colour of the last run of one illegal colour that
    // single conversions met, or kNoColour. While the cache still holds both, a conversion of
    // that colour writes that final colour and changes nothing else, so the export answers it
    // without the blocks. Kept from a run's second colour on, so that varied colours write
    // nothing here.
    static constexpr uint32_t kNoColour = ~0u;
    uint32_t answeredIn = kNoColour, answeredOut = 0;
    // Both as the cache's six channels (red, green, blue in, then out), compared with the
    // cache in one go.
    int32_t answeredChannels[6] = {};

    void SetAnswered(uint32_t in, uint32_t out) {
        answeredIn = in;
        answeredOut = out;
        for (int k = 0; k < 3; ++k) {
            answeredChannels[k] = static_cast<int32_t>((in >> (8 * k)) & 0xFFu);
            answeredChannels[3 + k] = static_cast<int32_t>((out >> (8 * k)) & 0xFFu);
        }
    }

    // Frees every block and forgets the answer above.
    void Clear();

    CellStore() = default;
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;
    ~CellStore() { Clear(); }

private:
    // Where each cell's block starts in results_; 0, the block of no cell, whose results stay
    // 0, until the cell's block is taken.
    uint32_t blockAt_[kCells] = {};
    static constexpr uint32_t kNoResults[kCellColours] = {};
    const uint32_t* results_ = kNoResults;
    uint32_t* arena_ = nullptr;
    uint32_t arenaSize_ = 0, arenaUsed_ = 0;
};

} // namespace zev::broadcast
