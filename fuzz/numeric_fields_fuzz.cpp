// The readers of the integer and decimal fields against the C library's own conversions,
// and the short limit texts against the value they stand for. Input layout: bytes 0-3 and
// 4-7 the integer range (little-endian), byte 8 bit 0 the strict flag, bytes 9-16 a double
// for the limit text; the rest is the field's text, up to its first zero byte.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogs/numeric_text.h"

namespace {

constexpr std::size_t kHeader = 17;

void Check(bool bOk) {
    if (!bOk) {
        std::abort();
    }
}

std::int32_t ReadInt32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return static_cast<std::int32_t>(v);
}

void CheckInteger(const std::string& text, std::int32_t nMin, std::int32_t nMax, bool bStrict) {
    const zev::IntFieldReading r = zev::ReadIntFieldText(text, nMin, nMax, bStrict);
    const std::string seen = text.substr(0, zev::kIntFieldChars);
    const std::size_t start = std::min(seen.find_first_not_of(" \t"), seen.size());
    const std::string t = seen.substr(start);
    if (!r.bHasValue) {
        Check(r.verdict == zev::IntFieldVerdict::Quiet ||
              r.verdict == zev::IntFieldVerdict::Invalid);
        Check(r.verdict != zev::IntFieldVerdict::Quiet || !bStrict);
        return;
    }
    // A number: strtoll reads all of it but trailing blanks, and agrees after saturation.
    char* end = nullptr;
    errno = 0;
    const long long nWide = std::strtoll(t.c_str(), &end, 10);
    Check(end != t.c_str());
    Check(std::strspn(end, " \t") == std::strlen(end));
    const long long nSaturated = std::clamp<long long>(nWide, INT32_MIN, INT32_MAX);
    Check(r.nValue == nSaturated);
    Check(r.nValue != 0 || t[0] == '0');
    const bool bInRange = nMin <= r.nValue && r.nValue <= nMax;
    Check(r.verdict == (bInRange ? zev::IntFieldVerdict::Valid : zev::IntFieldVerdict::OutOfRange));
}

void CheckDecimal(const std::string& text) {
    const zev::DecimalState state = zev::RunDecimalAutomaton(text);
    const std::size_t nDigits =
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const std::size_t nPoints = std::count(text.begin(), text.end(), '.');
    const bool bLeadingMinus = !text.empty() && text[0] == '-';
    const bool bWellFormed =
        !text.empty() && nDigits + nPoints + (bLeadingMinus ? 1 : 0) == text.size() && nPoints <= 1;
    Check((state != zev::kDecimalError) == bWellFormed);
    if (state == zev::kDecimalError) {
        return;
    }
    Check((state == zev::kDecimalSign) == (text == "-"));
    Check((state == zev::kDecimalFraction) == (nPoints == 1));
    const double dValue = zev::DecimalTextValue(text);
    const double dReference = nDigits == 0 ? 0.0 : std::strtod(text.c_str(), nullptr);
    Check(dValue == dReference);
}

void CheckLimitText(double dLimit) {
    if (!std::isfinite(dLimit)) {
        return;
    }
    const std::string s = zev::ShortLimitText(dLimit);
    Check(!s.empty());
    // Trimming removes only zeros: the text stands for the value "%.9f" gives.
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.9f", dLimit);
    const double dFixed = std::strtod(fixed, nullptr);
    Check(std::strtod(s.c_str(), nullptr) == dFixed || (s == "0" && dFixed == 0.0));
    const std::size_t point = s.find('.');
    if (point != std::string::npos) {
        Check(s.back() != '0' && s.back() != '.');
        Check(s.size() - point - 1 <= 9);
    }
    Check(s.find_first_of(" ") == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) {
        return 0;
    }
    const std::int32_t nMin = ReadInt32(data);
    const std::int32_t nMax = ReadInt32(data + 4);
    const bool bStrict = (data[8] & 1) != 0;
    double dLimit = 0;
    std::memcpy(&dLimit, data + 9, sizeof dLimit);
    const char* pText = reinterpret_cast<const char*>(data + kHeader);
    const std::string text(pText, strnlen(pText, size - kHeader));

    CheckInteger(text, nMin, nMax, bStrict);
    CheckDecimal(text);
    CheckLimitText(dLimit);
    return 0;
}
