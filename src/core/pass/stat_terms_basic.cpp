// The labelled terms of the ATK, HP, DEF, Energy Recharge, shield strength and healing totals,
// in the order the pass adds them. Most are a bonus of P % of a base: the pass adds base x P / 100
// and the Basic panel prints that amount with P in its label.
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/game/material_palette.h"
#include "core/game/talent_tables.h"
#include "core/pass/stat_term_parts.h"
#include "core/pass/stat_terms.h"
#include "core/pass/terms_built_once.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace stat_terms {

namespace {

using V = Variables;
using C = const EvalContext&;
// The base of a "P % of base" term: base ATK, base HP or base DEF as the pass holds it.
using Base = std::int64_t Variables::*;

// The key followed by "%(", P in `form` and ")": "%(36.0)" in the one-decimal form, "%(48)" whole.
Label withPercent(std::string labelKey, Value p, NumberForm form = NumberForm::oneDecimal) {
    // `p` is evaluated when the label is written, so the percentage follows the refinement or
    // stack count of the moment. The pieces join without a space, as in "Unreturning%(36.0)".
    return {key(std::move(labelKey)), text("%("), number(std::move(p), form), text(")")};
}

// The key followed by a fixed text ("%(25)"), or the key alone.
Label withText(std::string labelKey, std::string appended = {}) {
    // The appended text is literal and is not translated. A percentage in it is not linked to the
    // amount of the row: for "2 Pyro" the "%(25)" in the label and the 25 passed as P have to be
    // changed together.
    Label label{key(std::move(labelKey))};
    if (!appended.empty()) label.push_back(text(std::move(appended)));
    return label;
}

// "Manual" + ":" + the stat, both translated, then "%(" + the typed percentage + ")".
Label manualPercent(std::string statKey, std::int64_t Variables::*percent) {
    // The stat name is a key of its own so that it is translated separately from "Manual". A typed
    // 12 for ATK reads "Manual:ATK%(12)" before translation.
    return {key("Manual"),
            text(":"),
            key(std::move(statKey)),
            text("%("),
            number(percent, NumberForm::whole),
            text(")")};
}

// A bonus of P % of `base`: the pass adds base x P / 100, the panel prints it to one decimal.
StatTerm percentOfBase(std::string id, Label label, Colour colour, Condition when, Base base,
                       Value p) {
    // `base` is captured as a member pointer, not as a number, so the base is read at each
    // evaluation and a table built earlier stays right when the base changes. The base becomes a
    // double before the product, which keeps the fraction: a base of 805 with P = 36 gives 805 x
    // 36 / 100 = 289.8.
    return {.id = std::move(id),
            .label = std::move(label),
            .colour = colour,
            .when = std::move(when),
            .amount = [base, p = std::move(p)](
                          C c) { return static_cast<double>(c.vars.*base) * p(c) / 100; },
            .form = NumberForm::oneDecimal};
}

// A term of its own amount, printed in `form`.
StatTerm amountOf(std::string id, Label label, Colour colour, Condition when, Value amount,
                  NumberForm form = NumberForm::oneDecimal) {
    // For amounts that are already in the unit of the total, be it flat ATK or percentage points.
    // It differs from `labelledTerm` in the default of one decimal.
    return labelledTerm(std::move(id), std::move(label), colour, std::move(when), std::move(amount),
                        form);
}

// Whether either of the two weapons is selected.
Condition whenEitherWeapon(std::string first, std::string second) {
    // Both conditions are made once, when the row is built, and live inside the returned closure.
    return [a = whenWeapon(std::move(first)), b = whenWeapon(std::move(second))](C c) {
        return a(c) || b(c);
    };
}

// The ATK % of Golden Majesty: (R + 3) per stack, doubled while shielded.
Value goldenMajesty(std::int64_t Variables::*stack, bool Variables::*shield) {
    // The fields come in as member pointers so that weapons with separate counters share one
    // formula. At refinement 1, three stacks give 4 x 3 = 12, or 24 while shielded; no stacks give
    // 0 either way.
    return [stack, shield](C c) {
        const std::int64_t r = c.state.weaponRef();
        return static_cast<double>((r + 3) * (c.vars.*stack) * (c.vars.*shield ? 2 : 1));
    };
}

// The larger refinement of the Millennial Movement chips that are on (0 with none on).
std::int64_t millennialRefinement(const V& v) {
    // Each chip carries its own refinement, and that of a chip that is off is ignored: Elegy at 5
    // but off and Freedom-Sworn at 2 give 2. The result 0 would still yield 15 % in the formula
    // built on it, so the condition of that row has to rule it out.
    std::int64_t refinement = 0;
    if (v.elegyfortheendbuffOn) refinement = v.elegyfortheendref;
    if (v.freedomswornbuffOn) refinement = std::max(refinement, v.freedomswornref);
    return refinement;
}

// Mixes percentages of base ATK with flat amounts taken from other totals. Rows here read
// `totalhp`, `totaldef`, `totalEM` and `totalERpercent`, so those totals have to be in place
// before this table is summed. Where a percentage varies, one `Value` usually feeds both the label
// and the amount, so that the printed P is the one that is added.
std::vector<StatTerm> makeAtkTerms() {
    const Base b = &V::basicatk;
    std::vector<StatTerm> t;
    // 36 % at refinement 1, 72 % at refinement 5.
    const Value unreturning = [](C c) { return 9 * refinement(c) + 27; };
    t.push_back(percentOfBase("prototypecrescent", withPercent("Unreturning", unreturning),
                              material::tealAccent.primary, &V::prototypecrescentOn, b,
                              unreturning));
    // 16 % at refinement 1, 32 % at refinement 5. The same switch also adds a row to the DEF
    // table.
    const Value deathmatch1 = [](C c) { return 4 * refinement(c) + 12; };
    t.push_back(percentOfBase("deathmatch1", withPercent("Gladiator", deathmatch1),
                              material::tealAccent.primary, &V::deathmatch1On, b, deathmatch1));
    // 24 % at refinement 1, 48 % at refinement 5. This form has its own switch; nothing in the row
    // excludes the first one, so both add if both are on.
    const Value deathmatch2 = [](C c) { return 6 * refinement(c) + 18; };
    t.push_back(percentOfBase("deathmatch2", withPercent("Gladiator", deathmatch2),
                              material::tealAccent.primary, &V::deathmatch2On, b, deathmatch2));
    t.push_back(percentOfBase("pyro2", withText("2 Pyro", "%(25)"), material::red.primary,
                              &V::pyro2On, b, 25));
    t.push_back(percentOfBase("tena4p", withText("Tenacity4", "%(20)"), material::yellow[400],
                              &V::tena4pOn, b, 20));
    t.push_back(percentOfBase("nob4p", withText("Noblesse4", "%(20)"), material::blue[400],
                              &V::nob4pOn, b, 20));
    t.push_back(percentOfBase("gladiator2", withText("Gladiator2", "%(18)"), material::red.primary,
                              &V::gladiator2On, b, 18));
    t.push_back(percentOfBase("reminiscence2", withText("Reminiscence2", "%(18)"),
                              material::red.primary, &V::reminiscenceofshime2On, b, 18));
    t.push_back(percentOfBase("echo2", withText("Echoes2", "%(18)"), material::lightGreen[400],
                              &V::echo2On, b, 18));
    t.push_back(percentOfBase("vermillion2", withText("Vermillion2", "%(18)"),
                              material::purple[400], &V::vermillion2On, b, 18));
    // The 8 % is there without stacks; four stacks give 48 %.
    const Value vermillion = [](const V& v) {
        return static_cast<double>(10 * v.vermillionstack + 8);
    };
    t.push_back(percentOfBase("vermillion4",
                              withPercent("Vermillion4", vermillion, NumberForm::whole),
                              material::deepPurple[400], &V::vermillion4On, b, vermillion));
    // 6 % per stack at refinement 1, 12 % at refinement 5, so four stacks give 24 % and 48 %. The
    // selected weapon is the whole condition; at no stacks the row applies with an amount of 0.
    const Value whiteblind = [](C c) {
        return (4.5 + 1.5 * refinement(c)) * static_cast<double>(c.vars.whiteblindstack);
    };
    t.push_back(percentOfBase("whiteblind", withPercent("Whiteblind", whiteblind),
                              material::blue[300], whenWeapon("12407"), b, whiteblind));
    t.push_back(percentOfBase("royal4", withText("Noblesse4", "%(20)"), material::blue.primary,
                              &V::royal4On, b, 20));
    t.push_back(percentOfBase("dragonslayer", withText("Dragon Slayers", "%(48)"),
                              material::grey.primary, &V::dragonslayerOn, b, 48));
    // The Bennet and Kujo tables are read at the nearest level, as a pasted record may carry any.
    t.push_back(amountOf(
        "bennet", withText("Bennet(burst)"), material::red.primary, &V::bennetqOn, [](const V& v) {
            // The constellation adds 20 percentage points to the ratio before it multiplies, not
            // 20 % of the result. If the table gave 100, a base of 800 would yield 800 x 120 / 100
            // = 960. The base is the one entered for Bennet, not that of the current build.
            const double ratio =
                nearestValue(Variables::bennetqlvtoratio, v.bennetqlv) + (v.bennetc1On ? 20 : 0);
            return static_cast<double>(v.bennetbasicatk) * ratio / 100;
        }));
    t.push_back(amountOf("kujo", withText("Kujo(skill)"), material::purple.primary, &V::kujoeOn,
                         [](const V& v) {
                             // As with Bennet, the ratio multiplies a base ATK entered for Kujo,
                             // so the current character's base has no part in it.
                             return static_cast<double>(v.kujobasicatk) *
                                    nearestValue(Variables::kujoelvtoratio, v.kujoelv) / 100;
                         }));
    // The typed number is flat ATK and is added as it stands; the percentage entry is the next
    // row, with a switch of its own.
    t.push_back(amountOf("manualatk", {key("Manual"), text(":"), key("ATK")}, material::red[300],
                         &V::manualatkOn, &V::manualatk));
    t.push_back(percentOfBase("manualatkpercent", manualPercent("ATK", &V::manualatkpercent),
                              material::red[300], &V::manualatkpercentOn, b, &V::manualatkpercent));
    // 12 % per stack at refinement 1, 24 % at refinement 5; three stacks give 36 % and 72 %.
    const Value blackcliff = [](C c) {
        const std::int64_t r = c.state.weaponRef();
        return static_cast<double>((3 * r + 9) * c.vars.blackclifflongswordstack);
    };
    StatTerm pressTheAdvantage =
        percentOfBase("blackcliff", withPercent("Press the Advantage", blackcliff), material::black,
                      &V::blackclifflongswordOn, b, blackcliff);
    // Hides the row from the panels at zero stacks. The pass goes by `when` alone and adds 0 in
    // that case, so the total is the same.
    pressTheAdvantage.shownWhen = [](const V& v) { return v.blackclifflongswordstack > 0; };
    t.push_back(std::move(pressTheAdvantage));
    // The label gives the share of one stack.
    const Value perStack = [](C c) { return 2.5 + 0.7 * refinement(c); };
    t.push_back(percentOfBase(
        "primordialjadewingedspear", withPercent("Eagle Spear of Justice", perStack),
        material::tealAccent.primary, &V::primordialjadewingedspearOn, b, [perStack](C c) {
            // Only here does the stack count come in. At refinement 1 the label reads 3.2 while
            // seven stacks add 7 x 3.2 = 22.4 % of base ATK. `perStack` is captured by copy
            // because the closure outlives this function.
            return perStack(c) * static_cast<double>(c.vars.primordialjadewingedspearstack);
        }));
    // 20 % at refinement 1, 40 % at refinement 5.
    const Value thunderingPulse = [](C c) { return 5 * refinement(c) + 15; };
    t.push_back(percentOfBase("thunderingpulse1", withPercent("Rule by Thunder1", thunderingPulse),
                              material::purple.primary, &V::thunderingpulse1On, b,
                              thunderingPulse));
    // Flat ATK from maximum HP: 1.2 % of it at refinement 1 and 2.4 % at refinement 5, so 30000 HP
    // gives 360 and 720. The same switch raises HP in the HP table, and that gain counts here
    // through `totalhp`.
    t.push_back(amountOf("jadecutter", withText("Protector's Virtue"), material::green.primary,
                         &V::jadecutterOn,
                         [](C c) { return c.vars.totalhp * (0.9 + 0.3 * refinement(c)) / 100; }));
    // 0.8 % of maximum HP at refinement 1, 1.6 % at refinement 5: 30000 HP gives 240 and 480.
    t.push_back(amountOf("homa1", withText("Reckless Cinnabar1"), material::red.primary,
                         whenWeapon("13501"),
                         [](C c) { return c.vars.totalhp * (0.6 + 0.2 * refinement(c)) / 100; }));
    // Comes on top of the previous row, not in its place. At refinement 1 it is 1 % of maximum HP,
    // so 30000 HP gives 240 + 300 = 540 from both.
    t.push_back(amountOf("homa2", withText("Reckless Cinnabar2"), material::amber.primary,
                         both(whenWeapon("13501"), &V::lowhpOn),
                         [](C c) { return c.vars.totalhp * (0.8 + 0.2 * refinement(c)) / 100; }));
    // Applies to song 1 alone: 60 % at refinement 1, 120 % at refinement 5. The label carries no
    // percentage.
    t.push_back(
        percentOfBase("widsith", withText("The Widsith"), material::grey.primary,
                      both(whenWeapon("14402"), [](const V& v) { return v.widsithsong == 1; }), b,
                      [](C c) { return 15 * refinement(c) + 45; }));
    // At most four times base ATK; the skill table is read at the nearest talent level.
    t.push_back(amountOf(
        "paramita", withText("Paramita Papilio"), material::red.primary,
        both(whenCharacter("10000046"), &V::hutaoparamitaOn), [](C c) {
            // The table holds a percentage of maximum HP, chosen by the level of the elemental
            // skill.
            const double p = talent_tables::row("10000046", "paramita atk increase")
                                 .atNearest(c.state.eskillLv());
            // The cap follows base ATK, not the total: with a base of 800 it is 3200, so 60000 HP
            // at 6 % would give 3600 but adds 3200.
            return std::min(c.vars.totalhp * p / 100, 4 * static_cast<double>(c.vars.basicatk));
        }));
    // Percent of base ATK per point of Energy Recharge above 100, up to 10R + 70.
    const Value timelessShare = [](C c) {
        // At refinement 1 each point above 100 is worth 0.28 %: an Energy Recharge of 250 gives
        // 150 x 28 / 100 = 42 %, below the limit of 80 %. At refinement 5 the same 250 gives 84 %,
        // with the limit at 120 %.
        const std::int64_t r = c.state.weaponRef();
        return std::min((c.vars.totalERpercent - 100) * static_cast<double>(7 * r + 21) / 100,
                        static_cast<double>(10 * r + 70));
    };
    // The label is put together by hand because the translation key itself already ends in "%(";
    // `withPercent` would print that twice.
    t.push_back(amountOf(
        "engulfinglightning1",
        {key("Timeless Dream%("), number(timelessShare, NumberForm::oneDecimal), text(")")},
        material::purple[300], &V::engulfinglightning1On, [timelessShare](C c) {
            // Divides before it multiplies, unlike `percentOfBase`. The two orders can differ in
            // the last bit of a double, so replacing this with the helper may change a total
            // slightly.
            return static_cast<double>(c.vars.basicatk) / 100 * timelessShare(c);
        }));
    // 16 % at refinement 1, 32 % at refinement 5, for as long as the weapon is selected.
    const Value pines1 = [](C c) { return 4 * refinement(c) + 12; };
    t.push_back(percentOfBase("brokenpines1", withPercent("Rebel's Banner-Hymn1", pines1),
                              material::lightBlueAccent.primary, whenWeapon("12503"), b, pines1));
    // 20 % at refinement 1, 40 % at refinement 5. It has its own switch, and adds to the first
    // share when both apply.
    const Value pines2 = [](C c) { return 5 * refinement(c) + 15; };
    t.push_back(percentOfBase("brokenpines2", withPercent("Rebel's Banner-Hymn2", pines2),
                              material::tealAccent.primary, &V::brokenpinesOn, b, pines2));
    // 9 % per stack, so two stacks give 18 %.
    StatTerm pale =
        percentOfBase("pale4", withText("pale4"), material::blueGrey[300], &V::pale4On, b,
                      [](const V& v) { return static_cast<double>(9 * v.palestack); });
    pale.shownWhen = [](const V& v) { return v.palestack > 0; };
    t.push_back(std::move(pale));
    // 20 % at refinement 1, 40 % at refinement 5, from the weapon alone.
    const Value wolf1 = [](C c) { return 5 * refinement(c) + 15; };
    t.push_back(percentOfBase("wolf1", withPercent("Wolfish Tracker1", wolf1), material::red[300],
                              whenWeapon("12502"), b, wolf1));
    // Twice the first share, 40 % at refinement 1 and 80 % at refinement 5, and added to it: with
    // the switch on, refinement 1 totals 60 %.
    const Value wolf2 = [](C c) { return 10 * refinement(c) + 30; };
    t.push_back(percentOfBase("wolf2", withPercent("Wolfish Tracker2", wolf2), material::red[400],
                              both(whenWeapon("12502"), &V::wolfOn), b, wolf2));
    // The two weapons share one stack count and shield chip; the third has its own.
    const Value unforged = goldenMajesty(&V::unforgedstack, &V::unforgedshieldOn);
    // One row serves both weapons, so switching between them keeps the stack count, the shield
    // state and the row's id.
    StatTerm unforgedTerm =
        percentOfBase("unforged", withPercent("Golden Majesty", unforged), material::yellow.primary,
                      whenEitherWeapon("12504", "14504"), b, unforged);
    unforgedTerm.shownWhen = [](const V& v) { return v.unforgedstack != 0; };
    t.push_back(std::move(unforgedTerm));
    // The same formula and the same label key as the previous row, on other fields. The ids
    // differ, as they have to within a table.
    const Value vortex = goldenMajesty(&V::vortexstack, &V::vortexshieldOn);
    StatTerm vortexTerm = percentOfBase("vortex", withPercent("Golden Majesty", vortex),
                                        material::yellow.primary, whenWeapon("13504"), b, vortex);
    vortexTerm.shownWhen = [](const V& v) { return v.vortexstack != 0; };
    t.push_back(std::move(vortexTerm));
    // The fourth stack breaks the line: refinement 1 gives 10, 20 and 30 % for one to three
    // stacks, then 48 % instead of 40. At refinement 5 the steps are 20, 40, 60 and 96 %.
    const Value polarStar = [](C c) {
        const double r = refinement(c);
        if (c.vars.polarstarstack == 4) return 12 * r + 36;
        return (7.5 + 2.5 * r) * static_cast<double>(c.vars.polarstarstack);
    };
    StatTerm polar = percentOfBase("polarstar", withPercent("Polar Star", polarStar),
                                   material::blue[300], whenWeapon("15507"), b, polarStar);
    polar.shownWhen = [](const V& v) { return v.polarstarstack != 0; };
    t.push_back(std::move(polar));
    // Converts total DEF, not base DEF, into flat ATK: 2000 DEF at a ratio of 50 would give 1000.
    const Value itto = [](const V& v) { return v.totaldef * v.ittoRoyalDescentDEF2ATK / 100; };
    // `itto` serves as the label's number and as the amount, so the figure in the brackets is the
    // ATK gained and not a percentage.
    t.push_back(amountOf("itto",
                         {key("Royal Descent:Behold, Itto the Evil"), text("("),
                          number(itto, NumberForm::oneDecimal), text(")")},
                         material::yellow.primary,
                         both(whenCharacter("10000057"), &V::ittoroyaldescentOn), itto));
    t.push_back(percentOfBase("xiangling", withText("Beware,It's Super Hot", "%(10)"),
                              material::red.primary,
                              both(whenCharacter("10000023"), &V::xianglingsuperhotOn), b, 10));
    // One bonus however many of the two chips are on, at the larger refinement; its name tells
    // which chips give it.
    const Value millennial = [](const V& v) {
        // With Elegy at refinement 1 and Freedom-Sworn at 5 the larger one counts: 5 x 5 + 15 = 40
        // %, not 20 + 40.
        return static_cast<double>(5 * millennialRefinement(v) + 15);
    };
    // The three name pieces exclude one another, and together they cover each case in which the
    // row applies, so exactly one name is shown. Another chip would need changes in the pieces, in
    // the condition and in `millennialRefinement`.
    t.push_back(percentOfBase(
        "millennialmovement",
        {onlyWhile(key("Elegy for the End"),
                   [](const V& v) { return v.elegyfortheendbuffOn && !v.freedomswornbuffOn; }),
         onlyWhile(key("Freedom-Sworn"),
                   [](const V& v) { return v.freedomswornbuffOn && !v.elegyfortheendbuffOn; }),
         onlyWhile(key("Millennial Movement"),
                   [](const V& v) { return v.elegyfortheendbuffOn && v.freedomswornbuffOn; }),
         text("%("), number(millennial, NumberForm::whole), text(")")},
        material::blue[600],
        [](const V& v) { return v.elegyfortheendbuffOn || v.freedomswornbuffOn; }, b, millennial));
    // 14 % per stack. The Elemental Mastery table gives 50 x (3 - stacks) from the same count, so
    // one stack means 14 % ATK and 100 Elemental Mastery.
    const Value glided = [](const V& v) { return static_cast<double>(14 * v.glideddreamstack); };
    t.push_back(percentOfBase("glided4", withPercent("glided4", glided, NumberForm::whole),
                              material::blueGrey.primary, &V::glideddream4On, b, glided));
    t.push_back(amountOf("scarletsands", withText("Staff of the Scarlet Sands"),
                         material::yellow[400], whenWeapon("13511"), [](C c) {
                             const std::int64_t r = c.state.weaponRef();
                             const std::int64_t em = c.vars.totalEM;
                             // Counted in hundredths of ATK, so the sum stays an exact integer
                             // until the single division. At refinement 1 with 200 Elemental
                             // Mastery and two stacks: 52 x 200 + 28 x 200 x 2 = 21600, which is
                             // 216 ATK.
                             const std::int64_t sum =
                                 (13 * r + 39) * em + (7 * r + 21) * em * c.vars.scarletsandstack;
                             return static_cast<double>(sum) / 100;
                         }));
    t.push_back(amountOf("evenstar", withText("Wandering Evenstar"), material::teal.primary,
                         whenWeapon("14416"), [](C c) {
                             // 24 % of Elemental Mastery at refinement 1, 48 % at refinement 5:
                             // 200 points give 48 and 96 ATK.
                             const std::int64_t r = c.state.weaponRef();
                             return static_cast<double>((6 * r + 18) * c.vars.totalEM) / 100;
                         }));
    t.push_back(percentOfBase("keqingc4", withText("Keqing(Constellation4)", "%(25)"),
                              material::purple[300],
                              both(whenCharacter("10000042"), &V::keqingc4On), b, 25));
    t.push_back(percentOfBase("wandererpyro", withText("Jade-Claimed Flower(Pyro)", "%(30)"),
                              material::red[300],
                              both(whenCharacter("10000075"), &V::wandererpyroOn), b, 30));
    // 20 % at refinement 1, 40 % at refinement 5, for each of the two rows below; with both
    // switches on, refinement 1 gives 40 %.
    const Value reedSea = [](C c) { return 5 * refinement(c) + 15; };
    // The two rows differ in id, number in the label, colour and switch. Both tuples need the same
    // element types, or the braced list has no common type to loop over.
    for (const auto& [id, prefix, colour, flag] :
         {std::tuple{"reedsea1", "1%(", material::brown[300], &V::reedsea1On},
          std::tuple{"reedsea2", "2%(", material::brown[400], &V::reedsea2On}}) {
        t.push_back(percentOfBase(id,
                                  {key("Beacon of the Reed Sea"), text(prefix),
                                   number(reedSea, NumberForm::oneDecimal), text(")")},
                                  colour, both(whenWeapon("12511"), flag), b, reedSea));
    }
    // Shown with its chip on even at a count that adds nothing.
    const Value nymph = [](const V& v) {
        // The steps are uneven (7, then 9 and 9), so the values are listed and not computed. A
        // count of 0 or above 3 falls to the default and adds nothing.
        switch (v.nymphstack) {
            case 1:
                return 7.0;
            case 2:
                return 16.0;
            case 3:
                return 25.0;
            default:
                return 0.0;
        }
    };
    StatTerm nymph4 = percentOfBase("nymph4", withPercent("Nymph4", nymph, NumberForm::whole),
                                    material::green[600], &V::nymph4On, b, nymph);
    // The bar is drawn in a lighter green than the legend entry.
    nymph4.barColour = material::green[400];
    t.push_back(std::move(nymph4));
    const Value sweepingTime = [](const V& v) {
        // The constellation adds 50 percentage points to the ratio before total DEF is multiplied.
        // With a ratio of 40 and 2000 DEF the result is 800, or 1800 with the constellation on. It
        // is flat ATK, hence `amountOf` below.
        return (v.noelleSweepingTimeATKBonus + (v.noellec6On ? 50 : 0)) * v.totaldef / 100;
    };
    t.push_back(amountOf(
        "noelle",
        {key("Sweeping Time"), text("%("), number(sweepingTime, NumberForm::oneDecimal), text(")")},
        material::yellow[400], both(whenCharacter("10000034"), &V::noellesweepingtimeOn),
        sweepingTime));
    // One to three stacks; at none (the chip switched off) the passive adds nothing.
    t.push_back(percentOfBase(
        "thefirstgreatmagic", withText("The First Great Magic"), material::red[700],
        both(whenWeapon("15512"), [](const V& v) { return v.thefirstgreatmagicstack >= 1; }), b,
        [](C c) {
            // The cap limits counts above 3; counts below 1 are ruled out by the row's condition.
            // At refinement 1, one to three stacks give 16, 32 and 48 %; at refinement 5, three
            // give 96 %.
            const std::int64_t stacks = std::min<std::int64_t>(c.vars.thefirstgreatmagicstack, 3);
            return static_cast<double>(4 * stacks * (c.state.weaponRef() + 3));
        }));
    return t;
}

// Apart from `makeAtkTerms` because the typed amount belongs to base ATK itself, while the rows
// there are bonuses on top of the base.
std::vector<StatTerm> makeBaseAtkTerms() {
    std::vector<StatTerm> t;
    t.push_back(amountOf("manualbasicatk", withText("Basic ATK"), material::pink[900],
                         &V::manualbasicatkOn, &V::manualbasicatk, NumberForm::whole));
    return t;
}

// Each row is a percentage of base HP and none reads `totalhp`, so this table can be summed before
// the ATK, Crit and Elemental Mastery rows that need the HP total. A row that read `totalhp` here
// would make the total depend on itself.
std::vector<StatTerm> makeHpTerms() {
    const Base b = &V::basichp;
    std::vector<StatTerm> t;
    // 20 % at refinement 1, 40 % at refinement 5. The ATK row of the same name then converts the
    // raised maximum HP.
    const Value jade = [](C c) { return 5 * refinement(c) + 15; };
    t.push_back(percentOfBase("jadecutter", withPercent("Protector's Virtue", jade),
                              material::green.primary, &V::jadecutterOn, b, jade));
    t.push_back(percentOfBase("tenacity2", withText("Tenacity2", "%(20)"), material::yellow[300],
                              &V::tenacity2On, b, 20));
    t.push_back(percentOfBase("glow2", withText("Glow2", "%(20)"), material::pink[300], &V::glow2On,
                              b, 20));
    // 20 % at refinement 1, 40 % at refinement 5. Both homa rows of the ATK table profit from it
    // through `totalhp`.
    const Value homa = [](C c) { return 5 * refinement(c) + 15; };
    t.push_back(percentOfBase("homa", withPercent("Reckless Cinnabar1", homa),
                              material::red.primary, whenWeapon("13501"), b, homa));
    // A threshold and not a scale: two stacks give nothing, three or more give the full 50 %.
    t.push_back(
        percentOfBase("ayatoc2", withText("Ayato Constellation2", "%(50)"), material::blue[300],
                      both(whenCharacter("10000066"),
                           [](const V& v) { return v.ayatoc2On && v.ayatonamisenstack >= 3; }),
                      b, 50));
    // 16 % at refinement 1, 32 % at refinement 5.
    const Value aqua = [](C c) { return 4 * refinement(c) + 12; };
    t.push_back(percentOfBase("aquasimulacra", withPercent("Aqua Simulacra", aqua),
                              material::indigo[200], whenWeapon("15508"), b, aqua));
    // Covers counts below four: 6, 12 and 18 %. Four gives 30 % where this product would give 24,
    // so that case has the next row, and the two conditions must stay exclusive or both would add.
    const Value turnControl = [](const V& v) { return static_cast<double>(6 * v.yelanpartynum); };
    t.push_back(percentOfBase(
        "yelanpartynum", withPercent("Turn Control", turnControl), material::blue[300],
        both(whenCharacter("10000060"), [](const V& v) { return v.yelanpartynum < 4; }), b,
        turnControl));
    t.push_back(percentOfBase(
        "yelanfourtypes", withText("Turn Control", "%(30)"), material::blue[300],
        both(whenCharacter("10000060"), [](const V& v) { return v.yelanpartynum == 4; }), b, 30));
    // 10 % per stack, so four stacks give 40 %. The count is not limited here.
    const Value yelanC4 = [](const V& v) { return static_cast<double>(10 * v.yelanc4stack); };
    t.push_back(percentOfBase("yelanc4", withPercent("Yelan Constellation4", yelanC4),
                              material::blue[600], both(whenCharacter("10000060"), &V::yelanc4On),
                              b, yelanC4));
    t.push_back(percentOfBase("hydro2", withText("2 Hydro", "%(25)"), material::blue.primary,
                              &V::hydro2On, b, 25));
    // 20 % at refinement 1, 40 % at refinement 5. The weapon's Elemental Mastery rows take their
    // share of the HP total that includes this.
    const Value khaj = [](C c) { return 5 * refinement(c) + 15; };
    t.push_back(percentOfBase("khaj", withPercent("Key of Khaj-Nisut", khaj), material::yellow[400],
                              whenWeapon("11511"), b, khaj));
    // 32 % at refinement 1, 64 % at refinement 5.
    const Value reedSea = [](C c) { return 8 * refinement(c) + 24; };
    t.push_back(percentOfBase("reedsea3", withPercent("Beacon of the Reed Sea", reedSea),
                              material::yellow[400], both(whenWeapon("12511"), &V::reedsea3On), b,
                              reedSea));
    t.push_back(percentOfBase("dehyac1", withText("Constellation1", "%(20)"), material::red[300],
                              both(whenCharacter("10000079"), &V::dehyac1On), b, 20));
    // The typed field is both the number in the label and P, so the two agree without further
    // care.
    t.push_back(percentOfBase("manualhppercent", manualPercent("HP", &V::manualhppercent),
                              material::red[300], &V::manualhppercentOn, b, &V::manualhppercent));
    return t;
}

// Percentages of base DEF, plus one flat amount from Gorou's skill. The ATK rows of Itto and
// Noelle read `totaldef`, so what is added here also raises their ATK.
std::vector<StatTerm> makeDefTerms() {
    const Base b = &V::basicdef;
    std::vector<StatTerm> t;
    // The same formula and switch as "deathmatch1" in the ATK table; one chip feeds both totals,
    // so a change belongs in both places.
    const Value deathmatch = [](C c) { return 4 * refinement(c) + 12; };
    t.push_back(percentOfBase("deathmatch1", withPercent("Gladiator", deathmatch),
                              material::tealAccent.primary, &V::deathmatch1On, b, deathmatch));
    // 28 % at refinement 1, 56 % at refinement 5.
    const Value redhorn = [](C c) { return 7 * refinement(c) + 21; };
    t.push_back(percentOfBase("redhorn", withPercent("Gokadaiou Otogibanashi", redhorn),
                              material::brown[200], whenWeapon("12510"), b, redhorn));
    // Repeats the ATK table's formula on the same stack count: four stacks at refinement 1 give 24
    // % to ATK and 24 % to DEF. The two copies have to be kept alike.
    const Value whiteblind = [](C c) {
        return (4.5 + 1.5 * refinement(c)) * static_cast<double>(c.vars.whiteblindstack);
    };
    t.push_back(percentOfBase("whiteblind", withPercent("Whiteblind", whiteblind),
                              material::blue[300], whenWeapon("12407"), b, whiteblind));
    t.push_back(percentOfBase("husk2", withText("husk2", "%(30)"), material::yellow[800],
                              &V::husk2On, b, 30));
    // 6 % per stack, added to the fixed 30 % of "husk2": with both on, four stacks make 54 %.
    const Value husk = [](const V& v) { return static_cast<double>(6 * v.huskstack); };
    StatTerm husk4 = percentOfBase("husk4", withPercent("husk4", husk), material::yellow[900],
                                   &V::husk4On, b, husk);
    husk4.shownWhen = [](const V& v) { return v.huskstack > 0; };
    t.push_back(std::move(husk4));
    // Whatever the current character: the chip belongs to the build, not to Eula.
    const Value grim = [](const V& v) { return static_cast<double>(30 * v.eulagrimheartstack); };
    // 30 % of base DEF per stack, so two stacks give 60 %.
    StatTerm grimheart = percentOfBase("grimheart", withPercent("Grimheart", grim),
                                       material::yellow[900], &V::eulagrimheart2On, b, grim);
    grimheart.shownWhen = [](const V& v) { return v.eulagrimheartstack > 0; };
    t.push_back(std::move(grimheart));
    // Flat DEF by skill level, read at the nearest level the table has.
    t.push_back(
        amountOf("goroue1", withText("Gorou(skill:1 geo)"), material::yellow[800], &V::goroue1On,
                 [](const V& v) { return nearestValue(Variables::gorouelvtodef, v.gorouelv); }));
    // Independent of the flat skill bonus above: each has its own switch, and this one scales with
    // the build's base DEF.
    t.push_back(percentOfBase("goroutalent", withText("Gorou(talent)", "%(25)"),
                              material::yellow[700], &V::goroutalentOn, b, 25));
    t.push_back(percentOfBase("manualdefpercent", manualPercent("DEF", &V::manualdefpercent),
                              material::red[300], &V::manualdefpercentOn, b, &V::manualdefpercent));
    return t;
}

// Energy Recharge is itself a percentage, so the amounts are points added directly and no row
// multiplies a base. The sum has to be in `totalERpercent` before the ATK table is read, since the
// share of Timeless Dream depends on it.
std::vector<StatTerm> makeEnergyRechargeTerms() {
    std::vector<StatTerm> t;
    t.push_back(amountOf("tsuba2", withText("Emblem of Severed Fate", "%"),
                         material::deepPurple.primary, &V::tsuba2On, 20, NumberForm::whole));
    t.push_back(amountOf("manual", withText("Manual"), material::red[300], &V::manualERpercentOn,
                         &V::manualERpercent));
    // 30 at refinement 1, 50 at refinement 5. Below the limit, the 30 points also raise the
    // weapon's ATK share by 30 x 28 / 100 = 8.4 %.
    t.push_back(amountOf(
        "engulfinglightning2", withText("Timeless Dream"), material::amber.primary,
        &V::engulfinglightning2On, [](C c) { return 5 * refinement(c) + 25; }, NumberForm::whole));
    // The switch also turns on 15 points in the Crit Rate table.
    t.push_back(amountOf("keqing", withText("Aristocratic Dignity"), material::purple[300],
                         both(whenCharacter("10000042"), &V::keqingaristocraticdignityOn), 15,
                         NumberForm::whole));
    return t;
}

// Amounts are percentage points of shield strength, added without a base.
std::vector<StatTerm> makeShieldStrengthTerms() {
    std::vector<StatTerm> t;
    t.push_back(amountOf("geo2", withText("2 Geo"), material::yellow[300], &V::geo2On, 15,
                         NumberForm::whole));
    t.push_back(amountOf("tenacity4", withText("Tenacity4"), material::yellow[300], &V::tenacity4On,
                         30, NumberForm::whole));
    t.push_back(amountOf("bolide2", withText("Bolide2"), material::orange[300], &V::bolide2On, 35,
                         NumberForm::whole));
    // 20 at refinement 1, 40 at refinement 5. The weapon alone is enough here, while its ATK row
    // of the same name also needs stacks to add anything.
    t.push_back(amountOf(
        "vortex", withText("Golden Majesty"), material::yellow.primary, whenWeapon("13504"),
        [](C c) { return 5 * refinement(c) + 15; }, NumberForm::whole));
    // 5 points per stack, so five stacks give 25. Without stacks the row still applies, with an
    // amount of 0.
    t.push_back(amountOf(
        "zhongli", withText("Resonant Waves"), material::amber.primary,
        both(whenCharacter("10000030"), &V::zhonglieOn),
        [](const V& v) { return static_cast<double>(5 * v.zhongliresonantwavesstack); },
        NumberForm::whole));
    return t;
}

// Amounts are percentage points of the healing bonus. Rows tied to a character or weapon without a
// switch apply as soon as that one is selected.
std::vector<StatTerm> makeHealingBonusTerms() {
    std::vector<StatTerm> t;
    t.push_back(amountOf("kokomi", withText("kokomi"), material::blue[300],
                         whenCharacter("10000054"), 25, NumberForm::whole));
    t.push_back(amountOf("ocean2", withText("Ocean2"), material::blue[700], &V::oceanhued2On, 15,
                         NumberForm::whole));
    // 10 at refinement 1 and 20 at refinement 5, with halves between them (12.5 at refinement 2),
    // which is why the shortest form is used.
    StatTerm moonglow = amountOf(
        "moonglow", {}, material::purple[300], whenWeapon("14506"),
        [](C c) { return 7.5 + 2.5 * refinement(c); }, NumberForm::shortest);
    // The label was left without pieces above; the weapon's name in the current language takes its
    // place.
    moonglow.nameOf = NameOf::selectedWeapon;
    t.push_back(std::move(moonglow));
    t.push_back(amountOf("maiden2", withText("Maiden2"), material::pink[300], &V::maiden2On, 15,
                         NumberForm::whole));
    t.push_back(amountOf("baizhu", withText("Five Fortunes Forever"), material::green.primary,
                         both(whenCharacter("10000082"), &V::baizhufivefortunes1On), 20,
                         NumberForm::whole));
    return t;
}

// A single row, kept as a table so that this total is summed and listed by the same code as the
// others.
std::vector<StatTerm> makeIncomingHealingTerms() {
    std::vector<StatTerm> t;
    t.push_back(amountOf("maiden4", withText("Maiden4"), material::pink[400], &V::maiden4On, 20,
                         NumberForm::whole));
    return t;
}

}  // namespace

// The accessors are the way into the make functions, which are local to this source. A new total
// needs its make function, an accessor here and the declaration in the header.
Table atkTerms() {
    return builtOnce<makeAtkTerms>();
}

Table baseAtkTerms() {
    return builtOnce<makeBaseAtkTerms>();
}

Table hpTerms() {
    return builtOnce<makeHpTerms>();
}

Table defTerms() {
    return builtOnce<makeDefTerms>();
}

Table energyRechargeTerms() {
    return builtOnce<makeEnergyRechargeTerms>();
}

Table shieldStrengthTerms() {
    return builtOnce<makeShieldStrengthTerms>();
}

Table healingBonusTerms() {
    return builtOnce<makeHealingBonusTerms>();
}

Table incomingHealingTerms() {
    return builtOnce<makeIncomingHealingTerms>();
}

}  // namespace stat_terms
