// Zhongli ("10000030"): every attack and skill hit adds a share of his max HP to its ATK term, so
// each row carries two sections while its label shows the talent ratio only; the skill card ends
// with the Jade Shield's absorption as a stat bar. Geo and physical hits have no variants.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kZhongli = "10000030";

// The max-HP shares his passives add: to every attack, to the skill's hits and to the burst.
constexpr double kAttackHpShare = 1.39;
constexpr double kSkillHpShare = 1.9;
constexpr double kBurstHpShare = 33;

// `row` with the HP term after its ATK term.
SingleHitRow withHpShare(SingleHitRow row, double share) {
    row.sections.push_back(hp(share));
    return row;
}

}  // namespace

std::vector<CharacterBlock> zhongliBlocks() {
    // The 5-Hit strikes four times in every loop.
    const Strikes strikes{1, 1, 1, 1, 4, 1};
    SummedRow loop = perLoopRow(strikes, "physical");
    for (Hit& hit : loop.hits) hit.sections.push_back(hp(kAttackHpShare));
    Tile normal = normalAttackTile(loop, strikes, "physical", {Row{chargedAttackRow("physical")}});
    for (TileChild& child : normal.children) {
        if (auto* row = std::get_if<Row>(&child)) {
            auto& hitRow = std::get<SingleHitRow>(*row);
            hitRow = withHpShare(std::move(hitRow), kAttackHpShare);
        }
    }

    const auto skillHit = [](std::string translationKey, double V::*talent) {
        return withHpShare(atkHit(std::move(translationKey), talent, "geo", AttackKind::skill),
                           kSkillHpShare);
    };
    const StatBarRow shield{
        .label = {key("Jade Shield Absorption"), text(":("),
                  number(&V::zhongliShieldAbsorption, NumberForm::oneDecimal), text(")")},
        .value = &V::zhongliShieldAbsorption,
        .colour = colours::grey900};

    return {
        {kZhongli, CardSlot::normalAttack, {normal}},
        {kZhongli,
         CardSlot::skill,
         {skillHit("Stone Stele Press DMG", &V::zhongliStoneStelePressDMG),
          skillHit("Stone Stele Hold DMG", &V::zhongliStoneSteleHoldDMG),
          skillHit("Resonance DMG", &V::zhongliResonanceDMG), shield}},
        {kZhongli,
         CardSlot::burst,
         {withHpShare(
             atkHit("Planet Befall DMG", &V::zhongliPlanetBefallDMG, "geo", AttackKind::burst),
             kBurstHpShare)}},
    };
}

}  // namespace skill_damage
