// The exact 16-bit arithmetic of the compositing kernels, written once over an
// instruction-set adaptor O (simd_dispatch/sse2_adaptor.h, avx2_adaptor.h) and compiled in
// the files of each set.
//
// O supplies V (an integer vector), kGroup (its 16-bit lanes: the pixels of one group) and
// kBlock (its bytes: the mask bytes of one block, two groups), thin wrappers of the
// operations below, and what differs between the sets: Reciprocal, widening and narrowing,
// Spread<B, J> and StoreGroup<B> for pixels of B bytes, and the sources of CopyBytes.
// Everything here has internal linkage, so each set's file gets its own copy.
#pragma once

#include <utility>

namespace zev {
namespace {

template <class O> struct SimdOps : O {
    using V = typename O::V;

    // x / 255 for any 16-bit x: (x * 0x8081) >> 23.
    static V Div255(V x) { return O::template SrlI16<7>(O::MulHiU16(x, O::Const16(0x8081))); }

    // Coverage of a vector of mask values (16-bit lanes) at t in 0..100: m * (100 - t) / 100,
    // which is m itself at t = 0. The product is at most 25500, where (p * 5243) >> 19 equals
    // p / 100.
    static V Coverage16(V m, int t) {
        const V p = O::MulLo16(m, O::Const16(100 - t));
        return O::template SrlI16<3>(O::MulHiU16(p, O::Const16(5243)));
    }

    // Coverage of a vector of mask bytes.
    static V Coverage8(V m, int t) {
        if (t == 0)
            return m;
        const V lo = Coverage16(O::UnpackLo8(m, O::Zero()), t);
        const V hi = Coverage16(O::UnpackHi8(m, O::Zero()), t);
        return O::PackUS16(lo, hi);
    }

    // x / n for x up to 255 * n, with rcp = Reciprocal(n). x * rcp / 65536 falls short of x / n
    // by less than 1, so the estimate is the quotient or one below it; the remainder decides.
    static V QuotientByCoverage(V x, V n, V rcp) {
        const V q0 = O::MulHiU16(x, rcp);
        const V rem = O::Sub16(x, O::MulLo16(q0, n));
        if constexpr (requires(V v) { O::AddOneWhereAtLeast(v, v, v); })
            return O::AddOneWhereAtLeast(q0, rem, n);
        else
            return O::Sub16(q0, O::CmpGt16(rem, O::Sub16(n, O::Const16(1))));
    }
};

// Calls f(std::integral_constant<int, J>) for J = 0 .. B - 1.
template <int B, class F> inline void ForEachVector(F&& f) {
    [&]<int... J>(std::integer_sequence<int, J...>) {
        (f(std::integral_constant<int, J>{}), ...);
    }
    (std::make_integer_sequence<int, B>{});
}

} // namespace
} // namespace zev
