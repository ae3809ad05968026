/*
 * Serves talent rows from JSON text that is parsed on the first lookup and kept for the rest of
 * the run. Both public functions go through tables(), so either one can trigger the parse and let
 * its exceptions out. After that, lookups only read the nested maps.
 */
#include "core/game/talent_tables.h"

#include <map>
#include <nlohmann/json.hpp>

extern const char kTalentTablesJson[];  // the packaged data file, compiled in

namespace talent_tables {

namespace {

using Table = std::map<std::string, TalentRow, std::less<>>;
using Tables = std::map<std::string, Table, std::less<>>;

Tables parseTables() {
    Tables tables;
    const nlohmann::json data = nlohmann::json::parse(kTalentTablesJson);
    for (const auto& [characterId, rows] : data.items()) {
        Table& table = tables[characterId];
        for (const auto& [name, values] : rows.items()) {
            // Checked before the copy below, so a short row fails the whole parse instead of
            // leaving its last levels at 0.
            if (!values.is_array() || values.size() != 15) {
                throw TalentTableError("talent row \"" + name + "\" of " + characterId +
                                       " does not hold 15 levels");
            }
            std::array<double, 15> levels{};
            for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = values[i].get<double>();
            table.emplace(name, TalentRow(name, levels));
        }
    }
    return tables;
}

const Tables& tables() {
    // Initialisation of a local static is thread-safe and is tried again on the next call if
    // parsing throws. The maps never change afterwards, which keeps references from row() valid.
    static const Tables parsed = parseTables();
    return parsed;
}

}  // namespace

const TalentRow& row(std::string_view characterId, std::string_view rowName) {
    auto character = tables().find(characterId);
    if (character == tables().end()) {
        throw TalentTableError("no talent table for character " + std::string(characterId));
    }
    auto found = character->second.find(rowName);
    if (found == character->second.end()) {
        throw TalentTableError("no talent row \"" + std::string(rowName) + "\" for character " +
                               std::string(characterId));
    }
    return found->second;
}

bool hasCharacter(std::string_view characterId) {
    return tables().contains(characterId);
}

}  // namespace talent_tables
