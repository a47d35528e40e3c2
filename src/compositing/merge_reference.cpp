// The plain rules, pixel by pixel, exactly as the family defines them. Every faster kernel
// is measured against these, and the SIMD kernels hand their ragged ends to them.
#include <cstring>

#include "compositing/compositing_kernels.h"

namespace zev::reference {

namespace {

// Coverage of source-mask byte m at transparency t.
int CoverageOf(int m, int t) {
    // The division truncates, so faint coverage can vanish: m = 1 at t = 1 gives 99 / 100 = 0, and
    // m = 255 at t = 50 gives 127.
    return t == 0 ? m : m * (100 - t) / 100;
}

// The over rule for one pixel; s holds the b source bytes.
void OverPixel(BYTE* dst, BYTE* dstMask, const BYTE* s, BYTE m, int b, int t) {
    const int d = *dstMask;
    const int a = CoverageOf(m, t);
    // The destination coverage that still shows through, rounded down: d = 200 under a = 100
    // leaves 200 * 155 / 255 = 121, so n is 221. As r never exceeds 255 - a, n fits a byte.
    const int r = a == 255 ? 0 : (a == 0 ? d : d * (255 - a) / 255);
    const int n = r + a;
    *dstMask = static_cast<BYTE>(n);
    // An uncovered destination takes the source bytes even when a is 0. Returning here also keeps
    // n = 0, which needs both d and a to be 0, away from the division below.
    if (d == 0) {
        for (int k = 0; k < b; ++k)
            dst[k] = s[k];
        return;
    }
    // Mean weighted by r and a, rounded down: byte 50 under source 200 with the weights 121 and
    // 100 gives 26050 / 221 = 117.
    for (int k = 0; k < b; ++k)
        dst[k] = static_cast<BYTE>((dst[k] * r + s[k] * a) / n);
}

void OverRun(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,
             std::size_t count, int t) {
    for (std::size_t i = 0; i < count; ++i) {
        OverPixel(dst, dstMask, src, srcMask[i], b, t);
        dst += b;
        src += b;
        ++dstMask;
    }
}

void OverColourRun(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask, int b,
                   std::size_t count, int t) {
    // The colour pointer stays put, so its b bytes serve each pixel.
    for (std::size_t i = 0; i < count; ++i) {
        OverPixel(dst, dstMask, colour, srcMask[i], b, t);
        dst += b;
        ++dstMask;
    }
}

void PaintRun(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour, int b,
              std::size_t count, int t) {
    // The loop below blends into dst, so dst must hold the source bytes first; in place they are
    // already there.
    if (dst != src)
        std::memcpy(dst, src, count * static_cast<std::size_t>(b));
    for (std::size_t i = 0; i < count; ++i) {
        const int a = CoverageOf(mask[i], t);
        if (a == 255) {
            for (int k = 0; k < b; ++k)
                dst[k] = colour[k];
        } else if (a != 0) {
            for (int k = 0; k < b; ++k)
                dst[k] = static_cast<BYTE>((colour[k] * a + dst[k] * (255 - a)) / 255);
        }
        dst += b;
    }
}

void Multiply2Masks(BYTE* mask, const BYTE* other, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // The shortcuts agree with the truncated product: 255 * other / 255 is other itself.
        if (other[i] == 0)
            mask[i] = 0;
        else if (mask[i] == 255)
            mask[i] = other[i];
        else if (mask[i] != 0)
            mask[i] = static_cast<BYTE>(mask[i] * other[i] / 255);
    }
}

void LimitMask(BYTE* mask, const BYTE* limit, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // A limit of 0 means no limit, not a cleared mask: mask 200 becomes 80 under limit 80 but
        // stays 200 under limit 0.
        if (mask[i] != 0 && limit[i] != 0 && limit[i] < mask[i])
            mask[i] = limit[i];
    }
}

void LimitMaskInSelection(BYTE* mask, const BYTE* limit, const BYTE* selection, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (selection[i] != 0 && mask[i] != 0 && limit[i] != 0 && limit[i] < mask[i])
            mask[i] = limit[i];
    }
}

void DivideByCoverage(const std::uint16_t* x, const std::uint16_t* n, std::uint16_t* q,
                      std::size_t count) {
    // Each n must be non-zero.
    for (std::size_t i = 0; i < count; ++i)
        q[i] = static_cast<std::uint16_t>(x[i] / n[i]);
}

void Divide255(const std::uint16_t* x, std::uint16_t* q, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        q[i] = static_cast<std::uint16_t>(x[i] / 255);
}

} // namespace

// Entries are matched by position, and neighbours such as OverRun and OverColourRun share a
// signature, so a swap would still compile.
const CompositingKernels kKernels = {
    OverRun,   OverColourRun,        PaintRun,         Multiply2Masks,
    LimitMask, LimitMaskInSelection, DivideByCoverage, Divide255,
};

} // namespace zev::reference
