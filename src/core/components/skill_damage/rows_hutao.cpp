// Hu Tao ("10000046"): attacks that turn pyro under Paramita Papilio, her charged attack then
// gaining amplifying variants; Blood Blossom with the HP term of her second constellation; and
// Spirit Soother at full or low HP.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kHuTao = "10000046";

}  // namespace

std::vector<CharacterBlock> huTaoBlocks() {
    const ElementChoice paramita = elementWhile(&V::hutaoparamitaOn, "pyro", "physical");
    // A physical hit cannot amplify, so the variants exist only while the attacks are pyro.
    SingleHitRow charged = chargedAttackRow(paramita);
    Variant chargedVaporize = vaporize(1.5);
    chargedVaporize.when = &V::hutaoparamitaOn;
    Variant chargedMelt = melt(2);
    chargedMelt.when = &V::hutaoparamitaOn;
    charged.variants = {chargedVaporize, chargedMelt};
    // The 3-Hit to the 6-Hit strike twice.
    const Strikes strikes{1, 1, 2, 2, 2, 2};

    SingleHitRow bloodBlossom =
        atkHit("Blood Blossom DMG", &V::hutaoBloodBlossomDMG, "pyro", AttackKind::skill);
    bloodBlossom.sections.push_back(hp(valueWhile(&V::hutaoc2On, 10)));

    const Value spiritSoother = [](const V& v) {
        return v.lowhpOn ? v.hutaoSpiritSootherLowHPDMG : v.hutaoSpiritSootherDMG;
    };

    return {
        {kHuTao, CardSlot::normalAttack, {normalAttackTile(charged, strikes, paramita)}},
        {kHuTao, CardSlot::skill, {bloodBlossom}},
        {kHuTao,
         CardSlot::burst,
         {vaporizeMeltTile(
             atkHit("Spirit Soother DMG", spiritSoother, "pyro", AttackKind::burst))}},
    };
}

}  // namespace skill_damage
