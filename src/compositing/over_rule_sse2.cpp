// The over rule with SSE2: blocks of 16 pixels, classified first, so that blocks whose
// pixels all keep their destination cost two mask loads, blocks that take the source
// whole cost a copy, and only the others run the arithmetic, in 16-bit lanes.
//
// The arithmetic gives the reference rule's bytes. With d = 0 the weights become r = 0,
// a = 1, n = 1, so the quotient is the source byte itself; elsewhere the exact quotient
// (D * r + S * a) / n comes from a reciprocal estimate and one correction.
#include "compositing/compositing_kernels.h"
#include "compositing/simd_kernels.h"
#include "compositing/simd_sse2.h"

namespace zev::sse2 {

namespace {

// Per-pixel weights of 8 pixels in 16-bit lanes: the remaining destination coverage r, the
// source coverage a and the reciprocal of their sum, with d = 0 turned into r = 0, a = 1,
// n = 1. n is the new coverage.
struct Weights {
    __m128i r, a, rcp, n;
};

inline Weights WeightsOf(__m128i a, __m128i d) {
    const __m128i one = Const16(1);
    Weights w;
    w.r = Div255(_mm_mullo_epi16(d, _mm_sub_epi16(Const16(255), a)));
    w.n = _mm_add_epi16(w.r, a);
    const __m128i empty = _mm_cmpeq_epi16(d, Zero());
    w.a = Select(empty, one, a);
    w.rcp = Reciprocal(Select(empty, one, w.n));
    return w;
}

// Over rule on the bytes of 8 pixels with their weights.
template <int B, class Source>
inline void BlendGroup(BYTE* dst, const Source& src, std::size_t block, const Weights& w) {
    __m128i rs[B], as[B], rcps[B], q[B];
    SpreadWeights<B>(w.r, rs);
    SpreadWeights<B>(w.a, as);
    SpreadWeights<B>(w.rcp, rcps);
    for (int j = 0; j < B; ++j) {
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(Widen8(dst + 8 * j), rs[j]),
                                        _mm_mullo_epi16(Widen8(src.At(block, 8 * j)), as[j]));
        q[j] = QuotientByCoverage(x, _mm_add_epi16(rs[j], as[j]), rcps[j]);
    }
    StoreGroup<B>(dst, q);
}

template <int B, class Source>
void OverBlocks(BYTE* dst, BYTE* dstMask, const Source& src, const BYTE* srcMask,
                std::size_t blocks, int t) {
    const __m128i zero = Zero();
    const __m128i full = _mm_set1_epi8(static_cast<char>(0xFF));
    for (std::size_t i = 0; i < blocks * 16; i += 16) {
        const __m128i a = Coverage8(Load16(srcMask + i), t);
        const __m128i d = Load16(dstMask + i);
        const __m128i empty = _mm_cmpeq_epi8(d, zero);
        // keep: a = 0 over d != 0 changes nothing; take: d = 0 or a = 255 gives the source
        // pixel, and the new coverage is a in both cases.
        const int keep = _mm_movemask_epi8(_mm_andnot_si128(empty, _mm_cmpeq_epi8(a, zero)));
        const int take = _mm_movemask_epi8(_mm_or_si128(empty, _mm_cmpeq_epi8(a, full)));
        if (keep == 0xFFFF)
            continue;
        if (take == 0xFFFF) {
            CopyBytes(dst + i * B, src, i * B, 16 * B);
            Store16(dstMask + i, a);
            continue;
        }
        // Both halves' weights first: their divisions overlap each other and the arithmetic.
        const Weights lo = WeightsOf(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(d, zero));
        const Weights hi = WeightsOf(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(d, zero));
        // The new coverage of kept pixels is d, and the weights give it.
        Store16(dstMask + i, _mm_packus_epi16(lo.n, hi.n));
        BlendGroup<B>(dst + i * B, src, i * B, lo);
        BlendGroup<B>(dst + (i + 8) * B, src, (i + 8) * B, hi);
    }
}

template <int B>
void OverRunB(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, std::size_t count,
              int t) {
    const std::size_t blocks = count / 16;
    OverBlocks<B>(dst, dstMask, RunSource{src}, srcMask, blocks, t);
    const std::size_t done = blocks * 16;
    if (done < count)
        reference::kKernels.overRun(dst + done * B, dstMask + done, src + done * B, srcMask + done,
                                    B, count - done, t);
}

template <int B>
void OverColourRunB(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask,
                    std::size_t count, int t) {
    const std::size_t blocks = count / 16;
    OverBlocks<B>(dst, dstMask, ColourSource(colour, B), srcMask, blocks, t);
    const std::size_t done = blocks * 16;
    if (done < count)
        reference::kKernels.overColourRun(dst + done * B, dstMask + done, colour, srcMask + done, B,
                                          count - done, t);
}

} // namespace

void OverRun(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,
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

void OverColourRun(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask, int b,
                   std::size_t count, int t) {
    if (b == 3)
        return OverColourRunB<3>(dst, dstMask, colour, srcMask, count, t);
    return OverColourRunB<1>(dst, dstMask, colour, srcMask, count, t);
}

void DivideByCoverage(const std::uint16_t* x, const std::uint16_t* n, std::uint16_t* q,
                      std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i nv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(n + i));
        const __m128i xv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + i),
                         QuotientByCoverage(xv, nv, Reciprocal(nv)));
    }
    for (; i < count; ++i)
        q[i] = static_cast<std::uint16_t>(x[i] / n[i]);
}

void Divide255(const std::uint16_t* x, std::uint16_t* q, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + i),
                         Div255(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i))));
    for (; i < count; ++i)
        q[i] = static_cast<std::uint16_t>(x[i] / 255);
}

} // namespace zev::sse2
