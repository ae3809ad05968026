// Xiao ("10000026"): Bane of All Evil turns every attack of his first card anemo; anemo and
// physical hits cannot amplify, so no row has a variant. He has no burst card.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kXiao = "10000026";

}  // namespace

std::vector<CharacterBlock> xiaoBlocks() {
    const ElementChoice bane = elementWhile(&V::xiaobaneofallevilOn, "anemo", "physical");
    SingleHitRow charged = chargedAttackRow(bane);
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);
    // His plunge is the tile's headline, so the High Plunge titles the tile instead of closing it.
    Tile normal =
        normalAttackTile(atkHit("High Plunge Damage", &V::natkHPlungeDMG, bane, AttackKind::plunge),
                         Strikes{1, 1, 2, 2, 2, 2}, bane, {charged});
    normal.children.pop_back();

    return {
        {kXiao, CardSlot::normalAttack, {normal}},
        {kXiao,
         CardSlot::skill,
         {SingleHitRow{
             .label =
                 roundedLabel("Lemniscatic Wind Cycling DMG", &V::xiaoLemniscaticWindCyclingDMG),
             .sections = {atk(&V::xiaoLemniscaticWindCyclingDMG)},
             .element = "anemo",
             .attack = AttackKind::skill,
         }}},
    };
}

}  // namespace skill_damage
