#include "core/pass/resistance.h"

#include <algorithm>

#include "core/pass/pass_context.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace buildcalc {

namespace {

// What is left of the enemy's DEF after removing `percent` of it; never below nothing.
double remainingShare(double percent) {
    return std::max(0.0, 1.0 - percent / 100.0);
}

struct MultiplierRow {
    ElementType element;
    double Variables::*multiplier;
};

constexpr std::array<MultiplierRow, kResistanceElements.size()> kMultipliers{{
    {ElementType::physical, &Variables::physicalresmultiplier},
    {ElementType::fire, &Variables::pyroresmultiplier},
    {ElementType::water, &Variables::hydroresmultiplier},
    {ElementType::grass, &Variables::dendroresmultiplier},
    {ElementType::electric, &Variables::electroresmultiplier},
    {ElementType::wind, &Variables::anemoresmultiplier},
    {ElementType::ice, &Variables::cryoresmultiplier},
    {ElementType::rock, &Variables::georesmultiplier},
}};

constexpr bool multipliersFollowResistanceOrder() {
    for (std::size_t i = 0; i < kMultipliers.size(); ++i) {
        if (kMultipliers[i].element != kResistanceElements[i]) return false;
    }
    return true;
}
static_assert(multipliersFollowResistanceOrder());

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

void computeDefReduction(const PassContext& pass) {
    // Capped at 100 % because every reader divides by what is left of the enemy's DEF; the user's
    // entry is capped first so that a huge pasted value cannot overflow the sum.
    std::int64_t reduction = std::min(pass.gs.enemyDefence(), kMaxDefReduction);
    if (pass.vars.nahidaconstellation2On1) reduction += 30;
    if (pass.vars.currentCharacterIs("10000002") && pass.vars.ayakac4On) reduction += 30;
    pass.vars.enemydefreduction = std::min(reduction, kMaxDefReduction);
}

void computeResistanceMultipliers(const PassContext& pass) {
    for (const MultiplierRow& row : kMultipliers) {
        pass.vars.*row.multiplier = resistanceMultiplier(pass.gs.getEnemyResistance(row.element));
    }
}

}  // namespace buildcalc
