// The compositing kernels of one SIMD path: this file is compiled once per path (simd_unit.h),
// and its row is all that a path registers. The over rule and its divisions run in the path's
// own vectors; the paint rule and the mask operations, memory-bound or classified per block
// like the over rule, run over the path's narrow set.
#include "simd_dispatch/simd_unit.h"

#include "compositing/mask_ops_simd.h"
#include "compositing/over_rule_simd.h"
#include "compositing/paint_rule_simd.h"

namespace zev::ZEV_SIMD_NS {

namespace {
using Over = OverRuleOf<Isa>;
using Paint = PaintRuleSimd<Narrow>;
using Masks = MaskOpsSimd<Narrow>;
} // namespace

const CompositingKernels kCompositingKernels = {
    &Over::OverRun,          &Over::OverColourRun, &Paint::PaintRun,
    &Masks::Multiply2Masks,  &Masks::LimitMask,    &Masks::LimitMaskInSelection,
    &Over::DivideByCoverage, &Over::Divide255,
};

} // namespace zev::ZEV_SIMD_NS
