// The last step of the pass: the HP-, Energy-Recharge- and shield-based values of a few
// characters, and the extra Physical hits of weapon passives as non-crit, expectation and crit.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/formula/enemy_factors.h"
#include "core/pass/pass_context.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/packed_id.h"
#include "core/weapons/weapon.h"

namespace buildcalc {
namespace {

// One weapon-passive hit: k = (kPerRefinement x r + kBase) / 100 of ATK as Physical damage.
struct PassiveHit {
    std::string_view weaponId;  // empty: written on every pass, whatever the weapon
    std::int64_t kPerRefinement;
    std::int64_t kBase;
    // Percentage points the weapon adds to every hit as an elemental bonus and its own Physical
    // hit does not get: (perRefinement x r + base), taken back out of the bonus factor.
    std::int64_t elementalBonusPerRefinement;
    std::int64_t elementalBonusBase;
    double Variables::*nonCrit;
    double Variables::*expectation;
    double Variables::*crit;
};

using V = Variables;

// In pass order; the two hits of one weapon are computed one after the other.
constexpr std::array<PassiveHit, 12> kPassiveHits{{
    {"", 0, 125, 0, 0, &V::skywardharpdmgnc, &V::skywardharpdmgexp, &V::skywardharpdmgc},
    {"12501", 20, 60, 0, 0, &V::skywardpridedmgnc, &V::skywardpridedmgexp, &V::skywardpridedmgc},
    {"14501", 40, 120, 3, 9, &V::skywardatlasdmgnc, &V::skywardatlasdmgexp, &V::skywardatlasdmgc},
    {"12412", 25, 75, 0, 0, &V::sealorddmgnc, &V::sealorddmgexp, &V::sealorddmgc},
    {"15409", 10, 30, 0, 0, &V::theviridescenthuntdmgnc, &V::theviridescenthuntdmgexp,
     &V::theviridescenthuntdmgc},
    {"13403", 5, 15, 0, 0, &V::crescentpikedmgnc, &V::crescentpikedmgexp, &V::crescentpikedmgc},
    {"13409", 15, 65, 0, 0, &V::dragonspinedmgnc, &V::dragonspinedmgexp, &V::dragonspinedmgc},
    {"13409", 40, 160, 0, 0, &V::dragonspinecryodmgnc, &V::dragonspinecryodmgexp,
     &V::dragonspinecryodmgc},
    {"12411", 15, 65, 0, 0, &V::snowtombdmgnc, &V::snowtombdmgexp, &V::snowtombdmgc},
    {"12411", 40, 160, 0, 0, &V::snowtombcryodmgnc, &V::snowtombcryodmgexp, &V::snowtombcryodmgc},
    {"", 5, 15, 0, 0, &V::skywardbladedmgnc, &V::skywardbladedmgexp, &V::skywardbladedmgc},
    {"", 15, 25, 0, 0, &V::skywardspinedmgnc, &V::skywardspinedmgexp, &V::skywardspinedmgc},
}};

// The weapon ids of kPassiveHits, packed: each is compared with the selected weapon on every pass.
constexpr auto kPassiveHitWeapons = [] {
    std::array<util::PackedId, kPassiveHits.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = util::PackedId(kPassiveHits[i].weaponId);
    return keys;
}();

// The Kurage and Nereid's Ascension healing of Kokomi: `extraRatio` is her constellation 2 bonus.
double kokomiHealing(const Variables& v, double regeneration, double extraRatio, double plus) {
    return (v.totalhp * (regeneration + extraRatio) / 100 + plus) *
           (1 + v.healingbonuspercent / 100 + v.incominghealingpercent / 100);
}

void computeCharacterSpecials(Variables& v) {
    const util::PackedId id(v.currentcharacter);
    if (id == util::PackedId("10000037")) {  // Ganyu
        v.ganyuTrailoftheQilinHPvalue = v.totalhp * v.ganyuTrailoftheQilinHP / 100;
    }
    if (id ==
        util::PackedId(
            "10000052")) {  // Raiden Shogun; below 100 % Energy Recharge the bonus turns negative
        v.raidenEnergyRestorationbonus = (v.totalERpercent - 100) * 0.6;
        v.raidenEnergyRestorationtotal =
            (1 + v.raidenEnergyRestorationbonus / 100) * v.raidenMusouIsshinEnergyRestoration;
    }
    if (id == util::PackedId("10000030")) {  // Zhongli
        v.zhongliShieldAbsorption = (v.zhongliShieldBaseAbsorption +
                                     v.zhongliAdditionalShieldAbsorption / 100 * v.totalhp) *
                                    (1 + v.shieldstrengthpercent / 100) * 1.5;
    }
    if (id == util::PackedId("10000054")) {  // Sangonomiya Kokomi
        v.kokomiKurageHealing =
            kokomiHealing(v, v.kokomiKurageRegeneration, v.kokomic2On ? 4.5 : 0.0,
                          v.kokomiKurageRegenerationPlus);
        v.kokomiNereidsAscensionHealing =
            kokomiHealing(v, v.kokomiNereidsAscensionRegeneration, v.kokomic2On ? 0.6 : 0.0,
                          v.kokomiNereidsAscensionRegenerationPlus);
    }
    if (id == util::PackedId("10000084")) {  // Lyney
        v.lyneyGrinMalkinHatHPvalue = v.totalhp * v.lyneyGrinMalkinHatHP / 100;
    }
}

}  // namespace

void computePrecomputedHits(const PassContext& pass) {
    computeCharacterSpecials(pass.vars);

    Variables& v = pass.vars;
    const util::PackedId weaponId(pass.weapon.entity.id.get());
    const double def =
        defFactor(pass.gs.level(), pass.gs.enemyLevel(), static_cast<double>(v.enemydefreduction));
    const double critFactor = 1 + v.totalCDpercent / 100;
    const double expectation = expectationFactor(v.totalCDpercent, v.totalCRpercent);

    for (std::size_t i = 0; i < kPassiveHits.size(); ++i) {
        const PassiveHit& hit = kPassiveHits[i];
        if (!hit.weaponId.empty() && !(kPassiveHitWeapons[i] == weaponId)) continue;
        const double k = static_cast<double>(hit.kPerRefinement * pass.r + hit.kBase) / 100;
        const double bonus =
            1 + v.physicalDMGpercent / 100 + v.allDMGpercent / 100 -
            static_cast<double>(hit.elementalBonusPerRefinement * pass.r + hit.elementalBonusBase) /
                100;
        v.*hit.crit = v.totalatk * k * critFactor * bonus * def * v.physicalresmultiplier;
        const double nonCrit = v.totalatk * k * bonus * def * v.physicalresmultiplier;
        v.*hit.nonCrit = nonCrit;
        v.*hit.expectation = nonCrit * expectation;
    }
}

}  // namespace buildcalc
