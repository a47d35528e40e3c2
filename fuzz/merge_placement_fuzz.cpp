// vxMerge2Ex's placement of a source block and its mask by two rectangles anywhere in the
// 32-bit plane, against a 64-bit model: the status, which destination pixels change and how,
// and that only the bytes the model names are read. The source blocks are allocated only
// over the bytes the model says are read, so any other access is a finding.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compositing/merge_family.h"
#include "fuzz_input.h"

namespace {

using zevfuzz::Check;

struct Rect64 {
    std::int64_t left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
};

Rect64 Intersect(const Rect64& a, const Rect64& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

LONG Saturate(std::int64_t v) {
    return LONG(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// A coordinate near the destination or anywhere, and an extent after it.
RECT PickRect(zevfuzz::FuzzInput& in, int w, int h) {
    if (in.Byte() < 32) {
        return {0, 0, w, h};
    }
    auto coord = [&](int side) -> std::int64_t {
        const std::uint8_t sel = in.Byte();
        return sel < 160 ? std::int64_t(sel % (side + 16)) - 8 : in.Int();
    };
    auto extent = [&](int side) -> std::int64_t {
        const std::uint8_t sel = in.Byte();
        return sel < 160 ? std::int64_t(sel % (side + 8)) + 1 : in.Int();
    };
    const std::int64_t left = coord(w), top = coord(h);
    return {Saturate(left), Saturate(top), Saturate(left + extent(w)), Saturate(top + extent(h))};
}

// The over rule for one pixel, written out from its definition.
void ModelOver(BYTE* pixel, BYTE* mask, const BYTE* src, int m, int b, int t) {
    const int a = t == 0 ? m : m * (100 - t) / 100;
    const int d = *mask;
    const int r = a == 255 ? 0 : (a == 0 ? d : d * (255 - a) / 255);
    const int n = r + a;
    *mask = BYTE(n);
    for (int k = 0; k < b; ++k) {
        pixel[k] = d == 0 ? src[k] : BYTE((pixel[k] * r + src[k] * a) / n);
    }
}

// The bytes of a block that a rows x cols area at (row0, col0) of it reads, as [first, end).
struct Span {
    std::int64_t first, end;
};
Span AreaSpan(std::int64_t row0, std::int64_t col0, std::int64_t rows, std::int64_t cols,
              std::int64_t width, std::int64_t b) {
    return {(row0 * width + col0) * b, ((row0 + rows - 1) * width + col0 + cols) * b};
}

// A block that exists only over [first, end): its start is placed before the allocation so
// that the model's offsets land inside it.
struct PartialBlock {
    PartialBlock(Span s, std::uint32_t seed) : span(s), bytes(std::size_t(s.end - s.first)) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            bytes[i] = BYTE(seed >> 23);
        }
    }
    const BYTE* Start() const {
        return reinterpret_cast<const BYTE*>(reinterpret_cast<std::uintptr_t>(bytes.data()) -
                                             std::uintptr_t(span.first));
    }
    const BYTE* At(std::int64_t offset) const {
        Check(offset >= span.first && offset < span.end);
        return bytes.data() + (offset - span.first);
    }
    Span span;
    std::vector<BYTE> bytes;
};

constexpr std::int64_t kMaxSpan = std::int64_t{1} << 20;
// Blocks a 32-bit process could hold: the caller's limit.
constexpr std::int64_t kMaxBlock = std::int64_t{1} << 32;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zevfuzz::FuzzInput in(data, size);
    const int w = 1 + in.Byte() % 24;
    const int h = 1 + in.Byte() % 24;
    const int b = 1 + in.Byte() % 4;
    const int t = in.Int();
    const RECT srcRect = PickRect(in, w, h);
    const RECT maskRect = PickRect(in, w, h);
    const std::uint32_t seed = in.Word();

    std::vector<BYTE> dst(std::size_t(w) * h * b), dstMask(std::size_t(w) * h);
    for (std::size_t i = 0; i < dst.size(); ++i) {
        dst[i] = BYTE(seed + i * 7);
    }
    for (std::size_t i = 0; i < dstMask.size(); ++i) {
        // Mostly the two ends of the range, as real masks are.
        const std::uint8_t v = in.Byte();
        dstMask[i] = v < 96 ? 0 : (v < 192 ? 255 : v);
    }

    const Rect64 full{0, 0, w, h};
    const Rect64 s{srcRect.left, srcRect.top, srcRect.right, srcRect.bottom};
    const Rect64 k{maskRect.left, maskRect.top, maskRect.right, maskRect.bottom};
    const Rect64 maskArea = Intersect(full, k);
    const Rect64 area = Intersect(maskArea, s);
    const zev::Merge2ExStatus expected = maskArea.Empty() ? zev::Merge2ExStatus::MaskMissesImage
                                         : area.Empty()   ? zev::Merge2ExStatus::PixelsMissArea
                                                          : zev::Merge2ExStatus::Merged;
    const std::vector<BYTE> dstBefore = dst, maskBefore = dstMask;
    if (expected != zev::Merge2ExStatus::Merged) {
        // Nothing may be read or written: the source blocks are a single byte each.
        const BYTE one[1] = {0};
        Check(zev::Merge2Ex(dst.data(), dstMask.data(), w, h, one, &srcRect, one, &maskRect, b,
                            t) == expected);
        Check(dst == dstBefore && dstMask == maskBefore);
        return 0;
    }

    const std::int64_t sw = s.right - s.left, sh = s.bottom - s.top;
    const std::int64_t kw = k.right - k.left, kh = k.bottom - k.top;
    if (sw > kMaxBlock / sh / b || kw > kMaxBlock / kh) {
        return 0; // no caller can hand in such a block
    }
    const std::int64_t rows = area.bottom - area.top, cols = area.right - area.left;
    const Span srcSpan = AreaSpan(area.top - s.top, area.left - s.left, rows, cols, sw, b);
    const Span maskSpan = AreaSpan(area.top - k.top, area.left - k.left, rows, cols, kw, 1);
    if (srcSpan.end - srcSpan.first > kMaxSpan || maskSpan.end - maskSpan.first > kMaxSpan) {
        return 0;
    }
    const PartialBlock src(srcSpan, seed);
    const PartialBlock srcMask(maskSpan, seed ^ 0x9E3779B9u);

    std::vector<BYTE> model = dst, modelMask = dstMask;
    const int tc = std::clamp(t, 0, 100);
    for (std::int64_t y = area.top; y < area.bottom; ++y) {
        for (std::int64_t x = area.left; x < area.right; ++x) {
            const std::int64_t at = y * w + x;
            ModelOver(&model[std::size_t(at * b)], &modelMask[std::size_t(at)],
                      src.At(((y - s.top) * sw + (x - s.left)) * b),
                      *srcMask.At((y - k.top) * kw + (x - k.left)), b, tc);
        }
    }
    Check(zev::Merge2Ex(dst.data(), dstMask.data(), w, h, src.Start(), &srcRect, srcMask.Start(),
                        &maskRect, b, t) == zev::Merge2ExStatus::Merged);
    Check(dst == model && dstMask == modelMask);
    return 0;
}
