// Xiangling ("10000023"): her physical attack string, ending under her second constellation with
// Oil Meets Fire, a pyro hit of no attack kind; Guoba and Pyronado are pyro hits, each with its
// Vaporize variant.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kXiangling = "10000023";

// A pyro burst hit followed by its Vaporize row.
SingleHitRow pyronadoHit(std::string translationKey, double V::*talent) {
    SingleHitRow row = atkHit(std::move(translationKey), talent, "pyro", AttackKind::burst);
    row.variants = {vaporize(1.5)};
    return row;
}

}  // namespace

std::vector<CharacterBlock> xianglingBlocks() {
    // The 3-Hit strikes twice and the 4-Hit four times in every loop.
    const Strikes strikes{1, 1, 2, 4, 1};
    SingleHitRow charged = chargedAttackRow("physical");
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);
    Tile normal = normalAttackTile(perLoopRow(strikes, "physical"), strikes, "physical", {charged});

    // Oil Meets Fire: a fixed 75 % that no talent level changes, and no attack kind's bonus.
    SingleHitRow oil = atkHit("Oil Meets Fire Damage", 75.0, "pyro", AttackKind::other);
    oil.label = {key("Oil Meets Fire Damage"), text(":(75%)")};
    oil.variants = {vaporize(1.5)};
    oil.when = &V::xianglingc2On;
    normal.children.push_back(Row{oil});

    Tile pyronado{
        .title = {pyronadoHit("Pyronado Damage", &V::xianglingPyronadoDMG)},
        .children = {
            Row{pyronadoHit("Pyronado 1hit Swing Damage", &V::xianglingPyronado1hitSwingDMG)},
            Row{pyronadoHit("Pyronado 2hit Swing Damage", &V::xianglingPyronado2hitSwingDMG)},
            Row{pyronadoHit("Pyronado 3hit Swing Damage", &V::xianglingPyronado3hitSwingDMG)},
        }};

    return {
        {kXiangling, CardSlot::normalAttack, {normal}},
        {kXiangling,
         CardSlot::skill,
         {variantTile(
             atkHit("Guoba Attack Damage", &V::xianglingGuobaAttackDMG, "pyro", AttackKind::skill),
             {vaporize(1.5)})}},
        {kXiangling, CardSlot::burst, {pyronado}},
    };
}

}  // namespace skill_damage
