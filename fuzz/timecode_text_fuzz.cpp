// Time code texts of any index at any rate in any layout, and the plain form of any four
// fields, against a 64-bit model of the split: the text, its room and the round trip.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "timecode/timecode_math.h"
#include "timecode/timecode_text.h"

namespace {

using zevfuzz::Check;

// Whole frames per second: the rate plus 0.999 truncated; below 1 (NaN too) counts as 1,
// beyond the int range as INT_MAX.
std::int64_t ModelFramesPerSecond(double dRate) {
    const double dSum = dRate + 0.999;
    if (!(dSum >= 1.0)) {
        return 1;
    }
    if (dSum >= 2147483647.0) {
        return INT_MAX;
    }
    return static_cast<std::int64_t>(dSum);
}

struct ModelFields {
    std::int64_t h = 0, m = 0, s = 0, f = 0;
};

ModelFields ModelSplit(std::int64_t index, std::int64_t r) {
    ModelFields x;
    x.f = index % r;
    const std::int64_t t = index / r;
    x.s = t;
    if (t > 0) {
        x.m = t / 60;
        x.s = t % 60;
        if (x.m > 0) {
            x.h = x.m / 60;
            x.m = x.m % 60;
        }
    }
    return x;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zevfuzz::FuzzInput in(data, size);
    const int nIndex = in.Int();
    const double dRate = in.Double();
    const std::uint8_t modeSel = in.Byte();
    const int nMode = modeSel < 200 ? modeSel % 4 : in.Int();

    const std::int64_t r = ModelFramesPerSecond(dRate);
    Check(zev::FramesPerSecond(dRate) == r);
    const ModelFields x = ModelSplit(nIndex, r);
    const zev::TimeCodeFields f = zev::SplitFrameIndex(nIndex, static_cast<int>(r));
    Check(f.nHour == x.h && f.nMinute == x.m && f.nSecond == x.s && f.nFrame == x.f);
    Check(zev::FrameIndexOf(f, static_cast<int>(r)) == nIndex);

    char expected[128];
    const std::optional<std::string> text = zev::FormatFrameIndex(nIndex, dRate, nMode);
    switch (nMode) {
    case 0:
        std::snprintf(expected, sizeof expected, "%02lld:%02lld:%02lld:%02lld",
                      static_cast<long long>(x.h), static_cast<long long>(x.m),
                      static_cast<long long>(x.s), static_cast<long long>(x.f));
        break;
    case 1:
        std::snprintf(expected, sizeof expected, "%lld:%02lld:%02lld:%02lld",
                      static_cast<long long>(x.h), static_cast<long long>(x.m),
                      static_cast<long long>(x.s), static_cast<long long>(x.f));
        break;
    case 2:
        std::snprintf(expected, sizeof expected, "%02lld:%02lld:%02lld",
                      static_cast<long long>(x.m), static_cast<long long>(x.s),
                      static_cast<long long>(x.f));
        break;
    default:
        Check(!text.has_value());
        break;
    }
    if (nMode >= 0 && nMode <= 2) {
        Check(text.has_value() && *text == expected);
    }

    // The plain form of four arbitrary fields fits its documented room exactly.
    const zev::TimeCodeFields any{in.Int(), in.Int(), in.Int(), in.Int()};
    const auto name = std::make_unique<char[]>(zev::kTimeCodeNameSize);
    zev::FormatTimeCodeName(any, name.get());
    std::snprintf(expected, sizeof expected, "%d:%d:%d:%d", any.nHour, any.nMinute, any.nSecond,
                  any.nFrame);
    Check(std::string(name.get()) == expected);
    return 0;
}
