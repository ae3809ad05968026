// The enemy side of a hit: how much of the enemy's DEF still stands and how much of a hit gets
// through its elemental resistance.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/game/element_type.h"

namespace buildcalc {

// The elements that carry an enemy resistance, in the enemy table's order (kResistanceKeys):
// physical, pyro, hydro, dendro, electro, anemo, cryo, geo.
inline constexpr std::array<ElementType, 8> kResistanceElements{
    ElementType::physical, ElementType::fire, ElementType::water, ElementType::grass,
    ElementType::electric, ElementType::wind, ElementType::ice,   ElementType::rock};

// The largest DEF reduction in percent: past it there is no DEF left to remove.
inline constexpr std::int64_t kMaxDefReduction = 100;

// Share of a hit left after the enemy's DEF: (character level + 100) / (enemy DEF + 100 +
// character level), enemy DEF being (1 - reduction/100) x (enemy level + 100) x (1 - ignored/100).
// An enemy's DEF never drops below 0, so a reduction or an ignored share of 100 % or more gives
// exactly 1; the result always lies in (0, 1] for a character level of at least 1, and levels
// below 1 (only a pasted record can carry them) count as 1.
double defFactor(std::int64_t characterLevel, std::int64_t enemyLevel, double defReductionPercent,
                 double ignoreDefPercent = 0);

// Share of a hit left after an elemental resistance in percent: half of a negative resistance is
// added, 0..75 is subtracted, 76..799 falls off hyperbolically and 800 or more (immune) gives 0.
double resistanceMultiplier(std::int64_t resistancePercent);

// The expected hit over the non-crit one: 1 + CD x CR. The expectation lies between the non-crit
// and the crit value, so a rate outside 0 to 100 (Kokomi's lowered rate can be negative) counts
// as its nearest end.
inline double expectationFactor(double critDamagePercent, double critRatePercent) {
    return 1 + (critDamagePercent / 100 * std::clamp(critRatePercent, 0.0, 100.0)) / 100;
}

}  // namespace buildcalc
