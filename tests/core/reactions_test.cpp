/*
 * Runs the reaction step alone on hand-set inputs and compares the elemental mastery bonuses,
 * reaction multipliers, damages and flat additions with values worked out by hand. Inputs and
 * results live in the same shared variables object: a test sets fields, calls run() and reads
 * other fields of that object back. SetUp gives each test neutral inputs, and the tables whose
 * cases flip switches also call reset() before each case, since a switch left on would leak into
 * the next. The checks follow the calculation from mastery to bonus, multiplier and damage.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/characters/character.h"
#include "core/pass/pass_context.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon.h"
#include "support/pass_fixture.h"

namespace {

using V = Variables;

// A pass context over a build whose calculation does nothing, so that only the reaction step
// writes results. Inputs start neutral: no Nilou bonus, every resistance multiplier 1.
struct ReactionPass : test_support::EmptyBuildPass {
    void SetUp() override { reset(); }

    // Separate from SetUp so that table tests can return to neutral between cases. It replaces the
    // whole variables object, which also clears the results of the previous run, and must
    // therefore come before a case's setup, not after it.
    void reset() {
        variables = Variables{};
        variables.niloudreamydanceOn = false;
        // With a multiplier of 1 the resistance drops out of the product, so a damage equals level
        // base * coefficient * multiplier / 100 unless a test sets its own resistance.
        for (double V::*res :
             {&V::physicalresmultiplier, &V::pyroresmultiplier, &V::hydroresmultiplier,
              &V::dendroresmultiplier, &V::electroresmultiplier, &V::cryoresmultiplier}) {
            variables.*res = 1.0;
        }
        gs.setLevel(90);
    }

    // Makes one pass over the present inputs. Results are written back into variables, so a second
    // run() without reset() starts with the first run's results still in place; two tests below
    // depend on that.
    void run() {
        buildcalc::computeReactions(buildcalc::PassContext{gs, variables, character, weapon, 1, 1});
    }
};

// Pairs a reaction's name, used only in failure traces, with a pointer to its result field, so
// that one loop can check the fields by index.
struct Multiplier {
    const char* name;
    double V::*field;
};

// The order is a contract with MultiplierCase::expected, which is matched by position. Moving or
// inserting an entry here means changing each row of expected numbers in the same way.
constexpr std::array<Multiplier, 14> kMultiplierFields{{
    {"aggravate", &V::aggravatemultiplier},
    {"spread", &V::spreadmultiplier},
    {"superconduct", &V::superconductmultiplier},
    {"overloaded", &V::overloadedmultiplier},
    {"bloom", &V::bloommultiplier},
    {"bountifulcore", &V::bountifulcoremultiplier},
    {"hyperbloom", &V::hyperbloommultiplier},
    {"burgeon", &V::burgeonmultiplier},
    {"burning", &V::burningmultiplier},
    {"electrocharged", &V::electrochargedmultiplier},
    {"shattered", &V::shatteredmultiplier},
    {"vaporize", &V::vaporizemultiplier},
    {"melt", &V::meltmultiplier},
    {"swirl", &V::swirlmultiplier},
}};

// The expected values are 25 * em / (9 * (em + 1400)), 16 * em / (em + 2000) and 5 * em / (em +
// 1200). For em = 100 that is 2500 / 13500, 1600 / 2100 and 500 / 1300, each of which would become
// 0 in integer division.
TEST_F(ReactionPass, ElementalMasteryBonusesAreRealQuotientsOfTheIntegerFormulas) {
    struct Case {
        std::int64_t em;
        double amplifying, transformative, catalyze;
    };
    // Mastery 1 gives the smallest nonzero quotients, and 1000 takes the amplifying and
    // transformative bonuses above 1, where integer division would leave exactly 1 and 5.
    const std::vector<Case> cases{
        {0, 0, 0, 0},
        {100, 2500.0 / 13500, 1600.0 / 2100, 500.0 / 1300},
        {1, 25.0 / 12609, 16.0 / 2001, 5.0 / 1201},
        {1000, 25000.0 / 21600, 16000.0 / 3000, 5000.0 / 2200},
        // Negative mastery (a pasted manual value) counts as 0 instead of dividing by 0 at
        // -1200, -1400 and -2000 or turning the bonuses negative.
        {-100, 0, 0, 0},
        {-1200, 0, 0, 0},
        {-1400, 0, 0, 0},
        {-2000, 0, 0, 0},
        {std::numeric_limits<std::int64_t>::min(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No reset() is needed in this loop: totalEM is the only input that changes, and each case
        // overwrites it.
        SCOPED_TRACE(c.em);
        variables.totalEM = c.em;
        run();
        EXPECT_DOUBLE_EQ(variables.amplifyingEMbonus, c.amplifying);
        EXPECT_DOUBLE_EQ(variables.transformativeEMbonus, c.transformative);
        EXPECT_DOUBLE_EQ(variables.catalyzeEMbonus, c.catalyze);
    }
}

// Multiplying the largest 64-bit value by 25 or 16 would overflow an integer, so the products have
// to be formed in floating point. As mastery grows, the added 1400, 2000 and 1200 stop mattering
// and the bonuses tend to 25 / 9, 16 and 5; at this size the remaining gap is far below 1e-9.
TEST_F(ReactionPass, HugeMasteryStaysFiniteAndApproachesTheLimits) {
    variables.totalEM = std::numeric_limits<std::int64_t>::max();
    run();
    EXPECT_NEAR(variables.amplifyingEMbonus, 25.0 / 9, 1e-9);
    EXPECT_NEAR(variables.transformativeEMbonus, 16.0, 1e-9);
    EXPECT_NEAR(variables.catalyzeEMbonus, 5.0, 1e-9);
}

// Each case: the switches, then the 14 multipliers in the order of kMultiplierFields.
struct MultiplierCase {
    const char* name;
    // The setups capture nothing and reach variables directly, which works only because that
    // object has static storage. Each sets just the fields its case needs, on top of what reset()
    // left.
    std::function<void()> setup;
    std::array<double, 14> expected;
};

// Bonuses to one reaction are summed before scaling by 100. Thunderbird and witch both raise
// overloaded by 0.4, giving 100 * (1 + 0.4 + 0.4) = 180 and not 100 * 1.4 * 1.4 = 196. The flower
// case named for 4 stacks leaves flowerstack at its default, so its 180 depends on that default.
TEST_F(ReactionPass, MultipliersAddEachBonusToItsOwnReactions) {
    const std::vector<MultiplierCase> cases{
        {"nothing on",
         [] {},
         {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {"thunderbird 4-piece",
         [] { variables.thunderbird4On = true; },
         {120, 100, 140, 140, 100, 100, 140, 100, 100, 140, 100, 100, 100, 100}},
        {"witch 4-piece",
         [] { variables.witch4On = true; },
         {100, 100, 100, 140, 100, 100, 100, 140, 140, 100, 100, 115, 115, 100}},
        {"thunderbird and witch",
         [] {
             variables.thunderbird4On = true;
             variables.witch4On = true;
         },
         {120, 100, 140, 180, 100, 100, 140, 140, 140, 140, 100, 115, 115, 100}},
        {"flower 4-piece, 4 stacks",
         [] { variables.flower4On = true; },
         {100, 100, 100, 100, 180, 180, 180, 180, 100, 100, 100, 100, 100, 100}},
        {"flower 4-piece, 0 stacks",
         [] {
             // The set alone adds 0.4 to the four bloom reactions, hence 140 with no stacks. The
             // case before it shows the stacks adding 0.4 more, and the case after it shows that
             // stacks count for nothing without the set.
             variables.flower4On = true;
             variables.flowerstack = 0;
         },
         {100, 100, 100, 100, 140, 140, 140, 140, 100, 100, 100, 100, 100, 100}},
        {"flower stacks without the 4-piece",
         [] { variables.flowerstack = 3; },
         {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {"Nilou at 40000 HP",
         [] {
             // The bonus is 0.09 for each 1000 HP above 30000 and goes to bountiful core only:
             // (40000 - 30000) / 1000 * 0.09 = 0.9, so 190.
             variables.niloudreamydanceOn = true;
             variables.totalhp = 40000;
         },
         {100, 100, 100, 100, 100, 190, 100, 100, 100, 100, 100, 100, 100, 100}},
        {"Nilou at exactly 30000 HP",
         [] {
             variables.niloudreamydanceOn = true;
             variables.totalhp = 30000;
         },
         {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {"Nilou just below the cap",
         [] {
             // 44444 / 1000 * 0.09 = 3.99996, so 499.996. Parts of a thousand count; cutting
             // 44.444 down to 44 would give 496. The cap is 4, which 80000 HP would pass with 4.5,
             // so the next case stops at 500.
             variables.niloudreamydanceOn = true;
             variables.totalhp = 74444;
         },
         {100, 100, 100, 100, 100, 499.996, 100, 100, 100, 100, 100, 100, 100, 100}},
        {"Nilou past the cap",
         [] {
             variables.niloudreamydanceOn = true;
             variables.totalhp = 80000;
         },
         {100, 100, 100, 100, 100, 500, 100, 100, 100, 100, 100, 100, 100, 100}},
        {"Nilou's switch off",
         [] { variables.totalhp = 80000; },
         {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {"party Baizhu at 49999 HP",
         [] {
             // Each 1000 HP up to 50000 adds 0.008 to aggravate and spread and 0.02 to the bloom
             // reactions and burning. At 49999 that is 0.399992 and 0.99998; from 50000 on it
             // stays at 0.4 and 1.
             variables.allthingsareoftheearthOn = true;
             variables.baizhuhp = 49999;
         },
         {139.9992, 139.9992, 100, 100, 199.998, 199.998, 199.998, 199.998, 199.998, 100, 100, 100,
          100, 100}},
        {"party Baizhu at 50000 HP",
         [] {
             variables.allthingsareoftheearthOn = true;
             variables.baizhuhp = 50000;
         },
         {140, 140, 100, 100, 200, 200, 200, 200, 200, 100, 100, 100, 100, 100}},
        {"party Baizhu far above the cap",
         [] {
             variables.allthingsareoftheearthOn = true;
             variables.baizhuhp = std::numeric_limits<std::int64_t>::max();
         },
         {140, 140, 100, 100, 200, 200, 200, 200, 200, 100, 100, 100, 100, 100}},
        {"Baizhu's HP with his switch off",
         [] { variables.baizhuhp = 20000; },
         {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {"Baizhu himself at 25000 HP: his own HP counts, bountiful core gets nothing",
         [] {
             // When he is the current character, totalhp replaces baizhuhp. The two are set apart
             // on purpose: 25000 gives 0.2 and 0.5, while reading 50000 from baizhuhp would give
             // 0.4 and 1.
             variables.currentcharacter = "10000082";
             variables.allthingsareoftheearthOn = true;
             variables.totalhp = 25000;
             variables.baizhuhp = 50000;
         },
         {120, 120, 100, 100, 150, 100, 150, 150, 150, 100, 100, 100, 100, 100}},
        {"Baizhu himself at 60000 HP",
         [] {
             // The reverse trap: baizhuhp is 1, so reaching the full bonus shows that totalhp was
             // read, and 60000 shows that the cap holds for him too.
             variables.currentcharacter = "10000082";
             variables.allthingsareoftheearthOn = true;
             variables.totalhp = 60000;
             variables.baizhuhp = 1;
         },
         {140, 140, 100, 100, 200, 100, 200, 200, 200, 100, 100, 100, 100, 100}},
        {"Elemental Mastery 100",
         [] { variables.totalEM = 100; },
         {100 * (1 + 5.0 / 13), 100 * (1 + 5.0 / 13), 100 * (1 + 16.0 / 21), 100 * (1 + 16.0 / 21),
          100 * (1 + 16.0 / 21), 100 * (1 + 16.0 / 21), 100 * (1 + 16.0 / 21),
          100 * (1 + 16.0 / 21), 100 * (1 + 16.0 / 21), 100 * (1 + 16.0 / 21),
          100 * (1 + 16.0 / 21), 100 * (1 + 5.0 / 27), 100 * (1 + 5.0 / 27),
          100 * (1 + 16.0 / 21)}},
    };
    for (const MultiplierCase& c : cases) {
        // The order matters: reset() would wipe the switches if it ran after setup(), and without
        // it the switches of earlier cases would add up.
        reset();
        c.setup();
        run();
        for (std::size_t i = 0; i < kMultiplierFields.size(); ++i) {
            SCOPED_TRACE(std::string(c.name) + ": " + kMultiplierFields[i].name);
            EXPECT_NEAR(variables.*kMultiplierFields[i].field, c.expected[i], 1e-9);
        }
    }
}

// Compares with EXPECT_EQ instead of a tolerance, so a zero bonus may leave no rounding residue in
// these four multipliers.
TEST_F(ReactionPass, ElementalMasteryZeroGivesExactlyHundredWhereNothingElseAdds) {
    variables.totalEM = 0;
    run();
    EXPECT_EQ(variables.shatteredmultiplier, 100.0);
    EXPECT_EQ(variables.swirlmultiplier, 100.0);
    EXPECT_EQ(variables.vaporizemultiplier, 100.0);
    EXPECT_EQ(variables.meltmultiplier, 100.0);
}

// Shattered serves as a probe for the level base. With no bonus and a physical resistance
// multiplier of 1 its damage is base * 3, for instance 723 * 3 = 2169 at level 90. The value is
// read after both setLevel and the pass, so the test fixes the combined result, not which of them
// clamps.
TEST_F(ReactionPass, LevelBaseComesFromTheCharacterLevelAndClampsToTheTable) {
    struct Case {
        std::int64_t level;
        double base;
    };
    const std::vector<Case> cases{
        {1, 8},
        {50, 162},
        {80, 538},
        {90, 723},
        // Out of the table (a pasted record): the nearest level the table has.
        {0, 8},
        {-7, 8},
        {91, 723},
        {100, 723},
        {std::numeric_limits<std::int64_t>::min(), 8},
        {std::numeric_limits<std::int64_t>::max(), 723},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        gs.setLevel(c.level);
        run();
        EXPECT_DOUBLE_EQ(variables.shatteredDMG, c.base * 3);
    }
}

// Expected damage is base 723 * coefficient * multiplier * resistance, with the multiplier written
// here as a factor, not a percentage. Overloaded: 723 * 4 * 1.8 * 0.9 = 4685.04, where 1.8 comes
// from thunderbird and witch together.
TEST_F(ReactionPass, EachDamageUsesItsCoefficientMultiplierAndResistance) {
    // Distinct resistances, and multipliers that differ between reactions, catch a damage wired
    // to the wrong element or the wrong multiplier.
    variables.physicalresmultiplier = 0.5;
    variables.pyroresmultiplier = 0.9;
    variables.hydroresmultiplier = 0.8;
    variables.dendroresmultiplier = 0.7;
    variables.electroresmultiplier = 0.6;
    variables.cryoresmultiplier = 0.4;
    variables.thunderbird4On = true;
    variables.witch4On = true;
    // Nilou's bonus is switched on to separate bountiful core (1.9) from bloom (1.0), which
    // otherwise share the coefficient 4 and the dendro resistance.
    variables.niloudreamydanceOn = true;
    variables.totalhp = 40000;
    run();

    struct Case {
        const char* name;
        double V::*damage;
        double coefficient, multiplier, res;
    };
    const std::vector<Case> cases{
        {"superconduct", &V::superconductDMG, 1, 1.4, 0.4},
        {"overloaded", &V::overloadedDMG, 4, 1.8, 0.9},
        {"bloom", &V::bloomDMG, 4, 1.0, 0.7},
        {"bountifulcore", &V::bountifulcoreDMG, 4, 1.9, 0.7},
        {"hyperbloom", &V::hyperbloomDMG, 6, 1.4, 0.7},
        {"burgeon", &V::burgeonDMG, 6, 1.4, 0.7},
        {"burning", &V::burningDMG, 0.5, 1.4, 0.9},
        {"electrocharged", &V::electrochargedDMG, 2.4, 1.4, 0.6},
        {"shattered", &V::shatteredDMG, 3, 1.0, 0.5},
        {"swirl hydro", &V::swirlhydroDMG, 1.2, 1.0, 0.8},
        {"swirl pyro", &V::swirlpyroDMG, 1.2, 1.0, 0.9},
        {"swirl electro", &V::swirlelectroDMG, 1.2, 1.0, 0.6},
        {"swirl cryo", &V::swirlcryoDMG, 1.2, 1.0, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(variables.*c.damage, 723 * c.coefficient * c.multiplier * c.res, 1e-9);
    }
}

// Without bonuses the two results are 723 * 4 * 0.9 = 2602.8 and 723 * 2 * 1.15 = 1662.9. The 100
// / 100 in the expectations stands for the neutral multiplier of 100 percent.
TEST_F(ReactionPass, OverloadedAtLevel90WithoutBonusesMatchesTheWorkedExample) {
    variables.pyroresmultiplier = 0.9;
    variables.aggravateOn = true;
    run();
    EXPECT_DOUBLE_EQ(variables.overloadedDMG, 723.0 * 4 * 100 / 100 * 0.9);
    EXPECT_DOUBLE_EQ(variables.aggravateflatDMG, 723.0 * 2 * 1.15 * 100 / 100);
}

// Each case: switches, then aggravate flat, em100, em23, spread flat, em100, em23.
struct FlatCase {
    const char* name;
    std::int64_t level;
    std::function<void()> setup;
    std::array<double, 6> expected;
};

// The extra mastery goes into the formula before the quotient is taken. With mastery 100 the em100
// factor is 1 + 1000 / 1400, about 1.714; adding two separate bonuses of 500 / 1300 would give
// about 1.769.
TEST_F(ReactionPass, FlatAdditionsFollowTheirSwitchAndTheExtraMasteryVariants) {
    const double agg = 723 * 2 * 1.15;
    const double spr = 723 * 2 * 1.25;
    const double c100 = 500.0 / 1300;  // catalyze bonus at 0 + 100 mastery
    const double c23 = 115.0 / 1223;
    const double c200 = 1000.0 / 1400;  // at 100 + 100
    const double c123 = 615.0 / 1323;
    // Equal in value to c100, since 100 + 0 and 0 + 100 are the same mastery; the separate name
    // marks it as the plain result without extra mastery.
    const double c1 = 5.0 / 13;  // at 100
    const std::vector<FlatCase> cases{
        {"both off, with mastery", 90, [] { variables.totalEM = 500; }, {0, 0, 0, 0, 0, 0}},
        {"both off, every bonus on",
         90,
         [] {
             variables.totalEM = 500;
             variables.thunderbird4On = true;
             variables.allthingsareoftheearthOn = true;
         },
         {0, 0, 0, 0, 0, 0}},
        {"aggravate only",
         90,
         [] { variables.aggravateOn = true; },
         {agg, agg * (1 + c100), agg * (1 + c23), 0, 0, 0}},
        {"spread only",
         90,
         [] { variables.spreadOn = true; },
         {0, 0, 0, spr, spr * (1 + c100), spr * (1 + c23)}},
        {"both, mastery 100",
         90,
         [] {
             variables.aggravateOn = variables.spreadOn = true;
             variables.totalEM = 100;
         },
         {agg * (1 + c1), agg * (1 + c200), agg * (1 + c123), spr * (1 + c1), spr * (1 + c200),
          spr * (1 + c123)}},
        {"thunderbird adds to aggravate only",
         90,
         [] {
             // Other bonuses are added to the mastery part, not multiplied with it, hence 1.2 +
             // c100. Spread stays at 1 + c100.
             variables.aggravateOn = variables.spreadOn = true;
             variables.thunderbird4On = true;
         },
         {agg * 1.2, agg * (1.2 + c100), agg * (1.2 + c23), spr, spr * (1 + c100),
          spr * (1 + c23)}},
        {"party Baizhu adds 0.4 to both",
         90,
         [] {
             // baizhuhp is left at its default here, so the full 0.4 relies on that default
             // reaching the 50000 HP cap.
             variables.aggravateOn = variables.spreadOn = true;
             variables.allthingsareoftheearthOn = true;
         },
         {agg * 1.4, agg * (1.4 + c100), agg * (1.4 + c23), spr * 1.4, spr * (1.4 + c100),
          spr * (1.4 + c23)}},
        {"level 1",
         1,
         [] { variables.aggravateOn = variables.spreadOn = true; },
         {8 * 2 * 1.15, 8 * 2 * 1.15 * (1 + c100), 8 * 2 * 1.15 * (1 + c23), 8 * 2 * 1.25,
          8 * 2 * 1.25 * (1 + c100), 8 * 2 * 1.25 * (1 + c23)}},
    };
    // Must keep the order of FlatCase::expected, which is compared by index.
    constexpr std::array<double V::*, 6> kFields{
        &V::aggravateflatDMG, &V::aggravateflatDMGem100, &V::aggravateflatDMGem23,
        &V::spreadflatDMG,    &V::spreadflatDMGem100,    &V::spreadflatDMGem23};
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Has to follow reset(), which puts the level back to 90.
        gs.setLevel(c.level);
        // Stale values from an earlier pass must be overwritten, by 0 when a switch is off.
        for (double V::*field : kFields) variables.*field = -1;
        c.setup();
        run();
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(variables.*kFields[i], c.expected[i], 1e-9);
        }
    }
}

// Unlike the flat additions, this result is not cleared when its switch is off: the last value
// stays.
TEST_F(ReactionPass, SeaDyedFoamIsWrittenOnlyWhileTheSetIsOn) {
    variables.physicalresmultiplier = 0.9;
    run();
    EXPECT_EQ(variables.seadyedfoamDMG, 0.0);

    variables.oceanhued4On = true;
    run();
    EXPECT_DOUBLE_EQ(variables.seadyedfoamDMG, 27000 * 0.9);

    variables.oceanhued4On = false;
    // The resistance changes while the set is off, so a pass that still wrote the field would give
    // 13500 instead of the kept 24300.
    variables.physicalresmultiplier = 0.5;
    run();
    EXPECT_DOUBLE_EQ(variables.seadyedfoamDMG, 27000 * 0.9);

    variables.oceanhued4On = true;
    run();
    EXPECT_DOUBLE_EQ(variables.seadyedfoamDMG, 27000 * 0.5);
}

// There is no reset() between the two passes, on purpose. A pass that added onto its earlier
// results would keep part of the first run, where superconduct stood at 100 * (1 + 0.4 + 16 / 21),
// about 216.
TEST_F(ReactionPass, ResultsFollowTheCurrentInputsOnEveryPass) {
    variables.totalEM = 100;
    variables.thunderbird4On = true;
    run();
    variables.totalEM = 0;
    variables.thunderbird4On = false;
    run();
    for (const Multiplier& m : kMultiplierFields) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(variables.*m.field, 100.0);
    }
    EXPECT_DOUBLE_EQ(variables.superconductDMG, 723.0);
}

}  // namespace
