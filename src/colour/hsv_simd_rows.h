// The SIMD row conversions, one namespace per instruction set. Only call them where the
// processor has the set (see hsv_kernels.h). Blocks of 32 (SSE2) or 64 (AVX2) pixels run
// vectorised; a block holding a record outside hue -360..720, saturation 0..255 or value
// 0..255 (greys aside), and the tail of a row, go to the reference rules. AVX-512 takes fields
// 32 pixels a step (hsv_take_avx512.cpp); its conversions are AVX2's.
#pragma once

#include "colour/hsv.h"

#if defined(ZEV_SIMD_X86)

namespace zev::sse2 {
void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count);
void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count);
void TakeHsvFieldsRow(BYTE* dst, const BYTE* other, int count, unsigned fields);
} // namespace zev::sse2

namespace zev::avx2 {
void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count);
void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count);
void TakeHsvFieldsRow(BYTE* dst, const BYTE* other, int count, unsigned fields);
} // namespace zev::avx2

namespace zev::avx512 {
void TakeHsvFieldsRow(BYTE* dst, const BYTE* other, int count, unsigned fields);
} // namespace zev::avx512

#endif
