#include "core/util/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace util {

namespace {

// Decimal texts switch to exponent form outside [1e-6, 1e21), as every number text of the program
// does.
constexpr int kLowestDecimalExponent = -6;
constexpr int kFirstExponentialExponent = 21;

std::string specialText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// The number of digits after the point in the exact decimal expansion of a finite `value`: the
// position of its lowest set bit below the units.
int exactFractionDigits(double value) {
    if (value == 0) return 0;
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(value), &exponent);
    // 53 bits hold every mantissa, subnormals included, as an integer.
    auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    int lowest = exponent - 53;
    while ((bits & 1U) == 0) {
        bits >>= 1;
        ++lowest;
    }
    return lowest >= 0 ? 0 : -lowest;
}

// Adds one unit in the last place of a text of digits and at most one point, carrying left.
void incrementLastDigit(std::string& text) {
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    text.insert(text.begin(), '1');
}

}  // namespace

std::string wholeText(std::int64_t value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string shortestText(double value) {
    if (!std::isfinite(value)) return specialText(value);

    // The shortest round-trip digits and their exponent, as d.ddde±x.
    std::array<char, 40> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific);
    const std::string_view scientific(buffer.data(), result.ptr);
    const std::size_t e = scientific.find('e');
    std::string_view mantissa = scientific.substr(0, e);
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);

    std::string text;
    if (!mantissa.empty() && mantissa.front() == '-') {
        text = "-";
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.') digits += c;
    }
    const int count = static_cast<int>(digits.size());

    if (exponent < kLowestDecimalExponent || exponent >= kFirstExponentialExponent) {
        text += digits.front();
        if (count > 1) text += "." + digits.substr(1);
        text += exponent < 0 ? "e-" : "e+";
        text += std::to_string(std::abs(exponent));
        return text;
    }
    const int point = exponent + 1;  // digits before the decimal point
    if (point <= 0) {
        text += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= count) {
        text += digits + std::string(static_cast<std::size_t>(point - count), '0') + ".0";
    } else {
        const auto split = static_cast<std::size_t>(point);
        text += digits.substr(0, split) + "." + digits.substr(split);
    }
    return text;
}

std::string fixedText(double value, int decimals) {
    if (decimals < 0 || decimals > 20) {
        throw std::out_of_range("fixedText: decimals must be 0 to 20, got " +
                                std::to_string(decimals));
    }
    if (!std::isfinite(value) || std::fabs(value) >= 1e21) return shortestText(value);

    // The exact expansion, with at least one digit past the wanted ones, decides the rounding:
    // that digit is 5 or more exactly when the rest is at least half a unit.
    const double magnitude = std::fabs(value);
    const int precision = std::max(exactFractionDigits(magnitude), decimals + 1);
    // Below 1e21 the whole part has at most 22 digits; the fraction at most 1074.
    std::array<char, 1200> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, precision);
    std::string exact(buffer.data(), result.ptr);

    const std::size_t point = exact.find('.');
    const char next = exact[point + 1 + static_cast<std::size_t>(decimals)];
    std::string text = exact.substr(0, decimals == 0 ? point : point + 1 + decimals);
    if (next >= '5') incrementLastDigit(text);
    if (std::signbit(value)) text.insert(text.begin(), '-');
    return text;
}

double roundedToDecimals(double value, int decimals) {
    const std::string text = fixedText(value, decimals);
    if (!std::isfinite(value) || std::fabs(value) >= 1e21) return value;
    double parsed = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return parsed;
}

std::string oneDecimalText(double value) {
    return shortestText(roundedToDecimals(value, 1));
}

std::string twoDecimalRoundedText(double value) {
    return shortestText(roundedToDecimals(value, 2));
}

std::string noDecimalText(double value) {
    return fixedText(value, 0);
}

}  // namespace util
