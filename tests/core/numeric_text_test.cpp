/*
 * Checks the number reading and limit printing of the dialog fields with tables of texts and
 * expected results. Integer texts go through ReadIntFieldText, which gives a verdict and, when a
 * number was read, its value. Decimal texts go first through RunDecimalAutomaton, and only those
 * it accepts with a nonzero state are turned into a double by DecimalTextValue. In the other
 * direction ShortLimitText prints a double with at most nine decimals, and the zero trimming it
 * shows is also tested alone through TrimFractionZeros. The tests share no state.
 */
#include "dialogs/numeric_text.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using zev::IntFieldVerdict;

TEST(NumericText, IntegerReading) {
    constexpr auto Q = IntFieldVerdict::Quiet;
    constexpr auto I = IntFieldVerdict::Invalid;
    constexpr auto R = IntFieldVerdict::OutOfRange;
    constexpr auto V = IntFieldVerdict::Valid;
    const struct {
        std::string text;
        // The lower limit also decides whether a lone minus may stand while typing: with -1..99 it
        // is Quiet, with 0..99 Invalid, since no negative number could follow.
        int nMin, nMax;
        // Strict reading turns the unfinished texts that are otherwise Quiet, such as an empty
        // field or a lone plus, into Invalid.
        bool bStrict;
        IntFieldVerdict verdict;
        int nValue; // when a number was read
    } cases[] = {
        {"42", 0, 99, true, V, 42},
        {" \t42\t ", 0, 99, true, V, 42},
        {"+42", 0, 99, true, V, 42},
        {"-42", -99, 99, true, V, -42},
        {"0", 0, 0, true, V, 0},
        {"00", 0, 0, true, V, 0},
        {"007", 0, 99, true, V, 7},
        {"100", 0, 99, true, R, 100},
        {"-1", 0, 99, true, R, -1},
        {"", 0, 99, false, Q, 0},
        {"  \t", 0, 99, false, Q, 0},
        {"", 0, 99, true, I, 0},
        {"+", 0, 99, false, Q, 0},
        {"+", 0, 99, true, I, 0},
        {"-", -1, 99, false, Q, 0},
        {"-", 0, 99, false, I, 0},
        {" -", -1, 99, false, Q, 0},
        {"- ", -1, 99, false, I, 0},
        {"-0", -9, 9, false, I, 0},
        {"+0", -9, 9, false, I, 0},
        {"+00", -9, 9, false, I, 0},
        {"4 2", 0, 99, true, I, 0},
        {"0x10", 0, 99, true, I, 0},
        {"12a", 0, 99, true, I, 0},
        {"a", 0, 99, true, I, 0},
        {"1.5", 0, 99, true, I, 0},
        {"--1", -9, 9, true, I, 0},
        {"+-1", -9, 9, true, I, 0},
        {"1\n", 0, 99, true, I, 0},
        // strtol itself skips the other white space before the sign.
        {"\n5", 0, 99, true, V, 5},
        {"\v-5", -9, 9, true, V, -5},
        {"\n0", 0, 99, true, I, 0},
        // Saturation to the 32-bit range, whatever the native long is.
        {"2147483647", INT_MIN, INT_MAX, true, V, INT_MAX},
        {"2147483648", INT_MIN, INT_MAX, true, V, INT_MAX},
        {"-2147483648", INT_MIN, INT_MAX, true, V, INT_MIN},
        {"-2147483649", INT_MIN, INT_MAX, true, V, INT_MIN},
        {"99999999999", 0, 99, true, R, INT_MAX},
        {"-99999999999999999999999999", 0, 99, true, R, INT_MIN},
        {"4294967297", 0, 99, true, R, INT_MAX},
        // 127 characters are read, the rest is not seen.
        {std::string(126, ' ') + "7x", 0, 99, true, V, 7},
        {std::string(127, ' ') + "7", 0, 99, false, Q, 0},
        {std::string(125, ' ') + "12345", 0, 99, true, V, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" " + std::to_string(c.nMin) + ".." +
                     std::to_string(c.nMax) + (c.bStrict ? " strict" : ""));
        // Saturation comes before the range check, so 2147483648 becomes INT_MAX and is Valid up
        // to INT_MAX, yet OutOfRange in 0..99.
        const zev::IntFieldReading r = zev::ReadIntFieldText(c.text, c.nMin, c.nMax, c.bStrict);
        EXPECT_EQ(r.verdict, c.verdict);
        // An out-of-range number still carries its value, such as 100 in 0..99; in the Quiet and
        // Invalid rows the last column is only filler.
        const bool bNumber = c.verdict == V || c.verdict == R;
        EXPECT_EQ(r.bHasValue, bNumber);
        if (bNumber) {
            EXPECT_EQ(r.nValue, c.nValue);
        }
    }
}

TEST(NumericText, DecimalAutomatonAndValue) {
    const double kInf = std::numeric_limits<double>::infinity();
    const struct {
        std::string text;
        // 0 is a rejected text, 1 digits with an optional minus, 2 a text with a point, 3 a lone
        // minus.
        int nState;
        double dValue; // for accepted texts
    } cases[] = {
        {"7", 1, 7.0},
        {"0012", 1, 12.0},
        {"3.25", 2, 3.25},
        {"5.", 2, 5.0},
        {".5", 2, 0.5},
        {".", 2, 0.0},
        {"-", 3, 0.0},
        {"-.", 2, 0.0},
        {"-.5", 2, -0.5},
        {"-12", 1, -12.0},
        {"-0", 1, 0.0},
        {"0.1", 2, 0.1},
        {"", 0, 0},
        {"+1", 0, 0},
        {"1.2.3", 0, 0},
        {"1e3", 0, 0},
        {"1-", 0, 0},
        {"--1", 0, 0},
        {".-1", 0, 0},
        {"1 2", 0, 0},
        {" 1", 0, 0},
        {"1,5", 0, 0},
        {"..", 0, 0},
        {std::string(400, '9'), 1, kInf},
        {std::string("-").append(400, '9').append(".5"), 2, -kInf},
        {std::string("0.").append(400, '0').append("1"), 2, 0.0},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters, because some texts hold more than 400.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(zev::RunDecimalAutomaton(c.text), c.nState);
        if (c.nState != 0) {
            // The comparison is exact: infinities must match in sign, and the tiny fraction must
            // underflow to zero.
            EXPECT_EQ(zev::DecimalTextValue(c.text), c.dValue);
        }
    }
    // -0.0 compares equal to 0.0, so the table row for this text cannot see the sign.
    EXPECT_TRUE(std::signbit(zev::DecimalTextValue("-0")));
}

// Rounding to nine decimals comes before the sign is settled: -4e-10 rounds to zero and loses its
// minus, while -1e-9 keeps it.
TEST(NumericText, ShortLimitTexts) {
    const struct {
        double dLimit;
        const char* pszText;
    } cases[] = {
        {1.5, "1.5"},
        {100.0, "100"},
        {-2.25, "-2.25"},
        {0.5, "0.5"},
        {99.75, "99.75"},
        {0.0, "0"},
        {-0.0, "0"},
        {10.0, "10"},
        {1e-9, "0.000000001"},
        {-1e-9, "-0.000000001"},
        {1e-10, "0"},
        {-4e-10, "0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333"},
        {2.0 / 3.0, "0.666666667"},
        {0.9999999999, "1"},
        {1234567.000000001, "1234567.000000001"},
        {1e15, "1000000000000000"},
        {-2147483648.0, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zev::ShortLimitText(c.dLimit), c.pszText) << c.dLimit;
    }
    // 1e300 has 301 digits before the point, so the text must not be cut to a fixed short buffer.
    EXPECT_EQ(zev::ShortLimitText(1e300).size(), 301u);
}

// Zeros go only behind a point, and a bare point goes with them: 10.0 gives 10, but 120 stays. A
// negative zero also drops its sign.
TEST(NumericText, TrimRuleOnItsOwn) {
    const struct {
        const char* pszIn;
        const char* pszOut;
    } cases[] = {
        {"1.500000000", "1.5"},
        {"100.000000000", "100"},
        {"-2.250000000", "-2.25"},
        {"0.000000000", "0"},
        {"-0.000000000", "0"},
        {"120", "120"},
        {"0", "0"},
        {"inf", "inf"},
        {"-inf", "-inf"},
        {"10.0", "10"},
        {"0.05", "0.05"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zev::TrimFractionZeros(c.pszIn), c.pszOut) << c.pszIn;
    }
}

} // namespace
