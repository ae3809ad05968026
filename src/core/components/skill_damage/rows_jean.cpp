// Jean ("10000003"): a physical sword string with the Wind Companion's healing, the anemo Gale
// Blade (stronger under her first constellation), and Dandelion Breeze's hits and healing. Anemo
// and physical hits cannot amplify, so no row has a variant.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using helper::SectionStat;
using V = Variables;

constexpr const char* kJean = "10000003";

}  // namespace

std::vector<CharacterBlock> jeanBlocks() {
    const Strikes strikes{1, 1, 1, 1, 1};
    SingleHitRow charged = chargedAttackRow("physical");
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);

    // Each of her hits heals the party for 15 % of her ATK.
    const Value windCompanion = healed([](const V& v) { return v.totalatk * 0.15; });
    const StatBarRow windHealing{
        .label = {key("Wind Companion Healing"), text(":"),
                  number(windCompanion, NumberForm::fixedTwo), text("(15%ATK)")},
        .value = windCompanion,
        .colour = colours::greenAccent400,
        .when = &V::jeanwindcompanionOn};

    SingleHitRow galeBlade =
        atkHit("Gale Blade DMG", &V::jeanGaleBladeDMG, "anemo", AttackKind::skill);
    galeBlade.bonuses = {Bonus{valueWhile(&V::jeanc1On, 40)}};

    return {
        {kJean,
         CardSlot::normalAttack,
         {normalAttackTile(perLoopRow(strikes, "physical"), strikes, "physical", {charged}),
          windHealing}},
        {kJean, CardSlot::skill, {galeBlade}},
        {kJean,
         CardSlot::burst,
         {atkHit("Dandelion Breeze Burst DMG", &V::jeanDandelionBreezeBurstDMG, "anemo",
                 AttackKind::burst),
          atkHit("Dandelion Breeze Field DMG", &V::jeanDandelionBreezeFieldDMG, "anemo",
                 AttackKind::burst),
          healingRow("Field Activation Healing", &V::jeanFieldActivationHealing,
                     &V::jeanFieldActivationHealingFix, SectionStat::allatk),
          healingRow("Field Continuous Regeneration", &V::jeanContinuousRegeneration,
                     &V::jeanContinuousRegenerationFix, SectionStat::allatk)}},
    };
}

}  // namespace skill_damage
