#include "colour/hsv.h"

#include "colour/hsv_kernels.h"
#include "colour/hsv_reference.h"

namespace zev {

void RgbToHsvPixel(HsvPixel* dst, const BYTE* src) {
    reference::RgbToHsvPixel(dst, src);
}

void HsvToRgbPixel(BYTE* dst, const HsvPixel* src) {
    reference::HsvToRgbPixel(dst, src);
}

void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count) {
    if (count >= 1)
        ActiveHsvRowKernels().rgbToHsv(dst, src, count);
}

void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count) {
    if (count >= 1)
        ActiveHsvRowKernels().hsvToRgb(dst, src, count);
}

} // namespace zev
