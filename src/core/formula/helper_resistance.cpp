#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/formula/helper.h"
#include "core/game/constant_tables.h"
#include "core/pass/resistance.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace helper {

namespace {

using Int = std::int64_t;

constexpr bool elementsFollowEnemyTable() {
    for (std::size_t i = 0; i < kResistanceKeys.size(); ++i) {
        if (info(buildcalc::kResistanceElements[i]).key != kResistanceKeys[i]) return false;
    }
    return true;
}
static_assert(elementsFollowEnemyTable());

// Bits over the resistance elements, in the enemy table's order.
enum ElementBits : unsigned {
    kPhysical = 1u << 0,
    kPyro = 1u << 1,
    kHydro = 1u << 2,
    kDendro = 1u << 3,
    kElectro = 1u << 4,
    kAnemo = 1u << 5,
    kCryo = 1u << 6,
    kGeo = 1u << 7,
    kAllElements = 0xFFu,
};

// One resistance shred: the amount it removes in this build (0 while it is off) and from which
// elements.
struct Shred {
    unsigned elements;
    Int (*amount)(const GlobalState& gs);
};

// Toward zero, as the game rounds a talent's shred; a value that is no finite number removes
// nothing instead of being undefined.
Int truncated(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double kLimit = 1e18;
    return static_cast<Int>(std::clamp(value, -kLimit, kLimit));
}

// Shenhe's burst level comes from the team panel (1 to 13) or a pasted record; a level outside
// the table reads the nearest level it has.
Int shenheBurstShred() {
    return Variables::shenheqlvtoratio.nearest(variables.shenheqlv).toInt();
}

constexpr std::array<Shred, 15> kShreds{{
    {kAllElements, [](const GlobalState&) -> Int { return variables.zhonglieOn ? 20 : 0; }},
    {kPyro | kHydro | kElectro | kCryo,
     [](const GlobalState&) -> Int { return variables.vsetOn ? 40 : 0; }},
    {kAllElements,
     [](const GlobalState&) -> Int {
         return variables.manualresdebuffOn ? variables.manualresdebuff : 0;
     }},
    {kPhysical, [](const GlobalState&) -> Int { return variables.superconductOn ? 40 : 0; }},
    // Eula's Grimheart shreds for the team whoever is being edited.
    {kPhysical | kCryo,
     [](const GlobalState&) -> Int {
         return variables.eulagrimheart1On ? truncated(variables.eulaIcetideRESDecrease) : 0;
     }},
    {kPhysical | kCryo,
     [](const GlobalState&) -> Int { return variables.shenheqOn ? shenheBurstShred() : 0; }},
    {kPyro,
     [](const GlobalState&) -> Int {
         return currentCharacterIs("10000023") && variables.xianglingc1On ? 15 : 0;
     }},
    {kPyro,
     [](const GlobalState&) -> Int {
         return currentCharacterIs("10000084") && variables.lyneyc4On ? 20 : 0;
     }},
    {kHydro,
     [](const GlobalState&) -> Int {
         return currentCharacterIs("10000025") && variables.xingqiuc2On ? 15 : 0;
     }},
    {kHydro | kDendro,
     [](const GlobalState&) -> Int {
         return currentCharacterIs("10000070") && variables.nilouc2On ? 35 : 0;
     }},
    {kDendro, [](const GlobalState&) -> Int { return variables.deepwood4On ? 30 : 0; }},
    {kAnemo, [](const GlobalState&) -> Int { return variables.faruzanqOn ? 30 : 0; }},
    {kAnemo, [](const GlobalState&) -> Int { return variables.jeanc4On ? 40 : 0; }},
    // The registered constellation buff of the default character.
    {kCryo, [](const GlobalState& gs) -> Int { return gs.hasBuffById("40001") ? 15 : 0; }},
    {kGeo, [](const GlobalState&) -> Int { return variables.geo2On ? 20 : 0; }},
}};

// a - b, held at the ends of the range: a pasted manual decrease may be any integer.
Int saturatingSub(Int a, Int b) {
    Int result = 0;
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

// The enemy the build names; a type outside the table (only a pasted record can carry one)
// reads enemy type 1, the enemy of a new build.
const EnemyType& enemyOf(const GlobalState& gs) {
    const Int type = gs.enemyType();
    const EnemyType* enemy = nullptr;
    if (type >= std::numeric_limits<int>::min() && type <= std::numeric_limits<int>::max()) {
        enemy = findEnemy(static_cast<int>(type));
    }
    return enemy != nullptr ? *enemy : *findEnemy(1);
}

}  // namespace

void calResistance(GlobalState& gs) {
    std::array<Int, buildcalc::kResistanceElements.size()> resistances{};
    const EnemyType& enemy = enemyOf(gs);
    for (std::size_t i = 0; i < resistances.size(); ++i) resistances[i] = enemy.resistance(i);

    for (const Shred& shred : kShreds) {
        const Int amount = shred.amount(gs);
        if (amount == 0) continue;
        for (std::size_t i = 0; i < resistances.size(); ++i) {
            if (shred.elements & (1u << i)) resistances[i] = saturatingSub(resistances[i], amount);
        }
    }

    for (std::size_t i = 0; i < resistances.size(); ++i) {
        gs.setEnemyResistance(buildcalc::kResistanceElements[i], resistances[i]);
    }
}

void calResistance() {
    calResistance(GlobalState::instance());
}

}  // namespace helper
