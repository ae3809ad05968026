/*
 * Pins the exact text that numbers turn into, since a single different digit would be visible to
 * the user. Two basic forms are checked first: the shortest text that reads back as the same
 * double, and the text with a fixed count of decimals. The rounded forms are then checked as
 * combinations of the two, where a value is fixed, read back and written again. Signed zeros,
 * infinities and NaN run through the same tables as ordinary values.
 */
#include "core/util/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TextCase {
    double value;
    std::string expected;
};

struct FixedCase {
    double value;
    int decimals;
    std::string expected;
};

TEST(NumberText, WholeTextIsPlainDigits) {
    EXPECT_EQ(util::wholeText(0), "0");
    EXPECT_EQ(util::wholeText(80), "80");
    EXPECT_EQ(util::wholeText(-100), "-100");
    EXPECT_EQ(util::wholeText(1234567), "1234567");
    // The smallest 64-bit value has no positive counterpart, so digits made by negating it first
    // would overflow.
    EXPECT_EQ(util::wholeText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberText, ShortestTextReadsBackAndKeepsAPointOnWholeNumbers) {
    // Plain digits are kept from 1e-6 up to just below 1e21; outside that range the exponent form
    // starts, as 1.5e-7 and 1e+21 show. Whole numbers get ".0" in the plain form but not in the
    // exponent form.
    const std::vector<TextCase> cases = {
        {62.72, "62.72"},
        {62.7, "62.7"},
        {100.0, "100.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-3.5, "-3.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {14.399999999999999, "14.399999999999999"},
        {0.9 + 0.3 * 3, "1.7999999999999998"},
        {0.000123, "0.000123"},
        {1e-6, "0.000001"},
        {2.5e-6, "0.0000025"},
        {1.5e-7, "1.5e-7"},
        {5e-324, "5e-324"},
        {1e20, "100000000000000000000.0"},
        {123456789012345680000.0, "123456789012345680000.0"},
        {1e21, "1e+21"},
        {1.2345e22, "1.2345e+22"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(util::shortestText(c.value), c.expected) << "value " << c.expected;
    }
}

TEST(NumberText, FixedTextRoundsTheExactValueWithTiesAwayFromZero) {
    // Rounding looks at the exact stored value. 0.15 is stored slightly below 0.15 and gives 0.1,
    // although 0.15 * 10 in double arithmetic is exactly 1.5 and would round up to 0.2. 0.125 is
    // stored exactly, so it is a true tie and gives 0.13.
    const std::vector<FixedCase> cases = {
        // Stored just above or below the written decimal: the stored value decides.
        {0.05, 1, "0.1"},
        {0.15, 1, "0.1"},
        {0.35, 1, "0.3"},
        {15.55, 1, "15.6"},
        {2.675, 2, "2.67"},
        {1.005, 2, "1.00"},
        {0.49999999999999994, 0, "0"},
        // Exact ties go away from zero.
        {0.25, 1, "0.3"},
        {1.25, 1, "1.3"},
        {12.25, 1, "12.3"},
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {38.5, 0, "39"},
        {0.5, 0, "1"},
        // Carries, whole numbers, padding.
        {9.96, 1, "10.0"},
        {999.95, 1, "1000.0"},
        {75.0, 0, "75"},
        {400.0, 1, "400.0"},
        {4321.12345678, 5, "4321.12346"},
        {123456789012345.0, 3, "123456789012345.000"},
        {1e16, 4, "10000000000000000.0000"},
        {1.0, 20, "1.00000000000000000000"},
        {0.1, 20, "0.10000000000000000555"},
        {5e-324, 3, "0.000"},
        // A negative value keeps its sign when it rounds to zero.
        {-0.04, 1, "-0.0"},
        {-0.0, 1, "-0.0"},
        {-0.4, 0, "-0"},
        // Out of fixed range or not a number: the shortest text.
        {1e21, 2, "1e+21"},
        {-2e22, 1, "-2e+22"},
        {kNaN, 1, "NaN"},
        {kInf, 2, "Infinity"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(util::fixedText(c.value, c.decimals), c.expected)
            << "value " << util::shortestText(c.value) << " with " << c.decimals << " decimals";
    }
}

TEST(NumberText, FixedTextRefusesDecimalsOutsideZeroToTwenty) {
    // Both neighbours of the allowed range throw; 0 and 20 themselves are valid, 20 being covered
    // by the table above.
    EXPECT_THROW(util::fixedText(1.0, -1), std::out_of_range);
    EXPECT_THROW(util::fixedText(1.0, 21), std::out_of_range);
    EXPECT_EQ(util::fixedText(1.0, 0), "1");
}

TEST(NumberText, RoundedFormsReadTheFixedTextBack) {
    const std::vector<TextCase> oneDecimal = {
        {150.0, "150.0"}, {0.25, "0.3"},     {12.25, "12.3"},  {1234.0, "1234.0"},
        {0.0, "0.0"},     {950.25, "950.3"}, {163.5, "163.5"}, {0.1 + 0.2, "0.3"},
        {-0.04, "-0.0"},  {15.55, "15.6"},   {0.05, "0.1"},    {0.15, "0.1"},
        {1e21, "1e+21"},
    };
    for (const TextCase& c : oneDecimal) {
        EXPECT_EQ(util::oneDecimalText(c.value), c.expected) << util::shortestText(c.value);
    }

    // The text is fixed to two decimals, read back and written in its shortest form, which drops
    // trailing zeros: 1.005 becomes "1.00", then 1.0, then "1.0".
    const std::vector<TextCase> twoDecimals = {
        {100.0, "100.0"}, {2.5, "2.5"},   {0.125, "0.13"},    {62.72, "62.72"}, {2.675, "2.67"},
        {1.005, "1.0"},   {1.999, "2.0"}, {80.2649, "80.26"}, {-1.005, "-1.0"}, {-0.001, "-0.0"},
    };
    for (const TextCase& c : twoDecimals) {
        EXPECT_EQ(util::twoDecimalRoundedText(c.value), c.expected) << util::shortestText(c.value);
    }

    // Here the fixed text stays as it is, so whole results carry no ".0".
    const std::vector<TextCase> noDecimals = {
        {38.5, "39"}, {75.0, "75"}, {0.4, "0"}, {-38.5, "-39"}, {12345.5, "12346"},
    };
    for (const TextCase& c : noDecimals) {
        EXPECT_EQ(util::noDecimalText(c.value), c.expected) << util::shortestText(c.value);
    }

    // Exact comparison is right here: the result is read from the text "2.67", and the literal
    // 2.67 reads to the same double.
    EXPECT_EQ(util::roundedToDecimals(2.675, 2), 2.67);
    EXPECT_EQ(util::roundedToDecimals(0.25, 1), 0.3);
    EXPECT_EQ(util::roundedToDecimals(-0.125, 2), -0.13);
    // -0.0 == 0.0 is true, so the sign has to be asked for separately.
    EXPECT_TRUE(std::signbit(util::roundedToDecimals(-0.04, 1)));
}

}  // namespace
