// The number texts that labels and values show. Every form that rounds judges the exact value of
// the stored double, so 2.675 (stored just below) shows 2.67 with two decimals while 0.125
// (stored exactly) shows 0.13: a tie goes away from zero.
#pragma once

#include <cstdint>
#include <string>

namespace util {

// An integer in plain decimal digits, with a leading minus sign when negative; no grouping.
std::string wholeText(std::int64_t value);

// The shortest decimal text that reads back as the same double, with ".0" for a whole number
// (62.72, 100.0, 14.399999999999999, -0.0); exponent form ("1e+21", "1.5e-7") for magnitudes of
// 1e21 and above or below 1e-6; "NaN", "Infinity" and "-Infinity" for the special values.
std::string shortestText(double value);

// Exactly `decimals` digits after the point (none and no point for 0), the fixed text nearest to
// the exact value, a tie going away from zero; a negative value keeps its sign even when it
// rounds to zero ("-0.0"). Magnitudes of 1e21 and above, NaN and the infinities give
// shortestText. Throws std::out_of_range unless 0 <= decimals <= 20.
std::string fixedText(double value, int decimals);

// The double that fixedText(value, decimals) reads back as.
double roundedToDecimals(double value, int decimals);

// Rounded to one decimal as fixedText does, then written as shortestText, so a whole number
// shows one zero after the point (150.0, 0.3 for 0.25, 15.6 for 15.55).
std::string oneDecimalText(double value);

// Rounded to two decimals as fixedText does, then written as shortestText (100.0, 2.5, 0.13 for
// 0.125).
std::string twoDecimalRoundedText(double value);

// Rounded to a whole number as fixedText does, without a point (39 for 38.5, 75 for 75.0).
std::string noDecimalText(double value);

}  // namespace util
