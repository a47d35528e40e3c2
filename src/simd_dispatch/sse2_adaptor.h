// The SSE2 adaptor of intrinsics that the kernels of every family are written over: thin
// wrappers of single operations, and the few steps whose best instruction sequence differs
// between the sets. Only files compiled for SSE2 include this; everything here has internal
// linkage, so each of those files gets its own copy.
//
// The compositing kernels use its 16-bit lanes as groups of 8 pixels, blocks of 16 mask bytes
// (compositing/simd_ops.h); the HSV kernels its single 128-bit lane (colour/hsv_simd.h).
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include <zevuraz/platform_types.h>

#include "simd_dispatch/repeat_pixel.h"

namespace zev {
namespace {

struct Sse2 {
    using V = __m128i;
    using F = __m128;
    static constexpr int kGroup = 8;  // pixels whose weights fill one vector of 16-bit lanes
    static constexpr int kBlock = 16; // mask bytes in one vector: two groups
    using NarrowSet = Sse2;           // the set whose blocks the over rule classifies
    static constexpr int kLanes = 1;  // 128-bit lanes in one vector

    static V Zero() { return _mm_setzero_si128(); }
    static V Const16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static V Const8(int v) { return _mm_set1_epi8(static_cast<char>(v)); }
    static V Const32(int v) { return _mm_set1_epi32(v); }

    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    static V AndNot(V mask, V b) { return _mm_andnot_si128(mask, b); }
    // mask ? a : b, mask lanes all ones or all zeros.
    static V Select(V mask, V a, V b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }

    static V CmpEq8(V a, V b) { return _mm_cmpeq_epi8(a, b); }
    static V MinU8(V a, V b) { return _mm_min_epu8(a, b); }
    static V MaxU8(V a, V b) { return _mm_max_epu8(a, b); }
    static V Add8(V a, V b) { return _mm_add_epi8(a, b); }
    static V Sub8(V a, V b) { return _mm_sub_epi8(a, b); }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V MulLo16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V MulHiU16(V a, V b) { return _mm_mulhi_epu16(a, b); }
    static V Max16(V a, V b) { return _mm_max_epi16(a, b); }
    static V Min16(V a, V b) { return _mm_min_epi16(a, b); }
    static V CmpEq16(V a, V b) { return _mm_cmpeq_epi16(a, b); }
    static V CmpGt16(V a, V b) { return _mm_cmpgt_epi16(a, b); }
    template <int n> static V SrlI16(V a) { return _mm_srli_epi16(a, n); }
    template <int n> static V SrlI32(V a) { return _mm_srli_epi32(a, n); }
    static V CmpEq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
    template <int n> static V SllI32(V a) { return _mm_slli_epi32(a, n); }
    template <int n> static V SraI32(V a) { return _mm_srai_epi32(a, n); }

    static V UnpackLo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
    static V UnpackHi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
    static V UnpackLo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V UnpackHi16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
    static V PackUS16(V a, V b) { return _mm_packus_epi16(a, b); }
    static V PackS32(V a, V b) { return _mm_packs_epi32(a, b); }

    // Whether every byte of mask is set.
    static bool All(V mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    static int MoveMask8(V a) { return _mm_movemask_epi8(a); }
    // The top bit of each 32-bit lane.
    static int MoveMask32(V a) { return _mm_movemask_ps(_mm_castsi128_ps(a)); }

    // Bit i of a bit table for each 32-bit lane i: 1 or 0. SSE2 has no gather, so the look-ups
    // are scalar.
    static V TableBits(const std::uint32_t* table, V index) {
        alignas(16) std::uint32_t i[4], bits[4];
        Store(i, index);
        for (int k = 0; k < 4; ++k)
            bits[k] = (table[i[k] >> 5] >> (i[k] & 31)) & 1u;
        return Load(bits);
    }

    // Single-precision lanes.
    static F CastF(V a) { return _mm_castsi128_ps(a); }
    static V CastI(F a) { return _mm_castps_si128(a); }
    static F ToFloat(V a) { return _mm_cvtepi32_ps(a); }
    static V Truncate(F a) { return _mm_cvttps_epi32(a); }
    static F Div(F a, F b) { return _mm_div_ps(a, b); }
    static F UnpackLoF(F a, F b) { return _mm_unpacklo_ps(a, b); }
    static F UnpackHiF(F a, F b) { return _mm_unpackhi_ps(a, b); }
    template <int a, int b, int c, int d> static F ShuffleF(F x, F y) {
        return _mm_shuffle_ps(x, y, _MM_SHUFFLE(a, b, c, d));
    }

    static V Load(const void* p) { return _mm_loadu_si128(static_cast<const V*>(p)); }
    static void Store(void* p, V v) { _mm_storeu_si128(static_cast<V*>(p), v); }
    // One 16-byte piece a lane, lanes laneStride bytes apart (one lane here).
    static V Load(const BYTE* p, std::ptrdiff_t) { return Load(static_cast<const void*>(p)); }
    static void Store(BYTE* p, std::ptrdiff_t, V v) { Store(static_cast<void*>(p), v); }

    // Half g (0 or 1) of a vector of bytes as 16-bit lanes.
    static V WidenHalf(V v, int g) {
        return g == 0 ? _mm_unpacklo_epi8(v, Zero()) : _mm_unpackhi_epi8(v, Zero());
    }
    // The 8 pixel bytes at p as 16-bit lanes.
    static V WidenGroup(const BYTE* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const V*>(p)), Zero());
    }
    // Two vectors of 16-bit values packed to one vector of bytes, in order.
    static V Narrow(V lo, V hi) { return _mm_packus_epi16(lo, hi); }

    // floor(65536 / n) for n in 1..255, 65535 for n = 1. The quotient of two floats rounds to
    // nearest, and 65536 / n never lies within half a unit of the next integer up, so the
    // truncation is the floor.
    static V Reciprocal(V n) {
        const __m128 k = _mm_set1_ps(65536.0f);
        const V lo =
            _mm_cvttps_epi32(_mm_div_ps(k, _mm_cvtepi32_ps(_mm_unpacklo_epi16(n, Zero()))));
        const V hi =
            _mm_cvttps_epi32(_mm_div_ps(k, _mm_cvtepi32_ps(_mm_unpackhi_epi16(n, Zero()))));
        // Unsigned saturation from a signed pack: bias into the signed range and back.
        const V bias = _mm_set1_epi32(32768);
        const V packed = _mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias));
        return _mm_xor_si128(packed, Const16(0x8000));
    }

    // Spreads 8 per-pixel weights (pixel p in lane p) over the B vectors that hold the bytes
    // of 8 pixels of B bytes: out[j] lane k belongs to pixel (8j + k) / B.
    template <int B> static void SpreadWeights(V w, V* out) {
        static_assert(B >= 1 && B <= 4);
        if constexpr (B == 1) {
            out[0] = w;
        } else if constexpr (B == 2) {
            out[0] = _mm_unpacklo_epi16(w, w);
            out[1] = _mm_unpackhi_epi16(w, w);
        } else if constexpr (B == 3) {
            // 0 0 0 1 | 1 1 2 2,  2 3 3 3 | 4 4 4 5,  5 5 6 6 | 6 7 7 7
            out[0] = _mm_unpacklo_epi64(_mm_shufflelo_epi16(w, _MM_SHUFFLE(1, 0, 0, 0)),
                                        _mm_shufflelo_epi16(w, _MM_SHUFFLE(2, 2, 1, 1)));
            out[1] = _mm_castpd_si128(_mm_shuffle_pd(
                _mm_castsi128_pd(_mm_shufflelo_epi16(w, _MM_SHUFFLE(3, 3, 3, 2))),
                _mm_castsi128_pd(_mm_shufflehi_epi16(w, _MM_SHUFFLE(1, 0, 0, 0))), 2));
            out[2] = _mm_unpackhi_epi64(_mm_shufflehi_epi16(w, _MM_SHUFFLE(2, 2, 1, 1)),
                                        _mm_shufflehi_epi16(w, _MM_SHUFFLE(3, 3, 3, 2)));
        } else {
            const V lo = _mm_unpacklo_epi16(w, w);
            const V hi = _mm_unpackhi_epi16(w, w);
            out[0] = _mm_unpacklo_epi32(lo, lo);
            out[1] = _mm_unpackhi_epi32(lo, lo);
            out[2] = _mm_unpacklo_epi32(hi, hi);
            out[3] = _mm_unpackhi_epi32(hi, hi);
        }
    }

    // Vector J of SpreadWeights<B>; the shuffles of the other vectors fold away.
    template <int B, int J> static V Spread(V w) {
        V out[B];
        SpreadWeights<B>(w, out);
        return out[J];
    }

    // Packs B vectors of 16-bit results (8 pixels of B bytes) and stores their 8 * B bytes.
    template <int B> static void StoreGroup(BYTE* p, const V* q) {
        if constexpr (B == 1) {
            Store8(p, _mm_packus_epi16(q[0], q[0]));
        } else {
            Store(p, _mm_packus_epi16(q[0], q[1]));
            if constexpr (B == 3)
                Store8(p + 16, _mm_packus_epi16(q[2], q[2]));
            if constexpr (B == 4)
                Store(p + 16, _mm_packus_epi16(q[2], q[3]));
        }
    }

    // Where the source bytes come from: a run of pixels, or one colour repeated. Offsets are
    // the block's byte offset in the run plus a relative offset below 48 that starts on a
    // pixel.
    struct RunSource {
        const BYTE* p;
        const BYTE* At(std::size_t block, std::size_t rel) const { return p + block + rel; }
    };

    struct ColourSource {
        // colour bytes repeated from a pixel boundary; long enough for any relative offset.
        alignas(16) BYTE stream[64];
        ColourSource(const BYTE* colour, int b) { RepeatPixel(stream, 64, colour, b); }
        const BYTE* At(std::size_t, std::size_t rel) const { return stream + rel; }
    };

    // Copies `bytes` (a multiple of 8, at most 48) source bytes to dst.
    template <class Source>
    static void CopyBytes(BYTE* dst, const Source& src, std::size_t block, std::size_t bytes) {
        std::size_t k = 0;
        for (; k + 16 <= bytes; k += 16)
            Store(dst + k, Load(src.At(block, k)));
        if (k < bytes)
            Store8(dst + k, _mm_loadl_epi64(reinterpret_cast<const V*>(src.At(block, k))));
    }

private:
    static void Store8(BYTE* p, V v) { _mm_storel_epi64(reinterpret_cast<V*>(p), v); }
};

} // namespace
} // namespace zev
