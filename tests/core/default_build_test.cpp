// The default build computed end to end on the packaged data: the catalogs and buff registry
// loaded from the source tree, the program's own build state and one pass started by a setter.
// Every expected value below is worked out by hand from the data files and the game rules, not
// taken from a run of the pass.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "core/characters/character_manager.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"
#include "support/pass_fixture.h"

extern char** environ;

namespace {

// Exact decimal values worked out by hand; the pass sums doubles in its own order, so the last
// bits may differ, while any wrong term moves a total by far more than this.
constexpr double kTolerance = 1e-9;

// Runs this one test again in a process of its own and reports whether it passed there. The
// program's build state is created once per process, so a process that already ran other tests
// may have created it before this test reset the variables.
int exitStatusInOwnProcess() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string filter =
        std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(DefaultBuild, TotalsOfTheDefaultBuildFollowTheDataFiles) {
    if (testing::UnitTest::GetInstance()->test_to_run_count() != 1) {
        EXPECT_EQ(exitStatusInOwnProcess(), 0) << "the default build, run in its own process";
        return;
    }

    test_support::usePackagedCatalogs();
    BuffPool::resetForTests();
    BuffPool::init();
    ASSERT_FALSE(CharacterManager::initError().has_value());
    ASSERT_FALSE(WeaponManager::initError().has_value());

    variables = Variables{};
    // The passive flags of two other weapons start switched on; only the weapon switch run for
    // the build's own bow may clear them.
    ASSERT_TRUE(variables.khajOn);
    ASSERT_TRUE(variables.hunterOn);

    GlobalState& gs = program::state();
    ASSERT_EQ(gs.currentCharacter(), "10000037");
    ASSERT_EQ(gs.weaponSelect(), "15502");
    ASSERT_EQ(gs.artifactSetA(), "blizzard");
    ASSERT_EQ(gs.artifactSetB(), "blizzard");

    // Creating the build switched the passives for Amos' Bow and the sets for two blizzard slots,
    // but ran no pass yet: the results still hold their starting values.
    EXPECT_FALSE(variables.khajOn);
    EXPECT_FALSE(variables.hunterOn);
    EXPECT_TRUE(variables.amos1On);
    EXPECT_TRUE(variables.amos2On);
    EXPECT_TRUE(variables.blizzard2On);
    EXPECT_TRUE(variables.blizzard4cryoOn);
    EXPECT_TRUE(variables.blizzard4frozenOn);
    EXPECT_EQ(variables.totalhp, 0.0);
    EXPECT_EQ(variables.cryoresmultiplier, 10.0);

    gs.setLevel(80);

    // Ganyu, level-80 row of her record: base_hp 8643, base_attack 295, base_defense 556,
    // charge_efficiency 1.0, attack_percent 0, hp_percent 0. Amos' Bow, level-80 row:
    // base_attack 532, attack_percent 0.45252, every other stat 0. Artifacts, 5 star level 20
    // main stats, no sub-stats: flower HP 4780, plume ATK 311, sands ATK% 46.6, goblet Cryo DMG%
    // 46.6, circlet Crit Rate% 31.1.

    // Energy Recharge: the character row's 1.0 x 100 = 100; the bow, the pieces and every switch
    // add nothing (no ER main stat, no ER sub-stat, the blizzard set has no ER bonus).
    EXPECT_NEAR(variables.totalERpercent, 100.0, kTolerance);

    // HP: base 8643 (Ganyu is not in the ascension HP% table, the bow has no HP%) + the flower's
    // flat 4780 (truncated: 4780); no HP% piece, no team or set term is on. 8643 + 4780 = 13423.
    EXPECT_EQ(variables.basichp, 8643);
    EXPECT_NEAR(variables.totalhp, 13423.0, kTolerance);

    // DEF: base 556; no DEF piece, no ascension DEF%, no weapon DEF%, no switch. 556.
    EXPECT_EQ(variables.basicdef, 556);
    EXPECT_NEAR(variables.totaldef, 556.0, kTolerance);

    // Elemental Mastery: no ascension EM, bow EM 0, no EM piece. The two passives that start on
    // are off now, or khajOn alone would add round(13423 x (0.15 + 0.05) / 100) = round(26.846)
    // = 27. Total 0.
    EXPECT_EQ(variables.basicEM, 0);
    EXPECT_EQ(variables.bonusEM, 0);
    EXPECT_EQ(variables.totalEM, 0);

    // ATK: base 295 + 532 = 827 (whole numbers).
    //   bow ATK%: 827 x 45.252 / 100                    = 374.23404
    //   plume flat ATK, truncated                        = 311
    //   sands ATK% per sum: 46.6 x 827 / 100 = 385.382, truncated to 385
    //   character ATK% 0; no ATK term is on for this build.
    // 827 + 374.23404 + 311 + 385 = 1897.23404
    EXPECT_EQ(variables.basicatk, 827);
    EXPECT_NEAR(variables.weaponpercentatk, 374.23404, kTolerance);
    EXPECT_NEAR(variables.totalatk, 1897.23404, kTolerance);

    // Crit rate: Ganyu is not in the crit-rate ascension table, so 5; bow 0; circlet 31.1;
    // blizzard 4-piece, Cryo and Frozen terms, 20 + 20. 5 + 31.1 + 40 = 76.1.
    EXPECT_NEAR(variables.clevelCRpercent, 5.0, kTolerance);
    EXPECT_NEAR(variables.totalCRpercent, 76.1, kTolerance);

    // Crit damage: Ganyu's level-80 entry of the crit-damage ascension table, 78.8; nothing else.
    EXPECT_NEAR(variables.totalCDpercent, 78.8, kTolerance);

    // Normal and charged attack bonus of Amos' Bow at r = 1: first passive 3r + 9 = 12, second
    // (2r + 6) x 1 stack = 8; 12 + 8 = 20 each. Plunge, skill and burst get nothing.
    EXPECT_NEAR(variables.normalatkDMGpercent, 20.0, kTolerance);
    EXPECT_NEAR(variables.chargedatkDMGpercent, 20.0, kTolerance);
    EXPECT_NEAR(variables.plungeatkDMGpercent, 0.0, kTolerance);
    EXPECT_NEAR(variables.elementalskillDMGpercent, 0.0, kTolerance);
    EXPECT_NEAR(variables.elementalburstDMGpercent, 0.0, kTolerance);
    EXPECT_NEAR(variables.allDMGpercent, 0.0, kTolerance);
    // Aimed-shot steps: (2r + 6) x min(3, 5 - 1) = 8 x 3 = 24.
    EXPECT_NEAR(variables.amosDMGpercent, 24.0, kTolerance);

    // Cryo DMG: goblet 46.6 + blizzard 2-piece 15 = 61.6 (the bow has no Cryo DMG, Ganyu's own
    // Cryo chip is off). Physical: no piece, no set, no switch, 0.
    EXPECT_NEAR(variables.cryoDMGpercent, 61.6, kTolerance);
    EXPECT_NEAR(variables.physicalDMGpercent, 0.0, kTolerance);

    // Enemy type 1 resists every element by 10 and nothing shreds it: 1 - 10 / 100 = 0.9 each.
    // No DEF reduction is entered or switched on.
    for (double multiplier : {variables.physicalresmultiplier, variables.pyroresmultiplier,
                              variables.hydroresmultiplier, variables.dendroresmultiplier,
                              variables.electroresmultiplier, variables.anemoresmultiplier,
                              variables.cryoresmultiplier, variables.georesmultiplier}) {
        EXPECT_NEAR(multiplier, 0.9, kTolerance);
    }
    EXPECT_EQ(variables.enemydefreduction, 0);
    EXPECT_FALSE(variables.anybuffOn);

    // Ganyu's talent rows at levels 8/8/8.
    EXPECT_NEAR(variables.ganyuFrostflakeArrowDMG, 204.8, kTolerance);
    EXPECT_NEAR(variables.ganyuFrostflakeArrowBloomDMG, 348.16, kTolerance);
    EXPECT_NEAR(variables.ganyuChargedAimShootDMG, 198.4, kTolerance);
    EXPECT_NEAR(variables.ganyuTrailoftheQilinDMG, 211.2, kTolerance);
    EXPECT_NEAR(variables.ganyuCelestialShowerDMG, 112.44, kTolerance);

    // Reactions with Elemental Mastery 0: every mastery bonus is 0 and no set or party term is
    // on, so melt, vaporize and swirl stay at 100. Level base at 80 is 538:
    // overloaded 538 x 4 x 100 / 100 x 0.9 = 1936.8; superconduct 538 x 1 x 100 / 100 x 0.9 =
    // 484.2; swirl on Cryo 538 x 1.2 x 100 / 100 x 0.9 = 581.04.
    EXPECT_NEAR(variables.meltmultiplier, 100.0, kTolerance);
    EXPECT_NEAR(variables.vaporizemultiplier, 100.0, kTolerance);
    EXPECT_NEAR(variables.swirlmultiplier, 100.0, kTolerance);
    EXPECT_NEAR(variables.overloadedDMG, 1936.8, kTolerance);
    EXPECT_NEAR(variables.superconductDMG, 484.2, kTolerance);
    EXPECT_NEAR(variables.swirlcryoDMG, 581.04, kTolerance);
}

}  // namespace
