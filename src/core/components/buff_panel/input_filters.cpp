/*
 * Turns what was typed or pasted into the text a number field keeps, and turns that text into a
 * number. The filters work only on the old and the new text and touch no state, so a caller can
 * compare the result with the old text to see whether anything changed. The two value functions
 * are meant for text that has passed a filter, and they answer 0 for whatever they cannot read to
 * its end.
 */
#include "core/components/buff_panel/input_filters.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace buff_panel {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t leadingDigits(std::string_view text) {
    std::size_t count = 0;
    while (count < text.size() && isDigit(text[count])) ++count;
    return count;
}

}  // namespace

std::string filterWholeNumber(std::string_view previous, std::string_view edited, int maxDigits) {
    if (maxDigits < 1 || maxDigits > kWholeNumberFieldMaxLimit) {
        throw std::invalid_argument("a whole-number field keeps 1 to 18 digits, not " +
                                    std::to_string(maxDigits));
    }
    std::string digits;
    for (char c : edited) {
        if (isDigit(c)) digits.push_back(c);
    }
    const auto limit = static_cast<std::size_t>(maxDigits);
    if (digits.size() <= limit) return digits;
    // A field already full refuses the keystroke, as a length limit does while typing.
    if (previous.size() == limit) return std::string(previous);
    digits.resize(limit);
    return digits;
}

std::string filterDecimal(std::string_view previous, std::string_view edited) {
    const std::size_t whole = leadingDigits(edited);
    if (whole == 0) return {};
    const auto limit = static_cast<std::size_t>(kDecimalFieldIntegerDigits);
    if (whole > limit) {
        if (leadingDigits(previous) == limit) return std::string(previous);
        return std::string(edited.substr(0, limit));
    }
    // From an empty field, "12.345" gives whole = 2; the point moves end to 3 and two of the three
    // decimals move it to 5, so "12.34" is kept. "12." stays as it is, so that decimals can still
    // follow.
    std::size_t end = whole;
    if (end < edited.size() && edited[end] == '.') {
        ++end;
        const std::size_t decimals = leadingDigits(edited.substr(end));
        end += decimals < 2 ? decimals : 2;
    }
    return std::string(edited.substr(0, end));
}

std::int64_t wholeNumberValue(std::string_view text) {
    // from_chars would also take a sign, which no field lets through.
    if (leadingDigits(text) != text.size()) return 0;
    std::int64_t value = 0;
    // An empty text passes the digit test above, since both lengths are 0; it gets its 0 from the
    // error that from_chars reports here.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

double decimalValue(std::string_view text) {
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

}  // namespace buff_panel
