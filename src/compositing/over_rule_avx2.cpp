// The over rule with AVX2: blocks of 32 pixels, classified as in over_rule_sse2.cpp, and
// the arithmetic on groups of 16 pixels in 16-bit lanes.
#include "compositing/compositing_kernels.h"
#include "compositing/simd_avx2.h"
#include "compositing/simd_kernels.h"

namespace zev::avx2 {

namespace {

// Per-pixel weights of 16 pixels in 16-bit lanes: the remaining destination coverage r,
// the source coverage a and the reciprocal of their sum, with d = 0 turned into r = 0,
// a = 1, n = 1 so that the quotient is the source byte itself. n is the new coverage.
struct Weights {
    __m256i r, a, rcp, n;
};

inline Weights WeightsOf(__m256i a, __m256i d) {
    const __m256i one = Const16(1);
    Weights w;
    w.r = Div255(_mm256_mullo_epi16(d, _mm256_sub_epi16(Const16(255), a)));
    w.n = _mm256_add_epi16(w.r, a);
    const __m256i empty = _mm256_cmpeq_epi16(d, Zero());
    w.a = _mm256_blendv_epi8(a, one, empty);
    w.rcp = Reciprocal(_mm256_blendv_epi8(w.n, one, empty));
    return w;
}

// Over rule on the bytes of 16 pixels with their weights.
template <int B, class Source>
inline void BlendGroup(BYTE* dst, const Source& src, std::size_t block, const Weights& w) {
    __m256i q[B];
    ForEachVector<B>([&](auto jc) {
        constexpr int J = decltype(jc)::value;
        const __m256i rj = Spread<B, J>(w.r);
        const __m256i aj = Spread<B, J>(w.a);
        const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(Widen16(dst + 16 * J), rj),
                                           _mm256_mullo_epi16(Widen16(src.At(block, 16 * J)), aj));
        q[J] = QuotientByCoverage(x, _mm256_add_epi16(rj, aj), Spread<B, J>(w.rcp));
    });
    StoreGroup<B>(dst, q);
}

template <int B, class Source>
void OverBlocks(BYTE* dst, BYTE* dstMask, const Source& src, const BYTE* srcMask,
                std::size_t blocks, int t) {
    const __m256i zero = Zero();
    const __m256i full = _mm256_set1_epi8(static_cast<char>(0xFF));
    for (std::size_t i = 0; i < blocks * 32; i += 32) {
        const __m256i a = Coverage8(Load32(srcMask + i), t);
        const __m256i d = Load32(dstMask + i);
        const __m256i empty = _mm256_cmpeq_epi8(d, zero);
        // keep: a = 0 over d != 0 changes nothing; take: d = 0 or a = 255 gives the source
        // pixel, and the new coverage is a in both cases.
        const auto keep = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_andnot_si256(empty, _mm256_cmpeq_epi8(a, zero))));
        const auto take = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(empty, _mm256_cmpeq_epi8(a, full))));
        if (keep == 0xFFFFFFFFu)
            continue;
        if (take == 0xFFFFFFFFu) {
            CopyBytes(dst + i * B, src, i * B, 32 * B);
            Store32(dstMask + i, a);
            continue;
        }
        // Both halves' weights first: their divisions overlap each other and the arithmetic.
        const Weights lo =
            WeightsOf(_mm256_cvtepu8_epi16(Half(a, 0)), _mm256_cvtepu8_epi16(Half(d, 0)));
        const Weights hi =
            WeightsOf(_mm256_cvtepu8_epi16(Half(a, 1)), _mm256_cvtepu8_epi16(Half(d, 1)));
        // The new coverage of kept pixels is d, and the weights give it.
        Store32(dstMask + i, _mm256_permute4x64_epi64(_mm256_packus_epi16(lo.n, hi.n), 0xD8));
        BlendGroup<B>(dst + i * B, src, i * B, lo);
        BlendGroup<B>(dst + (i + 16) * B, src, (i + 16) * B, hi);
    }
}

template <int B>
void OverRunB(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, std::size_t count,
              int t) {
    const std::size_t blocks = count / 32;
    OverBlocks<B>(dst, dstMask, RunSource{src}, srcMask, blocks, t);
    const std::size_t done = blocks * 32;
    if (done < count)
        reference::kKernels.overRun(dst + done * B, dstMask + done, src + done * B, srcMask + done,
                                    B, count - done, t);
}

template <int B>
void OverColourRunB(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask,
                    std::size_t count, int t) {
    const std::size_t blocks = count / 32;
    OverBlocks<B>(dst, dstMask, ColourSource(colour, B), srcMask, blocks, t);
    const std::size_t done = blocks * 32;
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
    for (; i + 16 <= count; i += 16) {
        const __m256i nv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n + i));
        const __m256i xv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + i),
                            QuotientByCoverage(xv, nv, Reciprocal(nv)));
    }
    for (; i < count; ++i)
        q[i] = static_cast<std::uint16_t>(x[i] / n[i]);
}

void Divide255(const std::uint16_t* x, std::uint16_t* q, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + i),
                            Div255(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i))));
    for (; i < count; ++i)
        q[i] = static_cast<std::uint16_t>(x[i] / 255);
}

} // namespace zev::avx2
