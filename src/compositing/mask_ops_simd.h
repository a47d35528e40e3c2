// Mask arithmetic over an instruction-set adaptor O (see simd_ops.h), one vector of O::kBlock
// mask bytes a step; the tail goes to the reference rules.
#pragma once

#include <cstddef>

#include "compositing/compositing_kernels.h"
#include "compositing/simd_ops.h"

namespace zev {
namespace {

template <class O> struct MaskOpsSimd {
    using S = SimdOps<O>;
    using V = typename O::V;
    static constexpr int kStep = O::kBlock;

    static void Multiply2Masks(BYTE* mask, const BYTE* other, std::size_t count) {
        const V zero = S::Zero();
        std::size_t i = 0;
        for (; i + kStep <= count; i += kStep) {
            const V m = S::Load(mask + i);
            const V o = S::Load(other + i);
            // Unpack and pack both work within 128-bit lanes, so the bytes come back in order.
            const V lo = S::Div255(S::MulLo16(S::UnpackLo8(m, zero), S::UnpackLo8(o, zero)));
            const V hi = S::Div255(S::MulLo16(S::UnpackHi8(m, zero), S::UnpackHi8(o, zero)));
            S::Store(mask + i, S::PackUS16(lo, hi));
        }
        if (i < count)
            reference::kKernels.multiply2Masks(mask + i, other + i, count - i);
    }

    // Where a limit byte is 0 the mask stays; elsewhere it drops to the limit if that is lower
    // (a mask byte of 0 stays 0 either way).
    static void LimitMask(BYTE* mask, const BYTE* limit, std::size_t count) {
        const V zero = S::Zero();
        std::size_t i = 0;
        for (; i + kStep <= count; i += kStep) {
            const V m = S::Load(mask + i);
            const V l = S::Load(limit + i);
            S::Store(mask + i, S::Select(S::CmpEq8(l, zero), m, S::MinU8(m, l)));
        }
        if (i < count)
            reference::kKernels.limitMask(mask + i, limit + i, count - i);
    }

    static void LimitMaskInSelection(BYTE* mask, const BYTE* limit, const BYTE* selection,
                                     std::size_t count) {
        const V zero = S::Zero();
        std::size_t i = 0;
        for (; i + kStep <= count; i += kStep) {
            const V m = S::Load(mask + i);
            const V l = S::Load(limit + i);
            const V stays = S::Or(S::CmpEq8(l, zero), S::CmpEq8(S::Load(selection + i), zero));
            S::Store(mask + i, S::Select(stays, m, S::MinU8(m, l)));
        }
        if (i < count)
            reference::kKernels.limitMaskInSelection(mask + i, limit + i, selection + i, count - i);
    }
};

} // namespace
} // namespace zev
