/*
 * Converts JSON values by way of a text form, so the text "12" can fill a number field and the
 * number 12 a text field. For scalar targets, asT in the header calls textForm and hands the
 * result to the parser of the wanted type; parseInt falls back on parseDouble when the text is no
 * integer literal. Parsers report failure by throwing or by an empty result, and convert() catches
 * what is thrown, logs it and returns nothing. Records take another path: asT finds their reader
 * by class name in a table built on first use.
 */
#include "core/generated/json/base/json_convert_content.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

#include "core/characters/character_entity.h"
#include "core/logging.h"
#include "core/util/number_text.h"
#include "core/weapons/weapon_entity.h"

NotInitializedError::NotInitializedError(std::string_view field)
    : std::logic_error("Field '" + std::string(field) + "' has not been initialized."),
      field_(field) {}

namespace {

// Fixed ASCII characters keep the result independent of the locale, and a negative char is no
// problem, as it would be for std::isspace.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Optional sign, then decimal digits or 0x and hex digits; nothing on overflow or other text.
std::optional<std::int64_t> integerLiteral(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The sign is already gone, so "-0x10" reads as -16. A bare "0x" is too short for this branch
    // and fails below at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    // Parsed unsigned so that the magnitude of the lowest int64, one more than the highest, still
    // fits. std::from_chars takes no minus sign for an unsigned type, so "--5" is refused.
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (!negative) {
        if (magnitude > kMax) return std::nullopt;
        return static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kMax + 1) return std::nullopt;
    // Negating 2^63 as an int64 would overflow, so that one magnitude is mapped directly.
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                 : -static_cast<std::int64_t>(magnitude);
}

// Whether a decimal real literal (sign, digits, point, exponent) covers the whole text, and the
// decimal order of its magnitude (> 0 means at least 1), which decides overflow versus underflow.
bool realLiteral(std::string_view text, long long& order) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    long long integerDigits = 0;
    long long fractionZeros = 0;
    bool anyDigit = false;
    bool leading = true;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        anyDigit = true;
        if (leading && text[i] == '0') continue;
        leading = false;
        ++integerDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            anyDigit = true;
            // Only zeros before the first significant digit count: "0.004" has two, "100.05" none.
            if (leading && integerDigits == 0 && text[i] == '0') {
                ++fractionZeros;
            } else {
                leading = false;
            }
        }
    }
    if (!anyDigit) return false;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        if (i == text.size() || !isDigit(text[i])) return false;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            // The cap prevents overflow on a very long exponent, while the loop still consumes its
            // digits so that the end check works.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    if (i != text.size()) return false;
    // "12.5e3" gives 2 + 3 = 5, and "0.004" gives 0 - 2 = -2.
    order = integerDigits > 0 ? integerDigits + exponent : exponent - fractionZeros;
    return true;
}

}  // namespace

std::string JsonConvert::textForm(const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::null:
            // convert() returns before this for null, but a null element in a list of texts does
            // become the text "null".
            return "null";
        case Type::string:
            return value.get_ref<const std::string&>();
        case Type::boolean:
            return value.get<bool>() ? "true" : "false";
        case Type::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case Type::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case Type::number_float:
            return util::shortestText(value.get<double>());
        default:
            // With the replace handler, invalid UTF-8 inside a list or map is substituted instead
            // of making dump() throw.
            return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

std::optional<std::int64_t> JsonConvert::parseInt(std::string_view text) {
    text = trim(text);
    // Integers are tried first because a double cannot hold every integer above 2^53 exactly.
    if (std::optional<std::int64_t> whole = integerLiteral(text)) return whole;
    double real = 0;
    try {
        real = parseDouble(text);
    } catch (const JsonFormatError&) {
        return std::nullopt;
    }
    // Overflowing texts such as "1e400" also end here, since parseDouble turns them into infinity.
    if (!std::isfinite(real))
        throw std::domain_error("Unsupported operation: Infinity or NaN toInt");
    const double truncated = std::trunc(real);
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // Converting an out-of-range double to int64 is undefined, hence the clamps. 2^63 is exact as
    // a double but the int64 maximum is not, so the test is >= here, while -2^63 itself may pass
    // the next one.
    if (truncated >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    if (truncated < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(truncated);
}

double JsonConvert::parseDouble(std::string_view text) {
    const std::string_view original = text;
    text = trim(text);
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();

    long long order = 0;
    // std::from_chars alone would also accept spellings such as "inf" and "nan"; this check
    // refuses them first.
    if (!realLiteral(text, order)) {
        throw JsonFormatError("FormatException: Invalid double: " + std::string(original));
    }
    const bool negative = text.front() == '-';
    // std::from_chars rejects a leading plus. The sign is put back at the end, so "-0" yields
    // negative zero.
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // On a range error std::from_chars does not say which way it went. "1e400" has order 401
        // and becomes infinity; "1e-400" has order -399 and becomes 0.
        value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        throw JsonFormatError("FormatException: Invalid double: " + std::string(original));
    }
    return negative ? -value : value;
}

bool JsonConvert::parseBool(std::string_view text) noexcept {
    // Nothing is trimmed or case-folded here: " true" and "True" are false.
    if (text == "0" || text == "1") return text == "1";
    return text == "true";
}

JsonConvert::DateTime JsonConvert::parseDateTime(std::string_view text) {
    static const std::regex kIso(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)");
    const std::string subject(text);
    std::smatch m;
    if (!std::regex_match(subject, m, kIso)) {
        throw JsonFormatError("FormatException: Invalid date format: " + subject);
    }
    // A part that is absent counts as 0, so a date alone means midnight.
    auto number = [&](int group) { return m[group].matched ? std::stoi(m[group].str()) : 0; };

    using namespace std::chrono;
    // Out-of-range months and days carry over into the next ones instead of failing.
    const year_month_day first{year{number(1)}, month{1}, day{1}};
    // Starting from January 1 keeps each intermediate date valid: "2023-02-30" is January 1 plus 1
    // month plus 29 days, which is March 2.
    const sys_days date = sys_days{first + months{number(2) - 1}} + days{number(3) - 1};
    microseconds fraction{0};
    if (m[7].matched) {
        // Digits past the sixth are cut off, not rounded, and shorter fractions are padded on the
        // right: ".5" becomes 500000 microseconds.
        std::string digits = m[7].str().substr(0, 6);
        digits.append(6 - digits.size(), '0');
        fraction = microseconds{std::stoi(digits)};
    }
    DateTime result = time_point_cast<microseconds>(date) + hours{number(4)} + minutes{number(5)} +
                      seconds{number(6)} + fraction;
    // Group 9 is the offset's sign; it stays unmatched for "Z" and for no zone, and the time is
    // then kept as UTC.
    if (m[9].matched) {
        const minutes offset = hours{number(10)} + minutes{number(11)};
        // Local time ahead of UTC is moved back: 12:00+02:00 becomes 10:00.
        result += m[9].str() == "-" ? offset : -offset;
    }
    return result;
}

void JsonConvert::reportFailure(std::string_view type, std::string_view error) {
    const std::string name(type);
    logging::debugPrint("asT<" + name + "> " + std::string(error) + " #0 JsonConvert::asT<" + name +
                        ">");
}

std::string JsonConvert::kindOf(const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::null:
            return "Null";
        case Type::string:
            return "String";
        case Type::boolean:
            return "bool";
        case Type::number_integer:
        case Type::number_unsigned:
            return "int";
        case Type::number_float:
            return "double";
        case Type::array:
            return "List<dynamic>";
        case Type::object:
            return "Map<String, dynamic>";
        default:
            return value.type_name();
    }
}

namespace {

// Hides the record type so that all readers share one signature. asT casts the result back, which
// works only if it holds exactly that class.
template <class R>
std::any readRecordAsAny(const nlohmann::json& json) {
    return R::fromJson(json);
}

template <class R>
JsonConvert::ConvertFunc convertFunc() {
    return {R::kTypeName, &readRecordAsAny<R>};
}

}  // namespace

const std::vector<JsonConvert::ConvertFunc>& JsonConvert::convertFuncMap() {
    // A record class left out of this list still compiles, but asT then throws "unimplemented" for
    // it at run time.
    static const std::vector<ConvertFunc> kMap = {
        convertFunc<CharacterEntity>(),        convertFunc<CharacterLeveldata>(),
        convertFunc<CharacterTalentdata>(),    convertFunc<CharacterTalentdataLevelmultiplier>(),
        convertFunc<CharacterConstellation>(), convertFunc<WeaponEntity>(),
        convertFunc<WeaponLeveldata>(),        convertFunc<WeaponRefinement>(),
        convertFunc<WeaponRefinementEn>(),     convertFunc<WeaponRefinementEnUpgrade>(),
        convertFunc<WeaponRefinementChs>(),    convertFunc<WeaponRefinementChsUpgrade>(),
        convertFunc<WeaponRefinementJp>(),     convertFunc<WeaponRefinementJpUpgrade>(),
    };
    return kMap;
}

JsonConvert::RecordReader JsonConvert::findConvertFunc(std::string_view name) {
    // The first match wins, so each kTypeName must be unique.
    for (const ConvertFunc& entry : convertFuncMap()) {
        if (entry.name == name) return entry.read;
    }
    return nullptr;
}
