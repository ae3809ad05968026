// The DMG bonus terms: the bonus of each attack kind, of every hit and of each element. Each term
// is written once with its place in every total it adds to; the pass adds it to those totals in
// table order, and the Damageplus panel lists each total's terms by their places.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/characters/character.h"
#include "core/characters/character_manager.h"
#include "core/game/constant_tables.h"
#include "core/game/element_type.h"
#include "core/game/material_palette.h"
#include "core/game/weapon_type.h"
#include "core/pass/pass_terms.h"
#include "core/pass/stat_term_parts.h"
#include "core/pass/stat_terms.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace stat_terms {

namespace {

using V = Variables;
using C = const EvalContext&;
using enum DamageTotal;

// One entry of a term's list of places. Within a total each position is used once in the tables
// below, except skill position 9, which the three Golden4 rows share because only one of them is
// shown. A new row needs a free position in each total it joins.
struct Place {
    // Also serves as the index into the term's places array, so an enumerator must stay within
    // that array's size.
    DamageTotal total;
    // Listing order only; it is independent of the order of adding. Thunderingpulse has position 3
    // for normal attacks, yet its row comes after desert4 at position 6. Positions start at 1
    // here, and at 4 in the physical and element totals.
    std::uint8_t position;
};

// A term read at evaluation time and written in `form`, at `places`.
DamageTerm term(std::string id, std::string labelKey, Colour colour, Condition when, Value amount,
                std::initializer_list<Place> places, NumberForm form = NumberForm::whole) {
    // Only the term member is set here; use, shownWhen, nameOf and formSwitch are left for the
    // wrappers below or the caller to change. The condition and amount are stored as callables and
    // not evaluated, so building the table reads no variables.
    DamageTerm t{.term = labelledTerm(std::move(id), {key(std::move(labelKey))}, colour,
                                      std::move(when), std::move(amount), form)};
    // Totals that are not listed keep the default of the places array. If a total were listed
    // twice, the later position would overwrite the earlier one.
    for (const Place& place : places)
        t.places[static_cast<std::size_t>(place.total)] = place.position;
    // Returned by value, so the wrappers can take the term, change one property and pass it on,
    // nested in a single push_back.
    return t;
}

// A term that the pass adds but the panels leave out (they print its share another way).
DamageTerm passOnly(DamageTerm t) {
    // The places stay as they are, because the pass still needs them to know which totals to add
    // to.
    t.term.use = Use::passOnly;
    return t;
}

// A term that the panels show only while `shown` holds too.
DamageTerm shownWhile(DamageTerm t, Condition shown) {
    // Kept apart from the term's own condition, so the extra test hides a line without changing
    // what the pass adds. Most uses below hide a term whose amount is 0.
    t.term.shownWhen = std::move(shown);
    return t;
}

// A term labelled with the selected weapon's name.
DamageTerm namedByWeapon(DamageTerm t) {
    // Drops the label that term() built from its key, so callers have no need to give a meaningful
    // one.
    t.term.label = {};
    t.term.nameOf = NameOf::selectedWeapon;
    return t;
}

// An amount that grows with refinement R: a × R + b, in integers as the game texts count.
Value perRefinement(std::int64_t a, std::int64_t b) {
    // The sum is done in integers and converted once at the end. For example, a = 3 and b = 9 give
    // 12 at R1 and 24 at R5. Both numbers are captured by value, since the function outlives this
    // call.
    return [a, b](C c) { return static_cast<double>(a * refinement(c) + b); };
}

// Whether the current character's record passes `test`: the pass's own record, else the
// catalog's.
template <typename Test>
bool recordHolds(C c, Test test) {
    // A record supplied by the pass settles the answer, even when the test fails; the catalog is
    // consulted only when there is no such record.
    if (c.character != nullptr) return test(*c.character);
    const auto character = CharacterManager::findCharacter(c.state.currentCharacter());
    // With no record in either place the answer is false, whatever the test. Callers that negate
    // the result therefore get true for an unknown character.
    return character != nullptr && test(*character);
}

// The weapon type comes from the constant character facts; a character missing there (only a
// pasted record can select one) goes by its record.
bool wieldsBowOrCatalyst(C c) {
    // The constant facts win over the record here, the reverse of relying on recordHolds alone.
    // Gladiator negates this result, so a character found in neither source counts as a melee
    // wielder and gets the bonus.
    if (const CharacterInfo* info = findCharacterInfo(c.vars.currentcharacter)) {
        return info->wtype == "bow" || info->wtype == "catalyst";
    }
    // Reached only when the constant facts have no entry. The record holds the weapon type as an
    // enum, where the facts hold it as text, so the same two types are spelled out again.
    return recordHolds(c, [](const Character& character) {
        return character.weaponType == WeaponType::bow ||
               character.weaponType == WeaponType::catalyst;
    });
}

// Goes by the record alone and does not look at the constant facts. An unknown character has no
// element, so none of the wielder-element rows apply to it.
bool hasElement(C c, ElementType element) {
    return recordHolds(
        c, [element](const Character& character) { return character.elementType == element; });
}

// The current character's burst energy cost; 0 for a character missing from the constant
// character facts, so a buff scaled by it adds nothing rather than a guessed amount.
double burstEnergy(C c) {
    // Looked up by the character id in the variables, which for the raidenskill row is the
    // character receiving the buff, not the one giving it.
    const CharacterInfo* info = findCharacterInfo(c.vars.currentcharacter);
    return info == nullptr ? 0.0 : static_cast<double>(info->energy);
}

// By a stack count of 1, 2 or more: the amounts of one, two and three stacks.
Value byStacks(std::int64_t V::*stack, std::pair<std::int64_t, std::int64_t> one,
               std::pair<std::int64_t, std::int64_t> two,
               std::pair<std::int64_t, std::int64_t> three) {
    // Captures by value, because the pairs are parameters of a call that has long returned when
    // the function runs.
    return [=](C c) {
        const std::int64_t r = refinement(c);
        const std::int64_t n = c.vars.*stack;
        // Every count other than 1 or 2, including 0, takes the third pair. Switching the bonus
        // off is therefore the job of the row's condition, not of the count. With {3, 9}, {6, 18},
        // {10, 30} at R1, the results are 12, 24 and 40.
        const auto [a, b] = n == 1 ? one : n == 2 ? two : three;
        return static_cast<double>(a * r + b);
    };
}

// Rows for normal, charged, plunge, skill and burst totals. One row may feed several of them with
// the same amount; where a passive gives different amounts to two kinds, as with rust and
// hamayumi, it needs one row per amount.
void attackKindTerms(std::vector<DamageTerm>& t) {
    // The condition is the switch alone; no weapon id is tested in this row. The amount is 12 at
    // R1 and 24 at R5.
    t.push_back(term("amos1", "Strong Willed1", material::purple[300], &V::amos1On,
                     perRefinement(3, 9), {{normal, 1}, {charged, 1}}));
    // The per-stack amount is multiplied by the count, so no stacks add 0. Five stacks give 5 × 8
    // = 40 at R1 and 5 × 16 = 80 at R5.
    t.push_back(
        term("amos2", "Strong Willed2", material::blue[300], &V::amos2On,
             [](C c) { return static_cast<double>((2 * refinement(c) + 6) * c.vars.amosstack); },
             {{normal, 2}, {charged, 2}}));
    // Gives 40 at R1 and 80 at R5 to normal attacks. The charged penalty is a row of its own
    // because it is negative and does not grow with refinement.
    t.push_back(term("rust", "Rapid Firing", material::teal[300], &V::rustOn, perRefinement(10, 30),
                     {{normal, 4}}));
    // The same passive costs charged shots a tenth of their damage.
    t.push_back(
        term("rustcharged", "Rapid Firing", material::teal[300], &V::rustOn, -10, {{charged, 6}}));
    t.push_back(term("reminiscence4", "Reminiscence4", material::red.primary,
                     &V::reminiscenceofshime4On, 50, {{normal, 5}, {charged, 4}, {plunge, 1}}));
    t.push_back(term("desert4", "Desert4", material::lightBlue[300], &V::desert4On, 40,
                     {{normal, 6}, {charged, 5}, {plunge, 2}}));
    // The switch can stay on after another character is selected, so the character id is tested as
    // well. The same pairing guards the other rows that belong to one character's own passive or
    // constellation.
    t.push_back(term("amatsumi", "amatsumi", material::blue.primary,
                     both(&V::ayakaamatsumiOn, whenCharacter("10000002")), 30,
                     {{normal, 7}, {charged, 7}}));
    t.push_back(term("ayakac6", "ayakaconstellation6", material::grey.primary,
                     both(&V::ayakac6On, whenCharacter("10000002")), 298, {{charged, 9}}));
    // The set's attack bonus is for melee weapons only.
    t.push_back(term("gladiator", "Gladiator", material::red.primary,
                     both(&V::gladiator4On, [](C c) { return !wieldsBowOrCatalyst(c); }), 35,
                     {{normal, 8}}));
    t.push_back(term("troupe4", "Troupe's Dawnlight 4 set", material::green[400], &V::troupe4On, 35,
                     {{charged, 3}}));
    // The three stack amounts are not multiples of one another: at R1 they are 12, 24 and 40, so
    // the third stack is worth 16. That is why byStacks is used in place of a multiplication.
    t.push_back(term("thunderingpulse", "Rule by Thunder2", material::amber.primary,
                     &V::thunderingpulse2On,
                     byStacks(&V::thunderingpulsestack, {3, 9}, {6, 18}, {10, 30}), {{normal, 3}}));
    t.push_back(term("blacksword", "Justice", material::black, &V::theblackswordOn,
                     perRefinement(5, 15), {{normal, 9}, {charged, 8}}));
    // Hold and press have separate switches and touch different totals, so both can be on at once
    // without any total receiving 15 twice.
    t.push_back(term("shenhehold", "Shenhe(skill:hold)", material::blue.primary, &V::shenheeholdOn,
                     15, {{normal, 10}, {charged, 10}, {plunge, 3}}));
    t.push_back(term("shenhepress", "Shenhe(skill:press)", material::blue.primary,
                     &V::shenheepressOn, 15, {{skill, 1}, {burst, 8}}));
    t.push_back(term("yunjinc2", "Yun Jin(Constellation2)", material::orange.primary,
                     &V::yunjinc2On, 15, {{normal, 11}}));
    t.push_back(term("bolide4", "Bolide4", material::orange[300], &V::bolide4On, 40,
                     {{normal, 13}, {charged, 12}}));
    t.push_back(term("hod4", "HOD4", material::red[400], &V::heartofdepth4On, 30,
                     {{normal, 14}, {charged, 13}}));
    // The amount is read straight from a field, so that field must be up to date before the terms
    // are evaluated. The same switch also turns on xiaoconqueror among the bonuses for every hit.
    t.push_back(term("xiaobane", "Bane of All Evil", material::green[700],
                     both(&V::xiaobaneofallevilOn, whenCharacter("10000026")),
                     &V::xiaoBaneofAllEvilDMGBonus, {{normal, 12}, {charged, 11}, {plunge, 4}},
                     NumberForm::shortest));
    // The weapon alone activates this row; the switch only doubles the amount. At R1 it is 16 with
    // the switch off and 32 with it on, and at R5 it is 32 or 64.
    t.push_back(term("hamayumi", "Hamayumi", material::purple[200], whenWeapon("15414"),
                     [](C c) {
                         const std::int64_t r = refinement(c);
                         return static_cast<double>(c.vars.hamayumiOn ? 8 * r + 24 : 4 * r + 12);
                     },
                     {{normal, 15}}));
    // A second row, since charged attacks get a smaller share than normal ones: 12 or 24 at R1,
    // and 24 or 48 at R5.
    t.push_back(term("hamayumicharged", "Hamayumi", material::purple[200], whenWeapon("15414"),
                     [](C c) {
                         const std::int64_t r = refinement(c);
                         return static_cast<double>(c.vars.hamayumiOn ? 6 * r + 18 : 3 * r + 9);
                     },
                     {{charged, 14}}));
    t.push_back(term("whitetassel", "White Tassel", material::grey.primary, whenWeapon("13301"),
                     perRefinement(6, 18), {{normal, 16}}));
    // Each stack is worth 20 at R1 and 40 at R5. The weapon's elemental bonus does not depend on
    // stacks and is the separate haranelement row.
    t.push_back(
        term("haran", "Haran Geppaku Futsu", material::indigo[300], whenWeapon("11510"),
             [](C c) { return static_cast<double>((5 * refinement(c) + 15) * c.vars.haranstack); },
             {{normal, 17}}));
    t.push_back(term("ayatosuiyuu", "Kamisato Art:Suiyuu", material::blue[300],
                     both(&V::ayatosuiyuuOn, whenCharacter("10000066")),
                     &V::ayatoSuiyuuNormalATKDMGBonus, {{normal, 18}}, NumberForm::shortest));
    // Uses the refinement stored for the buff, not that of the selected weapon, because the weapon
    // may be held by someone else in the party. At refinement 1 this is 16. The wielder's own
    // bonus is the separate freedomsworn row.
    t.push_back(term("freedomswornbuff", "Freedom-Sworn", material::blue[600],
                     &V::freedomswornbuffOn,
                     [](const V& v) { return static_cast<double>(4 * v.freedomswornref + 12); },
                     {{normal, 19}, {charged, 15}, {plunge, 5}}));
    // Capped at 60, and the panels show the capped share.
    t.push_back(term(
        "scholarly", "Scholarly Blade", material::green[300], whenCharacter("10000069"),
        [](const V& v) { return std::min(static_cast<double>(v.totalEM) * 0.06, 60.0); },
        {{charged, 16}, {burst, 10}}, NumberForm::oneDecimal));
    // Gives 36 at R1 and 60 at R5, and counts whenever the weapon is selected, with no switch for
    // the passive's hit condition.
    t.push_back(term("slingshot", "Slingshot", material::grey.primary, whenWeapon("15304"),
                     perRefinement(6, 30), {{normal, 20}, {charged, 17}}));
    // One stack is worth 4.8 at R1 and 9.6 at R5, so ten stacks at R1 make 48. The fractions are
    // why this row prints a decimal and computes in real numbers.
    t.push_back(term(
        "tulaytullah", "Tulaytullah’s Remembrance", material::cyan.primary, whenWeapon("14512"),
        [](C c) {
            return (3.6 + 1.2 * static_cast<double>(refinement(c))) *
                   static_cast<double>(c.vars.tulaytullahstack);
        },
        {{normal, 21}}, NumberForm::oneDecimal));
    t.push_back(term("noellec2", "Noelle(C2)", material::yellow[400],
                     both(&V::noellec2On, whenCharacter("10000034")), 15, {{charged, 18}}));
    t.push_back(term("marechaussee2", "Marechaussee2", material::yellow[700], &V::marechaussee2On,
                     15, {{normal, 22}, {charged, 19}}));
    // Takes its label from the selected weapon, which the condition guarantees is the weapon this
    // row belongs to.
    t.push_back(namedByWeapon(term("thefirstgreatmagic", "", material::red[300],
                                   whenWeapon("15512"), perRefinement(4, 12), {{charged, 20}})));
    // Elemental mastery of 200 gives 30. At 0 the pass adds nothing and the line is hidden, so the
    // panel does not list an empty bonus.
    t.push_back(shownWhile(term(
                               "enlightenedblessing", "Enlightened Blessing", material::purple[300],
                               whenCharacter("10000058"),
                               [](const V& v) { return static_cast<double>(v.totalEM) * 0.15; },
                               {{skill, 4}}, NumberForm::oneDecimal),
                           [](const V& v) { return v.totalEM > 0; }));
    t.push_back(term("polarstar", "Polar Star", material::blue[300], whenWeapon("15507"),
                     perRefinement(3, 9), {{skill, 2}, {burst, 4}}));
    // There is no switch: the field itself says whether the bonus is active. A value of 0 adds
    // nothing and hides the line.
    t.push_back(
        shownWhile(term("dissolutioneon", "Dissolution Eon", material::green.primary,
                        whenCharacter("10000026"), &V::xiaodissolutioneonDMGpercent, {{skill, 3}}),
                   [](const V& v) { return v.xiaodissolutioneonDMGpercent > 0; }));
    // Each stack gives 12 at R1, so three stacks give 36 to the skill. At exactly three stacks the
    // kagura3 row also applies, adding a further 12 to every hit.
    t.push_back(
        term("kagura", "Kagura's Verity", material::purple[200], whenWeapon("14509"),
             [](C c) { return static_cast<double>((3 * refinement(c) + 9) * c.vars.kagurastack); },
             {{skill, 5}}));
    t.push_back(term("stringless", "The Stringless", material::blue.primary, whenWeapon("15402"),
                     perRefinement(6, 18), {{skill, 6}, {burst, 9}}));
    // The 10 is granted by the switch alone and each stack adds 8, so counts of 0, 1 and 2 give
    // 10, 18 and 26.
    t.push_back(term("glow4", "Glow4", material::pink[300], &V::glow4On,
                     [](const V& v) { return static_cast<double>(8 * v.glowstack + 10); },
                     {{skill, 7}, {burst, 11}}));
    t.push_back(term("golden2", "Golden2", material::yellow[400], &V::golden2On, 20, {{skill, 8}}));
    // The pass adds the off-field share on top; the panels print one item of 25 or 50.
    t.push_back(passOnly(
        term("golden4", "Golden4", material::yellow[400], &V::golden4On, 25, {{skill, 9}})));
    // Needs both switches, so the off-field switch alone adds nothing. Together with the row
    // before it the pass adds 25 on field and 25 + 25 = 50 off field.
    t.push_back(passOnly(term("golden4offfield", "Golden4", material::yellow[400],
                              both(&V::golden4On, &V::golden4offfieldOn), 25, {{skill, 9}})));
    t.push_back(term("royal2", "Noblesse Oblige 2 Set", material::blue.primary, &V::royal2On, 20,
                     {{burst, 1}}));
    // Capped at 75, and the panels show the capped share.
    t.push_back(term(
        "tsuba4", "Emblem of Severed Fate", material::deepPurple.primary, &V::tsuba4On,
        [](const V& v) { return std::min(v.totalERpercent / 4, 75.0); }, {{burst, 2}},
        NumberForm::noDecimal));
    // Gives 16 at R1 and 32 at R5.
    t.push_back(term("thecatch", "The Catch", material::lightBlue.primary, whenWeapon("13415"),
                     perRefinement(4, 12), {{burst, 3}}));
    // The field is a factor on 90, so 0.5 gives 45 and 0 adds nothing. That is why the row has no
    // switch.
    t.push_back(term(
        "transcendence", "Transcendence", material::purple.primary, whenCharacter("10000052"),
        [](const V& v) { return 90 * v.raidentranscendencebuff; }, {{burst, 5}},
        NumberForm::noDecimal));
    // The supporting character's buff does not stack with her own passive while she is current.
    t.push_back(term(
        "raidenskill", "Raiden(skill)", material::purple.primary,
        [](C c) { return c.vars.raideneOn && c.vars.currentcharacter != "10000052"; },
        [](C c) { return burstEnergy(c) * Variables::raidenelvtoratio.nearest(c.vars.raidenelv); },
        {{burst, 6}}, NumberForm::noDecimal));
    t.push_back(term("oceanicvictory", "Oceanic Victory", material::blueGrey.primary,
                     whenWeapon("12412"), perRefinement(3, 9), {{burst, 7}}));

    // The displayed counterpart of the two pass-only Golden4 rows. Its 25 and 50 must stay equal
    // to their sum, or the panel would list a figure that the total does not contain.
    DamageTerm golden4 =
        term("golden4shown", "Golden4", material::yellow[400], &V::golden4On,
             [](const V& v) { return v.golden4offfieldOn ? 50.0 : 25.0; }, {{skill, 9}});
    // Set before the row enters the table. Counted by the pass as well, it would raise the
    // off-field bonus from 50 to 100.
    golden4.term.use = Use::panelsOnly;
    t.push_back(std::move(golden4));
}

// Rows whose only place is the total for every hit, whatever its attack kind or element. Several
// belong to passives that also have rows elsewhere, such as Kagura's Verity, Freedom-Sworn and
// Xiao's burst.
void allDamageTerms(std::vector<DamageTerm>& t) {
    // The amount is looked up by the burst's talent level. Only the switch is tested, since the
    // buff can come from a party member while any character is current.
    t.push_back(term(
        "mona", "Mona(burst)", material::purple[300], &V::monaqOn,
        [](const V& v) {
            return static_cast<double>(Variables::monaqlvtoratio.nearest(v.monaqlv));
        },
        {{all, 1}}, NumberForm::oneDecimal));
    t.push_back(term("thundersoother4", "Thundersoother 4 Set", 0xFF6480FF, &V::thundersoother4On,
                     35, {{all, 2}}));
    // The user's own figure is added as entered, with no limit applied here.
    t.push_back(term("manual", "Manual", material::red[300], &V::manualDMGpercentOn,
                     &V::manualDMGpercent, {{all, 5}}, NumberForm::oneDecimal));
    // Each stack is worth 8 at R1 and 16 at R5, so four stacks give 32 or 64.
    t.push_back(term(
        "lostprayer", "Lost Prayer to the Sacred Winds", material::blue.primary,
        whenWeapon("14502"),
        [](C c) { return static_cast<double>((2 * refinement(c) + 6) * c.vars.lostprayerstack); },
        {{all, 7}}));
    // Each stack is worth 6 at R1 and 10 at R5, so five stacks give 30 or 50. With no stacks the
    // pass adds 0 and the panels leave the line out.
    t.push_back(shownWhile(
        term("wavesplitter", "Wavesplitter", material::grey.primary, whenWeapon("12409"),
             [](C c) { return static_cast<double>((refinement(c) + 5) * c.vars.serpentstack); },
             {{all, 9}}),
        [](const V& v) { return v.serpentstack != 0; }));
    t.push_back(term("primordialjadewingedspear", "Eagle Spear of Justice",
                     material::greenAccent.primary, &V::primordialjadewingedspearmaxOn,
                     perRefinement(3, 9), {{all, 3}}));
    // Gives 20 at R1 and 36 at R5.
    t.push_back(term("dragonsbane", "Bane of Flame and Water", material::red[700],
                     &V::dragonsbaneOn, perRefinement(4, 16), {{all, 4}}));
    t.push_back(term("skyrippingdragonspine", "Sky-ripping Dragon Spine1",
                     material::tealAccent.primary, whenWeapon("12501"), perRefinement(2, 6),
                     {{all, 6}}));
    t.push_back(term("skywardatlas", "Skyward Atlas", material::tealAccent.primary,
                     whenWeapon("14501"), perRefinement(3, 9), {{all, 8}}));
    t.push_back(term("geo2", "2 Geo", material::yellow[300], &V::geo2On, 15, {{all, 10}}));
    t.push_back(term("xiaoconqueror", "Conqueror of Evil", material::green.primary,
                     both(&V::xiaobaneofallevilOn, whenCharacter("10000026")),
                     &V::xiaoconquerorDMGpercent, {{all, 11}}));
    // Only the full three stacks of the skill bonus give the bonus for every hit.
    t.push_back(term("kagura3", "Kagura's Verity", material::purple[200],
                     both(whenWeapon("14509"), [](const V& v) { return v.kagurastack == 3; }),
                     perRefinement(3, 9), {{all, 12}}));
    // Applies to one of the weapon's songs only, the one numbered 2; any other value leaves the
    // row off. The amount is 48 at R1 and 96 at R5.
    t.push_back(term("widsith", "The Widsith", material::grey.primary,
                     both(whenWeapon("14402"), [](const V& v) { return v.widsithsong == 2; }),
                     perRefinement(12, 36), {{all, 13}}));
    t.push_back(term("aquasimulacra", "Aqua Simulacra", material::indigo[200], whenWeapon("15508"),
                     perRefinement(5, 15), {{all, 14}}));
    t.push_back(term("yelanadapt", "Adapt With Ease", material::blue[300],
                     both(&V::yelanadaptwitheaseOn, whenCharacter("10000060")),
                     &V::yelanadaptDMGpercent, {{all, 15}}, NumberForm::shortest));
    // Refinement moves this in steps of 2.5: 10 at R1, 12.5 at R2, 15 at R3. The whole form would
    // lose the half points.
    t.push_back(term(
        "freedomsworn", "Freedom-Sworn", material::blue.primary, whenWeapon("11503"),
        [](C c) { return 7.5 + 2.5 * static_cast<double>(refinement(c)); }, {{all, 16}},
        NumberForm::shortest));
    // One stack is worth 6 at R1 and 7.5 at R2, so two stacks at R2 give 15.
    t.push_back(term(
        "ironsting", "Iron Sting", material::grey[400], whenWeapon("11407"),
        [](C c) {
            return (4.5 + 1.5 * static_cast<double>(refinement(c))) *
                   static_cast<double>(c.vars.ironstingstack);
        },
        {{all, 17}}, NumberForm::shortest));
    // The count works downwards: at R1, where a step is worth 10, a count of 1 gives 30 and a
    // count of 4 gives 0. The count has to stay within 4 for the amount not to turn negative.
    t.push_back(namedByWeapon(term(
        "atfd", "", material::green[300], whenWeapon("14511"),
        [](C c) { return static_cast<double>((4 * refinement(c) + 6) * (4 - c.vars.atfdnum)); },
        {{all, 18}})));
    t.push_back(term("magicguide", "Magic Guide", material::blueGrey[300], &V::magicguideOn,
                     perRefinement(3, 9), {{all, 19}}));
    t.push_back(term("lionsroar", "Lion's Roar", material::red[700], whenWeapon("11405"),
                     perRefinement(4, 16), {{all, 20}}));
    // Capped at 8R + 4, and the panels show the capped share.
    t.push_back(term(
        "jadefall", "Jadefall's Splendor", material::green.primary, whenWeapon("14505"),
        [](C c) {
            // Taken as a real number because it scales a fraction below.
            const double r = static_cast<double>(refinement(c));
            // At R1 each 1000 HP is worth 0.3 and the cap is 12, so 30000 HP gives 9 and the cap
            // is reached at 40000 HP.
            return std::min(c.vars.totalhp / 1000 * (0.1 + 0.2 * r), 8 * r + 4);
        },
        {{all, 21}}, NumberForm::oneDecimal));
}

// Terms of more than one element; Physical has none of them.
void everyElementTerms(std::vector<DamageTerm>& t) {
    // One amount goes to all seven elements, but the position differs from list to list, so every
    // element has to be named with its own. The amount is 12 at R1 and 24 at R5.
    t.push_back(
        term("mistsplitter1", "mistsplitteredge1", material::purple.primary,
             &V::mistsplitterreforged1On, perRefinement(3, 9),
             {{pyro, 6}, {hydro, 4}, {cryo, 7}, {electro, 5}, {anemo, 4}, {geo, 4}, {dendro, 4}}));
    t.push_back(term(
        "haranelement", "Haran Geppaku Futsu", material::indigo[300], whenWeapon("11510"),
        perRefinement(3, 9),
        {{pyro, 11}, {hydro, 7}, {cryo, 11}, {electro, 10}, {anemo, 8}, {geo, 9}, {dendro, 6}}));
    // The emblem stacks raise only the wielder's own element: one term per element.
    for (const auto& [element, place] : {std::pair{ElementType::fire, Place{pyro, 7}},
                                         std::pair{ElementType::water, Place{hydro, 5}},
                                         std::pair{ElementType::ice, Place{cryo, 8}},
                                         std::pair{ElementType::electric, Place{electro, 6}},
                                         std::pair{ElementType::wind, Place{anemo, 5}},
                                         std::pair{ElementType::rock, Place{geo, 5}},
                                         std::pair{ElementType::grass, Place{dendro, 5}}}) {
        // The condition captures this copy by value, since it runs long after the loop and its
        // temporary list are gone.
        const ElementType own = element;
        // The element's key is appended so that the seven rows get distinct ids. A character has
        // one element, so at most one row holds at a time. At R1 the stacks give 8, 16 and 28, on
        // top of the 12 from mistsplitter1.
        t.push_back(
            term("mistsplitter2" + std::string(::info(own).key), "mistsplitteredge2",
                 material::amber.primary,
                 both(&V::mistsplitterreforged2On, [own](C c) { return hasElement(c, own); }),
                 byStacks(&V::mistsplitterreforgedstack, {2, 6}, {4, 12}, {7, 21}), {place}));
    }
    t.push_back(term(
        "hunterspath", "Hunter’s Path", material::green[300], whenWeapon("15511"),
        perRefinement(3, 9),
        {{pyro, 12}, {hydro, 8}, {cryo, 12}, {electro, 11}, {anemo, 9}, {geo, 10}, {dendro, 7}}));
    // Swirl can only carry these four elements.
    t.push_back(term(
        "kazuha", "Kazuha(talent)", material::green.primary, &V::kazuhatOn,
        [](const V& v) { return static_cast<double>(v.kazuhaem) * 0.04; },
        {{pyro, 10}, {hydro, 6}, {cryo, 9}, {electro, 8}}, NumberForm::oneDecimal));
}

// Rows for a single element or for physical damage, grouped in the order physical, pyro, hydro,
// cryo, electro, anemo, geo, dendro.
void oneElementTerms(std::vector<DamageTerm>& t) {
    // The doubled amount needs the four-piece switch and exactly two stacks; otherwise it is 25.
    // Both depend on the two-piece switch, so the four-piece switch alone adds nothing here.
    t.push_back(term("pale2", "pale2", material::blueGrey[300], &V::pale2On,
                     [](const V& v) { return v.pale4On && v.palestack == 2 ? 50.0 : 25.0; },
                     {{physical, 4}}));
    t.push_back(term("eulac1", "Constellation1", material::grey.primary,
                     both(&V::eulac1On, whenCharacter("10000051")), 30, {{physical, 5}}));
    t.push_back(term("blood2", "blood2", material::grey[400], &V::blood2On, 25, {{physical, 6}}));
    t.push_back(term("mika", "Mika(Talent)", material::blue[400], &V::mikasOn,
                     [](const V& v) { return static_cast<double>(10 * v.mikascount); },
                     {{physical, 7}}));

    // Each stack is worth 2, so ten give 20. With no stacks the line is hidden.
    t.push_back(shownWhile(
        term("yoimiyatricks", "Tricks of the Trouble-Maker", material::red.primary,
             whenCharacter("10000049"),
             [](const V& v) { return static_cast<double>(2 * v.yoimiyatricksstack); }, {{pyro, 4}}),
        [](const V& v) { return v.yoimiyatricksstack != 0; }));
    t.push_back(term("yoimiyabonfires", "A Procession of Bonfires", material::amber.primary,
                     both(&V::yoimiyabonfiresOn, whenCharacter("10000049")), 25, {{pyro, 5}}));
    // An integer 15 until the four-piece set may add half points, then a real number.
    DamageTerm witch2 =
        term("witch2", "witch2", material::red[600], &V::witch2On,
             [](const V& v) {
                 // The stacks count only while the four-piece switch is on, so a leftover count
                 // does no harm when it is off. One, two and three stacks give 22.5, 30 and 37.5.
                 return 15.0 + (v.witch4On ? 7.5 * static_cast<double>(v.witchstack) : 0.0);
             },
             {{pyro, 8}});
    // The form follows the switch, not the value. Without it the whole form would also be used for
    // amounts such as 22.5 and lose the half point.
    witch2.term.formSwitch = FormSwitch{.when = &V::witch4On, .form = NumberForm::shortest};
    t.push_back(std::move(witch2));
    t.push_back(term("hutaolowhp", "Sanguine Rouge", material::amber.primary,
                     both(&V::lowhpOn, whenCharacter("10000046")), 33, {{pyro, 9}}));
    t.push_back(term("xianglingc6", "Condensed Pyronado", material::red[400],
                     both(&V::xianglingc6On, whenCharacter("10000023")), 15, {{pyro, 13}}));

    t.push_back(term("hod2", "HOD2", material::red[400], &V::heartofdepth2On, 15, {{hydro, 9}}));
    t.push_back(term("nymph2", "Nymph2", material::green[400], &V::nymph2On, 15, {{hydro, 10}}));
    // The steps grow from 4 to 5 to 6, so no single multiplier fits and the totals are listed
    // outright.
    t.push_back(term("nymph4", "Nymph4", material::green[600], &V::nymph4On,
                     [](const V& v) {
                         switch (v.nymphstack) {
                             case 1:
                                 return 4.0;
                             case 2:
                                 return 9.0;
                             case 3:
                                 return 15.0;
                             // Covers 0 and every count outside 1 to 3. This differs from
                             // byStacks, where such counts get the three-stack amount.
                             default:
                                 return 0.0;
                         }
                     },
                     {{hydro, 11}}));
    t.push_back(term("xingqiuraindrops", "Blades Amidst Raindrops", material::blue[400],
                     both(&V::xingqiuraindropsOn, whenCharacter("10000025")), 20, {{hydro, 12}}));
    t.push_back(term("kokomic6", "Kokomi(Constellation6)", material::blue[400],
                     both(&V::kokomic6On, whenCharacter("10000054")), 40, {{hydro, 13}}));

    t.push_back(
        term("blizzard2", "Blizzard2", material::blue[300], &V::blizzard2On, 15, {{cryo, 4}}));
    t.push_back(term("ganyuharmony", "Harmony between Heaven and Earth", material::amber.primary,
                     both(&V::ganyuharmonyOn, whenCharacter("10000037")), 20, {{cryo, 5}}));
    t.push_back(term("ayakakanten", "katen", material::blue.primary,
                     both(&V::ayakakantenOn, whenCharacter("10000002")), 18, {{cryo, 6}}));
    t.push_back(term("shenheburst", "Shenhe(burst)", material::blue.primary, &V::shenheqOn, 15,
                     {{cryo, 10}}));

    t.push_back(term("thunderbird2", "Thundering Fury 2 Set", material::purple[400],
                     &V::thunderbird2On, 15, {{electro, 4}}));
    // Only the distance from 100 percent energy recharge matters: 100 gives 0 and 250 gives 60.
    // The passive needs no switch, as the character id is its whole condition.
    t.push_back(term(
        "raidenenlightened", "Enlightened One", material::purple[400], whenCharacter("10000052"),
        [](const V& v) { return (v.totalERpercent - 100) * 0.4; }, {{electro, 7}},
        NumberForm::oneDecimal));
    t.push_back(term("yaec4", "Yae(Constellation4)", material::purple[400],
                     both(&V::yaec4On, whenCharacter("10000058")), 20, {{electro, 9}}));
    // Each stack is worth 10, so five give 50; with the switch on and no stacks the row adds 0.
    t.push_back(term("cynoc2", "Cyno(Constellation2)", material::purple[300],
                     both(&V::cynoc2On, whenCharacter("10000071")),
                     [](const V& v) { return static_cast<double>(10 * v.cynoc2stack); },
                     {{electro, 12}}));
    t.push_back(term("keqingc6", "Keqing(Constellation6)", material::purple[300],
                     both(&V::keqingc6On, whenCharacter("10000042")),
                     [](const V& v) { return static_cast<double>(6 * v.keqingc6stack); },
                     {{electro, 13}}));

    t.push_back(
        term("viridescent2", "VV2", material::green[300], &V::viridescent2On, 15, {{anemo, 6}}));
    t.push_back(
        term("desert2", "Desert2", material::lightBlue[300], &V::desert2On, 15, {{anemo, 7}}));
    // Looked up by the burst's talent level. The table's entries are not plain numbers, hence the
    // explicit conversion to double.
    t.push_back(term(
        "faruzanburst", "Faruzan(burst)", material::teal.primary, &V::faruzanqOn,
        [](const V& v) { return Variables::faruzanqlvtoratio.nearest(v.faruzanqlv).toDouble(); },
        {{anemo, 10}}, NumberForm::shortest));

    // Each stack is worth 6, so four give 24. The switch may be on with no stacks, in which case
    // the pass adds 0 and the line is hidden.
    t.push_back(shownWhile(
        term("husk4", "husk4", material::yellow[900], &V::husk4On,
             [](const V& v) { return static_cast<double>(6 * v.huskstack); }, {{geo, 6}}),
        [](const V& v) { return v.huskstack > 0; }));
    t.push_back(term("goroue3", "Gorou(skill:3 geo)", material::yellow[800], &V::goroue3On, 15,
                     {{geo, 7}}));
    t.push_back(term("archaic2", "Archaic2", material::brown[300], &V::archaic2On, 15, {{geo, 8}}));

    t.push_back(
        term("deepwood2", "Deepwood2", material::green[300], &V::deepwood2On, 15, {{dendro, 8}}));
    // The pass counts the switch for anyone; the panels show it for Tighnari only.
    t.push_back(shownWhile(term("tighnaric2", "Tighnari(Constellation2)", material::lightGreen[700],
                                &V::tighnaric2On, 20, {{dendro, 9}}),
                           whenCharacter("10000069")));
    // Each stack is worth 10, so three give 30.
    t.push_back(term("alhaithamc4", "Alhaitham(Constellation4)", material::green[900],
                     both(&V::alhaithamc4On, whenCharacter("10000078")),
                     [](const V& v) { return static_cast<double>(10 * v.alhaithamc4stack); },
                     {{dendro, 10}}));
    t.push_back(term("baizhufivefortunes", "Five Fortunes Forever", material::green[500],
                     both(&V::baizhufivefortunes2On, whenCharacter("10000082")), 25,
                     {{dendro, 11}}));
}

// The order of these calls, and of the rows inside each, is the order in which the pass adds.
// Because floating-point sums depend on order, moving a row can change the last digits of a total
// even when its amount is the same.
std::vector<DamageTerm> makeDamageBonusTerms() {
    std::vector<DamageTerm> t;
    attackKindTerms(t);
    allDamageTerms(t);
    everyElementTerms(t);
    oneElementTerms(t);
    return t;
}

}  // namespace

std::span<const DamageTerm> damageBonusTerms() {
    // Built once, on the first call, and never changed afterwards, so the returned span stays
    // valid for the rest of the program. Initialisation of a local static is thread-safe.
    static const std::vector<DamageTerm> terms = makeDamageBonusTerms();
    return terms;
}

void addDamageTerms(DamageTotals& totals, const EvalContext& context) {
    // Prepared from the table on the first call and reused. The table is complete before this
    // object is, so it is also destroyed after it.
    static const PassTerms pass(damageBonusTerms());
    // Conditions and amounts are evaluated against the context passed in, so the same static
    // objects serve every evaluation.
    pass.addTo(totals, context);
}

}  // namespace stat_terms
