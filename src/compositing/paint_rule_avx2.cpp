// The paint rule with AVX2: blocks of 32 pixels, groups of 16 (paint_rule_simd.h).
#include "compositing/paint_rule_simd.h"
#include "simd_dispatch/avx2_adaptor.h"
#include "compositing/simd_kernels.h"

namespace zev::avx2 {

void PaintRun(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour, int b,
              std::size_t count, int t) {
    PaintRuleSimd<Avx2>::PaintRun(dst, src, mask, colour, b, count, t);
}

} // namespace zev::avx2
