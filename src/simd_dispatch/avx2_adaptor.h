// The AVX2 adaptor of intrinsics that the kernels of every family are written over (see
// sse2_adaptor.h). Only files compiled for AVX2 include this, and everything here has internal
// linkage, so that no AVX2 code can stand in for a function that other files compile for the
// base instruction set.
//
// The compositing kernels use its 16-bit lanes as groups of 16 pixels, blocks of 32 mask
// bytes; the HSV kernels run one group of pixels in each of its two 128-bit lanes.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include <zevuraz/platform_types.h>

#include "simd_dispatch/repeat_pixel.h"

namespace zev {
namespace {

// Byte shuffle that spreads 16 per-pixel weights over vector J of the B vectors holding 16
// pixels of B bytes: lane k of vector J belongs to pixel (16 J + k) / B. Each 128-bit half
// of vector J draws on one half of the weights, which the lane permute puts in place.
struct alignas(32) SpreadBytes {
    signed char v[32];
};

template <int B, int J> constexpr SpreadBytes MakeSpread() {
    SpreadBytes s{};
    for (int h = 0; h < 2; ++h) {
        for (int k = 0; k < 8; ++k) {
            const int pixel = (16 * J + 8 * h + k) / B;
            s.v[16 * h + 2 * k] = static_cast<signed char>(2 * (pixel % 8));
            s.v[16 * h + 2 * k + 1] = static_cast<signed char>(2 * (pixel % 8) + 1);
        }
    }
    return s;
}

template <int B, int J> inline constexpr SpreadBytes kSpread = MakeSpread<B, J>();

struct Avx2 {
    using V = __m256i;
    using F = __m256;
    static constexpr int kGroup = 16; // pixels whose weights fill one vector of 16-bit lanes
    static constexpr int kBlock = 32; // mask bytes in one vector: two groups
    using NarrowSet = Avx2;           // the set whose blocks the over rule classifies
    static constexpr int kLanes = 2;  // 128-bit lanes in one vector

    static V Zero() { return _mm256_setzero_si256(); }
    static V Const16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static V Const8(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }
    static V Const32(int v) { return _mm256_set1_epi32(v); }

    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    static V AndNot(V mask, V b) { return _mm256_andnot_si256(mask, b); }
    // mask ? a : b, mask lanes all ones or all zeros.
    static V Select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }

    static V CmpEq8(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
    static V MinU8(V a, V b) { return _mm256_min_epu8(a, b); }
    static V MaxU8(V a, V b) { return _mm256_max_epu8(a, b); }
    static V Add8(V a, V b) { return _mm256_add_epi8(a, b); }
    static V Sub8(V a, V b) { return _mm256_sub_epi8(a, b); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V MulLo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V MulHiU16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V Max16(V a, V b) { return _mm256_max_epi16(a, b); }
    static V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
    static V CmpEq16(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
    static V CmpGt16(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
    template <int n> static V SrlI16(V a) { return _mm256_srli_epi16(a, n); }
    template <int n> static V SllI16(V a) { return _mm256_slli_epi16(a, n); }
    template <int n> static V SrlI32(V a) { return _mm256_srli_epi32(a, n); }
    static V CmpEq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    template <int n> static V SllI32(V a) { return _mm256_slli_epi32(a, n); }
    template <int n> static V SraI32(V a) { return _mm256_srai_epi32(a, n); }

    // Within each 128-bit lane, as the SSE2 operations.
    static V UnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
    static V UnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
    static V UnpackLo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
    static V UnpackHi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
    static V PackUS16(V a, V b) { return _mm256_packus_epi16(a, b); }
    static V PackS32(V a, V b) { return _mm256_packs_epi32(a, b); }
    // Byte i of each lane becomes byte control[i] of that lane, or 0 where control[i] has its
    // top bit set.
    static V Shuffle8(V a, V control) { return _mm256_shuffle_epi8(a, control); }

    // Whether every byte of mask is set.
    static bool All(V mask) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(mask)) == 0xFFFFFFFFu;
    }
    static int MoveMask8(V a) { return _mm256_movemask_epi8(a); }
    // The top bit of each 32-bit lane.
    static int MoveMask32(V a) { return _mm256_movemask_ps(_mm256_castsi256_ps(a)); }

    // Bit i of a bit table for each 32-bit lane i: 1 or 0.
    static V TableBits(const std::uint32_t* table, V index) {
        const V words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table),
                                               _mm256_srli_epi32(index, 5), 4);
        return _mm256_and_si256(_mm256_srlv_epi32(words, _mm256_and_si256(index, Const32(31))),
                                Const32(1));
    }

    // Single-precision lanes.
    static F CastF(V a) { return _mm256_castsi256_ps(a); }
    static V CastI(F a) { return _mm256_castps_si256(a); }
    static F ToFloat(V a) { return _mm256_cvtepi32_ps(a); }
    static V Truncate(F a) { return _mm256_cvttps_epi32(a); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    static F UnpackLoF(F a, F b) { return _mm256_unpacklo_ps(a, b); }
    static F UnpackHiF(F a, F b) { return _mm256_unpackhi_ps(a, b); }
    template <int a, int b, int c, int d> static F ShuffleF(F x, F y) {
        return _mm256_shuffle_ps(x, y, _MM_SHUFFLE(a, b, c, d));
    }

    static V Load(const void* p) { return _mm256_loadu_si256(static_cast<const V*>(p)); }
    static void Store(void* p, V v) { _mm256_storeu_si256(static_cast<V*>(p), v); }
    // One 16-byte piece a lane, lanes laneStride bytes apart.
    static V Load(const BYTE* p, std::ptrdiff_t laneStride) {
        return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + laneStride),
                                   reinterpret_cast<const __m128i*>(p));
    }
    static void Store(BYTE* p, std::ptrdiff_t laneStride, V v) {
        _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(p + laneStride),
                             reinterpret_cast<__m128i*>(p), v);
    }
    // Two such pieces a lane, b's following a's: whole-register stores.
    static void StorePair(BYTE* p, std::ptrdiff_t laneStride, V a, V b) {
        Store(p, _mm256_permute2x128_si256(a, b, 0x20));
        Store(p + laneStride, _mm256_permute2x128_si256(a, b, 0x31));
    }

    // Half g (0 or 1) of a vector of bytes as 16-bit lanes.
    static V WidenHalf(V v, int g) { return _mm256_cvtepu8_epi16(Half(v, g)); }
    // The 16 pixel bytes at p as 16-bit lanes.
    static V WidenGroup(const BYTE* p) { return _mm256_cvtepu8_epi16(Load16(p)); }
    // Two vectors of 16-bit values packed to one vector of bytes, in order.
    static V Narrow(V lo, V hi) {
        return _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8);
    }

    // floor(65536 / n) for n in 1..255, 65535 for n = 1 (see sse2_adaptor.h).
    static V Reciprocal(V n) {
        const __m256 k = _mm256_set1_ps(65536.0f);
        const V lo = _mm256_cvttps_epi32(
            _mm256_div_ps(k, _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(n, Zero()))));
        const V hi = _mm256_cvttps_epi32(
            _mm256_div_ps(k, _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(n, Zero()))));
        return _mm256_packus_epi32(lo, hi);
    }

    // Vector J of the B vectors that hold 16 pixels of B bytes, with pixel p's weight in
    // every lane of its bytes (see SpreadBytes).
    template <int B, int J> static V Spread(V w) {
        static_assert(B >= 1 && B <= 4 && J < B);
        if constexpr (B == 1) {
            return w;
        } else {
            constexpr int lo = (16 * J) / B / 8;
            constexpr int hi = (16 * J + 8) / B / 8;
            const V halves = _mm256_permute2x128_si256(w, w, lo | (hi << 4));
            return _mm256_shuffle_epi8(
                halves, _mm256_load_si256(reinterpret_cast<const V*>(kSpread<B, J>.v)));
        }
    }

    // Packs B vectors of 16-bit results (16 pixels of B bytes) and stores their 16 * B bytes.
    template <int B> static void StoreGroup(BYTE* p, const V* q) {
        int j = 0;
        for (; j + 2 <= B; j += 2)
            Store(p + 16 * j, Narrow(q[j], q[j + 1]));
        if (j < B)
            Store16(p + 16 * j, _mm256_castsi256_si128(_mm256_permute4x64_epi64(
                                    _mm256_packus_epi16(q[j], q[j]), 0xD8)));
    }

    // Where the source bytes come from: a run of pixels, or one colour repeated. Offsets are
    // the block's byte offset in the run plus a relative offset below 128 that starts on a
    // pixel.
    struct RunSource {
        const BYTE* p;
        const BYTE* At(std::size_t block, std::size_t rel) const { return p + block + rel; }
    };

    struct ColourSource {
        alignas(32) BYTE stream[160];
        ColourSource(const BYTE* colour, int b) { RepeatPixel(stream, 160, colour, b); }
        const BYTE* At(std::size_t, std::size_t rel) const { return stream + rel; }
    };

    // Copies `bytes` (a multiple of 16, at most 128) source bytes to dst.
    template <class Source>
    static void CopyBytes(BYTE* dst, const Source& src, std::size_t block, std::size_t bytes) {
        std::size_t k = 0;
        for (; k + 32 <= bytes; k += 32)
            Store(dst + k, Load(src.At(block, k)));
        if (k < bytes)
            Store16(dst + k, Load16(src.At(block, k)));
    }

private:
    static __m128i Load16(const BYTE* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static void Store16(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    // Half g of 32 bytes.
    static __m128i Half(V v, int g) {
        return g == 0 ? _mm256_castsi256_si128(v) : _mm256_extracti128_si256(v, 1);
    }
};

} // namespace
} // namespace zev
