// Mask arithmetic with AVX2, 32 mask bytes a step (the rules of mask_ops_sse2.cpp).
#include "compositing/compositing_kernels.h"
#include "compositing/simd_avx2.h"
#include "compositing/simd_kernels.h"

namespace zev::avx2 {

void Multiply2Masks(BYTE* mask, const BYTE* other, std::size_t count) {
    const __m256i zero = Zero();
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i m = Load32(mask + i);
        const __m256i o = Load32(other + i);
        const __m256i lo = Div255(
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(m, zero), _mm256_unpacklo_epi8(o, zero)));
        const __m256i hi = Div255(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(m, zero), _mm256_unpackhi_epi8(o, zero)));
        Store32(mask + i, _mm256_packus_epi16(lo, hi));
    }
    if (i < count)
        reference::kKernels.multiply2Masks(mask + i, other + i, count - i);
}

void LimitMask(BYTE* mask, const BYTE* limit, std::size_t count) {
    const __m256i zero = Zero();
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i m = Load32(mask + i);
        const __m256i l = Load32(limit + i);
        Store32(mask + i, _mm256_blendv_epi8(_mm256_min_epu8(m, l), m, _mm256_cmpeq_epi8(l, zero)));
    }
    if (i < count)
        reference::kKernels.limitMask(mask + i, limit + i, count - i);
}

void LimitMaskInSelection(BYTE* mask, const BYTE* limit, const BYTE* selection, std::size_t count) {
    const __m256i zero = Zero();
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i m = Load32(mask + i);
        const __m256i l = Load32(limit + i);
        const __m256i stays = _mm256_or_si256(_mm256_cmpeq_epi8(l, zero),
                                              _mm256_cmpeq_epi8(Load32(selection + i), zero));
        Store32(mask + i, _mm256_blendv_epi8(_mm256_min_epu8(m, l), m, stays));
    }
    if (i < count)
        reference::kKernels.limitMaskInSelection(mask + i, limit + i, selection + i, count - i);
}

} // namespace zev::avx2
