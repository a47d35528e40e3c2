// One standard's colour cells of 8 x 8 x 8 values: which cells are legal as a whole, and the
// final colours of the illegal colours converted so far. The one place that maps a colour to
// its cell and to its slot within the cell.
#pragma once

#include <atomic>
#include <cstdint>

#include <zevuraz/platform_types.h>

namespace zev::broadcast {

constexpr int kCells = 32768;
constexpr int kCellColours = 512;

// The red, green and blue bytes of a COLORREF; byte 3 is not part of the colour.
constexpr uint32_t kColourBits = 0xFFFFFFu;
// Set in every stored result, so that 0 means that none is kept.
constexpr uint32_t kKeptBit = 1u << 24;
// Set, beside kKeptBit, in the result of a legal colour: it stays as it is.
constexpr uint32_t kLegalBit = 1u << 25;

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

// A bitmap over cells: one bit per cell, 32 cells a word. Read as atomic words: the legal
// cells' bitmap gains cells while conversions run (CellStore::MarkLegal).
inline bool CellBit(const uint32_t* bits, uint32_t cell) {
    return (__atomic_load_n(bits + (cell >> 5), __ATOMIC_RELAXED) >> (cell & 31u)) & 1u;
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

// Shared by every thread that converts. The legal bitmap is built before any conversion and
// only gains cells after, a word at a time (atomic words). The stored results are published
// without a lock: the results' allocation once, by the first thread that keeps a result
// (release, read with acquire); each cell's block claimed by one thread (an atomic bit per
// cell), zeroed while no other thread can see it, and then published by its start (release,
// read with acquire); each result a single atomic word, complete in itself. A thread that
// loses a race keeps nothing this time, so a result may be computed twice, never stored wrong.
class CellStore {
public:
    // Bit CellIndex(c) is set when every colour of c's cell is legal: built with the tables
    // from the cells' corners, and set for a cell found legal colour by colour later.
    uint32_t legal[kCells / 32] = {};

    bool InLegalCell(COLORREF c) const { return CellBit(legal, CellIndex(c)); }

    // What is stored for a colour (byte 3 ignored): its final colour with kKeptBit set for an
    // illegal one, itself with kKeptBit and kLegalBit for a legal one, or 0 when none is kept.
    uint32_t Stored(COLORREF c) const { return std::atomic_ref<uint32_t>(*SlotOf(c)).load(kWord); }

    // For SIMD gathers: Stored(c) is Results()[BlockStarts()[CellIndex(c)] + SlotInCell(c)]
    // once Results() gives the results (nullptr until the first is kept; every start then
    // indexes them). The gathers read these as aligned 32-bit words, each of which the
    // processor reads whole, and check every result they take for kKeptBit.
    const uint32_t* BlockStarts() const { return reinterpret_cast<const uint32_t*>(blockAt_); }
    const uint32_t* Results() const { return arena_.load(std::memory_order_acquire); }

    // Keeps final (bits 0..23) for c, a colour of a cell not legal as a whole. The blocks of
    // results share one allocation, made for as many blocks as there are such cells when the
    // first result is kept, so that a block is found by a 32-bit index in every build; a
    // cell's block is taken when its first illegal colour is kept (or KeepLegal takes it).
    // When the allocation cannot be had, nothing is kept (and a later result tries again).
    void Store(COLORREF c, uint32_t final);

    // Keeps that c, a legal colour of a cell not marked legal, is legal, so that colours near
    // the legal boundary are settled without the legality test. In the cell's block; a cell
    // without one takes it only when `take` (the caller found an illegal colour in the cell).
    // False when nothing was kept.
    bool KeepLegal(COLORREF c, bool take);

    // Whether c's cell has its block.
    bool HasBlock(COLORREF c) const {
        return blockAt_[CellIndex(c)].load(std::memory_order_relaxed) != 0;
    }

    // True for the one caller that may examine c's cell colour by colour, once.
    bool TakeExamination(COLORREF c);
    // Gives the examination back, for the caller that found an illegal colour but could not
    // take the block (the allocation was being made or could not be had): else the cell's
    // legal colours would take the legality test for good, unless one of its illegal colours
    // came up later.
    void ReturnExamination(COLORREF c);

    // Marks c's cell legal, every colour of it being legal.
    void MarkLegal(COLORREF c);

    // The blocks taken so far and the cells that have one: equal when every cell's block was
    // taken once. For inspection, while no conversion runs.
    uint32_t BlocksTaken() const;
    uint32_t CellsWithBlocks() const;

    // Frees every block. Only while no conversion runs: with the tables, before any.
    void Clear();

    CellStore() = default;
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;
    ~CellStore() { Clear(); }

private:
    static constexpr std::memory_order kWord = std::memory_order_relaxed;
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
                  std::atomic<uint32_t>::is_always_lock_free);

    // c's result word. The cell's start is read first: a start other than 0 was published
    // after the results it indexes. Both are read with acquire, so that the words of the block
    // read, block 0 of the allocation included, are seen as they were zeroed.
    uint32_t* SlotOf(COLORREF c) const {
        const uint32_t at = blockAt_[CellIndex(c)].load(std::memory_order_acquire);
        return results_.load(std::memory_order_acquire) + at + SlotInCell(c);
    }

    uint32_t* Allocate();

    // The result word for c in its cell's block, taking the block when `take`; null when there
    // is none (or the allocation cannot be had).
    uint32_t* SlotForStore(COLORREF c, bool take);

    // Where each cell's block starts in the results; 0, the block of no cell, until the cell's
    // block is taken.
    std::atomic<uint32_t> blockAt_[kCells] = {};
    // Bit CellIndex(c) set once a thread has taken c's cell's block, and once one examines it.
    std::atomic<uint32_t> claimed_[kCells / 32] = {};
    std::atomic<uint32_t> examined_[kCells / 32] = {};

    static inline uint32_t s_noResults[kCellColours] = {}; // never written
    // s_noResults until the allocation is made, then the allocation; arena_ the allocation or
    // nullptr, published after results_.
    std::atomic<uint32_t*> results_ = s_noResults;
    std::atomic<uint32_t*> arena_ = nullptr;
    // Set by the thread that makes the allocation; cleared again only when it fails.
    std::atomic<bool> allocating_ = false;
    uint32_t arenaSize_ = 0; // written before arena_ is published
    std::atomic<uint32_t> arenaUsed_ = 0;
};

} // namespace zev::broadcast
