/*
 * Probes the processor's instruction sets and keeps one process-wide choice of kernel path. The
 * probe's result caps what a setter or a table look-up can request. The first reader settles the
 * choice by an atomic exchange, unless a setter has stored one already.
 */
#include "simd_dispatch/dispatch.h"

#include <atomic>
#include <cstdlib>

namespace zev {

namespace {

FastPath DetectFastest() {
#if defined(ZEV_SIMD_X86)
    __builtin_cpu_init();
    // All four features are required, so a processor with AVX-512F but no VBMI drops to the AVX2
    // test.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi"))
        return FastPath::Avx512;
    if (__builtin_cpu_supports("avx2"))
        return FastPath::Avx2;
    if (__builtin_cpu_supports("sse2"))
        return FastPath::Sse2;
#endif
    return FastPath::Reference;
}

bool OffByEnvironment() {
    const char* value = std::getenv("ZEV_DISABLE_FAST");
    return value != nullptr && value[0] != '\0' && !(value[0] == '0' && value[1] == '\0');
}

} // namespace

namespace dispatch_detail {

// Constant initialisation puts -1 in place before any static constructor can consult the choice.
constinit std::atomic<int> g_activePath{-1};

// The first consultation sets the choice from the environment, unless a setter came first.
int ChooseActivePath() {
    int expected = -1;
    // If a setter got in first, the exchange fails and the load below returns the setter's path.
    g_activePath.compare_exchange_strong(
        expected, static_cast<int>(OffByEnvironment() ? FastPath::Reference : FastestPath()),
        std::memory_order_relaxed);
    return g_activePath.load(std::memory_order_relaxed);
}

} // namespace dispatch_detail

FastPath FastestPath() {
    static const FastPath fastest = DetectFastest();
    return fastest;
}

FastPath UsablePath(FastPath path) {
    // Comparing numbers works because the enumerators run from slowest to fastest.
    if (static_cast<int>(path) > static_cast<int>(FastestPath()))
        return FastestPath();
    if (static_cast<int>(path) < 0)
        return FastPath::Reference;
    return path;
}

void SetActivePath(FastPath path) {
    dispatch_detail::g_activePath.store(static_cast<int>(UsablePath(path)),
                                        std::memory_order_relaxed);
}

const char* FastPathName(FastPath path) {
#define ZEV_FAST_PATH_NAME_(P, ns, unused)                                                         \
    if (path == FastPath::P)                                                                       \
        return #ns;
    ZEV_SIMD_PATHS(ZEV_FAST_PATH_NAME_, )
#undef ZEV_FAST_PATH_NAME_
    return "reference";
}

} // namespace zev
