// Mask arithmetic with SSE2, 16 mask bytes a step.
#include "compositing/compositing_kernels.h"
#include "compositing/simd_kernels.h"
#include "compositing/simd_sse2.h"

namespace zev::sse2 {

// Multiplies and limits byte masks in place; the two limiting functions pick old or lowered bytes
// by compare masks instead of branches. Each loop stops after the last whole block, and the 0 to
// 15 bytes left go to the reference kernels, so both must agree on every byte.
void Multiply2Masks(BYTE* mask, const BYTE* other, std::size_t count) {
    const __m128i zero = Zero();
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i m = Load16(mask + i);
        const __m128i o = Load16(other + i);
        // Interleaving with zero widens the bytes to 16 bits, where even 255 * 255 = 65025 fits an
        // unsigned lane.
        const __m128i lo =
            Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(m, zero), _mm_unpacklo_epi8(o, zero)));
        const __m128i hi =
            Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(m, zero), _mm_unpackhi_epi8(o, zero)));
        Store16(mask + i, _mm_packus_epi16(lo, hi));
    }
    if (i < count)
        reference::kKernels.multiply2Masks(mask + i, other + i, count - i);
}

// Where a limit byte is 0 the mask stays; elsewhere it drops to the limit if that is lower
// (a mask byte of 0 stays 0 either way).
void LimitMask(BYTE* mask, const BYTE* limit, std::size_t count) {
    const __m128i zero = Zero();
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i m = Load16(mask + i);
        const __m128i l = Load16(limit + i);
        // The minimum alone would turn mask 200 with limit 0 into 0; the compare marks that byte,
        // so Select keeps 200.
        Store16(mask + i, Select(_mm_cmpeq_epi8(l, zero), m, _mm_min_epu8(m, l)));
    }
    if (i < count)
        reference::kKernels.limitMask(mask + i, limit + i, count - i);
}

void LimitMaskInSelection(BYTE* mask, const BYTE* limit, const BYTE* selection, std::size_t count) {
    const __m128i zero = Zero();
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i m = Load16(mask + i);
        const __m128i l = Load16(limit + i);
        // Any non-zero selection byte counts as selected, not just 255.
        const __m128i stays =
            _mm_or_si128(_mm_cmpeq_epi8(l, zero), _mm_cmpeq_epi8(Load16(selection + i), zero));
        Store16(mask + i, Select(stays, m, _mm_min_epu8(m, l)));
    }
    if (i < count)
        reference::kKernels.limitMaskInSelection(mask + i, limit + i, selection + i, count - i);
}

} // namespace zev::sse2
