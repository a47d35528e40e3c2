// The over rule with SSE2: blocks of 16 pixels, groups of 8 (over_rule_simd.h).
#include "compositing/over_rule_simd.h"
#include "simd_dispatch/sse2_adaptor.h"
#include "compositing/simd_kernels.h"

namespace zev::sse2 {

namespace {
using Kernels = OverRuleSimd<Sse2>;
} // namespace

void OverRun(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,
             std::size_t count, int t) {
    Kernels::OverRun(dst, dstMask, src, srcMask, b, count, t);
}

// Same parameters as OverRun, except that a colour pointer takes the place of the source run.
void OverColourRun(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask, int b,
                   std::size_t count, int t) {
    Kernels::OverColourRun(dst, dstMask, colour, srcMask, b, count, t);
}

void DivideByCoverage(const std::uint16_t* x, const std::uint16_t* n, std::uint16_t* q,
                      std::size_t count) {
    Kernels::DivideByCoverage(x, n, q, count);
}

// Goes with DivideByCoverage into kDivisions, apart from the run kernels.
void Divide255(const std::uint16_t* x, std::uint16_t* q, std::size_t count) {
    Kernels::Divide255(x, q, count);
}

} // namespace zev::sse2
