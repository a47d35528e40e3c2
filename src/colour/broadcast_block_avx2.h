// Blocks of colours answered from the stored results at once, with AVX2 gathers
// (broadcast_fast.h). Only the broadcast row file compiled for AVX2 includes this; everything
// here has internal linkage.
#pragma once

#include "simd_dispatch/avx2_adaptor.h"

#include "colour/broadcast_fast.h"

namespace zev {
namespace {

struct BroadcastBlockAvx2 {
    // Lanes moved up by s, the lowest s lanes filled with -1.
    template <int S> static __m256i Up(__m256i v) {
        const __m256i from =
            _mm256_setr_epi32(0 - S, 1 - S, 2 - S, 3 - S, 4 - S, 5 - S, 6 - S, 7 - S);
        const __m256i moved = _mm256_permutevar8x32_epi32(v, from);
        return _mm256_blendv_epi8(moved, _mm256_set1_epi32(-1),
                                  _mm256_cmpgt_epi32(_mm256_setzero_si256(), from));
    }

    static uint32_t Lane(__m256i v, int k) {
        return static_cast<uint32_t>(_mm_cvtsi128_si32(
            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(v, _mm256_set1_epi32(k)))));
    }

    static __m256i LaneMask(uint32_t bits) {
        const __m256i laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
        return _mm256_cmpeq_epi32(
            _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits)), laneBits), laneBits);
    }

    static uint32_t Bits(__m256i mask) {
        return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(mask)));
    }

    // Eight colours of the block, after the colour (and final colour) that the cache holds when
    // they come up.
    struct Half {
        __m256i rgb, final;
        uint32_t illegal, changed, write; // bit k for colour k
        bool bad;
    };

    static Half AnswerHalf(const broadcast::CellStore& cells, const uint32_t* results,
                           const COLORREF* colours, uint32_t outside, uint32_t cacheIn,
                           uint32_t cacheOut) {
        const __m256i rgbBits = _mm256_set1_epi32(static_cast<int>(broadcast::kColourBits));
        const __m256i out = LaneMask(outside);
        const __m256i rgb = _mm256_and_si256(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours)), rgbBits);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i start =
            _mm256_mask_i32gather_epi32(zero, reinterpret_cast<const int*>(cells.BlockStarts()),
                                        broadcast::CellIndexLanes<Avx2>(rgb), out, 4);
        const __m256i stored = _mm256_mask_i32gather_epi32(
            zero, reinterpret_cast<const int*>(results),
            _mm256_add_epi32(start, broadcast::SlotInCellLanes<Avx2>(rgb)), out, 4);
        const auto without = [&](uint32_t bit) {
            return _mm256_cmpeq_epi32(
                _mm256_and_si256(stored, _mm256_set1_epi32(static_cast<int>(bit))), zero);
        };
        const __m256i illegal = _mm256_and_si256(out, without(broadcast::kLegalBit));
        const __m256i final = _mm256_and_si256(stored, rgbBits);
        // The cache each illegal colour meets (the AVX-512 file says how).
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        __m256i last = _mm256_blendv_epi8(_mm256_set1_epi32(-1), lanes, illegal);
        last = _mm256_max_epi32(last, Up<1>(last));
        last = _mm256_max_epi32(last, Up<2>(last));
        last = _mm256_max_epi32(last, Up<4>(last));
        const __m256i before = Up<1>(last);
        const __m256i fromCache = _mm256_cmpgt_epi32(zero, before);
        const __m256i met =
            _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(rgb, before),
                               _mm256_set1_epi32(static_cast<int>(cacheIn)), fromCache);
        const __m256i hit = _mm256_and_si256(illegal, _mm256_cmpeq_epi32(rgb, met));
        const __m256i otherOut = _mm256_xor_si256(
            _mm256_cmpeq_epi32(final, _mm256_set1_epi32(static_cast<int>(cacheOut))),
            _mm256_set1_epi32(-1));
        const __m256i bad =
            _mm256_or_si256(_mm256_and_si256(out, without(broadcast::kKeptBit)),
                            _mm256_and_si256(_mm256_and_si256(hit, fromCache), otherOut));
        const __m256i changed = _mm256_andnot_si256(_mm256_cmpeq_epi32(final, rgb), illegal);
        return {rgb,
                final,
                Bits(illegal),
                Bits(changed),
                Bits(_mm256_or_si256(changed, hit)),
                !_mm256_testz_si256(bad, bad)};
    }

    // One block of AnswerIllegalBlocks (broadcast_rows.cpp): -1 when it fails, else how many
    // colours changed.
    static int AnswerIllegalBlock(const broadcast::CellStore& cells, COLORREF* colours,
                                  uint32_t cacheIn) {
        static_assert(broadcast::kScreenBlock == 16);
        const uint32_t* results = cells.Results();
        if (!results)
            return -1;
        const __m256i rgbBits = _mm256_set1_epi32(static_cast<int>(broadcast::kColourBits));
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
        const auto storedLanes = [&](__m256i rgb) {
            const __m256i start =
                _mm256_i32gather_epi32(reinterpret_cast<const int*>(cells.BlockStarts()),
                                       broadcast::CellIndexLanes<Avx2>(rgb), 4);
            return _mm256_i32gather_epi32(
                reinterpret_cast<const int*>(results),
                _mm256_add_epi32(start, broadcast::SlotInCellLanes<Avx2>(rgb)), 4);
        };
        const __m256i s0 = storedLanes(rgb0), s1 = storedLanes(rgb1);
        const __m256i kept =
            _mm256_set1_epi32(static_cast<int>(broadcast::kKeptBit | broadcast::kLegalBit));
        const __m256i keptOnly = _mm256_set1_epi32(static_cast<int>(broadcast::kKeptBit));
        // Each result must be an illegal colour's: kKeptBit without kLegalBit.
        const __m256i bad = _mm256_or_si256(
            _mm256_or_si256(
                _mm256_xor_si256(_mm256_cmpeq_epi32(_mm256_and_si256(s0, kept), keptOnly),
                                 _mm256_set1_epi32(-1)),
                _mm256_xor_si256(_mm256_cmpeq_epi32(_mm256_and_si256(s1, kept), keptOnly),
                                 _mm256_set1_epi32(-1))),
            _mm256_or_si256(_mm256_cmpeq_epi32(rgb0, prev0), _mm256_cmpeq_epi32(rgb1, prev1)));
        if (!_mm256_testz_si256(bad, bad))
            return -1;
        const __m256i f0 = _mm256_and_si256(s0, rgbBits), f1 = _mm256_and_si256(s1, rgbBits);
        const __m256i same0 = _mm256_cmpeq_epi32(f0, rgb0), same1 = _mm256_cmpeq_epi32(f1, rgb1);
        // An unchanged colour keeps its byte 3.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(colours), _mm256_blendv_epi8(f0, c0, same0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(colours + 8),
                            _mm256_blendv_epi8(f1, c1, same1));
        const int same = _mm256_movemask_ps(_mm256_castsi256_ps(same0)) |
                         (_mm256_movemask_ps(_mm256_castsi256_ps(same1)) << 8);
        return broadcast::kScreenBlock - __builtin_popcount(static_cast<unsigned>(same));
    }

    static int AnswerBlock(const broadcast::CellStore& cells, COLORREF* colours, uint32_t outside,
                           uint32_t cacheIn, uint32_t cacheOut, uint32_t* lastRgb,
                           uint32_t* lastFinal) {
        static_assert(broadcast::kScreenBlock == 16);
        const uint32_t* results = cells.Results();
        if (!results)
            return -1;
        const Half lo = AnswerHalf(cells, results, colours, outside & 0xFF, cacheIn, cacheOut);
        if (lo.bad)
            return -1;
        // The upper half meets the lower half's last illegal colour, with its final colour.
        uint32_t midIn = cacheIn, midOut = cacheOut;
        if (lo.illegal != 0) {
            const int at = 31 - __builtin_clz(lo.illegal);
            midIn = Lane(lo.rgb, at);
            midOut = Lane(lo.final, at);
        }
        const Half hi = AnswerHalf(cells, results, colours + 8, outside >> 8, midIn, midOut);
        if (hi.bad)
            return -1;
        // A hit writes its colour even when it stays (byte 3 cleared); a miss of one that stays
        // keeps byte 3.
        _mm256_maskstore_epi32(reinterpret_cast<int*>(colours), LaneMask(lo.write), lo.final);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(colours + 8), LaneMask(hi.write), hi.final);
        if (hi.illegal != 0) {
            const int at = 31 - __builtin_clz(hi.illegal);
            *lastRgb = Lane(hi.rgb, at);
            *lastFinal = Lane(hi.final, at);
        } else if (lo.illegal != 0) {
            *lastRgb = midIn;
            *lastFinal = midOut;
        }
        return __builtin_popcount(lo.changed) + __builtin_popcount(hi.changed);
    }
};

} // namespace
} // namespace zev
