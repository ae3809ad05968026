// The numbers that the labels of the option and buff panels show, worked out from the build each
// time a label is shown. A number is written in one of five forms: an integer in plain digits, the
// shortest text of a double, or a double with two, one or no decimals (halves away from zero, on
// the exact double). The arithmetic is the labels' own: a double is computed as written with the
// refinement multiplied first, and a product of two integers stays an integer until it is divided.
#pragma once

#include <cstdint>
#include <functional>

#include "core/components/buff_panel/option_control.h"

namespace buff_panel {

// How a double of a label is written.
enum class DecimalForm {
    shortest,     // the shortest text that reads back as the same double, 12.0 for twelve
    oneDecimal,   // exactly one digit after the point: 12.0, 28.0, 0.3 for 0.25
    twoDecimals,  // exactly two digits after the point: 60.00, 0.13 for 0.125
    noDecimals,   // the nearest whole number without a point: 80, 39 for 38.5
};

using WholeNumber = std::function<std::int64_t(const GlobalState&)>;
using DecimalNumber = std::function<double(const GlobalState&)>;

// The refinement R of the build's weapon, 1 to 5.
std::int64_t refinement(const GlobalState& state);

// {aR+b}: `perRank` × R + `base` as an integer.
LabelPiece refined(std::int64_t perRank, std::int64_t base);
// `base` + `perRank` × R as a double, R multiplied first, so 0.9 + 0.3R at R = 3 is
// 1.7999999999999998, written in `form`.
LabelPiece refinedDecimal(double base, double perRank, DecimalForm form = DecimalForm::shortest);
// An integer worked out from the build, in plain digits (a minus sign when negative).
LabelPiece whole(WholeNumber value);
// A double worked out from the build, written in `form`.
LabelPiece decimal(DecimalNumber value, DecimalForm form);
// `whenHolds` while `condition` holds, else `otherwise`: a number whose form changes with the
// state (an integer at full stacks, a double below). Both pieces must be shown as written.
LabelPiece either(Condition condition, LabelPiece whenHolds, LabelPiece otherwise);

// `amount` × `percent` / 100 with the product taken in integers, so only the division rounds.
double percentOf(std::int64_t amount, std::int64_t percent);

// The text of `value` in `form`.
std::string decimalText(double value, DecimalForm form);

}  // namespace buff_panel
