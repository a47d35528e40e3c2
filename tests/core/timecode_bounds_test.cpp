#include "timecode/timecode_bounds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using zev::TimeCodeFields;

int IndexAt(const TimeCodeFields& f, int r) {
    return zev::FrameIndexOf(f, r);
}

std::string Show(const TimeCodeFields& f) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%d:%d:%d:%d", f.nHour, f.nMinute, f.nSecond, f.nFrame);
    return sz;
}

TEST(TimeCodeBounds, CorrectFieldPullsTheFieldIntoItsRangeAndTheBounds) {
    struct Case {
        const char* pszWhat;
        int r;
        TimeCodeFields before;
        int nField; // of four
        TimeCodeFields lower, upper;
        bool bTyping;
        TimeCodeFields after;
        bool bRedisplay;
    };
    const TimeCodeFields kTop30 = {99, 59, 59, 29};
    const Case cases[] = {
        {"in range", 30, {0, 7, 1, 0}, 1, {}, kTop30, true, {0, 7, 1, 0}, false},
        {"above the field", 30, {0, 75, 1, 0}, 1, {}, kTop30, true, {0, 59, 1, 0}, true},
        {"below the field", 30, {0, 0, -1, 0}, 2, {}, kTop30, false, {0, 0, 0, 0}, true},
        {"frames at 25", 25, {0, 0, 0, 25}, 3, {}, {99, 59, 59, 24}, false, {0, 0, 0, 24}, true},
        {"hours", 30, {120, 0, 0, 0}, 0, {}, kTop30, true, {99, 0, 0, 0}, true},
        // Upper bound: the bound's value of the field, one less while still above.
        {"upper, one less", 30, {0, 5, 30, 0}, 1, {}, {0, 1, 0, 0}, true, {0, 0, 30, 0}, true},
        {"upper, the bound's", 30, {0, 5, 0, 0}, 1, {}, {0, 1, 0, 0}, true, {0, 1, 0, 0}, true},
        {"upper after range",
         25,
         {0, 0, 75, 10},
         2,
         {},
         {0, 0, 59, 0},
         false,
         {0, 0, 58, 10},
         true},
        // Lower bound, with the single-digit rule (a = 2 <= b = 4: every digit stands).
        {"lower, digit",
         30,
         {0, 0, 1, 0},
         2,
         {0, 0, 20, 0},
         {0, 0, 45, 0},
         true,
         {0, 0, 20, 0},
         false},
        {"lower, not typing",
         30,
         {0, 0, 1, 0},
         2,
         {0, 0, 20, 0},
         {0, 0, 45, 0},
         false,
         {0, 0, 20, 0},
         true},
        {"lower, two digits",
         30,
         {0, 0, 15, 0},
         2,
         {0, 0, 20, 0},
         {0, 0, 45, 0},
         true,
         {0, 0, 20, 0},
         true},
        {"lower, zero",
         30,
         {0, 0, 0, 0},
         2,
         {0, 0, 20, 0},
         {0, 0, 45, 0},
         true,
         {0, 0, 20, 0},
         true},
        {"lower, one more",
         30,
         {0, 0, 1, 5},
         2,
         {0, 0, 20, 10},
         {0, 0, 45, 0},
         true,
         {0, 0, 21, 5},
         false},
        {"at the lower bound",
         30,
         {0, 0, 20, 0},
         2,
         {0, 0, 20, 0},
         {0, 0, 45, 0},
         true,
         {0, 0, 20, 0},
         false},
    };
    for (const Case& c : cases) {
        TimeCodeFields f = c.before;
        const bool b = zev::CorrectField(f, c.nField, 4, c.r, IndexAt(c.lower, c.r),
                                         IndexAt(c.upper, c.r), c.bTyping);
        EXPECT_EQ(Show(f), Show(c.after)) << c.pszWhat;
        EXPECT_EQ(b, c.bRedisplay) << c.pszWhat;
    }
}

// Bounds 50 s to 1 min 10 s straddle the end of the seconds: a = 5 > b = 1, so the digits 2
// to 4 are corrected at once and the others may stand, while the member takes 50 either way.
TEST(TimeCodeBounds, SingleDigitsAcrossAFieldsEnd) {
    for (const int r : {25, 30}) {
        const int nLower = IndexAt({0, 0, 50, 0}, r);
        const int nUpper = IndexAt({0, 1, 10, 0}, r);
        for (int d = 0; d <= 9; ++d) {
            TimeCodeFields f = {0, 0, d, 0};
            const bool b = zev::CorrectField(f, 2, 4, r, nLower, nUpper, true);
            EXPECT_EQ(b, d == 0 || (d >= 2 && d <= 4)) << "digit " << d << " at " << r;
            EXPECT_EQ(f.nSecond, 50);
        }
    }
}

TEST(TimeCodeBounds, CorrectFieldTouchesOnlyItsOwnMember) {
    // Three fields show minutes, seconds and frames: field 0 is the minutes.
    TimeCodeFields f = {3, 75, 80, 40};
    EXPECT_TRUE(zev::CorrectField(f, 0, 3, 30, 0, 1000000, true));
    EXPECT_EQ(Show(f), "3:59:80:40");
    // A field number outside the shown members changes nothing.
    for (const int nField : {-1, 4}) {
        TimeCodeFields g = {0, 75, 0, 0};
        EXPECT_FALSE(zev::CorrectField(g, nField, 4, 30, 0, 10, true));
        EXPECT_EQ(Show(g), "0:75:0:0");
    }
}

TEST(TimeCodeBounds, CarryFieldFallsBackToFinerUnits) {
    const int r = 25;
    const struct {
        int nIndex, nFrom, nBound;
        bool bUp;
        int nField;
    } cases[] = {
        {IndexAt({0, 0, 59, 10}, r), 2, IndexAt({99, 59, 59, 24}, r), true, 2},
        {IndexAt({0, 0, 59, 10}, r), 2, IndexAt({0, 1, 0, 0}, r), true, 3},
        {IndexAt({0, 0, 59, 10}, r), 2, IndexAt({0, 1, 0, 10}, r), true, 2}, // lands on it
        {IndexAt({0, 1, 0, 0}, r), 2, IndexAt({0, 1, 0, 0}, r), true, -1},   // at the bound
        {IndexAt({0, 1, 0, 10}, r), 1, 0, false, 1},
        {IndexAt({0, 0, 0, 5}, r), 1, 0, false, 3},
        {0, 3, 0, false, -1},
        {IndexAt({1, 0, 0, 0}, r), 0, IndexAt({0, 30, 0, 0}, r), false, 1},
        // Near the int range's end an hour's unit must not wrap into fitting.
        {2147483600, 0, 2147483647, true, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zev::CarryField(c.nIndex, c.nFrom, 4, r, c.nBound, c.bUp), c.nField)
            << c.nIndex << " toward " << c.nBound;
    }
}

} // namespace
