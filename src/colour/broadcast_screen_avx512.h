// The screen of the broadcast-legal rows with AVX-512 (broadcast_fast.h): each colour tested
// against the bounds of its quad (broadcast_quads.h) in 16-bit lanes, 32 colours at a time,
// the per-channel tables looked up by word permutes. Sound but coarser than the plain test, and
// about twice as fast as the gathers from the legal-cell bitmap that the AVX2 screen makes.
// Only the broadcast row file compiled for AVX-512 includes this; everything here has internal
// linkage.
#pragma once

#include "simd_dispatch/avx512_adaptor.h"

#include "colour/broadcast_fast.h"
#include "colour/broadcast_quads.h"

namespace zev {
namespace {

struct BroadcastScreenAvx512 {
    struct alignas(64) Words {
        short v[32];
    };
    // Word 0 of each of 32 colours in two vectors (word 1 is the next lane), and the words of
    // two vectors of 16-bit lanes interleaved pairwise: lanes 0..15, then 16..31.
    static constexpr Words kLowWords = {{0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20,
                                         22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42,
                                         44, 46, 48, 50, 52, 54, 56, 58, 60, 62}};
    static constexpr Words kPairsLow = {{0,  32, 1,  33, 2,  34, 3,  35, 4,  36, 5,
                                         37, 6,  38, 7,  39, 8,  40, 9,  41, 10, 42,
                                         11, 43, 12, 44, 13, 45, 14, 46, 15, 47}};
    static constexpr Words kPairsHigh = {{16, 48, 17, 49, 18, 50, 19, 51, 20, 52, 21,
                                          53, 22, 54, 23, 55, 24, 56, 25, 57, 26, 58,
                                          27, 59, 28, 60, 29, 61, 30, 62, 31, 63}};

    static __m512i Load(const void* p) { return _mm512_load_si512(p); }

    // table[index & 63] in each 16-bit lane.
    static __m512i Look(const int16_t* table, __m512i index) {
        return _mm512_permutex2var_epi16(Load(table), index, Load(table + 32));
    }

    static __m512i Sum(const int16_t (&table)[3][broadcast::QuadBounds::kQuads], __m512i r,
                       __m512i g, __m512i b) {
        return _mm512_add_epi16(_mm512_add_epi16(Look(table[0], r), Look(table[1], g)),
                                Look(table[2], b));
    }

    // Bit k set when colour k of lo (k < 16) or hi (k >= 16) is not proved legal.
    static uint32_t Unproved(const broadcast::QuadBounds* bounds, __m512i lo, __m512i hi) {
        // The tables are read where they are used: with 8 vector registers (32-bit code) the
        // compiler would otherwise keep the loads of two calls in one and copy every table to the
        // stack.
        asm volatile("" : "+r"(bounds));
        const broadcast::QuadBounds& q = *bounds;
        const __m512i lowWords = Load(kLowWords.v);
        const __m512i rg = _mm512_permutex2var_epi16(lo, lowWords, hi);
        const __m512i bx =
            _mm512_permutex2var_epi16(lo, _mm512_add_epi16(lowWords, _mm512_set1_epi16(1)), hi);
        // The permutes read bits 0..5 of each index: the quads of red, green and blue.
        const __m512i r = _mm512_srli_epi16(rg, 2), g = _mm512_srli_epi16(rg, 10);
        const __m512i b = _mm512_srli_epi16(bx, 2);
        const __m512i luma = Sum(q.luma, r, g, b);
        const __m512i a1 = _mm512_max_epu16(_mm512_abs_epi16(Sum(q.chroma1Low, r, g, b)),
                                            _mm512_abs_epi16(Sum(q.chroma1High, r, g, b)));
        const __m512i a2 = _mm512_max_epu16(_mm512_abs_epi16(Sum(q.chroma2Low, r, g, b)),
                                            _mm512_abs_epi16(Sum(q.chroma2High, r, g, b)));
        const __m512i headroom = _mm512_sub_epi16(_mm512_set1_epi16(q.totalLimit), luma);
        // a1 * a1 + a2 * a2 and headroom squared in 32-bit lanes, in the colours' order.
        const __m512i pairsLo = _mm512_permutex2var_epi16(a1, Load(kPairsLow.v), a2);
        const __m512i pairsHi = _mm512_permutex2var_epi16(a1, Load(kPairsHigh.v), a2);
        const __m512i chromaLo = _mm512_madd_epi16(pairsLo, pairsLo);
        const __m512i chromaHi = _mm512_madd_epi16(pairsHi, pairsHi);
        const __m512i roomLo = _mm512_cvtepu16_epi32(_mm512_castsi512_si256(headroom));
        const __m512i roomHi = _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(headroom, 1));
        const __m512i limit = _mm512_set1_epi32(q.chromaLimitSq);
        const __mmask16 provedLo =
            _mm512_cmple_epi32_mask(chromaLo, limit) &
            _mm512_cmple_epi32_mask(chromaLo, _mm512_madd_epi16(roomLo, roomLo));
        const __mmask16 provedHi =
            _mm512_cmple_epi32_mask(chromaHi, limit) &
            _mm512_cmple_epi32_mask(chromaHi, _mm512_madd_epi16(roomHi, roomHi));
        return ~(static_cast<uint32_t>(provedLo) | static_cast<uint32_t>(provedHi) << 16);
    }

    static uint32_t Screen(const broadcast::FastStandard& f, const COLORREF* colours) {
        static_assert(broadcast::kScreenBlock == 16);
        const __m512i c = _mm512_loadu_si512(colours);
        return Unproved(&f.quads, c, c) & 0xFFFFu;
    }

    static uint64_t ScreenBatch(const broadcast::FastStandard& f, const COLORREF* colours) {
        static_assert(broadcast::kBatchScreen == 64);
        const uint32_t lo =
            Unproved(&f.quads, _mm512_loadu_si512(colours), _mm512_loadu_si512(colours + 16));
        const uint32_t hi =
            Unproved(&f.quads, _mm512_loadu_si512(colours + 32), _mm512_loadu_si512(colours + 48));
        return lo | static_cast<uint64_t>(hi) << 32;
    }
};

} // namespace
} // namespace zev
