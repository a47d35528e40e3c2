// The best SIMD path this processor and its operating system run, read from CPUID and XGETBV
// here, beside the library's own detection, so that a fault in that detection cannot hide the
// paths it misses from the tests that run every path.
#pragma once

#include "simd_dispatch/dispatch.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace zevtest {

inline zev::FastPath ProcessorBestPath() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || (d & (1u << 26)) == 0) // SSE2
        return zev::FastPath::Reference;
    // The vector registers the operating system saves (XCR0): YMM for AVX2, and the mask and
    // both halves of the ZMM registers for AVX-512.
    unsigned long long xcr0 = 0;
    if ((c & (1u << 27)) != 0) { // OSXSAVE
        unsigned lo = 0, hi = 0;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        xcr0 = (static_cast<unsigned long long>(hi) << 32) | lo;
    }
    const bool avx = (c & (1u << 28)) != 0 && (xcr0 & 0x6) == 0x6;
    unsigned b7 = 0, c7 = 0;
    if (__get_cpuid_max(0, nullptr) >= 7)
        __cpuid_count(7, 0, a, b7, c7, d);
    const bool avx512 = avx && (xcr0 & 0xE0) == 0xE0 && (b7 & (1u << 16)) != 0 && // F
                        (b7 & (1u << 30)) != 0 && (b7 & (1u << 31)) != 0 &&       // BW, VL
                        (c7 & (1u << 1)) != 0;                                    // VBMI
    if (avx512)
        return zev::FastPath::Avx512;
    if (avx && (b7 & (1u << 5)) != 0)
        return zev::FastPath::Avx2;
    return zev::FastPath::Sse2;
#else
    return zev::FastPath::Reference;
#endif
}

} // namespace zevtest
