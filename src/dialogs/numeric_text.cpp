#include "dialogs/numeric_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zev {
namespace {

bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

// What strtol skips before the number: the C locale's white space.
bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view SkipSpacesAndTabs(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsSpaceOrTab(s[i])) {
        ++i;
    }
    return s.substr(i);
}

struct StrtolResult {
    std::int32_t nValue;
    std::size_t nEnd; // index after the digits; 0 when no digits were read, as strtol's end
};

// strtol with base 10 on a 32-bit long, independent of the host's long and locale.
StrtolResult Strtol32(std::string_view s) {
    std::size_t p = 0;
    while (p < s.size() && IsCSpace(s[p])) {
        ++p;
    }
    bool bNegative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        bNegative = s[p] == '-';
        ++p;
    }
    const std::size_t nFirstDigit = p;
    // Past 2^31 every value saturates; stop growing there so that nothing overflows.
    constexpr std::int64_t kCap = std::int64_t(1) << 32;
    std::int64_t nMagnitude = 0;
    while (p < s.size() && IsDigit(s[p])) {
        if (nMagnitude < kCap) {
            nMagnitude = nMagnitude * 10 + (s[p] - '0');
        }
        ++p;
    }
    if (p == nFirstDigit) {
        return {0, 0};
    }
    const std::int64_t nSigned = bNegative ? -nMagnitude : nMagnitude;
    const std::int64_t nClamped =
        std::clamp<std::int64_t>(nSigned, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
    return {static_cast<std::int32_t>(nClamped), p};
}

} // namespace

IntFieldReading ReadIntFieldText(std::string_view text, std::int32_t nMin, std::int32_t nMax,
                                 bool bStrict) {
    const std::string_view t = SkipSpacesAndTabs(text.substr(0, kIntFieldChars));
    if (t.empty()) {
        return {bStrict ? IntFieldVerdict::Invalid : IntFieldVerdict::Quiet, false, 0};
    }
    if (!bStrict && (t == "+" || (t == "-" && nMin < 0))) {
        return {IntFieldVerdict::Quiet, false, 0};
    }
    const StrtolResult r = Strtol32(t);
    // strtol's 0 is ambiguous: it is a number only when the text starts with the digit.
    if (r.nValue == 0 && t[0] != '0') {
        return {IntFieldVerdict::Invalid, false, 0};
    }
    if (!std::all_of(t.begin() + std::ptrdiff_t(r.nEnd), t.end(), IsSpaceOrTab)) {
        return {IntFieldVerdict::Invalid, false, 0};
    }
    const bool bInRange = nMin <= r.nValue && r.nValue <= nMax;
    return {bInRange ? IntFieldVerdict::Valid : IntFieldVerdict::OutOfRange, true, r.nValue};
}

DecimalState RunDecimalAutomaton(std::string_view text) {
    enum State { kStart, kSign, kInteger, kFraction, kError };
    State state = kStart;
    for (const char c : text) {
        const bool bDigit = IsDigit(c);
        switch (state) {
        case kStart:
            state = c == '.' ? kFraction : c == '-' ? kSign : bDigit ? kInteger : kError;
            break;
        case kSign:
        case kInteger:
            state = c == '.' ? kFraction : bDigit ? kInteger : kError;
            break;
        case kFraction:
            state = bDigit ? kFraction : kError;
            break;
        case kError:
            return kDecimalError;
        }
    }
    switch (state) {
    case kSign:
        return kDecimalSign;
    case kInteger:
        return kDecimalInteger;
    case kFraction:
        return kDecimalFraction;
    default:
        return kDecimalError;
    }
}

double DecimalTextValue(std::string_view text) {
    double dValue = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), dValue);
    (void)ptr;
    if (ec == std::errc::invalid_argument) {
        return 0.0; // ".", "-." and "-" hold no digit
    }
    if (ec == std::errc::result_out_of_range) {
        // atof's answers: an infinity for a huge value, 0 for a tiny one.
        const bool bNegative = !text.empty() && text[0] == '-';
        const std::string_view whole = text.substr(0, text.find('.'));
        const bool bHuge = whole.find_first_of("123456789") != std::string_view::npos;
        const double dMagnitude = bHuge ? std::numeric_limits<double>::infinity() : 0.0;
        return bNegative ? -dMagnitude : dMagnitude;
    }
    return dValue;
}

std::string TrimFractionZeros(std::string text) {
    std::reverse(text.begin(), text.end());
    const std::size_t p = text.find('.');
    if (p != std::string::npos && p > 0) {
        const std::size_t q = text.find_first_of("123456789");
        if (q == std::string::npos) {
            return "0";
        }
        // Before the first significant digit: only zeros; if that reaches past the point,
        // the point goes too.
        const std::size_t nBlank = q < p ? q : p + 1;
        std::fill_n(text.begin(), nBlank, ' ');
    }
    std::reverse(text.begin(), text.end());
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string ShortLimitText(double dLimit) {
    // Fixed nine decimals, whatever locale the host has set.
    char buf[std::numeric_limits<double>::max_exponent10 + 32];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, dLimit, std::chars_format::fixed, 9);
    if (ec != std::errc()) {
        return std::string();
    }
    return TrimFractionZeros(std::string(buf, end));
}

} // namespace zev
