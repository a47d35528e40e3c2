// The over rule over an instruction-set adaptor O (see simd_ops.h): blocks of O::kBlock
// pixels, classified first, so that blocks whose pixels all keep their destination cost two
// mask loads, blocks that take the source whole cost a copy, and only the others run the
// arithmetic, in 16-bit lanes, one group of O::kGroup pixels at a time.
//
// The arithmetic gives the reference rule's bytes. With d = 0 the weights become r = 0,
// a = 1, n = 1, so the quotient is the source byte itself; elsewhere the exact quotient
// (D * r + S * a) / n comes from a reciprocal estimate and one correction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "compositing/compositing_kernels.h"
#include "compositing/simd_ops.h"

namespace zev {
namespace {

// Asks for the pixels of the destination and of a run source kAhead bytes beyond the block
// that starts at byte `at`, every cache line of the block's span once. Where masks keep whole
// stretches of blocks (nothing read) and need the pixels of scattered others, the processor's
// own prefetchers lose the streams, and each of those blocks waited for memory.
template <int B, int kBlock, class Source>
inline void FetchAhead(const BYTE* dst, const Source& src, std::size_t at) {
    constexpr std::size_t kAhead = 4096;
    for (std::size_t k = 0; k < std::size_t(kBlock) * B; k += 48) {
        __builtin_prefetch(dst + at + kAhead + k, 1);
        if constexpr (requires { src.p; })
            __builtin_prefetch(src.p + at + kAhead + k, 0);
    }
}

// Runs of count pixels over a block loop: whole blocks by Blocks::OverBlocks<B>, given its
// sources from the adaptor Blocks::Sources, and the rest, and byte widths without a block loop,
// by the reference rule.
template <class Blocks> struct OverRunsInBlocks {
    template <int B>
    static void OverRunB(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask,
                         std::size_t count, int t) {
        const std::size_t blocks = count / Blocks::kBlock;
        Blocks::template OverBlocks<B>(dst, dstMask, typename Blocks::Sources::RunSource{src},
                                       srcMask, blocks, t);
        const std::size_t done = blocks * Blocks::kBlock;
        if (done < count)
            reference::kKernels.overRun(dst + done * B, dstMask + done, src + done * B,
                                        srcMask + done, B, count - done, t);
    }

    template <int B>
    static void OverColourRunB(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask,
                               std::size_t count, int t) {
        const std::size_t blocks = count / Blocks::kBlock;
        Blocks::template OverBlocks<B>(
            dst, dstMask, typename Blocks::Sources::ColourSource(colour, B), srcMask, blocks, t);
        const std::size_t done = blocks * Blocks::kBlock;
        if (done < count)
            reference::kKernels.overColourRun(dst + done * B, dstMask + done, colour,
                                              srcMask + done, B, count - done, t);
    }

    static void OverRun(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,
                        std::size_t count, int t) {
        switch (b) {
        case 1:
            return OverRunB<1>(dst, dstMask, src, srcMask, count, t);
        case 2:
            return OverRunB<2>(dst, dstMask, src, srcMask, count, t);
        case 3:
            return OverRunB<3>(dst, dstMask, src, srcMask, count, t);
        case 4:
            return OverRunB<4>(dst, dstMask, src, srcMask, count, t);
        default:
            return reference::kKernels.overRun(dst, dstMask, src, srcMask, b, count, t);
        }
    }

    static void OverColourRun(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask,
                              int b, std::size_t count, int t) {
        if (b == 3)
            return OverColourRunB<3>(dst, dstMask, colour, srcMask, count, t);
        return OverColourRunB<1>(dst, dstMask, colour, srcMask, count, t);
    }
};

template <class O> struct OverRuleSimd : OverRunsInBlocks<OverRuleSimd<O>> {
    using Sources = O;
    using S = SimdOps<O>;
    using V = typename O::V;
    static constexpr int kGroup = O::kGroup;
    static constexpr int kBlock = O::kBlock;

    // Per-pixel weights of one group in 16-bit lanes: the remaining destination coverage r,
    // the source coverage a and the reciprocal of their sum, with d = 0 turned into r = 0,
    // a = 1, n = 1. n is the new coverage.
    struct Weights {
        V r, a, rcp, n;
    };

    static Weights WeightsOf(V a, V d) {
        const V one = S::Const16(1);
        Weights w;
        w.r = S::Div255(S::MulLo16(d, S::Sub16(S::Const16(255), a)));
        w.n = S::Add16(w.r, a);
        const V empty = S::CmpEq16(d, S::Zero());
        w.a = S::Select(empty, one, a);
        w.rcp = S::Reciprocal(S::Select(empty, one, w.n));
        return w;
    }

    // Whether the adaptor stores a group's vectors one at a time (vector J holds the bytes that
    // vector J + 1 does not read).
    static constexpr bool kStoresEachVector = requires(BYTE * p, V v) {
        O::StoreGroupVector(p, 0, v);
    };

    // Over rule on the bytes of one group with their weights.
    template <int B, class Source>
    static void BlendGroup(BYTE* dst, const Source& src, std::size_t block, const Weights& w) {
        V q[B];
        ForEachVector<B>([&](auto jc) {
            constexpr int J = decltype(jc)::value;
            const V rj = S::template Spread<B, J>(w.r);
            const V aj = S::template Spread<B, J>(w.a);
            const V x = S::Add16(S::MulLo16(S::WidenGroup(dst + kGroup * J), rj),
                                 S::MulLo16(S::WidenGroup(src.At(block, kGroup * J)), aj));
            q[J] = S::QuotientByCoverage(x, S::Add16(rj, aj), S::template Spread<B, J>(w.rcp));
            if constexpr (kStoresEachVector)
                O::StoreGroupVector(dst, J, q[J]);
        });
        if constexpr (!kStoresEachVector)
            S::template StoreGroup<B>(dst, q);
    }

    // The source comes by value: a copy of its own, which no store through dst can reach, lets
    // the compiler keep a run's pointer in a register instead of reloading it after each store
    // (with the eight registers of 32-bit code, three reloads in every copied block).
    template <int B, class Source>
    static void OverBlocks(BYTE* dst, BYTE* dstMask, const Source src, const BYTE* srcMask,
                           std::size_t blocks, int t) {
        const V zero = S::Zero();
        const V full = S::Const8(0xFF);
        for (std::size_t i = 0; i < blocks * kBlock; i += kBlock) {
            FetchAhead<B, kBlock>(dst, src, i * B);
            const V a = S::Coverage8(S::Load(srcMask + i), t);
            const V d = S::Load(dstMask + i);
            const V empty = S::CmpEq8(d, zero);
            // keep: a = 0 over d != 0 changes nothing; take: d = 0 or a = 255 gives the source
            // pixel, and the new coverage is a in both cases.
            const bool keep = S::All(S::AndNot(empty, S::CmpEq8(a, zero)));
            const bool take = S::All(S::Or(empty, S::CmpEq8(a, full)));
            if (keep)
                continue;
            if (take) {
                S::CopyBytes(dst + i * B, src, i * B, kBlock * B);
                S::Store(dstMask + i, a);
                continue;
            }
            // Both halves' weights first: their divisions overlap each other and the arithmetic.
            const Weights lo = WeightsOf(S::WidenHalf(a, 0), S::WidenHalf(d, 0));
            const Weights hi = WeightsOf(S::WidenHalf(a, 1), S::WidenHalf(d, 1));
            // The new coverage of kept pixels is d, and the weights give it.
            S::Store(dstMask + i, S::Narrow(lo.n, hi.n));
            BlendGroup<B>(dst + i * B, src, i * B, lo);
            BlendGroup<B>(dst + (i + kGroup) * B, src, (i + kGroup) * B, hi);
        }
    }

    static void DivideByCoverage(const std::uint16_t* x, const std::uint16_t* n, std::uint16_t* q,
                                 std::size_t count) {
        std::size_t i = 0;
        for (; i + kGroup <= count; i += kGroup) {
            const V nv = S::Load(n + i);
            S::Store(q + i, S::QuotientByCoverage(S::Load(x + i), nv, S::Reciprocal(nv)));
        }
        for (; i < count; ++i)
            q[i] = static_cast<std::uint16_t>(x[i] / n[i]);
    }

    static void Divide255(const std::uint16_t* x, std::uint16_t* q, std::size_t count) {
        std::size_t i = 0;
        for (; i + kGroup <= count; i += kGroup)
            S::Store(q + i, S::Div255(S::Load(x + i)));
        for (; i < count; ++i)
            q[i] = static_cast<std::uint16_t>(x[i] / 255);
    }
};

// The over rule on a set whose vectors are twice its narrower set's (O::NarrowSet): blocks of the
// narrower set's size are classified with its vectors, as on that path, and only the blocks
// that need the arithmetic run it, as one group in O's vectors. Whole blocks of O's size were
// measured slower on soft-edged masks, where most blocks are kept or copied, and the finer
// blocks lose nothing on masks that need the arithmetic everywhere.
template <class O> struct OverRuleInNarrowBlocks : OverRunsInBlocks<OverRuleInNarrowBlocks<O>> {
    using Sources = O;
    using Wide = OverRuleSimd<O>;
    using N = SimdOps<typename O::NarrowSet>;
    static constexpr int kBlock = O::NarrowSet::kBlock;
    static_assert(kBlock == O::kGroup, "one narrow block is one wide group");

    // The source by value, as in OverRuleSimd::OverBlocks.
    template <int B, class Source>
    static void OverBlocks(BYTE* dst, BYTE* dstMask, const Source src, const BYTE* srcMask,
                           std::size_t blocks, int t) {
        const auto zero = N::Zero();
        const auto full = N::Const8(0xFF);
        for (std::size_t i = 0; i < blocks * kBlock; i += kBlock) {
            FetchAhead<B, kBlock>(dst, src, i * B);
            const auto a = N::Coverage8(N::Load(srcMask + i), t);
            const auto d = N::Load(dstMask + i);
            const auto empty = N::CmpEq8(d, zero);
            // keep: a = 0 over d != 0 changes nothing; take: d = 0 or a = 255 gives the source
            // pixel, and the new coverage is a in both cases.
            if (N::All(N::AndNot(empty, N::CmpEq8(a, zero))))
                continue;
            if (N::All(N::Or(empty, N::CmpEq8(a, full)))) {
                N::CopyBytes(dst + i * B, src, i * B, kBlock * B);
                N::Store(dstMask + i, a);
                continue;
            }
            const typename Wide::Weights w = Wide::WeightsOf(O::WidenBlock(a), O::WidenBlock(d));
            N::Store(dstMask + i, O::NarrowGroup(w.n));
            Wide::template BlendGroup<B>(dst + i * B, src, i * B, w);
        }
    }

    static void DivideByCoverage(const std::uint16_t* x, const std::uint16_t* n, std::uint16_t* q,
                                 std::size_t count) {
        Wide::DivideByCoverage(x, n, q, count);
    }

    static void Divide255(const std::uint16_t* x, std::uint16_t* q, std::size_t count) {
        Wide::Divide255(x, q, count);
    }
};

// The over rule of a set: in its own blocks, or, for a set with a narrower one, in those.
template <class O>
using OverRuleOf = std::conditional_t<std::is_same_v<O, typename O::NarrowSet>, OverRuleSimd<O>,
                                      OverRuleInNarrowBlocks<O>>;

} // namespace
} // namespace zev
