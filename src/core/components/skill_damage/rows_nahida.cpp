// Nahida ("10000073"): dendro throughout, so no row has a variant. Her Tri-Karma Purification
// takes the Illusory Heart bonus of the party's pyro count and a DMG and crit-rate bonus from the
// Elemental Mastery above 200. She has no burst card.
#include <algorithm>

#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kNahida = "10000073";

// The Elemental Mastery above 200 that her passive counts; nothing at 200 or less.
double masteryAbove200(const V& v) {
    return static_cast<double>(v.totalEM) - 200;
}

// The bonuses of a Tri-Karma hit: the Illusory Heart bonus h for one or two pyro members, then the
// mastery bonus e (capped at 80). Each is left out, not passed as 0, while it does not apply.
std::vector<Bonus> triKarmaBonuses() {
    return {
        Bonus{[](const V& v) {
                  return v.nahidapyronum == 1 ? v.nahidaIllusoryHeart1PyroDMGBonus
                                              : v.nahidaIllusoryHeart2PyroDMGBonus;
              },
              [](const V& v) {
                  return v.nahidaillusoryheartOn && (v.nahidapyronum == 1 || v.nahidapyronum == 2);
              }},
        Bonus{[](const V& v) { return std::min(masteryAbove200(v) * 0.1, 80.0); },
              [](const V& v) { return v.totalEM > 200; }},
    };
}

// A Tri-Karma hit: its sections, the two bonuses and the mastery's crit rate c (capped at 24, 0 at
// 200 or less).
SingleHitRow triKarmaHit(Label label, Value atkRatio, Value emRatio) {
    SingleHitRow row{.label = std::move(label),
                     .sections = {atk(std::move(atkRatio)), em(std::move(emRatio))},
                     .bonuses = triKarmaBonuses(),
                     .element = "dendro",
                     .attack = AttackKind::skill};
    row.options.alonebonusCR = [](const V& v) {
        return v.totalEM > 200 ? std::min(masteryAbove200(v) * 0.03, 24.0) : 0.0;
    };
    return row;
}

}  // namespace

std::vector<CharacterBlock> nahidaBlocks() {
    SingleHitRow charged = chargedAttackRow("dendro");
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);

    SingleHitRow karmicOblivion =
        triKarmaHit({key("Tri-Karma Purification: Karmic Oblivion DMG"), text(":(200%ATK+400%EM)")},
                    200.0, 400.0);
    karmicOblivion.when = &V::nahidac6On;

    return {
        {kNahida,
         CardSlot::normalAttack,
         {normalAttackTile(charged, Strikes{1, 1, 1, 1}, "dendro")}},
        {kNahida,
         CardSlot::skill,
         {atkHit("All Schemes to Know Press DMG", &V::nahidaAllSchemestoKnowPressDMG, "dendro",
                 AttackKind::skill),
          atkHit("All Schemes to Know Hold DMG", &V::nahidaAllSchemestoKnowHoldDMG, "dendro",
                 AttackKind::skill),
          triKarmaHit(
              twoStatLabel("Tri-Karma Purification DMG", &V::nahidaTriKarmaPurificationATKDMG,
                           "%ATK+", &V::nahidaTriKarmaPurificationEMDMG, "%EM)"),
              &V::nahidaTriKarmaPurificationATKDMG, &V::nahidaTriKarmaPurificationEMDMG),
          karmicOblivion}},
    };
}

}  // namespace skill_damage
