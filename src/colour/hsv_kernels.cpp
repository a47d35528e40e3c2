#include "colour/hsv_kernels.h"

#include <vector>

#include "colour/colour_fast_paths.h"
#include "colour/hsv_reference.h"
#include "colour/hsv_simd_rows.h"

namespace zev {

namespace {

std::vector<HsvRowKernels> Detect() {
    std::vector<HsvRowKernels> kernels{
        {"reference", &reference::RgbToHsvRow, &reference::HsvToRgbRow}};
#if defined(ZEV_COLOUR_X86)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2"))
        kernels.push_back({"sse2", &hsv_sse2::RgbToHsvRow, &hsv_sse2::HsvToRgbRow});
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back({"avx2", &hsv_avx2::RgbToHsvRow, &hsv_avx2::HsvToRgbRow});
#endif
    return kernels;
}

} // namespace

std::span<const HsvRowKernels> AvailableHsvRowKernels() {
    static const std::vector<HsvRowKernels> kernels = Detect();
    return kernels;
}

const HsvRowKernels& ActiveHsvRowKernels() {
    const std::span<const HsvRowKernels> kernels = AvailableHsvRowKernels();
    return ColourFastPathsEnabled() ? kernels.back() : kernels.front();
}

} // namespace zev
