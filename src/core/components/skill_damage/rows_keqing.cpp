// Keqing ("10000042"): her attacks turn electro under her infusion; the skill's stiletto and
// slashes, and Starward Sword's ten strikes summed in a tile that opens on its own. Every elemental
// hit is electro, so no row has a variant.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kKeqing = "10000042";

SingleHitRow burstHit(std::string translationKey, double V::*talent) {
    return atkHit(std::move(translationKey), talent, "electro", AttackKind::burst);
}

}  // namespace

std::vector<CharacterBlock> keqingBlocks() {
    const ElementChoice infusion = elementWhile(&V::keqingelectroinfusionOn, "electro", "physical");
    SingleHitRow charged = chargedAttackRow(infusion);
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);

    SingleHitRow aoe = fixedAtkHit("AoE Electro DMG", 50, "electro", AttackKind::skill);
    aoe.when = &V::keqingc1On;

    // The first strike, eight slashes and the last; only every third strike (1st, 4th, 7th, 10th)
    // takes the reaction's bonus.
    SummedRow whole{.label = {key("Starward Sword whole DMG"), text(":")},
                    .element = "electro",
                    .attack = AttackKind::burst};
    for (int strike = 1; strike <= 10; ++strike) {
        double V::*talent = &V::keqingStarwardSwordConsecutiveSlashDMG;
        if (strike == 1) talent = &V::keqingStarwardSwordFirstAttackDMG;
        if (strike == 10) talent = &V::keqingStarwardSwordLastAttackDMG;
        whole.hits.push_back(
            Hit{.sections = {atk(talent)}, .ignoreReaction = (strike - 1) % 3 != 0});
    }
    const Tile starward{.title = {whole},
                        .children = {burstHit("Starward Sword First Attack DMG",
                                              &V::keqingStarwardSwordFirstAttackDMG),
                                     burstHit("Starward Sword Consecutive Slash DMG",
                                              &V::keqingStarwardSwordConsecutiveSlashDMG),
                                     burstHit("Starward Sword Last Attack DMG",
                                              &V::keqingStarwardSwordLastAttackDMG)},
                        .startsOpen = true};

    return {
        {kKeqing,
         CardSlot::normalAttack,
         {normalAttackTile(charged, Strikes{1, 1, 1, 1, 1}, infusion)}},
        {kKeqing,
         CardSlot::skill,
         {atkHit("Lightning Stiletto DMG", &V::keqingLightningStilettoDMG, "electro",
                 AttackKind::skill),
          atkHit("Stellar Restoration Slashing DMG", &V::keqingStellarRestorationSlashingDMG,
                 "electro", AttackKind::skill),
          atkHit("Thunderclap Slash DMG", &V::keqingThunderclapSlashDMG, "electro",
                 AttackKind::skill),
          aoe}},
        {kKeqing, CardSlot::burst, {starward}},
    };
}

}  // namespace skill_damage
