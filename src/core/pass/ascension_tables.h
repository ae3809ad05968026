// The nine ascension tables of the calculation pass: character id -> the value at each of the
// ten character levels 1, 10, 20, 30, 40, 50, 60, 70, 80, 90. The base stats (HP %, DEF %, EM)
// read three of them, the bonus step (crit rate, crit damage, healing, Hydro, Geo and Dendro DMG)
// the other six. A character without an entry gets the table's default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/util/packed_id.h"

namespace ascension_tables {

// The character levels the editor and the import produce, in the order of every value row.
inline constexpr std::array<std::int64_t, 10> kLevels{1, 10, 20, 30, 40, 50, 60, 70, 80, 90};

template <typename T>
using LevelValues = std::array<T, kLevels.size()>;

template <typename T>
struct AscensionEntry {
    std::string_view characterId;
    LevelValues<T> values;  // at kLevels, in that order
};

template <typename T, std::size_t N>
class AscensionTable {
  public:
    constexpr AscensionTable(T defaultValue, const std::array<AscensionEntry<T>, N>& entries)
        : default_(defaultValue), entries_(entries) {
        for (std::size_t i = 0; i < N; ++i) keys_[i] = util::PackedId(entries_[i].characterId);
    }

    // The value of characters the table does not list.
    constexpr T defaultValue() const { return default_; }

    constexpr bool hasCharacter(std::string_view characterId) const {
        return entry(characterId) != nullptr;
    }

    // The listed character's value at exactly `level`; no value when the character is not
    // listed or `level` is not one of kLevels.
    constexpr std::optional<T> find(std::string_view characterId, std::int64_t level) const {
        const AscensionEntry<T>* found = entry(characterId);
        if (found == nullptr) return std::nullopt;
        for (std::size_t i = 0; i < kLevels.size(); ++i) {
            if (kLevels[i] == level) return found->values[i];
        }
        return std::nullopt;
    }

    // What the pass reads: the listed character's value at `level`, else the default. Never
    // throws: a level outside kLevels (only a pasted build record carries one) reads the
    // default too, as the character's level rows read all zeros there.
    constexpr T at(std::string_view characterId, std::int64_t level) const {
        return find(characterId, level).value_or(default_);
    }

    constexpr const std::array<AscensionEntry<T>, N>& entries() const { return entries_; }

  private:
    // Searched on every pass, so the ids are compared packed.
    constexpr const AscensionEntry<T>* entry(std::string_view characterId) const {
        const util::PackedId key(characterId);
        for (std::size_t i = 0; i < N; ++i) {
            if (keys_[i] == key) return &entries_[i];
        }
        return nullptr;
    }

    T default_;
    std::array<AscensionEntry<T>, N> entries_;
    std::array<util::PackedId, N> keys_{};
};

namespace rows {
// Value rows shared by several characters; levels 1..40 hold the un-ascended value.
inline constexpr LevelValues<double> k288{0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8};
inline constexpr LevelValues<double> kDef30{0, 0, 0, 0, 0, 7.5, 15, 15, 22.5, 30};
inline constexpr LevelValues<std::int64_t> kEm96{0, 0, 0, 0, 0, 24, 48, 48, 72, 96};
inline constexpr LevelValues<std::int64_t> kEm115{0, 0, 0, 0, 0, 29, 58, 58, 86, 115};
inline constexpr LevelValues<double> kCritRate{5, 5, 5, 5, 5, 9.8, 14.6, 14.6, 19.4, 24.2};
inline constexpr LevelValues<double> kCritDamage{50, 50, 50, 50, 50, 59.6, 69.2, 69.2, 78.8, 88.4};
inline constexpr LevelValues<double> kHealing{0, 0, 0, 0, 0, 5.5, 11.1, 11.1, 16.6, 22.1};
}  // namespace rows

// Read by the base stats.

// HP % of base HP (`variables.clevelhppercent`).
inline constexpr AscensionTable<double, 3> hpPercent{
    0.0, {{{"10000070", rows::k288}, {"10000079", rows::k288}, {"10000082", rows::k288}}}};

// DEF % of base DEF (`variables.cleveldefpercent`).
inline constexpr AscensionTable<double, 1> defPercent{0.0, {{{"10000034", rows::kDef30}}}};

// Elemental Mastery, an integer added to `variables.basicEM`.
inline constexpr AscensionTable<std::int64_t, 2> elementalMastery{
    0, {{{"10000023", rows::kEm96}, {"10000073", rows::kEm115}}}};

// Read by the bonus step. The crit tables hold the whole character value, base
// included (a listed character at level 90 has 24.2 crit rate, 88.4 crit damage).

// Crit rate (`variables.clevelCRpercent`).
inline constexpr AscensionTable<double, 7> critRate{5.0,
                                                    {{{"10000049", rows::kCritRate},
                                                      {"10000057", rows::kCritRate},
                                                      {"10000026", rows::kCritRate},
                                                      {"10000058", rows::kCritRate},
                                                      {"10000060", rows::kCritRate},
                                                      {"10000075", rows::kCritRate},
                                                      {"10000084", rows::kCritRate}}}};

// Crit damage (`variables.clevelCDpercent`).
inline constexpr AscensionTable<double, 7> critDamage{50.0,
                                                      {{{"10000037", rows::kCritDamage},
                                                        {"10000002", rows::kCritDamage},
                                                        {"10000046", rows::kCritDamage},
                                                        {"10000051", rows::kCritDamage},
                                                        {"10000066", rows::kCritDamage},
                                                        {"10000071", rows::kCritDamage},
                                                        {"10000042", rows::kCritDamage}}}};

// Healing bonus (`variables.clevelhealingpercent`).
inline constexpr AscensionTable<double, 1> healingBonus{0.0, {{{"10000003", rows::kHealing}}}};

// Hydro DMG bonus (`variables.clevelHydroDMGpercent`).
inline constexpr AscensionTable<double, 2> hydroDmg{
    0.0, {{{"10000033", rows::k288}, {"10000054", rows::k288}}}};

// Geo DMG bonus (`variables.clevelGeoDMGpercent`).
inline constexpr AscensionTable<double, 1> geoDmg{0.0, {{{"10000030", rows::k288}}}};

// Dendro DMG bonus (`variables.clevelDendroDMGpercent`).
inline constexpr AscensionTable<double, 2> dendroDmg{
    0.0, {{{"10000069", rows::k288}, {"10000078", rows::k288}}}};

}  // namespace ascension_tables
