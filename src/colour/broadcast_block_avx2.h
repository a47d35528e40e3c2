// A block of illegal colours answered from the stored results at once, with AVX2 gathers
// (broadcast_fast.h). Only the broadcast row file compiled for AVX2 includes this; everything
// here has internal linkage.
#pragma once

#include "simd_dispatch/avx2_adaptor.h"

#include "colour/broadcast_fast.h"

namespace zev {
namespace {

struct BroadcastBlockAvx2 {
    static __m256i StoredLanes(const broadcast::CellStore& cells, const uint32_t* results,
                               __m256i c) {
        const __m256i start =
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(cells.BlockStarts()),
                                   broadcast::CellIndexLanes<Avx2>(c), 4);
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(results),
                                      _mm256_add_epi32(start, broadcast::SlotInCellLanes<Avx2>(c)),
                                      4);
    }

    static int AnswerBlock(const broadcast::CellStore& cells, COLORREF* colours, uint32_t cacheIn,
                           uint32_t* lastFinal) {
        static_assert(broadcast::kScreenBlock == 16);
        const uint32_t* results = cells.Results();
        if (!results)
            return -1;
        const __m256i rgbBits = _mm256_set1_epi32(static_cast<int>(broadcast::kColourBits));
        const __m256i keptBit = _mm256_set1_epi32(static_cast<int>(broadcast::kKeptBit));
        const __m256i c0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours));
        const __m256i c1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + 8));
        const __m256i rgb0 = _mm256_and_si256(c0, rgbBits), rgb1 = _mm256_and_si256(c1, rgbBits);
        // Each colour's predecessor: the lanes moved up by one, the first from the cache.
        const __m256i up = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
        const __m256i r0 = _mm256_permutevar8x32_epi32(rgb0, up);
        const __m256i r1 = _mm256_permutevar8x32_epi32(rgb1, up);
        const __m256i prev0 =
            _mm256_blend_epi32(r0, _mm256_set1_epi32(static_cast<int>(cacheIn)), 1);
        const __m256i prev1 = _mm256_blend_epi32(r1, r0, 1);
        const __m256i s0 = StoredLanes(cells, results, c0), s1 = StoredLanes(cells, results, c1);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i bad = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(s0, keptBit), zero),
                            _mm256_cmpeq_epi32(_mm256_and_si256(s1, keptBit), zero)),
            _mm256_or_si256(_mm256_cmpeq_epi32(rgb0, prev0), _mm256_cmpeq_epi32(rgb1, prev1)));
        if (!_mm256_testz_si256(bad, bad))
            return -1;
        const __m256i f0 = _mm256_and_si256(s0, rgbBits), f1 = _mm256_and_si256(s1, rgbBits);
        const __m256i same0 = _mm256_cmpeq_epi32(f0, rgb0), same1 = _mm256_cmpeq_epi32(f1, rgb1);
        // An unchanged colour keeps its byte 3.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(colours), _mm256_blendv_epi8(f0, c0, same0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(colours + 8),
                            _mm256_blendv_epi8(f1, c1, same1));
        *lastFinal = static_cast<uint32_t>(_mm256_extract_epi32(f1, 7));
        const int same = _mm256_movemask_ps(_mm256_castsi256_ps(same0)) |
                         (_mm256_movemask_ps(_mm256_castsi256_ps(same1)) << 8);
        return broadcast::kScreenBlock - __builtin_popcount(static_cast<unsigned>(same));
    }
};

} // namespace
} // namespace zev
