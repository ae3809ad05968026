/*
 * Checks the weapon hits and character specials that buildcalc::computePrecomputedHits() writes
 * into Variables. Each test sets its inputs on a pass whose build calculates nothing, calls run()
 * with a weapon id and refinement, and reads the results back through member pointers. Because
 * `variables` outlives a single case, looping tests call reset() first, then set their inputs,
 * then run(); any other order would wipe the inputs or leak the last case's results. The expected
 * numbers are worked out by hand, and two tests plant -1 in the result fields to see which ones a
 * pass writes at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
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

// One row per hit, with the three fields a pass fills for it. The names serve as lookup keys for
// hit() and as trace labels, so they must stay unique, while a weapon id may repeat when one
// weapon has two hits.
struct HitFields {
    const char* name;
    const char* weaponId;  // "" for the hits written whatever the weapon
    double V::*nonCrit;
    double V::*expectation;
    double V::*crit;
};

// The array size has to match the rows: with a row too few, the last entry would be zeroed and its
// null name would reach the string comparison in hit().
const std::array<HitFields, 12> kHits{{
    {"harp", "", &V::skywardharpdmgnc, &V::skywardharpdmgexp, &V::skywardharpdmgc},
    {"pride", "12501", &V::skywardpridedmgnc, &V::skywardpridedmgexp, &V::skywardpridedmgc},
    {"atlas", "14501", &V::skywardatlasdmgnc, &V::skywardatlasdmgexp, &V::skywardatlasdmgc},
    {"sealord", "12412", &V::sealorddmgnc, &V::sealorddmgexp, &V::sealorddmgc},
    {"viridescent", "15409", &V::theviridescenthuntdmgnc, &V::theviridescenthuntdmgexp,
     &V::theviridescenthuntdmgc},
    {"crescent", "13403", &V::crescentpikedmgnc, &V::crescentpikedmgexp, &V::crescentpikedmgc},
    {"dragonspine", "13409", &V::dragonspinedmgnc, &V::dragonspinedmgexp, &V::dragonspinedmgc},
    {"dragonspine cryo", "13409", &V::dragonspinecryodmgnc, &V::dragonspinecryodmgexp,
     &V::dragonspinecryodmgc},
    {"snowtomb", "12411", &V::snowtombdmgnc, &V::snowtombdmgexp, &V::snowtombdmgc},
    {"snowtomb cryo", "12411", &V::snowtombcryodmgnc, &V::snowtombcryodmgexp, &V::snowtombcryodmgc},
    {"blade", "", &V::skywardbladedmgnc, &V::skywardbladedmgexp, &V::skywardbladedmgc},
    {"spine", "", &V::skywardspinedmgnc, &V::skywardspinedmgexp, &V::skywardspinedmgc},
}};

const HitFields& hit(const std::string& name) {
    for (const HitFields& h : kHits) {
        if (name == h.name) return h;
    }
    // A misspelt name in a case table ends the test here instead of checking some other hit's
    // field.
    throw std::invalid_argument(name);
}

// A pass over a build whose calculation does nothing. Inputs start so that a hit's non-crit value
// is 1000 x k: ATK 1000, no DMG bonus, DEF fully removed, Physical resistance multiplier 1.
struct HitPass : test_support::EmptyBuildPass {
    // Runs before each test, so a test without a case loop can set its inputs straight away.
    void SetUp() override { reset(); }

    void reset() {
        // This assignment comes first because it replaces the whole struct, inputs and earlier
        // results alike; anything set before it would be lost.
        variables = Variables{};
        variables.currentcharacter = "diy";
        variables.totalatk = 1000;
        variables.enemydefreduction = 100;
        variables.physicalresmultiplier = 1.0;
        // The levels live in gs, which the assignment above does not touch, so a case that changed
        // them has to be undone here.
        gs.setLevel(90);
        gs.setEnemyLevel(90);
    }

    // The refinement goes in both through gs and through the context, so the two cannot disagree.
    // The 90 in the context is fixed and does not follow gs.setLevel(). The character is chosen by
    // variables.currentcharacter, which callers set before this call.
    void run(const std::string& weaponId, std::int64_t r = 1) {
        weapon = test_support::emptyWeapon(weaponId);
        gs.setWeaponRef(r);
        buildcalc::computePrecomputedHits(
            buildcalc::PassContext{gs, variables, character, weapon, 90, r});
    }
};

TEST_F(HitPass, SkywardPrideAtRefinementOneMatchesTheWorkedExample) {
    // ATK 2000, k 0.8, DEF factor 190 / 380, resistance 0.9: 720 before crit.
    struct Case {
        double critRate, critDamage;
        double nonCrit, expectation, crit;
    };
    // The expectation is the non-crit value times 1 + rate x crit damage, with the rate held
    // between 0 and 100 %. At 25 and 60 that is 720 x (1 + 0.25 x 0.6) = 828, and the crit value
    // is 720 x 1.6 = 1152. A rate of 150 gives 1440, not 1800. The crit value ignores the rate.
    const std::vector<Case> cases{
        {0, 0, 720, 720, 720},
        {50, 100, 720, 1080, 1440},
        {0, 100, 720, 720, 1440},
        {100, 100, 720, 1440, 1440},
        {150, 100, 720, 1440, 1440},
        {25, 60, 720, 720 * 1.15, 720 * 1.6},
        // A negative rate (Kokomi's total can be) counts as 0: the expectation never falls below
        // the non-crit value.
        {-100, 100, 720, 720, 1440},
        {-5, 50, 720, 720, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "CR " << c.critRate << " CD " << c.critDamage);
        reset();
        variables.totalatk = 2000;
        // These two replace the neutral values from reset(), so that the DEF and resistance
        // factors both take part in the 720.
        variables.enemydefreduction = 0;
        variables.physicalresmultiplier = 0.9;
        variables.totalCRpercent = c.critRate;
        variables.totalCDpercent = c.critDamage;
        run("12501");
        EXPECT_NEAR(variables.skywardpridedmgnc, c.nonCrit, 1e-9);
        EXPECT_NEAR(variables.skywardpridedmgexp, c.expectation, 1e-9);
        EXPECT_NEAR(variables.skywardpridedmgc, c.crit, 1e-9);
    }
}

TEST_F(HitPass, EveryHitHasItsOwnRefinementFactor) {
    struct Case {
        const char* hit;
        const char* weaponId;
        std::int64_t r;
        double nonCrit;  // 1000 x k x bonus factor
    };
    // Refinements 1 and 5 are the two ends of each hit's scale; the harp alone stays the same at
    // both. Hits that need no particular weapon run with "diy". No damage bonus is set here, so
    // the atlas drops below its plain value: 1600 x 0.88 = 1408 at refinement 1 and 3200 x 0.76 =
    // 2432 at refinement 5.
    const std::vector<Case> cases{
        {"harp", "diy", 1, 1250},
        {"harp", "diy", 5, 1250},
        {"pride", "12501", 1, 800},
        {"pride", "12501", 5, 1600},
        // The atlas takes its own elemental bonus back out: 1 - (3r + 9) / 100.
        {"atlas", "14501", 1, 1600 * 0.88},
        {"atlas", "14501", 5, 3200 * 0.76},
        {"sealord", "12412", 1, 1000},
        {"sealord", "12412", 5, 2000},
        {"viridescent", "15409", 1, 400},
        {"viridescent", "15409", 5, 800},
        {"crescent", "13403", 1, 200},
        {"crescent", "13403", 5, 400},
        {"dragonspine", "13409", 1, 800},
        {"dragonspine", "13409", 5, 1400},
        {"dragonspine cryo", "13409", 1, 2000},
        {"dragonspine cryo", "13409", 5, 3600},
        {"snowtomb", "12411", 1, 800},
        {"snowtomb", "12411", 5, 1400},
        {"snowtomb cryo", "12411", 1, 2000},
        {"snowtomb cryo", "12411", 5, 3600},
        {"blade", "diy", 1, 200},
        {"blade", "diy", 5, 400},
        {"spine", "diy", 1, 400},
        {"spine", "diy", 5, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hit << " r" << c.r);
        reset();
        run(c.weaponId, c.r);
        // hit() yields the row, .nonCrit the member pointer in it, and only then does .* read that
        // field from `variables`.
        EXPECT_NEAR(variables.*hit(c.hit).nonCrit, c.nonCrit, 1e-9);
    }
}

TEST_F(HitPass, HitsOfAWeaponAreWrittenOnlyWhileItIsEquipped) {
    // The last three ids have no row in kHits, so only the harp, blade and spine may be written
    // for them. With "13409" both dragonspine hits must appear as well.
    for (const char* weaponId :
         {"12501", "14501", "12412", "15409", "13403", "13409", "12411", "15501", "diy", ""}) {
        SCOPED_TRACE(weaponId);
        reset();
        for (const HitFields& h : kHits) {
            // With ATK 1000 and no negative factor a computed hit is never negative, so a field
            // still at -1 was not written.
            variables.*h.nonCrit = variables.*h.expectation = variables.*h.crit = -1;
        }
        run(weaponId);
        for (const HitFields& h : kHits) {
            SCOPED_TRACE(h.name);
            // Wrapping one side in std::string makes this compare the text; two bare const char*
            // would compare addresses.
            const bool written =
                std::string(h.weaponId).empty() || h.weaponId == std::string(weaponId);
            EXPECT_EQ(variables.*h.nonCrit != -1, written);
            EXPECT_EQ(variables.*h.expectation != -1, written);
            EXPECT_EQ(variables.*h.crit != -1, written);
        }
    }
}

TEST_F(HitPass, AtlasBonusTakeBackCancelsTheBonusTheWeaponAdds) {
    for (std::int64_t r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        reset();
        // Sets the same 3r + 9 percent that the atlas hit takes back out, so the bonus factor
        // returns to 1 and only 40r + 120 percent of ATK remains: 1600 at refinement 1, 3200 at
        // refinement 5.
        variables.allDMGpercent = static_cast<double>(3 * r + 9);
        run("14501", r);
        EXPECT_DOUBLE_EQ(variables.skywardatlasdmgnc, 1000 * (40.0 * r + 120) / 100);
    }
}

TEST_F(HitPass, BonusFactorCountsPhysicalAndAllDamageOnly) {
    variables.physicalDMGpercent = 20;
    variables.allDMGpercent = 30;
    // The pyro and normal attack bonuses are decoys. Only 20 + 30 may count, giving a factor of
    // 1.5; with all four it would be 2.4. One pass writes both hits checked below, 1200 for the
    // pride and 1875 for the harp.
    variables.pyroDMGpercent = 50;
    variables.normalatkDMGpercent = 40;
    run("12501");
    EXPECT_NEAR(variables.skywardpridedmgnc, 800 * 1.5, 1e-9);
    EXPECT_NEAR(variables.skywardharpdmgnc, 1250 * 1.5, 1e-9);
}

TEST_F(HitPass, DefFactorFollowsLevelsAndReduction) {
    struct Case {
        std::int64_t level, enemyLevel, reduction;
        double factor;
    };
    // The factor is (level + 100) / ((level + 100) + (enemy level + 100) x (1 - reduction)). For
    // 80 against 100 at 50 % that is 180 / (180 + 200 x 0.5) = 180 / 280. A full reduction gives 1
    // whatever the levels are.
    const std::vector<Case> cases{
        {90, 90, 0, 0.5},         {90, 90, 100, 1.0}, {80, 100, 50, 180.0 / 280},
        {1, 100, 0, 101.0 / 301}, {90, 1, 100, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.level << " vs " << c.enemyLevel << " at -" << c.reduction << "%");
        reset();
        gs.setLevel(c.level);
        gs.setEnemyLevel(c.enemyLevel);
        variables.enemydefreduction = c.reduction;
        variables.physicalresmultiplier = 0.8;
        // The sealord hit at refinement 1 is exactly 1000 before DEF and resistance, so the result
        // shows the factor directly: 1000 x 180 / 280 x 0.8 is about 514.29.
        run("12412");
        EXPECT_NEAR(variables.sealorddmgnc, 1000 * c.factor * 0.8, 1e-9);
    }
}

// Each case: the current character and inputs, the special it must produce.
struct SpecialCase {
    const char* name;
    const char* characterId;
    // Called after reset() and before run(), and writes only the inputs this special needs.
    std::function<void()> setup;
    // A case checks a single field, so a character with two specials takes two rows with the same
    // setup.
    double V::*result;
    double expected;
};

// Every special that must stay untouched for other characters. One left out of this list could be
// written for the wrong character without a test noticing.
const std::array<double V::*, 7> kSpecials{
    &V::ganyuTrailoftheQilinHPvalue,  &V::raidenEnergyRestorationbonus,
    &V::raidenEnergyRestorationtotal, &V::zhongliShieldAbsorption,
    &V::kokomiKurageHealing,          &V::kokomiNereidsAscensionHealing,
    &V::lyneyGrinMalkinHatHPvalue};

TEST_F(HitPass, CharacterSpecialsFollowTheirFormulas) {
    // The Kurage heals 40000 x 5 % + 500 = 2500 and the Nereid's Ascension 40000 x 1 % + 100 =
    // 500. Both bonuses are added before they multiply: 1 + (10 + 5) / 100 = 1.15.
    const auto kokomi = [] {
        variables.totalhp = 40000;
        variables.kokomiKurageRegeneration = 5;
        variables.kokomiKurageRegenerationPlus = 500;
        variables.kokomiNereidsAscensionRegeneration = 1;
        variables.kokomiNereidsAscensionRegenerationPlus = 100;
        variables.healingbonuspercent = 10;
        variables.incominghealingpercent = 5;
    };
    // Starts from the same inputs, so the difference is the constellation's alone: 1800 more for
    // the Kurage, 4.5 % of the 40000 HP, and 240 more for the Ascension, 0.6 %. Both are added
    // before the healing factor of 1.15.
    const auto kokomiC2 = [kokomi] {
        kokomi();
        variables.kokomic2On = true;
    };
    // Returns the setup for one energy recharge value, captured by copy because the parameter is
    // gone when the setup runs. The bonus is (ER - 100) x 0.6, so 200 gives 60, and the total is 5
    // x (1 + 60 / 100) = 8.
    const auto raiden = [](double er) {
        return [er] {
            variables.totalERpercent = er;
            variables.raidenMusouIsshinEnergyRestoration = 5;
        };
    };
    const std::vector<SpecialCase> cases{
        {"Ganyu", "10000037",
         [] {
             variables.totalhp = 20000;
             variables.ganyuTrailoftheQilinHP = 1.6;
         },
         &V::ganyuTrailoftheQilinHPvalue, 320},
        {"Raiden at 200 % ER", "10000052", raiden(200), &V::raidenEnergyRestorationbonus, 60},
        {"Raiden at 200 % ER", "10000052", raiden(200), &V::raidenEnergyRestorationtotal, 8},
        // Below 100 % the bonus has no lower bound and shrinks the talent value.
        {"Raiden at 80 % ER", "10000052", raiden(80), &V::raidenEnergyRestorationbonus, -12},
        {"Raiden at 80 % ER", "10000052", raiden(80), &V::raidenEnergyRestorationtotal, 4.4},
        {"Zhongli", "10000030",
         [] {
             // The base is 1000 + 30000 x 10 % = 4000. Shield strength makes it 4800, and a
             // further factor of 1.5 gives 7200.
             variables.totalhp = 30000;
             variables.zhongliShieldBaseAbsorption = 1000;
             variables.zhongliAdditionalShieldAbsorption = 10;
             variables.shieldstrengthpercent = 20;
         },
         &V::zhongliShieldAbsorption, 7200},
        {"Kokomi", "10000054", kokomi, &V::kokomiKurageHealing, 2500 * 1.15},
        {"Kokomi", "10000054", kokomi, &V::kokomiNereidsAscensionHealing, 500 * 1.15},
        {"Kokomi C2", "10000054", kokomiC2, &V::kokomiKurageHealing, 4300 * 1.15},
        {"Kokomi C2", "10000054", kokomiC2, &V::kokomiNereidsAscensionHealing, 740 * 1.15},
        {"Lyney", "10000084",
         [] {
             variables.totalhp = 30000;
             variables.lyneyGrinMalkinHatHP = 3;
         },
         &V::lyneyGrinMalkinHatHPvalue, 900},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Replaces the "diy" that reset() put there, so it has to come after it.
        variables.currentcharacter = c.characterId;
        c.setup();
        run("diy");
        EXPECT_NEAR(variables.*c.result, c.expected, 1e-9);
    }
}

TEST_F(HitPass, CharacterSpecialsAreWrittenOnlyForTheCurrentCharacter) {
    struct Case {
        const char* characterId;
        std::vector<double V::*> written;
    };
    // The last two characters have no special, so for them all of kSpecials must keep the planted
    // value.
    const std::vector<Case> cases{
        {"10000037", {&V::ganyuTrailoftheQilinHPvalue}},
        {"10000052", {&V::raidenEnergyRestorationbonus, &V::raidenEnergyRestorationtotal}},
        {"10000030", {&V::zhongliShieldAbsorption}},
        {"10000054", {&V::kokomiKurageHealing, &V::kokomiNereidsAscensionHealing}},
        {"10000084", {&V::lyneyGrinMalkinHatHPvalue}},
        {"10000002", {}},
        {"diy", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characterId);
        reset();
        variables.currentcharacter = c.characterId;
        // Inputs that make every special differ from the stale -1 once computed.
        variables.totalhp = 10000;
        // Above 100, so that Raiden's bonus is 30 and her total 1.3.
        variables.totalERpercent = 150;
        variables.ganyuTrailoftheQilinHP = 1;
        variables.raidenMusouIsshinEnergyRestoration = 1;
        variables.zhongliShieldBaseAbsorption = 1;
        variables.kokomiKurageRegeneration = 1;
        variables.kokomiNereidsAscensionRegeneration = 1;
        variables.lyneyGrinMalkinHatHP = 1;
        // Planted after the inputs and right before the pass, so any field that no longer holds -1
        // was written by this run.
        for (double V::*field : kSpecials) variables.*field = -1;
        run("diy");
        for (double V::*field : kSpecials) {
            const bool expected =
                std::find(c.written.begin(), c.written.end(), field) != c.written.end();
            EXPECT_EQ(variables.*field != -1, expected);
        }
    }
}

}  // namespace
