// Nilou ("10000070"): a physical sword string, and hydro skill and burst hits on her max HP. Her
// first constellation strengthens Luminous Illusion by 65 %, her fourth both burst hits by 50 %;
// each bonus list always holds its one entry, 0 while the constellation is off. Her reaction
// rows stand in the reactions card.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kNilou = "10000070";

SingleHitRow skillHit(std::string translationKey, double V::*talent) {
    return hpHit(std::move(translationKey), talent, "hydro", AttackKind::skill, "%HP)");
}

// A burst hit in its tile; its Vaporize row passes the same bonus.
Tile burstTile(std::string translationKey, double V::*talent) {
    SingleHitRow row = hpHit(std::move(translationKey), talent, "hydro", AttackKind::burst, "%HP)");
    row.bonuses = {Bonus{valueWhile(&V::nilouc4On, 50)}};
    return hydroVaporizeTile(std::move(row));
}

}  // namespace

std::vector<CharacterBlock> nilouBlocks() {
    const Strikes strikes{1, 1, 1};
    SingleHitRow charged = chargedAttackRow("physical");
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);
    Tile normal = normalAttackTile(charged, strikes, "physical");
    // The first plunge row follows the three hits; its label leads with the element's name.
    std::get<SingleHitRow>(std::get<Row>(normal.children.at(strikes.size()))).label = {
        key("Physical"), key("Plunge Damage"), text(":("), number(&V::natkPlungeDMG), text("%)")};

    SingleHitRow illusion = skillHit("Luminous Illusion DMG", &V::nilouLuminousIllusionDMG);
    illusion.bonuses = {Bonus{valueWhile(&V::nilouc1On, 65)}};

    return {
        {kNilou, CardSlot::normalAttack, {normal}},
        {kNilou,
         CardSlot::skill,
         {skillHit("Dance of Haftkarsvar DMG", &V::nilouDanceofHaftkarsvarDMG),
          skillHit("Sword Dance 1Hit DMG", &V::nilouSwordDance1HitDMG),
          skillHit("Whirling Steps 1Hit DMG", &V::nilouWhirlingSteps1HitDMG),
          skillHit("Sword Dance 2Hit DMG", &V::nilouSwordDance2HitDMG),
          skillHit("Whirling Steps 2Hit DMG", &V::nilouWhirlingSteps2HitDMG), illusion,
          skillHit("Water Wheel DMG", &V::nilouWaterWheelDMG)}},
        {kNilou,
         CardSlot::burst,
         {burstTile("Dance of Abzendegi DMG", &V::nilouDanceofAbzendegiDMG),
          burstTile("Lingering Aeon DMG", &V::nilouLingeringAeonDMG)}},
    };
}

}  // namespace skill_damage
