/*
 * Builds four tables of labelled terms, for Crit Rate, Crit DMG, the burst's extra Crit Rate and
 * Elemental Mastery, and offers the functions that sum a table or look up a row. Each make
 * function pushes its rows in the order the pass adds them, and an accessor hands the finished
 * rows out as a `Table`. The rows hold conditions and amounts, not results: these are read from
 * the `EvalContext` at the time of the sum. Rows that read `totalhp` therefore need the HP total
 * to be in place before their table is summed.
 */
#include "core/pass/stat_terms.h"

#include <algorithm>
#include <stdexcept>

#include "core/game/material_palette.h"
#include "core/pass/pass_terms.h"
#include "core/pass/stat_term_parts.h"
#include "core/pass/terms_built_once.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace stat_terms {

namespace {

using V = Variables;
using C = const EvalContext&;

// A term of a fixed amount, shown as its whole number ("20").
StatTerm fixed(std::string id, std::string labelKey, Colour colour, Condition when, double amount) {
    // The plain number becomes a `Value` that gives the same amount in any context. The label is a
    // single translated key; a row that needs another label, colour or reader changes the returned
    // term before pushing it.
    return labelledTerm(std::move(id), {key(std::move(labelKey))}, colour, std::move(when), amount,
                        NumberForm::whole);
}

// A term whose amount is read at evaluation time, written in `form`.
StatTerm read(std::string id, std::string labelKey, Colour colour, Condition when, Value amount,
              NumberForm form = NumberForm::whole) {
    // The amount may be a member pointer or a lambda, and nothing is read while the table is
    // built. Rows whose amount can have a fraction pass another form than the default, as the
    // whole form would not print a value like 17.5 in full.
    return labelledTerm(std::move(id), {key(std::move(labelKey))}, colour, std::move(when),
                        std::move(amount), form);
}

// Amounts are percentage points of Crit Rate. The order of the rows is part of the result: doubles
// are added one by one, so moving a row can change the last bits of the total.
std::vector<StatTerm> makeCritRateTerms() {
    std::vector<StatTerm> t;
    t.push_back(fixed("ganyu", "Undevided Heart", material::amber.primary,
                      both(whenCharacter("10000037"), &V::ganyuundividedheartOn), 20));
    // 4 at refinement 1, 8 at refinement 5. The sum is done in integers and converted at the end.
    t.push_back(read("skywardblade", "Sky-piercing Fang", material::amber.primary,
                     &V::skywardblade1On,
                     [](C c) { return static_cast<double>(refinement(c) + 3); }));
    // 8 at refinement 1, 16 at refinement 5.
    t.push_back(read("skywardspine", "Black Wing", material::amber.primary, &V::skywardspine1On,
                     [](C c) { return static_cast<double>(2 * refinement(c) + 6); }));
    // The cryo and the frozen share have a switch each and are separate rows, so with both on they
    // add 40.
    t.push_back(fixed("blizzardcryo", "Blizzard Strayer 4 set(cryo)", material::blue[300],
                      &V::blizzard4cryoOn, 20));
    t.push_back(fixed("blizzardfrozen", "Blizzard Strayer 4 set(frozen)", material::blue[400],
                      &V::blizzard4frozenOn, 20));
    t.push_back(fixed("cryo2", "2 Cryo", material::blue[200], &V::cryo2On, 15));
    t.push_back(read("manual", "Manual", material::red[300], &V::manualCRpercentOn,
                     &V::manualCRpercent, NumberForm::oneDecimal));
    // The constellation switch counts whoever is current.
    t.push_back(fixed("hutao", "hutao C6", material::grey.primary, &V::hutaoc6On, 100));
    // The weapon alone decides; there is no switch. Refinement 1 gives 14 and refinement 5 gives
    // 28, but refinement 2 gives 17.5, hence the shortest form instead of the whole one.
    t.push_back(read(
        "harbinger", "Harbinger of Dawn", material::grey[300], whenWeapon("11302"),
        [](C c) { return 10.5 + 3.5 * static_cast<double>(refinement(c)); }, NumberForm::shortest));
    // This character cannot land crits at all; the total may go negative.
    StatTerm noCrit = fixed("nocrit", "", material::blue[300], whenCharacter("10000054"), -100);
    // Drops the key piece that `fixed` put in, since the name comes from `nameOf` here.
    noCrit.label = {};
    noCrit.nameOf = NameOf::currentCharacter;
    t.push_back(std::move(noCrit));
    // 0.06 % of maximum HP, capped at 30: 40000 HP gives 24, and the cap is reached at 50000 HP.
    t.push_back(read(
        "nilou", "Nilou(Constellation6)", material::blueAccent.primary,
        both(whenCharacter("10000070"), &V::nilouc6On),
        [](const V& v) { return std::min(v.totalhp * 0.0006, 30.0); }, NumberForm::oneDecimal));
    t.push_back(fixed("keqing", "Aristocratic Dignity", material::purple[300],
                      both(whenCharacter("10000042"), &V::keqingaristocraticdignityOn), 15));
    t.push_back(fixed("wanderer", "Jade-Claimed Flower(Cryo)", material::blue[300],
                      both(whenCharacter("10000075"), &V::wanderercryoOn), 20));
    t.push_back(read("foliar", "Light of Foliar Incision", material::green.primary,
                     whenWeapon("11512"),
                     [](C c) { return static_cast<double>(refinement(c) + 3); }));
    t.push_back(fixed("alhaitham", "Alhaitham(Constellation6)", material::green[900],
                      both(whenCharacter("10000078"), &V::alhaithamc6On), 10));
    // 12 per stack, so three stacks give 36. The count is used as it stands, without a clamp.
    t.push_back(read("marechaussee", "Marechaussee4", material::yellow[700], &V::marechaussee4On,
                     [](const V& v) { return static_cast<double>(12 * v.marechausseestack); }));
    return t;
}

// Amounts are percentage points of Crit DMG. Gorou has three rows here, two for the pass and one
// for the panels; a change to one share has to be made on both sides or the legend and the total
// drift apart.
std::vector<StatTerm> makeCritDamageTerms() {
    std::vector<StatTerm> t;
    // 20 at refinement 1, 40 at refinement 5.
    t.push_back(read("skywardharp", "Echoing Ballad1", material::tealAccent.primary,
                     &V::skywardharpOn,
                     [](C c) { return static_cast<double>(5 * refinement(c) + 15); }));
    t.push_back(fixed("kujo", "Kujo(C6)", material::purple.primary, &V::kujouc6On, 60));
    // The pass adds the two ascension shares one by one; the panels print their sum.
    StatTerm gorou1 = fixed(
        "gorou1", "Gorou(C6)", material::yellow.primary,
        [](const V& v) { return v.gorouc6On && v.goroue1On; }, 10);
    // Keeps this share out of the panels, where the later "gorou" row already includes it.
    gorou1.use = Use::passOnly;
    t.push_back(std::move(gorou1));
    StatTerm gorou3 = fixed(
        "gorou3", "Gorou(C6)", material::yellow.primary,
        [](const V& v) { return v.gorouc6On && v.goroue3On; }, 30);
    gorou3.use = Use::passOnly;
    t.push_back(std::move(gorou3));
    t.push_back(fixed("faruzan", "Faruzan(C6)", material::teal.primary, &V::faruzanc6On, 40));
    // Twice the Crit Rate share of the same constellation: 0.12 % of maximum HP, capped at 60,
    // which is also reached at 50000 HP.
    t.push_back(read(
        "nilou", "Nilou(Constellation6)", material::blueAccent.primary,
        both(whenCharacter("10000070"), &V::nilouc6On),
        [](const V& v) { return std::min(v.totalhp * 0.0012, 60.0); }, NumberForm::oneDecimal));
    t.push_back(read("manual", "Manual", material::red[300], &V::manualCDpercentOn,
                     &V::manualCDpercent, NumberForm::oneDecimal));
    t.push_back(fixed("alhaitham", "Alhaitham(Constellation6)", material::green[900],
                      both(whenCharacter("10000078"), &V::alhaithamc6On), 70));
    t.push_back(read("lyney", "Lyney(Constellation2)", material::red[700],
                     both(whenCharacter("10000084"), &V::lyneyc2On),
                     [](const V& v) { return static_cast<double>(20 * v.lyneyc2stack); }));
    // Shown even with neither share on (then 0): the chip is on.
    StatTerm gorou =
        read("gorou", "Gorou(C6)", material::yellow.primary, &V::gorouc6On,
             [](const V& v) { return (v.goroue1On ? 10.0 : 0.0) + (v.goroue3On ? 30.0 : 0.0); });
    // If the pass read this row too, it would add both shares a second time: 80 instead of 40.
    gorou.use = Use::panelsOnly;
    t.push_back(std::move(gorou));
    return t;
}

std::vector<StatTerm> makeBurstCritRateTerms() {
    std::vector<StatTerm> t;
    // 6 at refinement 1, 7.5 at refinement 2 and 12 at refinement 5.
    t.push_back(read(
        "thecatch", "The Catch", material::lightBlue.primary, whenWeapon("13415"),
        [](C c) { return 4.5 + 1.5 * static_cast<double>(refinement(c)); }, NumberForm::shortest));
    return t;
}

// Amounts are points of Elemental Mastery. Several rows depend on other state of the pass, such as
// `totalhp` or a stack count shared with the ATK table.
std::vector<StatTerm> makeElementalMasteryTerms() {
    std::vector<StatTerm> t;
    StatTerm troupe =
        fixed("troupe", "Troupe's Dawnlight 2 set", material::teal.primary, &V::troupe2On, 80);
    // The bar gets its own colour; left at 0 it would take the legend colour.
    troupe.barColour = material::green[400];
    t.push_back(std::move(troupe));
    // Applies to song 3 alone: 240 at refinement 1, 480 at refinement 5. Song 1 is an ATK term in
    // the ATK table.
    t.push_back(read("widsith", "The Widsith", material::grey.primary,
                     both(whenWeapon("14402"), [](const V& v) { return v.widsithsong == 3; }),
                     [](C c) { return static_cast<double>(60 * refinement(c) + 180); }));
    t.push_back(fixed("keensight", "Keen Sight", material::green[300],
                      both(whenCharacter("10000069"), &V::tighnarikeensightOn), 50));
    // 50, plus 20 and 30 for the two extra switches, so 100 with all on. The extras count for
    // nothing while `dendro2On` is off.
    t.push_back(
        read("dendro2", "2 Dendro", material::lightGreen.primary, &V::dendro2On, [](const V& v) {
            return 50.0 + (v.dendro2p1On ? 20.0 : 0.0) + (v.dendro2p2On ? 30.0 : 0.0);
        }));
    t.push_back(read("manual", "Manual", material::red[300], &V::manualEMOn, &V::manualEM,
                     NumberForm::oneDecimal));
    // Takes the refinement stored with the buff, not that of the selected weapon, so it applies
    // whichever weapon is selected: 100 at refinement 1, 200 at refinement 5.
    t.push_back(
        read("elegy", "Elegy for the End", material::blue[600], &V::elegyfortheendbuffOn,
             [](const V& v) { return static_cast<double>(25 * v.elegyfortheendref + 75); }));
    t.push_back(fixed("glided2", "glided2", material::brown[400], &V::glideddream2On, 80));
    t.push_back(fixed("flower2", "Flower2", material::deepPurple[400], &V::flower2On, 80));
    // The stack count works downwards here: 0 gives 150, 1 gives 100 and 3 gives 0. The ATK table
    // multiplies the same count upwards.
    t.push_back(
        read("glided4", "glided4", material::blueGrey.primary, &V::glideddream4On,
             [](const V& v) { return static_cast<double>(50 * (3 - v.glideddreamstack)); }));
    // The pass counts both flags for anyone; the panels show them for Tighnari only.
    StatTerm c4p1 = fixed("tighnaric4p1", "Tighnari(Constellation4-1)", material::lightGreen[700],
                          &V::tighnaric4p1On, 60);
    // Restricts the display without touching `when`, which the pass goes by.
    c4p1.shownWhen = whenCharacter("10000069");
    t.push_back(std::move(c4p1));
    StatTerm c4p2 = fixed("tighnaric4p2", "Tighnari(Constellation4-2)", material::lightGreen[900],
                          &V::tighnaric4p2On, 60);
    c4p2.shownWhen = whenCharacter("10000069");
    t.push_back(std::move(c4p2));
    t.push_back(fixed("nilou", "Court of Dancing Petals", material::blueAccent.primary,
                      both(whenCharacter("10000070"), &V::niloudancingpetalsOn), 100));
    StatTerm khaj1 = read(
        "khaj1", "Key of Khaj-Nisut", material::yellow[400], whenWeapon("11511"),
        [](C c) {
            // The brackets give a percentage of maximum HP per stack, 0.12 at refinement 1. With
            // 40000 HP and three stacks that is 40000 x 0.12 x 3 / 100 = 144.
            return c.vars.totalhp * (0.09 + 0.03 * static_cast<double>(refinement(c))) *
                   static_cast<double>(c.vars.khajstack) / 100;
        },
        NumberForm::noDecimal);
    khaj1.label.push_back(text("1"));
    khaj1.passRounds = true;
    t.push_back(std::move(khaj1));
    // No weapon condition of its own: the weapon switch sets the flag.
    StatTerm khaj2 = read(
        "khaj2", "Key of Khaj-Nisut", material::brown[200], &V::khajOn,
        [](C c) {
            // 0.2 % of maximum HP at refinement 1, 0.4 % at refinement 5: 40000 HP gives 80 and
            // 160.
            return c.vars.totalhp * (0.15 + 0.05 * static_cast<double>(refinement(c))) / 100;
        },
        NumberForm::noDecimal);
    khaj2.label.push_back(text("2"));
    // Each of the two rows is rounded by itself. At refinement 1 with 40200 HP and one stack,
    // 48.24 and 80.4 become 48 + 80 = 128, while rounding their sum would give 129, so the rows
    // cannot be merged.
    khaj2.passRounds = true;
    t.push_back(std::move(khaj2));
    t.push_back(fixed("cyno", "Wolf’s Swiftness", material::purple[300],
                      both(whenCharacter("10000071"), &V::cynowolfswiftnessOn), 100));
    // One is taken off the count before it multiplies: at refinement 1 a count of 1 adds 0 and a
    // count of 3 adds 64.
    StatTerm atfd = read("atfd", "", material::green[300], whenWeapon("14511"), [](C c) {
        return static_cast<double>((8 * refinement(c) + 24) * (c.vars.atfdnum - 1));
    });
    atfd.label = {};
    atfd.nameOf = NameOf::selectedWeapon;
    t.push_back(std::move(atfd));
    // Kept apart from the bonus by the pass (it reads the bonus), but part of the total.
    StatTerm compassion =
        read("compassion", "Compassion Illuminated", material::green[600],
             both(whenCharacter("10000073"),
                  [](const V& v) { return v.nahidaillusoryheartOn && v.nahidacompassionOn; }),
             &V::nahidacompassionEM);
    compassion.use = Use::panelsOnly;
    t.push_back(std::move(compassion));
    // The 80 is there even at a count of 0; each further one adds 20, so 4 gives 160.
    t.push_back(read("nahidac4", "Nahida(Constellation4)", material::green[900],
                     both(whenCharacter("10000073"), &V::nahidac4On),
                     [](const V& v) { return static_cast<double>(20 * v.nahidaskandhanum + 80); }));
    t.push_back(read("alhaithamc2", "Alhaitham(Constellation2)", material::green[600],
                     both(whenCharacter("10000078"), &V::alhaithamc2On),
                     [](const V& v) { return static_cast<double>(50 * v.alhaithamc2stack); }));
    t.push_back(fixed("baizhuc4", "Baizhu(C4)", material::green[500],
                      both(whenCharacter("10000082"), &V::baizhuc4On), 80));
    return t;
}

}  // namespace

// `Table` is a view that owns no rows, so the vector from the make function has to live on behind
// `builtOnce`; a table over a local vector would dangle.
Table critRateTerms() {
    return builtOnce<makeCritRateTerms>();
}

Table critDamageTerms() {
    return builtOnce<makeCritDamageTerms>();
}

Table burstCritRateTerms() {
    return builtOnce<makeBurstCritRateTerms>();
}

Table elementalMasteryTerms() {
    return builtOnce<makeElementalMasteryTerms>();
}

// Works on the pass's own layout of the rows, so `panelsOnly` rows stay out. `start` is the first
// operand, which keeps the order of the additions fixed.
double sumTerms(double start, Table terms, const EvalContext& context) {
    return terms.pass().sum(start, context);
}

std::int64_t sumWholeTerms(std::int64_t start, Table terms, const EvalContext& context) {
    // Converting term by term is not the same as converting the final sum; use the variant that
    // matches how the total is stored.
    return terms.pass().sumWhole(start, context);
}

// A linear search for the exact id. Ids are unique within one table but not across tables: "nilou"
// names a different row in three of them. The reference points at the stored row, not into the
// `Table` passed by value, so it stays usable after the call.
const StatTerm& termById(Table terms, std::string_view id) {
    for (const StatTerm& term : terms) {
        if (term.id == id) return term;
    }
    throw std::out_of_range("no stat term " + std::string(id));
}

}  // namespace stat_terms
