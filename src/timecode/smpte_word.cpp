#include "timecode/smpte_word.h"

namespace zev {

namespace {

// One decimal field of the word: its units and its tens, each at its bit, the tens of
// nTensBits bits.
struct DigitField {
    int nUnitsBit;
    int nTensBit;
    int nTensBits;
};

constexpr DigitField kFrameDigits{24, 28, 2};
constexpr DigitField kSecondDigits{16, 20, 3};
constexpr DigitField kMinuteDigits{8, 12, 3};
constexpr DigitField kHourDigits{0, 4, 2};
constexpr int kDropFrameBit = 30;
constexpr int kFieldBitAt50 = 7;
constexpr int kFieldBitAt60 = 23;

std::uint32_t FieldMask(const DigitField& d) {
    return (0xFu << d.nUnitsBit) | (((1u << d.nTensBits) - 1) << d.nTensBit);
}

std::uint32_t Digits(int nValue, const DigitField& d) {
    return (static_cast<std::uint32_t>(nValue % 10) << d.nUnitsBit) |
           (static_cast<std::uint32_t>(nValue / 10) << d.nTensBit);
}

// The field's value; nothing when its units are not a decimal digit.
std::optional<int> ValueOf(std::uint32_t bits, const DigitField& d) {
    const int nUnits = static_cast<int>((bits >> d.nUnitsBit) & 0xFu);
    const int nTens = static_cast<int>((bits >> d.nTensBit) & ((1u << d.nTensBits) - 1));
    if (nUnits > 9) {
        return std::nullopt;
    }
    return nTens * 10 + nUnits;
}

// The field bit at rates whose frames go into the word in pairs; -1 where the word holds
// every frame; 0 where the word holds no frames of this rate.
int FieldBitOf(const SmpteRate& rate) {
    if (rate.nNominal <= 30) {
        return -1;
    }
    if (rate.nNominal == 50) {
        return kFieldBitAt50;
    }
    if (rate.nNominal == 60) {
        return kFieldBitAt60;
    }
    return 0;
}

} // namespace

std::optional<std::uint32_t> SmpteWordOf(const ZEV_SMPTE_TIME& tc, const SmpteRate& rate,
                                         int nFlags) {
    const int nFieldBit = FieldBitOf(rate);
    if (nFieldBit == 0 || tc.negative != 0 || tc.hours > 23) {
        return std::nullopt;
    }
    const int nCount = nFieldBit > 0 ? tc.frames / 2 : tc.frames;
    std::uint32_t bits = Digits(nCount, kFrameDigits) | Digits(tc.seconds, kSecondDigits) |
                         Digits(tc.minutes, kMinuteDigits) | Digits(tc.hours, kHourDigits);
    if (nFieldBit > 0 && tc.frames % 2 != 0) {
        bits |= 1u << nFieldBit;
    }
    if ((nFlags & ZEV_SMPTE_DROPFRAME) != 0) {
        bits |= 1u << kDropFrameBit;
    }
    return bits;
}

std::optional<ZEV_SMPTE_TIME> SmpteLabelOfWord(std::uint32_t bits, const SmpteRate& rate,
                                               int nFlags) {
    const int nFieldBit = FieldBitOf(rate);
    if (nFieldBit == 0) {
        return std::nullopt;
    }
    const bool bDropFrame = (nFlags & ZEV_SMPTE_DROPFRAME) != 0;
    std::uint32_t used = FieldMask(kFrameDigits) | FieldMask(kSecondDigits) |
                         FieldMask(kMinuteDigits) | FieldMask(kHourDigits);
    if (bDropFrame) {
        used |= 1u << kDropFrameBit;
    }
    if (nFieldBit > 0) {
        used |= 1u << nFieldBit;
    }
    if ((bits & ~used) != 0 || bDropFrame != (((bits >> kDropFrameBit) & 1u) != 0)) {
        return std::nullopt;
    }
    const auto count = ValueOf(bits, kFrameDigits);
    const auto seconds = ValueOf(bits, kSecondDigits);
    const auto minutes = ValueOf(bits, kMinuteDigits);
    const auto hours = ValueOf(bits, kHourDigits);
    if (!count || !seconds || !minutes || !hours) {
        return std::nullopt;
    }
    ZEV_SMPTE_TIME tc;
    tc.hours = *hours;
    tc.minutes = *minutes;
    tc.seconds = *seconds;
    tc.frames = *count;
    tc.negative = 0;
    if (nFieldBit > 0) {
        // A pair beyond the rate's count gives a frame beyond it too, refused below.
        tc.frames = *count * 2 + static_cast<int>((bits >> nFieldBit) & 1u);
    }
    // Hours beyond 23 are refused whatever the flags: the word has no room for them.
    if (tc.hours > 23 || !IsSmpteLabel(tc, rate, nFlags)) {
        return std::nullopt;
    }
    return tc;
}

} // namespace zev
