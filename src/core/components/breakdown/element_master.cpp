// The "Reaction Panel": the Elemental Mastery total broken into its sources, then the bonus that
// the build adds to each of 13 reactions, broken into its sources, in one flat column.
#include <cmath>

#include "core/components/breakdown/breakdown_model.h"
#include "core/game/material_palette.h"
#include "core/pass/ascension_tables.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace breakdown {

namespace {

using row_values::key;
using row_values::number;
using row_values::text;
using V = Variables;
using C = const EvalContext&;

// With no value of its own set here, the bar measures the row's value, and barWidth scales it as a
// stat: 70 points at a stat scale of 10 give 70 / 7 * 10 / 10 = 10.
const BarSpec kPoints{.kind = BarKind::stat};

// Takes strings and callables by value and moves them on, so callers can hand over temporaries.
// Row fields that aren't parameters, such as nameOf, barColour and formSwitch, keep their
// defaults.
Row row(std::string id, Label label, Colour colour, Condition when, Value value, NumberForm form,
        BarSpec bar = {}) {
    Row r;
    r.id = std::move(id);
    r.label = std::move(label);
    r.colour = colour;
    r.when = std::move(when);
    r.value = std::move(value);
    r.form = form;
    r.bar = std::move(bar);
    return r;
}

// The order of the pushes below is the order of the legend, since evaluateSection walks the rows
// from first to last.
Section masterySection() {
    Section section;
    section.id = "em";
    section.headerAboveColumn = true;
    // The middle term is what the total adds to the base, Nahida's Compassion included.
    section.header = {key("Elemental Mastery"),
                      text(":"),
                      number(&V::basicEM, NumberForm::whole),
                      text(" + "),
                      number([](const V& v) { return static_cast<double>(v.totalEM - v.basicEM); },
                             NumberForm::oneDecimal),
                      text(" = "),
                      number(&V::totalEM, NumberForm::oneDecimal)};
    // Read through the pass's own table, so the item is what the base holds.
    section.rows.push_back(row(
        "baseEM", {key("baseEM")}, material::red.primary,
        [](C c) {
            // This check also guards the at() lookup below. kPoints has no bar condition, so
            // evaluateSection reads the row's value only when this holds, and at() isn't asked for
            // a character the table lacks.
            return ascension_tables::elementalMastery.hasCharacter(c.state.currentCharacter());
        },
        [](C c) {
            return static_cast<double>(
                ascension_tables::elementalMastery.at(c.state.currentCharacter(), c.state.level()));
        },
        NumberForm::whole, kPoints));
    section.rows.push_back(row(
        "weapon", {key("weapon")}, material::blue.primary,
        [](const V& v) { return v.weaponEM != 0; }, &V::weaponEM, NumberForm::whole, kPoints));
    const ArtifactAttr em = ArtifactAttr::em;
    // The flower and the plume get a sub-stat row only, because Elemental Mastery can't be their
    // main stat.
    section.rows.push_back(
        artifactRow(ArtifactType::flower, false, em, material::yellow.primary, kPoints));
    section.rows.push_back(
        artifactRow(ArtifactType::plume, false, em, material::pink.primary, kPoints));
    // Each of these pieces can carry Elemental Mastery as main stat or as sub-stat, so it gets
    // both rows. They share a colour and a label, and the "main" or "sub" ending of their ids
    // keeps their keys apart.
    for (const auto& [piece, colour] : {std::pair{ArtifactType::sands, material::blueGrey.primary},
                                        std::pair{ArtifactType::goblet, material::purple.primary},
                                        std::pair{ArtifactType::circlet, material::teal.primary}}) {
        section.rows.push_back(artifactRow(piece, true, em, colour, kPoints));
        section.rows.push_back(artifactRow(piece, false, em, colour, kPoints));
    }
    // The list fixes the order of the rows, whatever the order of the table. Each id is looked up
    // there by termById, so renaming a term in the table means renaming it here too.
    for (Row& term :
         termRows(stat_terms::elementalMasteryTerms(),
                  {"troupe",       "widsith",      "manual",   "elegy",       "keensight",
                   "tighnaric4p1", "tighnaric4p2", "nilou",    "dendro2",     "glided2",
                   "flower2",      "glided4",      "khaj1",    "khaj2",       "cyno",
                   "atfd",         "compassion",   "nahidac4", "alhaithamc2", "baizhuc4"},
                  kPoints)) {
        section.rows.push_back(std::move(term));
    }
    return section;
}

// Which Elemental Mastery bonus a reaction starts from, and which form of Baizhu's bonus it takes.
enum class Kind { amplifying, catalyze, transformative };
// Burning takes the bloom form as well, and none leaves out both Baizhu rows.
enum class Baizhu { none, catalyze, bloom };

// Baizhu's bonus in percent for a maximum HP of `hp`, capped from 50000 on (and for an undefined
// HP).
double baizhuBonus(Baizhu kind, double hp) {
    // Written as a negation because a comparison with NaN is false, which sends an undefined HP to
    // the cap. The formulas meet the caps at 50000 (0.8 * 50 = 40 and 2 * 50 = 100), so the bonus
    // doesn't jump there. At 30000 HP it is 24 for catalyze and 60 for bloom.
    const bool capped = !(hp < 50000);
    if (kind == Baizhu::catalyze) return capped ? 40.0 : 0.8 * hp / 1000;
    return capped ? 100.0 : 2 * hp / 1000;
}

// A fixed bonus of a set, shown as its whole number, its bar a fifth of it.
Row setRow(std::string id, std::string labelKey, Colour colour, bool V::*flag, double amount) {
    // The amount is fixed when the panel is built, and only the flag is read at each evaluation.
    // The bar has a value of its own, so an amount of 40 reads 40 in the legend while its bar gets
    // 8.
    return row(std::move(id), {key(std::move(labelKey))}, colour, flag, amount, NumberForm::whole,
               {.value = Value(amount / 5)});
}

// The table below fills these fields by position, so a field added or moved here has to change in
// each entry there. The witch and fury amounts are percentages.
struct ReactionRow {
    const char* id;
    const char* headerKey;
    double V::*multiplier;
    Kind kind;
    double witch;  // 0: no witch row
    double fury;   // 0: no fury row
    bool flower;
    Baizhu baizhu;
};

// The entries' order is the order of the sections below the mastery section. Read hyperbloom as an
// example: transformative mastery bonus, no witch row, a fury row of 40, the flower row, and
// Baizhu's bonus in its bloom form.
constexpr ReactionRow kReactions[] = {
    {"vaporize", "Vaporize Damage Plus", &V::vaporizemultiplier, Kind::amplifying, 15, 0, false,
     Baizhu::none},
    {"melt", "Melt Damage Plus", &V::meltmultiplier, Kind::amplifying, 15, 0, false, Baizhu::none},
    {"aggravate", "Aggravate Damage Plus", &V::aggravatemultiplier, Kind::catalyze, 0, 20, false,
     Baizhu::catalyze},
    {"spread", "Spread Damage Plus", &V::spreadmultiplier, Kind::catalyze, 0, 0, false,
     Baizhu::catalyze},
    {"superconduct", "Superconduct Damage Plus", &V::superconductmultiplier, Kind::transformative,
     0, 40, false, Baizhu::none},
    {"overloaded", "Overloaded Damage Plus", &V::overloadedmultiplier, Kind::transformative, 40, 40,
     false, Baizhu::none},
    {"bloom", "Bloom Damage Plus", &V::bloommultiplier, Kind::transformative, 0, 0, true,
     Baizhu::bloom},
    {"hyperbloom", "Hyperbloom Damage Plus", &V::hyperbloommultiplier, Kind::transformative, 0, 40,
     true, Baizhu::bloom},
    {"burgeon", "Burgeon Damage Plus", &V::burgeonmultiplier, Kind::transformative, 40, 0, true,
     Baizhu::bloom},
    {"electrocharged", "Electro-Charge Damage Plus", &V::electrochargedmultiplier,
     Kind::transformative, 0, 40, false, Baizhu::none},
    {"shattered", "Shattered Damage Plus", &V::shatteredmultiplier, Kind::transformative, 0, 0,
     false, Baizhu::none},
    {"swirl", "Swirl Damage Plus", &V::swirlmultiplier, Kind::transformative, 0, 0, false,
     Baizhu::none},
    {"burning", "Burning Damage Plus", &V::burningmultiplier, Kind::transformative, 40, 0, false,
     Baizhu::bloom},
};

// Decides at build time which rows a reaction can have, while the rows' conditions decide at
// evaluation which of them show. The closures copy the single fields they need and keep no
// reference to `reaction`.
Section reactionSection(const ReactionRow& reaction) {
    Section section;
    section.id = reaction.id;
    const auto multiplier = reaction.multiplier;
    // The multiplier counts in percent with 100 as "no bonus", so 115 is displayed as 15.
    const Value bonus = [multiplier](const V& v) { return v.*multiplier - 100; };
    section.header = {key(reaction.headerKey), text(":"), number(bonus, NumberForm::fixedOne),
                      text("%")};
    // The comparison is strict: at exactly 100 there is no bonus to announce and the header stays
    // hidden.
    section.show = whenAbove(multiplier, 100);

    // Aggravate and spread read the catalyze bonus, vaporize and melt the amplifying one, and the
    // remaining reactions the transformative one.
    double V::*emBonus = reaction.kind == Kind::amplifying ? &V::amplifyingEMbonus
                         : reaction.kind == Kind::catalyze ? &V::catalyzeEMbonus
                                                           : &V::transformativeEMbonus;
    // The mastery bonus is stored as a fraction: 0.25 shows as 25 and gives a bar value of 5. The
    // row's condition tests the mastery itself, not the bonus.
    section.rows.push_back(row(
        "em", {key("EM")}, material::amber[400], [](const V& v) { return v.totalEM != 0; },
        [emBonus](const V& v) { return v.*emBonus * 100; }, NumberForm::fixedOne,
        {.value = Value([emBonus](const V& v) { return v.*emBonus * 100 / 5; })}));
    if (reaction.fury != 0) {
        section.rows.push_back(setRow("fury", "Thundering Fury 4 Set", material::purple[400],
                                      &V::thunderbird4On, reaction.fury));
    }
    if (reaction.witch != 0) {
        section.rows.push_back(setRow("witch", "Crimson Witch of Flames 4 Set", material::red[600],
                                      &V::witch4On, reaction.witch));
    }
    if (reaction.flower) {
        // No stacks give 40 and four stacks 80. The bar closure below calls this same value, so
        // legend and bar can't drift apart; 80 gives a bar value of 16.
        const Value flower = [](const V& v) {
            return static_cast<double>(40 + 10 * v.flowerstack);
        };
        section.rows.push_back(row("flower4", {key("Flower4")}, material::deepPurple[400],
                                   &V::flower4On, flower, NumberForm::whole,
                                   {.value = Value([flower](C c) { return flower(c) / 5; })}));
    }
    // At most one of the two rows shows: the first needs Baizhu as the current character, the
    // second needs anyone else, and both need the flag. The first computes from the character's
    // total HP, the second from the separately held baizhuhp. With 40000 HP the catalyze form
    // gives 32 and a bar value of 6.4.
    if (reaction.baizhu != Baizhu::none) {
        const Baizhu kind = reaction.baizhu;
        const Value own = [kind](const V& v) { return baizhuBonus(kind, v.totalhp); };
        const Value team = [kind](const V& v) {
            return baizhuBonus(kind, static_cast<double>(v.baizhuhp));
        };
        const Condition on = &V::allthingsareoftheearthOn;
        const Condition baizhu = row_values::whenCharacter("10000082");
        section.rows.push_back(row("baizhuown", {key("All Things Are of the Earth")},
                                   material::green.primary, row_values::both(baizhu, on), own,
                                   NumberForm::fixedTwo,
                                   {.value = Value([own](C c) { return own(c) / 5; })}));
        section.rows.push_back(
            row("baizhuteam", {key("All Things Are of the Earth")}, material::green.primary,
                row_values::both([baizhu](C c) { return !baizhu(c); }, on), team,
                NumberForm::fixedTwo, {.value = Value([team](C c) { return team(c) / 5; })}));
    }
    return section;
}

Panel makeElementMasterPanel() {
    Panel panel;
    panel.titleKey = "Reaction Panel";
    panel.arrangement = Arrangement::flat;
    panel.sections.push_back(masterySection());
    for (const ReactionRow& reaction : kReactions)
        panel.sections.push_back(reactionSection(reaction));
    return panel;
}

}  // namespace

// Built on the first call and kept for the life of the program. Sharing one panel works because it
// stores conditions and member pointers, not results; the current numbers come in through the
// context passed to evaluatePanel.
const Panel& elementMasterPanel() {
    static const Panel panel = makeElementMasterPanel();
    return panel;
}

}  // namespace breakdown
