// The HSV row kernels with SSE2: one 32-pixel group a step.
#include "simd_dispatch/sse2_adaptor.h"

#include "colour/hsv_simd.h"
#include "colour/hsv_simd_rows.h"

namespace zev::sse2 {

namespace {
using Kernels = HsvSimd<Sse2>;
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

} // namespace zev::sse2
