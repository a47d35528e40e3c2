/*
 * Picks the compositing kernel table that suits the processor and keeps the choice for the whole
 * process. Detection runs once, on first use, and its result caps both the selectable path and the
 * table lookups. The active path starts at that result, or at the reference path when the
 * environment switch is on, and SetCompositingPath can replace it later.
 */
#include "compositing/fast_paths.h"

#include <atomic>

#include "simd/fast_paths.h"

namespace zev {

namespace {

CompositingPath DetectFastest() {
#if defined(ZEV_COMPOSITING_X86)
    __builtin_cpu_init();
    // Tested fastest first: a processor with AVX2 also has SSE2, so the opposite order would never
    // reach Avx2.
    if (__builtin_cpu_supports("avx2"))
        return CompositingPath::Avx2;
    if (__builtin_cpu_supports("sse2"))
        return CompositingPath::Sse2;
#endif
    return CompositingPath::Reference;
}

std::atomic<int>& Active() {
    static std::atomic<int> active{static_cast<int>(
        FastPathsOffByEnvironment() ? CompositingPath::Reference : FastestCompositingPath())};
    return active;
}

} // namespace

CompositingPath FastestCompositingPath() {
    static const CompositingPath fastest = DetectFastest();
    return fastest;
}

CompositingPath ActiveCompositingPath() {
    // Relaxed order is enough, as the number stands alone and no other data is published with it.
    return static_cast<CompositingPath>(Active().load(std::memory_order_relaxed));
}

void SetCompositingPath(CompositingPath path) {
    // Keeps the stored value in range: Avx2 (2) where the fastest is Sse2 (1) stores 1, and a
    // negative value stores 0.
    if (static_cast<int>(path) > static_cast<int>(FastestCompositingPath()))
        path = FastestCompositingPath();
    if (static_cast<int>(path) < 0)
        path = CompositingPath::Reference;
    Active().store(static_cast<int>(path), std::memory_order_relaxed);
}

const CompositingKernels& CompositingKernelsFor(CompositingPath path) {
    // Lowered before the switch, so a table the processor cannot run is not returned.
    if (static_cast<int>(path) > static_cast<int>(FastestCompositingPath()))
        path = FastestCompositingPath();
    switch (path) {
#if defined(ZEV_COMPOSITING_X86)
    case CompositingPath::Avx2:
        return avx2::kKernels;
    case CompositingPath::Sse2:
        return sse2::kKernels;
#endif
    default:
        return reference::kKernels;
    }
}

const CompositingKernels& ActiveCompositingKernels() {
    return CompositingKernelsFor(ActiveCompositingPath());
}

const DivisionKernels* DivisionKernelsFor(CompositingPath path) {
    // Not lowered as in CompositingKernelsFor: asking for Avx2 on an SSE2-only processor gives
    // null, not the SSE2 divisions.
    if (static_cast<int>(path) > static_cast<int>(FastestCompositingPath()))
        return nullptr;
    switch (path) {
#if defined(ZEV_COMPOSITING_X86)
    case CompositingPath::Avx2:
        return &avx2::kDivisions;
    case CompositingPath::Sse2:
        return &sse2::kDivisions;
#endif
    default:
        return nullptr;
    }
}

const char* CompositingPathName(CompositingPath path) {
    switch (path) {
    case CompositingPath::Avx2:
        return "avx2";
    case CompositingPath::Sse2:
        return "sse2";
    default:
        return "reference";
    }
}

} // namespace zev
