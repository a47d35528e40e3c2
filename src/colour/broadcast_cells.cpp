/*
 * Keeps conversion results in one shared arena of 512-word blocks, handing a block to a cell when
 * a result first needs it, without a lock. Stores go through SlotForStore, which makes the arena
 * on demand, claims and zeroes the cell's block and publishes its start. A lost race or a failed
 * allocation gives a null slot, and the result is then not kept. Clear resets all but the legal
 * bitmap.
 */
#include "colour/broadcast_cells.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <new>

namespace zev::broadcast {

uint32_t* CellStore::Allocate() {
    bool expected = false;
    if (!allocating_.compare_exchange_strong(expected, true, std::memory_order_acquire))
        return arena_.load(std::memory_order_acquire); // another thread's, or none yet
    uint32_t blocks = 1; // block 0 stays empty, for the cells without one
    // Cells found legal meanwhile take no block, so it does not matter whether they count.
    for (const uint32_t& word : legal)
        blocks +=
            32 - static_cast<uint32_t>(std::popcount(__atomic_load_n(&word, __ATOMIC_RELAXED)));
    // At most 32769 blocks, or 16777728 words, so every start fits a uint32_t.
    uint32_t* arena = new (std::nothrow) uint32_t[std::size_t(blocks) * kCellColours];
    if (!arena) {
        allocating_.store(false, std::memory_order_release);
        return nullptr;
    }
    // Only block 0 is zeroed here, since cells without a block read it; each other block is zeroed
    // when taken.
    std::fill(arena, arena + kCellColours, 0u);
    arenaSize_ = blocks * kCellColours;
    arenaUsed_.store(kCellColours, std::memory_order_relaxed);
    // Must precede arena_: a thread that sees arena_ may publish a block start, which SlotOf would
    // otherwise add to the 512-word s_noResults.
    results_.store(arena, std::memory_order_release);
    arena_.store(arena, std::memory_order_release);
    return arena;
}

uint32_t* CellStore::SlotForStore(COLORREF c, bool take) {
    uint32_t* arena = arena_.load(std::memory_order_acquire);
    if (!arena && !(take && (arena = Allocate())))
        return nullptr;
    const uint32_t cell = CellIndex(c);
    uint32_t at = blockAt_[cell].load(std::memory_order_acquire);
    if (at == 0) {
        if (!take || CellBit(legal, cell)) // a legal cell's colours are never kept; it has no block
            return nullptr;
        const uint32_t bit = 1u << (cell & 31u);
        // The old word shows who set the bit first. The loser cannot wait for a start that is not
        // yet published, so it gives up.
        if (claimed_[cell >> 5].fetch_or(bit, std::memory_order_relaxed) & bit)
            return nullptr; // another thread takes this block
        at = arenaUsed_.fetch_add(kCellColours, std::memory_order_relaxed);
        if (at > arenaSize_ - kCellColours) // one block per other cell, each claimed once: never
            return nullptr;
        std::fill(arena + at, arena + at + kCellColours, 0u); // no other thread sees it yet
        blockAt_[cell].store(at, std::memory_order_release);
    }
    return arena + at + SlotInCell(c);
}

// The kept bit tells a black final colour, stored as 0x1000000, from an empty slot.
void CellStore::Store(COLORREF c, uint32_t final) {
    if (uint32_t* slot = SlotForStore(c, true))
        std::atomic_ref<uint32_t>(*slot).store((final & kColourBits) | kKeptBit, kWord);
}

bool CellStore::KeepLegal(COLORREF c, bool take) {
    uint32_t* slot = SlotForStore(c, take);
    if (slot)
        std::atomic_ref<uint32_t>(*slot).store((c & kColourBits) | kKeptBit | kLegalBit, kWord);
    return slot != nullptr;
}

bool CellStore::TakeExamination(COLORREF c) {
    const uint32_t cell = CellIndex(c), bit = 1u << (cell & 31u);
    return !(examined_[cell >> 5].fetch_or(bit, std::memory_order_relaxed) & bit);
}

void CellStore::ReturnExamination(COLORREF c) {
    const uint32_t cell = CellIndex(c);
    examined_[cell >> 5].fetch_and(~(1u << (cell & 31u)), std::memory_order_relaxed);
}

// An atomic OR, as threads marking other cells of the same word would otherwise lose bits.
void CellStore::MarkLegal(COLORREF c) {
    const uint32_t cell = CellIndex(c);
    std::atomic_ref<uint32_t>(legal[cell >> 5]).fetch_or(1u << (cell & 31u), kWord);
}

uint32_t CellStore::BlocksTaken() const {
    const uint32_t used = arenaUsed_.load(std::memory_order_relaxed);
    // Block 0 is not counted: 2048 words used give 4 - 1 = 3 blocks.
    return used == 0 ? 0 : used / kCellColours - 1;
}

uint32_t CellStore::CellsWithBlocks() const {
    return static_cast<uint32_t>(std::count_if(
        std::begin(blockAt_), std::end(blockAt_),
        [](const std::atomic<uint32_t>& at) { return at.load(std::memory_order_relaxed) != 0; }));
}

void CellStore::Clear() {
    delete[] arena_.load(std::memory_order_relaxed);
    arena_.store(nullptr, std::memory_order_relaxed);
    results_.store(s_noResults, std::memory_order_relaxed);
    allocating_.store(false, std::memory_order_relaxed);
    arenaSize_ = 0;
    arenaUsed_.store(0, std::memory_order_relaxed);
    // Old starts would index past the end of s_noResults.
    for (std::atomic<uint32_t>& at : blockAt_)
        at.store(0, std::memory_order_relaxed);
    for (std::atomic<uint32_t>& word : claimed_)
        word.store(0, std::memory_order_relaxed);
    for (std::atomic<uint32_t>& word : examined_)
        word.store(0, std::memory_order_relaxed);
}

} // namespace zev::broadcast
