// Sangonomiya Kokomi ("10000054"): all her hits are hydro. During Nereid's Ascension her attacks
// and Bake Kurage add a share of her max HP, the attacks also 15 % of her Healing Bonus; the
// share stays in the hit at 0 % outside the burst. Her skill and burst cards end with the heal
// they give. No row has a variant.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kKokomi = "10000054";

// The part of the Healing Bonus her attacks add to their max-HP share during the burst.
constexpr double kHealingBonusShare = 0.15;

// The max-HP share of an attack during the burst: its own bonus and part of the Healing Bonus.
Value attackShare(double V::*burstBonus) {
    return valueWhile(&V::kokominereidsascensionOn, [burstBonus](const V& v) {
        return v.*burstBonus + kHealingBonusShare * v.healingbonuspercent;
    });
}

}  // namespace

std::vector<CharacterBlock> kokomiBlocks() {
    const Strikes strikes{1, 1, 1};
    SingleHitRow charged = chargedAttackRow("hydro");
    charged.sections.push_back(hp(attackShare(&V::kokomiNereidsAscensionChargedAttackDMGBonus)));
    Tile normal = normalAttackTile(charged, strikes, "hydro");
    // The three hits come first among the children; the plunges after them keep their one term.
    const Value hitShare = attackShare(&V::kokomiNereidsAscensionNormalAttackDMGBonus);
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        std::get<SingleHitRow>(std::get<Row>(normal.children.at(i)))
            .sections.push_back(hp(hitShare));
    }
    // Her first constellation's fish: a fixed 30 % of max HP of no attack kind.
    SingleHitRow fish = hpHit("Swimming Fish Damage", 30.0, "hydro", AttackKind::other);
    fish.label = {key("Swimming Fish Damage"), text(":(30%HP)")};
    fish.when = &V::kokomic1On;
    normal.children.push_back(Row{fish});

    // Bake Kurage takes the burst's share alone: the Healing Bonus does not enter it.
    SingleHitRow kurage =
        atkHit("Bake Kurage Damage", &V::kokomiKurageDMG, "hydro", AttackKind::skill);
    kurage.sections.push_back(
        hp(valueWhile(&V::kokominereidsascensionOn, &V::kokomiNereidsAscensionKurageDMGBonus)));

    return {
        {kKokomi, CardSlot::normalAttack, {normal}},
        {kKokomi,
         CardSlot::skill,
         {kurage, healLine("Bake Kurage Regeneration", &V::kokomiKurageHealing)}},
        {kKokomi,
         CardSlot::burst,
         {hpHit("Nereid's Ascension", &V::kokomiNereidsAscensionDMG, "hydro", AttackKind::burst),
          healLine("HP Regeneration Per Hit", &V::kokomiNereidsAscensionHealing)}},
    };
}

}  // namespace skill_damage
