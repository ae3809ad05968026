// Dehya ("10000079"): a physical claymore string, and pyro skill and burst hits that add shares of
// her max HP (one more share under her first constellation); each pyro hit shows its Vaporize and
// Melt variants in its own tile. Her sixth constellation sharpens the burst's crits.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kDehya = "10000079";

// The max-HP share of her first constellation, passed as 0 % while it is off.
Section firstConstellationHp(double share) {
    return hp(valueWhile(&V::dehyac1On, share));
}

// A burst hit: ATK and HP terms and the first constellation's share, labelled with both talent
// values, and the sixth constellation's crit rate and crit DMG (10, and 15 per stack), which its
// variants share.
Tile burstTile(std::string translationKey, double V::*atkRatio, double V::*hpRatio) {
    SingleHitRow row{
        .label = twoStatLabel(translationKey, atkRatio, "%ATK + ", hpRatio, "%HP)"),
        .sections = {atk(atkRatio), hp(hpRatio), firstConstellationHp(6)},
        .element = "pyro",
        .attack = AttackKind::burst,
    };
    row.options.alonebonusCR = valueWhile(&V::dehyac6On, 10);
    row.options.alonebonusCD = valueWhile(
        &V::dehyac6On, [](const V& v) { return 15.0 * static_cast<double>(v.dehyac6stack); });
    return vaporizeMeltTile(std::move(row));
}

}  // namespace

std::vector<CharacterBlock> dehyaBlocks() {
    // The loop counts each hit once, while the 3-Hit's own row says it strikes twice.
    Tile normal = normalAttackTile(
        perLoopRow(Strikes{1, 1, 1, 1}, "physical"), Strikes{1, 1, 2, 1}, "physical",
        {atkHit("Charged Attack Spinning Damage", &V::natkChargedAttackCyclicDMG, "physical",
                AttackKind::charged),
         atkHit("Charged Attack Final Damage", &V::natkChargedAttackFinalDMG, "physical",
                AttackKind::charged)});

    // The skill's hits show their ATK ratio only; the HP share is not in the label.
    const auto flameHit = [](std::string translationKey, double V::*talent) {
        SingleHitRow row = atkHit(std::move(translationKey), talent, "pyro", AttackKind::skill);
        row.sections.push_back(firstConstellationHp(3.6));
        return vaporizeMeltTile(std::move(row));
    };
    SingleHitRow field{
        .label = twoStatLabel("Molten Inferno:Field DMG", &V::dehyaFieldATKDMG, "%ATK + ",
                              &V::dehyaFieldHPBonus, "%HP)"),
        .sections = {atk(&V::dehyaFieldATKDMG), hp(&V::dehyaFieldHPBonus),
                     firstConstellationHp(3.6)},
        .bonuses = {Bonus{valueWhile(&V::dehyac2On, 50)}},
        .element = "pyro",
        .attack = AttackKind::skill,
    };

    return {
        {kDehya, CardSlot::normalAttack, {normal}},
        {kDehya,
         CardSlot::skill,
         {flameHit("Molten Inferno:Indomitable Flame DMG", &V::dehyaIndomitableFlameDMG),
          flameHit("Molten Inferno:Ranging Flame DMG", &V::dehyaRangingFlameDMG),
          vaporizeMeltTile(std::move(field))}},
        {kDehya,
         CardSlot::burst,
         {burstTile("The Lioness' Bite: Flame-Mane's Fist DMG", &V::dehyaFlameManesFistATKDMG,
                    &V::dehyaFlameManesFistHPBonus),
          burstTile("The Lioness' Bite: Incineration Drive DMG", &V::dehyaIncinerationDriveATKDMG,
                    &V::dehyaIncinerationDriveHPBonus)}},
    };
}

}  // namespace skill_damage
