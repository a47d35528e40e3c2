/*
 * Routes HSV work: single pixels run the reference code, while row conversions ask
 * ActiveHsvRowKernels for their kernel on each call.
 */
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
    // A zero or negative count ends here, so this kernel is entered only with at least one pixel.
    if (count >= 1)
        ActiveHsvRowKernels().rgbToHsv(dst, src, count);
}

void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count) {
    if (count >= 1)
        ActiveHsvRowKernels().hsvToRgb(dst, src, count);
}

void CopyHsvFields(HsvPixel* dst, const HsvPixel* src, int count, unsigned fields) {
    for (int i = 0; i < count; ++i) {
        // Bits are tested independently: kHsvHue | kHsvValue copies those two and leaves dst's
        // saturation as it was.
        if (fields & kHsvHue)
            dst[i].hue = src[i].hue;
        if (fields & kHsvSaturation)
            dst[i].saturation = src[i].saturation;
        if (fields & kHsvValue)
            dst[i].value = src[i].value;
    }
}

void TakeHsvFieldsRow(BYTE* dst, const BYTE* other, int count, unsigned fields) {
    if (count >= 1)
        ActiveHsvRowKernels().takeFields(dst, other, count, fields);
}

} // namespace zev
