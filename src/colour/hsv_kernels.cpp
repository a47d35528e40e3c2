#include "colour/hsv_kernels.h"

#include "colour/hsv_reference.h"
#include "colour/hsv_simd_rows.h"

namespace zev {

namespace {

// Indexed by FastPath (simd_dispatch/dispatch.h).
constexpr HsvRowKernels kKernelsByPath[] = {
    {"reference", &reference::RgbToHsvRow, &reference::HsvToRgbRow, &reference::TakeHsvFieldsRow},
#if defined(ZEV_SIMD_X86)
    {"sse2", &sse2::RgbToHsvRow, &sse2::HsvToRgbRow, &sse2::TakeHsvFieldsRow},
    {"avx2", &avx2::RgbToHsvRow, &avx2::HsvToRgbRow, &avx2::TakeHsvFieldsRow},
    // Only taking fields gains from 512-bit vectors; the conversions stay AVX2's.
    {"avx512", &avx2::RgbToHsvRow, &avx2::HsvToRgbRow, &avx512::TakeHsvFieldsRow},
#endif
};

} // namespace

std::span<const HsvRowKernels> AvailableHsvRowKernels() {
    return UsableEntries(kKernelsByPath);
}

const HsvRowKernels& ActiveHsvRowKernels() {
    return PathEntry(kKernelsByPath, ActivePath());
}

} // namespace zev
