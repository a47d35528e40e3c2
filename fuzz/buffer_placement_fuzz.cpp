// Where vxBufPTMerge's source, placed at any (x, y), meets a destination of any size, and the
// sizes of the work blocks, against a 64-bit model: the area lies inside both images, its
// source-side copy is the same pixels, and a block size is exact or refused.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "compositing/buffer_placement.h"
#include "fuzz_input.h"

namespace {

using zevfuzz::Check;

void CheckBlockBytes(int w, int h, int b) {
    const unsigned __int128 full = static_cast<unsigned __int128>(std::max(w, 0)) *
                                   static_cast<unsigned __int128>(std::max(h, 0)) *
                                   static_cast<unsigned __int128>(std::max(b, 0));
    const std::optional<std::size_t> bytes = zev::BlockBytes(w, h, b);
    if (full > std::numeric_limits<std::size_t>::max()) {
        Check(!bytes.has_value());
    } else {
        Check(bytes.has_value() && *bytes == static_cast<std::size_t>(full));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zevfuzz::FuzzInput in(data, size);
    const int dw = in.Int(), dh = in.Int(), sw = in.Int(), sh = in.Int();
    const int x = in.Int(), y = in.Int();

    const std::optional<zev::SourcePlacement> p = zev::PlaceSource(dw, dh, sw, sh, x, y);
    const std::int64_t left = std::max<std::int64_t>(0, x);
    const std::int64_t top = std::max<std::int64_t>(0, y);
    const std::int64_t right = std::min<std::int64_t>(dw, std::int64_t{x} + sw);
    const std::int64_t bottom = std::min<std::int64_t>(dh, std::int64_t{y} + sh);
    const bool bMeet = dw >= 1 && dh >= 1 && sw >= 1 && sh >= 1 && left < right && top < bottom;
    Check(p.has_value() == bMeet);
    if (!p) {
        return 0;
    }
    const RECT& a = p->area;
    const RECT& sa = p->sourceArea;
    Check(a.left == left && a.top == top && a.right == right && a.bottom == bottom);
    // Inside the destination and inside the source, the same pixels seen from each side.
    Check(a.left >= 0 && a.top >= 0 && a.right <= dw && a.bottom <= dh);
    Check(sa.left >= 0 && sa.top >= 0 && sa.right <= sw && sa.bottom <= sh);
    Check(std::int64_t{sa.left} == a.left - std::int64_t{x} &&
          std::int64_t{sa.top} == a.top - std::int64_t{y});
    Check(p->nWidth == a.right - a.left && p->nWidth == sa.right - sa.left && p->nWidth >= 1);
    Check(p->nHeight == a.bottom - a.top && p->nHeight == sa.bottom - sa.top && p->nHeight >= 1);

    CheckBlockBytes(p->nWidth, p->nHeight, 3);
    CheckBlockBytes(p->nWidth, p->nHeight, 1);
    CheckBlockBytes(in.Int(), in.Int(), in.Int());
    return 0;
}
