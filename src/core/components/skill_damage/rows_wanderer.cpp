// The Wanderer ("10000075"): anemo throughout, so no row has a variant. His skill turns his attacks
// into Kuugo hits, each the attack's ratio scaled by the skill's talent; the Gales add a wind
// arrow, his sixth constellation extra hits, and his second constellation a burst bonus per stack.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kWanderer = "10000075";

// The attack's ratio scaled by the Kuugo talent (a whole multiplier in percent).
Value kuugoRatio(double V::*attack, double V::*kuugo, double share = 1.0) {
    return [=](const V& v) { return v.*attack * v.*kuugo / 100 * share; };
}

// A Kuugo hit: "<key>:(<talent>%<attack key><closing>", computed as the scaled attack.
SingleHitRow kuugoHit(std::string translationKey, double V::*attack, std::string attackKey,
                      double V::*kuugo, AttackKind kind, std::string closing = ")") {
    SingleHitRow row = atkHit(translationKey, kuugoRatio(attack, kuugo), "anemo", kind);
    row.label = {key(std::move(translationKey)),
                 text(":("),
                 number(kuugo),
                 text("%"),
                 key(std::move(attackKey)),
                 text(std::move(closing))};
    return row;
}

// The sixth constellation's extra hit: 40 % of a Kuugo hit.
SingleHitRow additionalHit(std::string translationKey, double V::*attack) {
    SingleHitRow row =
        atkHit(translationKey, kuugoRatio(attack, &V::wandererKuugoFushoudanDMG, 0.4), "anemo",
               AttackKind::normal);
    row.label = {key(std::move(translationKey)), text(":(40%"), key("Base Damage"), text(")")};
    row.when = &V::wandererc6On;
    return row;
}

}  // namespace

std::vector<CharacterBlock> wandererBlocks() {
    SingleHitRow charged = chargedAttackRow("anemo");
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);

    constexpr double V::*fushoudan = &V::wandererKuugoFushoudanDMG;
    // One arrow of four; his first constellation raises it.
    SingleHitRow windArrow = atkHit(
        "Wind arrow DMG", [](const V& v) { return v.wandererc1On ? 60.0 : 35.0; }, "anemo",
        AttackKind::other);
    windArrow.label = {key("Wind arrow DMG"), onlyWhile(text(":(60% ×4)"), &V::wandererc1On),
                       onlyWhile(text(":(35% ×4)"), [](const V& v) { return !v.wandererc1On; })};
    windArrow.when = &V::wanderergalesOn;

    SingleHitRow kyougen =
        atkHit("Kyougen: Five Ceremonial Plays DMG", &V::wandererKyougenFiveCeremonialPlaysDMG,
               "anemo", AttackKind::burst, "% ×5)");
    // The bonus stands only while the second constellation is on; it is not passed as 0 otherwise.
    kyougen.bonuses = {Bonus{
        [](const V& v) { return 4.0 * static_cast<double>(v.wandererc2stack); }, &V::wandererc2On}};

    return {
        {kWanderer, CardSlot::normalAttack, {normalAttackTile(charged, Strikes{1, 1, 2}, "anemo")}},
        {kWanderer,
         CardSlot::skill,
         {atkHit("Hanega: Song of the Wind DMG", &V::wandererHanegaSongoftheWindDMG, "anemo",
                 AttackKind::skill),
          kuugoHit("Kuugo: Fushoudan 1-Hit DMG", &V::natk1hitDMG, "1-Hit Damage", fushoudan,
                   AttackKind::normal),
          kuugoHit("Kuugo: Fushoudan 2-Hit DMG", &V::natk2hitDMG, "2-Hit Damage", fushoudan,
                   AttackKind::normal),
          kuugoHit("Kuugo: Fushoudan 3-Hit DMG", &V::natk3hitDMG, "3-Hit Damage", fushoudan,
                   AttackKind::normal, "×2)"),
          additionalHit("Kuugo: Fushoudan 1-Hit additional DMG", &V::natk1hitDMG),
          additionalHit("Kuugo: Fushoudan 2-Hit additional DMG", &V::natk2hitDMG),
          additionalHit("Kuugo: Fushoudan 3-Hit additional DMG", &V::natk3hitDMG),
          kuugoHit("Kuugo: Toufukai DMG", &V::natkChargedAttackDMG, "Charged Attack Damage",
                   &V::wandererKuugoToufukaiDMG, AttackKind::charged),
          windArrow}},
        {kWanderer, CardSlot::burst, {kyougen}},
    };
}

}  // namespace skill_damage
