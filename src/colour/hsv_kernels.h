// The implementations of the HSV row conversions: the reference rules and the SIMD paths this
// build and processor can run. Every one gives the same records and bytes; which one runs is
// the dispatcher's choice (simd_dispatch/dispatch.h).
#pragma once

#include <span>

#include "colour/hsv.h"
#include "simd_dispatch/dispatch.h"

namespace zev {

struct HsvRowKernels {
    const char* name;
    void (*rgbToHsv)(HsvPixel* dst, const BYTE* src, int count);                  // count >= 1
    void (*hsvToRgb)(BYTE* dst, const HsvPixel* src, int count);                  // count >= 1
    void (*takeFields)(BYTE* dst, const BYTE* other, int count, unsigned fields); // count >= 1
};

// One entry per path up to FastestPath(), indexed by FastPath: the reference first.
std::span<const HsvRowKernels> AvailableHsvRowKernels();

// The kernels of the active path.
const HsvRowKernels& ActiveHsvRowKernels();

} // namespace zev
