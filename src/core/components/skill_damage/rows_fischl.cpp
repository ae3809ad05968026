// Fischl ("10000031"): a physical bow string with her electro charged shot, Oz's hits, and the
// extra hits her passives and constellations add, each shown while its switch is on. Every
// elemental hit is electro, so no row has a variant.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kFischl = "10000031";

// Stellar Predator strikes for this share of her charged aimed shot.
constexpr double kStellarPredatorShare = 152.7;

}  // namespace

std::vector<CharacterBlock> fischlBlocks() {
    const Strikes strikes{1, 1, 1, 1, 1};
    Tile normal = normalAttackTile(
        perLoopRow(strikes, "physical"), strikes, "physical",
        {atkHit("Aim Shoot Damage", &V::natkAimShootDMG, "physical", AttackKind::normal)});
    normal.children.push_back(Row{atkHit("Charged Aim Shoot Damage", &V::fischlChargedAimShootDMG,
                                         "electro", AttackKind::charged)});

    // The second constellation's 200 % joins the hit but not its label.
    SingleHitRow summoning =
        atkHit("Oz’s Summoning DMG", &V::fischlOzSummoningDMG, "electro", AttackKind::skill);
    summoning.sections = {
        atk([](const V& v) { return v.fischlOzSummoningDMG + (v.fischlc2On ? 200.0 : 0.0); })};
    SingleHitRow stellar = atkHit(
        "Stellar Predator DMG",
        [](const V& v) { return v.fischlChargedAimShootDMG * kStellarPredatorShare / 100; },
        "electro", AttackKind::skill);
    stellar.label = {key("Stellar Predator DMG"), text(":(152.7%"), key("Charged Aim Shoot Damage"),
                     text(")")};

    return {
        {kFischl,
         CardSlot::normalAttack,
         {normal,
          shownWhile(fixedAtkHit("Raven eyes Joint attack DMG", 22, "physical", AttackKind::normal),
                     &V::fischlc1On)}},
        {kFischl,
         CardSlot::skill,
         {atkHit("Oz’s ATK DMG", &V::fischlOzATKDMG, "electro", AttackKind::skill), summoning,
          shownWhile(stellar, &V::fischlstellarpredatorOn),
          shownWhile(fixedAtkHit("Undone Be Thy Sinful Hex DMG", 80, "electro", AttackKind::skill),
                     &V::fischlsinfulhexOn),
          shownWhile(fixedAtkHit("Oz’s Joint attack DMG", 30, "electro", AttackKind::skill),
                     &V::fischlc6On)}},
        {kFischl,
         CardSlot::burst,
         {atkHit("Falling Thunder DMG", &V::fischlFallingThunderDMG, "electro", AttackKind::burst),
          shownWhile(fixedAtkHit("Additional DMG", 222, "electro", AttackKind::burst),
                     &V::fischlc4On)}},
    };
}

}  // namespace skill_damage
