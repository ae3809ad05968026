// Lyney ("10000084"): every damage row passes the Ovation bonus, while the Vaporize variants of his
// pyro hits leave it out (keeping only what else the row passes), so a variant comes out below
// its row times the reaction's factor. The Perilous term is an ATK section of the Pyrotechnic
// Strike but a DMG bonus of its reprise; the hat's HP stands as a line with its bar.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kLyney = "10000084";

// The Ovation bonus: 60, and 20 more per pyro member, while it is on; 0 (still one entry) while
// it is off.
Bonus ovation() {
    return Bonus{valueWhile(&V::lyneyconclusiveovationOn, [](const V& v) {
        return 60 + 20 * static_cast<double>(v.lyneypyronum);
    })};
}

// The Perilous term: 80 while it is on, else 0.
Value perilous() {
    return valueWhile(&V::lyneyperilousperformanceOn, 80);
}

// A pyro hit with the Ovation bonus, in a tile with its Vaporize variant, which passes
// `variantBonuses` instead of the row's bonuses.
Tile pyroTile(SingleHitRow row, std::vector<Bonus> variantBonuses = {}) {
    Variant vaporized = vaporize(1.5);
    vaporized.bonuses = std::move(variantBonuses);
    row.bonuses.push_back(ovation());
    return variantTile(std::move(row), {vaporized});
}

}  // namespace

std::vector<CharacterBlock> lyneyBlocks() {
    // The physical string with his pyro charged shot heading it; every row passes the bonus.
    const Tile charged = pyroTile(atkHit("Charged Aim Shoot Damage", &V::lyneyChargedAimShootDMG,
                                         "pyro", AttackKind::charged));
    Tile normal = normalAttackTile(
        charged.title.front(), Strikes{1, 1, 2, 1}, "physical",
        {atkHit("Aim Shoot Damage", &V::natkAimShootDMG, "physical", AttackKind::normal)});
    for (TileChild& child : normal.children) {
        std::get<SingleHitRow>(std::get<Row>(child)).bonuses = {ovation()};
    }

    SingleHitRow strike = atkHit("Pyrotechnic Strike DMG", &V::lyneyPyrotechnicStrikeDMG, "pyro",
                                 AttackKind::charged);
    strike.sections.push_back(atk(perilous()));

    const ValueLineRow hatHp{
        .label = {key("Grin-Malkin Hat HP"), text(":("),
                  number(&V::lyneyGrinMalkinHatHPvalue, NumberForm::fixedOne), text(")")},
        .bar = Bar{&V::lyneyGrinMalkinHatHPvalue, BarRule::perFiveHundred, colours::grey900}};

    // The reprise strikes for 0.8 of the Pyrotechnic Strike; Perilous is a bonus here.
    const Value reprise = [](const V& v) { return 0.8 * v.lyneyPyrotechnicStrikeDMG; };
    SingleHitRow reprised =
        atkHit("Pyrotechnic Strike: Reprised DMG", reprise, "pyro", AttackKind::charged);
    reprised.bonuses = {Bonus{perilous()}};
    Tile reprisedTile = pyroTile(std::move(reprised), {Bonus{perilous()}});
    reprisedTile.when = &V::lyneyc6On;

    const Value stacks = &V::lyneypropsurplusstack;
    const Value surplus = [](const V& v) {
        return static_cast<double>(v.lyneypropsurplusstack) * v.lyneyBewilderingLightsBonus;
    };
    SingleHitRow lights{
        .label = {key("Bewildering Lights DMG"), text(" "), number(stacks, NumberForm::whole),
                  key("stacks"), text(" "), key("Prop Surplus"), text(":("),
                  number(&V::lyneyBewilderingLightsDMG), text("% + "),
                  number(surplus, NumberForm::fixedOne), text("%)")},
        .sections = {atk(&V::lyneyBewilderingLightsDMG), atk(surplus)},
        .element = "pyro",
        .attack = AttackKind::skill,
    };

    return {
        {kLyney,
         CardSlot::normalAttack,
         {normal,
          pyroTile(atkHit("Prop Arrow DMG", &V::lyneyPropArrowDMG, "pyro", AttackKind::charged)),
          pyroTile(std::move(strike)),
          pyroTile(atkHit("Spiritbreath Thorn DMG", &V::lyneySpiritbreathThornDMG, "pyro",
                          AttackKind::other)),
          hatHp, reprisedTile}},
        {kLyney,
         CardSlot::skill,
         {pyroTile(std::move(lights)),
          // The hat explodes with the Pyrotechnic Strike's ratio.
          pyroTile(atkHit("Grin-Malkin Hat Explosive DMG", &V::lyneyPyrotechnicStrikeDMG, "pyro",
                          AttackKind::charged))}},
        {kLyney,
         CardSlot::burst,
         {pyroTile(atkHit("Wondrous Trick: Miracle Parade DMG", &V::lyneyMiracleParadeDMG, "pyro",
                          AttackKind::burst)),
          pyroTile(atkHit("Explosive Firework DMG", &V::lyneyExplosiveFireworkDMG, "pyro",
                          AttackKind::burst))}},
    };
}

}  // namespace skill_damage
