// Yoimiya ("10000049"): her attacks, the Teika Fire Dance string whose hits turn pyro and scale
// with the skill's factor, and the two burst hits with Vaporize and Melt variants.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kYoimiya = "10000049";

// A normal-attack multiplier under the skill: multiplier x T / 100.
Value teika(double V::*multiplier) {
    return [multiplier](const V& v) { return v.*multiplier * v.yoimiyaTeikaFireDanceBonus / 100; };
}

// A pyro hit of the skill string: labelled with the multiplier and T, computed with both.
SingleHitRow teikaHit(std::string translationKey, double V::*multiplier, std::string end) {
    SingleHitRow row;
    row.label = {
        key(std::move(translationKey)),         text(":("),          number(multiplier), text("%*"),
        number(&V::yoimiyaTeikaFireDanceBonus), text(std::move(end))};
    row.sections = {atk(teika(multiplier))};
    row.element = "pyro";
    row.attack = AttackKind::normal;
    return row;
}

}  // namespace

std::vector<CharacterBlock> yoimiyaBlocks() {
    Tile attacks{
        .title = {atkHit("Charged Aim Shoot Damage", &V::yoimiyaChargedAimShootDMG, "pyro",
                         AttackKind::charged)},
        .children = {
            atkHit("1-Hit Damage", &V::natk1hitDMG, "physical", AttackKind::normal, "% ×2)"),
            atkHit("2-Hit Damage", &V::natk2hitDMG, "physical", AttackKind::normal),
            atkHit("3-Hit Damage", &V::natk3hitDMG, "physical", AttackKind::normal),
            atkHit("4-Hit Damage", &V::natk4hitDMG, "physical", AttackKind::normal, "% ×2)"),
            atkHit("5-Hit Damage", &V::natk5hitDMG, "physical", AttackKind::normal),
            atkHit("Aim Shoot Damage", &V::natkAimShootDMG, "physical", AttackKind::normal),
            atkHit("Plunge Damage", &V::natkPlungeDMG, "physical", AttackKind::plunge),
            atkHit("Low Plunge Damage", &V::natkLPlungeDMG, "physical", AttackKind::plunge),
            atkHit("High Plunge Damage", &V::natkHPlungeDMG, "physical", AttackKind::plunge),
        }};

    // One loop of the string: the 1-Hit and 4-Hit strike twice.
    std::vector<Hit> loop;
    for (double V::*multiplier :
         {&V::natk1hitDMG, &V::natk1hitDMG, &V::natk2hitDMG, &V::natk3hitDMG, &V::natk4hitDMG,
          &V::natk4hitDMG, &V::natk5hitDMG}) {
        loop.push_back(Hit{.sections = {atk(teika(multiplier))}});
    }
    // Only every third strike of the loop can trigger Vaporize.
    Variant loopVaporize = vaporize(1.5);
    loopVaporize.label = Label{key("Vaporize"), text(":147Type")};
    loopVaporize.labelColour = colours::red900;
    loopVaporize.scaledHits = {true, false, false, true, false, false, true};
    SummedRow teikaLoop{
        .label = summedLabel({"Teika Fire Dance", "per loop"}),
        .hits = loop,
        .element = "pyro",
        .attack = AttackKind::normal,
        .variants = {loopVaporize},
    };

    return {
        {kYoimiya,
         CardSlot::normalAttack,
         {attacks, Gap{10},
          atkHit("Kindling Arrow", &V::yoimiyaKindlingArrowDMG, "pyro", AttackKind::charged,
                 "% ×3)")}},
        {kYoimiya,
         CardSlot::skill,
         {Tile{.title = {teikaLoop},
               .children =
                   {
                       teikaHit("1-Hit Damage", &V::natk1hitDMG, "% ×2)"),
                       teikaHit("2-Hit Damage", &V::natk2hitDMG, "%)"),
                       teikaHit("3-Hit Damage", &V::natk3hitDMG, "%)"),
                       teikaHit("4-Hit Damage", &V::natk4hitDMG, "% ×2)"),
                       teikaHit("5-Hit Damage", &V::natk5hitDMG, "%)"),
                   }}}},
        {kYoimiya,
         CardSlot::burst,
         {vaporizeMeltTile(
              atkHit("Ryukin Saxifrage", &V::yoimiyaRyukinSaxifrageDMG, "pyro", AttackKind::burst)),
          vaporizeMeltTile(
              atkHit("Aurous Blaze", &V::yoimiyaAurousBlazeDMG, "pyro", AttackKind::burst))}},
    };
}

}  // namespace skill_damage
