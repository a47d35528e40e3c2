// Blocks of colours answered from the stored results at once, with AVX-512 gathers
// (broadcast_fast.h). Only the broadcast row file compiled for AVX-512 includes this;
// everything here has internal linkage.
#pragma once

#include "simd_dispatch/avx512_adaptor.h"

#include "colour/broadcast_fast.h"

namespace zev {
namespace {

struct BroadcastBlockAvx512 {
    // Lanes moved up by s, the lowest s lanes filled with -1.
    template <int S> static __m512i Up(__m512i v) {
        return _mm512_alignr_epi32(v, _mm512_set1_epi32(-1), 16 - S);
    }

    // Lanes of `lanes` whose colour lies in a legal cell: a gather of the bitmap's words.
    static __mmask16 InLegalCells(const broadcast::CellStore& cells, __m512i rgb, __mmask16 lanes) {
        const __m512i cell = broadcast::CellIndexLanes<Avx512>(rgb);
        const __m512i words = _mm512_mask_i32gather_epi32(
            _mm512_setzero_si512(), lanes, _mm512_srli_epi32(cell, 5), cells.legal, 4);
        const __m512i bit = _mm512_srlv_epi32(words, _mm512_and_si512(cell, _mm512_set1_epi32(31)));
        return _mm512_mask_test_epi32_mask(lanes, bit, _mm512_set1_epi32(1));
    }

    // One block of AnswerIllegalBlocks (broadcast_rows.cpp): -1 when it fails, else how many
    // colours changed.
    static int AnswerIllegalBlock(const broadcast::CellStore& cells, COLORREF* colours,
                                  uint32_t cacheIn) {
        static_assert(broadcast::kScreenBlock == 16);
        const uint32_t* results = cells.Results();
        if (!results)
            return -1;
        const __m512i rgbBits = _mm512_set1_epi32(static_cast<int>(broadcast::kColourBits));
        const __m512i rgb = _mm512_and_si512(_mm512_loadu_si512(colours), rgbBits);
        // Each colour's predecessor: the lanes moved up by one, the first from the cache.
        const __m512i prev =
            _mm512_alignr_epi32(rgb, _mm512_set1_epi32(static_cast<int>(cacheIn)), 15);
        const __m512i start =
            _mm512_i32gather_epi32(broadcast::CellIndexLanes<Avx512>(rgb), cells.BlockStarts(), 4);
        const __m512i stored = _mm512_i32gather_epi32(
            _mm512_add_epi32(start, broadcast::SlotInCellLanes<Avx512>(rgb)), results, 4);
        // Each result an illegal colour's: kKeptBit without kLegalBit, by one compare (a test of
        // each bit made varied rows a third slower).
        const __m512i kind = _mm512_and_si512(
            stored,
            _mm512_set1_epi32(static_cast<int>(broadcast::kKeptBit | broadcast::kLegalBit)));
        const __mmask16 bad = _mm512_cmpneq_epi32_mask(
                                  kind, _mm512_set1_epi32(static_cast<int>(broadcast::kKeptBit))) |
                              _mm512_cmpeq_epi32_mask(rgb, prev);
        if (bad != 0)
            return -1;
        const __m512i final = _mm512_and_si512(stored, rgbBits);
        // An unchanged colour keeps its byte 3.
        const __mmask16 changed = _mm512_cmpneq_epi32_mask(final, rgb);
        _mm512_mask_storeu_epi32(colours, changed, final);
        return __builtin_popcount(static_cast<unsigned>(changed));
    }

    static int AnswerBlock(const broadcast::CellStore& cells, COLORREF* colours, uint32_t outside,
                           uint32_t cacheIn, uint32_t cacheOut, uint32_t* lastRgb,
                           uint32_t* lastFinal) {
        static_assert(broadcast::kScreenBlock == 16);
        const uint32_t* results = cells.Results();
        if (!results)
            return -1;
        const __mmask16 out = static_cast<__mmask16>(outside);
        const __m512i rgbBits = _mm512_set1_epi32(static_cast<int>(broadcast::kColourBits));
        const __m512i rgb = _mm512_and_si512(_mm512_loadu_si512(colours), rgbBits);
        // Only the colours outside the legal cells are looked up.
        const __m512i start = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), out,
                                                          broadcast::CellIndexLanes<Avx512>(rgb),
                                                          cells.BlockStarts(), 4);
        const __m512i stored = _mm512_mask_i32gather_epi32(
            _mm512_setzero_si512(), out,
            _mm512_add_epi32(start, broadcast::SlotInCellLanes<Avx512>(rgb)), results, 4);
        // What each result is (see AnswerIllegalBlock for why by compares): none, an illegal
        // colour's (kKeptBit) or a legal one's (with kLegalBit).
        const __m512i kind = _mm512_and_si512(
            stored,
            _mm512_set1_epi32(static_cast<int>(broadcast::kKeptBit | broadcast::kLegalBit)));
        __mmask16 missing = _mm512_mask_cmpeq_epi32_mask(out, kind, _mm512_setzero_si512());
        if (missing != 0) // colours of legal cells that the screen left are legal
            missing &= ~InLegalCells(cells, rgb, missing);
        const __mmask16 illegal = _mm512_mask_cmpeq_epi32_mask(
            out, kind, _mm512_set1_epi32(static_cast<int>(broadcast::kKeptBit)));
        const __m512i final = _mm512_and_si512(stored, rgbBits);
        // The cache each illegal colour meets: the last illegal colour before it in the block, or
        // the cache's colour before the block. When every colour is illegal, varied content, that
        // is simply the colour before.
        __m512i met;
        __mmask16 fromCache = 1;
        const __m512i in = _mm512_set1_epi32(static_cast<int>(cacheIn));
        if (illegal == 0xFFFF) {
            met = _mm512_alignr_epi32(rgb, in, 15);
        } else {
            const __m512i lanes =
                _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            __m512i last = _mm512_mask_mov_epi32(_mm512_set1_epi32(-1), illegal, lanes);
            last = _mm512_max_epi32(last, Up<1>(last));
            last = _mm512_max_epi32(last, Up<2>(last));
            last = _mm512_max_epi32(last, Up<4>(last));
            last = _mm512_max_epi32(last, Up<8>(last));
            const __m512i before = Up<1>(last);
            fromCache = _mm512_cmplt_epi32_mask(before, _mm512_setzero_si512());
            met = _mm512_mask_mov_epi32(_mm512_permutexvar_epi32(before, rgb), fromCache, in);
        }
        const __mmask16 hit = _mm512_mask_cmpeq_epi32_mask(illegal, rgb, met);
        // A hit on the cache's colour answers with the cache's final colour; the rules take one
        // that holds another.
        const __mmask16 bad =
            missing | _mm512_mask_cmpneq_epi32_mask(hit & fromCache, final,
                                                    _mm512_set1_epi32(static_cast<int>(cacheOut)));
        if (bad != 0)
            return -1;
        const __mmask16 changed = _mm512_mask_cmpneq_epi32_mask(illegal, final, rgb);
        // A hit writes its colour even when it stays (byte 3 cleared); a miss of one that stays
        // keeps byte 3.
        _mm512_mask_storeu_epi32(colours, changed | hit, final);
        if (illegal != 0) {
            const __m512i at =
                _mm512_set1_epi32(31 - __builtin_clz(static_cast<unsigned>(illegal)));
            *lastRgb = static_cast<uint32_t>(
                _mm_cvtsi128_si32(_mm512_castsi512_si128(_mm512_permutexvar_epi32(at, rgb))));
            *lastFinal = static_cast<uint32_t>(
                _mm_cvtsi128_si32(_mm512_castsi512_si128(_mm512_permutexvar_epi32(at, final))));
        }
        return __builtin_popcount(static_cast<unsigned>(changed));
    }
};

} // namespace
} // namespace zev
