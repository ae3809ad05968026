/*
 * Filters the catalog characters, builds the filter chips and derives the layout sizes, all as
 * plain functions without stored state. The caller owns the `WikiFilter`: a chip from filterChips
 * carries its group and a numeric value, setSelected casts that value back and changes the
 * matching set, and shownCharacters then tests each character against the sets through passes.
 * Changing a filter has no effect on a list already returned, so the list must be asked for again.
 */
#include "core/components/community/wiki_model.h"

#include <algorithm>
#include <cmath>

namespace wiki {

bool passes(const Character& character, const WikiFilter& filter, bool spoilermode) {
    // The spoiler test stands before the filter, so choosing chips cannot bring up a spoiler
    // character while spoilermode is off.
    if (character.spoiler && !spoilermode) return false;
    const auto admits = [](const auto& set, const auto& value) {
        return set.empty() || set.contains(value);
    };
    return admits(filter.rarities, character.entity.rarity.get()) &&
           admits(filter.elements, character.elementType) &&
           admits(filter.weaponTypes, character.weaponType);
}

std::vector<CharacterPtr> shownCharacters(const std::vector<CharacterPtr>& characters,
                                          const WikiFilter& filter, bool spoilermode) {
    std::vector<CharacterPtr> shown;
    shown.reserve(characters.size());
    for (const CharacterPtr& character : characters) {
        if (passes(*character, filter, spoilermode)) shown.push_back(character);
    }
    return shown;
}

std::vector<CharacterPtr> wikiCharacters() {
    std::vector<CharacterPtr> characters;
    for (const auto& [id, character] : CharacterManager::getCharacters()) {
        // The catalog never lists the custom character, but a list entry named "diy" must not
        // smuggle it in either.
        if (id != "diy") characters.push_back(character);
    }
    return characters;
}

int gridColumns(double width) {
    // The limits are exclusive: exactly 600 gives 6 columns and exactly 1000 gives 10.
    if (width < 600) return 4;
    if (width < 1000) return 6;
    return 10;
}

bool chipsLeftAligned(double width) {
    return width > 1300;
}

double tileIconSize(double width) {
    // A width of 800 gives 40, and from 1000 on the cap of 50 holds.
    return std::min(width / 20, 50.0);
}

std::optional<RarityStyle> rarityStyle(std::int64_t rarity) {
    for (const RarityStyle& style : kRarityStyles) {
        if (style.rarity == rarity) return style;
    }
    return std::nullopt;
}

std::uint32_t withOpacity(std::uint32_t argb, double opacity) {
    // Clamping keeps the alpha within one byte, or the shift would drop high bits. An opacity of
    // 0.5 gives 127.5, rounded to 128, so 0xFFFFC107 becomes 0x80FFC107.
    const auto alpha = static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    return (alpha << 24) | (argb & 0x00FFFFFFu);
}

std::vector<FilterChip> filterChips() {
    std::vector<FilterChip> chips;
    for (const RarityStyle& style : kRarityStyles) {
        chips.push_back({ChipGroup::rarity,
                         style.rarity,
                         {},
                         style.color,
                         withOpacity(style.color, 0.5),
                         withOpacity(style.lightShade, 0.1)});
    }
    for (const ElementTypeInfo& element : kElementTypeInfos) {
        // An entry without an icon gets no chip, so that element cannot be chosen through the row.
        if (element.icon.empty()) continue;
        chips.push_back({ChipGroup::element, static_cast<std::int64_t>(element.value), element.icon,
                         element.swatch.primary, withOpacity(element.swatch.primary, 0.9),
                         withOpacity(element.swatch[100], 0.5)});
    }
    for (const WeaponTypeInfo& type : kWeaponTypeInfos) {
        if (type.icon.empty()) continue;
        chips.push_back({ChipGroup::weaponType, static_cast<std::int64_t>(type.value), type.icon,
                         material::grey.primary, withOpacity(material::grey.primary, 0.5),
                         withOpacity(material::grey.primary, 0.1)});
    }
    return chips;
}

bool isSelected(const WikiFilter& filter, const FilterChip& chip) {
    switch (chip.group) {
        case ChipGroup::rarity:
            return filter.rarities.contains(chip.value);
        case ChipGroup::element:
            return filter.elements.contains(static_cast<ElementType>(chip.value));
        case ChipGroup::weaponType:
            return filter.weaponTypes.contains(static_cast<WeaponType>(chip.value));
    }
    return false;
}

namespace {

template <class Set, class Value>
void put(Set& set, Value value, bool selected) {
    // A set ignores the insertion of a value it holds and the removal of one it lacks, so
    // repeating a call changes nothing. Removing a group's last value leaves its set empty, and
    // passes then admits every value of that group.
    if (selected) {
        set.insert(value);
    } else {
        set.erase(value);
    }
}

}  // namespace

void setSelected(WikiFilter& filter, const FilterChip& chip, bool selected) {
    switch (chip.group) {
        case ChipGroup::rarity:
            put(filter.rarities, chip.value, selected);
            return;
        case ChipGroup::element:
            put(filter.elements, static_cast<ElementType>(chip.value), selected);
            return;
        case ChipGroup::weaponType:
            put(filter.weaponTypes, static_cast<WeaponType>(chip.value), selected);
            return;
    }
}

}  // namespace wiki
