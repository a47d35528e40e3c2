// The kernel tables of each path. Built without instruction-set flags: it only takes
// addresses.
#include "compositing/compositing_kernels.h"

#if defined(ZEV_SIMD_X86)
#include "compositing/simd_kernels.h"
#endif

namespace zev {

#if defined(ZEV_SIMD_X86)
namespace {

#define ZEV_SIMD_TABLES(set)                                                                       \
    const CompositingKernels k##set##Kernels = {                                                   \
        set::OverRun,        set::OverColourRun, set::PaintRun,                                    \
        set::Multiply2Masks, set::LimitMask,     set::LimitMaskInSelection,                        \
    };                                                                                             \
    const DivisionKernels k##set##Divisions = {set::DivideByCoverage, set::Divide255};

ZEV_SIMD_TABLES(sse2)
ZEV_SIMD_TABLES(avx2)

#undef ZEV_SIMD_TABLES

} // namespace
#endif

const CompositingKernels& CompositingKernelsFor(FastPath path) {
    if (static_cast<int>(path) > static_cast<int>(FastestPath()))
        path = FastestPath();
    switch (path) {
#if defined(ZEV_SIMD_X86)
    case FastPath::Avx2:
        return kavx2Kernels;
    case FastPath::Sse2:
        return ksse2Kernels;
#endif
    default:
        return reference::kKernels;
    }
}

const CompositingKernels& ActiveCompositingKernels() {
    return CompositingKernelsFor(ActivePath());
}

const DivisionKernels* DivisionKernelsFor(FastPath path) {
    if (static_cast<int>(path) > static_cast<int>(FastestPath()))
        return nullptr;
    switch (path) {
#if defined(ZEV_SIMD_X86)
    case FastPath::Avx2:
        return &kavx2Divisions;
    case FastPath::Sse2:
        return &ksse2Divisions;
#endif
    default:
        return nullptr;
    }
}

} // namespace zev
