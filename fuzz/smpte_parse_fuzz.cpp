// vxSmpteParse of any text at any rate and flags: it reads nothing past the text's
// terminator, leaves its output untouched when it refuses, and what it accepts is a label the
// other exports carry through unchanged: written back as the text it came from (but for extra
// leading zeros of the hours and '.' for ';'), to its frame number and back, and to its 12M
// word and back wherever the word can hold it.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <zevuraz/smpte.h>

#include "fuzz_input.h"

namespace {

using zevfuzz::Check;

struct FuzzRate {
    int nNum, nDen;
};

constexpr FuzzRate kRates[] = {{30000, 1001}, {60000, 1001}, {24000, 1001}, {24, 1},
                               {25, 1},       {30, 1},       {50, 1},       {60, 1},
                               {1, 2},        {48, 1},       {100, 1},      {120, 1}};

bool Same(const ZEV_SMPTE_TIME& a, const ZEV_SMPTE_TIME& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The text as vxSmpteFormat writes the label read from it: hours without extra leading
// zeros, ';' for '.'.
std::string Canonical(std::string text) {
    const std::size_t nLast = text.find_last_not_of("0123456789");
    if (text[nLast] == '.') {
        text[nLast] = ';';
    }
    const std::size_t nHoursAt = text[0] == '-' ? 1 : 0;
    while (text.find(':') - nHoursAt > 2 && text[nHoursAt] == '0') {
        text.erase(nHoursAt, 1);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zevfuzz::FuzzInput in(data, size);
    const std::uint8_t rateSel = in.Byte();
    FuzzRate rate = kRates[rateSel % (sizeof kRates / sizeof kRates[0])];
    if (rateSel >= 200) {
        rate = {in.Int(), in.Int()};
    }
    const std::uint8_t flagSel = in.Byte();
    const int nFlags = flagSel < 240 ? flagSel & 7 : in.Int();
    const std::string rest = in.Rest();
    // The text in a block of exactly its size, so that a read past the terminator is seen.
    const auto text = std::make_unique<char[]>(rest.size() + 1);
    std::memcpy(text.get(), rest.c_str(), rest.size() + 1);

    const ZEV_SMPTE_TIME sentinel{-7, -7, -7, -7, -7};
    ZEV_SMPTE_TIME tc = sentinel;
    if (!vxSmpteParse(text.get(), rate.nNum, rate.nDen, nFlags, &tc)) {
        Check(Same(tc, sentinel));
        return 0;
    }

    char written[32];
    const int nLength = vxSmpteFormat(&tc, nFlags, written, sizeof written);
    Check(nLength > 0 && written == Canonical(rest));
    ZEV_SMPTE_TIME again = sentinel;
    Check(vxSmpteParse(written, rate.nNum, rate.nDen, nFlags, &again) && Same(again, tc));

    const std::int64_t nominal = (std::int64_t{rate.nNum} + rate.nDen - 1) / rate.nDen;
    int frame = 0;
    if (vxSmpteToFrame(&tc, rate.nNum, rate.nDen, nFlags, &frame)) {
        // Negative zero is frame 0, whose label is not negative.
        ZEV_SMPTE_TIME expected = tc;
        if (frame == 0) {
            expected.negative = 0;
        }
        Check(vxSmpteFromFrame(frame, rate.nNum, rate.nDen, nFlags, &again) &&
              Same(again, expected));
    } else {
        // Only a frame number beyond the int range is refused: hours within an hour of it.
        Check((std::int64_t{tc.hours} + 1) * 3600 * nominal > INT_MAX);
    }

    unsigned bits = 0;
    const bool bWordHolds =
        tc.negative == 0 && tc.hours <= 23 && (nominal <= 30 || nominal == 50 || nominal == 60);
    Check(vxSmpteTo12M(&tc, rate.nNum, rate.nDen, nFlags, &bits) == (bWordHolds ? 1 : 0));
    if (bWordHolds) {
        Check(vxSmpteFrom12M(bits, rate.nNum, rate.nDen, nFlags, &again) && Same(again, tc));
    }
    return 0;
}
