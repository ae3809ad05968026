// Steps 5 and 12 of the calculation pass: the enemy DEF reduction and the resistance multipliers.
#include <algorithm>
#include <array>

#include "core/formula/enemy_factors.h"
#include "core/pass/pass_context.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace buildcalc {

namespace {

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
