// SMPTE time code texts: "hh:mm:ss:ff", "hh:mm:ss;ff" and their negative forms, both ways.
#pragma once

#include <optional>

#include "timecode/smpte_count.h"

namespace zev {

// The longest text and its terminator: '-', ten hour digits, ":mm:ss;fff".
inline constexpr int kSmpteTextSize = 22;

struct SmpteText {
    char sz[kSmpteTextSize];
    int nLength; // without the terminator
};

// Frames may be 0 to kSmpteMaxNominal - 1 here: the text knows no rate.
std::optional<SmpteText> FormatSmpte(const ZEV_SMPTE_TIME& tc, int nFlags);

// The form FormatSmpte writes, read back as a label of the rate (see <zevuraz/smpte.h>).
std::optional<ZEV_SMPTE_TIME> ParseSmpte(const char* pszText, const SmpteRate& rate, int nFlags);

} // namespace zev
