// Baizhu ("10000082"): dendro throughout, so no row has a variant. His skill and burst heal and
// shield on his max HP; his second constellation adds the Gossamer Sprite's hit and a fifth of the
// skill's healing, his sixth an HP share in Spiritvein.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using helper::SectionStat;
using V = Variables;

constexpr const char* kBaizhu = "10000082";

}  // namespace

std::vector<CharacterBlock> baizhuBlocks() {
    SingleHitRow charged = chargedAttackRow("dendro");
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);

    // The Gossamer Sprite heals for a fifth of Universal Diagnosis.
    const Value splice = [diagnosis = healed(statShare(&V::baizhuUniversalDiagnosisHealing,
                                                       &V::baizhuUniversalDiagnosisHealingFix,
                                                       SectionStat::allHP))](const EvalContext& c) {
        return 0.2 * diagnosis(c);
    };
    const StatBarRow spliceHealing{
        .label = healingShieldLabel(
            "Gossamer Sprite: Splice Healing", splice, &V::baizhuUniversalDiagnosisHealing,
            &V::baizhuUniversalDiagnosisHealingFix, SectionStat::allHP, ")×20％"),
        .value = splice,
        .colour = colours::greenAccent400,
        .when = &V::baizhuc2On};

    // The sixth constellation's 8 % of max HP; the HP term stays in the hit at 0 % without it.
    SingleHitRow spiritvein =
        atkHit("Spiritvein DMG", &V::baizhuSpiritveinDMG, "dendro", AttackKind::burst);
    spiritvein.label = {key("Spiritvein DMG"),
                        text(":("),
                        number(&V::baizhuSpiritveinDMG),
                        text("%"),
                        onlyWhile(text("+8%HP"), &V::baizhuc6On),
                        text(")")};
    spiritvein.sections.push_back(hp(valueWhile(&V::baizhuc6On, 8)));

    return {
        {kBaizhu,
         CardSlot::normalAttack,
         {normalAttackTile(charged, Strikes{1, 1, 1, 1}, "dendro")}},
        {kBaizhu,
         CardSlot::skill,
         {atkHit("Universal Diagnosis DMG", &V::baizhuUniversalDiagnosisDMG, "dendro",
                 AttackKind::skill),
          healingRow("Universal Diagnosis Healing", &V::baizhuUniversalDiagnosisHealing,
                     &V::baizhuUniversalDiagnosisHealingFix, SectionStat::allHP),
          shownWhile(fixedAtkHit("Gossamer Sprite: Splice DMG", 250, "dendro", AttackKind::skill),
                     &V::baizhuc2On),
          spliceHealing}},
        {kBaizhu,
         CardSlot::burst,
         {spiritvein,
          healingRow("Seamless Shield Healing", &V::baizhuSeamlessShieldHealing,
                     &V::baizhuSeamlessShieldHealingFix, SectionStat::allHP),
          shieldRow("Seamless Shield Absorption", &V::baizhuSeamlessShieldAbsorption,
                    &V::baizhuSeamlessShieldAbsorptionFix, SectionStat::allHP)}},
    };
}

}  // namespace skill_damage
