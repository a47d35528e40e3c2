// i32Merge: pixel runs merged under a mask.
#include <emmintrin.h>

#include <q32base/q32base.h>

namespace {

// Coverage of a mask byte at a transparency percent (clamped into 0..100).
int Coverage(int m, int t) {
    if (t <= 0) {
        return m;
    }
    if (t >= 100) {
        return 0;
    }
    return m * (100 - t) / 100;
}

// Mode 1: the source laid over an opaque base. With the base fully covered the over rule's
// remaining coverage is 255 - a and the new coverage 255, so each byte becomes
// (base * (255 - a) + source * a) / 255, truncated. The output is written, never read.
void OverOpaqueBase(BYTE* pOut, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask, int b,
                    int n, int t) {
    for (int i = 0; i < n; ++i) {
        const int a = Coverage(pMask[i], t);
        for (int k = 0; k < b; ++k) {
            const int j = i * b + k;
            pOut[j] = BYTE((pBase[j] * (255 - a) + pSrc[j] * a) / 255);
        }
    }
}

// The same in SSE2, which every build of this DLL may use (-msse2), 16 pixels a step in
// 16-bit lanes. The arithmetic is exact: m * (100 - t) is at most 25500, where
// (p * 5243) >> 19 equals p / 100, and the blend at most 255 * 255, where
// (x * 0x8081) >> 23 equals x / 255.
__m128i CoverageOf(__m128i m, int t) {
    if (t <= 0)
        return m;
    if (t >= 100)
        return _mm_setzero_si128();
    const __m128i p = _mm_mullo_epi16(m, _mm_set1_epi16(short(100 - t)));
    return _mm_srli_epi16(_mm_mulhi_epu16(p, _mm_set1_epi16(5243)), 3);
}

// The coverages of 8 pixels (16-bit lanes) spread over the B vectors that hold their 8 * B
// bytes in 16-bit lanes: every byte gets its pixel's coverage.
template <int B> void Spread(__m128i a, __m128i* v) {
    if constexpr (B == 1) {
        v[0] = a;
    } else if constexpr (B == 2) {
        v[0] = _mm_unpacklo_epi16(a, a);
        v[1] = _mm_unpackhi_epi16(a, a);
    } else if constexpr (B == 3) {
        // a0 a0 a0 a1 a1 a1 a2 a2 | a2 a3 a3 a3 a4 a4 a4 a5 | a5 a5 a6 a6 a6 a7 a7 a7
        const __m128i t0 = _mm_shuffle_epi32(a, _MM_SHUFFLE(1, 0, 0, 0));
        const __m128i t1 = _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 2, 1, 1));
        const __m128i t2 = _mm_shuffle_epi32(a, _MM_SHUFFLE(3, 3, 3, 2));
        v[0] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t0, _MM_SHUFFLE(1, 0, 0, 0)),
                                   _MM_SHUFFLE(2, 2, 1, 1));
        v[1] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t1, _MM_SHUFFLE(1, 1, 1, 0)),
                                   _MM_SHUFFLE(1, 0, 0, 0));
        v[2] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t2, _MM_SHUFFLE(2, 2, 1, 1)),
                                   _MM_SHUFFLE(1, 1, 1, 0));
    } else {
        static_assert(B == 4);
        const __m128i lo = _mm_unpacklo_epi16(a, a), hi = _mm_unpackhi_epi16(a, a);
        v[0] = _mm_unpacklo_epi32(lo, lo);
        v[1] = _mm_unpackhi_epi32(lo, lo);
        v[2] = _mm_unpacklo_epi32(hi, hi);
        v[3] = _mm_unpackhi_epi32(hi, hi);
    }
}

__m128i Blend(__m128i base, __m128i src, __m128i a) {
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(base, _mm_sub_epi16(_mm_set1_epi16(255), a)),
                                    _mm_mullo_epi16(src, a));
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

template <int B> void CopyBlock(BYTE* pOut, const BYTE* pFrom) {
    for (int k = 0; k < B; ++k)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + 16 * k),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(pFrom + 16 * k)));
}

// Masks are mostly 0 or 255, where the blend gives the base or the source itself: a block
// of either is copied.
template <int B>
int OverOpaqueBaseBlocks(BYTE* pOut, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask, int n,
                         int t) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi8(-1);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pMask + i));
        const int uncovered = _mm_movemask_epi8(_mm_cmpeq_epi8(m, zero));
        if (uncovered == 0xFFFF || t >= 100) {
            CopyBlock<B>(pOut + B * i, pBase + B * i);
            continue;
        }
        if (uncovered == 0 && t <= 0 && _mm_movemask_epi8(_mm_cmpeq_epi8(m, full)) == 0xFFFF) {
            CopyBlock<B>(pOut + B * i, pSrc + B * i);
            continue;
        }
        __m128i a[2 * B];
        Spread<B>(CoverageOf(_mm_unpacklo_epi8(m, zero), t), a);
        Spread<B>(CoverageOf(_mm_unpackhi_epi8(m, zero), t), a + B);
        for (int k = 0; k < B; ++k) {
            const int j = B * i + 16 * k;
            const __m128i base = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pBase + j));
            const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + j));
            const __m128i lo =
                Blend(_mm_unpacklo_epi8(base, zero), _mm_unpacklo_epi8(src, zero), a[2 * k]);
            const __m128i hi =
                Blend(_mm_unpackhi_epi8(base, zero), _mm_unpackhi_epi8(src, zero), a[2 * k + 1]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + j), _mm_packus_epi16(lo, hi));
        }
    }
    return i;
}

void OverOpaqueBaseFast(BYTE* pOut, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask, int b,
                        int n, int t) {
    int done = 0;
    switch (b) {
    case 1:
        done = OverOpaqueBaseBlocks<1>(pOut, pBase, pSrc, pMask, n, t);
        break;
    case 2:
        done = OverOpaqueBaseBlocks<2>(pOut, pBase, pSrc, pMask, n, t);
        break;
    case 3:
        done = OverOpaqueBaseBlocks<3>(pOut, pBase, pSrc, pMask, n, t);
        break;
    default:
        done = OverOpaqueBaseBlocks<4>(pOut, pBase, pSrc, pMask, n, t);
        break;
    }
    OverOpaqueBase(pOut + done * b, pBase + done * b, pSrc + done * b, pMask + done, b, n - done,
                   t);
}

} // namespace

extern "C" int i32Merge(BYTE* pOut, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask,
                        int nBytesPerPixel, int nCount, int nMode, int nTransparency) {
    if (nMode != 1 || !pOut || !pBase || !pSrc || !pMask || nBytesPerPixel < 1 ||
        nBytesPerPixel > 4 || nCount < 1) {
        return 0;
    }
    OverOpaqueBaseFast(pOut, pBase, pSrc, pMask, nBytesPerPixel, nCount, nTransparency);
    return 1;
}
