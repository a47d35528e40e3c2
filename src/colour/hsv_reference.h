// The plain per-pixel HSV rules, kept as the yardstick that every faster path must match
// bit for bit.
#pragma once

#include "colour/hsv.h"

namespace zev::reference {

void RgbToHsvPixel(HsvPixel* dst, const BYTE* src);
void HsvToRgbPixel(BYTE* dst, const HsvPixel* src);
void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count);
void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count);
// Through records on the stack, a slice at a time.
void TakeHsvFieldsRow(BYTE* dst, const BYTE* other, int count, unsigned fields);

} // namespace zev::reference
