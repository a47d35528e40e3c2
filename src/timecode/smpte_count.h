// SMPTE labels: how a rate counts them, which labels exist, and frame number <-> label.
#pragma once

#include <optional>

#include <zevuraz/smpte.h>

namespace zev {

// A rate as its labels count it.
struct SmpteRate {
    int nNominal; // labels to the second: rateNum / rateDen rounded up, 1 to kSmpteMaxNominal
    int nDrop;    // labels skipped at the start of each minute but every tenth: 0, 2 or 4
};

inline constexpr int kSmpteMaxNominal = 120;
inline constexpr int kSmpteKnownFlags = ZEV_SMPTE_DROPFRAME | ZEV_SMPTE_NEGATIVE | ZEV_SMPTE_24HOUR;

// Whether nFlags holds only the three known flags.
bool AreSmpteFlags(int nFlags);

// The rate under nFlags; nothing for a zero or negative part, a nominal count outside
// 1..kSmpteMaxNominal, unknown flags, or drop frame at a rate other than 30000/1001 and
// 60000/1001 (compared as fractions).
std::optional<SmpteRate> SmpteRateOf(int nRateNum, int nRateDen, int nFlags);

// The fields' ranges without a rate: hours from 0 (to 23 with ZEV_SMPTE_24HOUR), minutes and
// seconds 0..59, frames 0..nFrameCount - 1, negative 0 or 1 and set only with
// ZEV_SMPTE_NEGATIVE.
bool HasSmpteFields(const ZEV_SMPTE_TIME& tc, int nFrameCount, int nFlags);

// Whether tc is a label of the rate: its fields in range and not a label drop frame skips.
bool IsSmpteLabel(const ZEV_SMPTE_TIME& tc, const SmpteRate& rate, int nFlags);

// The label of nFrame. A negative nFrame (which the caller allowed) gives the label of its
// magnitude with negative set; with ZEV_SMPTE_24HOUR the magnitude is taken within its day.
ZEV_SMPTE_TIME SmpteLabelOf(int nFrame, const SmpteRate& rate, int nFlags);

// The frame number of a label of the rate (IsSmpteLabel holds); nothing when it lies outside
// the int range.
std::optional<int> SmpteFrameOf(const ZEV_SMPTE_TIME& tc, const SmpteRate& rate);

} // namespace zev
