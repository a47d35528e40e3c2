/*
 * Checks two ways of printing a time code: a padded layout chosen by mode, which returns no text
 * for an unknown mode, and a plain one that writes unpadded fields into the caller's buffer. The
 * layouts split a frame index at the rounded rate first, while the plain form takes ready fields
 * and does not carry 75 minutes into the hour.
 */
#include "timecode/timecode_text.h"

#include <climits>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Mode 0 pads the hour to two digits, mode 1 does not, and mode 2 leaves it out. Two digits are a
// minimum, so -10 and 100 are printed in full.
TEST(TimeCodeText, Layouts) {
    const struct {
        int nIndex;
        double dRate;
        int nMode;
        const char* pszText;
    } cases[] = {
        {0, 30.0, 0, "00:00:00:00"},
        {0, 30.0, 1, "0:00:00:00"},
        {0, 30.0, 2, "00:00:00"},
        {1800, 29.97, 0, "00:01:00:00"},
        {90061, 25.0, 0, "01:00:02:11"},
        {90061, 25.0, 1, "1:00:02:11"},
        {90061, 25.0, 2, "00:02:11"}, // the hour is dropped, not folded into the minutes
        {100 * 3600 * 30, 30.0, 0, "100:00:00:00"},
        {100 * 3600 * 30, 30.0, 1, "100:00:00:00"},
        {(100 * 3600 + 61) * 30 + 5, 30.0, 2, "01:01:05"},
        {-40, 30.0, 0, "00:00:-1:-10"},
        {-40, 30.0, 1, "0:00:-1:-10"},
        {-40, 30.0, 2, "00:-1:-10"},
        {INT_MIN, 1.0, 0, "00:00:-2147483648:00"},
        {5, 0.0, 0, "00:00:05:00"}, // R = 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nIndex << " at " << c.dRate << " mode " << c.nMode);
        const auto text = zev::FormatFrameIndex(c.nIndex, c.dRate, c.nMode);
        // Stops here on an empty result, since the next line dereferences it.
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.pszText);
    }
    for (const int nMode : {3, -1, INT_MAX}) {
        EXPECT_FALSE(zev::FormatFrameIndex(90061, 25.0, nMode).has_value()) << nMode;
    }
}

TEST(TimeCodeText, NamePrintsFieldsAsTheyStand) {
    const struct {
        zev::TimeCodeFields f;
        const char* pszText;
    } cases[] = {
        {{1, 75, 0, 5}, "1:75:0:5"},
        {{0, 0, 0, 0}, "0:0:0:0"},
        {{0, 0, -1, -10}, "0:0:-1:-10"},
        {{INT_MIN, INT_MIN, INT_MIN, INT_MIN}, "-2147483648:-2147483648:-2147483648:-2147483648"},
    };
    for (const auto& c : cases) {
        char buf[64];
        std::memset(buf, '#', sizeof buf);
        zev::FormatTimeCodeName(c.f, buf);
        EXPECT_STREQ(buf, c.pszText);
        // Nothing beyond the 48 bytes that the longest text needs is touched.
        for (std::size_t i = zev::kTimeCodeNameSize; i < sizeof buf; ++i) {
            EXPECT_EQ(buf[i], '#') << i;
        }
    }
    // Four numbers of 11 characters, three colons and the terminator: 44 + 3 + 1 = 48.
    EXPECT_EQ(std::strlen("-2147483648:-2147483648:-2147483648:-2147483648") + 1,
              static_cast<std::size_t>(zev::kTimeCodeNameSize));
}

} // namespace
