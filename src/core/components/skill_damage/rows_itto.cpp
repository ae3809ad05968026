// Arataki Itto ("10000057"): an attack string that turns geo under Royal Descent, whose three
// charged slashes also scale on DEF (Bloodline) and crit harder (sixth constellation), and the
// skill's Akaushi hit with the build's max HP beside it. He has no burst card.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kItto = "10000057";

// A charged slash: the talent's % of ATK, then 35 % of DEF while Bloodline is on, and 70 extra
// crit DMG under the sixth constellation. The DEF term and the crit bonus stay in the hit at 0
// while switched off; the label shows the ATK ratio only.
SingleHitRow chargedSlash(std::string translationKey, double V::*ratio, ElementChoice element) {
    SingleHitRow row =
        atkHit(std::move(translationKey), ratio, std::move(element), AttackKind::charged);
    row.sections.push_back(def(valueWhile(&V::ittobloodlineOn, 35)));
    row.options.alonebonusCD = valueWhile(&V::ittoc6On, 70);
    return row;
}

}  // namespace

std::vector<CharacterBlock> ittoBlocks() {
    const ElementChoice royalDescent = elementWhile(&V::ittoroyaldescentOn, "geo", "physical");
    // The 3-Hit and 4-Hit strike twice.
    const Strikes strikes{1, 1, 2, 2};
    Tile attacks =
        normalAttackTile(chargedSlash("Arataki Kesagiri Combo Slash",
                                      &V::ittoAratakiKesagiriComboSlashDMG, royalDescent),
                         strikes, royalDescent);
    // The title shows the combo and the final slash one above the other; Saichimonji opens the
    // children, ahead of the normal hits.
    attacks.title.push_back(chargedSlash("Arataki Kesagiri Final Slash",
                                         &V::ittoAratakiKesagiriFinalSlashDMG, royalDescent));
    attacks.children.insert(
        attacks.children.begin(),
        Row{chargedSlash("Saichimonji Slash", &V::ittoSaichimonjiSlashDMG, royalDescent)});

    // The build's max HP as a line of its own; the bar does not follow the damage scale.
    ValueLineRow akaushiHp{.label = {key("Masatsu Zetsugi: Akaushi Burst HP"), text(":("),
                                     number(&V::totalhp), text(")")},
                           .bar = Bar{&V::totalhp, BarRule::perFiveHundred, colours::grey900}};

    return {
        {kItto, CardSlot::normalAttack, {attacks}},
        {kItto,
         CardSlot::skill,
         {atkHit("Masatsu Zetsugi: Akaushi Burst DMG", &V::ittoAkaushiBurstDMG, "geo",
                 AttackKind::skill),
          akaushiHp}},
    };
}

}  // namespace skill_damage
