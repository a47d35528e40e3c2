// vxMerge: the buffer service's run merge, and the modes that take over hue, saturation or
// value of its result.
#include <cstddef>
#include <cstdint>

#include "compositing/merge_family.h"

namespace zev {

void CopyHsvComponents(HsvPixel* dst, const HsvPixel* src, int count, int mode) {
    const bool hue = mode == 2 || mode == 3;
    const bool saturation = mode == 2 || mode == 4;
    const bool value = mode == 5;
    if (!hue && !saturation && !value)
        return;
    for (int i = 0; i < count; ++i) {
        if (hue)
            dst[i].hue = src[i].hue;
        if (saturation)
            dst[i].saturation = src[i].saturation;
        if (value)
            dst[i].value = src[i].value;
    }
}

namespace {

bool AlignedForHsv(const BYTE* p) {
    return reinterpret_cast<std::uintptr_t>(p) % alignof(HsvPixel) == 0;
}

// Scratch runs that cannot hold HsvPixel records in place: the same steps through records on
// the stack, a slice at a time. The destination bytes come out the same.
void TakeComponentsUnaligned(BYTE* dst, const BYTE* merged, int count, int mode) {
    constexpr int kSlice = 64;
    HsvPixel mergedHsv[kSlice];
    HsvPixel oldHsv[kSlice];
    for (int i = 0, k = 0; i < count; i += k) {
        k = count - i < kSlice ? count - i : kSlice;
        const std::size_t at = 3 * static_cast<std::size_t>(i);
        RgbToHsvRow(mergedHsv, merged + at, k);
        RgbToHsvRow(oldHsv, dst + at, k);
        CopyHsvComponents(oldHsv, mergedHsv, k, mode);
        HsvToRgbRow(dst + at, oldHsv, k);
    }
}

} // namespace

int MergeWith(I32MergeFn merge, BYTE* dst, const BYTE* base, const BYTE* src, const BYTE* mask,
              int b, int count, int mode, int transparency, BYTE* scratchA, BYTE* scratchB) {
    if (mode < 2 || mode > 5)
        return merge(dst, base, src, mask, b, count, mode == 11 ? 16 : mode, transparency);
    if (count < 1)
        return 1;
    if (merge(scratchA, base, src, mask, b, count, 1, transparency) == 0)
        return 0;
    if (!AlignedForHsv(scratchA) || !AlignedForHsv(scratchB)) {
        TakeComponentsUnaligned(dst, scratchA, count, mode);
        return 1;
    }
    auto* merged = reinterpret_cast<HsvPixel*>(scratchB);
    auto* old = reinterpret_cast<HsvPixel*>(scratchA);
    RgbToHsvRow(merged, scratchA, count);
    RgbToHsvRow(old, dst, count);
    CopyHsvComponents(old, merged, count, mode);
    HsvToRgbRow(dst, old, count);
    return 1;
}

} // namespace zev
