// Building blocks of the AVX2 kernels: 16-bit lanes, 16 pixels a group. Only files compiled
// for AVX2 include this, and everything here has internal linkage, so that no AVX2 code can
// stand in for a function that other files compile for the base instruction set.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include <zevuraz/platform_types.h>

namespace zev::avx2 {
namespace {

inline __m256i Zero() {
    return _mm256_setzero_si256();
}

inline __m256i Const16(int v) {
    return _mm256_set1_epi16(static_cast<short>(v));
}

// x / 255 for any 16-bit x: (x * 0x8081) >> 23.
inline __m256i Div255(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, Const16(0x8081)), 7);
}

// Coverage of 16 mask values in 16-bit lanes at t in 0..100 (see simd_sse2.h).
inline __m256i Coverage16(__m256i m, int t) {
    const __m256i p = _mm256_mullo_epi16(m, Const16(100 - t));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(p, Const16(5243)), 3);
}

// Coverage of 32 mask bytes.
inline __m256i Coverage8(__m256i m, int t) {
    if (t == 0)
        return m;
    const __m256i lo = Coverage16(_mm256_unpacklo_epi8(m, Zero()), t);
    const __m256i hi = Coverage16(_mm256_unpackhi_epi8(m, Zero()), t);
    return _mm256_packus_epi16(lo, hi);
}

// floor(65536 / n) for n in 1..255, 65535 for n = 1 (see simd_sse2.h).
inline __m256i Reciprocal(__m256i n) {
    const __m256 k = _mm256_set1_ps(65536.0f);
    const __m256i lo =
        _mm256_cvttps_epi32(_mm256_div_ps(k, _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(n, Zero()))));
    const __m256i hi =
        _mm256_cvttps_epi32(_mm256_div_ps(k, _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(n, Zero()))));
    return _mm256_packus_epi32(lo, hi);
}

// x / n for x up to 255 * n, with rcp = Reciprocal(n) (see simd_sse2.h).
inline __m256i QuotientByCoverage(__m256i x, __m256i n, __m256i rcp) {
    const __m256i q0 = _mm256_mulhi_epu16(x, rcp);
    const __m256i rem = _mm256_sub_epi16(x, _mm256_mullo_epi16(q0, n));
    return _mm256_sub_epi16(q0, _mm256_cmpgt_epi16(rem, _mm256_sub_epi16(n, Const16(1))));
}

inline __m128i Load16(const BYTE* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __m256i Load32(const BYTE* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

inline void Store16(BYTE* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline void Store32(BYTE* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// 16 bytes as 16-bit lanes.
inline __m256i Widen16(const BYTE* p) {
    return _mm256_cvtepu8_epi16(Load16(p));
}

// Half g of 32 bytes.
inline __m128i Half(__m256i v, int g) {
    return g == 0 ? _mm256_castsi256_si128(v) : _mm256_extracti128_si256(v, 1);
}

// 16 16-bit values packed to 16 bytes, in order.
inline __m128i Narrow16(__m256i v) {
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), 0xD8));
}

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

template <int B, int J> inline __m256i Spread(__m256i w) {
    static_assert(B >= 1 && B <= 4 && J < B);
    if constexpr (B == 1) {
        return w;
    } else {
        constexpr int lo = (16 * J) / B / 8;
        constexpr int hi = (16 * J + 8) / B / 8;
        const __m256i halves = _mm256_permute2x128_si256(w, w, lo | (hi << 4));
        return _mm256_shuffle_epi8(
            halves, _mm256_load_si256(reinterpret_cast<const __m256i*>(kSpread<B, J>.v)));
    }
}

// Calls f(std::integral_constant<int, J>) for J = 0 .. B - 1.
template <int B, class F> inline void ForEachVector(F&& f) {
    [&]<int... J>(std::integer_sequence<int, J...>) {
        (f(std::integral_constant<int, J>{}), ...);
    }
    (std::make_integer_sequence<int, B>{});
}

// Packs B vectors of 16-bit results (16 pixels of B bytes) and stores their 16 * B bytes.
template <int B> inline void StoreGroup(BYTE* p, const __m256i* q) {
    int j = 0;
    for (; j + 2 <= B; j += 2)
        Store32(p + 16 * j, _mm256_permute4x64_epi64(_mm256_packus_epi16(q[j], q[j + 1]), 0xD8));
    if (j < B)
        Store16(p + 16 * j, Narrow16(q[j]));
}

// Where the source bytes come from: a run of pixels, or one colour repeated. Offsets are
// the block's byte offset in the run plus a relative offset below 128 that starts on a pixel.
struct RunSource {
    const BYTE* p;
    const BYTE* At(std::size_t block, std::size_t rel) const { return p + block + rel; }
};

struct ColourSource {
    alignas(32) BYTE stream[160];
    ColourSource(const BYTE* colour, int b) {
        for (int k = 0; k < 160; ++k)
            stream[k] = colour[k % b];
    }
    const BYTE* At(std::size_t, std::size_t rel) const { return stream + rel; }
};

// Copies `bytes` (a multiple of 16, at most 128) source bytes to dst.
template <class Source>
inline void CopyBytes(BYTE* dst, const Source& src, std::size_t block, std::size_t bytes) {
    std::size_t k = 0;
    for (; k + 32 <= bytes; k += 32)
        Store32(dst + k, Load32(src.At(block, k)));
    if (k < bytes)
        Store16(dst + k, Load16(src.At(block, k)));
}

} // namespace
} // namespace zev::avx2
