#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/formula/enemy_factors.h"
#include "core/formula/helper.h"
#include "core/game/constant_tables.h"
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
    Int (*amount)(const GlobalState& gs, const Variables& vars);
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
Int shenheBurstShred(const Variables& v) {
    return Variables::shenheqlvtoratio.nearest(v.shenheqlv).toInt();
}

constexpr std::array<Shred, 15> kShreds{{
    {kAllElements,
     [](const GlobalState&, const Variables& v) -> Int { return v.zhonglieOn ? 20 : 0; }},
    {kPyro | kHydro | kElectro | kCryo,
     [](const GlobalState&, const Variables& v) -> Int { return v.vsetOn ? 40 : 0; }},
    {kAllElements,
     [](const GlobalState&, const Variables& v) -> Int {
         return v.manualresdebuffOn ? v.manualresdebuff : 0;
     }},
    {kPhysical,
     [](const GlobalState&, const Variables& v) -> Int { return v.superconductOn ? 40 : 0; }},
    // Eula's Grimheart shreds for the team whoever is being edited.
    {kPhysical | kCryo,
     [](const GlobalState&, const Variables& v) -> Int {
         return v.eulagrimheart1On ? truncated(v.eulaIcetideRESDecrease) : 0;
     }},
    {kPhysical | kCryo,
     [](const GlobalState&, const Variables& v) -> Int {
         return v.shenheqOn ? shenheBurstShred(v) : 0;
     }},
    {kPyro,
     [](const GlobalState&, const Variables& v) -> Int {
         return v.currentCharacterIs("10000023") && v.xianglingc1On ? 15 : 0;
     }},
    {kPyro,
     [](const GlobalState&, const Variables& v) -> Int {
         return v.currentCharacterIs("10000084") && v.lyneyc4On ? 20 : 0;
     }},
    {kHydro,
     [](const GlobalState&, const Variables& v) -> Int {
         return v.currentCharacterIs("10000025") && v.xingqiuc2On ? 15 : 0;
     }},
    {kHydro | kDendro,
     [](const GlobalState&, const Variables& v) -> Int {
         return v.currentCharacterIs("10000070") && v.nilouc2On ? 35 : 0;
     }},
    {kDendro, [](const GlobalState&, const Variables& v) -> Int { return v.deepwood4On ? 30 : 0; }},
    {kAnemo, [](const GlobalState&, const Variables& v) -> Int { return v.faruzanqOn ? 30 : 0; }},
    {kAnemo, [](const GlobalState&, const Variables& v) -> Int { return v.jeanc4On ? 40 : 0; }},
    // The registered constellation buff of the default character.
    {kCryo,
     [](const GlobalState& gs, const Variables&) -> Int {
         return gs.hasBuffById("40001") ? 15 : 0;
     }},
    {kGeo, [](const GlobalState&, const Variables& v) -> Int { return v.geo2On ? 20 : 0; }},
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

void calResistance(GlobalState& gs, const Variables& vars) {
    std::array<Int, buildcalc::kResistanceElements.size()> resistances{};
    const EnemyType& enemy = enemyOf(gs);
    for (std::size_t i = 0; i < resistances.size(); ++i) resistances[i] = enemy.resistance(i);

    for (const Shred& shred : kShreds) {
        const Int amount = shred.amount(gs, vars);
        if (amount == 0) continue;
        for (std::size_t i = 0; i < resistances.size(); ++i) {
            if (shred.elements & (1u << i)) resistances[i] = saturatingSub(resistances[i], amount);
        }
    }

    for (std::size_t i = 0; i < resistances.size(); ++i) {
        gs.setEnemyResistance(buildcalc::kResistanceElements[i], resistances[i]);
    }
}

}  // namespace helper
