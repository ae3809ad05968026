// What the character and weapon wrappers share: the level-row lookup of their stat getters and
// the type checks of the list-entry flags they are built with.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/generated/json/base/json_convert_content.h"

namespace wrapper_support {

// Whether two short texts are equal, compared in line rather than by a library call.
inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// The first row whose level text is `level` in decimal, or `empty` when no row has it. There is
// deliberately no nearest-level fallback: a level without a row reads all zeros.
template <class Row>
const Row& find(const std::vector<Row>& rows, std::int64_t level, const Row& empty) {
    // The level written once on the stack and the texts compared in line: the calculation pass
    // finds two rows on every pass.
    char digits[24];
    const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), level);
    const std::string_view text(digits, static_cast<std::size_t>(written.ptr - digits));
    for (const Row& row : rows) {
        if (row.level.has() && sameText(row.level.get(), text)) return row;
    }
    return empty;
}

// A flat stat as an integer, truncated toward zero. Rows come from outside, so NaN reads 0 and
// values beyond the 64-bit range clamp instead of overflowing.
inline std::int64_t truncate(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// `value` as an int; throws JsonTypeError naming `function` and `argument` otherwise.
inline std::int64_t requireInt(const nlohmann::json& value, const char* function,
                               const char* argument) {
    if (!fitsInt64(value)) {
        throw JsonTypeError(std::string(function) + ": \"" + argument + "\" must be an int, not " +
                            value.dump());
    }
    return value.get<std::int64_t>();
}

// `value` as a bool; throws JsonTypeError naming `function` and `argument` otherwise.
inline bool requireBool(const nlohmann::json& value, const char* function, const char* argument) {
    if (!value.is_boolean()) {
        throw JsonTypeError(std::string(function) + ": \"" + argument + "\" must be a bool, not " +
                            value.dump());
    }
    return value.get<bool>();
}

}  // namespace wrapper_support
