// The Crit and Reaction breakdown panels evaluated on a build after a real calculation pass:
// bar widths and header rules, the legend items and bars of both panels, and the sum of every
// section's legend numbers against the total its header ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/characters/character_manager.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/formula/helper.h"
#include "core/game/material_palette.h"
#include "core/pass/buildcalc.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "support/breakdown_lookup.h"
#include "support/pass_fixture.h"

namespace {

using namespace breakdown;
// NaN is unequal to every number and neither above nor below any, so the two tables below use it
// to pin down what a value that could not be computed does to a bar and to a header.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Percent bars take 2 units of width per percent whatever the scale: 50 gives 100 at scale 10 and
// at scale 1. Stat and HP bars grow with the scale: 700 at scale 10 gives 700 * 10 / 70 = 100 and
// 15000 HP gives 15000 * 10 / 750 = 200, while scale 1 leaves a tenth of each. Negative and NaN
// values come out as 0, so a bar does not get a negative or undefined length.
TEST(BreakdownBars, WidthsFollowTheirKindAndScale) {
    struct Case {
        BarKind kind;
        double value;
        std::int64_t statScale;
        double width;
    };
    for (const Case& c : std::vector<Case>{{BarKind::stat, 700, 10, 100},
                                           {BarKind::hp, 15000, 10, 200},
                                           {BarKind::stat, 700, 1, 10},
                                           {BarKind::hp, 15000, 1, 20},
                                           {BarKind::percent, 50, 10, 100},
                                           {BarKind::percent, 50, 1, 100},
                                           {BarKind::percent, -5, 10, 0},
                                           {BarKind::stat, -5, 10, 0},
                                           {BarKind::percent, kNaN, 10, 0},
                                           {BarKind::hp, kNaN, 10, 0}}) {
        EXPECT_DOUBLE_EQ(barWidth(c.kind, c.value, c.statScale), c.width)
            << static_cast<int>(c.kind) << " " << c.value << " at scale " << c.statScale;
    }
}

// The rules part on NaN because of how it compares: NaN differs from 0, so the non-zero rule shows
// the header, but NaN is not greater than 100, so the above rule hides it. The bound itself is
// excluded: 100 stays hidden and 100.01 shows.
TEST(BreakdownBars, HeaderRulesTreatNaNAsNonZeroButNotAbove) {
    struct Case {
        ShowRule rule;
        double value;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{whenNonZero(0.0), kNaN, true},
                                           {whenNonZero(0.0), 0, false},
                                           {whenNonZero(0.0), -0.5, true},
                                           {whenAbove(0.0, 100), kNaN, false},
                                           {whenAbove(0.0, 100), 100, false},
                                           {whenAbove(0.0, 100), 100.01, true},
                                           {always(), kNaN, true}}) {
        EXPECT_EQ(shows(c.rule, c.value), c.shown) << c.value;
    }
}

// A build of its own, calculated by the real pass on every change, on the packaged catalogs.
class BreakdownPanels : public ::testing::Test {
  public:
    // Runs once, before the first fixture is set up, because SetUp already selects a character and
    // so runs the pass on the catalogs.
    static void SetUpTestSuite() { test_support::usePackagedCatalogs(); }
    // gtest builds a new fixture, and with it a new gs, for each test, but variables is global and
    // outlives them. It is reset before use(), which writes the character id into it.
    void SetUp() override {
        variables = Variables{};
        use("10000037");
    }
    // Puts the global back to its defaults so that switches set here do not reach other tests in
    // the same binary.
    void TearDown() override { variables = Variables{}; }

    // Makes `id` current as the drawer does; the setter runs the pass.
    void use(const std::string& id) {
        // The id goes into variables first: the setter on the next line runs the pass at once, and
        // in the other order that pass would still find the previous id there.
        variables.currentcharacter = id;
        gs.setCurrentCharacter(id);
    }
    // A custom weapon brings no stats; its passives are switched off.
    void useCustomWeapon() { useWeapon("catalyst"); }
    void useWeapon(const std::string& id, std::int64_t refinement = 1) {
        // The weapon's entries in variables are prepared before gs learns of the change, and the
        // refinement before the selection, so the calculation that follows the last setter sees
        // all three together.
        buildcalc::weaponstatcontrol(id, variables);
        gs.setWeaponRef(refinement);
        gs.setWeaponSelect(id);
    }
    // Needed after writing to variables directly: those are plain fields and tell nobody of a
    // change, unlike the setters of gs.
    void recalculate() { buildcalc::buildcalc(gs, variables); }

    // Evaluates the panel from variables and gs as they stand, without running the pass. Tests
    // rely on this when they overwrite a result such as totalhp after the pass and then read the
    // panel.
    EvaluatedPanel crit() const { return evaluatePanel(criticalPanel(), {variables, gs}, "en"); }
    EvaluatedPanel reaction() const {
        return evaluatePanel(elementMasterPanel(), {variables, gs}, "en");
    }

    // The callback reaches gs through the captured this, so it names the very member being
    // initialised and may run only once gs has been constructed.
    GlobalState gs{[this] { buildcalc::buildcalc(gs, variables); }};
};

using namespace breakdown_lookup;

// ---------------------------------------------------------------------------------------------
// Crit panel

TEST_F(BreakdownPanels, CharacterWithoutCritsShowsMinusHundredAndTheHatchedRow) {
    // The custom weapon, the ATK % circlet and the two switches turned off remove other sources of
    // crit rate, which leaves the base 5.0% and the character's -100 in the header. All of it is
    // in place before use() runs the pass.
    useCustomWeapon();
    gs.setArtifactMainAttr(ArtifactType::circlet, ArtifactAttr::atkPercent);
    variables.blizzard4cryoOn = false;
    variables.blizzard4frozenOn = false;
    use("10000054");
    const EvaluatedPanel panel = crit();
    const EvaluatedSection& rate = section(panel, "critrate");

    const LegendItem* noCrit = item(rate, "nocrit");
    ASSERT_NE(noCrit, nullptr);
    EXPECT_EQ(noCrit->valueText, "-100");
    EXPECT_EQ(row_values::labelString(noCrit->label),
              CharacterManager::getCharacter("10000054")->getName("en"));
    EXPECT_FALSE(row_values::labelString(noCrit->label).empty());
    // A negative amount has no ordinary bar. The legend still lists it, and the hatched extra row
    // stands in for the bar, 200 wide: 100 percent at 2 units each.
    EXPECT_EQ(bar(rate, "nocrit"), nullptr);
    ASSERT_EQ(rate.extraRows.size(), 1u);
    EXPECT_TRUE(rate.extraRows[0].hatched);
    EXPECT_DOUBLE_EQ(rate.extraRows[0].width, 200);
    EXPECT_EQ(rate.extraRows[0].colour, material::white);
    EXPECT_EQ(rate.extraRows[0].stripe, material::blue[300]);
    // The penalty is printed as a negative term and not turned into a subtraction, and the total
    // may fall below zero: 5 + -100 = -95.
    EXPECT_EQ(header(rate), "Critical Rate:5.0% + -100.0% = -95.0%");

    // Only the character changes here, so the hatched row is shown to depend on who is current and
    // not on the rest of the build.
    use("10000037");
    EXPECT_TRUE(section(crit(), "critrate").extraRows.empty());
}

// Refinement 1 gives 6 and refinement 5 gives 12, drawn at 2 units per percent as 12 and 24. The
// third weapon has no such bonus, so the header text is "(none)" and the section lists nothing.
TEST_F(BreakdownPanels, BurstCritRateFollowsTheCatchsRefinement) {
    struct Case {
        std::string weapon;
        std::int64_t refinement;
        std::string header;
        std::string value;
        double width;
    };
    for (const Case& c : std::vector<Case>{
             {"13415", 1, "Elemental Burst Critical Rate:6.0%", "6.0", 12},
             {"13415", 5, "Elemental Burst Critical Rate:12.0%", "12.0", 24},
             {"15502", 1, "(none)", "", 0},
         }) {
        useWeapon(c.weapon, c.refinement);
        const EvaluatedSection& burst = section(crit(), "burstcritrate");
        EXPECT_EQ(header(burst), c.header) << c.weapon;
        if (c.value.empty()) {
            EXPECT_TRUE(burst.legend.empty());
            EXPECT_TRUE(burst.bars.empty());
            continue;
        }
        // Exactly one source may appear. The assertion also guards the index on the next line,
        // since it leaves the test when the legend is empty.
        ASSERT_EQ(burst.legend.size(), 1u);
        EXPECT_EQ(burst.legend[0].valueText, c.value);
        EXPECT_DOUBLE_EQ(burst.bars.at(0).width, c.width);
    }
}

// At 20000 HP the amounts are uncapped: 12 and 24, or 0.6 and 1.2 per 1000 HP. At 60000 the same
// rates would give 36 and 72, so the expected 30 and 60 are the caps.
TEST_F(BreakdownPanels, NilouConstellationSixIsCappedByMaxHp) {
    use("10000070");
    variables.nilouc6On = true;
    for (const auto& [hp, rate, damage] : std::vector<std::tuple<double, std::string, std::string>>{
             {60000, "30.0", "60.0"}, {20000, "12.0", "24.0"}}) {
        // The pass comes before the assignment to totalhp because it would replace a value typed
        // in earlier. crit() runs no pass, so the typed HP is what the panel reads.
        recalculate();
        variables.totalhp = hp;  // what the pass would hold for that HP
        const EvaluatedPanel panel = crit();
        EXPECT_EQ(item(section(panel, "critrate"), "nilou")->valueText, rate) << hp;
        EXPECT_EQ(item(section(panel, "critdamage"), "nilou")->valueText, damage) << hp;
    }
}

TEST_F(BreakdownPanels, HuTaosCritRateStaysAfterASwitchWithItsBarAfterNilous) {
    // Both switches are set before the change of character, so the pass that use() triggers counts
    // them. Neither character used in this test is Hu Tao, which makes her bonus one that must
    // hold without her.
    variables.hutaoc6On = true;
    variables.nilouc6On = true;
    use("10000070");
    const EvaluatedSection& rate = section(crit(), "critrate");
    EXPECT_EQ(item(rate, "hutao")->valueText, "100");
    EXPECT_DOUBLE_EQ(bar(rate, "hutao")->width, 200);
    const std::vector<std::string> ids = barIds(rate);
    const auto nilou = std::find(ids.begin(), ids.end(), "nilou");
    ASSERT_NE(nilou, ids.end());
    // Guards the dereference below: with Nilou's bar in last place, the next position would be the
    // end of the list.
    ASSERT_NE(nilou + 1, ids.end());
    EXPECT_EQ(*(nilou + 1), "hutao");
    // In the legend it keeps its own place, before the weapon rows.
    std::vector<std::string> legend;
    // Legend keys carry the section name, as in "critrate/hutao", while barIds() yields bare ids.
    // The two orders differ on purpose: Hu Tao's bar follows Nilou's, but her legend row precedes
    // Nilou's.
    for (const LegendItem& i : rate.legend) legend.push_back(i.key);
    EXPECT_LT(std::find(legend.begin(), legend.end(), "critrate/hutao"),
              std::find(legend.begin(), legend.end(), "critrate/nilou"));
}

// The constellation switch decides whether the row appears and the two ascension switches decide
// its amount: 10 for the first, 30 for the second, 40 for both. With neither, the row and its bar
// remain, showing 0 and width 0.
TEST_F(BreakdownPanels, GorouConstellationSixAddsWhatItsAscensionsGive) {
    struct Case {
        bool e1, e3;
        std::string value;
        double width;
    };
    variables.gorouc6On = true;
    for (const Case& c : std::vector<Case>{{true, false, "10", 20},
                                           {false, true, "30", 60},
                                           {true, true, "40", 80},
                                           {false, false, "0", 0}}) {
        variables.goroue1On = c.e1;
        variables.goroue3On = c.e3;
        // The three switches are plain fields, so the pass has to be run by hand for each
        // combination.
        recalculate();
        const EvaluatedSection& damage = section(crit(), "critdamage");
        ASSERT_NE(item(damage, "gorou"), nullptr);
        EXPECT_EQ(item(damage, "gorou")->valueText, c.value);
        EXPECT_DOUBLE_EQ(bar(damage, "gorou")->width, c.width);
    }
}

// Mended: Lyney's second constellation stood under Crit Rate though the pass adds it to Crit DMG.
TEST_F(BreakdownPanels, LyneyConstellationTwoStandsUnderCritDamage) {
    use("10000084");
    // The stacks are written after the change of character, hence the explicit pass. Two stacks
    // give 40, and the row closes both the legend and the bars of its section.
    variables.lyneyc2On = true;
    variables.lyneyc2stack = 2;
    recalculate();
    const EvaluatedPanel panel = crit();
    EXPECT_EQ(item(section(panel, "critrate"), "lyney"), nullptr);
    const EvaluatedSection& damage = section(panel, "critdamage");
    ASSERT_NE(item(damage, "lyney"), nullptr);
    EXPECT_EQ(item(damage, "lyney")->valueText, "40");
    EXPECT_EQ(item(damage, "lyney")->colour, material::red[700]);
    EXPECT_EQ(damage.legend.back().key, "critdamage/lyney");
    EXPECT_EQ(barIds(damage).back(), "lyney");
}

// Mended: the character's Crit DMG bar was left out while it equalled the weapon's.
TEST_F(BreakdownPanels, CharacterCritDamageBarStaysWhenItEqualsTheWeapons) {
    recalculate();
    // Both amounts are typed in after the pass, which makes them equal whatever the build gives.
    // Each 50 is drawn 100 wide, the character's bar first.
    variables.clevelCDpercent = 50;
    variables.weaponCDpercent = 50;
    const EvaluatedSection& damage = section(crit(), "critdamage");
    ASSERT_GE(damage.bars.size(), 2u);
    EXPECT_EQ(barIds(damage)[0], "character");
    EXPECT_EQ(barIds(damage)[1], "weapon");
    EXPECT_DOUBLE_EQ(damage.bars[0].width, 100);
}

// ---------------------------------------------------------------------------------------------
// Reaction panel

TEST_F(BreakdownPanels, MasteryHeaderJoinsBaseBonusAndTotal) {
    recalculate();
    // Typed in after the pass, so the header is checked for its form alone: the base prints
    // without decimals, the bonus and the total with one, and 96 + 187 = 283.
    variables.basicEM = 96;
    variables.bonusEM = 187;
    variables.totalEM = 283;
    EXPECT_EQ(header(section(reaction(), "em")), "Elemental Mastery:96 + 187.0 = 283.0");
}

// Mended: with Nahida's Compassion on, the middle term left out what it adds to the total.
TEST_F(BreakdownPanels, MasteryHeaderCountsCompassionInTheBonus) {
    useCustomWeapon();
    gs.setLevel(90);
    // Everything is switched on before the change of character, whose pass then counts it all. The
    // bonus is the typed 300 plus Compassion's 104, so 404, and 115 + 404 = 519.
    variables.manualEMOn = true;
    variables.manualEM = 300;
    variables.nahidaEMhighestOn = true;
    variables.nahidaillusoryheartOn = true;
    variables.nahidacompassionOn = true;
    use("10000073");
    // Checks the pass's own amount first, so that a wrong header below points at the panel and not
    // at the calculation.
    ASSERT_EQ(variables.nahidacompassionEM, 104);
    const EvaluatedSection& em = section(reaction(), "em");
    EXPECT_EQ(header(em), "Elemental Mastery:115 + 404.0 = 519.0");
    EXPECT_EQ(item(em, "compassion")->valueText, "104");
}

// Mastery 100 gives three different bonuses: 18.5 for vaporize and melt, 38.5 for aggravate and
// spread, 76.2 for the other nine. The set without mastery reaches five reactions, with 15 or 40,
// and the remaining headers must stay hidden.
TEST_F(BreakdownPanels, ReactionHeadersFollowMasteryAndSets) {
    struct Case {
        std::string what;
        std::int64_t manualEM;
        bool witch;
        // Every reaction's header ending, "" where the header is not shown.
        std::vector<std::pair<std::string, std::string>> shown;
    };
    // The full list is walked in every case, so a header that shows up where none is expected
    // fails too.
    const std::vector<std::string> all{"vaporize",     "melt",           "aggravate", "spread",
                                       "superconduct", "overloaded",     "bloom",     "hyperbloom",
                                       "burgeon",      "electrocharged", "shattered", "swirl",
                                       "burning"};
    useCustomWeapon();
    for (const Case& c : std::vector<Case>{{"no mastery", 0, false, {}},
                                           {"mastery 100",
                                            100,
                                            false,
                                            {{"vaporize", "18.5"},
                                             {"melt", "18.5"},
                                             {"aggravate", "38.5"},
                                             {"spread", "38.5"},
                                             {"superconduct", "76.2"},
                                             {"overloaded", "76.2"},
                                             {"bloom", "76.2"},
                                             {"hyperbloom", "76.2"},
                                             {"burgeon", "76.2"},
                                             {"electrocharged", "76.2"},
                                             {"shattered", "76.2"},
                                             {"swirl", "76.2"},
                                             {"burning", "76.2"}}},
                                           {"witch 4 without mastery",
                                            0,
                                            true,
                                            {{"vaporize", "15.0"},
                                             {"melt", "15.0"},
                                             {"overloaded", "40.0"},
                                             {"burgeon", "40.0"},
                                             {"burning", "40.0"}}}}) {
        // All three inputs are rewritten for each case, so nothing carries over from the one
        // before.
        variables.manualEMOn = c.manualEM != 0;
        variables.manualEM = c.manualEM;
        variables.witch4On = c.witch;
        recalculate();
        const EvaluatedPanel panel = reaction();
        for (const std::string& id : all) {
            const EvaluatedSection& s = section(panel, id);
            const auto expected = std::find_if(c.shown.begin(), c.shown.end(),
                                               [&](const auto& p) { return p.first == id; });
            if (expected == c.shown.end()) {
                EXPECT_FALSE(s.headerShown) << c.what << " " << id;
                continue;
            }
            ASSERT_TRUE(s.headerShown) << c.what << " " << id;
            const std::string text = header(s);
            // Compares from the first colon on, so the title is left out and the total must follow
            // directly, as in ":18.5%". A header without a colon makes substr throw, which gtest
            // reports as a failure.
            EXPECT_EQ(text.substr(text.find(':')), ":" + expected->second + "%")
                << c.what << " " << id;
            // Mastery is the sole source in this case, so its row must print the same number as
            // the header.
            if (c.manualEM != 0) {
                EXPECT_EQ(item(s, "em")->valueText, expected->second) << id;
            }
            if (c.witch) {
                EXPECT_EQ(item(s, "witch")->valueText,
                          id == "vaporize" || id == "melt" ? "15" : "40");
                // Bars in this panel's reaction sections are narrower than in the Crit panel, 0.4
                // units per percent: 15 gives 6 and 40 gives 16.
                EXPECT_DOUBLE_EQ(bar(s, "witch")->width,
                                 id == "vaporize" || id == "melt" ? 6.0 : 16.0);
                EXPECT_EQ(item(s, "em"), nullptr) << "no mastery, no EM row";
            }
        }
    }
}

// The bonus grows by 0.8 per 1000 HP for aggravate and spread and by 2 for the bloom group: 45000
// HP gives 36 and 90, 25000 gives 20 and 50. At 60000 the rates would give 48 and 120, so 40 and
// 100 are the caps, reached at 50000.
TEST_F(BreakdownPanels, BaizhuBonusFollowsHisOwnOrTheTypedHp) {
    struct Case {
        std::string character;
        double hp;  // his own maximum HP, or the typed one for a party Baizhu
        std::string catalyze, bloom;
        double catalyzeBar;
    };
    variables.allthingsareoftheearthOn = true;
    for (const Case& c : std::vector<Case>{{"10000082", 45000, "36.00", "90.00", 7.2},
                                           {"10000082", 60000, "40.00", "100.00", 8},
                                           {"10000037", 25000, "20.00", "50.00", 4}}) {
        use(c.character);
        variables.baizhuhp = static_cast<std::int64_t>(c.hp);
        recalculate();
        // Baizhu himself is read from totalhp, which has to be overwritten after the pass. For
        // anyone else the panel uses the typed baizhuhp and a row with a different id.
        if (c.character == "10000082") variables.totalhp = c.hp;
        const std::string row = c.character == "10000082" ? "baizhuown" : "baizhuteam";
        const EvaluatedPanel panel = reaction();
        for (const std::string id : {"aggravate", "spread"}) {
            ASSERT_NE(item(section(panel, id), row), nullptr) << id;
            EXPECT_EQ(item(section(panel, id), row)->valueText, c.catalyze) << id;
            // The table holds half the width: 36 percent at 0.4 units each is 14.4, written as 7.2
            // * 2. The tolerance absorbs floating-point error.
            EXPECT_NEAR(bar(section(panel, id), row)->width, c.catalyzeBar * 2, 1e-9) << id;
        }
        for (const std::string id : {"bloom", "hyperbloom", "burgeon", "burning"}) {
            EXPECT_EQ(item(section(panel, id), row)->valueText, c.bloom) << id;
        }
        // The switch is on, yet vaporize gets no row, as the bonus does not apply to it.
        EXPECT_EQ(item(section(panel, "vaporize"), row), nullptr);
    }
}

TEST_F(BreakdownPanels, MasterySourcesShowWhatTheyAdd) {
    struct Case {
        std::string what;
        std::function<void(BreakdownPanels&)> set;
        std::string row;
        std::string value;  // "" where the row is not shown
    };
    // Returns a setup function for one combination of switches. The flags are captured by value
    // because the inner lambda is called long after this one has returned. The set gives 50, the
    // first switch adds 20 and the second 30.
    auto dendro = [](bool p1, bool p2) {
        return [p1, p2](BreakdownPanels&) {
            variables.dendro2On = true;
            variables.dendro2p1On = p1;
            variables.dendro2p2On = p2;
        };
    };
    // Stacks and switch are written after the weapon is chosen, so nothing the choice does to
    // variables can undo them.
    auto khaj = [](BreakdownPanels& t) {
        t.useWeapon("11511", 1);
        variables.khajstack = 3;
        variables.khajOn = true;
    };
    for (const Case& c : std::vector<Case>{
             {"2 Dendro", dendro(false, false), "dendro2", "50"},
             {"2 Dendro, first", dendro(true, false), "dendro2", "70"},
             {"2 Dendro, second", dendro(false, true), "dendro2", "80"},
             {"2 Dendro, both", dendro(true, true), "dendro2", "100"},
             {"Khaj-Nisut stacks", khaj, "khaj1", "108"},
             {"Khaj-Nisut share", khaj, "khaj2", "60"},
             {"Xiangling at 40",
              [](BreakdownPanels& t) {
                  // At level 40 her base mastery is still 0 but the row is shown, unlike the Ganyu
                  // case further down, where no row may exist at all.
                  t.use("10000023");
                  t.gs.setLevel(40);
              },
              "baseEM", "0"},
             {"Xiangling at 90",
              [](BreakdownPanels& t) {
                  t.use("10000023");
                  t.gs.setLevel(90);
              },
              "baseEM", "96"},
             {"Ganyu has no base EM row", [](BreakdownPanels&) {}, "baseEM", ""},
             {"Tighnari's C4 counts for anyone but shows for him only",
              [](BreakdownPanels&) { variables.tighnaric4p1On = true; }, "tighnaric4p1", ""},
             {"Tighnari's C4 for him",
              [](BreakdownPanels& t) {
                  variables.tighnaric4p1On = true;
                  t.use("10000069");
              },
              "tighnaric4p1", "60"},
         }) {
        // Resets variables and returns to the default character between cases. gs stays the same
        // object and SetUp hands it nothing but the character, so a case that depends on a weapon
        // or level must set it itself.
        SetUp();
        c.set(*this);
        recalculate();
        // A round HP for the two Khaj-Nisut rows, typed in after the pass: 0.36% of 30000 is 108
        // for three stacks and 0.2% is 60.
        if (c.row.starts_with("khaj")) variables.totalhp = 30000;
        const EvaluatedSection& em = section(reaction(), "em");
        const LegendItem* found = item(em, c.row);
        if (c.value.empty()) {
            EXPECT_EQ(found, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_EQ(found->valueText, c.value) << c.what;
        // Mastery bars are value / 7 wide, so 70 gives 10. The width follows the stored number and
        // not the printed text, and a row at 0 still has a bar.
        EXPECT_NEAR(bar(em, c.row)->width, found->value / 7, 1e-9) << c.what;
    }
}

TEST_F(BreakdownPanels, ArtifactMasteryRowsTakeTheirPiecesColour) {
    // Keeps the weapon from adding a mastery row, since the legend is compared as a whole and the
    // bars are counted.
    useCustomWeapon();
    test_support::setSubStat(gs, ArtifactType::flower, ArtifactAttr::em, 23);
    gs.setArtifactMainAttr(ArtifactType::circlet, ArtifactAttr::em);
    test_support::setSubStat(gs, ArtifactType::circlet, ArtifactAttr::em, 16.32);
    const EvaluatedSection& em = section(reaction(), "em");
    std::vector<std::string> shown;
    for (const LegendItem& i : em.legend) {
        shown.push_back(row_values::labelString(i.label) + " " + i.valueText);
    }
    // Pieces come in order, with the main stat before the sub-stat on the same piece. Two decimals
    // are printed when the amount needs them, as in 16.32, and one otherwise.
    EXPECT_EQ(shown, (std::vector<std::string>{"a1 23.0", "a5 187.0", "a5 16.32"}));
    EXPECT_EQ(item(em, "a1sub")->colour, material::yellow.primary);
    EXPECT_EQ(item(em, "a5main")->colour, material::teal.primary);
    EXPECT_EQ(bar(em, "a5sub")->colour, material::teal.primary);
    EXPECT_EQ(em.bars.size(), 3u);
}

}  // namespace
