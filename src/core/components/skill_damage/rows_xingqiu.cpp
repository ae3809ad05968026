// Xingqiu ("10000025"): his physical attack string, and the hydro hits of Fatal Rainscreen, which
// his fourth constellation strengthens by half without changing their labels, and of the
// Raincutter's rain swords; every hydro hit shows its Vaporize variant in its own tile.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kXingqiu = "10000025";

// A Fatal Rainscreen hit: the talent value, times 1.5 under the fourth constellation; the label
// shows the talent value alone.
Tile rainscreenTile(std::string translationKey, double V::*talent) {
    SingleHitRow row = atkHit(std::move(translationKey), talent, "hydro", AttackKind::skill);
    row.sections = {atk([talent](const V& v) { return v.*talent * (v.xingqiuc4On ? 1.5 : 1.0); })};
    return hydroVaporizeTile(std::move(row));
}

}  // namespace

std::vector<CharacterBlock> xingqiuBlocks() {
    // The 3-Hit and 5-Hit strike twice in every loop.
    const Strikes strikes{1, 1, 2, 1, 2};
    SingleHitRow charged = chargedAttackRow("physical");
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);

    return {
        {kXingqiu,
         CardSlot::normalAttack,
         {normalAttackTile(perLoopRow(strikes, "physical"), strikes, "physical", {charged})}},
        {kXingqiu,
         CardSlot::skill,
         {rainscreenTile("Guhua Sword:Fatal Rainscreen 1hit Damage",
                         &V::xingqiuFatalRainscreen1hitDMG),
          rainscreenTile("Guhua Sword:Fatal Rainscreen 2hit Damage",
                         &V::xingqiuFatalRainscreen2hitDMG)}},
        {kXingqiu,
         CardSlot::burst,
         {hydroVaporizeTile(atkHit("Guhua Sword:Raincutter rain sword Damage",
                                   &V::xingqiuRaincutterDMG, "hydro", AttackKind::burst))}},
    };
}

}  // namespace skill_damage
