// Every row of Cyno, Nahida, Keqing, Fischl, the Wanderer, Alhaitham, Dehya, Noelle, Jean, Baizhu
// and Lyney on the program's own build after a real calculation pass: at the default build, where
// many of their switches start on, and at a changed build with every switch and count turned.
// The expected rows are written out from the characters' row tables; damage values come from the
// damage formula called here, healing and shields from their own arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/skill_damage_model.h"
#include "core/formula/damage_formula.h"
#include "core/formula/helper.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"
#include "support/pass_fixture.h"
#include "support/skill_damage_cards.h"

namespace {

using namespace skill_damage_cards;

// Charged-attack labels get their ratio text from here, while the other talent ratios go through
// num. The two formatters are not interchangeable, because the checks compare whole label strings;
// a new expected row must use the one its row's label is built with.
std::string rounded(double value) {
    return util::twoDecimalRoundedText(value);
}

// "<key>:(<ratio>%)" (or `end` in place of "%)") of `ratio` % of ATK.
ExpRow plain(const std::string& key, double ratio, const std::string& element,
             const std::string& kind, const std::string& end = "%)") {
    // One ratio feeds both the label and the hit, so this helper only fits rows whose printed
    // percentage is the one that strikes. Rows where the two differ, such as Oz's summoning under
    // C2, which prints the talent ratio but strikes for 200 more, call hit directly.
    return hit(key + ":(" + num(ratio) + end, element, kind, ratio);
}

// Builds a row whose damage is the total of several hits. The label carries no ratio, since the
// hits have different ones, and each hit keeps its own sections, bonuses and reaction flag.
// AlhaithamMirrorsAndTheMirrorBonus confirms the total by adding one calcDMG result per strike.
ExpRow loop(std::string label, const std::string& element, const std::string& kind,
            std::vector<ExpHit> hits) {
    return {std::move(label), element, kind, std::move(hits), colours::black, true};
}

// The row's hits again with the factor k x multiplier / 100, in red, and, when given, other
// bonuses.
ExpRow amplified(const ExpRow& parent, const char* reaction, double k, double multiplier,
                 std::optional<std::vector<double>> bonuses = std::nullopt) {
    // Starting from a copy means element, kind, sections, bonuses and stand-alone crit values all
    // carry over to the variant. Only the label, its colour and the factor are replaced, so any
    // change to the parent row must be made before this is called.
    ExpRow row = parent;
    // The label prints the same product that scales the damage, only as a percentage. With k = 1.5
    // and a multiplier of 100 the label shows 150 with one decimal, and each hit gets the factor
    // 1.5 × 100 / 100 = 1.5.
    row.label = std::string(reaction) + ":(" + util::oneDecimalText(multiplier * k) + "%)";
    row.labelColour = colours::red500;
    for (ExpHit& h : row.hits) {
        h.factor = k * multiplier / 100;
        // No value and an empty list mean different things here. Without a value the hits keep the
        // parent's bonuses, as in Dehya's variants; an empty list wipes them, which is how Lyney's
        // variants lose the Ovation bonus.
        if (bonuses) h.bonuses = *bonuses;
    }
    return row;
}
// The multiplier is read from the global variables when this is called, not from a fixture copy.
// Expected rows must therefore be built after the last updateBuff, or the factor would belong to
// an earlier state of the build.
ExpRow vaporize(const ExpRow& parent, std::optional<std::vector<double>> bonuses = std::nullopt) {
    return amplified(parent, "Vaporize", 1.5, variables.vaporizemultiplier, std::move(bonuses));
}
// Takes no replacement bonuses because its callers, Dehya's skill and burst rows, keep the
// parent's bonuses in both variants. The constant is 2 where vaporize has 1.5, so at an equal
// multiplier of 100 the factors are 2 and 1.5.
ExpRow melt(const ExpRow& parent) {
    return amplified(parent, "Melt", 2, variables.meltmultiplier);
}

// Checks the card line by line; every damage row must come out above 0.
void expectCard(const Card& card, const Lines& lines) {
    expectCardLines(card, lines.list, [](const ExpRow&) { return true; });
}

// The three (or, without a burst card, two) cards against their expected lines.
void expectCards(const Lines& normal, const Lines& skill, const std::optional<Lines>& burst) {
    // The model is built from the same global variables the expected lines were just written from.
    // Nothing may change those variables between building the lines and this call, otherwise both
    // sides would describe different builds.
    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    std::vector<std::string> keys;
    // Comparing the whole key list fixes the order of the cards and catches an extra or absent
    // one, which the lookups by name below would not. The reactions card must be there for every
    // character, but its lines are not compared here.
    for (const Card& card : model.cards) keys.push_back(card.key);
    EXPECT_EQ(keys, burst ? (std::vector<std::string>{"normal", "skill", "burst", "reactions"})
                          : (std::vector<std::string>{"normal", "skill", "reactions"}));
    expectCard(cardNamed(model, "normal"), normal);
    expectCard(cardNamed(model, "skill"), skill);
    // An empty optional stands for a character who has no burst card at all, as with Cyno and
    // Nahida. That differs from passing empty Lines, which would still demand a card called burst.
    if (burst) expectCard(cardNamed(model, "burst"), *burst);
}

// Healing of ratio % of `stat` plus flat, raised by both healing bonuses, labelled with its value
// to two decimals, and the shield of the same, which no bonus raises.
ExpBar healing(const std::string& key, double ratio, double flat, double stat,
               const std::string& statText) {
    const Variables& v = variables;
    // Both bonuses are added into one factor, not multiplied with each other. With ratio 10, stat
    // 2000 and flat 100 the base is 10 / 100 × 2000 + 100 = 300; a healing bonus of 20 and an
    // incoming bonus of 30 give 300 × 1.5 = 450.
    const double value = (ratio / 100 * stat + flat) *
                         (1 + v.healingbonuspercent / 100 + v.incominghealingpercent / 100);
    // Only the leading number is the raised value. The bracket repeats the talent's ratio and flat
    // part as they stand before the bonuses, joined by statText, which must bring its own percent
    // and plus signs, for example "%DEF+".
    return {key + ":" + util::fixedText(value, 2) + "(" + num(ratio) + statText + num(flat) + ")",
            helper::barWidth(value, program::state().dmgScale()), colours::greenAccent400};
}
ExpBar shield(const std::string& key, double ratio, double flat, double stat,
              const std::string& statText) {
    // The same sum as in healing without the bonus factor: ratio 10, stat 2000 and flat 100 stay
    // at 300 whatever the healing bonuses are. The grey bar colour also tells the two kinds of bar
    // apart in the comparison.
    const double value = ratio / 100 * stat + flat;
    return {key + ":" + util::fixedText(value, 2) + "(" + num(ratio) + statText + num(flat) + ")",
            helper::barWidth(value, program::state().dmgScale()), colours::grey900};
}

// Most characters have a test at the default build and one at a changed build, both ending in the
// same expect function. The changed tests keep a fixed order: useCharacter, changeBuild, turn the
// switches, updateBuff, then compare. The comparison reads the global variables, so it has to come
// after the pass.
class MoreSkillDamageCharacters : public CharacterCardsTest {
  protected:
    // The raised build; the test runs the pass again for the switches it turned.
    static void changeBuild() { raiseBuild(); }
};

// A card's lines for a character whose first-card block follows the common gap and whose skill
// block follows both of the skill card's common gaps.
Lines afterGap() {
    // The gap takes the card's entry 0, so the character's own first entry is index 1. That is why
    // the tests below reach the normal attack tile with entries.at(1), while the same tile is
    // items.at(0) in the character's block.
    return Lines{}.gap();
}
Lines afterTwoGaps() {
    // The two gaps take entries 0 and 1 of the skill card, so a character's first skill row is
    // entry 2 and the third is entry 4. Burst cards have no such lead, and their first entry is
    // index 0.
    return Lines{}.gap().gap();
}

// ---------------------------------------------------------------------------------------------
// Cyno

void expectCyno() {
    // Wolf Swiftness picks the form, and nearly everything follows from it: the element, the
    // number of hits in the loop, which row carries " ×2", whether a fifth hit is listed and which
    // row opens the skill card. Nine Bows and Featherfall only add to that form.
    const Variables& v = variables;
    const bool wolf = v.cynowolfswiftnessOn;
    const bool emTerm = wolf && v.cynoninebowsOn;
    const std::string element = wolf ? "electro" : "physical";
    // A hit of his string: the EM term only under both switches, else no section at all.
    const auto stringHit = [&](double ratio, bool ignoresReaction = false) {
        ExpHit h = atkHit(ratio);
        // The EM part is a second section of the same hit, so ATK and EM are handed to one damage
        // calculation rather than two. The label does not mention it; only the damage value shows
        // whether it is there.
        if (emTerm) h.sections.emplace_back(150, "allEM");
        h.ignoreReaction = ignoresReaction;
        return h;
    };
    std::vector<ExpHit> hits;
    if (wolf) {
        // In the electro form the fourth hit is counted twice and the loop has six hits. The first
        // hit and the first of the two fourth hits take the reaction's bonus; the other four are
        // flagged to ignore it.
        hits = {stringHit(v.natk1hitDMG),       stringHit(v.natk2hitDMG, true),
                stringHit(v.natk3hitDMG, true), stringHit(v.natk4hitDMG),
                stringHit(v.natk4hitDMG, true), stringHit(v.natk5hitDMG, true)};
    } else {
        // In the physical form the third hit is counted twice, which makes five hits, and all of
        // them ignore the reaction's bonus. The fifth attack ratio has no place in this form,
        // neither in the loop nor among the rows.
        for (double r : {v.natk1hitDMG, v.natk2hitDMG, v.natk3hitDMG, v.natk3hitDMG, v.natk4hitDMG})
            hits.push_back(stringHit(r, true));
    }
    // The " ×2" is only text. The row holds a single hit, so its damage is that of one strike, and
    // the doubling counts only in the loop above. These single rows also leave ignoreReaction at
    // false, unlike most hits of the loop.
    const auto stringRow = [&](const std::string& key, double ratio, bool twice) {
        return ExpRow{key + ":(" + num(ratio) + "%" + (twice ? " ×2" : "") + ")",
                      element,
                      "normal",
                      {stringHit(ratio)}};
    };
    Lines normal = afterGap();
    normal.tile()
        .title(loop("Normal Attack Damage/per loop:", element, "normal", hits))
        .child(stringRow("1-Hit Damage", v.natk1hitDMG, false))
        .child(stringRow("2-Hit Damage", v.natk2hitDMG, false))
        .child(stringRow("3-Hit Damage", v.natk3hitDMG, !wolf))
        .child(stringRow("4-Hit Damage", v.natk4hitDMG, wolf));
    // The builder is picked up again after this condition because child rows are compared in
    // order: the fifth hit has to stand between the fourth and the charged attack, and must leave
    // no placeholder in the physical form.
    if (wolf) normal.child(stringRow("5-Hit Damage", v.natk5hitDMG, false));
    normal
        .child(hit("PhysicalCharged Attack Damage:(" + rounded(v.natkChargedAttackDMG) + "%)",
                   element, "charged", v.natkChargedAttackDMG))
        .child(plain("PhysicalPlunge Damage", v.natkPlungeDMG, element, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, element, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, element, "plunge"));

    Lines skill = afterTwoGaps();
    if (!wolf) {
        skill.row(plain("Secret Rite: Chasmic Soulfarer DMG", v.cynoChasmicSoulfarerDMG, "electro",
                        "skill"));
    } else {
        // The bonus list has one entry in both states, 35 with Featherfall and 0 without it. This
        // differs from Nahida's Tri-Karma row, where a bonus that does not hold is left out of the
        // list.
        skill.row(hit("Mortuary Rite DMG:(" + num(v.cynoMortuaryRiteDMG) + "%)", "electro", "skill",
                      v.cynoMortuaryRiteDMG, {v.cynofeatherfallOn ? 35.0 : 0.0}));
    }
    if (v.cynofeatherfallOn) {
        // The bolt strikes for a fixed 100 % of ATK, and Nine Bows adds 250 % of EM without
        // changing the label. Here the EM part depends on Nine Bows alone; Wolf Swiftness, which
        // the string hits also need, plays no part.
        ExpRow bolt = hit("Duststalker Bolt DMG:(100%)", "electro", "skill", 100);
        if (v.cynoninebowsOn) bolt.hits[0].sections.emplace_back(250, "allEM");
        skill.row(bolt);
    }
    expectCards(normal, skill, std::nullopt);
}

// The three assertions pin the starting switches. If a default changed, the test would stop there
// instead of quietly checking another branch of expectCyno, one that the changed-build test is
// meant to cover.
TEST_F(MoreSkillDamageCharacters, CynoAtTheDefaultBuild) {
    useCharacter("10000071");
    ASSERT_TRUE(variables.cynowolfswiftnessOn);
    ASSERT_TRUE(variables.cynoninebowsOn);
    ASSERT_TRUE(variables.cynofeatherfallOn);
    expectCyno();
}

TEST_F(MoreSkillDamageCharacters, CynoWithEverySwitchTurnedAtAChangedBuild) {
    useCharacter("10000071");
    changeBuild();
    variables.cynowolfswiftnessOn = false;
    variables.cynoninebowsOn = false;
    variables.cynofeatherfallOn = false;
    program::state().updateBuff();
    // Checked after the pass on purpose: it shows that updateBuff left the switch as the test set
    // it. Without this the comparison could succeed on the default form, since expectCyno follows
    // whatever the variables say.
    ASSERT_FALSE(variables.cynowolfswiftnessOn);
    expectCyno();
}

// Each form of his loop: its hits, which take the reaction's bonus, and where " ×2" stands; the
// EM term joins the electro form only under Nine Bows. Featherfall alone moves the Mortuary Rite's
// bonus (one entry, 0 without it).
TEST_F(MoreSkillDamageCharacters, CynoFormsMoveHitsReactionsLabelsAndTheEmTerm) {
    // expectCyno works out its rows from the same switches it tests. This test instead writes each
    // form's outcome down as constants, so a mistake made in both the rows and the helper would
    // still show.
    useCharacter("10000071");
    struct Case {
        bool wolf;
        bool nineBows;
        std::size_t hits;
        std::vector<bool> takesReaction;
        bool emTerm;
        const char* threeHitEnd;
        const char* fourHitEnd;
    };
    const std::vector<Case> cases{
        {true, true, 6, {true, false, false, true, false, false}, true, "%)", "% ×2)"},
        {true, false, 6, {true, false, false, true, false, false}, false, "%)", "% ×2)"},
        {false, true, 5, {false, false, false, false, false}, false, "% ×2)", "%)"},
    };
    // Working on a copy lets the cases flip switches without touching the global build or running
    // the pass again. Values that the pass derives stay as they were; only what the rows read
    // directly from the fixture follows the change.
    Variables fixture = variables;
    // The context is created once, before the loop changes the fixture. The checks therefore
    // depend on it referring to the fixture and not holding a copy; each case's switches must be
    // visible through this one object.
    const EvalContext context{fixture, program::state()};
    const auto& blocks = allCharacterBlocks();
    const auto block = std::find_if(blocks.begin(), blocks.end(), [](const CharacterBlock& b) {
        return b.characterId == "10000071" && b.slot == CardSlot::normalAttack;
    });
    ASSERT_NE(block, blocks.end());
    // Indices into a block count its own items as declared, without the card's common gap, so the
    // tile is at 0 here and at entries.at(1) in the built card further down.
    const auto& loopRow = std::get<SummedRow>(std::get<Tile>(block->items.at(0)).title.at(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wolf) + std::to_string(c.nineBows));
        fixture.cynowolfswiftnessOn = c.wolf;
        fixture.cynoninebowsOn = c.nineBows;
        std::vector<bool> takesReaction;
        for (const Hit& h : loopRow.hits) {
            // The row declares the hits of both forms side by side, and a condition on each
            // decides which ones count. Skipping the absent ones leaves six for the electro form
            // and five for the physical form.
            if (!h.present(context)) continue;
            takesReaction.push_back(!h.ignoreReaction);
            std::size_t sections = 0;
            for (const Section& s : h.sections) sections += s.present(context) ? 1 : 0;
            // The ATK section is there in each case, so the count is 1 without the EM part and 2
            // with it. The case with Nine Bows on and Wolf Swiftness off expects 1, which proves
            // that both switches are needed.
            EXPECT_EQ(sections, c.emTerm ? 2U : 1U);
        }
        EXPECT_EQ(takesReaction.size(), c.hits);
        EXPECT_EQ(takesReaction, c.takesReaction);

        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "normal").entries.at(1));
        // A tile's child rows sit at even indices with another entry between neighbours: the first
        // hit is at 0, the second at 2, the third at 4 and the fourth at 6.
        EXPECT_EQ(labelString(std::get<EvaluatedRow>(tile.children.at(4)).label),
                  "3-Hit Damage:(" + num(fixture.natk3hitDMG) + c.threeHitEnd);
        EXPECT_EQ(labelString(std::get<EvaluatedRow>(tile.children.at(6)).label),
                  "4-Hit Damage:(" + num(fixture.natk4hitDMG) + c.fourHitEnd);
    }

    const auto skillBlock = std::find_if(blocks.begin(), blocks.end(), [](const CharacterBlock& b) {
        return b.characterId == "10000071" && b.slot == CardSlot::skill;
    });
    // The last case above left Wolf Swiftness off, when this row is not shown on the card. Reading
    // its bonus from the declaration avoids having to build a card for it, and item 1 counts
    // declared rows, not visible ones.
    const auto& mortuary = std::get<SingleHitRow>(std::get<Row>(skillBlock->items.at(1)));
    for (bool featherfall : {false, true}) {
        fixture.cynofeatherfallOn = featherfall;
        ASSERT_EQ(mortuary.bonuses.size(), 1U);
        EXPECT_TRUE(mortuary.bonuses[0].present(context));
        EXPECT_EQ(mortuary.bonuses[0].value(context), featherfall ? 35 : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Nahida

// The Tri-Karma bonuses [h, e] that hold for the build, and the crit rate c.
std::vector<double> triKarmaBonuses(const Variables& v) {
    // The order is part of the result: the pyro bonus comes first, then the one from mastery, and
    // the test below compares entry by entry. A pyro count other than 1 or 2 adds nothing, even
    // while Illusory Heart is on.
    std::vector<double> bonuses;
    if (v.nahidaillusoryheartOn && v.nahidapyronum == 1)
        bonuses.push_back(v.nahidaIllusoryHeart1PyroDMGBonus);
    if (v.nahidaillusoryheartOn && v.nahidapyronum == 2)
        bonuses.push_back(v.nahidaIllusoryHeart2PyroDMGBonus);
    // The cast comes before the subtraction and makes the result a double. At 300 EM the excess is
    // 100 and the bonus 10; at 1000 it is exactly 80; at 1500 it would be 130 and is held at 80.
    // At 200 or below no entry is added.
    const double above = static_cast<double>(v.totalEM) - 200;
    if (above > 0) bonuses.push_back(above * 0.1 > 80 ? 80 : above * 0.1);
    return bonuses;
}
// Follows the same excess over 200 EM as the damage bonus, at 0.03 per point: 300 EM gives 3, 1000
// gives 24, and 1500 would give 39 but stops at 24. Unlike the bonus it is a single number, so 0
// stands for no effect.
double triKarmaCritRate(const Variables& v) {
    const double above = static_cast<double>(v.totalEM) - 200;
    if (above <= 0) return 0;
    return above * 0.03 > 24 ? 24 : above * 0.03;
}

void expectNahida() {
    const Variables& v = variables;
    Lines normal = afterGap();
    normal.tile()
        .title(hit("Charged Attack Damage:(" + rounded(v.natkChargedAttackDMG) + "%)", "dendro",
                   "charged", v.natkChargedAttackDMG))
        .child(plain("1-Hit Damage", v.natk1hitDMG, "dendro", "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "dendro", "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "dendro", "normal"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "dendro", "normal"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "dendro", "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "dendro", "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "dendro", "plunge"));

    // Both Tri-Karma rows share this lambda, so the C6 row takes exactly the same bonuses and crit
    // rate as the talent row and differs only in label and ratios. The designated fields must stay
    // in their declared order for C++ to accept them.
    const auto triKarma = [&](std::string label, double atkRatio, double emRatio) {
        return ExpRow{std::move(label),
                      "dendro",
                      "skill",
                      {ExpHit{.sections = {BaseSectionItem(atkRatio, "allatk"),
                                           BaseSectionItem(emRatio, "allEM")},
                              .bonuses = triKarmaBonuses(v),
                              .alonebonusCR = triKarmaCritRate(v)}}};
    };
    Lines skill = afterTwoGaps();
    skill
        .row(plain("All Schemes to Know Press DMG", v.nahidaAllSchemestoKnowPressDMG, "dendro",
                   "skill"))
        .row(plain("All Schemes to Know Hold DMG", v.nahidaAllSchemestoKnowHoldDMG, "dendro",
                   "skill"))
        .row(triKarma("Tri-Karma Purification DMG:(" + num(v.nahidaTriKarmaPurificationATKDMG) +
                          "%ATK+" + num(v.nahidaTriKarmaPurificationEMDMG) + "%EM)",
                      v.nahidaTriKarmaPurificationATKDMG, v.nahidaTriKarmaPurificationEMDMG));
    // These ratios are constants, 200 % of ATK and 400 % of EM, in the label as well as in the
    // hit. They do not move with the talent values that the row above reads.
    if (v.nahidac6On) {
        skill.row(
            triKarma("Tri-Karma Purification: Karmic Oblivion DMG:(200%ATK+400%EM)", 200, 400));
    }
    expectCards(normal, skill, std::nullopt);
}

TEST_F(MoreSkillDamageCharacters, NahidaAtTheDefaultBuild) {
    useCharacter("10000073");
    ASSERT_TRUE(variables.nahidaillusoryheartOn);
    ASSERT_EQ(variables.nahidapyronum, 0);
    ASSERT_FALSE(variables.nahidac6On);
    expectNahida();
}

// Two pyro members are set while Illusory Heart is off. No pyro bonus may appear then, so this
// build shows that the switch gates the count, and at the same time brings in the C6 row.
TEST_F(MoreSkillDamageCharacters, NahidaWithEverySwitchTurnedAtAChangedBuild) {
    useCharacter("10000073");
    changeBuild();
    variables.nahidaillusoryheartOn = false;
    variables.nahidapyronum = 2;
    variables.nahidac6On = true;
    program::state().updateBuff();
    ASSERT_TRUE(variables.nahidac6On);
    ASSERT_EQ(variables.nahidapyronum, 2);
    expectNahida();
}

// The Tri-Karma bonuses: h for one or two pyro members while Illusory Heart is on, e above 200 EM
// (at most 80), each left out rather than passed as 0; the crit rate 0 at 200 EM, at most 24.
TEST_F(MoreSkillDamageCharacters, NahidaTriKarmaBonusesFollowMasteryAndThePyroCount) {
    useCharacter("10000073");
    Variables fixture = variables;
    const double h1 = fixture.nahidaIllusoryHeart1PyroDMGBonus;
    const double h2 = fixture.nahidaIllusoryHeart2PyroDMGBonus;
    ASSERT_GT(h1, 0);
    // The two talent values must differ, and in this direction, or the cases below could not tell
    // a row that uses the value for one member from one that uses the value for two.
    ASSERT_GT(h2, h1);
    struct Case {
        std::int64_t em;
        bool illusoryHeart;
        std::int64_t pyro;
        std::vector<double> bonuses;
        double critRate;
    };
    // Each limit is approached from both sides. 200 EM gives neither bonus nor crit rate, 1000
    // reaches both caps exactly and 1500 goes past them. The case with 150 EM and one pyro member
    // shows that the pyro bonus does not depend on mastery.
    const std::vector<Case> cases{
        {200, true, 0, {}, 0},         {1000, true, 0, {80}, 24},   {1500, true, 0, {80}, 24},
        {1000, true, 1, {h1, 80}, 24}, {300, true, 2, {h2, 10}, 3}, {1000, false, 2, {80}, 24},
        {150, true, 1, {h1}, 0},
    };
    const auto& blocks = allCharacterBlocks();
    const auto block = std::find_if(blocks.begin(), blocks.end(), [](const CharacterBlock& b) {
        return b.characterId == "10000073" && b.slot == CardSlot::skill;
    });
    ASSERT_NE(block, blocks.end());
    // Item 2 is the talent's Tri-Karma row, after the press and hold rows. The same row is entry 4
    // of the built card, because the two common gaps come before it.
    const auto& row = std::get<SingleHitRow>(std::get<Row>(block->items.at(2)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.em) + " " + std::to_string(c.pyro));
        fixture.totalEM = c.em;
        fixture.nahidaillusoryheartOn = c.illusoryHeart;
        fixture.nahidapyronum = c.pyro;
        const EvalContext context{fixture, program::state()};
        std::vector<double> passed;
        for (const Bonus& b : row.bonuses) {
            if (b.present(context)) passed.push_back(b.value(context));
        }
        // This has to stop the test on a mismatch, because the loop after it uses the index of the
        // passed list to read the case's list.
        ASSERT_EQ(passed.size(), c.bonuses.size());
        for (std::size_t i = 0; i < passed.size(); ++i) EXPECT_DOUBLE_EQ(passed[i], c.bonuses[i]);
        EXPECT_DOUBLE_EQ(row.options.alonebonusCR(context), c.critRate);

        const SkillDamageModel model = buildSkillDamageModel(context);
        const auto& shown = std::get<EvaluatedRow>(cardNamed(model, "skill").entries.at(4));
        const std::vector<BaseSectionItem> sections{
            BaseSectionItem(fixture.nahidaTriKarmaPurificationATKDMG, "allatk"),
            BaseSectionItem(fixture.nahidaTriKarmaPurificationEMDMG, "allEM")};
        // Checks the finished row as well as its parts: the shown value at index 1 must equal a
        // direct "exp" calculation with the bonuses and crit rate written out in the case, not
        // with those the row computed.
        EXPECT_DOUBLE_EQ(shown.damage->values[1],
                         helper::calcDMG(fixture, program::state(), sections, c.bonuses, "dendro",
                                         "skill", "exp", {.alonebonusCR = c.critRate}));
    }
}

// ---------------------------------------------------------------------------------------------
// Keqing

void expectKeqing() {
    // Only the normal attack card follows the infusion switch; skill and burst rows stay electro
    // in both builds. The first constellation adds its row at the end of the skill card with a
    // constant 50 % ratio.
    const Variables& v = variables;
    const std::string element = v.keqingelectroinfusionOn ? "electro" : "physical";
    Lines normal = afterGap();
    normal.tile()
        .title(hit("Charged Attack Damage:(" + rounded(v.natkChargedAttackDMG) + "%)", element,
                   "charged", v.natkChargedAttackDMG))
        .child(plain("1-Hit Damage", v.natk1hitDMG, element, "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, element, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, element, "normal"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, element, "normal"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, element, "normal"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, element, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, element, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, element, "plunge"));

    Lines skill = afterTwoGaps();
    skill.row(plain("Lightning Stiletto DMG", v.keqingLightningStilettoDMG, "electro", "skill"))
        .row(plain("Stellar Restoration Slashing DMG", v.keqingStellarRestorationSlashingDMG,
                   "electro", "skill"))
        .row(plain("Thunderclap Slash DMG", v.keqingThunderclapSlashDMG, "electro", "skill"));
    if (v.keqingc1On) skill.row(hit("AoE Electro DMG:(50%)", "electro", "skill", 50));

    // Ten strikes; the 1st, 4th, 7th and 10th take the reaction's bonus.
    std::vector<ExpHit> strikes;
    // The ten strikes use three ratios: the first, then eight consecutive slashes, then the last.
    // The loop counts from 1, so the strikes that take the reaction's bonus are those that leave 1
    // when divided by 3, namely 1, 4, 7 and 10.
    for (int s = 1; s <= 10; ++s) {
        double ratio = v.keqingStarwardSwordConsecutiveSlashDMG;
        if (s == 1) ratio = v.keqingStarwardSwordFirstAttackDMG;
        if (s == 10) ratio = v.keqingStarwardSwordLastAttackDMG;
        ExpHit h = atkHit(ratio);
        h.ignoreReaction = s != 1 && s != 4 && s != 7 && s != 10;
        strikes.push_back(h);
    }
    Lines burst;
    burst.tile(true)
        .title(loop("Starward Sword whole DMG:", "electro", "burst", strikes))
        .child(plain("Starward Sword First Attack DMG", v.keqingStarwardSwordFirstAttackDMG,
                     "electro", "burst"))
        .child(plain("Starward Sword Consecutive Slash DMG",
                     v.keqingStarwardSwordConsecutiveSlashDMG, "electro", "burst"))
        .child(plain("Starward Sword Last Attack DMG", v.keqingStarwardSwordLastAttackDMG,
                     "electro", "burst"));
    expectCards(normal, skill, burst);
}

TEST_F(MoreSkillDamageCharacters, KeqingAtTheDefaultBuild) {
    useCharacter("10000042");
    ASSERT_TRUE(variables.keqingelectroinfusionOn);
    ASSERT_FALSE(variables.keqingc1On);
    expectKeqing();
}

// Turns both switches against their defaults at once: the attack rows go back to physical while
// the row of the first constellation appears. Neither switch affects the burst, which here only
// sees the raised build.
TEST_F(MoreSkillDamageCharacters, KeqingWithEverySwitchTurnedAtAChangedBuild) {
    useCharacter("10000042");
    changeBuild();
    variables.keqingelectroinfusionOn = false;
    variables.keqingc1On = true;
    program::state().updateBuff();
    ASSERT_TRUE(variables.keqingc1On);
    expectKeqing();
}

// ---------------------------------------------------------------------------------------------
// Fischl

void expectFischl() {
    // The attack rows are physical, apart from the charged aimed shot, which closes the tile as
    // electro. The constellation rows stand outside the tile, and each optional row has its own
    // switch, so the order of these calls is the order the cards must show.
    const Variables& v = variables;
    Lines normal = afterGap();
    normal.tile()
        .title(loop("Normal Attack Damage/per loop:", "physical", "normal",
                    {atkHit(v.natk1hitDMG), atkHit(v.natk2hitDMG), atkHit(v.natk3hitDMG),
                     atkHit(v.natk4hitDMG), atkHit(v.natk5hitDMG)}))
        .child(plain("1-Hit Damage", v.natk1hitDMG, "physical", "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "physical", "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "physical", "normal"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "physical", "normal"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, "physical", "normal"))
        .child(plain("Aim Shoot Damage", v.natkAimShootDMG, "physical", "normal"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "physical", "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "physical", "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "physical", "plunge"))
        .child(plain("Charged Aim Shoot Damage", v.fischlChargedAimShootDMG, "electro", "charged"));
    if (v.fischlc1On)
        normal.row(hit("Raven eyes Joint attack DMG:(22%)", "physical", "normal", 22));

    Lines skill = afterTwoGaps();
    skill.row(plain("Oz’s ATK DMG", v.fischlOzATKDMG, "electro", "skill"))
        .row(hit("Oz’s Summoning DMG:(" + num(v.fischlOzSummoningDMG) + "%)", "electro", "skill",
                 v.fischlOzSummoningDMG + (v.fischlc2On ? 200 : 0)));
    if (v.fischlstellarpredatorOn) {
        skill.row(hit("Stellar Predator DMG:(152.7%Charged Aim Shoot Damage)", "electro", "skill",
                      v.fischlChargedAimShootDMG * 152.7 / 100));
    }
    if (v.fischlsinfulhexOn)
        skill.row(hit("Undone Be Thy Sinful Hex DMG:(80%)", "electro", "skill", 80));
    if (v.fischlc6On) skill.row(hit("Oz’s Joint attack DMG:(30%)", "electro", "skill", 30));

    Lines burst;
    burst.row(plain("Falling Thunder DMG", v.fischlFallingThunderDMG, "electro", "burst"));
    if (v.fischlc4On) burst.row(hit("Additional DMG:(222%)", "electro", "burst", 222));
    expectCards(normal, skill, burst);
}

TEST_F(MoreSkillDamageCharacters, FischlAtTheDefaultBuild) {
    useCharacter("10000031");
    // Pointers to members let one loop cover the six switches. All are on by default, so this test
    // sees every optional row and the changed build, which turns them off, sees none of them.
    for (bool Variables::*flag :
         {&Variables::fischlc1On, &Variables::fischlc2On, &Variables::fischlstellarpredatorOn,
          &Variables::fischlsinfulhexOn, &Variables::fischlc4On, &Variables::fischlc6On}) {
        ASSERT_TRUE(variables.*flag);
    }
    expectFischl();
}

TEST_F(MoreSkillDamageCharacters, FischlWithEverySwitchTurnedAtAChangedBuild) {
    useCharacter("10000031");
    changeBuild();
    for (bool Variables::*flag :
         {&Variables::fischlc1On, &Variables::fischlc2On, &Variables::fischlstellarpredatorOn,
          &Variables::fischlsinfulhexOn, &Variables::fischlc4On, &Variables::fischlc6On}) {
        variables.*flag = false;
    }
    program::state().updateBuff();
    ASSERT_FALSE(variables.fischlc2On);
    expectFischl();
}

// Stellar Predator strikes for 152.7 % of the charged aimed shot's ratio; Oz's summoning takes
// 200 more under C2 while its label keeps the talent ratio.
TEST_F(MoreSkillDamageCharacters, FischlStellarPredatorAndOzSummoningRatios) {
    useCharacter("10000031");
    struct Case {
        double charged;
        double stellarRatio;
        bool c2;
        double summoningExtra;
    };
    // The second case has the charged shot at 100, so the expected ratio is the factor itself. It
    // also turns C2 off, and the summoning strike falls back to the talent ratio.
    const std::vector<Case> cases{{200, 305.4, true, 200}, {100, 152.7, false, 0}};
    Variables fixture = variables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charged);
        fixture.fischlChargedAimShootDMG = c.charged;
        fixture.fischlc2On = c.c2;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const Card& skill = cardNamed(model, "skill");
        // After the two gaps and Oz's attack at entry 2, the summoning row is entry 3 and Stellar
        // Predator entry 4. The latter relies on its switch being on in the default build, since
        // without the row a later one would move up to that index.
        const auto& summoning = std::get<EvaluatedRow>(skill.entries.at(3));
        const auto& stellar = std::get<EvaluatedRow>(skill.entries.at(4));
        EXPECT_EQ(labelString(summoning.label),
                  "Oz’s Summoning DMG:(" + num(fixture.fischlOzSummoningDMG) + "%)");
        EXPECT_EQ(labelString(stellar.label),
                  "Stellar Predator DMG:(152.7%Charged Aim Shoot Damage)");
        // Captures the fixture by reference and is called within the same case, so both expected
        // values use the fixture's current state. Only the ratio varies between the two calls.
        const auto electroSkill = [&](double ratio) {
            const std::vector<BaseSectionItem> sections{BaseSectionItem(ratio, "allatk")};
            return helper::calcDMG(fixture, program::state(), sections, {}, "electro", "skill",
                                   "exp", {});
        };
        EXPECT_DOUBLE_EQ(stellar.damage->values[1], electroSkill(c.stellarRatio));
        EXPECT_DOUBLE_EQ(summoning.damage->values[1],
                         electroSkill(fixture.fischlOzSummoningDMG + c.summoningExtra));
    }
}

// ---------------------------------------------------------------------------------------------
// The Wanderer

void expectWanderer() {
    const Variables& v = variables;
    Lines normal = afterGap();
    normal.tile()
        .title(hit("Charged Attack Damage:(" + rounded(v.natkChargedAttackDMG) + "%)", "anemo",
                   "charged", v.natkChargedAttackDMG))
        .child(plain("1-Hit Damage", v.natk1hitDMG, "anemo", "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "anemo", "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "anemo", "normal", "% ×2)"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "anemo", "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "anemo", "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "anemo", "plunge"));

    // These two values are percentages of another attack's percentage, not of ATK. They are
    // printed as they are, but have to be multiplied with the attack's ratio before they can be
    // used in a hit.
    const double k = v.wandererKuugoFushoudanDMG;
    const double t = v.wandererKuugoToufukaiDMG;
    // The striking ratio is the attack's ratio times k / 100: an attack of 80 % with k = 130
    // strikes for 104 % of ATK. The caller passes the label's ending because the third hit adds
    // "×2" there, while the row still holds one hit.
    const auto kuugo = [&](const std::string& n, double attack, const char* end) {
        return hit("Kuugo: Fushoudan " + n + "-Hit DMG:(" + num(k) + "%" + n + "-Hit Damage" + end,
                   "anemo", "normal", attack * k / 100);
    };
    // Takes 40 % of the already scaled Kuugo hit, not of the plain attack: 80 × 130 / 100 = 104,
    // and 104 × 0.4 = 41.6 % of ATK. The label names the share and leaves out the resulting ratio.
    const auto additional = [&](const std::string& n, double attack) {
        return hit("Kuugo: Fushoudan " + n + "-Hit additional DMG:(40%Base Damage)", "anemo",
                   "normal", attack * k / 100 * 0.4);
    };
    Lines skill = afterTwoGaps();
    skill
        .row(plain("Hanega: Song of the Wind DMG", v.wandererHanegaSongoftheWindDMG, "anemo",
                   "skill"))
        .row(kuugo("1", v.natk1hitDMG, ")"))
        .row(kuugo("2", v.natk2hitDMG, ")"))
        .row(kuugo("3", v.natk3hitDMG, "×2)"));
    if (v.wandererc6On) {
        skill.row(additional("1", v.natk1hitDMG))
            .row(additional("2", v.natk2hitDMG))
            .row(additional("3", v.natk3hitDMG));
    }
    // This row stands on the skill card but is counted as a charged attack, just as the Kuugo hits
    // above are counted as normal attacks. The kind is what the damage formula is given, so it
    // must not be taken from the card.
    skill.row(hit("Kuugo: Toufukai DMG:(" + num(t) + "%Charged Attack Damage)", "anemo", "charged",
                  v.natkChargedAttackDMG * t / 100));
    if (v.wanderergalesOn) {
        // The first constellation replaces the ratio, 60 instead of 35, and does not add to it.
        // The cast to int keeps decimals out of the label, which reads "60% ×4" or "35% ×4", and
        // the hit stands for one of the four arrows.
        const double arrow = v.wandererc1On ? 60 : 35;
        skill.row(hit("Wind arrow DMG:(" + std::to_string(static_cast<int>(arrow)) + "% ×4)",
                      "anemo", "other", arrow));
    }

    // Whether the entry exists depends on the switch alone, not on the stacks. With C2 on and no
    // stacks the list is {0}, with 37 stacks it is {148}, and with C2 off it is empty.
    std::vector<double> burstBonus;
    if (v.wandererc2On) burstBonus.push_back(4.0 * static_cast<double>(v.wandererc2stack));
    Lines burst;
    burst.row(hit("Kyougen: Five Ceremonial Plays DMG:(" +
                      num(v.wandererKyougenFiveCeremonialPlaysDMG) + "% ×5)",
                  "anemo", "burst", v.wandererKyougenFiveCeremonialPlaysDMG, burstBonus));
    expectCards(normal, skill, burst);
}

TEST_F(MoreSkillDamageCharacters, TheWandererAtTheDefaultBuild) {
    useCharacter("10000075");
    ASSERT_TRUE(variables.wanderergalesOn);
    ASSERT_FALSE(variables.wandererc1On);
    ASSERT_FALSE(variables.wandererc2On);
    ASSERT_FALSE(variables.wandererc6On);
    ASSERT_GT(variables.wandererKuugoFushoudanDMG, 0);
    expectWanderer();
}

TEST_F(MoreSkillDamageCharacters, TheWandererWithEverySwitchTurnedAtAChangedBuild) {
    useCharacter("10000075");
    changeBuild();
    variables.wanderergalesOn = true;  // kept on so the raised arrow shows
    variables.wandererc1On = true;
    variables.wandererc2On = true;
    variables.wandererc2stack = 37;
    variables.wandererc6On = true;
    program::state().updateBuff();
    ASSERT_EQ(variables.wandererc2stack, 37);
    expectWanderer();
    // A second comparison in the same test removes only the wind arrow row. The constellations and
    // the raised build stay as set, so it also shows that the row is governed by this switch and
    // not by C1, which is still on.
    variables.wanderergalesOn = false;
    program::state().updateBuff();
    expectWanderer();
}

// Kuugo hits scale the attack's ratio by the skill's talent; the burst bonus stands only while
// the second constellation is on (4 per stack), and is no entry at all otherwise.
TEST_F(MoreSkillDamageCharacters, TheWandererKuugoRatiosAndBurstBonus) {
    useCharacter("10000075");
    Variables fixture = variables;
    // Round ratios are set so that the expected numbers can be followed by hand. C6 must be on as
    // well, or the additional rows would be absent and entry 6 would not be the one that is meant.
    fixture.natk1hitDMG = 80;
    fixture.wandererKuugoFushoudanDMG = 130;
    fixture.wandererc6On = true;
    const auto anemo = [&](double ratio, const char* kind, std::vector<double> bonuses = {}) {
        const std::vector<BaseSectionItem> sections{BaseSectionItem(ratio, "allatk")};
        return helper::calcDMG(fixture, program::state(), sections, bonuses, "anemo", kind, "exp",
                               {});
    };
    {
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const Card& skill = cardNamed(model, "skill");
        // Behind the two gaps come the Hanega row at 2, the three Kuugo hits at 3 to 5 and their
        // additional hits from 6 on, so entries 3 and 6 belong to the same first attack.
        const auto& first = std::get<EvaluatedRow>(skill.entries.at(3));
        const auto& additional = std::get<EvaluatedRow>(skill.entries.at(6));
        EXPECT_EQ(labelString(first.label), "Kuugo: Fushoudan 1-Hit DMG:(130.0%1-Hit Damage)");
        EXPECT_DOUBLE_EQ(first.damage->values[1], anemo(104, "normal"));
        EXPECT_DOUBLE_EQ(additional.damage->values[1], anemo(41.6, "normal"));
    }

    struct Case {
        bool c2;
        std::int64_t stacks;
        std::vector<double> bonuses;
    };
    // The middle case separates an entry of 0 from no entry: C2 on without stacks must pass
    // exactly one bonus, while C2 off must pass none even though 50 stacks are set.
    const std::vector<Case> cases{{false, 50, {}}, {true, 0, {0}}, {true, 50, {200}}};
    const auto& blocks = allCharacterBlocks();
    const auto block = std::find_if(blocks.begin(), blocks.end(), [](const CharacterBlock& b) {
        return b.characterId == "10000075" && b.slot == CardSlot::burst;
    });
    ASSERT_NE(block, blocks.end());
    const auto& row = std::get<SingleHitRow>(std::get<Row>(block->items.at(0)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.c2) + " " + std::to_string(c.stacks));
        fixture.wandererc2On = c.c2;
        fixture.wandererc2stack = c.stacks;
        const EvalContext context{fixture, program::state()};
        std::vector<double> passed;
        for (const Bonus& b : row.bonuses) {
            if (b.present(context)) passed.push_back(b.value(context));
        }
        // Exact comparison works here because 4 per stack times a whole number of stacks is
        // represented without rounding, for example 4 × 50 = 200.
        EXPECT_EQ(passed, c.bonuses);
        const SkillDamageModel model = buildSkillDamageModel(context);
        const auto& shown = std::get<EvaluatedRow>(cardNamed(model, "burst").entries.at(0));
        EXPECT_DOUBLE_EQ(shown.damage->values[1],
                         anemo(fixture.wandererKyougenFiveCeremonialPlaysDMG, "burst", c.bonuses));
    }
}

// ---------------------------------------------------------------------------------------------
// Alhaitham

void expectAlhaitham() {
    // The mirror count is the one input that shapes all three cards. It decides the element of the
    // attacks, whether the projection row exists and how many strikes the burst's whole damage
    // adds up.
    const Variables& v = variables;
    const std::int64_t mirrors = v.alhaithammirrornum;
    const std::string element = mirrors > 0 ? "dendro" : "physical";
    Lines normal = afterGap();
    normal.tile()
        .title(hit("Charged Attack Damage:(" + rounded(v.natkChargedAttackDMG) + "% ×2)", element,
                   "charged", v.natkChargedAttackDMG))
        .child(plain("1-Hit Damage", v.natk1hitDMG, element, "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, element, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, element, "normal", "% ×2)"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, element, "normal"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, element, "normal"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, element, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, element, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, element, "plunge"));

    // A tenth of EM with a ceiling of 100: 350 EM gives 35, and 1200 EM would give 120 but stays
    // at 100. It does not depend on the mirror count, so the burst rows carry it even with no
    // mirrors.
    const double m = std::min(static_cast<double>(v.totalEM) * 0.1, 100.0);
    // ATK and EM are two sections of one hit. The bonuses are an argument because the rush row
    // takes none, while the projection and the burst hits each take the mirror bonus.
    const auto twoStat = [&](double atkRatio, double emRatio, std::vector<double> bonuses) {
        return ExpHit{
            .sections = {BaseSectionItem(atkRatio, "allatk"), BaseSectionItem(emRatio, "allEM")},
            .bonuses = std::move(bonuses)};
    };
    Lines skill = afterTwoGaps();
    skill.row({"Universality: An Elaboration on Form Rush DMG:(" + num(v.alhaithamRushATKDMG) +
                   "%ATK + " + num(v.alhaithamRushEMDMG) + "%EM)",
               "dendro",
               "skill",
               {twoStat(v.alhaithamRushATKDMG, v.alhaithamRushEMDMG, {})}});
    if (mirrors > 0) {
        // The count after the sign is the integer itself, so it prints without decimals. It is
        // only shown: the row has one hit, whose damage is that of a single projection.
        skill.row(
            {"Mirror Projection DMG:(" + num(v.alhaithamMirrorProjectionATKDMG) + "%ATK + " +
                 num(v.alhaithamMirrorProjectionEMDMG) + "%EM)×" + std::to_string(mirrors),
             "dendro",
             "skill",
             {twoStat(v.alhaithamMirrorProjectionATKDMG, v.alhaithamMirrorProjectionEMDMG, {m})}});
    }

    const double a = v.alhaithamParticularFieldATKDMG;
    const double e = v.alhaithamParticularFieldEMDMG;
    std::vector<ExpHit> strikes;
    // Four strikes with no mirrors and two more for each mirror: 4 for none, 6 for one, 10 for
    // three. Counting starts at 0, so strikes 0, 3, 6 and 9 take the reaction's bonus and the
    // others ignore it.
    for (std::int64_t s = 0; s < 4 + 2 * mirrors; ++s) {
        ExpHit h = twoStat(a, e, {m});
        h.ignoreReaction = s % 3 != 0;
        strikes.push_back(h);
    }
    Lines burst;
    burst
        .row({"Particular Field: Fetters of Phenomena Single Instance DMG:(" + num(a) + "%ATK + " +
                  num(e) + "%)",
              "dendro",
              "burst",
              {twoStat(a, e, {m})}})
        .row(loop("Particular Field: Fetters of Phenomena whole DMG:", "dendro", "burst", strikes));
    expectCards(normal, skill, burst);
}

TEST_F(MoreSkillDamageCharacters, AlhaithamAtTheDefaultBuild) {
    useCharacter("10000078");
    ASSERT_EQ(variables.alhaithammirrornum, 0);
    expectAlhaitham();
}

// Three mirrors bring in everything that the default build with none leaves out: dendro attacks,
// the projection row and a burst of ten strikes. The check after the pass makes sure the count was
// kept.
TEST_F(MoreSkillDamageCharacters, AlhaithamWithThreeMirrorsAtAChangedBuild) {
    useCharacter("10000078");
    changeBuild();
    variables.alhaithammirrornum = 3;
    program::state().updateBuff();
    ASSERT_EQ(variables.alhaithammirrornum, 3);
    expectAlhaitham();
}

// The mirrors turn his attacks dendro, add the projection row (its label counting them as a whole
// number) and two strikes each to the burst's whole damage; the mirror bonus is a tenth of his
// mastery, at most 100.
TEST_F(MoreSkillDamageCharacters, AlhaithamMirrorsAndTheMirrorBonus) {
    useCharacter("10000078");
    struct Case {
        std::int64_t mirrors;
        std::int64_t em;
        std::string element;
        bool projection;
        std::size_t strikes;
        double bonus;
    };
    // With no mirrors the attacks are physical and the projection is absent, yet the burst still
    // takes the full 100 from 1000 EM. The third case stays below the ceiling, so a bonus fixed at
    // 100 would fail it.
    const std::vector<Case> cases{{0, 1000, "physical", false, 4, 100},
                                  {3, 1200, "dendro", true, 10, 100},
                                  {1, 350, "dendro", true, 6, 35}};
    Variables fixture = variables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mirrors);
        fixture.alhaithammirrornum = c.mirrors;
        fixture.totalEM = c.em;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "normal").entries.at(1));
        EXPECT_EQ(tile.title.at(0).element, c.element);
        const Card& skill = cardNamed(model, "skill");
        // Two gaps and the rush row make three entries; the projection is the fourth. Asserting
        // the size first also protects the unchecked access to index 3 below.
        ASSERT_EQ(skill.entries.size(), c.projection ? 4U : 3U);
        if (c.projection) {
            const std::string label = labelString(std::get<EvaluatedRow>(skill.entries[3]).label);
            const std::string end = "%EM)×" + std::to_string(c.mirrors);
            EXPECT_EQ(label.substr(label.size() - end.size()), end);
        }
        const auto& whole = std::get<EvaluatedRow>(cardNamed(model, "burst").entries.at(1));
        const std::vector<BaseSectionItem> sections{
            BaseSectionItem(fixture.alhaithamParticularFieldATKDMG, "allatk"),
            BaseSectionItem(fixture.alhaithamParticularFieldEMDMG, "allEM")};
        const std::vector<double> bonuses{c.bonus};
        // Builds the whole damage from separate calculations, one per strike, where only the
        // reaction flag changes. This confirms that the row adds its strikes up and that the
        // flagged ones do not get the reaction's bonus.
        double sum = 0;
        for (std::size_t s = 0; s < c.strikes; ++s) {
            sum += helper::calcDMG(fixture, program::state(), sections, bonuses, "dendro", "burst",
                                   "exp", {.ignorereaction = s % 3 != 0});
        }
        EXPECT_DOUBLE_EQ(whole.damage->values[1], sum);
    }
}

// ---------------------------------------------------------------------------------------------
// Dehya

void expectDehya() {
    const Variables& v = variables;
    Lines normal = afterGap();
    normal.tile()
        .title(loop("Normal Attack Damage/per loop:", "physical", "normal",
                    {atkHit(v.natk1hitDMG), atkHit(v.natk2hitDMG), atkHit(v.natk3hitDMG),
                     atkHit(v.natk4hitDMG)}))
        .child(plain("1-Hit Damage", v.natk1hitDMG, "physical", "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "physical", "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "physical", "normal", "% ×2)"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "physical", "normal"))
        .child(plain("Charged Attack Spinning Damage", v.natkChargedAttackCyclicDMG, "physical",
                     "charged"))
        .child(plain("Charged Attack Final Damage", v.natkChargedAttackFinalDMG, "physical",
                     "charged"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "physical", "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "physical", "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "physical", "plunge"));

    // The first constellation adds HP to the hits, 3.6 % on the skill and 6 % on the burst.
    // Without it the sections remain in place with 0, unlike Cyno's EM part, which disappears, so
    // the expected hit must list them in both states.
    const double p = v.dehyac1On ? 3.6 : 0;
    const double q = v.dehyac1On ? 6 : 0;
    // plain gives the row its label and its ATK hit, and the HP section is appended afterwards.
    // The label thus shows the ATK ratio alone, even when the constellation makes HP count.
    const auto flame = [&](const std::string& key, double ratio) {
        ExpRow row = plain(key, ratio, "pyro", "skill");
        row.hits[0].sections.emplace_back(p, "allHP");
        return row;
    };
    // Three sections are kept apart: ATK, the talent's own HP share and the constellation's share.
    // The label shows the first two. The second constellation's 50 is always one bonus entry,
    // which becomes 0 when it is off.
    const ExpRow field{"Molten Inferno:Field DMG:(" + num(v.dehyaFieldATKDMG) + "%ATK + " +
                           num(v.dehyaFieldHPBonus) + "%HP)",
                       "pyro",
                       "skill",
                       {ExpHit{.sections = {BaseSectionItem(v.dehyaFieldATKDMG, "allatk"),
                                            BaseSectionItem(v.dehyaFieldHPBonus, "allHP"),
                                            BaseSectionItem(p, "allHP")},
                               .bonuses = {v.dehyac2On ? 50.0 : 0.0}}}};
    Lines skill = afterTwoGaps();
    for (const ExpRow& row :
         {flame("Molten Inferno:Indomitable Flame DMG", v.dehyaIndomitableFlameDMG),
          flame("Molten Inferno:Ranging Flame DMG", v.dehyaRangingFlameDMG), field}) {
        // The row is complete when the variants are made from it, so both copies carry the HP
        // sections and the bonus along and differ from it in factor, label and colour only.
        skill.variantTile(row, {vaporize(row), melt(row)});
    }

    // The crit values belong to these hits alone and not to the build. The sixth constellation
    // gives a fixed crit rate of 10 and 15 crit DMG per stack, so 4 stacks give 60; when it is off
    // both are 0, whatever the stack count says.
    const auto fist = [&](const std::string& key, double atkRatio, double hpRatio) {
        return ExpRow{
            key + ":(" + num(atkRatio) + "%ATK + " + num(hpRatio) + "%HP)",
            "pyro",
            "burst",
            {ExpHit{.sections = {BaseSectionItem(atkRatio, "allatk"),
                                 BaseSectionItem(hpRatio, "allHP"), BaseSectionItem(q, "allHP")},
                    .alonebonusCD = v.dehyac6On ? 15.0 * v.dehyac6stack : 0.0,
                    .alonebonusCR = v.dehyac6On ? 10.0 : 0.0}}};
    };
    Lines burst;
    for (const ExpRow& row :
         {fist("The Lioness' Bite: Flame-Mane's Fist DMG", v.dehyaFlameManesFistATKDMG,
               v.dehyaFlameManesFistHPBonus),
          fist("The Lioness' Bite: Incineration Drive DMG", v.dehyaIncinerationDriveATKDMG,
               v.dehyaIncinerationDriveHPBonus)}) {
        burst.variantTile(row, {vaporize(row), melt(row)});
    }
    expectCards(normal, skill, burst);
}

TEST_F(MoreSkillDamageCharacters, DehyaAtTheDefaultBuild) {
    useCharacter("10000079");
    ASSERT_FALSE(variables.dehyac1On);
    ASSERT_FALSE(variables.dehyac2On);
    ASSERT_FALSE(variables.dehyac6On);
    expectDehya();
}

// Unlike the default test, where all three constellations are off, each one has something to show
// here: HP on skill and burst hits, 50 on the field, and crit values of 10 and 60 on the burst.
TEST_F(MoreSkillDamageCharacters, DehyaWithEverySwitchTurnedAtAChangedBuild) {
    useCharacter("10000079");
    changeBuild();
    variables.dehyac1On = true;
    variables.dehyac2On = true;
    variables.dehyac6On = true;
    variables.dehyac6stack = 4;
    program::state().updateBuff();
    ASSERT_EQ(variables.dehyac6stack, 4);
    expectDehya();
}

// The sixth constellation's crit rate and crit DMG reach the burst rows and both their variants.
TEST_F(MoreSkillDamageCharacters, DehyaSixthConstellationCritsReachTheVariants) {
    useCharacter("10000079");
    struct Case {
        bool c6;
        std::int64_t stacks;
        double critRate;
        double critDamage;
    };
    // The second case keeps 4 stacks with the constellation off and expects 0 for both values. The
    // last one shows that crit DMG follows the stacks, 15 for one, while the crit rate stays at
    // 10.
    const std::vector<Case> cases{{true, 4, 10, 60}, {false, 4, 0, 0}, {true, 1, 10, 15}};
    Variables fixture = variables;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.c6) + " " + std::to_string(c.stacks));
        fixture.dehyac6On = c.c6;
        fixture.dehyac6stack = c.stacks;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "burst").entries.at(0));
        // The third section is written with 0 because the first constellation is off in the
        // default build this fixture is copied from; it mirrors the section that the row keeps
        // even then.
        const std::vector<BaseSectionItem> sections{
            BaseSectionItem(fixture.dehyaFlameManesFistATKDMG, "allatk"),
            BaseSectionItem(fixture.dehyaFlameManesFistHPBonus, "allHP"),
            BaseSectionItem(0, "allHP")};
        const double crit =
            helper::calcDMG(fixture, program::state(), sections, {}, "pyro", "burst", "c",
                            {.alonebonusCD = c.critDamage, .alonebonusCR = c.critRate});
        const double expectation =
            helper::calcDMG(fixture, program::state(), sections, {}, "pyro", "burst", "exp",
                            {.alonebonusCD = c.critDamage, .alonebonusCR = c.critRate});
        // Index 2 of the shown values is the crit damage and index 1 the "exp" result. Testing the
        // crit value as well isolates the crit DMG bonus, which the "exp" result mixes with the
        // crit rate.
        EXPECT_DOUBLE_EQ(tile.title.at(0).damage->values[2], crit);
        const double vaporizeFactor = 1.5 * fixture.vaporizemultiplier / 100;
        const double meltFactor = 2 * fixture.meltmultiplier / 100;
        const auto& vaporized = std::get<EvaluatedRow>(tile.children.at(0));
        // The tile's children are the vaporize variant at 0 and the melt variant at 2, with
        // another entry between them. Each is compared with the parent's value times its own
        // factor, which can only hold if the crit values were carried over.
        const auto& melted = std::get<EvaluatedRow>(tile.children.at(2));
        EXPECT_DOUBLE_EQ(vaporized.damage->values[1], expectation * vaporizeFactor);
        EXPECT_DOUBLE_EQ(melted.damage->values[2], crit * meltFactor);
    }
}

// ---------------------------------------------------------------------------------------------
// Noelle

void expectNoelle() {
    // Sweeping Time turns the whole normal attack card geo, from the loop down to the plunges,
    // while skill and burst rows are geo in both states. Both burst rows count as burst damage,
    // including the one whose label says skill.
    const Variables& v = variables;
    const std::string element = v.noellesweepingtimeOn ? "geo" : "physical";
    Lines normal = afterGap();
    normal.tile()
        .title(loop("Normal Attack Damage/per loop:", element, "normal",
                    {atkHit(v.natk1hitDMG), atkHit(v.natk2hitDMG), atkHit(v.natk3hitDMG),
                     atkHit(v.natk4hitDMG)}))
        .child(plain("1-Hit Damage", v.natk1hitDMG, element, "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, element, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, element, "normal", "% ×2)"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, element, "normal"))
        .child(plain("Charged Attack Spinning Damage", v.natkChargedAttackCyclicDMG, element,
                     "charged"))
        .child(
            plain("Charged Attack Final Damage", v.natkChargedAttackFinalDMG, element, "charged"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, element, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, element, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, element, "plunge"));

    Lines skill = afterTwoGaps();
    // The two bars stand between the damage rows and are part of the expected order. Both scale
    // with DEF and read separate ratio and flat values, so the healing and the absorption must not
    // share their arguments.
    skill.row(plain("Breastplate DMG", v.noelleBreastplateDMG, "geo", "skill"))
        .bar(healing("Breastplate Healing", v.noelleBreastplateHealing,
                     v.noelleBreastplateHealingFix, v.totaldef, "%DEF+"))
        .bar(shield("Breastplate Absorption", v.noelleBreastplateAbsorption,
                    v.noelleBreastplateAbsorptionFix, v.totaldef, "%DEF+"));
    if (v.noellec4On) skill.row(hit("Additional Breastplate DMG:(400%)", "geo", "skill", 400));

    Lines burst;
    burst.row(plain("Sweeping Time Burst DMG", v.noelleSweepingTimeBurstDMG, "geo", "burst"))
        .row(plain("Sweeping Time Skill DMG", v.noelleSweepingTimeSkillDMG, "geo", "burst"));
    expectCards(normal, skill, burst);
}

// Besides the switches this checks that the healing ratio and the shield's flat part are above 0.
// With zeros there, the bars could agree without showing that the talent values reached them.
TEST_F(MoreSkillDamageCharacters, NoelleAtTheDefaultBuild) {
    useCharacter("10000034");
    ASSERT_TRUE(variables.noellesweepingtimeOn);
    ASSERT_TRUE(variables.noellec4On);
    ASSERT_GT(variables.noelleBreastplateHealing, 0);
    ASSERT_GT(variables.noelleBreastplateAbsorptionFix, 0);
    expectNoelle();
}

TEST_F(MoreSkillDamageCharacters, NoelleWithEverySwitchTurnedAtAChangedBuild) {
    useCharacter("10000034");
    changeBuild();
    variables.noellesweepingtimeOn = false;
    variables.noellec4On = false;
    program::state().updateBuff();
    ASSERT_FALSE(variables.noellesweepingtimeOn);
    expectNoelle();
}

// Healing grows with the healing bonus and the incoming healing bonus, each on its own; shields
// follow neither.
TEST_F(MoreSkillDamageCharacters, HealingFollowsBothHealingBonusesAndShieldsDoNot) {
    useCharacter("10000034");
    struct Case {
        double healingBonus;
        double incomingHealing;
    };
    // The cases raise nothing, each bonus alone, and then both. The last one tells adding from
    // multiplying: 15.5 and 25 added give the factor 1.405, while 1.155 × 1.25 would be 1.44375.
    const std::vector<Case> cases{{0, 0}, {20, 0}, {0, 30}, {15.5, 25}};
    Variables fixture = variables;
    const double ratio = fixture.noelleBreastplateHealing;
    const double flat = fixture.noelleBreastplateHealingFix;
    // Computed once outside the loop because no case may change it. The same text and the same bar
    // width are then expected in all four cases, including those where the healing above it grows.
    const double shieldValue = fixture.noelleBreastplateAbsorption / 100 * fixture.totaldef +
                               fixture.noelleBreastplateAbsorptionFix;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.healingBonus) + " " + std::to_string(c.incomingHealing));
        fixture.healingbonuspercent = c.healingBonus;
        fixture.incominghealingpercent = c.incomingHealing;
        const double healed = (ratio / 100 * fixture.totaldef + flat) *
                              (1 + c.healingBonus / 100 + c.incomingHealing / 100);
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const Card& skill = cardNamed(model, "skill");
        // Entry 2 is the damage row, so the healing is entry 3 and the absorption entry 4. The
        // expected bar is written out here and does not come from the healing helper, which reads
        // the global variables and not this fixture.
        expectBar(std::get<EvaluatedRow>(skill.entries.at(3)),
                  {"Breastplate Healing:" + util::fixedText(healed, 2) + "(" + num(ratio) +
                       "%DEF+" + num(flat) + ")",
                   helper::barWidth(healed, program::state().dmgScale()), colours::greenAccent400});
        expectBar(std::get<EvaluatedRow>(skill.entries.at(4)),
                  {"Breastplate Absorption:" + util::fixedText(shieldValue, 2) + "(" +
                       num(fixture.noelleBreastplateAbsorption) + "%DEF+" +
                       num(fixture.noelleBreastplateAbsorptionFix) + ")",
                   helper::barWidth(shieldValue, program::state().dmgScale()), colours::grey900});
    }
}

// ---------------------------------------------------------------------------------------------
// Jean

void expectJean() {
    const Variables& v = variables;
    Lines normal = afterGap();
    normal.tile()
        .title(loop("Normal Attack Damage/per loop:", "physical", "normal",
                    {atkHit(v.natk1hitDMG), atkHit(v.natk2hitDMG), atkHit(v.natk3hitDMG),
                     atkHit(v.natk4hitDMG), atkHit(v.natk5hitDMG)}))
        .child(plain("1-Hit Damage", v.natk1hitDMG, "physical", "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "physical", "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "physical", "normal"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "physical", "normal"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, "physical", "normal"))
        .child(hit("Charged Attack Damage:(" + rounded(v.natkChargedAttackDMG) + "%)", "physical",
                   "charged", v.natkChargedAttackDMG))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "physical", "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "physical", "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "physical", "plunge"));
    // This bar follows the tile on the normal attack card. It is written out because the healing
    // helper would print a ratio and a flat part, and this heal has only a fixed 15 % of ATK: 2000
    // ATK gives 300 before both healing bonuses.
    if (v.jeanwindcompanionOn) {
        const double value =
            v.totalatk * 0.15 * (1 + v.healingbonuspercent / 100 + v.incominghealingpercent / 100);
        normal.bar({"Wind Companion Healing:" + util::fixedText(value, 2) + "(15%ATK)",
                    helper::barWidth(value, program::state().dmgScale()), colours::greenAccent400});
    }

    Lines skill = afterTwoGaps();
    // The first constellation's 40 is always one entry in the bonus list and turns to 0 when it is
    // off, so the expected hit never has an empty list. Neither the label nor the ratio changes
    // with it.
    skill.row(hit("Gale Blade DMG:(" + num(v.jeanGaleBladeDMG) + "%)", "anemo", "skill",
                  v.jeanGaleBladeDMG, {v.jeanc1On ? 40.0 : 0.0}));

    Lines burst;
    // Both burst heals scale with ATK, each with its own ratio and flat part, and are raised by
    // the healing bonuses like every bar made with healing. They are listed after the two damage
    // rows.
    burst.row(plain("Dandelion Breeze Burst DMG", v.jeanDandelionBreezeBurstDMG, "anemo", "burst"))
        .row(plain("Dandelion Breeze Field DMG", v.jeanDandelionBreezeFieldDMG, "anemo", "burst"))
        .bar(healing("Field Activation Healing", v.jeanFieldActivationHealing,
                     v.jeanFieldActivationHealingFix, v.totalatk, "%ATK+"))
        .bar(healing("Field Continuous Regeneration", v.jeanContinuousRegeneration,
                     v.jeanContinuousRegenerationFix, v.totalatk, "%ATK+"));
    expectCards(normal, skill, burst);
}

TEST_F(MoreSkillDamageCharacters, JeanAtTheDefaultBuild) {
    useCharacter("10000003");
    ASSERT_TRUE(variables.jeanwindcompanionOn);
    ASSERT_FALSE(variables.jeanc1On);
    expectJean();
}

// Each switch moves one card: the Wind Companion bar goes away on the first, and the Gale Blade
// bonus changes from 0 to 40 on the second. The burst shows only the effect of the raised build.
TEST_F(MoreSkillDamageCharacters, JeanWithEverySwitchTurnedAtAChangedBuild) {
    useCharacter("10000003");
    changeBuild();
    variables.jeanwindcompanionOn = false;
    variables.jeanc1On = true;
    program::state().updateBuff();
    ASSERT_TRUE(variables.jeanc1On);
    expectJean();
}

// ---------------------------------------------------------------------------------------------
// Baizhu

void expectBaizhu() {
    const Variables& v = variables;
    Lines normal = afterGap();
    normal.tile()
        .title(hit("Charged Attack Damage:(" + rounded(v.natkChargedAttackDMG) + "%)", "dendro",
                   "charged", v.natkChargedAttackDMG))
        .child(plain("1-Hit Damage", v.natk1hitDMG, "dendro", "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "dendro", "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "dendro", "normal"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "dendro", "normal"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "dendro", "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "dendro", "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "dendro", "plunge"));

    // Kept in locals because the second constellation's splice heal is derived from the same ratio
    // and flat part and prints them again in its label.
    const double ratio = v.baizhuUniversalDiagnosisHealing;
    const double flat = v.baizhuUniversalDiagnosisHealingFix;
    const ExpBar diagnosis = healing("Universal Diagnosis Healing", ratio, flat, v.totalhp, "%HP+");
    Lines skill = afterTwoGaps();
    skill.row(plain("Universal Diagnosis DMG", v.baizhuUniversalDiagnosisDMG, "dendro", "skill"))
        .bar(diagnosis);
    if (v.baizhuc2On) {
        // The splice heals for a fifth of the diagnosis heal, with both healing bonuses applied in
        // the same way: a base of 5000 and no bonuses give 1000. The label repeats the unreduced
        // ratio and flat part and shows the share behind the bracket.
        const double splice = 0.2 * (ratio / 100 * v.totalhp + flat) *
                              (1 + v.healingbonuspercent / 100 + v.incominghealingpercent / 100);
        skill.row(hit("Gossamer Sprite: Splice DMG:(250%)", "dendro", "skill", 250))
            .bar({"Gossamer Sprite: Splice Healing:" + util::fixedText(splice, 2) + "(" +
                      num(ratio) + "%HP+" + num(flat) + ")×20％",
                  helper::barWidth(splice, program::state().dmgScale()), colours::greenAccent400});
    }

    // The sixth constellation changes the label and the HP ratio together. When it is off, the HP
    // part vanishes from the label but stays in the hit as a section with 0 %.
    ExpRow spiritvein{
        "Spiritvein DMG:(" + num(v.baizhuSpiritveinDMG) + "%" + (v.baizhuc6On ? "+8%HP" : "") + ")",
        "dendro",
        "burst",
        {ExpHit{{BaseSectionItem(v.baizhuSpiritveinDMG, "allatk"),
                 BaseSectionItem(v.baizhuc6On ? 8 : 0, "allHP")}}}};
    Lines burst;
    burst.row(spiritvein)
        .bar(healing("Seamless Shield Healing", v.baizhuSeamlessShieldHealing,
                     v.baizhuSeamlessShieldHealingFix, v.totalhp, "%HP+"))
        .bar(shield("Seamless Shield Absorption", v.baizhuSeamlessShieldAbsorption,
                    v.baizhuSeamlessShieldAbsorptionFix, v.totalhp, "%HP+"));
    expectCards(normal, skill, burst);
}

TEST_F(MoreSkillDamageCharacters, BaizhuAtTheDefaultBuild) {
    useCharacter("10000082");
    ASSERT_FALSE(variables.baizhuc2On);
    ASSERT_FALSE(variables.baizhuc6On);
    expectBaizhu();
}

// Turns on what the default test has off: the second constellation adds a damage row and a healing
// bar to the skill card, and the sixth gives the Spiritvein hit its HP share.
TEST_F(MoreSkillDamageCharacters, BaizhuWithEverySwitchTurnedAtAChangedBuild) {
    useCharacter("10000082");
    changeBuild();
    variables.baizhuc2On = true;
    variables.baizhuc6On = true;
    program::state().updateBuff();
    ASSERT_TRUE(variables.baizhuc2On);
    expectBaizhu();
}

// ---------------------------------------------------------------------------------------------
// Lyney

double ovationBonus(const Variables& v) {
    // The pyro count matters only while the switch is on: no members give 60, one gives 80 and two
    // give 100. The count is converted to double so that both branches share a type with the bonus
    // lists.
    return v.lyneyconclusiveovationOn ? 60 + 20 * static_cast<double>(v.lyneypyronum) : 0;
}

void expectLyney() {
    const Variables& v = variables;
    const double ovation = ovationBonus(v);
    const double perilous = v.lyneyperilousperformanceOn ? 80 : 0;
    // Every row made here has exactly one bonus entry, even when Ovation is off and the entry is
    // 0. The physical rows below follow the same rule, so the bonus reaches the whole normal
    // attack card and not just the pyro hits.
    const auto pyro = [&](const std::string& key, double ratio, const char* kind) {
        return hit(key + ":(" + num(ratio) + "%)", "pyro", kind, ratio, {ovation});
    };
    const auto physical = [&](const std::string& key, double ratio, const char* kind,
                              const char* end = "%)") {
        return hit(key + ":(" + num(ratio) + end, "physical", kind, ratio, {ovation});
    };
    // The variants leave the Ovation bonus out.
    const auto noOvation = [&](const ExpRow& row) { return vaporize(row, std::vector<double>{}); };

    const ExpRow charged = pyro("Charged Aim Shoot Damage", v.lyneyChargedAimShootDMG, "charged");
    Lines normal = afterGap();
    normal.tile()
        .title(charged)
        .child(noOvation(charged))
        .child(physical("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(physical("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(physical("3-Hit Damage", v.natk3hitDMG, "normal", "% ×2)"))
        .child(physical("4-Hit Damage", v.natk4hitDMG, "normal"))
        .child(physical("Aim Shoot Damage", v.natkAimShootDMG, "normal"))
        .child(physical("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(physical("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(physical("High Plunge Damage", v.natkHPlungeDMG, "plunge"));
    ExpRow strike = pyro("Pyrotechnic Strike DMG", v.lyneyPyrotechnicStrikeDMG, "charged");
    // Perilous Performance is added to the strike as a second ATK section of 80 %, or 0 % when
    // off, and the label does not show it. It must be in place before the loop below, which copies
    // the row and builds the variant from that copy.
    strike.hits[0].sections.emplace_back(perilous, "allatk");
    for (const ExpRow& row :
         {pyro("Prop Arrow DMG", v.lyneyPropArrowDMG, "charged"), strike,
          pyro("Spiritbreath Thorn DMG", v.lyneySpiritbreathThornDMG, "other")}) {
        normal.variantTile(row, {noOvation(row)});
    }
    // This line shows a health value and not damage, so its width is the value divided by 500 and
    // ignores the damage scale used by the healing and shield bars. It also has its own row kind.
    normal.bar({"Grin-Malkin Hat HP:(" + util::fixedText(v.lyneyGrinMalkinHatHPvalue, 1) + ")",
                v.lyneyGrinMalkinHatHPvalue / 500, colours::grey900, RowKind::valueLine});
    if (v.lyneyc6On) {
        // The reprise strikes for 80 % of the Pyrotechnic Strike's ratio, so a talent value of 200
        // gives 160. The product is printed in the label as well, so both must come from this one
        // variable.
        const double reprise = 0.8 * v.lyneyPyrotechnicStrikeDMG;
        const ExpRow reprised = hit("Pyrotechnic Strike: Reprised DMG:(" + num(reprise) + "%)",
                                    "pyro", "charged", reprise, {perilous, ovation});
        normal.variantTile(reprised, {vaporize(reprised, std::vector<double>{perilous})});
    }

    const double n = static_cast<double>(v.lyneypropsurplusstack);
    // The stacks add to the ratio through a section of their own instead of raising the first one,
    // so the label can show both parts. The second section and its "0.0" remain when there are no
    // stacks.
    const double surplus = n * v.lyneyBewilderingLightsBonus;
    const ExpRow lights{"Bewildering Lights DMG " + std::to_string(v.lyneypropsurplusstack) +
                            "stacks Prop Surplus:(" + num(v.lyneyBewilderingLightsDMG) + "% + " +
                            util::fixedText(surplus, 1) + "%)",
                        "pyro",
                        "skill",
                        {ExpHit{{BaseSectionItem(v.lyneyBewilderingLightsDMG, "allatk"),
                                 BaseSectionItem(surplus, "allatk")},
                                {ovation}}}};
    // The hat's explosion reuses the Pyrotechnic Strike's ratio and counts as a charged attack
    // although it stands on the skill card. It is built anew from pyro and so lacks the strike's
    // Perilous Performance section.
    const ExpRow hat =
        pyro("Grin-Malkin Hat Explosive DMG", v.lyneyPyrotechnicStrikeDMG, "charged");
    Lines skill = afterTwoGaps();
    skill.variantTile(lights, {noOvation(lights)}).variantTile(hat, {noOvation(hat)});

    Lines burst;
    for (const ExpRow& row :
         {pyro("Wondrous Trick: Miracle Parade DMG", v.lyneyMiracleParadeDMG, "burst"),
          pyro("Explosive Firework DMG", v.lyneyExplosiveFireworkDMG, "burst")}) {
        burst.variantTile(row, {noOvation(row)});
    }
    expectCards(normal, skill, burst);
}

// With Ovation off the bonus is 0, so each variant should equal its parent times the factor. The
// hat's health must be above 0, since its line is shown in this state too and a zero would prove
// little.
TEST_F(MoreSkillDamageCharacters, LyneyAtTheDefaultBuild) {
    useCharacter("10000084");
    ASSERT_FALSE(variables.lyneyconclusiveovationOn);
    ASSERT_FALSE(variables.lyneyperilousperformanceOn);
    ASSERT_FALSE(variables.lyneyc6On);
    ASSERT_EQ(variables.lyneypropsurplusstack, 0);
    ASSERT_GT(variables.lyneyGrinMalkinHatHPvalue, 0);
    expectLyney();
}

// Two pyro members with Ovation on give a bonus of 100, which the variants must lack, and the
// sixth constellation adds the reprise tile. Three surplus stacks give the second section of
// Bewildering Lights a value other than 0.
TEST_F(MoreSkillDamageCharacters, LyneyWithEverySwitchTurnedAtAChangedBuild) {
    useCharacter("10000084");
    changeBuild();
    variables.lyneyconclusiveovationOn = true;
    variables.lyneypyronum = 2;
    variables.lyneyperilousperformanceOn = true;
    variables.lyneypropsurplusstack = 3;
    variables.lyneyc6On = true;
    program::state().updateBuff();
    ASSERT_EQ(variables.lyneypropsurplusstack, 3);
    ASSERT_TRUE(variables.lyneyc6On);
    expectLyney();
}

// The Ovation bonus is always one entry: 60 and 20 per pyro member while on, 0 while off whatever
// the count; the variant without it comes out below its row times the reaction's factor.
TEST_F(MoreSkillDamageCharacters, LyneyOvationBonusIsOneEntryAndTheVariantsGoWithoutIt) {
    useCharacter("10000084");
    struct Case {
        bool ovation;
        std::int64_t pyro;
        double bonus;
    };
    // The last case keeps two pyro members but switches Ovation off, and the bonus must fall to 0
    // rather than to 40. The first shows the base of 60 without any member.
    const std::vector<Case> cases{{true, 0, 60}, {true, 1, 80}, {true, 2, 100}, {false, 2, 0}};
    Variables fixture = variables;
    const auto& blocks = allCharacterBlocks();
    const auto block = std::find_if(blocks.begin(), blocks.end(), [](const CharacterBlock& b) {
        return b.characterId == "10000084" && b.slot == CardSlot::burst;
    });
    ASSERT_NE(block, blocks.end());
    // This burst row is the title of a tile, not a plain row, so it is reached through the tile's
    // title list. Its variants are children of the same tile, which is where the built model is
    // read below.
    const auto& row = std::get<SingleHitRow>(std::get<Tile>(block->items.at(0)).title.at(0));
    const double factor = 1.5 * fixture.vaporizemultiplier / 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ovation) + " " + std::to_string(c.pyro));
        fixture.lyneyconclusiveovationOn = c.ovation;
        fixture.lyneypyronum = c.pyro;
        const EvalContext context{fixture, program::state()};
        ASSERT_EQ(row.bonuses.size(), 1U);
        EXPECT_TRUE(row.bonuses[0].present(context));
        EXPECT_EQ(row.bonuses[0].value(context), c.bonus);

        const SkillDamageModel model = buildSkillDamageModel(context);
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "burst").entries.at(0));
        const auto& parent = tile.title.at(0);
        const auto& vaporized = std::get<EvaluatedRow>(tile.children.at(0));
        // With a bonus in force the variant must fall short of the parent times the factor,
        // because it is computed without it. With a bonus of 0 nothing is lost by leaving it out,
        // and the two have to agree.
        if (c.bonus > 0) {
            EXPECT_LT(vaporized.damage->values[1], parent.damage->values[1] * factor);
        } else {
            EXPECT_DOUBLE_EQ(vaporized.damage->values[1], parent.damage->values[1] * factor);
        }
    }
}

// The stacks show as a whole number and their share with one decimal, "0" and "0.0" at none; the
// share's section stays in the hit at 0 %.
TEST_F(MoreSkillDamageCharacters, LyneyBewilderingLightsLabelAtNoAndAtSomeStacks) {
    useCharacter("10000084");
    Variables fixture = variables;
    const double perStack = fixture.lyneyBewilderingLightsBonus;
    // The share per stack must be above 0, or the case with 5 stacks would expect the same share
    // as the one with none and could not show that the stacks count.
    ASSERT_GT(perStack, 0);
    struct Case {
        std::int64_t stacks;
        std::string count;
        std::string share;
    };
    const std::vector<Case> cases{{0, "0", "0.0"}, {5, "5", util::fixedText(5 * perStack, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stacks);
        fixture.lyneypropsurplusstack = c.stacks;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        // The row is the title of the first tile on the skill card, at entry 2 behind the two
        // gaps.
        const auto& lights =
            std::get<EvaluatedTile>(cardNamed(model, "skill").entries.at(2)).title.at(0);
        EXPECT_EQ(labelString(lights.label),
                  "Bewildering Lights DMG " + c.count + "stacks Prop Surplus:(" +
                      num(fixture.lyneyBewilderingLightsDMG) + "% + " + c.share + "%)");
        const std::vector<BaseSectionItem> sections{
            BaseSectionItem(fixture.lyneyBewilderingLightsDMG, "allatk"),
            BaseSectionItem(static_cast<double>(c.stacks) * perStack, "allatk")};
        // A list holding one 0, not an empty one, matches the Ovation entry that the row passes
        // while the switch is off. The fixture is copied from the default build, where
        // LyneyAtTheDefaultBuild asserts that it is off.
        const std::vector<double> bonuses{0};
        EXPECT_DOUBLE_EQ(lights.damage->values[1],
                         helper::calcDMG(fixture, program::state(), sections, bonuses, "pyro",
                                         "skill", "exp", {}));
    }
}

}  // namespace
