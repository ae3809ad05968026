// What the number fields of the option panels keep of each edit and what they store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/components/buff_panel/input_filters.h"

namespace {

using buff_panel::decimalValue;
using buff_panel::filterDecimal;
using buff_panel::filterWholeNumber;
using buff_panel::wholeNumberValue;

struct WholeCase {
    std::string previous;
    std::string edited;
    int maxDigits;
    std::string kept;
};

TEST(BuffPanelFilters, WholeNumberFieldKeepsDigitsUpToItsLimit) {
    const std::vector<WholeCase> cases = {
        // Typing 1, 2, a: the letter is dropped and the text stays 12.
        {"", "1", 4, "1"},
        {"1", "12", 4, "12"},
        {"12", "12a", 4, "12"},
        // Clearing the field.
        {"12", "", 4, ""},
        // A fifth digit typed into a full 4-digit field is refused, wherever it goes.
        {"9999", "99999", 4, "9999"},
        {"1234", "51234", 4, "1234"},
        // A paste into a text shorter than the limit is cut to the limit.
        {"12", "123456", 4, "1234"},
        {"", "ab12cd34ef56", 4, "1234"},
        // Every limit of the manual adjustments and team fields.
        {"99", "991", 2, "99"},
        {"999", "9991", 3, "999"},
        {"9999", "99991", 5, "99991"},
        {"99999", "999991", 5, "99999"},
        // Signs, points, blanks and digits of other scripts are no digits.
        {"", "-5", 4, "5"},
        {"", "1.5", 4, "15"},
        {"", "1 2", 4, "12"},
        {"", "\xd9\xa1\xd9\xa2", 4, ""},
        // Leading zeros stay as typed.
        {"00", "007", 4, "007"},
    };
    for (const WholeCase& c : cases) {
        EXPECT_EQ(filterWholeNumber(c.previous, c.edited, c.maxDigits), c.kept)
            << "\"" << c.previous << "\" -> \"" << c.edited << "\" at " << c.maxDigits;
    }
}

TEST(BuffPanelFilters, WholeNumberLimitMustFitAnInteger) {
    EXPECT_THROW(filterWholeNumber("", "1", 0), std::invalid_argument);
    EXPECT_THROW(filterWholeNumber("", "1", 19), std::invalid_argument);
    EXPECT_EQ(filterWholeNumber("", std::string(30, '9'), 18), std::string(18, '9'));
}

TEST(BuffPanelFilters, WholeNumberTextStoresItsDigitsOrZero) {
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"", 0},
        {"0", 0},
        {"12", 12},
        {"007", 7},
        {"0050", 50},
        {"9999", 9999},
        {"99999", 99999},
        {std::string(18, '9'), 999999999999999999},
        // Texts no field keeps read as no number.
        {"-5", 0},
        {"1a", 0},
        {" 1", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(wholeNumberValue(text), value) << text;
}

struct DecimalCase {
    std::string previous;
    std::string edited;
    std::string kept;
};

TEST(BuffPanelFilters, DecimalFieldKeepsDigitsPointAndTwoDecimals) {
    const std::vector<DecimalCase> cases = {
        // A third decimal is dropped.
        {"12.34", "12.345", "12.34"},
        {"150.25", "150.256", "150.25"},
        // A text that starts with the point keeps nothing.
        {"", ".5", ""},
        {"5", ".5", ""},
        // A trailing point stays.
        {"12", "12.", "12."},
        // Only the leading number stays.
        {"", "1.2.3", "1.2"},
        {"", "12a", "12"},
        {"", "1e5", "1"},
        {"", "12,5", "12"},
        {"", "-3", ""},
        {"", "a12", ""},
        {"500", "", ""},
        {"", "100", "100"},
    };
    for (const DecimalCase& c : cases) {
        EXPECT_EQ(filterDecimal(c.previous, c.edited), c.kept)
            << "\"" << c.previous << "\" -> \"" << c.edited << "\"";
    }
}

// Without a limit a long run of digits read as infinity, and every damage value computed from
// it turned into infinity or NaN.
TEST(BuffPanelFilters, DecimalFieldCapsItsWholeDigitsSoEveryValueIsFinite) {
    ASSERT_EQ(buff_panel::kDecimalFieldIntegerDigits, 5);
    const std::vector<DecimalCase> cases = {
        // A sixth whole digit typed into a full run is refused, also before the point.
        {"99999", "999999", "99999"},
        {"12345.5", "123456.5", "12345.5"},
        {"99999.99", "199999.99", "99999.99"},
        // A paste into a shorter run is cut to five digits, and what follows them goes.
        {"1234", "1234567.89", "12345"},
        {"", "1" + std::string(400, '0'), "10000"},
        {"", std::string(400, '9') + ".99", "99999"},
    };
    for (const DecimalCase& c : cases) {
        const std::string kept = filterDecimal(c.previous, c.edited);
        EXPECT_EQ(kept, c.kept) << "\"" << c.previous << "\" -> \"" << c.edited << "\"";
        EXPECT_TRUE(std::isfinite(decimalValue(kept)));
    }
    EXPECT_EQ(decimalValue(filterDecimal("", "99999.999")), 99999.99);
}

TEST(BuffPanelFilters, DecimalTextStoresItsNumberOrZero) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"", 0.0},
        {"12.", 12.0},
        {"12", 12.0},
        {"150.25", 150.25},
        {"0.5", 0.5},
        {"007.10", 7.1},
        {"99999.99", 99999.99},
        // Texts no field keeps read as no number; so does one beyond the doubles.
        {"abc", 0.0},
        {"1e5", 0.0},
        {std::string(400, '9'), 0.0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(decimalValue(text), value) << text.substr(0, 20);
    }
}

}  // namespace
