/*
 * Pins the integer arithmetic that turns a frame index into hours, minutes, seconds and frames and
 * back. A fractional rate first becomes a whole number R of frames per second, at least 1, and the
 * split, the recombination and the per-field functions take that R. Indexes are 32-bit, so the
 * tables lean on both ends of the range, where recombining wraps but stepping back stops at 0.
 * Fields are addressed by position, and the number of fields present decides which member a
 * position means.
 */
#include "timecode/timecode_math.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using zev::TimeCodeFields;

// Rates round up, but an excess below a thousandth is dropped: 12.5 gives 13 and 30.001 gives 31,
// while 30.0009 stays 30. The result is held within 1..INT_MAX, so zero, negative and NaN rates
// still give a usable divisor.
TEST(TimeCodeMath, WholeFramesPerSecond) {
    const struct {
        double dRate;
        int nR;
    } cases[] = {
        {30.0, 30},
        {29.97, 30},
        {25.0, 25},
        {24.0, 24},
        {23.976, 24},
        {59.94, 60},
        {12.5, 13},
        {30.0009, 30},
        {30.001, 31},
        {1.0, 1},
        {0.5, 1},
        {0.001, 1},
        {0.0005, 1},
        {0.0, 1},
        {-25.0, 1},
        {-0.5, 1},
        {1e300, INT_MAX},
        {-std::numeric_limits<double>::infinity(), 1},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {std::nan(""), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zev::FramesPerSecond(c.dRate), c.nR) << "rate " << c.dRate;
    }
}

void ExpectFields(const TimeCodeFields& f, int h, int m, int s, int fr) {
    EXPECT_EQ(f.nHour, h);
    EXPECT_EQ(f.nMinute, m);
    EXPECT_EQ(f.nSecond, s);
    EXPECT_EQ(f.nFrame, fr);
}

// Division truncates toward zero: 90061 at 25 is 3602 seconds and 11 frames, hence 1:00:02:11, and
// -40 at 30 is -1 second and -10 frames. Negative seconds are not carried into minutes or hours,
// and hours may pass 99.
TEST(TimeCodeMath, SplitsAndCombinesIndexes) {
    const struct {
        int nIndex;
        double dRate;
        TimeCodeFields f;
    } cases[] = {
        {0, 30.0, {0, 0, 0, 0}},
        {1800, 29.97, {0, 1, 0, 0}},
        {90061, 25.0, {1, 0, 2, 11}},
        {59, 30.0, {0, 0, 1, 29}},
        {100 * 3600 * 30, 30.0, {100, 0, 0, 0}},
        {-40, 30.0, {0, 0, -1, -10}},
        {-29, 30.0, {0, 0, 0, -29}},
        {-3600 * 30, 30.0, {0, 0, -3600, 0}},
        {INT_MAX, 30.0, {19884, 6, 28, 7}},
        {INT_MIN, 30.0, {0, 0, -71582788, -8}},
        {INT_MAX, 1e300, {0, 0, 1, 0}},
        {7, 0.0, {0, 0, 7, 0}}, // R = 1: every frame is a second
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nIndex << " at " << c.dRate);
        const int r = zev::FramesPerSecond(c.dRate);
        const TimeCodeFields f = zev::SplitFrameIndex(c.nIndex, r);
        ExpectFields(f, c.f.nHour, c.f.nMinute, c.f.nSecond, c.f.nFrame);
        EXPECT_EQ(zev::FrameIndexOf(f, r), c.nIndex);
    }
}

TEST(TimeCodeMath, IndexOfUnnormalisedFieldsAndWrapping) {
    EXPECT_EQ(zev::FrameIndexOf({1, 75, 0, 0}, 30), zev::FrameIndexOf({2, 15, 0, 0}, 30));
    EXPECT_EQ(zev::FrameIndexOf({1, 75, 0, 0}, 30), 8100 * 30);
    // 20000 hours at 30 frames are 2,160,000,000 frames: the 32-bit result is negative.
    EXPECT_EQ(zev::FrameIndexOf({20000, 0, 0, 0}, 30), -2134967296);
    EXPECT_EQ(zev::FrameIndexOf({0, 0, 0, INT_MAX}, 30), INT_MAX);
    // 30 frames past INT_MAX: the first step lands on INT_MIN, the other 29 go up from there.
    EXPECT_EQ(zev::FrameIndexOf({0, 0, 1, INT_MAX}, 30), INT_MIN + 29);
}

// The bounds are changed in place and carried from call to call: a value inside leaves both, one
// outside moves the bound it passed.
TEST(TimeCodeMath, BoundsWidenAndStepsBackFloorAtZero) {
    int lo = 100;
    int hi = 200;
    zev::WidenBounds(lo, hi, 150);
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 200);
    zev::WidenBounds(lo, hi, 250);
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 250);
    zev::WidenBounds(lo, hi, 50);
    EXPECT_EQ(lo, 50);
    EXPECT_EQ(hi, 250);
}

// -1 - INT_MIN is exactly INT_MAX and is kept, whereas 0 - INT_MIN is one more and gives 0.
TEST(TimeCodeMath, StepBackStopsAtFrameZero) {
    // {index, n, result}: the difference is taken in full, so the most negative indexes
    // never wrap round to a large positive one, and a negative n that passes INT_MAX stops
    // at 0 too: the result is never negative.
    const struct {
        int nIndex, n, nResult;
    } cases[] = {
        {3, 10, 0},
        {3, 3, 0},
        {3, 1, 2},
        {-5, -2, 0},
        {5, -2, 7},
        {INT_MIN, 1, 0},
        {INT_MIN, INT_MAX, 0},
        {INT_MIN + 1, INT_MAX, 0},
        {-1, INT_MAX, 0},
        {INT_MAX, INT_MAX, 0},
        {0, INT_MIN, 0},
        {INT_MAX, -1, 0},
        {-1, INT_MIN, INT_MAX},
        {INT_MAX, 0, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zev::StepBackFloored(c.nIndex, c.n), c.nResult) << c.nIndex << " - " << c.n;
    }
}

TEST(TimeCodeMath, FieldTables) {
    // {edits, field, member, max, units} at R = 25.
    const struct {
        // Positions count from the left and the frames come last, so the member is field + 4 -
        // edits: with 3 edits, field 0 is minutes.
        int nEdits, nField, nMember, nMax, nUnits;
    } cases[] = {
        {4, 0, 0, 99, 90000}, {4, 1, 1, 59, 1500}, {4, 2, 2, 59, 25}, {4, 3, 3, 24, 1},
        {3, 0, 1, 59, 1500},  {3, 1, 2, 59, 25},   {3, 2, 3, 24, 1},  {2, 0, 2, 59, 25},
        {2, 1, 3, 24, 1},     {1, 0, 3, 24, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nEdits << " fields, field " << c.nField);
        EXPECT_EQ(zev::MemberOfField(c.nField, c.nEdits), c.nMember);
        EXPECT_EQ(zev::FieldMaximum(c.nField, c.nEdits, 25), c.nMax);
        EXPECT_EQ(zev::FieldMinimum(c.nField, c.nEdits), 0);
        EXPECT_EQ(zev::FieldUnits(c.nField, c.nEdits, 25), c.nUnits);
    }
    // A field past the last member, or before the first, answers with its own number.
    for (const int nField : {4, 5, -1, INT_MIN}) {
        SCOPED_TRACE(nField);
        const int nEdits = 4;
        EXPECT_FALSE(zev::IsMember(zev::MemberOfField(nField, nEdits)));
        EXPECT_EQ(zev::FieldMaximum(nField, nEdits, 25), nField);
        EXPECT_EQ(zev::FieldMinimum(nField, nEdits), nField);
        EXPECT_EQ(zev::FieldUnits(nField, nEdits, 25), nField);
        EXPECT_EQ(zev::FieldValueAt(1234, nField, nEdits, 25), 1234);
    }
    // No fields described yet: every field number is out of the table.
    EXPECT_EQ(zev::FieldMaximum(0, 0, 30), 0);
    // Field 3 tells the two answers apart: with four edits it would be the frames, with maximum
    // 29.
    EXPECT_EQ(zev::FieldMaximum(3, 0, 30), 3);
    // The frames' maximum follows R, the hour units wrap with it.
    EXPECT_EQ(zev::FieldMaximum(3, 4, zev::FramesPerSecond(29.97)), 29);
    // The product is taken unsigned, where overflow is defined; it wraps to -3600 once cast.
    EXPECT_EQ(zev::FieldUnits(0, 4, INT_MAX), static_cast<int>(3600u * 0x7FFFFFFFu));
}

TEST(TimeCodeMath, FieldValueAtIndex) {
    EXPECT_EQ(zev::FieldValueAt(1800, 1, 4, 30), 1);
    EXPECT_EQ(zev::FieldValueAt(59, 3, 4, 30), 29);
    EXPECT_EQ(zev::FieldValueAt(59, 2, 4, 30), 1);
    EXPECT_EQ(zev::FieldValueAt(90061, 0, 4, 25), 1);
    // Still 0 and not 60: the hour left out is not added to the minutes.
    EXPECT_EQ(zev::FieldValueAt(90061, 0, 3, 25), 0); // minutes
    EXPECT_EQ(zev::FieldValueAt(90061, 1, 3, 25), 2); // seconds
    EXPECT_EQ(zev::FieldValueAt(-40, 1, 2, 30), -10); // frames of a negative index
}

} // namespace
