// The legal-cell screen of the broadcast-legal rows over an instruction-set adaptor O
// (simd_dispatch/sse2_adaptor.h, avx2_adaptor.h), compiled once per set through
// broadcast_rows.cpp.
#pragma once

#include <cstdint>

#include "colour/broadcast_cells.h"
#include "colour/broadcast_fast.h"

namespace zev {
namespace {

// Looks up each colour's cell in the legal bitmap, one vector at a time, and gathers the misses
// into a mask whose bit k stands for colours[k]; the batch form joins block masks into one of 64
// bits.
template <class O> struct BroadcastScreen {
    using V = typename O::V;
    static constexpr int kColours = static_cast<int>(sizeof(V) / 4);
    // A remainder would make the last load read past the block.
    static_assert(broadcast::kScreenBlock % kColours == 0);

    static uint32_t OutsideLegalCells(const broadcast::FastStandard& f, const COLORREF* colours) {
        const uint32_t* legal = f.cells.legal;
        uint32_t outside = 0;
        for (int k = 0; k < broadcast::kScreenBlock; k += kColours) {
            const V cell = broadcast::CellIndexLanes<O>(O::Load(colours + k));
            const V bit = O::TableBits(legal, cell);
            // A lane equal to zero found its cell's bit clear, so the compare turns "not legal"
            // into a set bit.
            const auto lanes = static_cast<uint32_t>(O::MoveMask32(O::CmpEq32(bit, O::Zero())));
            // With 8 lanes, the second vector (k = 8) fills bits 8 to 15.
            outside |= lanes << k;
        }
        return outside;
    }

    static uint64_t OutsideLegalCellsBatch(const broadcast::FastStandard& f,
                                           const COLORREF* colours) {
        uint64_t outside = 0;
        // Each block's mask is widened before the shift, since k reaches 48, beyond a 32-bit
        // value.
        for (int k = 0; k < broadcast::kBatchScreen; k += broadcast::kScreenBlock)
            outside |= static_cast<uint64_t>(OutsideLegalCells(f, colours + k)) << k;
        return outside;
    }
};

} // namespace
} // namespace zev
