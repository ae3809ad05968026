/*
 * Shared builders for the character files: tiles with variants, normal attack blocks, and healing,
 * shield and HP rows. They start from the basic hit builders, then replace labels or attach
 * variants and children. Ratios and amounts travel as values that are copied into both the label
 * and the calculation, so the text and the number come from the same source at evaluation.
 */
#include "core/components/skill_damage/rows_common.h"

#include <array>

#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

// Indexed by hit number minus one. The lookups use at(), so a strike list longer than six throws
// instead of reading past the end.
constexpr std::array<double V::*, 6> kHitMultipliers{&V::natk1hitDMG, &V::natk2hitDMG,
                                                     &V::natk3hitDMG, &V::natk4hitDMG,
                                                     &V::natk5hitDMG, &V::natk6hitDMG};

std::string hitKey(std::size_t index) {
    return std::to_string(index + 1) + "-Hit Damage";
}

}  // namespace

// Replaces any variants the row already had. As the row is the tile's title, its variants appear
// as the first children.
Tile variantTile(SingleHitRow row, std::vector<Variant> variants) {
    row.variants = std::move(variants);
    return Tile{.title = {std::move(row)}};
}

Tile meltTile(SingleHitRow row) {
    return variantTile(std::move(row), {melt(1.5)});
}

// The factors mirror each other: 1.5 for Vaporize and 2 for Melt, where meltTile uses 1.5 for
// Melt.
Tile vaporizeMeltTile(SingleHitRow row) {
    return variantTile(std::move(row), {vaporize(1.5), melt(2)});
}

SummedRow perLoopRow(const Strikes& strikes, ElementChoice element) {
    SummedRow row{.label = summedLabel({"Normal Attack Damage", "per loop"}),
                  .element = std::move(element),
                  .attack = AttackKind::normal};
    // Each strike becomes a hit of its own, so {1, 1, 2, 1, 1} gives six hits with the third
    // multiplier twice. A count of 0 adds nothing to the sum.
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        for (int k = 0; k < strikes[i]; ++k) {
            row.hits.push_back(Hit{.sections = {atk(kHitMultipliers.at(i))}});
        }
    }
    return row;
}

SingleHitRow chargedAttackRow(ElementChoice element) {
    return atkHit("Charged Attack Damage", &V::natkChargedAttackDMG, std::move(element),
                  AttackKind::charged);
}

// Children come in a fixed order: the numbered hits, then `afterHits`, then the three plunges.
// ayatoBlocks relies on it, finding the first plunge at index strikes.size() + 1 because it passes
// one extra row.
Tile normalAttackTile(Row title, const Strikes& strikes, ElementChoice element,
                      std::vector<Row> afterHits) {
    Tile tile{.title = {std::move(title)}};
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        // The strike count only reaches the label; the row's values stay those of a single strike,
        // while perLoopRow does the summing.
        const std::string end = strikes[i] > 1 ? "% ×" + std::to_string(strikes[i]) + ")" : "%)";
        tile.children.push_back(
            Row{atkHit(hitKey(i), kHitMultipliers.at(i), element, AttackKind::normal, end)});
    }
    for (Row& row : afterHits) tile.children.push_back(std::move(row));
    tile.children.push_back(
        Row{atkHit("Plunge Damage", &V::natkPlungeDMG, element, AttackKind::plunge)});
    tile.children.push_back(
        Row{atkHit("Low Plunge Damage", &V::natkLPlungeDMG, element, AttackKind::plunge)});
    tile.children.push_back(
        Row{atkHit("High Plunge Damage", &V::natkHPlungeDMG, element, AttackKind::plunge)});
    return tile;
}

Label roundedLabel(std::string translationKey, Value ratio, std::string end) {
    return {key(std::move(translationKey)), text(":("),
            number(std::move(ratio), NumberForm::twoDecimalRounded), text(std::move(end))};
}

// The first ratio's closing "%) + " is built in, so `end` has to close the second bracket.
Label twoKeyLabel(std::string firstKey, Value first, std::string secondKey, Value second,
                  NumberForm secondForm, std::string end) {
    return {key(std::move(firstKey)),
            text(":("),
            number(std::move(first)),
            text("%) + "),
            key(std::move(secondKey)),
            text(":("),
            number(std::move(second), secondForm),
            text(std::move(end))};
}

// Yields 0 instead of dropping the term, so a section or bonus built on it keeps its place in the
// list. `value` is not evaluated while the condition fails.
Value valueWhile(Condition when, Value value) {
    return [when = std::move(when), value = std::move(value)](const EvalContext& c) {
        return when(c) ? value(c) : 0.0;
    };
}

// Any stat other than alldef and allHP reads total ATK; healingShieldLabel picks its text by the
// same rule, and the two must stay in step.
Value statShare(Value ratio, Value flat, helper::SectionStat stat) {
    double V::*total = &V::totalatk;
    if (stat == helper::SectionStat::alldef) total = &V::totaldef;
    if (stat == helper::SectionStat::allHP) total = &V::totalhp;
    return [ratio = std::move(ratio), flat = std::move(flat), total](const EvalContext& c) {
        // The ratio is in percent and the flat part is added unscaled: 10 % of 20000 plus 500
        // gives 2500.
        return ratio(c) / 100 * c.vars.*total + flat(c);
    };
}

// The two healing percentages are added together before they multiply: 15 and 20 turn 1000 into
// 1350, not 1380.
Value healed(Value amount) {
    return [amount = std::move(amount)](const EvalContext& c) {
        return amount(c) *
               (1 + c.vars.healingbonuspercent / 100 + c.vars.incominghealingpercent / 100);
    };
}

Label healingShieldLabel(std::string translationKey, Value value, Value ratio, Value flat,
                         helper::SectionStat stat, std::string end) {
    std::string statText = "%ATK+";
    if (stat == helper::SectionStat::alldef) statText = "%DEF+";
    if (stat == helper::SectionStat::allHP) statText = "%HP+";
    return {key(std::move(translationKey)),
            text(":"),
            number(std::move(value), NumberForm::fixedTwo),
            text("("),
            number(std::move(ratio)),
            text(std::move(statText)),
            number(std::move(flat)),
            text(std::move(end))};
}

StatBarRow healingRow(std::string translationKey, Value ratio, Value flat,
                      helper::SectionStat stat) {
    // The label shows the healed result next to the plain ratio and flat amount, so the printed
    // terms alone do not add up to it when a healing bonus applies.
    const Value value = healed(statShare(ratio, flat, stat));
    return {.label = healingShieldLabel(std::move(translationKey), value, ratio, flat, stat),
            .value = value,
            .colour = colours::greenAccent400};
}

StatBarRow shieldRow(std::string translationKey, Value ratio, Value flat,
                     helper::SectionStat stat) {
    // Unlike healingRow, the amount is not passed through healed(), so healing bonuses leave
    // shields unchanged.
    const Value value = statShare(ratio, flat, stat);
    return {.label = healingShieldLabel(std::move(translationKey), value, ratio, flat, stat),
            .value = value,
            .colour = colours::grey900};
}

Label twoStatLabel(std::string translationKey, Value first, std::string separator, Value second,
                   std::string closing) {
    return {key(std::move(translationKey)), text(":("),
            number(std::move(first)),       text(std::move(separator)),
            number(std::move(second)),      text(std::move(closing))};
}

SingleHitRow fixedAtkHit(std::string translationKey, int percent, ElementChoice element,
                         helper::AttackKind attack) {
    // The key is copied here because the replacement label below still needs it. That label prints
    // the whole number directly, 250 as ":(250%)".
    SingleHitRow row = atkHit(translationKey, percent, std::move(element), attack);
    row.label = {key(std::move(translationKey)), text(":(" + std::to_string(percent) + "%)")};
    return row;
}

}  // namespace skill_damage

namespace skill_damage {

// Built like atkHit, with the ratio taken of max HP instead of ATK.
SingleHitRow hpHit(std::string translationKey, Value ratio, ElementChoice element,
                   helper::AttackKind attack, std::string labelEnd) {
    SingleHitRow row;
    row.label = ratioLabel(std::move(translationKey), ratio, std::move(labelEnd));
    row.sections = {hp(std::move(ratio))};
    row.element = std::move(element);
    row.attack = attack;
    return row;
}

Tile hydroVaporizeTile(SingleHitRow row) {
    return variantTile(std::move(row), {vaporize(2)});
}

// The same amount feeds the label's one-decimal text and the bar. The label comes first and copies
// it, after which the bar may move it.
ValueLineRow healLine(std::string translationKey, Value heal) {
    return {.label = {key(std::move(translationKey)), text(":("),
                      number(heal, NumberForm::fixedOne), text(")")},
            .bar = Bar{std::move(heal), BarRule::damageScaled, colours::greenAccent400}};
}

}  // namespace skill_damage
