/*
 * Casts the untyped buffers to the pixel types the mode implies, then hands them to the HSV
 * conversions.
 */
#include "colour/colorspace_convert.h"

#include "colour/hsv.h"

namespace zev {

void ColorspaceConvert(void* dst, const void* src, int count, int mode) {
    if (dst == nullptr || src == nullptr)
        return;
    if (mode == COLORSPACE_RGB_TO_HSV) {
        auto* out = static_cast<HsvPixel*>(dst);
        const auto* in = static_cast<const BYTE*>(src);
        // A single pixel goes straight to the reference rules, without a look-up of the active row
        // kernels.
        if (count == 1)
            RgbToHsvPixel(out, in);
        else
            RgbToHsvRow(out, in, count);
    } else {
        auto* out = static_cast<BYTE*>(dst);
        const auto* in = static_cast<const HsvPixel*>(src);
        if (count == 1)
            HsvToRgbPixel(out, in);
        else
            HsvToRgbRow(out, in, count);
    }
}

} // namespace zev
