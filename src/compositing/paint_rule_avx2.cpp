// The paint rule with AVX2: blocks of 32 pixels, as in paint_rule_sse2.cpp.
#include "compositing/compositing_kernels.h"
#include "compositing/simd_avx2.h"
#include "compositing/simd_kernels.h"

namespace zev::avx2 {

namespace {

template <int B>
void PaintBlocks(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour,
                 std::size_t blocks, int t) {
    const ColourSource paint(colour, B);
    __m256i cw[B];
    for (int j = 0; j < B; ++j)
        cw[j] = Widen16(paint.At(0, 16 * j));
    const __m256i zero = Zero();
    const __m256i full = _mm256_set1_epi8(static_cast<char>(0xFF));
    for (std::size_t i = 0; i < blocks * 32; i += 32) {
        const __m256i a = Coverage8(Load32(mask + i), t);
        const auto none =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, zero)));
        const auto whole =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, full)));
        const std::size_t block = i * B;
        if (none == 0xFFFFFFFFu) {
            if (dst != src)
                CopyBytes(dst + block, RunSource{src}, block, 32 * B);
            continue;
        }
        if (whole == 0xFFFFFFFFu) {
            CopyBytes(dst + block, paint, block, 32 * B);
            continue;
        }
        for (int g = 0; g < 2; ++g) {
            const std::size_t at = block + 16 * B * g;
            const __m256i ag = _mm256_cvtepu8_epi16(Half(a, g));
            __m256i q[B];
            ForEachVector<B>([&](auto jc) {
                constexpr int J = decltype(jc)::value;
                const __m256i aj = Spread<B, J>(ag);
                const __m256i inv = _mm256_sub_epi16(Const16(255), aj);
                const __m256i x =
                    _mm256_add_epi16(_mm256_mullo_epi16(cw[J], aj),
                                     _mm256_mullo_epi16(Widen16(src + at + 16 * J), inv));
                q[J] = Div255(x);
            });
            StoreGroup<B>(dst + at, q);
        }
    }
}

template <int B>
void PaintRunB(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour, std::size_t count,
               int t) {
    const std::size_t blocks = count / 32;
    PaintBlocks<B>(dst, src, mask, colour, blocks, t);
    const std::size_t done = blocks * 32;
    if (done < count)
        reference::kKernels.paintRun(dst + done * B, src + done * B, mask + done, colour, B,
                                     count - done, t);
}

} // namespace

void PaintRun(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour, int b,
              std::size_t count, int t) {
    if (b == 3)
        return PaintRunB<3>(dst, src, mask, colour, count, t);
    return PaintRunB<1>(dst, src, mask, colour, count, t);
}

} // namespace zev::avx2
