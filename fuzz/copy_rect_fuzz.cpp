// vxCopyMem's rectangle anywhere in two images of any width, against a 64-bit model: exactly
// the rectangle's rows arrive, byte for byte, and nothing else is touched. The images exist
// only over the bytes the model says are read and written, so any other access is a finding.
#include <cstdint>
#include <vector>

#include "compositing/mask_ops.h"
#include "fuzz_input.h"

namespace {

using zevfuzz::Check;

constexpr std::int64_t kMaxSpan = std::int64_t{1} << 16;
// Images a 32-bit process could hold: the caller's limit.
constexpr std::int64_t kMaxImage = std::int64_t{1} << 32;

// One image's part that the rectangle covers: rows of `row` bytes, `stride` apart, from
// `first` on. The image exists only over [first, first + span).
struct Part {
    std::int64_t first, span, stride, row;
    int rows;
    std::vector<BYTE> bytes;

    BYTE* Start() {
        return reinterpret_cast<BYTE*>(reinterpret_cast<std::uintptr_t>(bytes.data()) -
                                       std::uintptr_t(first));
    }
    bool InRectangle(std::int64_t i) const { return i % stride < row; }
};

// The part of an image `width` pixels wide covered by the rectangle at (x, y); false when
// the caller could not hand such an image in, or when it is too large to lay out here.
bool Layout(Part& p, int width, int x, int y, int rw, int rh, int b) {
    if (x < 0 || y < 0 || std::int64_t{x} + rw > width) {
        return false;
    }
    if (static_cast<__int128>(std::int64_t{y} + rh) * width * b > kMaxImage) {
        return false;
    }
    p.stride = std::int64_t{width} * b;
    p.row = std::int64_t{rw} * b;
    p.first = (std::int64_t{y} * width + x) * b;
    p.span = (std::int64_t{rh} - 1) * p.stride + p.row;
    p.rows = rh;
    if (p.span > kMaxSpan) {
        return false;
    }
    p.bytes.resize(std::size_t(p.span));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zevfuzz::FuzzInput in(data, size);
    const std::uint8_t bSel = in.Byte();
    const int b = bSel < 192 ? 1 + bSel % 4 : in.Int();
    const int rw = in.Int(), rh = in.Int();
    const int sx = in.NonNegative(), sy = in.NonNegative();
    const int dx = in.NonNegative(), dy = in.NonNegative();
    // Widths reach past the rectangle by a small or a large amount.
    const std::int64_t sw64 = std::int64_t{sx} + rw + in.NonNegative() % 64;
    const std::int64_t dw64 =
        std::int64_t{dx} + rw + (in.Byte() < 128 ? in.Byte() : in.NonNegative());

    if (rw < 1 || rh < 1 || b < 1) {
        // Nothing to copy: nothing may be touched.
        BYTE one[1] = {7};
        zev::CopyMem(one, 1, 0, 0, one, 1, 0, 0, rw, rh, b);
        Check(one[0] == 7);
        return 0;
    }
    if (sw64 > INT_MAX || dw64 > INT_MAX) {
        return 0;
    }
    Part src, dst;
    if (!Layout(src, int(sw64), sx, sy, rw, rh, b) || !Layout(dst, int(dw64), dx, dy, rw, rh, b)) {
        return 0;
    }
    std::uint32_t seed = in.Word();
    for (BYTE& v : src.bytes) {
        seed = seed * 1103515245u + 12345u;
        v = BYTE(seed >> 23);
    }
    for (std::size_t i = 0; i < dst.bytes.size(); ++i) {
        dst.bytes[i] = BYTE(~i);
    }
    const std::vector<BYTE> before = dst.bytes;

    zev::CopyMem(src.Start(), int(sw64), sx, sy, dst.Start(), int(dw64), dx, dy, rw, rh, b);

    for (std::int64_t i = 0; i < dst.span; ++i) {
        const BYTE got = dst.bytes[std::size_t(i)];
        if (!dst.InRectangle(i)) {
            Check(got == before[std::size_t(i)]);
            continue;
        }
        const std::int64_t r = i / dst.stride, c = i % dst.stride;
        Check(got == src.bytes[std::size_t(r * src.stride + c)]);
    }
    return 0;
}
