// Kamisato Ayato ("10000066"): a physical attack string, and the skill's Shunsuiken slashes, hydro
// hits that grow with the Namisen stacks by a share of his max HP; every hydro hit shows its
// Vaporize variant in its own tile.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kAyato = "10000066";

// The bonus of his first constellation, passed as 0 while it is off so the list always holds
// one entry.
std::vector<Bonus> firstConstellationBonus() {
    return {Bonus{valueWhile(&V::ayatoc1On, 40)}};
}

// A Shunsuiken slash: the talent's ATK term, then the Namisen stacks' share of max HP (kept at
// 0 % with no stacks).
Tile shunsuikenTile(std::string translationKey, double V::*talent) {
    SingleHitRow row = atkHit(std::move(translationKey), talent, "hydro", AttackKind::normal);
    row.sections.push_back(hp([](const V& v) {
        return v.ayatoNamisenDMGBonus * static_cast<double>(v.ayatonamisenstack);
    }));
    row.bonuses = firstConstellationBonus();
    return variantTile(std::move(row), {vaporize(2)});
}

}  // namespace

std::vector<CharacterBlock> ayatoBlocks() {
    // The 4-Hit strikes twice in every loop.
    const Strikes strikes{1, 1, 1, 2, 1};
    SingleHitRow charged = chargedAttackRow("physical");
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);
    Tile normal = normalAttackTile(perLoopRow(strikes, "physical"), strikes, "physical", {charged});
    // The first plunge row follows the five hits and the charged attack; its label leads with
    // the element's name.
    std::get<SingleHitRow>(std::get<Row>(normal.children.at(strikes.size() + 1))).label = {
        key("Physical"), key("Plunge Damage"), text(":("), number(&V::natkPlungeDMG), text("%)")};

    // His sixth constellation's extra slash: a fixed ratio that no talent level changes.
    SingleHitRow extra = atkHit("Shunsuiken Extra Damage", 450.0, "hydro", AttackKind::normal);
    extra.label = {key("Shunsuiken Extra Damage"), text(":(450% × 2)")};
    extra.bonuses = firstConstellationBonus();
    Tile extraTile = variantTile(std::move(extra), {vaporize(2)});
    extraTile.when = &V::ayatoc6On;

    return {
        {kAyato, CardSlot::normalAttack, {normal}},
        {kAyato,
         CardSlot::skill,
         {shunsuikenTile("Shunsuiken 1-Hit Damage", &V::ayatoShunsuiken1hitDMG),
          shunsuikenTile("Shunsuiken 2-Hit Damage", &V::ayatoShunsuiken2hitDMG),
          shunsuikenTile("Shunsuiken 3-Hit Damage", &V::ayatoShunsuiken3hitDMG), extraTile,
          variantTile(
              atkHit("WaterIllusion Damage", &V::ayatoWaterIllusionDMG, "hydro", AttackKind::skill),
              {vaporize(2)})}},
        {kAyato,
         CardSlot::burst,
         {variantTile(atkHit("Bloomwater Blade DMG", &V::ayatoBloomwaterBladeDMG, "hydro",
                             AttackKind::burst),
                      {vaporize(2)})}},
    };
}

}  // namespace skill_damage
