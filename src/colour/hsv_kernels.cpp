#include "colour/hsv_kernels.h"

#include "colour/hsv_reference.h"
#include "colour/hsv_simd_rows.h"

namespace zev {

namespace {

constexpr HsvRowKernels kAll[] = {
    {"reference", &reference::RgbToHsvRow, &reference::HsvToRgbRow, &reference::TakeHsvFieldsRow},
#if defined(ZEV_SIMD_X86)
    {"sse2", &hsv_sse2::RgbToHsvRow, &hsv_sse2::HsvToRgbRow, &hsv_sse2::TakeHsvFieldsRow},
    {"avx2", &hsv_avx2::RgbToHsvRow, &hsv_avx2::HsvToRgbRow, &hsv_avx2::TakeHsvFieldsRow},
#endif
};

} // namespace

std::span<const HsvRowKernels> AvailableHsvRowKernels() {
    return std::span<const HsvRowKernels>(kAll).first(static_cast<std::size_t>(FastestPath()) + 1);
}

const HsvRowKernels& ActiveHsvRowKernels() {
    return AvailableHsvRowKernels()[static_cast<std::size_t>(ActivePath())];
}

} // namespace zev
