// The value converter behind every record reader, the lazily-defaulted field type the records are
// made of, and the field-table machinery that turns a record's key table into its reader and
// writer.
#pragma once

#include <any>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Raised when a required record field is read before anything stored a value in it.
class NotInitializedError : public std::logic_error {
  public:
    explicit NotInitializedError(std::string_view field);
    // Name of the field that was read while unset.
    const std::string& field() const noexcept { return field_; }

  private:
    std::string field_;
};

// A text that does not read as the wanted kind of value (a real, a date and time).
class JsonFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A JSON value of the wrong shape where a list, a map or a record was expected.
class JsonTypeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Whether a JSON value is an integer that fits in int64 (a large unsigned one does not).
template <class Json>
bool fitsInt64(const Json& value) {
    return value.is_number_integer() &&
           (!value.is_number_unsigned() ||
            value.template get<std::uint64_t>() <=
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
}

// What reading an unset field does.
enum class Unset { takeDefault, required };

// One record field. It starts unset; reading it while unset either stores and returns the value
// type's default (empty text, 0, 0.0, empty list) or, for a required field, raises
// NotInitializedError. Readers leave fields unset when a value cannot be converted, so the
// distinction between "missing" and "default" survives until someone reads the field.
template <class T, Unset Rule = Unset::takeDefault>
class Late {
  public:
    using value_type = T;
    static constexpr bool kRequired = Rule == Unset::required;

    // `name` must outlive the field; records pass string literals.
    explicit Late(const char* name) noexcept : name_(name) {}

    // Whether the field holds a value (stored, or a default taken by an earlier read).
    bool has() const noexcept { return value_.has_value(); }
    // The value; an unset field takes its default or throws NotInitializedError.
    const T& get() const { return ensure(); }
    // The value for changing in place; same unset rule as the const overload.
    T& get() { return ensure(); }
    // Stores a value, replacing any earlier one.
    void set(T value) { value_ = std::move(value); }
    Late& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    // Makes the field unset again.
    void reset() noexcept { value_.reset(); }
    // The field's name as used in NotInitializedError.
    const char* name() const noexcept { return name_; }

  private:
    // Taking the default is part of reading, so a const read may fill the value in.
    T& ensure() const {
        if (!value_) {
            if constexpr (kRequired) {
                throw NotInitializedError(name_);
            } else {
                value_.emplace();
            }
        }
        return *value_;
    }

    const char* name_;
    mutable std::optional<T> value_;
};

template <class T>
using LateRequired = Late<T, Unset::required>;

// A record class: it names itself and reads and writes its own JSON form.
template <class T>
concept JsonRecord = requires(const T& record, const nlohmann::json& json) {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
    { T::fromJson(json) } -> std::same_as<T>;
    { record.toJson() } -> std::same_as<nlohmann::ordered_json>;
};

// Turns decoded JSON values into field values, tolerating texts for numbers and numbers for
// texts. Stateless; all readers go through the one `jsonConvert` instance.
class JsonConvert {
  public:
    // A point in time, microsecond resolution, in UTC.
    using DateTime = std::chrono::sys_time<std::chrono::microseconds>;
    // Reads one record class from a JSON object; the result holds that class.
    using RecordReader = std::any (*)(const nlohmann::json&);
    struct ConvertFunc {
        std::string_view name;
        RecordReader read;
    };

    // The readers of the fourteen record classes keyed by class name, in their fixed order.
    static const std::vector<ConvertFunc>& convertFuncMap();
    // The reader registered under `name`, or nullptr.
    static RecordReader findConvertFunc(std::string_view name);

    // The name a conversion target goes by in debug lines ("int", "String", a class name...).
    template <class T>
    static constexpr std::string_view typeName();

    // `value` as a T, or nothing for null or an unconvertible value; a failed conversion writes
    // a debug console line. Never throws.
    template <class T>
    std::optional<T> convert(const nlohmann::json& value) const;

    // `value` as a list of T, or nothing for null. A value that is not a list, or any element
    // that fails or converts to nothing, gives an empty list and a debug console line.
    template <class T>
    std::optional<std::vector<T>> convertListNotNull(const nlohmann::json& value) const;

    // The conversion of one value through its text form. Returns nothing where the rules say so
    // (an integer text that is no number, a null record) and throws where conversion fails.
    template <class T>
    std::optional<T> asT(const nlohmann::json& value) const;

    // The text form of a value: texts as they are, null as "null", numbers in their shortest
    // round-trip form (reals with ".0" when integral), lists and maps as compact JSON.
    static std::string textForm(const nlohmann::json& value);
    // An integer text (sign, decimal or 0x digits) or a real text truncated toward zero and
    // clamped to 64 bits; nothing when neither reads. Throws for a non-finite real.
    static std::optional<std::int64_t> parseInt(std::string_view text);
    // A real text (decimal, exponent, "NaN", "Infinity"); throws JsonFormatError otherwise.
    static double parseDouble(std::string_view text);
    // "1" and "true" are true, anything else false.
    static bool parseBool(std::string_view text) noexcept;
    // An ISO 8601 date with optional time and offset; throws JsonFormatError otherwise.
    // A time without an offset is taken as UTC: records never carry local times.
    static DateTime parseDateTime(std::string_view text);

  private:
    // Writes "asT<T> error trace" to the debug console.
    static void reportFailure(std::string_view type, std::string_view error);
    // The type name of a JSON value as the error texts call it ("String", "List<dynamic>").
    static std::string kindOf(const nlohmann::json& value);
    template <class T>
    static std::optional<T> exactly(const nlohmann::json& value);
};

template <class T>
struct IsStdVector : std::false_type {};
template <class E, class A>
struct IsStdVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsRecordList : std::false_type {};
template <class E, class A>
struct IsRecordList<std::vector<E, A>> : std::bool_constant<JsonRecord<E>> {};

template <class T>
constexpr std::string_view JsonConvert::typeName() {
    if constexpr (std::is_same_v<T, std::string>) {
        return "String";
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return "int";
    } else if constexpr (std::is_same_v<T, double>) {
        return "double";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return "DateTime";
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        return "Map<String, dynamic>";
    } else {
        static_assert(JsonRecord<T>, "no JSON conversion for this type");
        return T::kTypeName;
    }
}

// The shortcut of convert(): a JSON value that already has the target's type needs no text form.
template <class T>
std::optional<T> JsonConvert::exactly(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) return value.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        if (fitsInt64(value)) return value.get<std::int64_t>();
    } else if constexpr (std::is_same_v<T, double>) {
        if (value.is_number_float()) return value.get<double>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) return value.get<bool>();
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        if (value.is_object()) return value;
    }
    return std::nullopt;
}

template <class T>
std::optional<T> JsonConvert::asT(const nlohmann::json& value) const {
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        if (!value.is_object()) {
            throw JsonTypeError("type '" + kindOf(value) +
                                "' is not a subtype of type 'Map<String, dynamic>'");
        }
        return value;
    } else if constexpr (JsonRecord<T>) {
        const RecordReader read = findConvertFunc(T::kTypeName);
        if (read == nullptr) throw std::logic_error(std::string(T::kTypeName) + " unimplemented");
        if (value.is_null()) return std::nullopt;
        if (!value.is_object()) {
            throw JsonTypeError("type '" + kindOf(value) +
                                "' is not a subtype of type 'Map<String, dynamic>' for " +
                                std::string(T::kTypeName));
        }
        return std::any_cast<T>(read(value));
    } else {
        const std::string text = textForm(value);
        if constexpr (std::is_same_v<T, std::string>) {
            return text;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return parseInt(text);
        } else if constexpr (std::is_same_v<T, double>) {
            return parseDouble(text);
        } else if constexpr (std::is_same_v<T, bool>) {
            return parseBool(text);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            return parseDateTime(text);
        } else {
            static_assert(!sizeof(T), "no JSON conversion for this type");
        }
    }
}

template <class T>
std::optional<T> JsonConvert::convert(const nlohmann::json& value) const {
    if (value.is_null()) return std::nullopt;
    if (std::optional<T> same = exactly<T>(value)) return same;
    try {
        return asT<T>(value);
    } catch (const std::exception& error) {
        reportFailure(typeName<T>(), error.what());
    } catch (...) {
        reportFailure(typeName<T>(), "unknown error");
    }
    return std::nullopt;
}

template <class T>
std::optional<std::vector<T>> JsonConvert::convertListNotNull(const nlohmann::json& value) const {
    if (value.is_null()) return std::nullopt;
    try {
        if (!value.is_array()) {
            throw JsonTypeError("type '" + kindOf(value) +
                                "' is not a subtype of type 'List<dynamic>'");
        }
        std::vector<T> result;
        result.reserve(value.size());
        for (const nlohmann::json& element : value) {
            std::optional<T> converted = asT<T>(element);
            if (!converted) {
                throw JsonTypeError("type 'Null' is not a subtype of type '" +
                                    std::string(typeName<T>()) + "'");
            }
            result.push_back(std::move(*converted));
        }
        return result;
    } catch (const std::exception& error) {
        reportFailure(typeName<T>(), error.what());
    } catch (...) {
        reportFailure(typeName<T>(), "unknown error");
    }
    return std::vector<T>{};
}

// The converter all readers use.
inline constexpr JsonConvert jsonConvert{};

// Field tables: a record class lists (key, member) pairs in its JSON order once, and its reader
// and writer both walk that list, so the two can never disagree on keys or order.
namespace json_fields {

template <class R, class F>
struct Entry {
    const char* key;
    F R::*member;
};

// One row of a field table.
template <class R, class F>
constexpr Entry<R, F> field(const char* key, F R::*member) {
    return {key, member};
}

// Reads one field: lists element-wise, everything else whole; unconvertible values stay unset.
template <class F>
void readField(const nlohmann::json& object, const char* key, F& target) {
    using T = typename F::value_type;
    static const nlohmann::json kNull;
    const nlohmann::json* value = &kNull;
    if (object.is_object()) {
        if (auto it = object.find(key); it != object.end()) value = &*it;
    }
    std::optional<T> converted;
    if constexpr (IsStdVector<T>::value) {
        converted = jsonConvert.convertListNotNull<typename T::value_type>(*value);
    } else {
        converted = jsonConvert.convert<T>(*value);
    }
    if (converted) target = std::move(*converted);
}

template <class T>
nlohmann::ordered_json writeValue(const T& value) {
    if constexpr (JsonRecord<T>) {
        return value.toJson();
    } else if constexpr (IsRecordList<T>::value) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& element : value) list.push_back(element.toJson());
        return list;
    } else {
        return nlohmann::ordered_json(value);
    }
}

// A new record with every field of the table read from `object` (a non-object reads as empty).
template <class R, class... F>
R readRecord(const nlohmann::json& object, const std::tuple<Entry<R, F>...>& table) {
    R record;
    std::apply(
        [&](const auto&... entry) { (readField(object, entry.key, record.*entry.member), ...); },
        table);
    return record;
}

// The record's fields in table order; the first unset required field throws NotInitializedError.
template <class R, class... F>
nlohmann::ordered_json writeRecord(const R& record, const std::tuple<Entry<R, F>...>& table) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    std::apply(
        [&](const auto&... entry) {
            ((object[entry.key] = writeValue((record.*entry.member).get())), ...);
        },
        table);
    return object;
}

}  // namespace json_fields
