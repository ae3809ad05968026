// Yelan ("10000060"): her hydro hits scale on max HP and show their Vaporize variants; her
// physical attack string sits in the Breakthrough Barb's tile. Her sixth constellation adds a
// stronger barb, her second an extra Exquisite Throw.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kYelan = "10000060";

// The sixth constellation's barb strikes for 156 % of the usual one.
constexpr double kSpecialBarbShare = 1.56;

}  // namespace

std::vector<CharacterBlock> yelanBlocks() {
    SingleHitRow barb = hpHit("Breakthrough Barb Damage", &V::yelanBreakthroughBarbDMG, "hydro",
                              AttackKind::charged);
    barb.variants = {vaporize(2)};
    SingleHitRow aimed =
        atkHit("Aim Shoot Damage", &V::natkAimShootDMG, "physical", AttackKind::normal);
    Tile normal = normalAttackTile(barb, {1, 1, 1, 1}, "physical", {aimed});
    SingleHitRow chargedAim = atkHit("Charged Aim Shoot Damage", &V::yelanChargedAimShootDMG,
                                     "hydro", AttackKind::charged);
    chargedAim.variants = {vaporize(2)};
    normal.children.push_back(Row{chargedAim});

    SingleHitRow special = hpHit(
        "Special Breakthrough Barb Damage",
        [](const V& v) { return kSpecialBarbShare * v.yelanBreakthroughBarbDMG; }, "hydro",
        AttackKind::charged);
    special.label = {key("Special Breakthrough Barb Damage"), text(":("),
                     number(&V::yelanBreakthroughBarbDMG), text("% * 156%)")};
    Tile specialTile = hydroVaporizeTile(std::move(special));
    specialTile.when = &V::yelanc6On;

    // The second constellation's throw: a fixed 14 % of max HP.
    SingleHitRow extraThrow =
        hpHit("Addtional Exquisite Throw Damage", 14.0, "hydro", AttackKind::burst);
    extraThrow.label = {key("Addtional Exquisite Throw Damage"), text(":(14%)")};
    Tile extraThrowTile = hydroVaporizeTile(std::move(extraThrow));
    extraThrowTile.when = &V::yelanc2On;

    return {
        {kYelan, CardSlot::normalAttack, {normal, specialTile}},
        {kYelan,
         CardSlot::skill,
         {hydroVaporizeTile(hpHit("Lingering Lifeline Damage", &V::yelanLingeringLifelineDMG,
                                  "hydro", AttackKind::skill))}},
        {kYelan,
         CardSlot::burst,
         {hydroVaporizeTile(hpHit("Depth-Clarion Dice Damage", &V::yelanDepthClarionDiceDMG,
                                  "hydro", AttackKind::burst)),
          hydroVaporizeTile(hpHit("Exquisite Throw Damage", &V::yelanExquisiteThrowDMG, "hydro",
                                  AttackKind::burst, "% × 3)")),
          extraThrowTile}},
    };
}

}  // namespace skill_damage
