// Row vocabulary that several characters' blocks share: tiles of a hit and its amplifying
// variants, the normal-attack string's tile, label forms, values switched by a flag, and the
// healing and shield bars.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/components/skill_damage/row_model.h"

namespace skill_damage {

// A tile whose title is `row` and whose only children are the given variants of it.
Tile variantTile(SingleHitRow row, std::vector<Variant> variants);
// A cryo hit's tile holding its Melt variant (k 1.5).
Tile meltTile(SingleHitRow row);
// A pyro hit's tile holding its Vaporize (k 1.5) and Melt (k 2) variants.
Tile vaporizeMeltTile(SingleHitRow row);

// How often each hit of a normal-attack string strikes in one loop: entry n - 1 belongs to
// "n-Hit Damage" and `variables.natk<n>hitDMG`.
using Strikes = std::vector<int>;

// One loop of the string summed, each hit as often as it strikes, labelled
// "Normal Attack Damage/per loop:".
SummedRow perLoopRow(const Strikes& strikes, ElementChoice element);
// "Charged Attack Damage" of `variables.natkChargedAttackDMG` % of ATK.
SingleHitRow chargedAttackRow(ElementChoice element);
// A normal-attack tile: `title` (its variants first), the "n-Hit Damage" rows (a hit striking
// k > 1 times ends its label "% ×k)"), the rows of `afterHits`, then the three plunges.
Tile normalAttackTile(Row title, const Strikes& strikes, ElementChoice element,
                      std::vector<Row> afterHits = {});

// The key, ":(", the ratio's two-decimal rounded text and `end`.
Label roundedLabel(std::string translationKey, Value ratio, std::string end = "%)");
// "<first key>:(<first>%) + <second key>:(<second><end>": a talent value and a bonus added to
// it, the bonus written in `secondForm`.
Label twoKeyLabel(std::string firstKey, Value first, std::string secondKey, Value second,
                  NumberForm secondForm, std::string end = "%)");

// `value` while `when` holds, else 0; a section, bonus or argument built on it is always passed,
// with 0 while switched off.
Value valueWhile(Condition when, Value value);

// Healing and shields, shown as stat bars: `stat` is total ATK, DEF or max HP (allatk, alldef,
// allHP).

// `ratio` % of the stat plus `flat`.
Value statShare(Value ratio, Value flat, helper::SectionStat stat);
// `amount` raised by the build's healing bonus and the incoming healing bonus.
Value healed(Value amount);
// "<key>:<value with two decimals>(<ratio>%DEF+<flat>" ("%ATK+", "%HP+" for those stats), then
// `end`.
Label healingShieldLabel(std::string translationKey, Value value, Value ratio, Value flat,
                         helper::SectionStat stat, std::string end = ")");
// The healing of `ratio` % of the stat plus `flat`, on a green bar.
StatBarRow healingRow(std::string translationKey, Value ratio, Value flat,
                      helper::SectionStat stat);
// The shield of `ratio` % of the stat plus `flat`, which no healing bonus raises, on a dark grey
// bar.
StatBarRow shieldRow(std::string translationKey, Value ratio, Value flat, helper::SectionStat stat);

// `row` (or tile), shown only while `when` holds.
template <typename Shown>
Shown shownWhile(Shown row, Condition when) {
    row.when = std::move(when);
    return row;
}

// A hit of a fixed `percent` % of ATK that no talent level changes, labelled "<key>:(<percent>%)".
SingleHitRow fixedAtkHit(std::string translationKey, int percent, ElementChoice element,
                         helper::AttackKind attack);

// A hit of two stats: "<key>:(<first><separator><second><closing>" ("%ATK+", "%EM)").
Label twoStatLabel(std::string translationKey, Value first, std::string separator, Value second,
                   std::string closing);

}  // namespace skill_damage

namespace skill_damage {

// One hit of `ratio` % of max HP, labelled with the key, ":(", the ratio's shortest text and
// `labelEnd` ("%)", "%HP)").
SingleHitRow hpHit(std::string translationKey, Value ratio, ElementChoice element,
                   helper::AttackKind attack, std::string labelEnd = "%)");
// A hydro hit's tile holding its Vaporize variant (k 2).
Tile hydroVaporizeTile(SingleHitRow row);
// A heal amount under its card's damage row: the key, ":(", the heal with exactly one decimal and
// ")", over a green bar as wide as a damage bar of that value.
ValueLineRow healLine(std::string translationKey, Value heal);

}  // namespace skill_damage
