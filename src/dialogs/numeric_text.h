// The text rules of the numeric dialog fields: the strict integer reading, the decimal
// reading automaton, and the short form of a range limit. No window is touched here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zev {

// The integer field reads at most this many characters (a 128-byte buffer).
constexpr std::size_t kIntFieldChars = 127;

enum class IntFieldVerdict {
    Quiet,      // not a value, and not worth a message (empty while typing, a lone sign)
    Invalid,    // not a number: "Ungültige Nummer."
    OutOfRange, // a number outside min … max; the value is still reported
    Valid,
};

struct IntFieldReading {
    IntFieldVerdict verdict;
    bool bHasValue;      // a number was read (Valid or OutOfRange)
    std::int32_t nValue; // the number, saturated to the 32-bit range
};

// The whole reading of an integer field's text (cut to kIntFieldChars first). Leading
// spaces and tabs are skipped; then the number is read as strtol reads base 10, with
// saturation; it counts only when it is not 0 or its text starts with the digit 0, and
// nothing but spaces and tabs follows it. Non-strict readings let an empty text, a lone
// plus, and a lone minus when min is negative, pass quietly: the user is still typing.
IntFieldReading ReadIntFieldText(std::string_view text, std::int32_t nMin, std::int32_t nMax,
                                 bool bStrict);

// Final states of the decimal automaton. Error is 0 so that the state is the read's result.
enum DecimalState : int {
    kDecimalError = 0,
    kDecimalInteger = 1,  // digits only
    kDecimalFraction = 2, // a point was read
    kDecimalSign = 3,     // the text is a lone minus sign
};

// Runs the automaton over every character: an optional leading minus, digits, at most one
// point. An empty text ends in the error state.
DecimalState RunDecimalAutomaton(std::string_view text);

// The value of a text the automaton accepted, as atof gives it: "5." is 5, ".5" is 0.5, and
// ".", "-." and "-" are 0. Texts beyond the double range give an infinity, tiny ones 0.
double DecimalTextValue(std::string_view text);

// A range limit as the range message shows it: "%.9f" with the zeros at the end of the
// fraction removed, the point too when only zeros followed it, and "0" for a text without
// any digit from 1 to 9 (so -0.0000000001 shows as "0").
std::string ShortLimitText(double dLimit);

// The trimming rule on its own, for any fixed-point text: reverse, blank the trailing
// zeros (and the point when nothing else is left of the fraction), reverse back, trim.
std::string TrimFractionZeros(std::string text);

} // namespace zev
