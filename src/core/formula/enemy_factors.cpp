#include "core/formula/enemy_factors.h"

#include <algorithm>

namespace buildcalc {

namespace {

// What is left of the enemy's DEF after removing `percent` of it; never below nothing.
double remainingShare(double percent) {
    return std::max(0.0, 1.0 - percent / 100.0);
}

}  // namespace

double defFactor(std::int64_t characterLevel, std::int64_t enemyLevel, double defReductionPercent,
                 double ignoreDefPercent) {
    // Levels are taken as doubles so that no record value can overflow the sums.
    const double level = static_cast<double>(std::max<std::int64_t>(characterLevel, 1));
    const double enemyLevelTerm = std::max(0.0, static_cast<double>(enemyLevel) + 100.0);
    const double enemyDef =
        remainingShare(defReductionPercent) * enemyLevelTerm * remainingShare(ignoreDefPercent);
    return (level + 100.0) / (enemyDef + 100.0 + level);
}

double resistanceMultiplier(std::int64_t resistancePercent) {
    const double r = static_cast<double>(resistancePercent);
    if (resistancePercent < 0) return 1.0 - r / 200.0;
    if (resistancePercent <= 75) return 1.0 - r / 100.0;
    if (resistancePercent < 800) return 1.0 / (4.0 * r / 100.0 + 1.0);
    return 0.0;
}

}  // namespace buildcalc
