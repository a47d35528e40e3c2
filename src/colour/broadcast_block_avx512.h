// Blocks of colours answered from the stored results at once, with AVX-512 gathers
// (broadcast_fast.h). Only the broadcast row file compiled for AVX-512 includes this;
// everything here has internal linkage.
#pragma once

#include "simd_dispatch/avx512_adaptor.h"

#include "colour/broadcast_fast.h"

namespace zev {
namespace {

struct BroadcastBlockAvx512 {
    // A gather of every lane, with a mask of its own: the compiler would make all-ones masks
    // by kxnor of a mask register that the last gather cleared, so that no gather could start
    // before the one before had completed.
    static __m512i GatherAll(__m512i index, const void* base) {
        unsigned ones = 0xFFFF;
        asm volatile("" : "+r"(ones));
        return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), static_cast<__mmask16>(ones),
                                           index, base, 4);
    }

    // Lanes moved up by s, the lowest s lanes filled with -1.
    template <int S> static __m512i Up(__m512i v) {
        return _mm512_alignr_epi32(v, _mm512_set1_epi32(-1), 16 - S);
    }

    // For each lane, the last lane below it that `illegal` holds (lanes numbers the lanes), or
    // -1 when there is none: a prefix maximum.
    static __m512i LastIllegalBefore(__mmask16 illegal, __m512i lanes) {
        __m512i last = _mm512_mask_mov_epi32(_mm512_set1_epi32(-1), illegal, lanes);
        last = _mm512_max_epi32(last, Up<1>(last));
        last = _mm512_max_epi32(last, Up<2>(last));
        last = _mm512_max_epi32(last, Up<4>(last));
        last = _mm512_max_epi32(last, Up<8>(last));
        return Up<1>(last);
    }

    // Lanes of `lanes` whose colour lies in a legal cell: a gather of the bitmap's words.
    static __mmask16 InLegalCells(const broadcast::CellStore& cells, __m512i rgb, __mmask16 lanes) {
        const __m512i cell = broadcast::CellIndexLanes<Avx512>(rgb);
        const __m512i words = _mm512_mask_i32gather_epi32(
            _mm512_setzero_si512(), lanes, _mm512_srli_epi32(cell, 5), cells.legal, 4);
        const __m512i bit = _mm512_srlv_epi32(words, _mm512_and_si512(cell, _mm512_set1_epi32(31)));
        return _mm512_mask_test_epi32_mask(lanes, bit, _mm512_set1_epi32(1));
    }

    // Consecutive blocks wholly outside what the screen proved legal, any colours, one after
    // another (broadcast_fast.h, OutsideBlocksAnswerFn): each block's results gathered once,
    // the quick answer of varied illegal colours taken where it holds and the whole rules of
    // the cache where it does not.
    static int AnswerOutsideBlocks(const broadcast::CellStore& cells, COLORREF* colours, int blocks,
                                   bool whileVaried, broadcast::OutsideRun* run) {
        static_assert(broadcast::kScreenBlock == 16);
        const uint32_t* results = cells.Results();
        if (!results) {
            run->blocks = 0;
            return 0;
        }
        const __m512i rgbBits = _mm512_set1_epi32(static_cast<int>(broadcast::kColourBits));
        const __m512i keptOnly = _mm512_set1_epi32(static_cast<int>(broadcast::kKeptBit));
        // What each result is, by compares (a test of each bit made varied rows a third
        // slower): none, an illegal colour's (kKeptBit) or a legal one's (with kLegalBit).
        const __m512i kindBits =
            _mm512_set1_epi32(static_cast<int>(broadcast::kKeptBit | broadcast::kLegalBit));
        const __m512i lanes =
            _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        // The cache in lane 15 of two vectors: after a block of illegal colours alone, that
        // block's colours and final colours themselves, so that the next block needs no lane
        // moved out of them.
        __m512i cacheIn = _mm512_set1_epi32(static_cast<int>(run->cacheIn));
        __m512i cacheOut = _mm512_set1_epi32(static_cast<int>(run->cacheOut));
        const __m512i lane15 = _mm512_set1_epi32(15);
        int changedAll = 0, answered = 0;
        bool varied = true;
        for (int b = 0; b < blocks; ++b) {
            COLORREF* block = colours + b * broadcast::kScreenBlock;
            const __m512i rgb = _mm512_and_si512(_mm512_loadu_si512(block), rgbBits);
            const __m512i start =
                GatherAll(broadcast::CellIndexLanes<Avx512>(rgb), cells.BlockStarts());
            const __m512i stored = GatherAll(
                _mm512_add_epi32(start, broadcast::SlotInCellLanes<Avx512>(rgb)), results);
            const __m512i kind = _mm512_and_si512(stored, kindBits);
            const __m512i final = _mm512_and_si512(stored, rgbBits);
            const __mmask16 illegal = _mm512_cmpeq_epi32_mask(kind, keptOnly);
            // The cache each illegal colour meets: with illegal colours alone, the colour before
            // (lane 0 the cache's), and the cache's final colour in lane 0.
            __m512i met = _mm512_alignr_epi32(rgb, cacheIn, 15);
            __m512i metOut = _mm512_alignr_epi32(final, cacheOut, 15);
            __mmask16 fromCache = 1;
            if (illegal != 0xFFFF) {
                // Legal colours among them: AnswerBlock's way.
                __mmask16 missing = _mm512_cmpeq_epi32_mask(kind, _mm512_setzero_si512());
                if (missing != 0)
                    missing &= ~InLegalCells(cells, rgb, missing);
                if (missing != 0)
                    break;
                const __m512i before = LastIllegalBefore(illegal, lanes);
                fromCache = _mm512_cmplt_epi32_mask(before, _mm512_setzero_si512());
                met = _mm512_mask_mov_epi32(_mm512_permutexvar_epi32(before, rgb), fromCache,
                                            _mm512_permutexvar_epi32(lane15, cacheIn));
                metOut = _mm512_permutexvar_epi32(lane15, cacheOut);
            }
            const __mmask16 hit = _mm512_mask_cmpeq_epi32_mask(illegal, rgb, met);
            // A hit on the cache's colour answers with the cache's final colour; the rules take
            // one that holds another.
            if (_mm512_mask_cmpneq_epi32_mask(hit & fromCache, final, metOut) != 0)
                break;
            const __mmask16 changed = _mm512_mask_cmpneq_epi32_mask(illegal, final, rgb);
            // A hit writes its colour even when it stays (byte 3 cleared); a miss of one that
            // stays keeps byte 3.
            _mm512_mask_storeu_epi32(block, changed | hit, final);
            changedAll += __builtin_popcount(static_cast<unsigned>(changed));
            ++answered;
            if (illegal == 0xFFFF) {
                cacheIn = rgb;
                cacheOut = final;
                continue;
            }
            if (illegal != 0) {
                const __m512i at =
                    _mm512_set1_epi32(31 - __builtin_clz(static_cast<unsigned>(illegal)));
                cacheIn = _mm512_permutexvar_epi32(at, rgb);
                cacheOut = _mm512_permutexvar_epi32(at, final);
            }
            varied = false;
            if (whileVaried)
                break;
        }
        const auto last = [&](__m512i v) {
            return static_cast<uint32_t>(
                _mm_cvtsi128_si32(_mm512_castsi512_si128(_mm512_permutexvar_epi32(lane15, v))));
        };
        *run = {answered, last(cacheIn), last(cacheOut), varied};
        return changedAll;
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
        // What each result is, as AnswerOutsideBlocks reads it.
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
            const __m512i before = LastIllegalBefore(illegal, lanes);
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
