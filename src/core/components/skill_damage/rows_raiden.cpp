// Raiden Shogun ("10000052"): her physical attack string, the skill's two electro hits, and the
// burst's hits, each raised by the Resolve stacks and ignoring DEF under her second
// constellation. No row has a variant: every elemental hit is electro.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kRaiden = "10000052";

// A burst hit raised by the Resolve stacks: talent + strikes x perStack x stacks % of ATK. The
// label shows the per-stack part once even where the hit takes it twice.
SingleHitRow resolveHit(std::string translationKey, double V::*talent, double V::*perStack,
                        int strikes = 1, std::string end = "%)") {
    const Value stacks = &V::raidenresolvestack;
    const Value bonus = [perStack, stacks](const EvalContext& c) {
        return c.vars.*perStack * stacks(c);
    };
    SingleHitRow row;
    row.label = twoKeyLabel(std::move(translationKey), talent, "Resolve Bonus", bonus,
                            NumberForm::fixedTwo, std::move(end));
    row.sections = {atk([talent, strikes, bonus](const EvalContext& c) {
        return c.vars.*talent + strikes * bonus(c);
    })};
    row.element = "electro";
    row.attack = AttackKind::burst;
    row.options.ignoreDef = valueWhile(&V::raidenc2On, 60);
    return row;
}

}  // namespace

std::vector<CharacterBlock> raidenBlocks() {
    // The 4-Hit strikes twice in every loop.
    const Strikes strikes{1, 1, 1, 2, 1};
    SingleHitRow charged = chargedAttackRow("physical");
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);

    Tile burst{
        .title = {resolveHit("Musounohitotachi", &V::raidenMusounohitotachiDMG,
                             &V::raidenResolveBonusInit)},
        .children = {
            resolveHit("1-Hit Damage", &V::raidenMusoushinsetsu1hitDMG, &V::raidenResolveBonus),
            resolveHit("2-Hit Damage", &V::raidenMusoushinsetsu2hitDMG, &V::raidenResolveBonus),
            resolveHit("3-Hit Damage", &V::raidenMusoushinsetsu3hitDMG, &V::raidenResolveBonus),
            resolveHit("4-Hit Damage", &V::raidenMusoushinsetsu4hitDMG, &V::raidenResolveBonus),
            resolveHit("5-Hit Damage", &V::raidenMusoushinsetsu5hitDMG, &V::raidenResolveBonus),
            resolveHit("Charged Attack Damage", &V::raidenMusoushinsetsuChargedAttackDMG,
                       &V::raidenResolveBonus, 2, "% ×2)"),
            resolveHit("Plunge Damage", &V::raidenMusoushinsetsuPlungeDMG, &V::raidenResolveBonus),
            resolveHit("Low Plunge Damage", &V::raidenMusoushinsetsuLPlungeDMG,
                       &V::raidenResolveBonus),
            resolveHit("High Plunge Damage", &V::raidenMusoushinsetsuHPlungeDMG,
                       &V::raidenResolveBonus),
        }};

    return {
        {kRaiden,
         CardSlot::normalAttack,
         {normalAttackTile(perLoopRow(strikes, "physical"), strikes, "physical", {charged})}},
        {kRaiden,
         CardSlot::skill,
         {atkHit("Transcendence: Baleful Omen", &V::raidentranscendence, "electro",
                 AttackKind::skill),
          atkHit("Transcendence: Baleful Omen Coordinated Atk", &V::raidentranscendenceco,
                 "electro", AttackKind::skill)}},
        {kRaiden, CardSlot::burst, {burst}},
    };
}

}  // namespace skill_damage
