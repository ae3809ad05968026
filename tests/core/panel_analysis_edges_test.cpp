// The analysis cards at the edges of their rules, on results set by hand: resistances up to
// immunity, mastery thresholds, crit caps, set and weapon terms that switch off, and the value
// text. Expected numbers are worked out here from the rules, or from the damage formula.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/components/panel_analysis/analysis_card.h"
#include "core/formula/damage_formula.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"
#include "support/pass_fixture.h"

namespace {

using helper::BaseSectionItem;
using panel_analysis::AnalysisCard;
using panel_analysis::analysisCards;
using panel_analysis::valueText;

// GoogleTest builds a new fixture for each TEST_F, so results changed by one test do not reach the
// next. Within a test they persist: a switch or weapon set in one step still holds in later steps
// until it is set again.
class AnalysisEdges : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the catalogs are in place before SetUp and
    // the card builder run.
    static void SetUpTestSuite() { test_support::usePackagedCatalogs(); }

    // A plain mid-game build: every result set by hand, resistances at 10 %.
    void SetUp() override {
        // Total and basic stats are set separately because percentage rows scale on the basic one:
        // +10 % ATK here adds 0.1 x 900 = 90 to a total of 2000, a gain of 4.5 %.
        v.totalatk = 2000;
        v.basicatk = 900;
        v.totaldef = 800;
        v.basicdef = 700;
        v.totalhp = 20000;
        v.basichp = 12000;
        v.totalEM = 100;
        v.totalERpercent = 150;
        v.totalCRpercent = 60;
        v.totalCDpercent = 120;
        // 10 % resistance gives 1 - 0.10 = 0.9. The formula rows take these multipliers, while the
        // resistance row works from the enemy resistance in gs, so a test has to set whichever one
        // its row reads.
        for (double* m : {&v.physicalresmultiplier, &v.pyroresmultiplier, &v.hydroresmultiplier,
                          &v.electroresmultiplier, &v.cryoresmultiplier, &v.anemoresmultiplier,
                          &v.georesmultiplier, &v.dendroresmultiplier}) {
            *m = 0.9;
        }
    }

    // Rebuilds the cards from the current v and gs on each call, so a change made just before is
    // picked up. The chosen character stays in v afterwards.
    std::vector<AnalysisCard> cards(const std::string& id) {
        v.currentcharacter = id;
        return analysisCards(v, gs);
    }
    // The value of pair `pair` of row `row` of the first card.
    double value(const std::string& id, std::size_t row, std::size_t pair = 0) {
        // The EXPECT checks record a failure and carry on, since ASSERT cannot be used in a
        // function that returns a value. An empty list then yields NAN, and a row or pair out of
        // range throws from at(), which ends the test.
        const auto list = cards(id);
        EXPECT_FALSE(list.empty()) << id;
        if (list.empty()) return NAN;
        EXPECT_LT(row, list[0].rows.size()) << id;
        return list[0].rows.at(row).pairs.at(pair).value;
    }
    // For rules whose outcome is best seen as shown to the user, including NaN and Infinity; tests
    // that need more than one decimal compare value() instead.
    std::string text(const std::string& id, std::size_t row, std::size_t pair = 0) {
        return valueText(value(id, row, pair), "DMG");
    }
    // One side of a gain, straight from the damage formula. `word` names the raise, such as
    // "dmg10" or "em100", and an empty word gives the unraised side; callers form raised / base *
    // 100 - 100. `cr` is extra crit rate in points, so 24 means 24 %.
    double exp(const std::vector<BaseSectionItem>& sections, const std::vector<double>& bonuses,
               const char* element, const char* kind, double cr, const char* word) {
        helper::DamageOptions o;
        o.alonebonusCR = cr;
        o.bonusstring = word;
        return helper::calcDMG(v, gs, sections, bonuses, element, kind, "exp", o);
    }

    Variables v;
    // The callback does nothing because the tests read the state back directly.
    GlobalState gs{[] {}};
};

// The plus sign is fixed text, so a negative value reads "+-1.2%". 0.25 is exact in binary and a
// true tie, and it must go up to 0.3, where rounding half to even would give 0.2.
TEST(AnalysisValueText, OneDecimalFromTheExactDoubleWithSignsAndSpecialValues) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{12.34, "DMG+12.3%"},        {0.06, "DMG+0.1%"}, {-1.2, "DMG+-1.2%"},
                 {0.25, "DMG+0.3%"},          {0.0, "DMG+0.0%"},  {NAN, "DMG+NaN%"},
                 {INFINITY, "DMG+Infinity%"}, {2.675, "DMG+2.7%"}};
    for (const auto& c : cases) EXPECT_EQ(valueText(c.value, "DMG"), c.text) << c.value;
    EXPECT_EQ(valueText(3.0, "伤害"), "伤害+3.0%");
}

// The row compares the multiplier at 10 points less resistance with the current one. From 10 it is
// 1 / 0.9 = 11.1 %, from -20 it is 1.15 / 1.1 = 4.5 %, and from 76 it is 0.34 x 4.04 = 37.4 %.
// From 800 the multiplier is 0: 800 and 809 drop back below that and divide a positive number by
// zero, while 810 still lands on 800 and gives 0 / 0.
TEST_F(AnalysisEdges, ResistanceRowFromNegativeToImmune) {
    const struct {
        std::int64_t resistance;
        const char* text;
    } cases[] = {{10, "DMG+11.1%"}, {-20, "DMG+4.5%"},      {76, "DMG+37.4%"},
                 {0, "DMG+5.0%"},   {800, "DMG+Infinity%"}, {809, "DMG+Infinity%"},
                 {810, "DMG+NaN%"}, {999, "DMG+NaN%"}};
    for (const auto& c : cases) {
        gs.setEnemyResistance(ElementType::ice, c.resistance);
        EXPECT_EQ(text("10000037", 4), c.text) << c.resistance;
    }
    // Each card reads its own element only.
    gs.setEnemyResistance(ElementType::ice, 10);
    gs.setEnemyResistance(ElementType::water, -20);
    gs.setEnemyResistance(ElementType::fire, 10);
    EXPECT_EQ(text("10000066", 4), "DMG+4.5%");
    EXPECT_EQ(text("10000025", 4), "DMG+4.5%");
    EXPECT_EQ(text("10000023", 4), "DMG+11.1%");
    // Below zero only half the resistance counts: 1 + 0.20 / 2 = 1.1. At 76 the high-resistance
    // branch applies: 1 / (1 + 4 x 0.76) = 1 / 4.04.
    EXPECT_DOUBLE_EQ(panel_analysis::enemyresvtores(-20), 1.1);
    EXPECT_DOUBLE_EQ(panel_analysis::enemyresvtores(76), 1 / 4.04);
}

// A zero multiplier makes both sides of the ratio 0, hence NaN. The arrow has a real percentage,
// so the NaN comes from the resistance and not from an empty base. The loop stops before row 4,
// which reads the resistance in gs.
TEST_F(AnalysisEdges, AnImmuneEnemyGivesNaNOnEveryFormulaRow) {
    v.ganyuFrostflakeArrowDMG = 230;
    v.cryoresmultiplier = 0;
    const auto list = cards("10000037");
    ASSERT_EQ(list.size(), 1u);
    for (std::size_t row = 0; row < 4; ++row) {
        for (const auto& pair : list[0].rows[row].pairs) {
            EXPECT_EQ(valueText(pair.value, "DMG"), "DMG+NaN%") << row << pair.bonus;
        }
    }
}

// The gain is g(EM) = 25 x EM / (9 x (EM + 1400)), so +100 from zero gives 18.5 % and +23 gives
// 4.5 %. The set adds 0.15 to the unraised side as well, which dilutes the gain: 0.1852 / 1.15 =
// 16.1 % and 0.0449 / 1.15 = 3.9 %.
TEST_F(AnalysisEdges, AmplifyingEmRowAtNoMasteryWithAndWithoutTheWitchSet) {
    v.totalEM = 0;
    for (const char* id : {"10000037", "10000023"}) {
        const std::size_t row = 5;
        v.witch4On = false;
        EXPECT_EQ(text(id, row, 0), "DMG+18.5%") << id;
        EXPECT_EQ(text(id, row, 1), "DMG+4.5%") << id;
        v.witch4On = true;
        EXPECT_EQ(text(id, row, 0), "DMG+16.1%") << id;
        EXPECT_EQ(text(id, row, 1), "DMG+3.9%") << id;
    }
    // The integer products: g(100) = 2500 / 13500 exactly as doubles divide them.
    v.witch4On = false;
    EXPECT_DOUBLE_EQ(value("10000037", 5, 0), (1 + 2500.0 / 13500) * 100 - 100);
}

// Nahida's Awakening Elucidated entry and crit rate, on both sides of the builder rows and on the
// raised side of her own EM row.
TEST_F(AnalysisEdges, NahidaTakesTheMasteryAbove200IntoBonusAndCritRate) {
    v.nahidaTriKarmaPurificationATKDMG = 100;
    v.nahidaTriKarmaPurificationEMDMG = 200;
    v.nahidaillusoryheartOn = true;
    v.nahidapyronum = 1;
    v.nahidaIllusoryHeart1PyroDMGBonus = 20;
    const std::vector<BaseSectionItem> hit{BaseSectionItem(100, "allatk"),
                                           BaseSectionItem(200, "allEM")};
    const struct {
        std::int64_t em;
        std::vector<double> bonuses;
        // Each point of mastery above 200 gives 0.1 % bonus and 0.03 % crit rate, so 201 gives 0.1
        // and 0.03. Both stop at 1000 with 80 and 24, and 1400 must give the same. At 200 there is
        // no entry yet; the leading 20 is the heart's own bonus.
        double cr;
    } builder[] = {
        {200, {20}, 0}, {201, {20, 0.1}, 0.03}, {1000, {20, 80}, 24}, {1400, {20, 80}, 24}};
    for (const auto& c : builder) {
        v.totalEM = c.em;
        const double want = exp(hit, c.bonuses, "dendro", "skill", c.cr, "dmg10") /
                                exp(hit, c.bonuses, "dendro", "skill", c.cr, "") * 100 -
                            100;
        EXPECT_NEAR(value("10000073", 3), want, 1e-9) << c.em;
    }
    // Own EM row: the side with the bonus takes entry and crit rate at EM + b.
    const struct {
        std::int64_t em;
        std::size_t pair;
        const char* word;
        std::vector<double> raised, base;
        double raisedCr, baseCr;
    } own[] = {{100, 0, "em100", {20}, {20}, 0, 0},
               {101, 0, "em100", {20, 0.1}, {20}, 0.03, 0},
               {177, 1, "em23", {20}, {20}, 0, 0},
               {178, 1, "em23", {20, 0.1}, {20}, 0.03, 0}};
    for (const auto& c : own) {
        v.totalEM = c.em;
        const double want = exp(hit, c.raised, "dendro", "skill", c.raisedCr, c.word) /
                                exp(hit, c.base, "dendro", "skill", c.baseCr, "") * 100 -
                            100;
        EXPECT_NEAR(value("10000073", 5, c.pair), want, 1e-9) << c.em << c.word;
    }
    // Without the heart, or with no Pyro member, there is no heart entry.
    v.totalEM = 150;
    for (const auto& [on, count] : {std::pair{false, 1}, std::pair{true, 0}}) {
        v.nahidaillusoryheartOn = on;
        v.nahidapyronum = count;
        const double want = exp(hit, {}, "dendro", "skill", 0, "dmg10") /
                                exp(hit, {}, "dendro", "skill", 0, "") * 100 -
                            100;
        EXPECT_NEAR(value("10000073", 3), want, 1e-9) << on << count;
    }
}

// The entry is 0.1 % per point of mastery, at most 100. 899 + 100 and 976 + 23 both reach 999 and
// give 99.9; one point more reaches the cap. At 1200 both sides hold 100, and the gain comes only
// from the part of the hit that scales with EM.
TEST_F(AnalysisEdges, AlhaithamsEmRowRaisesHisEntryUpToItsCap) {
    v.alhaithamParticularFieldATKDMG = 120;
    v.alhaithamParticularFieldEMDMG = 240;
    const std::vector<BaseSectionItem> hit{BaseSectionItem(120, "allatk"),
                                           BaseSectionItem(240, "allEM")};
    const struct {
        std::int64_t em;
        std::size_t pair;
        const char* word;
        double raised;
    } cases[] = {{899, 0, "em100", 99.9},
                 {900, 0, "em100", 100},
                 {976, 1, "em23", 99.9},
                 {977, 1, "em23", 100},
                 {1200, 0, "em100", 100}};
    for (const auto& c : cases) {
        v.totalEM = c.em;
        // The unraised side takes the entry at the current mastery, 89.9 at 899, under the same
        // cap.
        const double base = std::min(0.1 * static_cast<double>(c.em), 100.0);
        const double want = exp(hit, {c.raised}, "dendro", "burst", 0, c.word) /
                                exp(hit, {base}, "dendro", "burst", 0, "") * 100 -
                            100;
        EXPECT_NEAR(value("10000078", 5, c.pair), want, 1e-9) << c.em;
    }
}

// With the chip on, the entry is 60 + 20 per counted Pyro member: 60, 80 and 100. With it off, a
// count of 2 must add nothing. The entry stands on both sides of the ratio, so a larger one makes
// the row's own 10 points worth less.
TEST_F(AnalysisEdges, LyneysOvationEntryFollowsTheChipAndThePyroCount) {
    v.lyneyPropArrowDMG = 180;
    const std::vector<BaseSectionItem> hit{BaseSectionItem(180, "allatk")};
    const struct {
        bool on;
        std::int64_t count;
        double entry;
    } cases[] = {{false, 2, 0}, {true, 0, 60}, {true, 1, 80}, {true, 2, 100}};
    for (const auto& c : cases) {
        v.lyneyconclusiveovationOn = c.on;
        v.lyneypyronum = c.count;
        const double want = exp(hit, {c.entry}, "pyro", "charged", 0, "dmg10") /
                                exp(hit, {c.entry}, "pyro", "charged", 0, "") * 100 -
                            100;
        EXPECT_NEAR(value("10000084", 3), want, 1e-9) << c.on << c.count;
    }
}

// The three aggravate values are set directly, so they do not follow totalEM. With all of them at
// zero the row must show no gain, although the build has 100 mastery.
TEST_F(AnalysisEdges, KeqingsEmRowCountsOnlyTheAggravateValue) {
    v.keqingStarwardSwordLastAttackDMG = 300;
    v.aggravateflatDMG = 0;
    v.aggravateflatDMGem100 = 0;
    v.aggravateflatDMGem23 = 0;
    EXPECT_EQ(text("10000042", 5, 0), "DMG+0.0%");
    EXPECT_EQ(text("10000042", 5, 1), "DMG+0.0%");
    v.aggravateflatDMG = 1500;
    v.aggravateflatDMGem100 = 1800;
    // 6000 is 2000 ATK x 300 %.
    v.aggravateflatDMGem23 = 1570;
    // flat 6000 + aggravate: (6000 + 1800) / (6000 + 1500).
    EXPECT_NEAR(value("10000042", 5, 0), 7800.0 / 7500 * 100 - 100, 1e-9);
    EXPECT_NEAR(value("10000042", 5, 1), 7570.0 / 7500 * 100 - 100, 1e-9);
}

// At 95 % only 5 of the 10 added points count: 2.5 / 2.425 = 3.1 %. Adding 3.9 stays under the cap
// at 98.9: 2.4835 / 2.425 = 2.4 %. At 130 the current rate is cut to 100 as well; otherwise the
// row would show a loss.
TEST_F(AnalysisEdges, CritRateCountsUpTo100Only) {
    v.totalCDpercent = 150;
    const struct {
        double rate;
        const char* cr10;
        const char* cr39;
    } cases[] = {
        {95, "DMG+3.1%", "DMG+2.4%"}, {100, "DMG+0.0%", "DMG+0.0%"}, {130, "DMG+0.0%", "DMG+0.0%"}};
    for (const char* id : {"10000066", "10000023", "10000025"}) {
        for (const auto& c : cases) {
            v.totalCRpercent = c.rate;
            EXPECT_EQ(text(id, 1, 0), c.cr10) << id << c.rate;
            EXPECT_EQ(text(id, 1, 1), c.cr39) << id << c.rate;
        }
        // Ten points of crit damage at 95 % rate: (1 + 0.95 x 1.6) / (1 + 0.95 x 1.5) = 2.52 /
        // 2.425 = 3.9 %.
        v.totalCRpercent = 95;
        EXPECT_EQ(text(id, 2, 0), "DMG+3.9%") << id;
    }
}

// The catch lifts 85 to 97 for the three listed characters, so only 3 of the 10 added points
// count: 2.5 / 2.455 = 1.8 %. The last one keeps 85 and gains 2.425 / 2.275 = 6.6 %.
TEST_F(AnalysisEdges, TheBurstCritRateOfTheCatchCountsForRaidenEulaAndYaeOnly) {
    v.totalCRpercent = 85;
    v.catchburstCRpercent = 12;
    v.totalCDpercent = 150;
    const auto gain = [](double r) {
        return (1 + 1.5 * std::min(r + 10, 100.0) / 100) / (1 + 1.5 * r / 100) * 100 - 100;
    };
    for (const char* id : {"10000052", "10000051", "10000058"}) {
        EXPECT_NEAR(value(id, 1), gain(97), 1e-9) << id;
    }
    EXPECT_NEAR(value("10000046", 1), gain(85), 1e-9);
}

TEST_F(AnalysisEdges, XianglingLeavesHerSixthConstellationsPyroOutOfPyronado) {
    v.xianglingc6On = true;
    v.pyroDMGpercent = 61.6;
    EXPECT_EQ(text("10000023", 3), "DMG+6.8%");
    v.xianglingc6On = false;
    EXPECT_NEAR(value("10000023", 3), 1.716 / 1.616 * 100 - 100, 1e-9);
}

// The set turns each point of energy recharge into 0.25 points of bonus. Over a base of 146.6, +10
// gives 2.5 / 146.6 = 1.7 % and +6.5 gives 1.625 / 146.6 = 1.1 %. Once the raised recharge reaches
// 300 the pair shows zero: 290 + 10 and 293.5 + 6.5 land exactly there, while 290 + 6.5 still
// counts.
TEST_F(AnalysisEdges, TheTsubaTermStopsAtItsCap) {
    // Brings Xiangling's pyro down to 61.6 - 15 = 46.6, equal to the hydro bonus, so one table of
    // expected texts serves all three characters.
    v.xianglingc6On = true;
    v.pyroDMGpercent = 61.6;
    v.hydroDMGpercent = 46.6;
    const struct {
        bool tsuba;
        double er;
        const char* x10;
        const char* x65;
    } cases[] = {{false, 150, "DMG+0.0%", "DMG+0.0%"},
                 {true, 290, "DMG+0.0%", "DMG+1.1%"},
                 {true, 200, "DMG+1.7%", "DMG+1.1%"},
                 {true, 293.5, "DMG+0.0%", "DMG+0.0%"}};
    for (const auto& [id, row] :
         {std::pair{"10000023", 6}, std::pair{"10000025", 5}, std::pair{"10000060", 5}}) {
        for (const auto& c : cases) {
            v.tsuba4On = c.tsuba;
            v.totalERpercent = c.er;
            EXPECT_EQ(text(id, row, 0), c.x10) << id << c.er;
            EXPECT_EQ(text(id, row, 1), c.x65) << id << c.er;
        }
    }
}

// Ten points of recharge add 4 % damage bonus, the 0.04, and through the weapon 28 % of those ten
// points as a share of basic ATK: 900 x 0.1 x 0.28 = 25.2. The raised recharge decides whether the
// weapon part counts: 370 + 10 = 380 keeps it, 380 + 10 = 390 drops it.
TEST_F(AnalysisEdges, RaidensErRowLosesTheWeaponTermPastItsCap) {
    gs.setWeaponRef(1);
    v.engulfinglightning1On = true;
    v.electroDMGpercent = 46.6;
    const double a = 2000, b = 900, d = 1.466;
    const struct {
        double er;
        bool weapon;
    } cases[] = {{370, true}, {380, false}, {90, true}};
    for (const auto& c : cases) {
        v.totalERpercent = c.er;
        const double m = c.weapon ? b / 100 * 10 * 28 / 100 : 0;
        EXPECT_NEAR(value("10000052", 5), (a + m) * (d + 0.04) * 100 / (a * d) - 100, 1e-9) << c.er;
    }
    // Without the weapon's effect only the damage bonus is left: 1.506 / 1.466 = 2.7 %.
    v.engulfinglightning1On = false;
    v.totalERpercent = 150;
    EXPECT_NEAR(value("10000052", 5), (d + 0.04) * 100 / d - 100, 1e-9);
}

TEST_F(AnalysisEdges, IttosDamageBaseAndDefRow) {
    v.ittoAratakiKesagiriComboSlashDMG = 180;
    // Set from the start while the burst is still off, so the zero DEF row below also shows that
    // this conversion waits for its switch.
    v.ittoRoyalDescentDEF2ATK = 100;
    gs.setWeaponSelect("12502");
    // No DEF term: the common ATK row and nothing for DEF.
    EXPECT_NEAR(value("10000057", 0, 0), 0.1 * 900 * 100 / 2000, 1e-9);
    EXPECT_NEAR(value("10000057", 0, 1), 0.058 * 900 * 100 / 2000, 1e-9);
    EXPECT_EQ(text("10000057", 5, 0), "DMG+0.0%");
    EXPECT_EQ(text("10000057", 5, 1), "DMG+0.0%");
    // The sword adds (10r + 30) % of DEF to the base.
    gs.setWeaponSelect("12510");
    for (const auto& [ref, share] : {std::pair{5, 0.8}, std::pair{1, 0.4}}) {
        gs.setWeaponRef(ref);
        // At refinement 5 the base is 3600 + 800 x 0.8 = 4240. The DEF row adds 10 % of basic DEF,
        // 70, to reach 870: 4296 / 4240 = 1.3 %.
        const double f0 = 2000 * 1.8 + 800 * share;
        EXPECT_NEAR(value("10000057", 0), 0.1 * 900 * 180 / f0, 1e-9) << ref;
        EXPECT_NEAR(value("10000057", 5), (2000 * 1.8 + 870 * share) * 100 / f0 - 100, 1e-9) << ref;
    }
    // Royal Descent: more DEF also raises ATK; damage and RES rows turn geo.
    gs.setWeaponSelect("12502");
    v.ittoroyaldescentOn = true;
    v.geoDMGpercent = 46.6;
    gs.setEnemyResistance(ElementType::rock, -20);
    EXPECT_NEAR(value("10000057", 5), (2070 * 1.8) * 100 / 3600 - 100, 1e-9);
    EXPECT_NEAR(value("10000057", 3), 1.566 / 1.466 * 100 - 100, 1e-9);
    EXPECT_EQ(text("10000057", 4), "DMG+4.5%");
}

// 100 mastery is worth 15 points of skill bonus against the 10 points of row 3, over the same base
// of 1 + 0.466 + 0.30 = 1.766. At 0.15 per point, +23 gives 3.45 points, the 0.0345 below.
TEST_F(AnalysisEdges, YaesPlus100IsOneAndAHalfTimesHerDamageBonusRow) {
    v.electroDMGpercent = 46.6;
    v.elementalskillDMGpercent = 30;
    const double dmg = value("10000058", 3);
    EXPECT_NEAR(value("10000058", 5, 0), 1.5 * dmg, 1e-9);
    EXPECT_NEAR(value("10000058", 5, 1), (1.766 + 0.0345) / 1.766 * 100 - 100, 1e-9);
}

TEST_F(AnalysisEdges, AyatosRowsAgainstHisWholeFlatBase) {
    v.totalatk = 2000;
    v.basicatk = 1000;
    v.ayatoShunsuiken2hitDMG = 150;
    v.totalhp = 20000;
    v.basichp = 12000;
    v.ayatoNamisenDMGBonus = 1;
    v.ayatonamisenstack = 4;
    const char* expected[] = {"DMG+3.9%", "DMG+2.3%", "DMG+1.3%", "DMG+0.7%"};
    EXPECT_EQ(text("10000066", 0, 0), expected[0]);
    EXPECT_EQ(text("10000066", 0, 1), expected[1]);
    EXPECT_EQ(text("10000066", 5, 0), expected[2]);
    EXPECT_EQ(text("10000066", 5, 1), expected[3]);
    // The set's term enlarges the base, so the same ATK roll is worth less: 3.3 % where it was 3.9
    // %.
    v.echo4On = true;
    EXPECT_EQ(text("10000066", 0, 0), "DMG+3.3%");
    // The set and the stacks are cleared in turn, so the last check has a base of only 3000 plus
    // Yun Jin's term. Without stacks HP adds nothing to the hit.
    v.echo4On = false;
    v.ayatonamisenstack = 0;
    EXPECT_EQ(text("10000066", 5, 0), "DMG+0.0%");
    EXPECT_EQ(text("10000066", 5, 1), "DMG+0.0%");
    // Yun Jin's term joins the base: 2000 x (51.46 + 7.5) / 100 at level 8 with three types.
    v.yunjinqOn = true;
    EXPECT_NEAR(value("10000066", 0), 0.1 * 1000 * 150 / (3000 + 1179.2), 1e-9);
}

// HP matters to the normal attack only through the burst or the second weapon. The burst's 8 % is
// set while the burst is off, so the first zeros show that the switch decides, not the value.
TEST_F(AnalysisEdges, KokomisHpRowsFollowTheBurstAndTheWeapon) {
    v.natk1hitDMG = 120;
    v.kokomiNereidsAscensionNormalAttackDMGBonus = 8;
    gs.setWeaponSelect("14504");
    v.kokominereidsascensionOn = false;
    EXPECT_EQ(text("10000054", 1, 0), "DMG+0.0%");
    EXPECT_EQ(text("10000054", 1, 1), "DMG+0.0%");
    EXPECT_EQ(text("10000054", 4), "DMG+0.0%");
    gs.setWeaponSelect("14506");
    // The weapon adds 1 % of HP at refinement 1 and 3 % at 5. The base is then 2400 + 200 or 2400
    // + 600, and +10 % HP gives 120 / 2600 = 0.5 % or 360 / 3000 = 1.2 %. Row 4 stays at zero,
    // since the weapon does not stand in for the burst there.
    for (const auto& [ref, share] : {std::pair{1, 1.0}, std::pair{5, 3.0}}) {
        gs.setWeaponRef(ref);
        const double f0 = 2000 * 1.2 + 20000 * share / 100;
        EXPECT_NEAR(value("10000054", 1), 0.1 * 12000 * share / f0, 1e-9) << ref;
        EXPECT_EQ(text("10000054", 4), "DMG+0.0%");
    }
}

// Three outcomes are kept apart: real cards, possibly several for one character; a single notice
// card with no rows; and no card at all for the last two ids.
TEST_F(AnalysisEdges, WhichCardsACharacterGets) {
    const auto ids = [&](const std::string& id) {
        std::vector<std::string> titles;
        // Takes the last piece of each title, which is enough to tell the cards and their order
        // apart.
        for (const AnalysisCard& card : cards(id)) titles.push_back(card.title.back().text);
        return titles;
    };
    EXPECT_EQ(ids("10000033"), (std::vector<std::string>{"Havoc:Obliteration Melee Damage",
                                                         "Raging Tide Normal Attack Damage"}));
    for (const char* id : {"10000030", "10000069", "10000070", "10000071", "diy", "10000079",
                           "10000003", "10000082", "10000034"}) {
        const auto list = cards(id);
        // ASSERT stops the test here, because the lines below index the first card.
        ASSERT_EQ(list.size(), 1u) << id;
        EXPECT_EQ(list[0].title.front().text, "There is no panel analysis for current charater");
        EXPECT_TRUE(list[0].rows.empty());
        EXPECT_EQ(list[0].width, 300);
        EXPECT_EQ(list[0].height, 300);
        EXPECT_TRUE(list[0].image.has_value());
    }
    EXPECT_EQ(cards("diy")[0].image, "images/diy.png");
    EXPECT_TRUE(cards("10000006").empty());
    EXPECT_TRUE(cards("nobody").empty());
}

}  // namespace
