/*
 * Pins the arithmetic that turns enemy DEF and resistance into damage factors, from the pure
 * functions up to the steps that write into a build. The pure functions are called with plain
 * numbers and compared with results worked out in the test. The steps run on a fixture: a test
 * sets the enemy and the switches, helper::calResistance writes the lowered resistances into the
 * GlobalState, and buildcalc::computeResistanceMultipliers reads them from there and writes the
 * multipliers into variables. That order matters, because multipliers computed first would come
 * from the resistances of the run before.
 */
#include "core/formula/enemy_factors.h"
#include "core/program.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/characters/character.h"
#include "core/formula/helper.h"
#include "core/game/constant_tables.h"
#include "core/pass/pass_context.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon.h"
#include "support/pass_fixture.h"

namespace {

using Int = std::int64_t;
// The two ends of the integer range are fed in as levels, resistances and decreases, where plain
// signed arithmetic would overflow.
constexpr Int kMax = std::numeric_limits<Int>::max();
constexpr Int kMin = std::numeric_limits<Int>::min();

// Resistances in the enemy table's order: physical, pyro, hydro, dendro, electro, anemo, cryo,
// geo.
using Resistances = std::array<Int, 8>;

// Position i here names the element that position i of a Resistances holds, so both must keep the
// same order. ElementType::diy is not in the list and is checked on its own.
constexpr std::array<ElementType, 8> kOrder{
    ElementType::physical, ElementType::fire, ElementType::water, ElementType::grass,
    ElementType::electric, ElementType::wind, ElementType::ice,   ElementType::rock};

// Fills all eight places. A braced Resistances{10} would set only the physical one and leave the
// other seven at 0.
Resistances allOf(Int value) {
    Resistances r;
    r.fill(value);
    return r;
}

// A build whose calculation does nothing, so that only the steps under test write results.
struct EnemyBuild : test_support::FreshVariables {
    // Declared before gs, so it is already initialised when the listener that increments it can
    // first run.
    int notifications = 0;
    GlobalState gs{[this] { ++notifications; }};
    Character character = Character::getEmptyDiyCharacter();
    Weapon weapon = test_support::emptyWeapon();

    // The steps under test store their results through this context, and the tests read them back
    // from the fixture's gs and variables afterwards.
    buildcalc::PassContext pass() { return {gs, variables, character, weapon, 90, 1}; }

    // Reads the eight values back in kOrder, so that one comparison with an expected array covers
    // all elements and a failure prints the whole row.
    Resistances resistances() const {
        Resistances r{};
        for (std::size_t i = 0; i < kOrder.size(); ++i) r[i] = gs.getEnemyResistance(kOrder[i]);
        return r;
    }
};

// ---------------------------------------------------------------------------------------------
// DEF factor

TEST(DefFactor, FollowsTheLevelFormulaInsideTheGameRange) {
    // (L + 100) / ((1 - S/100) x (N + 100) x (1 - I/100) + 100 + L), evaluated in that order.
    for (Int level : {1, 20, 80, 90}) {
        for (Int enemyLevel : {1, 85, 90, 100}) {
            for (double reduction : {0.0, 30.0, 70.0, 99.0}) {
                for (double ignored : {0.0, 25.0, 60.0}) {
                    SCOPED_TRACE(testing::Message() << level << " " << enemyLevel << " "
                                                    << reduction << " " << ignored);
                    // For level 80, enemy level 90, 30 % reduction and 25 % ignored this is 180 /
                    // (0.7 x 190 x 0.75 + 180) = 180 / 279.75, about 0.643. Adding 100.0 rather
                    // than 100 keeps the sums in floating point.
                    const double expected =
                        (level + 100.0) /
                        ((1 - reduction / 100) * (enemyLevel + 100.0) * (1 - ignored / 100) + 100 +
                         level);
                    // EXPECT_DOUBLE_EQ allows a difference of four units in the last place, so a
                    // harmless change in rounding passes while a changed formula does not.
                    EXPECT_DOUBLE_EQ(buildcalc::defFactor(level, enemyLevel, reduction, ignored),
                                     expected);
                }
            }
        }
    }
}

TEST(DefFactor, EdgeCases) {
    struct Case {
        const char* what;
        Int level, enemyLevel;
        double reduction, ignored;
        double expected;
    };
    // With both levels at 90 the DEF term is 190, so 50 % reduction gives 190 / (95 + 190).
    // Reduction and ignored DEF have to be limited one by one: at 150 % each, the product (-0.5) x
    // (-0.5) = 0.25 would bring back a DEF term of 47.5. An enemy level of -500 would make N + 100
    // equal -400, which counts as 0. Adding 100 to kMax as an integer would overflow, and the
    // expected 0.5 needs the sum taken in floating point.
    const std::vector<Case> cases{
        {"equal levels halve the hit", 90, 90, 0, 0, 0.5},
        {"half the DEF removed", 90, 90, 50, 0, 190.0 / 285.0},
        {"ignored DEF of 100 %", 90, 90, 0, 100, 1.0},
        {"reduction of exactly 100 %", 90, 90, 100, 0, 1.0},
        {"reduction past 100 % cannot make DEF negative", 90, 90, 130, 0, 1.0},
        {"reduction far past 100 %", 90, 100, 1e6, 0, 1.0},
        {"both past 100 % do not multiply back to DEF", 90, 90, 150, 150, 1.0},
        {"reduction and ignored DEF together", 80, 90, 50, 50, 180.0 / (47.5 + 180.0)},
        {"a negative reduction raises DEF", 90, 90, -20, 0, 190.0 / (1.2 * 190 + 190)},
        {"an enemy level below -100 has no DEF", 90, -500, 0, 0, 1.0},
        {"a character level below 1 counts as 1", -100, 90, 0, 0, 101.0 / (190 + 101.0)},
        {"huge levels stay finite", kMax, kMax, 0, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(buildcalc::defFactor(c.level, c.enemyLevel, c.reduction, c.ignored),
                         c.expected);
    }
    // Not only close: a DEF term of 0 makes the factor exactly 1.
    EXPECT_EQ(buildcalc::defFactor(83, 90, 100), 1.0);
    // Unlimited, 1 - 250/100 = -1.5 would turn the DEF term into -285 and the factor into 183 /
    // -102, a negative hit.
    EXPECT_EQ(buildcalc::defFactor(83, 90, 0, 250), 1.0);
}

// Sweeps the reduction from -300 % to 400 % in steps of 5. At level 90 the factor climbs from 190
// / (4 x 190 + 190) = 0.2 to 1 at 100 % and stays there. Levels -1000 and 0 are included because a
// raw L + 100 would be negative for the first, while levels below 1 count as 1.
TEST(DefFactor, StaysWithinZeroAndOneAndNeverFallsAsTheReductionRises) {
    for (Int level : {-1000, 0, 1, 90}) {
        // Restarts for each level. Level 1 ends its sweep at 1.0, and level 90 begins again at
        // 0.2, which would look like a fall if the value were carried over.
        double previous = 0;
        for (int reduction = -300; reduction <= 400; reduction += 5) {
            SCOPED_TRACE(testing::Message() << level << " " << reduction);
            const double f = buildcalc::defFactor(level, 90, reduction);
            EXPECT_TRUE(std::isfinite(f));
            EXPECT_GT(f, 0.0);
            EXPECT_LE(f, 1.0);
            // Equal neighbours are allowed, since from 100 % reduction onwards the factor no
            // longer changes.
            EXPECT_GE(f, previous);
            previous = f;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Resistance multiplier

TEST(ResistanceMultiplier, EachBandAndItsBorders) {
    struct Case {
        Int resistance;
        double expected;
    };
    // Below 0 the multiplier is 1 - r/200, so -50 gives 1.25. From 0 to 75 it is 1 - r/100. From
    // 76 to 799 it is 1 / (1 + 4r/100), so 76 gives 1 / 4.04 and 799 gives 1 / 32.96. From 800 on
    // it is 0. The two middle formulas meet at 75, where both give 0.25, but at 800 the value
    // drops to 0 at once.
    const std::vector<Case> cases{
        {-50, 1.25},  // half of a negative resistance is added
        {-10, 1.05},    {-1, 1.005}, {0, 1.0},         {10, 0.9},  {75, 0.25},
        {76, 1 / 4.04}, {100, 0.2},  {799, 1 / 32.96}, {800, 0.0}, {999, 0.0},  // immune
        {kMax, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resistance);
        EXPECT_DOUBLE_EQ(buildcalc::resistanceMultiplier(c.resistance), c.expected);
    }
    // 1 + 2^63 / 200 is about 4.6e16, hence the bound of 1e16. Negating kMin as an integer would
    // overflow, so the result has to be reached in floating point.
    const double lowest = buildcalc::resistanceMultiplier(kMin);
    EXPECT_TRUE(std::isfinite(lowest));
    EXPECT_GT(lowest, 1e16);
}

// ---------------------------------------------------------------------------------------------
// Enemy resistances with the shreds

TEST_F(EnemyBuild, EnemyTypeOneWithoutShredsHasTenEverywhere) {
    gs.setEnemyType(1);
    // Taken after setEnemyType, so that a notification from that setter is not counted against
    // calResistance.
    const int before = notifications;
    helper::calResistance(gs, variables);
    EXPECT_EQ(resistances(), allOf(10));
    // Written from inside the calculation's own listener: it must not notify again.
    EXPECT_EQ(notifications, before);
    // The diy element has no place in the enemy table and stays at 0 instead of receiving the 10
    // of the others.
    EXPECT_EQ(gs.getEnemyResistance(ElementType::diy), 0);
}

TEST_F(EnemyBuild, TableValuesComeFromTheEnemyType) {
    for (const EnemyType& enemy : enemyTable()) {
        SCOPED_TRACE(enemy.key);
        // The same gs serves all enemies in turn, so calResistance must replace the values of the
        // enemy before and not subtract from them.
        gs.setEnemyType(enemy.key);
        helper::calResistance(gs, variables);
        Resistances expected{};
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = enemy.resistance(i);
        EXPECT_EQ(resistances(), expected);
    }
}

TEST_F(EnemyBuild, EachShredOnlyWithItsConditionAndOnlyOnItsElements) {
    //                                  phys pyro hydro dend elec anemo cryo geo
    struct Case {
        const char* what;
        // These lambdas capture nothing. They reach variables directly, but the build that gets
        // the buffs is made later in the loop and so comes in as the argument.
        std::function<void(GlobalState&)> setup;
        Resistances expected;
    };
    // Expected values are 10, the resistance of the default enemy, minus what the case removes.
    // Viridescent takes 40 from four elements, giving -30, and Zhongli's 20 on top gives -50, so
    // shreds add up and do not multiply.
    const std::vector<Case> cases{
        {"Zhongli's shield", [](GlobalState&) { variables.zhonglieOn = true; }, allOf(-10)},
        {"Viridescent 4-piece",
         [](GlobalState&) { variables.vsetOn = true; },
         {10, -30, -30, 10, -30, 10, -30, 10}},
        {"Zhongli and Viridescent",
         [](GlobalState&) { variables.zhonglieOn = variables.vsetOn = true; },
         {-10, -50, -50, -10, -50, -10, -50, -10}},
        {"manual decrease",
         [](GlobalState&) {
             // The amount counts only together with its switch. The case after this one sets the
             // same 25 without the switch and expects an untouched 10.
             variables.manualresdebuffOn = true;
             variables.manualresdebuff = 25;
         },
         allOf(-15)},
        {"manual decrease switched off", [](GlobalState&) { variables.manualresdebuff = 25; },
         allOf(10)},
        {"a negative manual decrease raises resistance",
         [](GlobalState&) {
             variables.manualresdebuffOn = true;
             variables.manualresdebuff = -5;
         },
         allOf(15)},
        {"Superconduct",
         [](GlobalState&) { variables.superconductOn = true; },
         {-30, 10, 10, 10, 10, 10, 10, 10}},
        {"Eula's Grimheart truncates the talent value",
         [](GlobalState&) {
             // 25.9 is cut to 25 before it is subtracted: 10 - 25 = -15, on physical and cryo
             // only.
             variables.eulagrimheart1On = true;
             variables.eulaIcetideRESDecrease = 25.9;
         },
         {-15, 10, 10, 10, 10, 10, -15, 10}},
        {"Eula's Grimheart applies whoever is edited",
         [](GlobalState&) {
             variables.currentcharacter = "10000037";
             variables.eulagrimheart1On = true;
             variables.eulaIcetideRESDecrease = 20;
         },
         {-10, 10, 10, 10, 10, 10, -10, 10}},
        {"Eula's talent value without Grimheart",
         [](GlobalState&) { variables.eulaIcetideRESDecrease = 25.9; }, allOf(10)},
        {"Eula's value truncates toward zero when negative",
         [](GlobalState&) {
             // Cutting -3.7 toward zero gives -3, and 10 + 3 = 13. Rounding down would give -4 and
             // so 14.
             variables.eulagrimheart1On = true;
             variables.eulaIcetideRESDecrease = -3.7;
         },
         {13, 10, 10, 10, 10, 10, 13, 10}},
        {"Eula's value that is no number removes nothing",
         [](GlobalState&) {
             // Converting NaN to an integer is undefined in C++, so it has to be caught before the
             // conversion. It then counts as a decrease of 0.
             variables.eulagrimheart1On = true;
             variables.eulaIcetideRESDecrease = std::nan("");
         },
         allOf(10)},
        {"Shenhe's burst at level 8 (13)",
         [](GlobalState&) { variables.shenheqOn = true; },
         {-3, 10, 10, 10, 10, 10, -3, 10}},
        {"Shenhe's burst at level 13 (15)",
         [](GlobalState&) {
             variables.shenheqOn = true;
             variables.shenheqlv = 13;
         },
         {-5, 10, 10, 10, 10, 10, -5, 10}},
        {"Shenhe's burst level switched off", [](GlobalState&) { variables.shenheqlv = 13; },
         allOf(10)},
        {"Shenhe's burst level 0 reads level 1 (6)",
         [](GlobalState&) {
             // The level is limited to the table before it is used: 0 reads the first entry, so 10
             // - 6 = 4.
             variables.shenheqOn = true;
             variables.shenheqlv = 0;
         },
         {4, 10, 10, 10, 10, 10, 4, 10}},
        {"Shenhe's burst level past the table reads level 15",
         [](GlobalState&) {
             variables.shenheqOn = true;
             variables.shenheqlv = kMax;
         },
         {-5, 10, 10, 10, 10, 10, -5, 10}},
        {"Shenhe's burst level at the lowest integer",
         [](GlobalState&) {
             // Forming an index as level - 1 would overflow for kMin, so the limit has to come
             // before any subtraction.
             variables.shenheqOn = true;
             variables.shenheqlv = kMin;
         },
         {4, 10, 10, 10, 10, 10, 4, 10}},
        {"Xiangling C1 as Xiangling",
         [](GlobalState&) { variables.currentcharacter = "10000023"; },
         {10, -5, 10, 10, 10, 10, 10, 10}},
        {"Xiangling C1 off",
         [](GlobalState&) {
             // The flag is on in a fresh Variables, as the case above gets its shred from the
             // character alone. It therefore has to be switched off here by hand.
             variables.currentcharacter = "10000023";
             variables.xianglingc1On = false;
         },
         allOf(10)},
        {"Xiangling C1 flag with someone else", [](GlobalState&) {}, allOf(10)},
        {"Lyney C4",
         [](GlobalState&) {
             variables.currentcharacter = "10000084";
             variables.lyneyc4On = true;
         },
         {10, -10, 10, 10, 10, 10, 10, 10}},
        {"Lyney C4 with someone else", [](GlobalState&) { variables.lyneyc4On = true; }, allOf(10)},
        {"Xingqiu C2",
         [](GlobalState&) { variables.currentcharacter = "10000025"; },
         {10, 10, -5, 10, 10, 10, 10, 10}},
        {"Nilou C2",
         [](GlobalState&) {
             variables.currentcharacter = "10000070";
             variables.nilouc2On = true;
         },
         {10, 10, -25, -25, 10, 10, 10, 10}},
        {"Nilou C2 with someone else", [](GlobalState&) { variables.nilouc2On = true; }, allOf(10)},
        {"Deepwood 4-piece",
         [](GlobalState&) { variables.deepwood4On = true; },
         {10, 10, 10, -20, 10, 10, 10, 10}},
        {"Faruzan's burst",
         [](GlobalState&) { variables.faruzanqOn = true; },
         {10, 10, 10, 10, 10, -20, 10, 10}},
        {"Jean C4 whoever is edited",
         [](GlobalState&) { variables.jeanc4On = true; },
         {10, 10, 10, 10, 10, -30, 10, 10}},
        {"Faruzan and Jean",
         [](GlobalState&) { variables.faruzanqOn = variables.jeanc4On = true; },
         {10, 10, 10, 10, 10, -60, 10, 10}},
        {"registered buff 40001",
         [](GlobalState& gs) { gs.addBuff(Buff("40001")); },
         {10, 10, 10, 10, 10, 10, -5, 10}},
        {"another registered buff", [](GlobalState& gs) { gs.addBuff(Buff("40002")); }, allOf(10)},
        {"Geo resonance",
         [](GlobalState&) { variables.geo2On = true; },
         {10, 10, 10, 10, 10, 10, 10, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The switches are shared by all cases, so without this reset one case's shreds would leak
        // into the next.
        variables = Variables{};
        // A fresh build for each case drops the enemy and the buffs of the case before, such as
        // 40001. Its listener does nothing.
        GlobalState build([] {});
        c.setup(build);
        helper::calResistance(build, variables);
        Resistances actual{};
        for (std::size_t i = 0; i < kOrder.size(); ++i) {
            // Read from the local build, since resistances() would report the fixture's gs, which
            // these cases do not touch.
            actual[i] = build.getEnemyResistance(kOrder[i]);
        }
        EXPECT_EQ(actual, c.expected);
    }
}

TEST_F(EnemyBuild, EveryShredAtOnceAddsUp) {
    variables.zhonglieOn = variables.vsetOn = variables.superconductOn = true;
    variables.manualresdebuffOn = true;
    variables.manualresdebuff = 5;
    variables.eulagrimheart1On = true;
    variables.eulaIcetideRESDecrease = 25.9;
    variables.shenheqOn = true;  // level 8: 13
    variables.deepwood4On = variables.faruzanqOn = variables.jeanc4On = variables.geo2On = true;
    // Only one character can be current, so of the shreds tied to the edited character Nilou's 35
    // takes part, while those of Xiangling, Lyney and Xingqiu stay out.
    variables.currentcharacter = "10000070";
    variables.nilouc2On = true;
    gs.addBuff(Buff("40001"));
    helper::calResistance(gs, variables);
    // The terms are left unsummed so that a mismatch can be traced to its source. Cryo collects
    // the most: 10 - 20 - 40 - 5 - 25 - 13 - 15 = -108.
    const Resistances expected{
        10 - 20 - 5 - 40 - 25 - 13,      10 - 20 - 40 - 5, 10 - 20 - 40 - 5 - 35,
        10 - 20 - 5 - 35 - 30,           10 - 20 - 40 - 5, 10 - 20 - 5 - 30 - 40,
        10 - 20 - 40 - 5 - 25 - 13 - 15, 10 - 20 - 5 - 20};
    EXPECT_EQ(resistances(), expected);
}

TEST_F(EnemyBuild, ImmunityHoldsUnlessTheShredsExceed199) {
    // Enemy type 5 is immune to Pyro.
    ASSERT_EQ(findEnemy(5)->resistance("pyro"), 999);
    struct Case {
        Int manual;
        Int pyro;
        double multiplier;
    };
    // Immunity is no separate flag here, just a table value of 999 that shreds lower like any
    // other. 999 - 199 = 800 still gives 0, and 999 - 200 = 799 is the first value that lets
    // damage through.
    const std::vector<Case> cases{
        {0, 999, 0.0},
        {199, 800, 0.0},
        {200, 799, 1 / 32.96},
        {923, 76, 1 / 4.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manual);
        gs.setEnemyType(5);
        variables.manualresdebuffOn = true;
        variables.manualresdebuff = c.manual;
        // Starts again from the table's 999 in each round. If it worked on the stored value, the
        // round with 200 would start from 800 and end at 600.
        helper::calResistance(gs, variables);
        buildcalc::computeResistanceMultipliers(pass());
        EXPECT_EQ(gs.getEnemyResistance(ElementType::fire), c.pyro);
        EXPECT_DOUBLE_EQ(variables.pyroresmultiplier, c.multiplier);
    }
}

TEST_F(EnemyBuild, UnknownEnemyTypeReadsEnemyTypeOne) {
    // 4294967301 would wrap to 5 (immune to Pyro) if narrowed to int without a range check.
    for (Int type : {Int{0}, Int{-1}, Int{151}, Int{4294967301}, kMax, kMin}) {
        SCOPED_TRACE(type);
        gs.setEnemyType(type);
        // With the shield on, the expected 10 - 20 = -10 shows that the fallback enemy goes
        // through the same shreds as a known one.
        variables.zhonglieOn = true;
        helper::calResistance(gs, variables);
        EXPECT_EQ(resistances(), allOf(-10));
    }
}

TEST_F(EnemyBuild, ExtremeManualDecreasesSaturateInsteadOfOverflowing) {
    variables.manualresdebuffOn = true;
    // 10 - kMin is 2^63 + 10, more than the type can hold, so the resistance stops at kMax, which
    // the multiplier step then treats as immune.
    variables.manualresdebuff = kMin;
    helper::calResistance(gs, variables);
    EXPECT_EQ(resistances(), allOf(kMax));
    buildcalc::computeResistanceMultipliers(pass());
    EXPECT_EQ(variables.georesmultiplier, 0.0);

    // Needed to pass the lower limit: 10 - kMax alone still fits, while a further 20 goes 9 below
    // kMin and has to stop there.
    variables.zhonglieOn = true;
    variables.manualresdebuff = kMax;
    helper::calResistance(gs, variables);
    EXPECT_EQ(resistances(), allOf(kMin));
    buildcalc::computeResistanceMultipliers(pass());
    EXPECT_TRUE(std::isfinite(variables.georesmultiplier));
    EXPECT_GT(variables.georesmultiplier, 1.0);
}

TEST_F(EnemyBuild, WithoutArgumentsTheProgramsBuildIsWritten) {
    // Whatever enemy the program's build holds, Zhongli's shield lowers each resistance by 20.
    GlobalState& program = program::state();
    // The local reference named program does not get in the way, because name lookup before ::
    // ignores variables. This first run gives the baseline for whatever enemy is set.
    helper::calResistance(program::state(), variables);
    Resistances without{};
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        without[i] = program.getEnemyResistance(kOrder[i]);
    }
    variables.zhonglieOn = true;
    helper::calResistance(program::state(), variables);
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        EXPECT_EQ(program.getEnemyResistance(kOrder[i]), without[i] - 20);
    }
    // The program's build outlives this test, so it is calculated once more without the shield.
    // Otherwise its resistances would stay 20 too low for later tests in the same process.
    variables = Variables{};
    helper::calResistance(program::state(), variables);
}

// ---------------------------------------------------------------------------------------------
// Resistance multipliers

TEST_F(EnemyBuild, EachMultiplierReadsItsOwnElement) {
    // Eight different values, written past calResistance, so that a multiplier reading its
    // neighbour's element gives a wrong number. 10 becomes 0.9 for hydro and -10 becomes 1.05 for
    // geo.
    const Resistances input{-50, 0, 10, 75, 76, 799, 800, -10};
    for (std::size_t i = 0; i < kOrder.size(); ++i) gs.setEnemyResistance(kOrder[i], input[i]);
    buildcalc::computeResistanceMultipliers(pass());
    EXPECT_DOUBLE_EQ(variables.physicalresmultiplier, 1.25);
    EXPECT_DOUBLE_EQ(variables.pyroresmultiplier, 1.0);
    EXPECT_DOUBLE_EQ(variables.hydroresmultiplier, 0.9);
    EXPECT_DOUBLE_EQ(variables.dendroresmultiplier, 0.25);
    EXPECT_DOUBLE_EQ(variables.electroresmultiplier, 1 / 4.04);
    EXPECT_DOUBLE_EQ(variables.anemoresmultiplier, 1 / 32.96);
    EXPECT_DOUBLE_EQ(variables.cryoresmultiplier, 0.0);
    EXPECT_DOUBLE_EQ(variables.georesmultiplier, 1.05);
}

TEST_F(EnemyBuild, EnemyTypeOneGivesPointNineEverywhereAndShredsRaiseIt) {
    helper::calResistance(gs, variables);
    buildcalc::computeResistanceMultipliers(pass());
    for (double m : {variables.physicalresmultiplier, variables.pyroresmultiplier,
                     variables.hydroresmultiplier, variables.dendroresmultiplier,
                     variables.electroresmultiplier, variables.anemoresmultiplier,
                     variables.cryoresmultiplier, variables.georesmultiplier}) {
        EXPECT_DOUBLE_EQ(m, 0.9);
    }

    variables.zhonglieOn = variables.vsetOn = true;
    // Both steps have to run again after a switch changes. The second reads only what the first
    // has stored, so alone it would repeat 0.9.
    helper::calResistance(gs, variables);
    buildcalc::computeResistanceMultipliers(pass());
    EXPECT_EQ(gs.getEnemyResistance(ElementType::fire), -50);
    EXPECT_DOUBLE_EQ(variables.pyroresmultiplier, 1.25);
    EXPECT_EQ(gs.getEnemyResistance(ElementType::physical), -10);
    EXPECT_DOUBLE_EQ(variables.physicalresmultiplier, 1.05);
    EXPECT_EQ(gs.getEnemyResistance(ElementType::rock), -10);
    EXPECT_DOUBLE_EQ(variables.georesmultiplier, 1.05);
}

// ---------------------------------------------------------------------------------------------
// DEF reduction

TEST_F(EnemyBuild, DefReductionAddsTheSwitchesAndStopsAt100) {
    struct Case {
        Int entered;
        bool nahida;
        const char* character;
        bool ayakaC4;
        Int expected;
    };
    // Nahida and Ayaka's C4 add 30 each to the entered value: 10 + 30 + 30 = 70, and 50 + 60 stops
    // at 100. kMax + 60 must reach that limit without overflowing, while kMin + 60 fits and is
    // kept as it is.
    const std::vector<Case> cases{
        {0, false, "10000037", false, 0},
        {10, true, "10000002", true, 70},
        {10, true, "10000037", false, 40},
        {10, false, "10000002", true, 40},
        {10, false, "10000037", true, 10},  // Ayaka's C4 only while Ayaka is edited
        {40, true, "10000002", true, 100},
        {50, true, "10000002", true, 100},  // 110 % would leave negative DEF
        {100, false, "10000037", false, 100},
        {250, false, "10000037", false, 100},
        {kMax, true, "10000002", true, 100},
        {-20, false, "10000037", false, -20},  // no lower bound: more DEF is still a factor
        {-20, true, "10000002", true, 40},
        {kMin, true, "10000002", true, kMin + 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.entered << " " << c.nahida << " " << c.character << " " << c.ayakaC4);
        variables = Variables{};
        gs.setEnemyDefence(c.entered);
        variables.nahidaconstellation2On1 = c.nahida;
        variables.currentcharacter = c.character;
        variables.ayakac4On = c.ayakaC4;
        buildcalc::computeDefReduction(pass());
        EXPECT_EQ(variables.enemydefreduction, c.expected);
        // Feeds the result into the factor that uses it. Even kMin + 60 leaves a factor of about
        // 1e-17, which is tiny but still above 0.
        const double factor =
            buildcalc::defFactor(90, 90, static_cast<double>(variables.enemydefreduction));
        EXPECT_TRUE(std::isfinite(factor));
        EXPECT_GT(factor, 0.0);
        EXPECT_LE(factor, 1.0);
    }
}

}  // namespace
