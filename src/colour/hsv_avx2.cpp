// The HSV row kernels with AVX2: two 32-pixel groups a step, one in each 128-bit lane.
#include "simd_dispatch/avx2_adaptor.h"

#include "colour/hsv_simd.h"
#include "colour/hsv_simd_rows.h"

namespace zev::avx2 {

namespace {
using Kernels = HsvSimd<Avx2>;
} // namespace

void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count) {
    Kernels::RgbToHsvRow(dst, src, count);
}

void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count) {
    Kernels::HsvToRgbRow(dst, src, count);
}

void TakeHsvFieldsRow(BYTE* dst, const BYTE* other, int count, unsigned fields) {
    Kernels::TakeFieldsRow(dst, other, count, fields);
}

} // namespace zev::avx2
