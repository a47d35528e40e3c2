// Mask arithmetic with AVX2, 32 mask bytes a step (mask_ops_simd.h).
#include "compositing/mask_ops_simd.h"
#include "simd_dispatch/avx2_adaptor.h"
#include "compositing/simd_kernels.h"

namespace zev::avx2 {

namespace {
using Kernels = MaskOpsSimd<Avx2>;
} // namespace

// Gives the AVX2 mask kernels plain entry points: each function hands its arguments unchanged to
// MaskOpsSimd over the Avx2 adaptor, which runs whole vectors and leaves the remaining bytes to
// the reference kernels.
void Multiply2Masks(BYTE* mask, const BYTE* other, std::size_t count) {
    Kernels::Multiply2Masks(mask, other, count);
}

void LimitMask(BYTE* mask, const BYTE* limit, std::size_t count) {
    Kernels::LimitMask(mask, limit, count);
}

void LimitMaskInSelection(BYTE* mask, const BYTE* limit, const BYTE* selection, std::size_t count) {
    Kernels::LimitMaskInSelection(mask, limit, selection, count);
}

} // namespace zev::avx2
