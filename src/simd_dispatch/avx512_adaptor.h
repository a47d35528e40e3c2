// The AVX-512 adaptor of intrinsics (F and BW) that the kernels are written over (see
// sse2_adaptor.h). Only files compiled for AVX-512 include this, and everything here has
// internal linkage, so that no AVX-512 code can stand in for a function that other files
// compile for a smaller set.
//
// Comparisons give vectors of all-ones or all-zero lanes, as in the other adaptors, so that
// the kernels stay one text; ternary logic and mask moves keep that cheap. The over rule uses
// its 16-bit lanes as groups of 32 pixels (compositing/over_rule_simd.h, OverRuleInNarrowBlocks).
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include <zevuraz/platform_types.h>

#include "simd_dispatch/avx2_adaptor.h"
#include "simd_dispatch/repeat_pixel.h"

namespace zev {
namespace {

// Word permutation that spreads 32 per-pixel weights over vector J of the B vectors holding
// 32 pixels of B bytes: lane k of vector J belongs to pixel (32 J + k) / B.
struct alignas(64) SpreadWords {
    short v[32];
};

template <int B, int J> constexpr SpreadWords MakeSpreadWords() {
    SpreadWords s{};
    for (int k = 0; k < 32; ++k)
        s.v[k] = static_cast<short>((32 * J + k) / B);
    return s;
}

template <int B, int J> inline constexpr SpreadWords kSpreadWords = MakeSpreadWords<B, J>();

// floor(65536 / n) in word n, 65535 for n = 0 and 1: a table of eight vectors.
struct alignas(64) ReciprocalWords {
    std::uint16_t v[256];
};

constexpr ReciprocalWords MakeReciprocalWords() {
    ReciprocalWords r{};
    for (int n = 0; n < 256; ++n)
        r.v[n] = static_cast<std::uint16_t>(n < 2 ? 65535 : 65536 / n);
    return r;
}

inline constexpr ReciprocalWords kReciprocals = MakeReciprocalWords();

struct Avx512 {
    using V = __m512i;
    using F = __m512;
    static constexpr int kGroup = 32; // pixels whose weights fill one vector of 16-bit lanes
    static constexpr int kBlock = 64; // mask bytes in one vector: two groups
    // The set whose blocks the over rule classifies: 64-byte mask blocks were measured slower
    // on soft-edged masks.
    using NarrowSet = Avx2;
    static constexpr int kLanes = 4; // 128-bit lanes in one vector

    static V Zero() { return _mm512_setzero_si512(); }
    static V Const16(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
    static V Const8(int v) { return _mm512_set1_epi8(static_cast<char>(v)); }
    static V Const32(int v) { return _mm512_set1_epi32(v); }

    static V And(V a, V b) { return _mm512_and_si512(a, b); }
    static V Or(V a, V b) { return _mm512_or_si512(a, b); }
    static V Xor(V a, V b) { return _mm512_xor_si512(a, b); }
    static V AndNot(V mask, V b) { return _mm512_andnot_si512(mask, b); }
    // mask ? a : b, bit by bit.
    static V Select(V mask, V a, V b) { return _mm512_ternarylogic_epi32(mask, a, b, 0xCA); }

    static V CmpEq8(V a, V b) { return _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(a, b)); }
    static V MinU8(V a, V b) { return _mm512_min_epu8(a, b); }
    static V MaxU8(V a, V b) { return _mm512_max_epu8(a, b); }
    static V Add8(V a, V b) { return _mm512_add_epi8(a, b); }
    static V Sub8(V a, V b) { return _mm512_sub_epi8(a, b); }
    static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
    static V MulLo16(V a, V b) { return _mm512_mullo_epi16(a, b); }
    static V MulHiU16(V a, V b) { return _mm512_mulhi_epu16(a, b); }
    static V Max16(V a, V b) { return _mm512_max_epi16(a, b); }
    static V Min16(V a, V b) { return _mm512_min_epi16(a, b); }
    static V CmpEq16(V a, V b) { return _mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a, b)); }
    static V CmpGt16(V a, V b) { return _mm512_movm_epi16(_mm512_cmpgt_epi16_mask(a, b)); }
    template <int n> static V SrlI16(V a) { return _mm512_srli_epi16(a, n); }
    template <int n> static V SrlI32(V a) { return _mm512_srli_epi32(a, n); }
    static V CmpEq32(V a, V b) { return _mm512_movm_epi32(_mm512_cmpeq_epi32_mask(a, b)); }
    template <int n> static V SllI32(V a) { return _mm512_slli_epi32(a, n); }
    template <int n> static V SraI32(V a) { return _mm512_srai_epi32(a, n); }

    // Within each 128-bit lane, as the SSE2 operations.
    static V UnpackLo8(V a, V b) { return _mm512_unpacklo_epi8(a, b); }
    static V UnpackHi8(V a, V b) { return _mm512_unpackhi_epi8(a, b); }
    static V UnpackLo16(V a, V b) { return _mm512_unpacklo_epi16(a, b); }
    static V UnpackHi16(V a, V b) { return _mm512_unpackhi_epi16(a, b); }
    static V PackUS16(V a, V b) { return _mm512_packus_epi16(a, b); }
    static V PackS32(V a, V b) { return _mm512_packs_epi32(a, b); }

    // Whether every byte of mask is set.
    static bool All(V mask) { return _mm512_movepi8_mask(mask) == ~__mmask64(0); }
    // The top bit of each byte, as a 64-bit set.
    static std::uint64_t MoveMask8(V a) { return _mm512_movepi8_mask(a); }

    // Single-precision lanes.
    static F CastF(V a) { return _mm512_castsi512_ps(a); }
    static V CastI(F a) { return _mm512_castps_si512(a); }
    static F ToFloat(V a) { return _mm512_cvtepi32_ps(a); }
    static V Truncate(F a) { return _mm512_cvttps_epi32(a); }
    static F Div(F a, F b) { return _mm512_div_ps(a, b); }
    static F UnpackLoF(F a, F b) { return _mm512_unpacklo_ps(a, b); }
    static F UnpackHiF(F a, F b) { return _mm512_unpackhi_ps(a, b); }
    template <int a, int b, int c, int d> static F ShuffleF(F x, F y) {
        return _mm512_shuffle_ps(x, y, _MM_SHUFFLE(a, b, c, d));
    }

    static V Load(const void* p) { return _mm512_loadu_si512(p); }
    static void Store(void* p, V v) { _mm512_storeu_si512(p, v); }
    // One 16-byte piece a lane, lanes laneStride bytes apart.
    static V Load(const BYTE* p, std::ptrdiff_t laneStride) {
        V v = _mm512_castsi128_si512(Load16(p));
        v = _mm512_inserti32x4(v, Load16(p + laneStride), 1);
        v = _mm512_inserti32x4(v, Load16(p + 2 * laneStride), 2);
        return _mm512_inserti32x4(v, Load16(p + 3 * laneStride), 3);
    }
    static void Store(BYTE* p, std::ptrdiff_t laneStride, V v) {
        Store16(p, _mm512_castsi512_si128(v));
        Store16(p + laneStride, _mm512_extracti32x4_epi32(v, 1));
        Store16(p + 2 * laneStride, _mm512_extracti32x4_epi32(v, 2));
        Store16(p + 3 * laneStride, _mm512_extracti32x4_epi32(v, 3));
    }

    // Half g (0 or 1) of a vector of bytes as 16-bit lanes.
    static V WidenHalf(V v, int g) { return _mm512_cvtepu8_epi16(Half(v, g)); }
    // The 32 pixel bytes at p as 16-bit lanes.
    static V WidenGroup(const BYTE* p) { return _mm512_cvtepu8_epi16(Load32(p)); }
    // A block of the narrower set (32 bytes) as 16-bit lanes, and back.
    static V WidenBlock(__m256i v) { return _mm512_cvtepu8_epi16(v); }
    static __m256i NarrowGroup(V v) { return _mm512_cvtepi16_epi8(v); }
    // Two vectors of 16-bit values up to 255 as one vector of bytes, in order.
    static V Narrow(V lo, V hi) {
        return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi16_epi8(lo)),
                                  _mm512_cvtepi16_epi8(hi), 1);
    }

    // floor(65536 / n) for n in 1..255, 65535 for n = 1, from a table: four two-register word
    // permutations and two selections cost less than converting to floats, dividing and
    // converting back.
    static V Reciprocal(V n) {
        const auto t = [](int k) { return _mm512_load_si512(kReciprocals.v + 32 * k); };
        const V below64 = _mm512_permutex2var_epi16(t(0), n, t(1));
        const V below128 = _mm512_permutex2var_epi16(t(2), n, t(3));
        const V below192 = _mm512_permutex2var_epi16(t(4), n, t(5));
        const V below256 = _mm512_permutex2var_epi16(t(6), n, t(7));
        const __mmask32 bit6 = _mm512_test_epi16_mask(n, Const16(64));
        const V low = _mm512_mask_mov_epi16(below64, bit6, below128);
        const V high = _mm512_mask_mov_epi16(below192, bit6, below256);
        return _mm512_mask_mov_epi16(low, _mm512_test_epi16_mask(n, Const16(128)), high);
    }

    // q0 + 1 where rem >= n (unsigned): the correction of QuotientByCoverage in a mask register.
    static V AddOneWhereAtLeast(V q0, V rem, V n) {
        return _mm512_mask_add_epi16(q0, _mm512_cmpge_epu16_mask(rem, n), q0, Const16(1));
    }

    // Vector J of the B vectors that hold 32 pixels of B bytes, with pixel p's weight in
    // every lane of its bytes.
    template <int B, int J> static V Spread(V w) {
        static_assert(B >= 1 && B <= 4 && J < B);
        if constexpr (B == 1)
            return w;
        else
            return _mm512_permutexvar_epi16(
                _mm512_load_si512(static_cast<const void*>(kSpreadWords<B, J>.v)), w);
    }

    // Narrows B vectors of 16-bit results (32 pixels of B bytes) and stores their 32 * B bytes.
    // Vector j alone, so that a kernel can store each as it is done (with the eight vector
    // registers of 32-bit code, holding them for StoreGroup spills).
    static void StoreGroupVector(BYTE* p, int j, V q) {
        Store32(p + 32 * j, _mm512_cvtepi16_epi8(q));
    }
    template <int B> static void StoreGroup(BYTE* p, const V* q) {
        for (int j = 0; j < B; ++j)
            Store32(p + 32 * j, _mm512_cvtepi16_epi8(q[j]));
    }

    // Where the source bytes come from: a run of pixels, or one colour repeated. Offsets are
    // the block's byte offset in the run plus a relative offset below 256 that starts on a
    // pixel. The AVX2 copy of whole blocks reads them too.
    struct RunSource {
        const BYTE* p;
        const BYTE* At(std::size_t block, std::size_t rel) const { return p + block + rel; }
    };

    struct ColourSource {
        alignas(64) BYTE stream[320];
        ColourSource(const BYTE* colour, int b) { RepeatPixel(stream, 320, colour, b); }
        const BYTE* At(std::size_t, std::size_t rel) const { return stream + rel; }
    };

private:
    static __m128i Load16(const BYTE* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static void Store16(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static __m256i Load32(const BYTE* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static void Store32(BYTE* p, __m256i v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }
    // Half g of 64 bytes.
    static __m256i Half(V v, int g) {
        return g == 0 ? _mm512_castsi512_si256(v) : _mm512_extracti64x4_epi64(v, 1);
    }
};

} // namespace
} // namespace zev
