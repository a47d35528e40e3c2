// The cell screen of the broadcast-legal rows over an instruction-set adaptor O
// (simd_dispatch/sse2_adaptor.h, avx2_adaptor.h), compiled in one file per set.
#pragma once

#include <cstdint>

#include "colour/broadcast_row.h"

namespace zev::broadcast {
namespace {

template <class O> struct ScreenSimd {
    using V = typename O::V;
    static constexpr int kColours = static_cast<int>(sizeof(V) / 4);
    static_assert(kScreenBlock % kColours == 0);

    static uint32_t Screen(const uint32_t* cells, const COLORREF* colours) {
        const V low5 = O::Const32(31);
        uint32_t outside = 0;
        for (int k = 0; k < kScreenBlock; k += kColours) {
            const V c = O::Load(colours + k);
            // (b >> 3) | (r >> 3) << 5 | (g >> 3) << 10, as CellIndex.
            const V index = O::Or(O::Or(O::And(O::template SrlI32<19>(c), low5),
                                        O::And(O::template SllI32<2>(c), O::Const32(31 << 5))),
                                  O::And(O::template SrlI32<1>(c), O::Const32(31 << 10)));
            const V legal = O::TableBits(cells, index);
            const auto lanes = static_cast<uint32_t>(O::MoveMask32(O::CmpEq32(legal, O::Zero())));
            outside |= lanes << k;
        }
        return outside;
    }
};

} // namespace
} // namespace zev::broadcast
