// The implementations of the HSV row conversions: the reference rules and the SIMD paths this
// build and processor can run. Every one gives the same records and bytes.
#pragma once

#include <span>

#include "colour/hsv.h"

namespace zev {

struct HsvRowKernels {
    const char* name;
    void (*rgbToHsv)(HsvPixel* dst, const BYTE* src, int count); // count >= 1
    void (*hsvToRgb)(BYTE* dst, const HsvPixel* src, int count); // count >= 1
};

// The reference first, then each faster path the processor offers, fastest last.
std::span<const HsvRowKernels> AvailableHsvRowKernels();

// The fastest available, or the reference while the colour fast paths are switched off.
const HsvRowKernels& ActiveHsvRowKernels();

} // namespace zev
