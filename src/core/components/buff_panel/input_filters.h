// What the number fields of the option panels keep of an edit, and the number a kept text stores.
// The fields never show an error: they drop what they cannot take and read an empty text as 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace buff_panel {

// The most digits a decimal field keeps before its point. The multipliers it holds are percents,
// and an unbounded digit run would read as infinity and turn every result it reaches into
// infinity or NaN; 99999.99 % is far above any talent multiplier of the game.
inline constexpr int kDecimalFieldIntegerDigits = 5;

// The most digits a whole-number field may be given as its limit: any such text fits an int64.
inline constexpr int kWholeNumberFieldMaxLimit = 18;

// The text a whole-number field keeps when an edit turns `previous` into `edited`: every
// character but the ASCII digits is dropped; a result longer than `maxDigits` is refused (the
// previous text stays) when the previous text already had `maxDigits` characters, and cut to
// `maxDigits` otherwise (a paste into a shorter text). Throws std::invalid_argument for a limit
// outside 1..kWholeNumberFieldMaxLimit.
std::string filterWholeNumber(std::string_view previous, std::string_view edited, int maxDigits);

// The text a decimal field keeps when an edit turns `previous` into `edited`: the leading part
// made of one or more digits, an optional point and at most two digits after it; nothing when the
// text does not start with a digit. A leading digit run longer than kDecimalFieldIntegerDigits is
// refused when the previous text's run was already that long, and cut to that many digits (and
// nothing after them) otherwise.
std::string filterDecimal(std::string_view previous, std::string_view edited);

// The number a whole-number field stores for a kept text: its digits as an integer, 0 when the
// text is empty or not a number.
std::int64_t wholeNumberValue(std::string_view text);

// The number a decimal field stores for a kept text ("12." reads as 12.0), 0.0 when the text is
// empty or not a finite number.
double decimalValue(std::string_view text);

}  // namespace buff_panel
