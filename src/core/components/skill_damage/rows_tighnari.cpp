// Tighnari ("10000069"): a physical bow string, and dendro charged shots whose crit rate his
// first constellation raises by 15 % (passed as 0 while it is off); his sixth constellation adds
// one more Clusterbloom Arrow. Dendro hits have no variants.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kTighnari = "10000069";

// A dendro charged shot, critting more often under the first constellation.
SingleHitRow chargedShot(std::string translationKey, Value ratio) {
    SingleHitRow row =
        atkHit(std::move(translationKey), std::move(ratio), "dendro", AttackKind::charged);
    row.options.alonebonusCR = valueWhile(&V::tighnaric1On, 15);
    return row;
}

}  // namespace

std::vector<CharacterBlock> tighnariBlocks() {
    // The 3-Hit strikes twice.
    const Strikes strikes{1, 1, 2, 1};
    Tile normal = normalAttackTile(
        chargedShot("Charged Aim Shoot Damage", &V::tighnariChargedAimShootDMG), strikes,
        "physical",
        {atkHit("Aim Shoot Damage", &V::natkAimShootDMG, "physical", AttackKind::normal)});

    // Four arrows fall; the row computes one, and the label counts them after its parenthesis.
    SingleHitRow cluster = chargedShot("Clusterbloom Arrow DMG", &V::tighnariClusterbloomArrowDMG);
    cluster.label = ratioLabel("Clusterbloom Arrow DMG", &V::tighnariClusterbloomArrowDMG, "%) ×4");
    // The sixth constellation's extra arrow: a fixed 150 % of ATK.
    SingleHitRow extraArrow = chargedShot("Clusterbloom Arrow DMG", 150.0);
    extraArrow.label = {key("Clusterbloom Arrow DMG"), text(":(150%)")};
    extraArrow.when = &V::tighnaric6On;

    return {
        {kTighnari,
         CardSlot::normalAttack,
         {normal, chargedShot("Wreath Arrow DMG", &V::tighnariWreathArrowDMG), cluster,
          extraArrow}},
        {kTighnari,
         CardSlot::skill,
         {atkHit("Vijnana-Phala Mine DMG", &V::tighnariVijnanaPhalaMineDMG, "dendro",
                 AttackKind::skill)}},
        {kTighnari,
         CardSlot::burst,
         {atkHit("Tanglevine Shaft DMG", &V::tighnariTanglevineShaftDMG, "dendro",
                 AttackKind::burst, "% * 6)"),
          atkHit("Secondary Tanglevine Shaft DMG", &V::tighnariSecondaryTanglevineShaftDMG,
                 "dendro", AttackKind::burst, "% * 6)")}},
    };
}

}  // namespace skill_damage
