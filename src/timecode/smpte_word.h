// The 32-bit time code word of SMPTE ST 12-1, both ways.
#pragma once

#include <cstdint>
#include <optional>

#include "timecode/smpte_count.h"

namespace zev {

// The word of a label of the rate (IsSmpteLabel holds); nothing for a negative label, hours
// beyond 23, or a nominal count above 30 other than 50 and 60.
std::optional<std::uint32_t> SmpteWordOf(const ZEV_SMPTE_TIME& tc, const SmpteRate& rate,
                                         int nFlags);

// The label of a word; nothing for a word the rate and flags cannot have made.
std::optional<ZEV_SMPTE_TIME> SmpteLabelOfWord(std::uint32_t bits, const SmpteRate& rate,
                                               int nFlags);

} // namespace zev
