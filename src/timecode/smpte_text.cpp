/*
 * Writes a label as text and reads it back, with the drop-frame flag choosing the last separator
 * both ways. The small readers move the caller's pointer past what they accept, so ParseSmpte
 * chains them in text order. Writing checks ranges without a rate, while reading checks the label
 * against one, so a written text may be refused when read.
 */
#include "timecode/smpte_text.h"

#include <climits>
#include <cstdio>

namespace zev {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Exactly two digits.
bool ReadTwoDigits(const char*& p, int& nValue) {
    // The second character is read only after a first digit, so a terminator stops the read.
    if (!IsDigit(p[0]) || !IsDigit(p[1])) {
        return false;
    }
    nValue = (p[0] - '0') * 10 + (p[1] - '0');
    p += 2;
    return true;
}

// Two or more digits, within the int range.
bool ReadHours(const char*& p, int& nValue) {
    const char* const pStart = p;
    long long value = 0;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        // Tested after each digit, so value itself cannot overflow however long the run.
        if (value > INT_MAX) {
            return false;
        }
    }
    if (p - pStart < 2) {
        return false;
    }
    nValue = static_cast<int>(value);
    return true;
}

// The frames as "%02d" writes them: two digits, or three without a leading zero.
bool ReadFrames(const char*& p, int& nValue) {
    if (!ReadTwoDigits(p, nValue)) {
        return false;
    }
    // "100" reads as 10, then 100; in "012" the 2 stays behind and fails the parser's end test.
    if (IsDigit(*p) && nValue >= 10) {
        nValue = nValue * 10 + (*p - '0');
        ++p;
    }
    return true;
}

} // namespace

std::optional<SmpteText> FormatSmpte(const ZEV_SMPTE_TIME& tc, int nFlags) {
    if (!AreSmpteFlags(nFlags) || !HasSmpteFields(tc, kSmpteMaxNominal, nFlags)) {
        return std::nullopt;
    }
    SmpteText text;
    const char cLast = (nFlags & ZEV_SMPTE_DROPFRAME) != 0 ? ';' : ':';
    text.nLength = std::snprintf(text.sz, sizeof text.sz, "%s%02d:%02d:%02d%c%02d",
                                 tc.negative != 0 ? "-" : "", tc.hours, tc.minutes, tc.seconds,
                                 cLast, tc.frames);
    return text;
}

std::optional<ZEV_SMPTE_TIME> ParseSmpte(const char* pszText, const SmpteRate& rate, int nFlags) {
    const char* p = pszText;
    ZEV_SMPTE_TIME tc{};
    if (*p == '-') {
        tc.negative = 1;
        ++p;
    }
    if (!ReadHours(p, tc.hours) || *p++ != ':' || !ReadTwoDigits(p, tc.minutes) || *p++ != ':' ||
        !ReadTwoDigits(p, tc.seconds)) {
        return std::nullopt;
    }
    // This may step past the terminator, but then bLastFits is false and p is not read again.
    const char cLast = *p++;
    const bool bDropFrame = (nFlags & ZEV_SMPTE_DROPFRAME) != 0;
    const bool bLastFits = bDropFrame ? (cLast == ';' || cLast == '.') : cLast == ':';
    if (!bLastFits || !ReadFrames(p, tc.frames) || *p != '\0' || !IsSmpteLabel(tc, rate, nFlags)) {
        return std::nullopt;
    }
    return tc;
}

} // namespace zev
