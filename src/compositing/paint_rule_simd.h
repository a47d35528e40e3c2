// The paint rule over an instruction-set adaptor O (see simd_ops.h): blocks of O::kBlock
// pixels; blocks with no coverage are a copy (or nothing, in place), fully covered blocks take
// the colour, and the others compute (c * a + D * (255 - a)) / 255 in 16-bit lanes. The copy
// from the source run is folded into the same pass, which gives the same bytes because the
// runs are one or disjoint.
#pragma once

#include <cstddef>

#include "compositing/compositing_kernels.h"
#include "compositing/simd_ops.h"

namespace zev {
namespace {

template <class O> struct PaintRuleSimd {
    using S = SimdOps<O>;
    using V = typename O::V;
    static constexpr int kGroup = O::kGroup;
    static constexpr int kBlock = O::kBlock;

    template <int B>
    static void PaintBlocks(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour,
                            std::size_t blocks, int t) {
        const typename O::ColourSource paint(colour, B);
        V cw[B];
        for (int j = 0; j < B; ++j)
            cw[j] = S::WidenGroup(paint.At(0, kGroup * j));
        const V zero = S::Zero();
        const V full = S::Const8(0xFF);
        for (std::size_t i = 0; i < blocks * kBlock; i += kBlock) {
            const V a = S::Coverage8(S::Load(mask + i), t);
            const bool none = S::All(S::CmpEq8(a, zero));
            const bool whole = S::All(S::CmpEq8(a, full));
            const std::size_t block = i * B;
            if (none) {
                if (dst != src)
                    S::CopyBytes(dst + block, typename O::RunSource{src}, block, kBlock * B);
                continue;
            }
            if (whole) {
                S::CopyBytes(dst + block, paint, block, kBlock * B);
                continue;
            }
            for (int g = 0; g < 2; ++g) {
                const std::size_t at = block + kGroup * B * g;
                const V ag = S::WidenHalf(a, g);
                V q[B];
                ForEachVector<B>([&](auto jc) {
                    constexpr int J = decltype(jc)::value;
                    const V aj = S::template Spread<B, J>(ag);
                    const V inv = S::Sub16(S::Const16(255), aj);
                    const V x = S::Add16(S::MulLo16(cw[J], aj),
                                         S::MulLo16(S::WidenGroup(src + at + kGroup * J), inv));
                    q[J] = S::Div255(x);
                });
                S::template StoreGroup<B>(dst + at, q);
            }
        }
    }

    template <int B>
    static void PaintRunB(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour,
                          std::size_t count, int t) {
        const std::size_t blocks = count / kBlock;
        PaintBlocks<B>(dst, src, mask, colour, blocks, t);
        const std::size_t done = blocks * kBlock;
        if (done < count)
            reference::kKernels.paintRun(dst + done * B, src + done * B, mask + done, colour, B,
                                         count - done, t);
    }

    static void PaintRun(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour, int b,
                         std::size_t count, int t) {
        if (b == 3)
            return PaintRunB<3>(dst, src, mask, colour, count, t);
        return PaintRunB<1>(dst, src, mask, colour, count, t);
    }
};

} // namespace
} // namespace zev
