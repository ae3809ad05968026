// Yae Miko ("10000058"): electro throughout, so no row has a variant; her sixth constellation
// lets the Sesshou Sakura strikes ignore part of the enemy's DEF, which no other hit shares.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kYae = "10000058";

}  // namespace

std::vector<CharacterBlock> yaeBlocks() {
    SingleHitRow sakura = atkHit("Yakan Evocation: Sesshou Sakura DMG", &V::yaeSesshouSakuraDMG,
                                 "electro", AttackKind::skill);
    sakura.options.ignoreDef = valueWhile(&V::yaec6On, 60);

    return {
        {kYae,
         CardSlot::normalAttack,
         {normalAttackTile(chargedAttackRow("electro"), Strikes{1, 1, 1}, "electro")}},
        {kYae, CardSlot::skill, {sakura}},
        {kYae,
         CardSlot::burst,
         {atkHit("Great Secret Art:Tenko Kenshin DMG", &V::yaeTenkoKenshinDMG, "electro",
                 AttackKind::burst),
          atkHit("Tenko Thunderbolt DMG", &V::yaeTenkoThunderboltDMG, "electro",
                 AttackKind::burst)}},
    };
}

}  // namespace skill_damage
