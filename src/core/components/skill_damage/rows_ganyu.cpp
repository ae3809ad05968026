// Ganyu ("10000037"): charged shots and their Frostflake hits, the skill construct's HP line and
// hit, and the burst's ice shards. Every cryo hit has a Melt variant.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

// Each block below carries this same key, the skill and burst blocks as well as the attack ones.
constexpr const char* kGanyu = "10000037";

}  // namespace

// The rows that need more than a label, a ratio and an element are built first as locals, then
// placed by value in the blocks, so a change to one of them must come before the return.
std::vector<CharacterBlock> ganyuBlocks() {
    // This row sets its Melt variant itself because it heads a tile with other children, while
    // meltTile makes a tile that holds nothing but the variant.
    SingleHitRow chargedAim = atkHit("Charged Aim Shoot Damage", &V::ganyuChargedAimShootDMG,
                                     "cryo", AttackKind::charged);
    chargedAim.variants = {melt(1.5)};
    // The string is written out row by row so that the charged shot can be the title and the plain
    // aimed shot can stand between the 6-Hit and the plunges. These children are physical and
    // cannot melt, so they have no variants.
    Tile attacks{
        .title = {chargedAim},
        .children = {
            atkHit("1-Hit Damage", &V::natk1hitDMG, "physical", AttackKind::normal),
            atkHit("2-Hit Damage", &V::natk2hitDMG, "physical", AttackKind::normal),
            atkHit("3-Hit Damage", &V::natk3hitDMG, "physical", AttackKind::normal),
            atkHit("4-Hit Damage", &V::natk4hitDMG, "physical", AttackKind::normal),
            atkHit("5-Hit Damage", &V::natk5hitDMG, "physical", AttackKind::normal),
            atkHit("6-Hit Damage", &V::natk6hitDMG, "physical", AttackKind::normal),
            atkHit("Aim Shoot Damage", &V::natkAimShootDMG, "physical", AttackKind::normal),
            atkHit("Plunge Damage", &V::natkPlungeDMG, "physical", AttackKind::plunge),
            atkHit("Low Plunge Damage", &V::natkLPlungeDMG, "physical", AttackKind::plunge),
            atkHit("High Plunge Damage", &V::natkHPlungeDMG, "physical", AttackKind::plunge),
        }};

    SingleHitRow bloom =
        atkHit("Frostflake Bloom", &V::ganyuFrostflakeArrowBloomDMG, "cryo", AttackKind::charged);
    // The bonus belongs to the bloom alone; the Frostflake Arrow row goes without it.
    bloom.bonuses = {&V::amosDMGpercent};

    // One arrow and one bloom are summed, each with its own bonuses: with amosDMGpercent at 40,
    // the 40 raises the bloom's part and not the arrow's. Keep both hits in step with their
    // separate rows.
    SummedRow arrowAll{
        .label = summedLabel({"Frostflake Arrow All"}),
        .hits = {Hit{.sections = {atk(&V::ganyuFrostflakeArrowDMG)}},
                 Hit{.sections = {atk(&V::ganyuFrostflakeArrowBloomDMG)},
                     .bonuses = {&V::amosDMGpercent}}},
        .element = "cryo",
        .attack = AttackKind::charged,
        .variants = {melt(1.5)},
    };

    // The summed row goes into a bare Tile, since it already holds its Melt variant and meltTile
    // accepts only a SingleHitRow.
    return {
        {kGanyu,
         CardSlot::normalAttack,
         {attacks,
          meltTile(
              atkHit("Frostflake Arrow", &V::ganyuFrostflakeArrowDMG, "cryo", AttackKind::charged)),
          meltTile(bloom), Tile{.title = {arrowAll}}}},
        // The construct's HP: a text line, and its bar as a block of its own.
        {kGanyu,
         CardSlot::skillLead,
         {ValueLineRow{.label = {key("Trail of the Qilin HP"), text(":("),
                                 number(&V::ganyuTrailoftheQilinHPvalue, NumberForm::fixedOne),
                                 text(")")}}}},
        {kGanyu,
         CardSlot::skillLead,
         {ValueLineRow{.bar = Bar{&V::ganyuTrailoftheQilinHPvalue, BarRule::perFiveHundred,
                                  colours::grey900}}}},
        {kGanyu,
         CardSlot::skill,
         {meltTile(atkHit("Trail of the Qilin DMG", &V::ganyuTrailoftheQilinDMG, "cryo",
                          AttackKind::skill))}},
        {kGanyu,
         CardSlot::burst,
         {meltTile(atkHit("Celestial Shower/per Ice Shard", &V::ganyuCelestialShowerDMG, "cryo",
                          AttackKind::burst))}},
    };
}

}  // namespace skill_damage
