// Short lower-case names that build records may carry in place of a catalog id.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace util {

struct AliasRow {
    std::string_view alias;
    std::string_view id;
};

// The id the alias `key` stands for, or nothing when no row has exactly that alias.
constexpr std::optional<std::string_view> resolveAlias(std::span<const AliasRow> table,
                                                       std::string_view key) {
    for (const AliasRow& row : table) {
        if (row.alias == key) return row.id;
    }
    return std::nullopt;
}

}  // namespace util
