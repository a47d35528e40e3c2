// The paint rule with SSE2: blocks of 16 pixels, groups of 8 (paint_rule_simd.h).
#include "compositing/paint_rule_simd.h"
#include "simd_dispatch/sse2_adaptor.h"
#include "compositing/simd_kernels.h"

namespace zev::sse2 {

void PaintRun(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour, int b,
              std::size_t count, int t) {
    PaintRuleSimd<Sse2>::PaintRun(dst, src, mask, colour, b, count, t);
}

} // namespace zev::sse2
