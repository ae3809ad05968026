// Tartaglia ("10000033"): his physical bow string with the Riptide hits, the Raging Tide melee
// stance of his skill, all hydro and without variants, and his burst's hydro hits, each with its
// Vaporize variant.
#include <array>

#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kTartaglia = "10000033";

// The six hits of the melee stance's string, each striking once per loop.
constexpr std::array<double V::*, 6> kRagingTideHits{
    &V::tartagliaRagingTide1hitDMG, &V::tartagliaRagingTide2hitDMG, &V::tartagliaRagingTide3hitDMG,
    &V::tartagliaRagingTide4hitDMG, &V::tartagliaRagingTide5hitDMG, &V::tartagliaRagingTide6hitDMG};

Tile ragingTideTile() {
    SummedRow loop{.label = summedLabel({"Raging Tide Normal Attack Damage", "per loop"}),
                   .element = "hydro",
                   .attack = AttackKind::normal};
    for (double V::*talent : kRagingTideHits) loop.hits.push_back(Hit{.sections = {atk(talent)}});

    Tile tile{.title = {loop}};
    tile.children.push_back(
        Row{atkHit("Raging Tide Stance Change Damage", &V::tartagliaRagingTideStanceChangeDMG,
                   "hydro", AttackKind::skill)});
    for (std::size_t i = 0; i < kRagingTideHits.size(); ++i) {
        tile.children.push_back(Row{atkHit(std::to_string(i + 1) + "-Hit Damage",
                                           kRagingTideHits[i], "hydro", AttackKind::normal)});
    }
    tile.children.push_back(
        Row{atkHit("Charged Attack Damage", &V::tartagliaRagingTideChargedAttackDMG, "hydro",
                   AttackKind::charged)});
    tile.children.push_back(Row{
        atkHit("Riptide Slash Damage", &V::tartagliaRiptideSlashDMG, "hydro", AttackKind::skill)});
    return tile;
}

Tile havocTile(std::string translationKey, double V::*talent) {
    return hydroVaporizeTile(atkHit(std::move(translationKey), talent, "hydro", AttackKind::burst));
}

}  // namespace

std::vector<CharacterBlock> tartagliaBlocks() {
    SingleHitRow chargedAim = atkHit("Charged Aim Shoot Damage", &V::tartagliaChargedAimShootDMG,
                                     "hydro", AttackKind::charged);
    Tile normal = normalAttackTile(
        chargedAim, {1, 1, 1, 1, 1, 1}, "physical",
        {atkHit("Aim Shoot Damage", &V::natkAimShootDMG, "physical", AttackKind::normal)});
    // The Riptide hits his aimed shots trigger close the tile, after the plunges.
    normal.children.push_back(Row{atkHit("Riptide Flash Damage", &V::tartagliaRiptideFlashDMG,
                                         "hydro", AttackKind::normal, "% × 3)")});
    normal.children.push_back(Row{
        atkHit("Riptide Burst Damage", &V::tartagliaRiptideBurstDMG, "hydro", AttackKind::normal)});

    return {
        {kTartaglia, CardSlot::normalAttack, {normal}},
        {kTartaglia, CardSlot::skill, {ragingTideTile()}},
        {kTartaglia,
         CardSlot::burst,
         {havocTile("Havoc:Obliteration Melee Damage", &V::tartagliaHavocObliterationMeleeDMG),
          havocTile("Havoc:Obliteration Ranged Damage", &V::tartagliaHavocObliterationRangedDMG),
          havocTile("Riptide Blast Damage", &V::tartagliaRiptideBlastDMG)}},
    };
}

}  // namespace skill_damage
