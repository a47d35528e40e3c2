// The HSV row kernels of one SIMD path: this file is compiled once per path (simd_unit.h), and
// its row is all that a path registers. The conversions work within 128-bit lanes, so they run
// over the path's narrow set; taking fields has a kernel of its own where AVX-512 BW's masks
// and word permutations pay.
#include "simd_dispatch/simd_unit.h"

#include "colour/hsv_kernels.h"
#include "colour/hsv_simd.h"

#if defined(__AVX512BW__)
#include "colour/hsv_take_avx512.h"
#endif

namespace zev::ZEV_SIMD_NS {

namespace {
using Conversions = HsvSimd<Narrow>;
#if defined(__AVX512BW__)
using Take = HsvTakeAvx512;
#else
using Take = HsvSimd<Isa>;
#endif
} // namespace

const HsvRowKernels kHsvRowKernels = {
    kUnitName,
    &Conversions::RgbToHsvRow,
    &Conversions::HsvToRgbRow,
    &Take::TakeFieldsRow,
};

} // namespace zev::ZEV_SIMD_NS
