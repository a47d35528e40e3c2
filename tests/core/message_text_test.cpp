// The portable rules of the library's messages: bounded texts, the filling of family
// formats, the icon chosen from the buttons, and the room left under a limit.
#include "frame/bounded_text.h"
#include "frame/error_text.h"
#include "frame/free_room.h"
#include "frame/message_style.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Heap buffers of the exact size, so that the sanitizers see a write past the end.
std::string OneText(std::size_t size, const char* fmt, const char* text) {
    // The fill is '#' and not zero, so a routine that forgets the terminator is not rescued by the
    // buffer. The size must be at least 1, since the result is read back as a terminated string.
    std::vector<char> out(size, '#');
    zev::FormatOneText(out.data(), out.size(), fmt, text);
    return out.data();
}

TEST(BoundedText, FormatOneTextFillsLikeTheSystem) {
    struct Case {
        const char* fmt;
        const char* text;
        const char* expected;
    } cases[] = {
        {"Die Datei %s fehlt.", "a.bmp", "Die Datei a.bmp fehlt."},
        {"%s", nullptr, ""},
        {"100%% von %s", "x", "100% von x"},
        {"[%8s]", "abc", "[     abc]"},
        {"[%-5s]", "ab", "[ab   ]"},
        {"[%.2s]", "abcdef", "[ab]"},
        {"[%6.2s]", "abcdef", "[    ab]"},
        {"%s und %s", "eins", "eins und %s"},
        {"%d: %s", "x", "%d: x"},
        {"Ende %", "x", "Ende %"},
        {"%99999999999s|", "", ""},
    };
    for (const Case& c : cases) {
        const std::string got = OneText(512, c.fmt, c.text);
        // This width does not fit in 32 bits. The padding fills all 511 usable characters of the
        // 512, so the bar after it never appears, and the expected text is built here instead of
        // in the table.
        if (std::string(c.fmt) == "%99999999999s|") {
            EXPECT_EQ(got, std::string(511, ' ')) << "a huge width is cut at the buffer";
        } else {
            EXPECT_EQ(got, c.expected) << c.fmt;
        }
    }
    EXPECT_EQ(OneText(16, nullptr, "x"), "");
}

TEST(BoundedText, LongCallerTextIsCutAtTheErrorBuffer) {
    const std::string text(5000, 'n');
    const std::string got =
        OneText(zev::kErrTextSize, "Die Datei %s kann nicht geöffnet werden.", text.c_str());
    ASSERT_EQ(got.size(), zev::kErrTextSize - 1);
    // The 5000 letters alone overrun the buffer, so the rest of the format is never reached and
    // can be left out of the expected text.
    EXPECT_EQ(got, ("Die Datei " + text).substr(0, zev::kErrTextSize - 1));
    // A buffer of one byte has room for the terminator only.
    EXPECT_EQ(OneText(1, "%s", "abc"), "");
}

TEST(BoundedText, PrintfFormattingIsCutAt520) {
    const std::string a(300, 'a'), b(300, 'b');
    std::vector<char> out(520, '#');
    zev::FormatText(out.data(), out.size(), "Werte %s und %s, %d", a.c_str(), b.c_str(), 59);
    char full[1024];
    std::snprintf(full, sizeof full, "Werte %s und %s, %d", a.c_str(), b.c_str(), 59);
    // The full text has 615 characters. The cut at 519 plus terminator keeps the first 311, up to
    // the second argument, and 208 of its 300 letters.
    EXPECT_EQ(std::string(out.data()), std::string(full).substr(0, 519));

    std::vector<char> small(8, '#');
    zev::FormatText(small.data(), small.size(), "%d|%x", 1234, 1234u);
    // 1234 is 4d2 in hexadecimal, so the text needs eight characters; seven fit beside the
    // terminator and the 2 is lost.
    EXPECT_STREQ(small.data(), "1234|4d");
    // A null format must clear the buffer, which still holds the text from the call above.
    zev::FormatText(small.data(), small.size(), nullptr);
    EXPECT_STREQ(small.data(), "");
}

TEST(BoundedText, CopyTruncatesAndTerminates) {
    struct Case {
        std::size_t size;
        const char* src;
        const char* expected;
    } cases[] = {
        {260, "Titel", "Titel"}, {4, "Testprogramm", "Tes"}, {1, "x", ""}, {16, nullptr, ""}};
    for (const Case& c : cases) {
        std::vector<char> out(c.size, '#');
        zev::CopyTextBounded(out.data(), out.size(), c.src);
        EXPECT_STREQ(out.data(), c.expected);
    }
    // A null buffer of size 0 is accepted; the check is simply that the call returns.
    zev::CopyTextBounded(nullptr, 0, "nothing is written");
}

TEST(ErrorText, FormattedCodesAndMissingFormats) {
    std::vector<int> formatted;
    // Collecting every match over the whole range makes an extra code fail as surely as a missing
    // one.
    for (int code = 0; code < 10000; ++code) {
        if (zev::IsFormattedErrorCode(code)) {
            formatted.push_back(code);
        }
    }
    EXPECT_EQ(formatted, (std::vector<int>{4002, 4003, 4013, 4015, 4016, 4027, 5203, 5800}));

    char out[zev::kErrTextSize];
    const char* text = "name.avi";
    EXPECT_STREQ(zev::ComposeErrorText(out, "Datei %s?", text), "Datei name.avi?");
    // EXPECT_EQ compares the pointers here, not the characters: with no format the caller's own
    // text comes back instead of a copy in out, so the result lasts only as long as that text.
    EXPECT_EQ(zev::ComposeErrorText(out, "", text), text) << "the caller's text, unchanged";
    EXPECT_EQ(zev::ComposeErrorText(out, nullptr, text), text);
    EXPECT_STREQ(zev::ComposeErrorText(out, "Datei %s?", nullptr), "Datei ?");
}

TEST(MessageStyle, IconFromTheButtons) {
    struct Case {
        // The low four bits pick the icon when bits 4 to 7 are clear: 0 and 1 add 0x30, 3 and 4
        // add 0x20, while 2, 5 and 6 add nothing. Higher bits are kept and do not affect the
        // choice, as 0x1004 becoming 0x1024 shows.
        UINT flags, style;
    } cases[] = {
        {0x00, 0x30}, {0x01, 0x31},     {0x02, 0x02},     {0x03, 0x23},     {0x04, 0x24},
        {0x05, 0x05}, {0x06, 0x06},     {0x10, 0x10},     {0x35, 0x35},     {0x40, 0x40},
        {0x14, 0x14}, {0x1000, 0x1030}, {0x1004, 0x1024}, {0x2005, 0x2005},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zev::MessageBoxStyle(c.flags), c.style) << std::hex << c.flags;
    }
    // Flags that name an icon are never changed, whatever else they hold.
    for (UINT flags = 0x10; flags < 0x10000; flags += 0x10) {
        // The loop also passes values such as 0x100, whose bits 4 to 7 are clear; they name no
        // icon and are skipped.
        if (flags & 0xF0) {
            ASSERT_EQ(zev::MessageBoxStyle(flags), flags);
        }
    }
}

TEST(FreeRoom, DifferenceWithoutOverflow) {
    struct Case {
        // There is room when minFree <= limit - usage, equality included: 600 - 300 leaves exactly
        // 300. INT_MAX less -10 would wrap to a negative number in 32 bits and wrongly report no
        // room; INT_MIN + 5 less 10 would wrap to a large one and wrongly report room.
        int minFree, limit, usage;
        bool room;
    } cases[] = {
        {300, 1000, 900, false},
        {300, 500, 100, true},
        {300, 500, 400, false},
        {300, 600, 300, true},
        {0, 0, 0, true},
        {1, 0, 0, false},
        {300, INT_MAX, -10, true},
        {300, INT_MIN + 5, 10, false},
        {INT_MAX, INT_MAX, INT_MIN, true},
        {-5, 100, 200, false},
        {-500, 100, 200, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zev::HasFreeRoom(c.minFree, c.limit, c.usage), c.room)
            << c.minFree << " <= " << c.limit << " - " << c.usage;
    }
    // Where the 32-bit subtraction does not overflow the answer is the plain comparison.
    const int values[] = {INT_MIN, INT_MIN + 1, -1000, -1, 0, 1, 299, 300, 301, 1000, INT_MAX};
    for (int limit : values) {
        for (int usage : values) {
            // Widening before the subtraction keeps the difference exact for every pair, so the
            // test below can tell which ones leave the int range.
            long long diff = (long long)limit - usage;
            if (diff < INT_MIN || diff > INT_MAX) {
                continue;
            }
            for (int minFree : values) {
                // The cast is lossless here, since differences outside the int range were skipped
                // above.
                ASSERT_EQ(zev::HasFreeRoom(minFree, limit, usage), minFree <= int(diff));
            }
        }
    }
}

} // namespace
