// The over rule with AVX-512 where it pays. Blocks of 32 pixels are classified with AVX2, as
// on that path; only the blocks that need the arithmetic run it, as one group of 32 pixels in
// 512-bit vectors (over_rule_simd.h). Whole 64-pixel blocks in 512-bit vectors were measured
// slower on soft-edged masks, where most blocks are kept or copied, and the finer blocks lose
// nothing on masks that need the arithmetic everywhere.
#include "compositing/over_rule_simd.h"
#include "compositing/simd_kernels.h"
#include "simd_dispatch/avx2_adaptor.h"
#include "simd_dispatch/avx512_adaptor.h"

namespace zev::avx512 {

namespace {

using Wide = OverRuleSimd<Avx512>;
using Narrow = SimdOps<Avx2>;
static_assert(Avx2::kBlock == Avx512::kGroup, "one AVX2 block is one 512-bit group");

// The blocks of 32 pixels: the source by value, as in OverRuleSimd::OverBlocks.
struct Blocks {
    using Sources = Avx512;
    static constexpr int kBlock = Avx2::kBlock;

    template <int B, class Source>
    static void OverBlocks(BYTE* dst, BYTE* dstMask, const Source src, const BYTE* srcMask,
                           std::size_t blocks, int t) {
        const __m256i zero = Narrow::Zero();
        const __m256i full = Narrow::Const8(0xFF);
        for (std::size_t i = 0; i < blocks * kBlock; i += kBlock) {
            const __m256i a = Narrow::Coverage8(Narrow::Load(srcMask + i), t);
            const __m256i d = Narrow::Load(dstMask + i);
            const __m256i empty = Narrow::CmpEq8(d, zero);
            // keep: a = 0 over d != 0 changes nothing; take: d = 0 or a = 255 gives the source
            // pixel, and the new coverage is a in both cases.
            if (Narrow::All(Narrow::AndNot(empty, Narrow::CmpEq8(a, zero))))
                continue;
            if (Narrow::All(Narrow::Or(empty, Narrow::CmpEq8(a, full)))) {
                Avx2::CopyBytes(dst + i * B, src, i * B, kBlock * B);
                Narrow::Store(dstMask + i, a);
                continue;
            }
            const Wide::Weights w =
                Wide::WeightsOf(_mm512_cvtepu8_epi16(a), _mm512_cvtepu8_epi16(d));
            Narrow::Store(dstMask + i, _mm512_cvtepi16_epi8(w.n));
            Wide::BlendGroup<B>(dst + i * B, src, i * B, w);
        }
    }
};
using Runs = OverRunsInBlocks<Blocks>;

} // namespace

void OverRun(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,
             std::size_t count, int t) {
    Runs::OverRun(dst, dstMask, src, srcMask, b, count, t);
}

void OverColourRun(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask, int b,
                   std::size_t count, int t) {
    Runs::OverColourRun(dst, dstMask, colour, srcMask, b, count, t);
}

void DivideByCoverage(const std::uint16_t* x, const std::uint16_t* n, std::uint16_t* q,
                      std::size_t count) {
    Wide::DivideByCoverage(x, n, q, count);
}

void Divide255(const std::uint16_t* x, std::uint16_t* q, std::size_t count) {
    Wide::Divide255(x, q, count);
}

} // namespace zev::avx512
