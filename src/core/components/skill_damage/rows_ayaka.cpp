// Kamisato Ayaka ("10000002"): attacks that turn cryo under her infusion (never with variants),
// and the skill and burst hits with Melt variants.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kAyaka = "10000002";

}  // namespace

std::vector<CharacterBlock> ayakaBlocks() {
    // Each attack row below holds a copy of this choice, so the one flag turns the whole block
    // cryo or physical together at the next evaluation.
    const ElementChoice infused = elementWhile(&V::ayakacryoinfusionOn, "cryo", "physical");
    // The charged attack is the title and the other attacks are its children. "% ×3)" changes only
    // the label: atkHit adds the ratio once and leaves the factor at 1, so the values shown are
    // those of one strike of the three.
    Tile attacks{.title = {atkHit("Charged Attack Damage", &V::natkChargedAttackDMG, infused,
                                  AttackKind::charged, "% ×3)")},
                 .children = {
                     atkHit("1-Hit Damage", &V::natk1hitDMG, infused, AttackKind::normal),
                     atkHit("2-Hit Damage", &V::natk2hitDMG, infused, AttackKind::normal),
                     atkHit("3-Hit Damage", &V::natk3hitDMG, infused, AttackKind::normal, "% ×3)"),
                     atkHit("4-Hit Damage", &V::natk4hitDMG, infused, AttackKind::normal),
                     atkHit("5-Hit Damage", &V::natk5hitDMG, infused, AttackKind::normal),
                     atkHit("Plunge Damage", &V::natkPlungeDMG, infused, AttackKind::plunge),
                     atkHit("Low Plunge Damage", &V::natkLPlungeDMG, infused, AttackKind::plunge),
                     atkHit("High Plunge Damage", &V::natkHPlungeDMG, infused, AttackKind::plunge),
                 }};
    // The burst fills two blocks in the same card slot, one for the cutting hit and one for the
    // bloom. Skill and burst hits are cryo whatever the infusion flag says.
    return {
        {kAyaka, CardSlot::normalAttack, {attacks}},
        {kAyaka,
         CardSlot::skill,
         {meltTile(atkHit("Hyouka", &V::ayakaHyoukaDMG, "cryo", AttackKind::skill))}},
        {kAyaka,
         CardSlot::burst,
         {meltTile(
             atkHit("Soumetsu(Cutting)", &V::ayakaSoumetsuCuttingDMG, "cryo", AttackKind::burst))}},
        {kAyaka,
         CardSlot::burst,
         {meltTile(
             atkHit("Soumetsu(Bloom)", &V::ayakaSoumetsuBloomDMG, "cryo", AttackKind::burst))}},
    };
}

}  // namespace skill_damage
