#include "colour/hsv.h"

#include "colour/colour_fast_paths.h"
#include "colour/hsv_reference.h"

namespace zev {

void RgbToHsvPixel(HsvPixel* dst, const BYTE* src) {
    reference::RgbToHsvPixel(dst, src);
}

void HsvToRgbPixel(BYTE* dst, const HsvPixel* src) {
    reference::HsvToRgbPixel(dst, src);
}

void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count) {
    if (count < 1)
        return;
    reference::RgbToHsvRow(dst, src, count);
}

void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count) {
    if (count < 1)
        return;
    reference::HsvToRgbRow(dst, src, count);
}

} // namespace zev
