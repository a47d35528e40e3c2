// The broadcast-legal rows' SIMD pieces of one path: this file is compiled once per path
// (simd_unit.h), and its row is all that a path registers. SSE2 and AVX2 screen with the
// legal-cell bitmap over the path's adaptor, AVX-512 with the quads' bounds by arithmetic. The
// block answers use the gathers of AVX2 and AVX-512; SSE2 has none.
#include "simd_dispatch/simd_unit.h"

#include "colour/broadcast_fast.h"
#include "colour/broadcast_screen.h"

#if defined(__AVX512F__)
#include "colour/broadcast_block_avx512.h"
#include "colour/broadcast_screen_avx512.h"
#elif defined(__AVX2__)
#include "colour/broadcast_block_avx2.h"
#endif

namespace zev::ZEV_SIMD_NS {

#if defined(__AVX2__) && !defined(__AVX512F__)
namespace {
// Consecutive blocks of illegal colours, one block answer after another in one call: on varied
// content the gathers wait on memory, and the fewer instructions each block takes, the more
// blocks' gathers the processor keeps in flight.
template <class Block>
int AnswerIllegalBlocks(const broadcast::CellStore& cells, COLORREF* colours, int blocks,
                        uint32_t cacheIn, broadcast::IllegalRun* run) {
    int changed = 0, b = 0;
    for (; b < blocks; ++b) {
        COLORREF* block = colours + b * broadcast::kScreenBlock;
        const uint32_t lastRgb = block[broadcast::kScreenBlock - 1] & broadcast::kColourBits;
        const int c = Block::AnswerIllegalBlock(cells, block, cacheIn);
        if (c < 0)
            break;
        changed += c;
        cacheIn = lastRgb;
    }
    // A colour that stays is its own final colour, and one that changes holds it now.
    const uint32_t lastFinal =
        b > 0 ? colours[b * broadcast::kScreenBlock - 1] & broadcast::kColourBits : 0;
    *run = {b, cacheIn, lastFinal};
    return changed;
}
} // namespace
#endif

#if defined(__AVX512F__)
const broadcast::BroadcastKernels kBroadcastKernels = {
    &BroadcastScreenAvx512::Screen, &BroadcastScreenAvx512::ScreenBatch,
    &BroadcastBlockAvx512::AnswerBlock, nullptr, &BroadcastBlockAvx512::AnswerOutsideBlocks};
#elif defined(__AVX2__)
const broadcast::BroadcastKernels kBroadcastKernels = {
    &BroadcastScreen<Isa>::OutsideLegalCells, &BroadcastScreen<Isa>::OutsideLegalCellsBatch,
    &BroadcastBlockAvx2::AnswerBlock, &AnswerIllegalBlocks<BroadcastBlockAvx2>, nullptr};
#else
const broadcast::BroadcastKernels kBroadcastKernels = {
    &BroadcastScreen<Isa>::OutsideLegalCells, &BroadcastScreen<Isa>::OutsideLegalCellsBatch,
    nullptr, nullptr, nullptr};
#endif

} // namespace zev::ZEV_SIMD_NS
