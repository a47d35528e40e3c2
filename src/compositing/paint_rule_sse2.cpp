// The paint rule with SSE2: blocks of 16 pixels; blocks with no coverage are a copy (or
// nothing, in place), fully covered blocks take the colour, and the others compute
// (c * a + D * (255 - a)) / 255 in 16-bit lanes. The copy from the source run is folded
// into the same pass, which gives the same bytes because the runs are one or disjoint.
#include "compositing/compositing_kernels.h"
#include "compositing/simd_kernels.h"
#include "compositing/simd_sse2.h"

namespace zev::sse2 {

namespace {

template <int B>
void PaintBlocks(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour,
                 std::size_t blocks, int t) {
    const ColourSource paint(colour, B);
    __m128i cw[B];
    for (int j = 0; j < B; ++j)
        cw[j] = Widen8(paint.At(0, 8 * j));
    const __m128i zero = Zero();
    const __m128i full = _mm_set1_epi8(static_cast<char>(0xFF));
    for (std::size_t i = 0; i < blocks * 16; i += 16) {
        const __m128i a = Coverage8(Load16(mask + i), t);
        const int none = _mm_movemask_epi8(_mm_cmpeq_epi8(a, zero));
        const int whole = _mm_movemask_epi8(_mm_cmpeq_epi8(a, full));
        const std::size_t block = i * B;
        if (none == 0xFFFF) {
            if (dst != src)
                CopyBytes(dst + block, RunSource{src}, block, 16 * B);
            continue;
        }
        if (whole == 0xFFFF) {
            CopyBytes(dst + block, paint, block, 16 * B);
            continue;
        }
        for (int g = 0; g < 2; ++g) {
            const std::size_t at = block + 8 * B * g;
            const __m128i ag = g == 0 ? _mm_unpacklo_epi8(a, zero) : _mm_unpackhi_epi8(a, zero);
            __m128i as[B], q[B];
            SpreadWeights<B>(ag, as);
            for (int j = 0; j < B; ++j) {
                const __m128i inv = _mm_sub_epi16(Const16(255), as[j]);
                const __m128i x = _mm_add_epi16(_mm_mullo_epi16(cw[j], as[j]),
                                                _mm_mullo_epi16(Widen8(src + at + 8 * j), inv));
                q[j] = Div255(x);
            }
            StoreGroup<B>(dst + at, q);
        }
    }
}

template <int B>
void PaintRunB(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour, std::size_t count,
               int t) {
    const std::size_t blocks = count / 16;
    PaintBlocks<B>(dst, src, mask, colour, blocks, t);
    const std::size_t done = blocks * 16;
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

} // namespace zev::sse2
