/*
 * Translates showcase tags and names into artifact enums, looks up main-stat values and works out
 * what one piece contributes. The main-stat data is written in grouped rows, and a compile-time
 * index over attribute and star rating spares mainStatValue a search through them.
 * ArtifactAttribute uses that lookup for its main attribute and keeps sub-stats as separate switch
 * and value maps, so a stored value counts only while its switch is on. Unknown tags, set names,
 * star ratings and levels come back as empty optionals, whereas an unknown attribute name throws.
 */
#include "core/game/artifact.h"

#include <algorithm>
#include <utility>

namespace {

using enum ArtifactAttr;

// Showcase property tags in the order they are tested; the first exact match wins.
constexpr std::array<std::pair<std::string_view, ArtifactAttr>, 19> kAmbrTags{{
    {"FIGHT_PROP_HP_PERCENT", hpPercent},
    {"FIGHT_PROP_DEFENSE_PERCENT", defPercent},
    {"FIGHT_PROP_ATTACK_PERCENT", atkPercent},
    {"FIGHT_PROP_ELEMENT_MASTERY", em},
    {"FIGHT_PROP_CHARGE_EFFICIENCY", erPercent},
    {"FIGHT_PROP_PHYSICAL_ADD_HURT", physicalDmg},
    {"FIGHT_PROP_FIRE_ADD_HURT", pyroDmg},
    {"FIGHT_PROP_WATER_ADD_HURT", hydroDmg},
    {"FIGHT_PROP_ICE_ADD_HURT", cryoDmg},
    {"FIGHT_PROP_ELEC_ADD_HURT", electroDmg},
    {"FIGHT_PROP_WIND_ADD_HURT", anemoDmg},
    {"FIGHT_PROP_ROCK_ADD_HURT", geoDmg},
    {"FIGHT_PROP_GRASS_ADD_HURT", dendroDmg},
    {"FIGHT_PROP_HP", hp},
    {"FIGHT_PROP_ATTACK", atk},
    {"FIGHT_PROP_DEFENSE", def},
    {"FIGHT_PROP_CRITICAL", crPercent},
    {"FIGHT_PROP_CRITICAL_HURT", cdPercent},
    {"FIGHT_PROP_HEAL_ADD", healingBonus},
}};

constexpr std::array<std::pair<std::string_view, ArtifactType>, 5> kAmbrTypes{{
    {"EQUIP_DRESS", ArtifactType::circlet},
    {"EQUIP_RING", ArtifactType::goblet},
    {"EQUIP_SHOES", ArtifactType::sands},
    {"EQUIP_NECKLACE", ArtifactType::plume},
    {"EQUIP_BRACER", ArtifactType::flower},
}};

// The main-stat table as the game gives it: attributes with equal values share a row.
constexpr std::array kElementalAndBasePercent{hpPercent, atkPercent, pyroDmg,    hydroDmg, cryoDmg,
                                              dendroDmg, anemoDmg,   electroDmg, geoDmg};
constexpr std::array kDefPercentAndPhysical{defPercent, physicalDmg};
constexpr std::array kEm{em};
constexpr std::array kEr{erPercent};
constexpr std::array kCr{crPercent};
constexpr std::array kCd{cdPercent};
constexpr std::array kHp{hp};
constexpr std::array kAtk{atk};
constexpr std::array kHealing{healingBonus};

// The attribute list is a view that owns nothing, so it must refer to an array that outlives the
// table, as the namespace-scope ones above do.
struct MainStatRow {
    std::span<const ArtifactAttr> attrs;
    int star;
    std::array<double, kMainStatLevels.size()> values;  // at kMainStatLevels
};

// For 4-star pieces the level-20 value repeats the level-16 value: 4-star pieces stop at 16.
constexpr std::array<MainStatRow, 18> kMainStatRows{{
    {kElementalAndBasePercent, 4, {8.1, 13.4, 20.6, 27.7, 34.8, 34.8}},
    {kElementalAndBasePercent, 5, {9.0, 14.9, 22.8, 30.8, 38.7, 46.6}},
    {kDefPercentAndPhysical, 4, {10.1, 16.8, 25.7, 34.6, 43.5, 43.5}},
    {kDefPercentAndPhysical, 5, {11.2, 18.6, 28.6, 38.5, 48.4, 58.3}},
    {kEm, 4, {32.0, 54.0, 82.0, 111.0, 139.0, 139.0}},
    {kEm, 5, {36.0, 60.0, 91.0, 123.0, 155.0, 187.0}},
    {kEr, 4, {9.0, 14.9, 22.8, 30.8, 38.7, 38.7}},
    {kEr, 5, {10.0, 16.6, 25.4, 34.2, 43.0, 51.8}},
    {kCr, 4, {5.4, 9.0, 13.7, 18.5, 23.2, 23.2}},
    {kCr, 5, {6.0, 9.9, 15.2, 20.5, 25.8, 31.1}},
    {kCd, 4, {10.8, 17.9, 27.4, 36.9, 46.4, 46.4}},
    {kCd, 5, {12.0, 19.9, 30.5, 41.0, 51.6, 62.2}},
    {kHp, 4, {828.0, 1377.0, 2108.0, 2839.0, 3571.0, 3571.0}},
    {kHp, 5, {920.0, 1530.0, 2342.0, 3155.0, 3967.0, 4780.0}},
    {kAtk, 4, {54.0, 90.0, 137.0, 185.0, 232.0, 232.0}},
    {kAtk, 5, {60.0, 100.0, 152.0, 205.0, 258.0, 311.0}},
    {kHealing, 4, {6.2, 10.3, 15.8, 21.3, 26.8, 26.8}},
    {kHealing, 5, {6.9, 11.5, 17.6, 23.7, 29.8, 35.9}},
}};

// One past the last row index, so it can never be mistaken for a real row.
constexpr std::size_t kNoRow = kMainStatRows.size();

// Row of the grouped table for each attribute and star rating, worked out at compile time so a
// lookup is two array reads; kNoRow where the table has none.
constexpr auto kMainStatIndex = [] {
    std::array<std::array<std::size_t, kMainStatStars.size()>, enumCount<ArtifactAttr>()> index{};
    // Without this fill an attribute that has no row, such as def, would hold index 0 and read the
    // first row's values.
    for (auto& byStar : index) byStar.fill(kNoRow);
    for (std::size_t row = 0; row < kMainStatRows.size(); ++row) {
        const MainStatRow& r = kMainStatRows[row];
        // The second index is the position in kMainStatStars, not the rating itself: 4 becomes 0
        // and 5 becomes 1.
        const auto star = static_cast<std::size_t>(
            std::find(kMainStatStars.begin(), kMainStatStars.end(), r.star) -
            kMainStatStars.begin());
        // A throw reached during constant evaluation is a compile error, so a bad row stops the
        // build instead of failing at run time.
        if (star == kMainStatStars.size()) throw "main-stat row with an unknown star rating";
        for (ArtifactAttr attr : r.attrs) {
            std::size_t& slot = index[static_cast<std::size_t>(attr)][star];
            // Two rows for one attribute and star rating would make the table ambiguous.
            if (slot != kNoRow) throw "two main-stat rows for one attribute and star rating";
            slot = row;
        }
    }
    return index;
}();

// Exact match only, with no rounding to a neighbour: in kMainStatLevels, level 20 gives position 5
// and level 17 gives nothing.
template <typename Container>
std::optional<std::size_t> positionOf(const Container& values, int value) {
    const auto it = std::find(values.begin(), values.end(), value);
    if (it == values.end()) return std::nullopt;
    return static_cast<std::size_t>(it - values.begin());
}

}  // namespace

ArtifactAttr artifactAttrFromName(std::string_view text) {
    return enumFromNameOrThrow<ArtifactAttr>(text);
}

std::optional<ArtifactAttr> findArtifactAttrByAmbrTag(std::string_view tag) {
    for (const auto& [known, attr] : kAmbrTags) {
        // Whole strings are compared, so "FIGHT_PROP_HP" cannot match the longer
        // "FIGHT_PROP_HP_PERCENT" entry.
        if (known == tag) return attr;
    }
    return std::nullopt;
}

std::optional<ArtifactType> artifactTypeFromAmbrType(std::string_view text) {
    for (const auto& [known, type] : kAmbrTypes) {
        if (known == text) return type;
    }
    return std::nullopt;
}

std::optional<ArtifactSet> artifactSetFromName(std::string_view text) {
    return enumFromName<ArtifactSet>(text);
}

std::optional<double> mainStatValue(ArtifactAttr attr, int star, int level) {
    const auto attrIndex = static_cast<std::size_t>(attr);
    const std::optional<std::size_t> starIndex = positionOf(kMainStatStars, star);
    const std::optional<std::size_t> levelIndex = positionOf(kMainStatLevels, level);
    // These checks must come before the array reads below, which do no bounds checking of their
    // own.
    if (attrIndex >= kMainStatIndex.size() || !starIndex || !levelIndex) return std::nullopt;
    const std::size_t row = kMainStatIndex[attrIndex][*starIndex];
    if (row == kNoRow) return std::nullopt;
    // For pyroDmg at 5 stars and level 20, the star position is 1, the level position 5 and the
    // row 1, which gives 46.6.
    return kMainStatRows[row].values[*levelIndex];
}

double ArtifactAttribute::getMainAttrValue(ArtifactAttr attr) const {
    if (attr != mainAttr) return 0.0;
    return mainStatValue(mainAttr, star, level).value_or(0.0);
}

bool ArtifactAttribute::isAttrOn(ArtifactAttr attr) const {
    return attrOn.find(attr).value_or(false);
}

double ArtifactAttribute::getAttrValue(ArtifactAttr attr) const {
    // The switch is tested before the value, so a sub-stat that is switched off adds nothing
    // although its number stays stored for when it is switched on again.
    if (!isAttrOn(attr)) return 0.0;
    return attrValue.find(attr).value_or(0.0);
}

void ArtifactAttribute::setSecondary(ArtifactAttr attr, int on, double value) {
    // The two halves are independent: on = -1 with value 5.0 changes only the value, and on = 0
    // with value -1 only switches the sub-stat off.
    if (on >= 0) attrOn.set(attr, on == 1);
    // Written so that NaN, which compares false with everything, keeps the old value too.
    if (value >= 0.0) attrValue.set(attr, value);
}

int ArtifactAttribute::attrOnCount() const {
    int count = 0;
    for (ArtifactAttr attr : allArtifactAttrs()) {
        // Only the switch matters here, so a sub-stat that is on with a value of 0 or no value
        // still counts.
        if (!info(attr).mainOnly && isAttrOn(attr)) ++count;
    }
    return count;
}
