// A character as the rest of the program sees it: its record plus the catalog flags, element and
// weapon type, colour theme and default weapon, with the stat getters by level.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/characters/character_entity.h"
#include "core/characters/color_theme.h"
#include "core/game/element_type.h"
#include "core/game/weapon_type.h"

struct DefaultWeaponRow {
    std::string_view characterId;
    std::string_view weaponId;
};

// The weapon a character starts with when the user switches to it.
inline constexpr std::array<DefaultWeaponRow, 29> kDefaultWeaponMapping{{
    {"10000037", "15502"}, {"10000002", "11509"}, {"10000049", "15509"}, {"10000052", "13509"},
    {"10000046", "13501"}, {"10000051", "12503"}, {"10000057", "12510"}, {"10000026", "13505"},
    {"10000030", "13501"}, {"10000058", "14509"}, {"10000066", "11510"}, {"10000025", "11403"},
    {"10000023", "13415"}, {"10000060", "15508"}, {"10000033", "15507"}, {"10000054", "14506"},
    {"10000069", "15511"}, {"10000070", "11511"}, {"10000071", "13511"}, {"10000073", "14511"},
    {"10000042", "11509"}, {"10000031", "15501"}, {"10000075", "14512"}, {"10000078", "11512"},
    {"10000079", "12511"}, {"10000082", "14505"}, {"10000003", "11401"}, {"10000034", "12510"},
    {"10000084", "15512"},
}};

class Character {
  public:
    // A character around `entity` with loaded false: the image paths get `urlPrefix` in front
    // when it is not empty, element and weapon type come from the record's texts (unknown texts
    // give diy), the theme from the element, the default weapon from kDefaultWeaponMapping.
    Character(CharacterEntity entity, std::string_view urlPrefix, std::int64_t order, bool spoiler,
              bool supported);

    // A character from a decoded record object and the list entry's "order", "spoiler" and
    // "supported" values; throws JsonTypeError when order is not an int or a flag not a bool.
    static Character fromJson(const nlohmann::json& json, std::string_view urlPrefix,
                              const nlohmann::json& order, const nlohmann::json& spoiler,
                              const nlohmann::json& supported);

    // The default weapon id of `characterId`, or "" when the table has none.
    static std::string getDefaultWeapon(std::string_view characterId);

    // The light theme of a character of that element (its swatch; the greys share one theme).
    static ColorTheme getThemeByElement(ElementType element);

    // A new custom character: id "diy", order 998, loaded and supported, no level rows, default
    // weapon "sword" (a custom sword).
    static Character getEmptyDiyCharacter();

    // The row every level without a row of its own reads: level "", every stat 0.
    static const CharacterLeveldata& emptyLeveldata();

    // The record's English, Chinese or Japanese name for "en", "zh" or "ja"; "" for any other
    // code (compared whole and case-sensitively).
    std::string getName(std::string_view languageCode) const;

    // The first level row whose text is `level` in decimal, else emptyLeveldata().
    const CharacterLeveldata& levelRow(std::int64_t level) const;

    // Flat stats of the row at `level`, truncated toward zero.
    std::int64_t getBaseHp(std::int64_t level) const;
    std::int64_t getBaseAtk(std::int64_t level) const;
    std::int64_t getBaseDef(std::int64_t level) const;
    // ATK % of the row at `level` in percentage points.
    double getAtkPercent(std::int64_t level) const;
    // Energy Recharge of the row at `level` in percentage points; 100 when that is not above 0
    // (NaN included), so a level without a row reads 100.
    double getChargeEfficiency(std::int64_t level) const;

    CharacterEntity entity;
    bool loaded = false;     // the full record file has been read
    bool spoiler = false;    // unreleased: shown only in the unreleased-content mode
    bool supported = false;  // offered for selection
    ElementType elementType = ElementType::diy;
    WeaponType weaponType = WeaponType::diy;
    std::int64_t order = 0;  // position in the character list and theme number
    ColorTheme theme;
    std::string defaultWeaponId;
};

// The stats of one character at one level with the character's getters' meaning, the level row
// found on the first read and kept: the calculation pass reads every stat on every pass. Reads
// the character, so it must not outlive it.
class CharacterLevelStats {
  public:
    CharacterLevelStats(const Character& character, std::int64_t level)
        : character_(character), level_(level) {}

    // Flat stats, truncated toward zero.
    std::int64_t baseHp() const;
    std::int64_t baseAtk() const;
    std::int64_t baseDef() const;
    // ATK % in percentage points.
    double atkPercent() const;
    // Energy Recharge in percentage points; 100 when that is not above 0 (NaN included).
    double chargeEfficiency() const;

  private:
    const CharacterLeveldata& row() const;

    const Character& character_;
    std::int64_t level_;
    mutable const CharacterLeveldata* row_ = nullptr;
};
