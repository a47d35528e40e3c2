/*
 * Converts between frame numbers and SMPTE time labels, with or without drop-frame counting. A
 * rate is first reduced to its nominal labels per second and the labels dropped per minute, and
 * both directions of the conversion work from that pair. Sums run in 64 bits and are narrowed at
 * the end.
 */
#include "timecode/smpte_count.h"

#include <climits>
#include <cstdint>

namespace zev {

namespace {

// Drop frame counts 30 or 60 labels to the second beside 30000/1001 or 60000/1001 frames.
bool IsDropFrameRate(std::int64_t num, std::int64_t den) {
    // Cross-multiplying keeps the test exact and accepts unreduced fractions such as 60000/2002.
    return num * 1001 == den * 30000 || num * 1001 == den * 60000;
}

std::int64_t FramesPerMinute(const SmpteRate& rate) {
    return std::int64_t{rate.nNominal} * 60 - rate.nDrop;
}

// Ten minutes: the first minute keeps all its labels, the other nine lose nDrop each.
std::int64_t FramesPerTenMinutes(const SmpteRate& rate) {
    // At 30 with 2 dropped: 18000 - 18 = 17982.
    return std::int64_t{rate.nNominal} * 600 - std::int64_t{rate.nDrop} * 9;
}

std::int64_t FramesPerDay(const SmpteRate& rate) {
    return FramesPerTenMinutes(rate) * 6 * 24;
}

} // namespace

bool AreSmpteFlags(int nFlags) {
    return (nFlags & ~kSmpteKnownFlags) == 0;
}

std::optional<SmpteRate> SmpteRateOf(int nRateNum, int nRateDen, int nFlags) {
    if (nRateNum <= 0 || nRateDen <= 0 || !AreSmpteFlags(nFlags)) {
        return std::nullopt;
    }
    const std::int64_t num = nRateNum;
    const std::int64_t den = nRateDen;
    // Rounds up, so 30000/1001 gives 30 and 25/1 stays 25.
    const std::int64_t nominal = (num + den - 1) / den;
    if (nominal > kSmpteMaxNominal) {
        return std::nullopt;
    }
    SmpteRate rate{static_cast<int>(nominal), 0};
    if ((nFlags & ZEV_SMPTE_DROPFRAME) != 0) {
        if (!IsDropFrameRate(num, den)) {
            return std::nullopt;
        }
        rate.nDrop = rate.nNominal / 15; // 2 at 30, 4 at 60
    }
    return rate;
}

bool HasSmpteFields(const ZEV_SMPTE_TIME& tc, int nFrameCount, int nFlags) {
    const int nMaxHours = (nFlags & ZEV_SMPTE_24HOUR) != 0 ? 23 : INT_MAX;
    const bool bNegativeAllowed = (nFlags & ZEV_SMPTE_NEGATIVE) != 0;
    return tc.hours >= 0 && tc.hours <= nMaxHours && tc.minutes >= 0 && tc.minutes <= 59 &&
           tc.seconds >= 0 && tc.seconds <= 59 && tc.frames >= 0 && tc.frames < nFrameCount &&
           (tc.negative == 0 || (tc.negative == 1 && bNegativeAllowed));
}

bool IsSmpteLabel(const ZEV_SMPTE_TIME& tc, const SmpteRate& rate, int nFlags) {
    if (!HasSmpteFields(tc, rate.nNominal, nFlags)) {
        return false;
    }
    // With nDrop 2, 00:01:00:00 and 00:01:00:01 do not exist, but 00:10:00:00 does.
    const bool bSkipped = tc.seconds == 0 && tc.frames < rate.nDrop && tc.minutes % 10 != 0;
    return !bSkipped;
}

ZEV_SMPTE_TIME SmpteLabelOf(int nFrame, const SmpteRate& rate, int nFlags) {
    // Widened before negating, because -INT_MIN does not fit in an int.
    std::int64_t k = nFrame < 0 ? -std::int64_t{nFrame} : std::int64_t{nFrame};
    if ((nFlags & ZEV_SMPTE_24HOUR) != 0) {
        k %= FramesPerDay(rate);
    }
    // The label count: k with the skipped labels of every minute passed put back in.
    std::int64_t label = k;
    if (rate.nDrop != 0) {
        const std::int64_t tens = k / FramesPerTenMinutes(rate);
        const std::int64_t within = k % FramesPerTenMinutes(rate);
        const std::int64_t firstMinute = std::int64_t{rate.nNominal} * 60;
        std::int64_t skipped = tens * 9 * rate.nDrop;
        // The first minute of each ten skips nothing; each later one skips nDrop labels as it
        // begins, hence the + 1. At 30 drop-frame, frame 1799 stays 00:00:59:29, while frame 1800
        // gives (0 / 1798 + 1) * 2 = 2 skipped, label 1802, which reads 00:01:00:02.
        if (within >= firstMinute) {
            skipped += ((within - firstMinute) / FramesPerMinute(rate) + 1) * rate.nDrop;
        }
        label = k + skipped;
    }
    ZEV_SMPTE_TIME tc;
    tc.frames = static_cast<int>(label % rate.nNominal);
    const std::int64_t seconds = label / rate.nNominal;
    tc.seconds = static_cast<int>(seconds % 60);
    tc.minutes = static_cast<int>(seconds / 60 % 60);
    tc.hours = static_cast<int>(seconds / 3600);
    tc.negative = nFrame < 0 ? 1 : 0;
    return tc;
}

// The fields are not checked here; only a result outside int gives nullopt.
std::optional<int> SmpteFrameOf(const ZEV_SMPTE_TIME& tc, const SmpteRate& rate) {
    const std::int64_t minutes = std::int64_t{tc.hours} * 60 + tc.minutes;
    // Minutes that are not multiples of ten each take off nDrop: 00:01:00:02 gives 1802 - (1 - 0)
    // * 2 = 1800.
    const std::int64_t k = (minutes * 60 + tc.seconds) * rate.nNominal + tc.frames -
                           (minutes - minutes / 10) * rate.nDrop;
    // Negative labels reach one further: -2147483648 is the label of 2147483648.
    const std::int64_t limit = tc.negative != 0 ? -std::int64_t{INT_MIN} : INT_MAX;
    if (k > limit) {
        return std::nullopt;
    }
    return static_cast<int>(tc.negative != 0 ? -k : k);
}

} // namespace zev
