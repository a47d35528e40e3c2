// The HSV row kernels of one SIMD path: this file is compiled once per path (simd_unit.h), and
// its row is all that a path registers. AVX-512 has kernels of its own (hsv_avx512.h), where
// mask registers and word permutations pay; the others run hsv_simd.h over their adaptor.
#include "simd_dispatch/simd_unit.h"

#include "colour/hsv_kernels.h"
#include "colour/hsv_simd.h"

#if defined(__AVX512BW__)
#include "colour/hsv_avx512.h"
#endif

namespace zev::ZEV_SIMD_NS {

#if defined(__AVX512BW__)
const HsvRowKernels kHsvRowKernels = {
    kUnitName,
    &HsvAvx512::RgbToHsvRow,
    &HsvAvx512::HsvToRgbRow,
    &HsvAvx512::TakeFieldsRow,
};
#else
namespace {
using Kernels = HsvSimd<Isa>;
} // namespace

const HsvRowKernels kHsvRowKernels = {
    kUnitName,
    &Kernels::RgbToHsvRow,
    &Kernels::HsvToRgbRow,
    &Kernels::TakeFieldsRow,
};
#endif

} // namespace zev::ZEV_SIMD_NS
