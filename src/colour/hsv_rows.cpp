// The HSV row kernels of one SIMD path: this file is compiled once per path (simd_unit.h), and
// its row is all that a path registers. The conversions work within 128-bit lanes and gain
// nothing from 512-bit vectors; taking fields has a kernel of its own where AVX-512 BW's masks
// and word permutations pay.
#include "simd_dispatch/simd_unit.h"

#include "colour/hsv_kernels.h"
#include "colour/hsv_simd.h"

#if defined(__AVX512BW__)
#include "colour/hsv_take_avx512.h"
#endif

namespace zev::ZEV_SIMD_NS {

#if defined(__AVX512BW__)
// The conversions are the AVX2 row's, compiled for AVX2 alone: compiled for AVX-512 (as
// HsvSimd<Narrow>) they ran 4 % slower. Its row is constant-initialised, so it is complete
// before this one is made.
const HsvRowKernels kHsvRowKernels = {
    kUnitName,
    avx2::kHsvRowKernels.rgbToHsv,
    avx2::kHsvRowKernels.hsvToRgb,
    &HsvTakeAvx512::TakeFieldsRow,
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
