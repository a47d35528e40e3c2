// A block of illegal colours answered from the stored results at once, with AVX-512 gathers
// (broadcast_fast.h). Only the broadcast row file compiled for AVX-512 includes this;
// everything here has internal linkage.
#pragma once

#include "simd_dispatch/avx512_adaptor.h"

#include "colour/broadcast_fast.h"

namespace zev {
namespace {

struct BroadcastBlockAvx512 {
    static int AnswerBlock(const broadcast::CellStore& cells, COLORREF* colours, uint32_t cacheIn,
                           uint32_t* lastFinal) {
        static_assert(broadcast::kScreenBlock == 16);
        const uint32_t* results = cells.Results();
        if (!results)
            return -1;
        const __m512i rgbBits = _mm512_set1_epi32(static_cast<int>(broadcast::kColourBits));
        const __m512i c = _mm512_loadu_si512(colours);
        const __m512i rgb = _mm512_and_si512(c, rgbBits);
        // Each colour's predecessor: the lanes moved up by one, the first from the cache.
        const __m512i prev =
            _mm512_alignr_epi32(rgb, _mm512_set1_epi32(static_cast<int>(cacheIn)), 15);
        const __m512i cell = broadcast::CellIndexLanes<Avx512>(c);
        const __m512i slot = broadcast::SlotInCellLanes<Avx512>(c);
        const __m512i start = _mm512_i32gather_epi32(cell, cells.BlockStarts(), 4);
        const __m512i stored = _mm512_i32gather_epi32(_mm512_add_epi32(start, slot), results, 4);
        const __mmask16 bad =
            _mm512_testn_epi32_mask(stored,
                                    _mm512_set1_epi32(static_cast<int>(broadcast::kKeptBit))) |
            _mm512_cmpeq_epi32_mask(rgb, prev);
        if (bad != 0)
            return -1;
        const __m512i final = _mm512_and_si512(stored, rgbBits);
        // An unchanged colour keeps its byte 3.
        const __mmask16 changed = _mm512_cmpneq_epi32_mask(final, rgb);
        _mm512_mask_storeu_epi32(colours, changed, final);
        *lastFinal =
            static_cast<uint32_t>(_mm_extract_epi32(_mm512_extracti32x4_epi32(final, 3), 3));
        return __builtin_popcount(static_cast<unsigned>(changed));
    }
};

} // namespace
} // namespace zev
