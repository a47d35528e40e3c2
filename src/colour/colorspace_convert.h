// The mode switch behind the colour-space export: mode 2 turns count 3-byte pixels into
// HsvPixel records, any other mode turns records back into pixels. A count of 1 takes the
// single-pixel conversion, any other count the row conversion (which converts nothing below
// 1). Null buffers convert nothing.
#pragma once

namespace zev {

constexpr int COLORSPACE_RGB_TO_HSV = 2;

void ColorspaceConvert(void* dst, const void* src, int count, int mode);

} // namespace zev
