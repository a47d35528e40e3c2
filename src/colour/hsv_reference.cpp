/*
 * Scalar conversion in integer arithmetic, with divisions rounded to nearest. The forward
 * direction sorts a pixel's channels and derives the hue from which is largest and which is in the
 * middle; the backward direction rebuilds the channels from a 60-degree sector and the position
 * within it. The row functions apply these pixel rules in order, and the field-taking one chains
 * both directions through small buffers.
 */
#include "colour/hsv_reference.h"

namespace zev::reference {

namespace {

struct Channel {
    uint32_t level;
    int index;
};

} // namespace

void RgbToHsvPixel(HsvPixel* dst, const BYTE* src) {
    const uint32_t c0 = src[0], c1 = src[1], c2 = src[2];

    // The order of these comparisons fixes which hue formula a tie takes.
    Channel max, mid, min;
    // A tie between channels 0 and 2 makes channel 0 the maximum; below, channel 1 becomes an
    // extreme only if strictly outside the other two.
    if (c0 < c2) {
        min = {c0, 0};
        max = {c2, 2};
    } else {
        max = {c0, 0};
        min = {c2, 2};
    }
    if (c1 < min.level) {
        mid = min;
        min = {c1, 1};
    } else if (c1 > max.level) {
        mid = max;
        max = {c1, 1};
    } else {
        mid = {c1, 1};
    }

    dst->value = max.level;
    const uint32_t d = max.level - min.level;
    // Leaving here keeps both divisors below nonzero: d directly, and max.level because it is at
    // least d.
    if (d == 0) {
        dst->saturation = 0;
        dst->hue = HUE_UNDEFINED;
        return;
    }
    dst->saturation = (255 * d + max.level / 2) / max.level;

    auto r = [d](uint32_t x) { return (60 * x + d / 2) / d; };
    uint32_t hue;
    // Each base is the lower end of a 60-degree sextant. Where the middle channel falls as hue
    // rises, the offset is measured down from the maximum. Bytes 255, 0, 1 give 300 + (60 * 254 +
    // 127) / 255 = 360, which is clamped below.
    switch (max.index * 3 + mid.index) {
    case 0 * 3 + 1:
        hue = r(mid.level - min.level);
        break;
    case 0 * 3 + 2:
        hue = 300 + r(max.level - mid.level);
        break;
    case 1 * 3 + 0:
        hue = 60 + r(max.level - mid.level);
        break;
    case 1 * 3 + 2:
        hue = 120 + r(mid.level - min.level);
        break;
    case 2 * 3 + 1:
        hue = 180 + r(max.level - mid.level);
        break;
    default: // max 2, mid 0
        hue = 240 + r(mid.level - min.level);
        break;
    }

    if (hue & 0x8000)
        hue = 0;
    else if (hue > 359)
        hue = 359; // rounding lifts the magenta-to-red sextant to 360
    dst->hue = hue;
}

void HsvToRgbPixel(BYTE* dst, const HsvPixel* src) {
    const uint32_t s = src->saturation & 0xFFFF;
    const uint32_t v = src->value & 0xFFFF;
    uint32_t h = src->hue & 0xFFFF;

    // Must precede the fold, which would turn HUE_UNDEFINED into an ordinary number.
    if (s == 0 || h == HUE_UNDEFINED) {
        dst[0] = dst[1] = dst[2] = static_cast<BYTE>(v);
        return;
    }

    // One fold only: -360..-1 (as 16-bit) and 361..720 land on the circle, 360 stays.
    if (h & 0x8000)
        h = (h + 360) & 0xFFFF;
    else if (h > 360)
        h -= 360;

    const uint32_t sector = h / 60;
    const uint32_t f = h % 60;
    const uint32_t p = (s * v + 127) / 255; // spread between largest and smallest channel
    const uint32_t m = v - p;
    // The middle channel's distance from one end of the spread. Hue 90, saturation 255, value 200
    // give sector 1, f 30, p 200, m 0, q 100, so the bytes are 100, 200, 0.
    const uint32_t q = (f * p + 30) / 60;

    uint32_t r, g, b;
    // Sector 6, from hue 360, takes the default with f = 0 and so matches hue 0.
    switch (sector & 0xFF) {
    case 1:
        r = v - q, g = v, b = m;
        break;
    case 2:
        r = m, g = v, b = m + q;
        break;
    case 3:
        r = m, g = v - q, b = v;
        break;
    case 4:
        r = m + q, g = m, b = v;
        break;
    case 5:
        r = v, g = m, b = v - q;
        break;
    default:
        r = v, g = m + q, b = m;
        break;
    }
    dst[0] = static_cast<BYTE>(r);
    dst[1] = static_cast<BYTE>(g);
    dst[2] = static_cast<BYTE>(b);
}

void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count) {
    for (int i = 0; i < count; ++i)
        reference::RgbToHsvPixel(dst + i, src + 3 * i);
}

void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count) {
    for (int i = 0; i < count; ++i)
        reference::HsvToRgbPixel(dst + 3 * i, src + i);
}

void TakeHsvFieldsRow(BYTE* dst, const BYTE* other, int count, unsigned fields) {
    constexpr int kSlice = 64;
    HsvPixel mine[kSlice], theirs[kSlice];
    for (int i = 0, k = 0; i < count; i += k) {
        k = count - i < kSlice ? count - i : kSlice;
        BYTE* at = dst + 3 * i;
        reference::RgbToHsvRow(theirs, other + 3 * i, k);
        reference::RgbToHsvRow(mine, at, k);
        CopyHsvFields(mine, theirs, k, fields);
        // Written only after both slices are read, so other may equal dst.
        reference::HsvToRgbRow(at, mine, k);
    }
}

} // namespace zev::reference
