// The implementations of the HSV row conversions, one row per path: the reference rules and,
// on x86, one row per SIMD path (hsv_rows.cpp). Every one gives the same records and bytes;
// which one runs is the dispatcher's choice (simd_dispatch/dispatch.h).
#pragma once

#include <span>

#include "colour/hsv.h"
#include "simd_dispatch/dispatch.h"

namespace zev {

struct HsvRowKernels {
    const char* name; // the path's, as FastPathName gives it
    void (*rgbToHsv)(HsvPixel* dst, const BYTE* src, int count);                  // count >= 1
    void (*hsvToRgb)(BYTE* dst, const HsvPixel* src, int count);                  // count >= 1
    void (*takeFields)(BYTE* dst, const BYTE* other, int count, unsigned fields); // count >= 1
};

namespace reference {
extern const HsvRowKernels kHsvRowKernels;
} // namespace reference
ZEV_DECLARE_SIMD_ROWS(HsvRowKernels, kHsvRowKernels)

// One entry per path up to FastestPath(), indexed by FastPath: the reference first.
std::span<const HsvRowKernels* const> AvailableHsvRowKernels();

// The kernels of a path this processor can run (a path faster than FastestPath() gives the
// fastest), and of the active path.
const HsvRowKernels& HsvRowKernelsFor(FastPath path);
const HsvRowKernels& ActiveHsvRowKernels();

} // namespace zev
