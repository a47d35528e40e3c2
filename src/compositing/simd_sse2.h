// Building blocks of the SSE2 kernels: 16-bit lanes, 8 pixels a group. Only files compiled
// for SSE2 include this; everything here has internal linkage.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include <zevuraz/platform_types.h>

namespace zev::sse2 {
namespace {

inline __m128i Zero() {
    return _mm_setzero_si128();
}

inline __m128i Const16(int v) {
    return _mm_set1_epi16(static_cast<short>(v));
}

// mask ? a : b, mask lanes all ones or all zeros.
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// x / 255 for any 16-bit x: (x * 0x8081) >> 23.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, Const16(0x8081)), 7);
}

// Coverage of 8 mask values (16-bit lanes) at t in 0..100: m * (100 - t) / 100, which is m
// itself at t = 0. The product is at most 25500, where (p * 5243) >> 19 equals p / 100.
inline __m128i Coverage16(__m128i m, int t) {
    const __m128i p = _mm_mullo_epi16(m, Const16(100 - t));
    return _mm_srli_epi16(_mm_mulhi_epu16(p, Const16(5243)), 3);
}

// Coverage of 16 mask bytes.
inline __m128i Coverage8(__m128i m, int t) {
    if (t == 0)
        return m;
    const __m128i lo = Coverage16(_mm_unpacklo_epi8(m, Zero()), t);
    const __m128i hi = Coverage16(_mm_unpackhi_epi8(m, Zero()), t);
    return _mm_packus_epi16(lo, hi);
}

// floor(65536 / n) for n in 1..255, 65535 for n = 1. The quotient of two floats rounds to
// nearest, and 65536 / n never lies within half a unit of the next integer up, so the
// truncation is the floor.
inline __m128i Reciprocal(__m128i n) {
    const __m128 k = _mm_set1_ps(65536.0f);
    const __m128i lo =
        _mm_cvttps_epi32(_mm_div_ps(k, _mm_cvtepi32_ps(_mm_unpacklo_epi16(n, Zero()))));
    const __m128i hi =
        _mm_cvttps_epi32(_mm_div_ps(k, _mm_cvtepi32_ps(_mm_unpackhi_epi16(n, Zero()))));
    // Unsigned saturation from a signed pack: bias into the signed range and back.
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias));
    return _mm_xor_si128(packed, Const16(0x8000));
}

// x / n for x up to 255 * n, with rcp = Reciprocal(n). x * rcp / 65536 falls short of x / n
// by less than 1, so the estimate is the quotient or one below it; the remainder decides.
inline __m128i QuotientByCoverage(__m128i x, __m128i n, __m128i rcp) {
    const __m128i q0 = _mm_mulhi_epu16(x, rcp);
    const __m128i rem = _mm_sub_epi16(x, _mm_mullo_epi16(q0, n));
    return _mm_sub_epi16(q0, _mm_cmpgt_epi16(rem, _mm_sub_epi16(n, Const16(1))));
}

// 8 pixel bytes as 16-bit lanes.
inline __m128i Widen8(const BYTE* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), Zero());
}

inline __m128i Load16(const BYTE* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store16(BYTE* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline void Store8(BYTE* p, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}

// Spreads 8 per-pixel weights (pixel p in lane p) over the B vectors that hold the bytes of
// 8 pixels of B bytes: out[j] lane k belongs to pixel (8j + k) / B.
template <int B> inline void SpreadWeights(__m128i w, __m128i* out) {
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
        out[1] = _mm_castpd_si128(
            _mm_shuffle_pd(_mm_castsi128_pd(_mm_shufflelo_epi16(w, _MM_SHUFFLE(3, 3, 3, 2))),
                           _mm_castsi128_pd(_mm_shufflehi_epi16(w, _MM_SHUFFLE(1, 0, 0, 0))), 2));
        out[2] = _mm_unpackhi_epi64(_mm_shufflehi_epi16(w, _MM_SHUFFLE(2, 2, 1, 1)),
                                    _mm_shufflehi_epi16(w, _MM_SHUFFLE(3, 3, 3, 2)));
    } else {
        const __m128i lo = _mm_unpacklo_epi16(w, w);
        const __m128i hi = _mm_unpackhi_epi16(w, w);
        out[0] = _mm_unpacklo_epi32(lo, lo);
        out[1] = _mm_unpackhi_epi32(lo, lo);
        out[2] = _mm_unpacklo_epi32(hi, hi);
        out[3] = _mm_unpackhi_epi32(hi, hi);
    }
}

// Packs B vectors of 16-bit results (8 pixels of B bytes) and stores their 8 * B bytes.
template <int B> inline void StoreGroup(BYTE* p, const __m128i* q) {
    if constexpr (B == 1) {
        Store8(p, _mm_packus_epi16(q[0], q[0]));
    } else {
        Store16(p, _mm_packus_epi16(q[0], q[1]));
        if constexpr (B == 3)
            Store8(p + 16, _mm_packus_epi16(q[2], q[2]));
        if constexpr (B == 4)
            Store16(p + 16, _mm_packus_epi16(q[2], q[3]));
    }
}

// Where the source bytes come from: a run of pixels, or one colour repeated. Offsets are
// the block's byte offset in the run plus a relative offset below 48 that starts on a pixel.
struct RunSource {
    const BYTE* p;
    const BYTE* At(std::size_t block, std::size_t rel) const { return p + block + rel; }
};

struct ColourSource {
    // colour bytes repeated from a pixel boundary; long enough for any relative offset.
    alignas(16) BYTE stream[64];
    ColourSource(const BYTE* colour, int b) {
        for (int k = 0; k < 64; ++k)
            stream[k] = colour[k % b];
    }
    const BYTE* At(std::size_t, std::size_t rel) const { return stream + rel; }
};

// Copies `bytes` (a multiple of 8, at most 48) source bytes to dst.
template <class Source>
inline void CopyBytes(BYTE* dst, const Source& src, std::size_t block, std::size_t bytes) {
    std::size_t k = 0;
    for (; k + 16 <= bytes; k += 16)
        Store16(dst + k, Load16(src.At(block, k)));
    if (k < bytes)
        Store8(dst + k, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src.At(block, k))));
}

} // namespace
} // namespace zev::sse2
