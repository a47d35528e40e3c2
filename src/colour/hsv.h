// Integer conversion between packed 3-byte colour pixels and hue/saturation/value records.
// Hue is in whole degrees (0..359, HUE_UNDEFINED for greys), saturation and value 0..255.
// The bytes are taken by position only: channel 0's primary sits at 0 degrees, channel 1's
// at 120, channel 2's at 240.
#pragma once

#include <cstdint>

#include <zevuraz/platform_types.h>

namespace zev {

struct HsvPixel {
    uint32_t hue, saturation, value;
};
static_assert(sizeof(HsvPixel) == 12, "HsvPixel is three packed 32-bit fields");

// Hue of a pixel whose three channels are equal.
constexpr uint32_t HUE_UNDEFINED = 32767;

// One pixel: 3 bytes in, one record out (upper 16 bits of every field 0).
void RgbToHsvPixel(HsvPixel* dst, const BYTE* src);
// One record in, 3 bytes out. Reads only the low 16 bits of each field; hues from -360 to
// 720 (as signed values) are folded onto the circle once, and any other input still gives
// a defined, if meaningless, colour.
void HsvToRgbPixel(BYTE* dst, const HsvPixel* src);

// count pixels, first to last; a count below 1 converts nothing. Results are identical to
// the pixel conversions, whichever implementation runs (see hsv_kernels.h).
void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count);
void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count);

// The fields of an HsvPixel, as flags.
constexpr unsigned kHsvHue = 1, kHsvSaturation = 2, kHsvValue = 4, kHsvAllFields = 7;

// Copies the fields named of records 0 .. count - 1.
void CopyHsvFields(HsvPixel* dst, const HsvPixel* src, int count, unsigned fields);

// dst's count pixels become their own records with the fields named taken from the records
// of other's pixels, converted back: the bytes of RgbToHsvRow on both rows, CopyHsvFields and
// HsvToRgbRow, without the records ever leaving the processor. other is dst or does not
// overlap it; a count below 1 converts nothing.
void TakeHsvFieldsRow(BYTE* dst, const BYTE* other, int count, unsigned fields);

} // namespace zev
