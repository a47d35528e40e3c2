/*
 * Collects the reference and SIMD row kernels in one table indexed by path, which all three
 * lookups read.
 */
#include "colour/hsv_kernels.h"

#include "colour/hsv_reference.h"

namespace zev {

namespace reference {
const HsvRowKernels kHsvRowKernels = {"reference", &RgbToHsvRow, &HsvToRgbRow, &TakeHsvFieldsRow};
} // namespace reference

namespace {
// Only addresses are stored, so the table is constant-initialised although other units define the
// SIMD rows.
constexpr const HsvRowKernels* kRowsByPath[] =
    ZEV_PATH_ROWS(reference::kHsvRowKernels, kHsvRowKernels);
} // namespace

std::span<const HsvRowKernels* const> AvailableHsvRowKernels() {
    return UsableEntries(kRowsByPath);
}

const HsvRowKernels& HsvRowKernelsFor(FastPath path) {
    return *PathEntry(kRowsByPath, path);
}

const HsvRowKernels& ActiveHsvRowKernels() {
    return HsvRowKernelsFor(ActivePath());
}

} // namespace zev
