// The character wiki's rules: which catalog characters pass the rarity, element and weapon-type
// chips, the chips themselves with their colours, and how the grid and its icons follow the
// window's width.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "core/characters/character_manager.h"
#include "core/game/element_type.h"
#include "core/game/weapon_type.h"

namespace wiki {

// The chips chosen: within one set any value passes, across the sets every test must pass, and
// an empty set lets everybody through.
struct WikiFilter {
    std::set<std::int64_t> rarities;
    std::set<ElementType> elements;
    std::set<WeaponType> weaponTypes;

    bool operator==(const WikiFilter&) const = default;
};

// Whether `character` shows: released (or the unreleased-content mode is on) and every non-empty
// set of the filter holds its value.
bool passes(const Character& character, const WikiFilter& filter, bool spoilermode);

// The characters of `characters` that pass, in their order.
std::vector<CharacterPtr> shownCharacters(const std::vector<CharacterPtr>& characters,
                                          const WikiFilter& filter, bool spoilermode);

// Every catalog character in catalog order, never the custom one.
std::vector<CharacterPtr> wikiCharacters();

// Tile columns for a window `width` wide: 4 below 600, 6 below 1000, 10 from 1000 on.
int gridColumns(double width);
// Whether the chip row starts at the left rather than in the middle: windows over 1300 wide.
bool chipsLeftAligned(double width);
// The side of a tile's element and weapon icons: a twentieth of the width, at most 50.
double tileIconSize(double width);

// A rarity's strip and chip colours (ARGB).
struct RarityStyle {
    std::int64_t rarity;
    std::uint32_t color;
    std::uint32_t lightShade;
};

inline constexpr std::array<RarityStyle, 2> kRarityStyles{{
    {5, 0xFFFFC107, 0xFFFFECB3},  // amber
    {4, 0xFF7C4DFF, 0xFFB388FF},  // deep purple accent
}};

// The style of `rarity`, or nothing for a rarity the catalog never uses.
std::optional<RarityStyle> rarityStyle(std::int64_t rarity);

// `argb` with its alpha replaced by `opacity` (0..1) of full, rounded to the nearest step.
std::uint32_t withOpacity(std::uint32_t argb, double opacity);

enum class ChipGroup { rarity, element, weaponType };

// One filter chip: the set it toggles, the value it adds (a rarity, or the enum's number), its
// picture (empty for the rarity star, drawn in `iconColor`), and its fills.
struct FilterChip {
    ChipGroup group;
    std::int64_t value;
    std::string_view icon;
    std::uint32_t iconColor;
    std::uint32_t selectedColor;
    std::uint32_t background;

    bool operator==(const FilterChip&) const = default;
};

// The chips in row order: rarities 5 and 4, then each element and each weapon type that has an
// icon, in declaration order.
std::vector<FilterChip> filterChips();

// Whether `chip`'s value is in its set.
bool isSelected(const WikiFilter& filter, const FilterChip& chip);
// Adds `chip`'s value to its set when `selected`, else removes it.
void setSelected(WikiFilter& filter, const FilterChip& chip, bool selected);

}  // namespace wiki
