// The SMPTE time code exports: each checks its pointers and writes its output only once the
// whole result stands. Nothing here allocates or throws.
#include <zevuraz/smpte.h>

#include <cstring>

#include "timecode/smpte_count.h"
#include "timecode/smpte_text.h"
#include "timecode/smpte_word.h"

namespace {

// On nothing, *pOut keeps its old value, so a failed call leaves the caller's data as it was. The
// results' types differ, and the assignment converts to the output's own.
template <typename Value, typename Result>
int Deliver(const std::optional<Value>& value, Result* pOut) {
    if (!value) {
        return 0;
    }
    *pOut = *value;
    return 1;
}

} // namespace

extern "C" {

int vxSmpteFromFrame(int frame, int rateNum, int rateDen, int flags, ZEV_SMPTE_TIME* out) {
    const auto rate = zev::SmpteRateOf(rateNum, rateDen, flags);
    // SmpteLabelOf takes a negative frame as already allowed, so the flag is tested here.
    if (out == nullptr || !rate || (frame < 0 && (flags & ZEV_SMPTE_NEGATIVE) == 0)) {
        return 0;
    }
    *out = zev::SmpteLabelOf(frame, *rate, flags);
    return 1;
}

int vxSmpteToFrame(const ZEV_SMPTE_TIME* tc, int rateNum, int rateDen, int flags, int* frame) {
    const auto rate = zev::SmpteRateOf(rateNum, rateDen, flags);
    // The order matters: tc and rate are dereferenced only after their own tests have passed.
    if (tc == nullptr || frame == nullptr || !rate || !zev::IsSmpteLabel(*tc, *rate, flags)) {
        return 0;
    }
    // A label in range can still have no frame number: 20000 hours at 30 frames make 2160000000,
    // above INT_MAX.
    return Deliver(zev::SmpteFrameOf(*tc, *rate), frame);
}

int vxSmpteFormat(const ZEV_SMPTE_TIME* tc, int flags, char* text, int size) {
    if (tc == nullptr || text == nullptr || size <= 0) {
        return 0;
    }
    const auto formatted = zev::FormatSmpte(*tc, flags);
    // The length leaves out the terminator, so the 11 characters of "01:02:03:04" need a size of
    // at least 12.
    if (!formatted || formatted->nLength >= size) {
        return 0;
    }
    std::memcpy(text, formatted->sz, static_cast<std::size_t>(formatted->nLength) + 1);
    return formatted->nLength;
}

int vxSmpteParse(const char* text, int rateNum, int rateDen, int flags, ZEV_SMPTE_TIME* out) {
    const auto rate = zev::SmpteRateOf(rateNum, rateDen, flags);
    if (text == nullptr || out == nullptr || !rate) {
        return 0;
    }
    return Deliver(zev::ParseSmpte(text, *rate, flags), out);
}

int vxSmpteTo12M(const ZEV_SMPTE_TIME* tc, int rateNum, int rateDen, int flags, unsigned* bits) {
    const auto rate = zev::SmpteRateOf(rateNum, rateDen, flags);
    if (tc == nullptr || bits == nullptr || !rate || !zev::IsSmpteLabel(*tc, *rate, flags)) {
        return 0;
    }
    // A valid label may still have no word, as at a nominal count of 120.
    return Deliver(zev::SmpteWordOf(*tc, *rate, flags), bits);
}

int vxSmpteFrom12M(unsigned bits, int rateNum, int rateDen, int flags, ZEV_SMPTE_TIME* out) {
    const auto rate = zev::SmpteRateOf(rateNum, rateDen, flags);
    if (out == nullptr || !rate) {
        return 0;
    }
    // The label check comes inside SmpteLabelOfWord, once the fields are unpacked.
    return Deliver(zev::SmpteLabelOfWord(bits, *rate, flags), out);
}
}
