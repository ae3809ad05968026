// One pattern for the game's closed enumerations: each enumeration is described by a single
// constant table whose row i carries the fixed data of the constant with underlying value i.
// Names, text forms, value lists and lookups are written once here instead of once per enum.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// Specialise for an enumeration E with
//   static constexpr std::string_view typeName;  // "ArtifactAttr"
//   static constexpr const auto& rows;           // std::array of rows with `.value` and `.name`
template <typename E>
struct EnumTable;

template <typename E>
concept TabledEnum = std::is_enum_v<E> && requires {
    { EnumTable<E>::typeName } -> std::convertible_to<std::string_view>;
    { EnumTable<E>::rows[0].value } -> std::convertible_to<E>;
    { EnumTable<E>::rows[0].name } -> std::convertible_to<std::string_view>;
};

namespace enum_table {

// True when row i describes the constant whose underlying value is i; every table asserts it so a
// reordered row cannot silently give a constant another constant's data.
template <typename Rows>
constexpr bool inDeclarationOrder(const Rows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<std::size_t>(rows[i].value) != i) return false;
    }
    return true;
}

}  // namespace enum_table

// Raised by the lookups that must not fall back: no constant of the enumeration has that name.
class UnknownNameError : public std::invalid_argument {
  public:
    UnknownNameError(std::string_view typeName, std::string_view text)
        : std::invalid_argument("no " + std::string(typeName) + " is named \"" + std::string(text) +
                                "\""),
          typeName_(typeName),
          text_(text) {}
    // The enumeration that was searched ("ArtifactAttr").
    const std::string& typeName() const noexcept { return typeName_; }
    // The text that matched no name.
    const std::string& text() const noexcept { return text_; }

  private:
    std::string typeName_;
    std::string text_;
};

// Number of constants of E.
template <TabledEnum E>
constexpr std::size_t enumCount() {
    return EnumTable<E>::rows.size();
}

// Every constant of E in declaration order.
template <TabledEnum E>
inline constexpr std::array<E, enumCount<E>()> enumValues = [] {
    std::array<E, enumCount<E>()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<E>(i);
    return values;
}();

// The fixed data of a constant; throws std::out_of_range for a value cast from outside E.
template <TabledEnum E>
constexpr const auto& info(E value) {
    const auto index = static_cast<std::size_t>(value);
    if (index >= enumCount<E>()) {
        throw std::out_of_range(std::string(EnumTable<E>::typeName) + ": no constant at " +
                                std::to_string(index));
    }
    return EnumTable<E>::rows[index];
}

// The constant's own name ("cdPercent").
template <TabledEnum E>
constexpr std::string_view name(E value) {
    return info(value).name;
}

// The text form: enumeration name, a point, constant name ("ArtifactAttr.cdPercent").
template <TabledEnum E>
std::string toString(E value) {
    std::string text(EnumTable<E>::typeName);
    text += '.';
    text += name(value);
    return text;
}

// Writes the text form, so log messages and test failures show "ElementType.ice".
template <TabledEnum E>
std::ostream& operator<<(std::ostream& out, E value) {
    return out << toString(value);
}

// The first constant, in declaration order, whose row satisfies `test`; nothing when none does.
template <TabledEnum E, typename Test>
constexpr std::optional<E> findEnum(Test test) {
    for (const auto& row : EnumTable<E>::rows) {
        if (test(row)) return row.value;
    }
    return std::nullopt;
}

// The first constant whose name equals `text` exactly; nothing when none does.
template <TabledEnum E>
constexpr std::optional<E> enumFromName(std::string_view text) {
    return findEnum<E>([text](const auto& row) { return row.name == text; });
}

// The constant named exactly `text`; throws UnknownNameError when none is.
template <TabledEnum E>
E enumFromNameOrThrow(std::string_view text) {
    if (std::optional<E> found = enumFromName<E>(text)) return *found;
    throw UnknownNameError(EnumTable<E>::typeName, text);
}
