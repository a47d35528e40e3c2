// The compositing kernels of one SIMD path: this file is compiled once per path (simd_unit.h),
// and its row is all that a path registers. The over rule and its divisions run in the path's
// own vectors. On AVX-512 the paint rule and the mask operations, which gain nothing from its
// vectors, are the AVX2 row's, compiled for AVX2 alone; that row is constant-initialised, so
// it is complete before this one is made.
#include "simd_dispatch/simd_unit.h"

#include "compositing/mask_ops_simd.h"
#include "compositing/over_rule_simd.h"
#include "compositing/paint_rule_simd.h"

namespace zev::ZEV_SIMD_NS {

namespace {
using Over = OverRuleOf<Isa>;
} // namespace

#if defined(__AVX512BW__)
const CompositingKernels kCompositingKernels = {
    &Over::OverRun,
    &Over::OverColourRun,
    avx2::kCompositingKernels.paintRun,
    avx2::kCompositingKernels.multiply2Masks,
    avx2::kCompositingKernels.limitMask,
    avx2::kCompositingKernels.limitMaskInSelection,
    &Over::DivideByCoverage,
    &Over::Divide255,
};
#else
namespace {
using Paint = PaintRuleSimd<Isa>;
using Masks = MaskOpsSimd<Isa>;
} // namespace

const CompositingKernels kCompositingKernels = {
    &Over::OverRun,          &Over::OverColourRun, &Paint::PaintRun,
    &Masks::Multiply2Masks,  &Masks::LimitMask,    &Masks::LimitMaskInSelection,
    &Over::DivideByCoverage, &Over::Divide255,
};
#endif

} // namespace zev::ZEV_SIMD_NS
