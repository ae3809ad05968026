// The character catalog: every character the program knows, by id, in a fixed order, filled at
// start-up from the packaged list and completed one full record at a time.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/characters/character.h"
#include "core/characters/color_theme.h"
#include "core/util/alias_table.h"
#include "core/util/ordered_map.h"

// Catalog characters are shared and never change; a replaced entry leaves the old object alive
// for whoever still holds it.
using CharacterPtr = std::shared_ptr<const Character>;
// Id to character in catalog (or sorted) order.
using CharacterMap = util::OrderedMap<CharacterPtr>;

// Short names of characters that build records may carry, in table order.
inline constexpr std::array<util::AliasRow, 29> characterAliases{{
    {"ganyu", "10000037"},     {"yoimiya", "10000049"},  {"ayaka", "10000002"},
    {"raiden", "10000052"},    {"eula", "10000051"},     {"hutao", "10000046"},
    {"itto", "10000057"},      {"xiao", "10000026"},     {"zhongli", "10000030"},
    {"yae", "10000058"},       {"ayato", "10000066"},    {"xingqiu", "10000025"},
    {"xiangling", "10000023"}, {"yelan", "10000060"},    {"tartaglia", "10000033"},
    {"kokomi", "10000054"},    {"tighnari", "10000069"}, {"nilou", "10000070"},
    {"cyno", "10000071"},      {"nahida", "10000073"},   {"keqing", "10000042"},
    {"fischl", "10000031"},    {"wanderer", "10000075"}, {"alhaitham", "10000078"},
    {"dehya", "10000079"},     {"baizhu", "10000082"},   {"jean", "10000003"},
    {"noelle", "10000034"},    {"lyney", "10000084"},
}};

// A character lookup key that is no alias, not "diy" and no catalog id (or an alias whose id the
// catalog does not hold).
class UnknownCharacterError : public std::out_of_range {
  public:
    explicit UnknownCharacterError(std::string key, const std::string& detail);
    // The key that was looked up.
    const std::string& key() const noexcept { return key_; }

  private:
    std::string key_;
};

class CharacterManager {
  public:
    CharacterManager() = delete;

    // Start-up load: the full default character "10000037", then every entry of
    // "assets/characterlist.json" in list order. Never throws: the first failure is logged as
    // "load characters exception: <error>" and ends the load, keeping what was stored before it.
    static void init();
    // The error that ended the last start-up load early, or nothing when it read everything; the
    // program tells the user instead of starting with a silently short catalog.
    static const std::optional<std::string>& initError();

    // The full version of a catalog character: the same object when it is loaded, else a new
    // loaded character read from "assets/character/<id>.json" with the given one's order and
    // flags, stored in its place. Throws on a missing or malformed file, leaving the catalog as
    // it was.
    static CharacterPtr loadFromRemote(const CharacterPtr& character);

    // The character for an alias, "diy" (a new custom character each call) or a catalog id;
    // throws UnknownCharacterError for anything else.
    static CharacterPtr getCharacter(std::string_view key);
    // As getCharacter, but nullptr where getCharacter throws.
    static CharacterPtr findCharacter(std::string_view key);
    // As getCharacter, but "diy" answers one custom character shared by the calls that see the
    // same first catalog character on this thread; for callers that only read it.
    static CharacterPtr getSharedCharacter(std::string_view key);

    // A copy of the catalog in catalog order; with `withDiy` a new custom character is added
    // under "diy" at the end. The characters are the catalog's own.
    static CharacterMap getCharacters(bool withDiy = false);

    // The supported characters and a new custom character, by ascending order (catalog order
    // among equal orders), keyed by record id.
    static CharacterMap getSortedCharacters();

    // Each catalog character's order mapped to its theme (a later entry with the same order
    // wins); other numbers get the plain light theme.
    static ThemeCollection getCharacterThemeCollection();

    // A new custom character with a zero row for each level row of the first catalog character,
    // so it offers the same levels; without a catalog it has no rows.
    static CharacterPtr emptyDiyCharacter();

    // Empties the catalog so each test starts from nothing.
    static void resetForTests();
};
