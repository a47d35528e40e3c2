// Checks of the SMPTE time code exports, shared by the native tests and those under Wine: a
// walk over every frame of a span against the plain reference, the table of known values, and
// the table of every refusal with its outputs left untouched.
#pragma once

#include <climits>
#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <zevuraz/smpte.h>

#include "smpte_reference.h"

namespace smptecheck {

using smpteref::Label;
using smpteref::Rate;

// Compares field by field, because a plain C struct has no equality operator. The sign is compared
// as a number, not as a truth value, so a negative of 2 would not match one of 1.
inline bool Same(const ZEV_SMPTE_TIME& a, const ZEV_SMPTE_TIME& b) {
    return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds &&
           a.frames == b.frames && a.negative == b.negative;
}

// Streams the parts one after another into a single string, so that a failure message can be built
// inside a return statement or passed to SCOPED_TRACE.
template <typename... Parts> std::string Say(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// Prints the raw field values, without zero padding or separators taken from the flags, so that
// labels vxSmpteFormat would refuse can be shown too.
inline std::string Show(const ZEV_SMPTE_TIME& t) {
    return Say("{", t.hours, ", ", t.minutes, ", ", t.seconds, ", ", t.frames, ", ", t.negative,
               "}");
}

// What differs at frame k, whose label the reference counted as l; empty when nothing does.
// Frame k is checked both ways through the label, the text and the word; -k through the label
// and the text; k a day later counted on past 23 hours and wrapped at 24.
inline std::string CheckFrame(const Rate& r, int k, const Label& l, int nDay) {
    // The label must lie within the first 24 hours and the rate must have a 12M word. Otherwise
    // the word check below, or the one that wraps at 24 hours, would report a difference where the
    // exports are right.
    const int n = r.nNum, d = r.nDen, fl = r.nFlags;
    const ZEV_SMPTE_TIME want{l.h, l.m, l.s, l.f, 0};
    ZEV_SMPTE_TIME got{};
    int back = 0;
    unsigned bits = 0;
    // Room for the longest label at these rates: a sign, ten digits of hours, two fields of two
    // digits, three digits of frames, three separators and the terminator make 22.
    char text[32];
    if (!vxSmpteFromFrame(k, n, d, fl, &got) || !Same(got, want)) {
        return Say("label ", Show(got), ", counted ", Show(want));
    }
    // Starts from the counted label rather than from got, so each direction is held against the
    // reference and not merely against the other.
    if (!vxSmpteToFrame(&want, n, d, fl, &back) || back != k) {
        return Say("frame of the label ", back);
    }
    const std::string t = smpteref::Text(l, r, false);
    // The return value is the text's length without the terminator. Both it and the characters
    // must agree with the reference text.
    if (vxSmpteFormat(&want, fl, text, sizeof text) != static_cast<int>(t.size()) || t != text) {
        return Say("text ", text, ", counted ", t);
    }
    if (!vxSmpteParse(t.c_str(), n, d, fl, &got) || !Same(got, want)) {
        return Say("parsed ", Show(got));
    }
    if (!vxSmpteTo12M(&want, n, d, fl, &bits) || bits != smpteref::Word(l, r)) {
        return Say("word ", bits, ", counted ", smpteref::Word(l, r));
    }
    // Decodes the bits that were just found equal to the reference word, so a failure here lies in
    // the decoding alone.
    if (!vxSmpteFrom12M(bits, n, d, fl, &got) || !Same(got, want)) {
        return Say("label of the word ", Show(got));
    }

    // Adding a whole day of frames may change nothing but the hours. With 29.97 drop-frame, frame
    // 1800 is 00:01:00;02, and frame 2589408 + 1800 must be 24:01:00;02.
    ZEV_SMPTE_TIME later = want;
    later.hours += 24;
    if (!vxSmpteFromFrame(k + nDay, n, d, fl, &got) || !Same(got, later) ||
        !vxSmpteToFrame(&later, n, d, fl, &back) || back != k + nDay) {
        return Say("a day later ", Show(got), ", frame back ", back);
    }
    // With the 24 hour flag the same frame must come back to the first day's label, which is why
    // it is compared with want and not with later.
    if (!vxSmpteFromFrame(k + nDay, n, d, fl | ZEV_SMPTE_24HOUR, &got) || !Same(got, want)) {
        return Say("a day later, wrapped ", Show(got));
    }

    // -0 is the same int as 0, so the frame number cannot carry the sign that the negative checks
    // below expect.
    if (k == 0) {
        return {};
    }
    // Without this flag a frame below zero and a label with its sign set are both refused, so
    // every call on the negative side needs it.
    const int neg = fl | ZEV_SMPTE_NEGATIVE;
    ZEV_SMPTE_TIME minus = want;
    minus.negative = 1;
    if (!vxSmpteFromFrame(-k, n, d, neg, &got) || !Same(got, minus)) {
        return Say("label of -k ", Show(got));
    }
    if (!vxSmpteToFrame(&minus, n, d, neg, &back) || back != -k) {
        return Say("frame of the negative label ", back);
    }
    // The text of -k has the same digits as that of k with a minus in front: the fields hold
    // magnitudes and the sign stands apart, as in -1800 and -00:01:00;02.
    const std::string tm = smpteref::Text(l, r, true);
    if (vxSmpteFormat(&minus, neg, text, sizeof text) != static_cast<int>(tm.size()) ||
        tm != text) {
        return Say("negative text ", text);
    }
    if (!vxSmpteParse(tm.c_str(), n, d, neg, &got) || !Same(got, minus)) {
        return Say("parsed negative ", Show(got));
    }
    // The flag permits the sign here, so a refusal shows that the word itself has no place for
    // one. Success is the failure in this check.
    if (vxSmpteTo12M(&minus, n, d, neg, &bits)) {
        return "a word for a negative label";
    }
    return {};
}

// nFrames frames from nFromHour:00:00:00 on; stops at the first that differs.
inline void WalkLabels(const Rate& r, int nFromHour, int nFrames) {
    // The day's length comes from the reference's frames per hour, so it is shorter with
    // drop-frame: 24 * 107892 = 2589408 at 29.97, against 24 * 108000 = 2592000 at 30.
    const int nDay = 24 * smpteref::FramesPerHour(r);
    Label l;
    l.h = nFromHour;
    // Every hour starts on a label with no minutes, seconds or frames, even with drop-frame, so
    // multiplying gives the frame of the first label exactly.
    int k = nFromHour * smpteref::FramesPerHour(r);
    // The frame number and the reference label advance together, one step each. The label is thus
    // counted up rather than computed from k, and the two must never get out of step. The span has
    // to end before 24:00:00:00, as CheckFrame requires.
    for (int i = 0; i < nFrames; ++i, ++k, l.Next(r)) {
        const std::string why = CheckFrame(r, k, l, nDay);
        if (!why.empty()) {
            // ADD_FAILURE does not end the test, so only this walk stops and the caller may go on
            // to other rates. Without the return, one fault could be reported for every later
            // frame.
            ADD_FAILURE() << r.pszName << ", frame " << k << ": " << why;
            return;
        }
    }
}

constexpr int DF = ZEV_SMPTE_DROPFRAME;
constexpr int NEG = ZEV_SMPTE_NEGATIVE;
constexpr int H24 = ZEV_SMPTE_24HOUR;
// It cannot clash with a real word, since its unit digits of F are not decimal.
constexpr unsigned kNoWord = 0xFFFFFFFFu; // the time has no word: To12M refuses it

// Frame -> label -> text -> label -> frame (nBack, which differs only where hours wrap), and
// the label's word both ways.
struct KnownValue {
    // The rate is a fraction that need not be in lowest terms: 60000/2002 has a row that expects
    // the same results as 30000/1001.
    int nNum, nDen, nFlags, nFrame;
    const char* pszText;
    // Two decimal digits per byte, from the low byte up: hours, minutes, seconds, frames, with
    // 0x40000000 marking drop-frame. 23:59:59;29 is 0x69595923, its top byte being 0x29 + 0x40. At
    // 50 and 60 the frames byte counts pairs and a separate bit marks the odd frame: frame 49 at
    // 50 is pair 24 plus bit 7, and frame 59 at 60 is pair 29 plus bit 23.
    unsigned word;
    // For example, 2589408 + 1800 with the 24 hour flag reads 00:01:00;02, which leads back to
    // 1800 because the label no longer knows its day.
    int nBack;
};

// Drop-frame at 29.97 skips labels 00 and 01 at the start of each minute not divisible by ten, so
// frame 1800 is 00:01:00;02. Ten minutes hold 10 * 1800 - 9 * 2 = 17982 frames and an hour 6 *
// 17982 = 107892. At 59.94 four labels are skipped, giving 36000 - 36 = 35964 for ten minutes. The
// INT_MAX and INT_MIN rows guard against overflow, above all when INT_MIN is negated.
inline constexpr KnownValue kKnownValues[] = {
    {30000, 1001, DF, 1799, "00:00:59;29", 0x69590000u, 1799},
    {30000, 1001, DF, 1800, "00:01:00;02", 0x42000100u, 1800},
    {30000, 1001, DF, 17981, "00:09:59;29", 0x69590900u, 17981},
    {30000, 1001, DF, 17982, "00:10:00;00", 0x40001000u, 17982},
    {30000, 1001, DF, 107892, "01:00:00;00", 0x40000001u, 107892},
    {30000, 1001, DF, 2589407, "23:59:59;29", 0x69595923u, 2589407},
    {30000, 1001, DF, 2589408, "24:00:00;00", kNoWord, 2589408},
    {30000, 1001, DF | H24, 2589408, "00:00:00;00", 0x40000000u, 0},
    {30000, 1001, DF | H24, 2589408 + 1800, "00:01:00;02", 0x42000100u, 1800},
    {30000, 1001, DF | NEG, -1, "-00:00:00;01", kNoWord, -1},
    {30000, 1001, DF | NEG, -1800, "-00:01:00;02", kNoWord, -1800},
    {30000, 1001, DF | NEG | H24, -2589408, "-00:00:00;00", kNoWord, 0},
    {30000, 1001, DF | NEG | H24, -2589409, "-00:00:00;01", kNoWord, -1},
    {30000, 1001, DF, INT_MAX, "19904:00:42;19", kNoWord, INT_MAX},
    {30000, 1001, DF | NEG, INT_MIN, "-19904:00:42;20", kNoWord, INT_MIN},
    {60000, 2002, DF, 1800, "00:01:00;02", 0x42000100u, 1800},
    {60000, 1001, DF, 3599, "00:00:59;59", 0x69D90000u, 3599},
    {60000, 1001, DF, 3600, "00:01:00;04", 0x42000100u, 3600},
    {60000, 1001, DF, 35964, "00:10:00;00", 0x40001000u, 35964},
    {60000, 1001, DF, 215784, "01:00:00;00", 0x40000001u, 215784},
    {60000, 1001, DF, INT_MAX, "9952:00:21;19", kNoWord, INT_MAX},
    {60000, 1001, DF | NEG, INT_MIN, "-9952:00:21;20", kNoWord, INT_MIN},
    {30, 1, 0, 1800, "00:01:00:00", 0x00000100u, 1800},
    {30, 1, 0, 2591999, "23:59:59:29", 0x29595923u, 2591999},
    {30, 1, 0, 100 * 3600 * 30, "100:00:00:00", kNoWord, 100 * 3600 * 30},
    {30, 1, H24, 100 * 3600 * 30 + 1, "04:00:00:01", 0x01000004u, 4 * 3600 * 30 + 1},
    {30, 1, 0, INT_MAX, "19884:06:28:07", kNoWord, INT_MAX},
    {30, 1, NEG, INT_MIN, "-19884:06:28:08", kNoWord, INT_MIN},
    {30, 1, NEG | H24, INT_MIN, "-12:06:28:08", kNoWord, -(12 * 108000 + 6 * 1800 + 28 * 30 + 8)},
    {25, 1, 0, 90061, "01:00:02:11", 0x11020001u, 90061},
    {24000, 1001, 0, 86400, "01:00:00:00", 0x00000001u, 86400},
    {50, 1, 0, 49, "00:00:00:49", 0x24000080u, 49},
    {50, 1, 0, 50, "00:00:01:00", 0x00010000u, 50},
    {60, 1, 0, 59, "00:00:00:59", 0x29800000u, 59},
    {1, 2, 0, 3661, "01:01:01:00", 0x00010101u, 3661},
    {48, 1, 0, 47, "00:00:00:47", kNoWord, 47},
    {100, 1, 0, 99, "00:00:00:99", kNoWord, 99},
    {120, 1, 0, 119, "00:00:00:119", kNoWord, 119},
    {120, 1, 0, 239, "00:00:01:119", kNoWord, 239},
};

inline void CheckKnownValues() {
    for (const KnownValue& v : kKnownValues) {
        // Names the row in every failure below it, as the checks themselves print only values.
        SCOPED_TRACE(Say(v.nNum, "/", v.nDen, " flags ", v.nFlags, " frame ", v.nFrame));
        ZEV_SMPTE_TIME tc{}, parsed{}, fromWord{};
        // Fatal, because the later steps read tc. A failure here leaves the function, so the
        // remaining rows are not run.
        ASSERT_EQ(vxSmpteFromFrame(v.nFrame, v.nNum, v.nDen, v.nFlags, &tc), 1);
        char text[32];
        EXPECT_EQ(vxSmpteFormat(&tc, v.nFlags, text, sizeof text),
                  static_cast<int>(std::strlen(v.pszText)));
        EXPECT_STREQ(text, v.pszText);
        // Reads the table's text and not the buffer just written, so a formatting fault does not
        // also show up as a parsing one.
        EXPECT_EQ(vxSmpteParse(v.pszText, v.nNum, v.nDen, v.nFlags, &parsed), 1);
        EXPECT_TRUE(Same(parsed, tc)) << Show(parsed) << " " << Show(tc);
        int back = 0;
        EXPECT_EQ(vxSmpteToFrame(&tc, v.nNum, v.nDen, v.nFlags, &back), 1);
        EXPECT_EQ(back, v.nBack);
        // Starting from kNoWord lets the comparison below serve both kinds of row: a written word
        // must equal v.word, and a refusal must leave the start value in place.
        unsigned bits = kNoWord;
        // The comparison yields 0 or 1, so the export must return exactly 1 for success.
        EXPECT_EQ(vxSmpteTo12M(&tc, v.nNum, v.nDen, v.nFlags, &bits), v.word != kNoWord);
        EXPECT_EQ(bits, v.word);
        if (v.word != kNoWord) {
            EXPECT_EQ(vxSmpteFrom12M(v.word, v.nNum, v.nDen, v.nFlags, &fromWord), 1);
            EXPECT_TRUE(Same(fromWord, tc)) << Show(fromWord);
        }
    }
}

// Texts read as other forms of a label than the one vxSmpteFormat writes.
struct OtherText {
    // Goes through vxSmpteParse only. Formatting the result would give the usual form and not this
    // text.
    const char* pszText;
    int nNum, nDen, nFlags;
    ZEV_SMPTE_TIME tc;
};

// A full stop may stand for the drop-frame semicolon, and hours may have any number of leading
// zeros, since their value is what counts, even against the 24 hour limit. Minus zero keeps its
// sign. The INT_MAX row shows that parsing accepts hours whose frame number would not fit an int.
inline constexpr OtherText kOtherTexts[] = {
    {"00:01:00.02", 30000, 1001, DF, {0, 1, 0, 2, 0}},
    {"001:00:00:00", 30, 1, 0, {1, 0, 0, 0, 0}},
    {"0000000000023:59:59:29", 30, 1, H24, {23, 59, 59, 29, 0}},
    {"-00:00:00:00", 30, 1, NEG, {0, 0, 0, 0, 1}},
    {"2147483647:00:00:00", 30, 1, 0, {INT_MAX, 0, 0, 0, 0}},
};

inline void CheckOtherTexts() {
    for (const OtherText& o : kOtherTexts) {
        ZEV_SMPTE_TIME tc{};
        // The row's text is added to the message here, so no trace is needed, and a failure does
        // not keep later rows from running.
        EXPECT_EQ(vxSmpteParse(o.pszText, o.nNum, o.nDen, o.nFlags, &tc), 1) << o.pszText;
        EXPECT_TRUE(Same(tc, o.tc)) << o.pszText << ": " << Show(tc);
    }
}

// Sentinels that a refusing call must leave as they are.
constexpr ZEV_SMPTE_TIME kUntouched{77, 77, 77, 77, 77};
// Not zero, so that a refusing call which clears its output is noticed as well as one which writes
// a result.
constexpr int kUntouchedFrame = 0x5A5A5A5A;
constexpr unsigned kUntouchedBits = 0xA5A5A5A5u;

// Rates and flags that each export taking a rate must refuse, whatever else it is given.
struct BadRate {
    int nNum, nDen, nFlags;
};

// Both parts must be above zero, so -30/-1 is not taken as 30. The highest rate is 120: 241/2 is
// 120.5 and fails. Drop-frame is refused at 30000/1000, which is exactly 30, and at 119.88. The
// last rows set flag bits that have no meaning, alone or beside valid ones.
inline constexpr BadRate kBadRates[] = {
    {0, 1, 0},   {30, 0, 0},         {-30, 1, 0},
    {30, -1, 0}, {-30, -1, 0},       {121, 1, 0},
    {241, 2, 0}, {INT_MAX, 1, 0},    {30, 1, DF},
    {25, 1, DF}, {24000, 1001, DF},  {30000, 1000, DF},
    {60, 1, DF}, {120000, 1001, DF}, {30, 1, 8},
    {30, 1, -1}, {30, 1, INT_MIN},   {30000, 1001, DF | 16},
};

// A label refused at its rate and flags, by to-frame and to-12M alike.
struct BadLabel {
    // Each label breaks one rule for its rate and flags, so a failing row points at the rule.
    ZEV_SMPTE_TIME tc;
    int nNum, nDen, nFlags;
};

// Frames run from 0 to one below the rounded rate, so 24 is too many at 24000/1001. The sign must
// be exactly 0 or 1, and 1 needs its flag. Skipped drop-frame labels are refused and not moved to
// the next valid one: 00:01:00;01 at 29.97, and up to ;03 in such a minute at 59.94.
inline constexpr BadLabel kBadLabels[] = {
    {{0, 60, 0, 0, 0}, 30, 1, 0},        {{0, 0, 60, 0, 0}, 30, 1, 0},
    {{0, 0, 0, 30, 0}, 30, 1, 0},        {{0, 0, 0, 25, 0}, 25, 1, 0},
    {{0, 0, 0, 24, 0}, 24000, 1001, 0},  {{0, 0, 0, 120, 0}, 120, 1, 0},
    {{0, 0, 0, -1, 0}, 30, 1, 0},        {{0, 0, -1, 0, 0}, 30, 1, 0},
    {{0, -1, 0, 0, 0}, 30, 1, 0},        {{-1, 0, 0, 0, 0}, 30, 1, 0},
    {{INT_MIN, 0, 0, 0, 0}, 30, 1, NEG}, {{0, 0, 0, 1, 1}, 30, 1, 0},
    {{0, 0, 0, 1, 2}, 30, 1, NEG},       {{0, 0, 0, 1, -1}, 30, 1, NEG},
    {{24, 0, 0, 0, 0}, 30, 1, H24},      {{0, 1, 0, 0, 0}, 30000, 1001, DF},
    {{0, 1, 0, 1, 0}, 30000, 1001, DF},  {{1, 59, 0, 1, 0}, 30000, 1001, DF},
    {{0, 1, 0, 0, 0}, 60000, 1001, DF},  {{0, 1, 0, 3, 0}, 60000, 1001, DF},
    {{23, 9, 0, 2, 0}, 60000, 1001, DF},
};

// Labels to-frame refuses beyond the above: their frame numbers lie outside the int range.
inline constexpr BadLabel kBeyondInt[] = {
    {{19884, 6, 28, 8, 0}, 30, 1, 0},         {{19884, 6, 28, 9, 1}, 30, 1, NEG},
    {{19904, 0, 42, 20, 0}, 30000, 1001, DF}, {{INT_MAX, 59, 59, 29, 0}, 30, 1, 0},
    {{INT_MAX, 59, 59, 29, 1}, 30, 1, NEG},
};

// Labels to-12M refuses beyond the above: no word holds them.
inline constexpr BadLabel kNoWordFor[] = {
    {{0, 0, 0, 1, 1}, 30, 1, NEG}, {{0, 0, 0, 0, 1}, 30, 1, NEG}, {{24, 0, 0, 0, 0}, 30, 1, 0},
    {{0, 0, 0, 0, 0}, 31, 1, 0},   {{0, 0, 0, 0, 0}, 48, 1, 0},   {{0, 0, 0, 0, 0}, 100, 1, 0},
    {{0, 0, 0, 0, 0}, 120, 1, 0},
};

struct BadText {
    // Refused by vxSmpteParse either for its form or because the label it spells does not exist at
    // the rate.
    const char* pszText;
    int nNum, nDen, nFlags;
};

// Hours need two digits or more, minutes and seconds exactly two. Frames take two, or three from
// 100 up, so 099 fails at 120 although 119 is read. Nothing may precede or follow the label, not
// even a space. 2147483648 is one past INT_MAX and must not wrap round. The last row holds bytes
// above 127, which are negative where char is signed and must not pass as digits.
inline constexpr BadText kBadTexts[] = {
    {"", 30, 1, 0},
    {"00:00:00", 30, 1, 0},
    {"00:00:00:", 30, 1, 0},
    {"00:00", 30, 1, 0},
    {"0:00:00:00", 30, 1, 0},
    {":00:00:00", 30, 1, 0},
    {"00:0:00:00", 30, 1, 0},
    {"00:000:00:00", 30, 1, 0},
    {"00:00:0:00", 30, 1, 0},
    {"00:00:00:0", 30, 1, 0},
    {"00:00:00:000", 30, 1, 0},
    {"00:00:00:099", 120, 1, 0},
    {"00:00:00:1190", 120, 1, 0},
    {"00:00:00:00 ", 30, 1, 0},
    {" 00:00:00:00", 30, 1, 0},
    {"00:00:00:00x", 30, 1, 0},
    {"00:00:00:00:00", 30, 1, 0},
    {"00: 00:00:00", 30, 1, 0},
    {"00:00:00;00", 30, 1, 0},
    {"00:00:00.00", 30, 1, 0},
    {"00:00:00:00", 30000, 1001, DF},
    {"00:00;00;00", 30000, 1001, DF},
    {"00.00:00;00", 30000, 1001, DF},
    {"00:00:00,00", 30000, 1001, DF},
    {"00-00-00-00", 30, 1, 0},
    {"+00:00:00:00", 30, 1, 0},
    {"-00:00:00:01", 30, 1, 0},
    {"--00:00:00:01", 30, 1, NEG},
    {"-", 30, 1, NEG},
    {"00:60:00:00", 30, 1, 0},
    {"00:00:60:00", 30, 1, 0},
    {"00:00:00:30", 30, 1, 0},
    {"00:00:00:24", 24000, 1001, 0},
    {"00:00:00:100", 100, 1, 0},
    {"00:01:00;00", 30000, 1001, DF},
    {"00:01:00.01", 30000, 1001, DF},
    {"00:21:00;03", 60000, 1001, DF},
    {"24:00:00:00", 30, 1, H24},
    {"2147483648:00:00:00", 30, 1, 0},
    {"99999999999999999999:00:00:00", 30, 1, 0},
    {"0x:00:00:00", 30, 1, 0},
    {"\xB2\xB3:00:00:00", 30, 1, 0},
};

struct BadWord {
    // Stray bits and digits out of range must lead to a refusal, not be masked off or carried into
    // the next field.
    unsigned bits;
    int nNum, nDen, nFlags;
};

// A pair at 59.94 is doubled before the drop-frame rule applies: pair 1 with the odd bit is 1 * 2
// + 1 = 3, which is skipped. The bit marking the odd frame is bit 7 at 50 and bit 23 at 60, so
// each is refused at the other rate.
inline constexpr BadWord kBadWords[] = {
    {0x40000000u, 30, 1, 0},        // drop-frame bit without the flag
    {0x00000000u, 30000, 1001, DF}, // the flag without the bit
    {0x0A000000u, 30, 1, 0},        // frame units not decimal
    {0x000A0000u, 30, 1, 0},        // second units
    {0x00000A00u, 30, 1, 0},        // minute units
    {0x0000000Au, 30, 1, 0},        // hour units
    {0x0F000000u, 30, 1, 0},        // frame units F
    {0x00600000u, 30, 1, 0},        // second tens 6
    {0x00006000u, 30, 1, 0},        // minute tens 6
    {0x00000024u, 30, 1, 0},        // hours 24
    {0x00000030u, 30, 1, 0},        // hours 30
    {0x30000000u, 30, 1, 0},        // frames 30
    {0x25000000u, 25, 1, 0},        // frames 25
    {0x24000000u, 24000, 1001, 0},  // frames 24
    {0x30000000u, 60, 1, 0},        // pair 30: frames 60
    {0x25000000u, 50, 1, 0},        // pair 25: frames 50
    {0x80000000u, 30, 1, 0},        // bit 31
    {0x00008000u, 30, 1, 0},        // bit 15
    {0x00000080u, 30, 1, 0},        // bit 7 where it is no field bit
    {0x00800000u, 30, 1, 0},        // bit 23 where it is no field bit
    {0x00800000u, 50, 1, 0},        // bit 23 at 50
    {0x00000080u, 60, 1, 0},        // bit 7 at 60
    {0x00000040u, 30, 1, 0},        // bit 6
    {0x40000100u, 30000, 1001, DF}, // 00:01:00;00, skipped
    {0x41000100u, 30000, 1001, DF}, // 00:01:00;01, skipped
    {0x40000100u, 60000, 1001, DF}, // 00:01:00;00 at 59.94
    {0x41800100u, 60000, 1001, DF}, // pair 1, odd: 00:01:00;03, skipped
    {0x00000000u, 31, 1, 0},        // no word at this rate
    {0x00000000u, 48, 1, 0},        {0x00000000u, 120, 1, 0},
};

struct BadFormat {
    ZEV_SMPTE_TIME tc;
    int nFlags;
    // Signed, so that sizes below zero can be tried. It must not exceed the 32 bytes of the buffer
    // in CheckRefusals.
    int nSize;
};

// The size must cover the terminator: 00:00:00:00 has 11 characters and needs 12, while three
// digits of hours or a minus raise that to 13. With no rate to go by, the frames limit is that of
// the highest rate, so 119 is written and 120 refused.
inline constexpr BadFormat kBadFormats[] = {
    {{0, 0, 0, 0, 0}, 0, 0},     {{0, 0, 0, 0, 0}, 0, -1},   {{0, 0, 0, 0, 0}, 0, INT_MIN},
    {{0, 0, 0, 0, 0}, 0, 11}, // the text's length: no room for the terminator
    {{100, 0, 0, 0, 0}, 0, 12},  {{0, 0, 0, 0, 1}, NEG, 12}, {{0, 0, 0, 0, 1}, 0, 32},
    {{0, 0, 0, 0, 2}, NEG, 32},  {{0, 60, 0, 0, 0}, 0, 32},  {{0, 0, 60, 0, 0}, 0, 32},
    {{0, 0, 0, 120, 0}, 0, 32},  {{0, 0, 0, -1, 0}, 0, 32},  {{-1, 0, 0, 0, 0}, 0, 32},
    {{24, 0, 0, 0, 0}, H24, 32}, {{0, 0, 0, 0, 0}, 8, 32},   {{0, 0, 0, 0, 0}, -1, 32},
};

inline void CheckRefusals() {
    // These three outputs serve all the calls below and are not reset in between. Once a call has
    // written to one, every later untouched() fails as well, so the first failure is the one to
    // look at.
    ZEV_SMPTE_TIME tc = kUntouched;
    int frame = kUntouchedFrame;
    unsigned bits = kUntouchedBits;
    const ZEV_SMPTE_TIME zero{0, 0, 0, 0, 0};
    // Captures by reference, so each call sees the outputs as they are at that moment.
    auto untouched = [&] {
        return Same(tc, kUntouched) && frame == kUntouchedFrame && bits == kUntouchedBits;
    };

    for (const BadRate& b : kBadRates) {
        SCOPED_TRACE(Say(b.nNum, "/", b.nDen, " flags ", b.nFlags));
        EXPECT_EQ(vxSmpteFromFrame(0, b.nNum, b.nDen, b.nFlags, &tc), 0);
        EXPECT_EQ(vxSmpteToFrame(&zero, b.nNum, b.nDen, b.nFlags, &frame), 0);
        // The separator follows the drop-frame flag, so the text is well formed and only the rate
        // or the flags can be the reason for the refusal.
        const char* pszZero = (b.nFlags & DF) != 0 ? "00:00:00;00" : "00:00:00:00";
        EXPECT_EQ(vxSmpteParse(pszZero, b.nNum, b.nDen, b.nFlags, &tc), 0);
        EXPECT_EQ(vxSmpteTo12M(&zero, b.nNum, b.nDen, b.nFlags, &bits), 0);
        // Likewise the word's drop-frame bit agrees with the flag. A mismatch would be refused
        // even at a good rate and would hide what this row tests.
        const unsigned zeroWord = (b.nFlags & DF) != 0 ? 0x40000000u : 0u;
        EXPECT_EQ(vxSmpteFrom12M(zeroWord, b.nNum, b.nDen, b.nFlags, &tc), 0);
        EXPECT_TRUE(untouched());
    }

    // A frame below zero needs the negative flag, and the 24 hour flag does not stand in for it by
    // wrapping -1 to the end of the day. Writes to tc by these calls show at the next untouched().
    EXPECT_EQ(vxSmpteFromFrame(-1, 30, 1, 0, &tc), 0);
    EXPECT_EQ(vxSmpteFromFrame(INT_MIN, 30, 1, H24, &tc), 0);
    EXPECT_EQ(vxSmpteFromFrame(-1, 30000, 1001, DF | H24, &tc), 0);

    for (const BadLabel& b : kBadLabels) {
        SCOPED_TRACE(Say(Show(b.tc), " at ", b.nNum, "/", b.nDen, " flags ", b.nFlags));
        EXPECT_EQ(vxSmpteToFrame(&b.tc, b.nNum, b.nDen, b.nFlags, &frame), 0);
        EXPECT_EQ(vxSmpteTo12M(&b.tc, b.nNum, b.nDen, b.nFlags, &bits), 0);
        EXPECT_TRUE(untouched());
    }
    // The first row is one frame past the range: INT_MAX at 30 is 19884:06:28:07, so 28:08 would
    // be 2147483648. On the negative side INT_MIN is 28:08, and 28:09 is one too far.
    for (const BadLabel& b : kBeyondInt) {
        EXPECT_EQ(vxSmpteToFrame(&b.tc, b.nNum, b.nDen, b.nFlags, &frame), 0) << Show(b.tc);
        EXPECT_TRUE(untouched());
    }
    // Only the conversion to a word is tried, since these labels are otherwise valid: 24:00:00:00
    // at 30 has a frame number, but its hours do not fit the word.
    for (const BadLabel& b : kNoWordFor) {
        EXPECT_EQ(vxSmpteTo12M(&b.tc, b.nNum, b.nDen, b.nFlags, &bits), 0)
            << Show(b.tc) << " at " << b.nNum << "/" << b.nDen;
        EXPECT_TRUE(untouched());
    }
    for (const BadText& b : kBadTexts) {
        EXPECT_EQ(vxSmpteParse(b.pszText, b.nNum, b.nDen, b.nFlags, &tc), 0)
            << "\"" << b.pszText << "\" at " << b.nNum << "/" << b.nDen << " flags " << b.nFlags;
        EXPECT_TRUE(untouched());
    }
    for (const BadWord& b : kBadWords) {
        EXPECT_EQ(vxSmpteFrom12M(b.bits, b.nNum, b.nDen, b.nFlags, &tc), 0)
            << std::hex << b.bits << std::dec << " at " << b.nNum << "/" << b.nDen;
        EXPECT_TRUE(untouched());
    }
    for (const BadFormat& b : kBadFormats) {
        char text[32];
        // Filled afresh for each row, so one bad write does not spoil the rows after it.
        std::memset(text, '#', sizeof text);
        EXPECT_EQ(vxSmpteFormat(&b.tc, b.nFlags, text, b.nSize), 0)
            << Show(b.tc) << " flags " << b.nFlags << " size " << b.nSize;
        // Compares all 32 bytes and not a C string, so a lone terminator or a half-written label
        // is caught too.
        EXPECT_EQ(std::string(text, sizeof text), std::string(sizeof text, '#')) << Show(b.tc);
    }

    // Null pointers, each in turn.
    char text[32] = "#";
    // One pointer is null in each call and the other arguments are valid, so the null alone must
    // cause the refusal.
    EXPECT_EQ(vxSmpteFromFrame(0, 30, 1, 0, nullptr), 0);
    EXPECT_EQ(vxSmpteToFrame(nullptr, 30, 1, 0, &frame), 0);
    EXPECT_EQ(vxSmpteToFrame(&zero, 30, 1, 0, nullptr), 0);
    EXPECT_EQ(vxSmpteFormat(nullptr, 0, text, sizeof text), 0);
    EXPECT_EQ(vxSmpteFormat(&zero, 0, nullptr, 32), 0);
    EXPECT_EQ(vxSmpteParse(nullptr, 30, 1, 0, &tc), 0);
    EXPECT_EQ(vxSmpteParse("00:00:00:00", 30, 1, 0, nullptr), 0);
    EXPECT_EQ(vxSmpteTo12M(nullptr, 30, 1, 0, &bits), 0);
    EXPECT_EQ(vxSmpteTo12M(&zero, 30, 1, 0, nullptr), 0);
    EXPECT_EQ(vxSmpteFrom12M(0, 30, 1, 0, nullptr), 0);
    // Covers the calls above that had one null and one real output: the real one must not have
    // been written before the null was noticed.
    EXPECT_TRUE(untouched());
    EXPECT_STREQ(text, "#");
}

} // namespace smptecheck
