// The kernel tables of each path. Built without instruction-set flags: it only takes
// addresses.
#include "compositing/compositing_kernels.h"

#if defined(ZEV_SIMD_X86)
#include "compositing/simd_kernels.h"
#endif

namespace zev {

namespace {

#if defined(ZEV_SIMD_X86)
// Entries are matched to the struct members by position, so they must keep the order of the
// declaration. Swapping Multiply2Masks and LimitMask would still compile, as their signatures are
// the same. Pasting sse2 gives ksse2Kernels and ksse2Divisions.
#define ZEV_SIMD_TABLES(set)                                                                       \
    const CompositingKernels k##set##Kernels = {                                                   \
        set::OverRun,        set::OverColourRun, set::PaintRun,                                    \
        set::Multiply2Masks, set::LimitMask,     set::LimitMaskInSelection,                        \
    };                                                                                             \
    const DivisionKernels k##set##Divisions = {set::DivideByCoverage, set::Divide255};

ZEV_SIMD_TABLES(sse2)
ZEV_SIMD_TABLES(avx2)

#undef ZEV_SIMD_TABLES

// AVX-512 has its own over rule only; the rest of its table is AVX2's.
const CompositingKernels kavx512Kernels = {
    avx512::OverRun,      avx512::OverColourRun, avx2::PaintRun,
    avx2::Multiply2Masks, avx2::LimitMask,       avx2::LimitMaskInSelection,
};
const DivisionKernels kavx512Divisions = {avx512::DivideByCoverage, avx512::Divide255};
#endif

// Indexed by FastPath (simd_dispatch/dispatch.h).
constexpr const CompositingKernels* kKernelsByPath[] = {
    &reference::kKernels,
#if defined(ZEV_SIMD_X86)
    &ksse2Kernels,
    &kavx2Kernels,
    &kavx512Kernels,
#endif
};
// Must list the paths in the same order as kKernelsByPath. The reference path has no SIMD
// divisions, hence the null in slot 0.
constexpr const DivisionKernels* kDivisionsByPath[] = {
    nullptr,
#if defined(ZEV_SIMD_X86)
    &ksse2Divisions,
    &kavx2Divisions,
    &kavx512Divisions,
#endif
};

} // namespace

// Every slot of the kernel table holds an address, so the entry can be returned as a reference.
const CompositingKernels& CompositingKernelsFor(FastPath path) {
    return *PathEntry(kKernelsByPath, path);
}

// The path is looked up on each call; a caller that keeps the reference stays on that table even
// if the active path changes later.
const CompositingKernels& ActiveCompositingKernels() {
    return CompositingKernelsFor(ActivePath());
}

// Stays a pointer because the reference slot is null, which callers must check for.
const DivisionKernels* DivisionKernelsFor(FastPath path) {
    return PathEntry(kDivisionsByPath, path);
}

} // namespace zev
