// Noelle ("10000034"): a claymore string that turns geo during Sweeping Time, the Breastplate's hit
// with the healing and shield it grants (both scaling on DEF), and the burst's geo hits. Geo and
// physical hits cannot amplify, so no row has a variant.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using helper::SectionStat;
using V = Variables;

constexpr const char* kNoelle = "10000034";

}  // namespace

std::vector<CharacterBlock> noelleBlocks() {
    const ElementChoice sweeping = elementWhile(&V::noellesweepingtimeOn, "geo", "physical");
    // The loop counts each hit once, while the 3-Hit's own row says it strikes twice.
    Tile normal =
        normalAttackTile(perLoopRow(Strikes{1, 1, 1, 1}, sweeping), Strikes{1, 1, 2, 1}, sweeping,
                         {atkHit("Charged Attack Spinning Damage", &V::natkChargedAttackCyclicDMG,
                                 sweeping, AttackKind::charged),
                          atkHit("Charged Attack Final Damage", &V::natkChargedAttackFinalDMG,
                                 sweeping, AttackKind::charged)});

    return {
        {kNoelle, CardSlot::normalAttack, {normal}},
        {kNoelle,
         CardSlot::skill,
         {atkHit("Breastplate DMG", &V::noelleBreastplateDMG, "geo", AttackKind::skill),
          healingRow("Breastplate Healing", &V::noelleBreastplateHealing,
                     &V::noelleBreastplateHealingFix, SectionStat::alldef),
          shieldRow("Breastplate Absorption", &V::noelleBreastplateAbsorption,
                    &V::noelleBreastplateAbsorptionFix, SectionStat::alldef),
          shownWhile(fixedAtkHit("Additional Breastplate DMG", 400, "geo", AttackKind::skill),
                     &V::noellec4On)}},
        {kNoelle,
         CardSlot::burst,
         {atkHit("Sweeping Time Burst DMG", &V::noelleSweepingTimeBurstDMG, "geo",
                 AttackKind::burst),
          // A burst hit, though it strikes with her skill's name.
          atkHit("Sweeping Time Skill DMG", &V::noelleSweepingTimeSkillDMG, "geo",
                 AttackKind::burst)}},
    };
}

}  // namespace skill_damage
