/*
 * Checks the talent multipliers that `computeTalentMultipliers` writes into the shared `variables`
 * for the current character. A test sets the three talent levels on the build, `run` names the
 * character and makes the pass, and the results are read back through member pointers and compared
 * exactly with literals or with `talent_tables::value`. Results stay in `variables` from one run
 * to the next within a case. Several tests rely on this to show which results a run leaves alone,
 * so the order of runs matters there.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/characters/character.h"
#include "core/game/talent_tables.h"
#include "core/pass/pass_context.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon.h"
#include "support/pass_fixture.h"

namespace {

using Member = double Variables::*;

// The 29 characters with talent tables.
const std::vector<std::string> kTalentCharacters = {
    "10000049", "10000037", "10000002", "10000052", "10000046", "10000051", "10000057", "10000026",
    "10000030", "10000058", "10000066", "10000023", "10000025", "10000060", "10000033", "10000054",
    "10000069", "10000070", "10000071", "10000073", "10000042", "10000031", "10000075", "10000078",
    "10000079", "10000034", "10000003", "10000082", "10000084"};

// The normal attack results every character shares, with the row each is read from and how
// many of the 29 characters write it.
struct SharedResult {
    // The member of `variables` that receives the result. A member pointer lets one loop preset
    // and check results that have different names.
    Member member;
    std::string_view row;
    // Compared with a count taken over all 29 characters, so a character that gains or loses this
    // result makes the test fail even if each written value is right.
    int writers;
};
// The row names here are the usual ones. Two characters read one of these results from another
// row, and the test that uses the table handles them as exceptions.
const std::vector<SharedResult> kSharedResults = {
    {&Variables::natk1hitDMG, "1hitDMG", 29},
    {&Variables::natk2hitDMG, "2hitDMG", 29},
    {&Variables::natk3hitDMG, "3hitDMG", 29},
    {&Variables::natk4hitDMG, "4hitDMG", 25},
    {&Variables::natk5hitDMG, "5hitDMG", 17},
    {&Variables::natk6hitDMG, "6hitDMG", 5},
    {&Variables::natkAimShootDMG, "AimShootDMG", 7},
    {&Variables::natkChargedAttackDMG, "ChargedAttackDMG", 18},
    {&Variables::natkChargedAttackCyclicDMG, "ChargedAttackCyclicDMG", 3},
    {&Variables::natkChargedAttackFinalDMG, "ChargedAttackFinalDMG", 3},
    {&Variables::natkPlungeDMG, "PlungeDMG", 29},
    {&Variables::natkLPlungeDMG, "LPlungeDMG", 29},
    {&Variables::natkHPlungeDMG, "HPlungeDMG", 29},
};

// Levels chosen apart so that a row read at the wrong talent shows.
constexpr std::int64_t kMixedNormalAttack = 2;
// Example for Ganyu: the Qilin damage row gives 224.4 at skill level 9, but 141.9 at level 2 and
// 280.5 at level 13, so using the level of a wrong talent changes the result.
constexpr std::int64_t kMixedSkill = 9;
// Ganyu's Celestial Shower row gives 149.33 at this level, against 119.46 at level 9 and 75.54 at
// level 2.
constexpr std::int64_t kMixedBurst = 13;

// Every character's own result at normal attack 2, skill 9 and burst 13, from the game's tables.
struct OwnResult {
    // The id given to `run`. It is a view of a literal, so the tests turn it into a string before
    // the call.
    std::string_view character;
    Member member;
    // The exact table entry, compared without tolerance. Percentages are kept as percentages, so
    // 133.3 is not stored as 1.333.
    double expected;
};
// The rows serve three tests: one compares them directly, one checks that they outlast runs of
// another character, and one uses the members to show which results were never written. A row
// added here needs a value that differs at level 15 if it belongs to Ganyu, because the second
// test expects hers to change.
const std::vector<OwnResult> kOwnResultsAtMixedLevels = {
    // Yoimiya
    {"10000049", &Variables::yoimiyaChargedAimShootDMG, 133.3},
    {"10000049", &Variables::yoimiyaKindlingArrowDMG, 17.63},
    {"10000049", &Variables::yoimiyaTeikaFireDanceBonus, 158.79},
    {"10000049", &Variables::yoimiyaRyukinSaxifrageDMG, 270.3},
    {"10000049", &Variables::yoimiyaAurousBlazeDMG, 259.25},
    // Ganyu
    {"10000037", &Variables::ganyuChargedAimShootDMG, 133.3},
    {"10000037", &Variables::ganyuFrostflakeArrowDMG, 137.6},
    {"10000037", &Variables::ganyuFrostflakeArrowBloomDMG, 233.92},
    {"10000037", &Variables::ganyuTrailoftheQilinDMG, 224.4},
    {"10000037", &Variables::ganyuTrailoftheQilinHP, 204.0},
    {"10000037", &Variables::ganyuCelestialShowerDMG, 149.33},
    // Kamisato Ayaka
    {"10000002", &Variables::ayakaHyoukaDMG, 406.64},
    {"10000002", &Variables::ayakaSoumetsuCuttingDMG, 238.64},
    {"10000002", &Variables::ayakaSoumetsuBloomDMG, 357.96},
    // Raiden Shogun
    {"10000052", &Variables::raidentranscendence, 199.24},
    {"10000052", &Variables::raidentranscendencebuff, 0.3},
    {"10000052", &Variables::raidentranscendenceco, 71.4},
    {"10000052", &Variables::raidenMusounohitotachiDMG, 851.7},
    {"10000052", &Variables::raidenMusoushinsetsu1hitDMG, 93.54},
    {"10000052", &Variables::raidenMusoushinsetsu2hitDMG, 91.91},
    {"10000052", &Variables::raidenMusoushinsetsu3hitDMG, 112.54},
    {"10000052", &Variables::raidenMusoushinsetsu4hitDMG, 129.35},
    {"10000052", &Variables::raidenMusoushinsetsu5hitDMG, 154.61},
    {"10000052", &Variables::raidenMusoushinsetsuChargedAttackDMG, 284.28},
    {"10000052", &Variables::raidenMusoushinsetsuPlungeDMG, 153.14},
    {"10000052", &Variables::raidenMusoushinsetsuLPlungeDMG, 306.22},
    {"10000052", &Variables::raidenMusoushinsetsuHPlungeDMG, 382.48},
    {"10000052", &Variables::raidenResolveBonusInit, 8.26},
    {"10000052", &Variables::raidenResolveBonus, 1.54},
    {"10000052", &Variables::raidenMusouIsshinEnergyRestoration, 2.5},
    // Hu Tao
    {"10000046", &Variables::hutaoBloodBlossomDMG, 108.8},
    {"10000046", &Variables::hutaoSpiritSootherDMG, 564.78},
    {"10000046", &Variables::hutaoSpiritSootherLowHPDMG, 705.97},
    // Eula
    {"10000051", &Variables::eulaIcetideVortexPressDMG, 248.88},
    {"10000051", &Variables::eulaIcetideVortexHoldDMG, 417.52},
    {"10000051", &Variables::eulaIcewhirlBrandDMG, 163.2},
    {"10000051", &Variables::eulaIcetideRESDecrease, 24.0},
    {"10000051", &Variables::eulaGlacialIlluminationDMG, 521.9},
    {"10000051", &Variables::eulaLightfallSwordBaseDMG, 922.27},
    {"10000051", &Variables::eulaLightfallSwordPerStackDMG, 188.43},
    // Arataki Itto
    {"10000057", &Variables::ittoAratakiKesagiriComboSlashDMG, 98.58},
    {"10000057", &Variables::ittoAratakiKesagiriFinalSlashDMG, 206.46},
    {"10000057", &Variables::ittoSaichimonjiSlashDMG, 97.84},
    {"10000057", &Variables::ittoAkaushiBurstDMG, 522.24},
    // Xiao
    {"10000026", &Variables::xiaoLemniscaticWindCyclingDMG, 429.76},
    // Zhongli
    {"10000030", &Variables::zhongliStoneStelePressDMG, 27.2},
    {"10000030", &Variables::zhongliStoneSteleHoldDMG, 136.0},
    {"10000030", &Variables::zhongliResonanceDMG, 54.4},
    {"10000030", &Variables::zhongliShieldBaseAbsorption, 2506.0},
    {"10000030", &Variables::zhongliAdditionalShieldAbsorption, 21.76},
    {"10000030", &Variables::zhongliPlanetBefallDMG, 1084.0},
    // Yae Miko
    {"10000058", &Variables::yaeTenkoKenshinDMG, 552.5},
    {"10000058", &Variables::yaeTenkoThunderboltDMG, 709.36},
    // Kamisato Ayato
    {"10000066", &Variables::ayatoShunsuiken1hitDMG, 97.17},
    {"10000066", &Variables::ayatoShunsuiken2hitDMG, 108.23},
    {"10000066", &Variables::ayatoShunsuiken3hitDMG, 119.29},
    {"10000066", &Variables::ayatoWaterIllusionDMG, 186.44},
    {"10000066", &Variables::ayatoBloomwaterBladeDMG, 141.22},
    // Xiangling
    {"10000023", &Variables::xianglingGuobaAttackDMG, 189.18},
    {"10000023", &Variables::xianglingPyronado1hitSwingDMG, 153.0},
    {"10000023", &Variables::xianglingPyronado2hitSwingDMG, 187.0},
    {"10000023", &Variables::xianglingPyronado3hitSwingDMG, 232.9},
    {"10000023", &Variables::xianglingPyronadoDMG, 238.0},
    // Xingqiu
    {"10000025", &Variables::xingqiuFatalRainscreen1hitDMG, 285.6},
    {"10000025", &Variables::xingqiuFatalRainscreen2hitDMG, 325.04},
    {"10000025", &Variables::xingqiuRaincutterDMG, 115.33},
    // Yelan
    {"10000060", &Variables::yelanChargedAimShootDMG, 133.3},
    {"10000060", &Variables::yelanBreakthroughBarbDMG, 12.44},
    {"10000060", &Variables::yelanLingeringLifelineDMG, 38.44},
    {"10000060", &Variables::yelanDepthClarionDiceDMG, 15.53},
    {"10000060", &Variables::yelanExquisiteThrowDMG, 10.35},
    // Tartaglia
    {"10000033", &Variables::tartagliaChargedAimShootDMG, 133.3},
    {"10000033", &Variables::tartagliaRiptideFlashDMG, 13.33},
    {"10000033", &Variables::tartagliaRiptideBurstDMG, 66.65},
    {"10000033", &Variables::tartagliaRagingTideStanceChangeDMG, 122.4},
    {"10000033", &Variables::tartagliaRagingTide1hitDMG, 71.42},
    {"10000033", &Variables::tartagliaRagingTide2hitDMG, 76.47},
    {"10000033", &Variables::tartagliaRagingTide3hitDMG, 103.49},
    {"10000033", &Variables::tartagliaRagingTide4hitDMG, 110.13},
    {"10000033", &Variables::tartagliaRagingTide5hitDMG, 101.59},
    {"10000033", &Variables::tartagliaRagingTide6hitDMG, 134.3},
    {"10000033", &Variables::tartagliaRagingTideChargedAttackDMG, 242.85},
    {"10000033", &Variables::tartagliaRiptideSlashDMG, 110.6},
    {"10000033", &Variables::tartagliaHavocObliterationMeleeDMG, 986.0},
    {"10000033", &Variables::tartagliaHavocObliterationRangedDMG, 804.1},
    {"10000033", &Variables::tartagliaRiptideBlastDMG, 255.0},
    // Sangonomiya Kokomi
    {"10000054", &Variables::kokomiKurageDMG, 185.62},
    {"10000054", &Variables::kokomiKurageRegeneration, 7.48},
    {"10000054", &Variables::kokomiKurageRegenerationPlus, 862.0},
    {"10000054", &Variables::kokomiNereidsAscensionDMG, 22.13},
    {"10000054", &Variables::kokomiNereidsAscensionNormalAttackDMGBonus, 10.29},
    {"10000054", &Variables::kokomiNereidsAscensionChargedAttackDMGBonus, 14.4},
    {"10000054", &Variables::kokomiNereidsAscensionKurageDMGBonus, 15.08},
    {"10000054", &Variables::kokomiNereidsAscensionRegeneration, 1.72},
    {"10000054", &Variables::kokomiNereidsAscensionRegenerationPlus, 212.0},
    // Tighnari
    {"10000069", &Variables::tighnariChargedAimShootDMG, 133.3},
    {"10000069", &Variables::tighnariWreathArrowDMG, 93.74},
    {"10000069", &Variables::tighnariClusterbloomArrowDMG, 41.5},
    {"10000069", &Variables::tighnariVijnanaPhalaMineDMG, 254.32},
    {"10000069", &Variables::tighnariTanglevineShaftDMG, 118.19},
    {"10000069", &Variables::tighnariSecondaryTanglevineShaftDMG, 144.46},
    // Nilou
    {"10000070", &Variables::nilouDanceofHaftkarsvarDMG, 5.68},
    {"10000070", &Variables::nilouSwordDance1HitDMG, 7.74},
    {"10000070", &Variables::nilouSwordDance2HitDMG, 8.75},
    {"10000070", &Variables::nilouWhirlingSteps1HitDMG, 5.55},
    {"10000070", &Variables::nilouWhirlingSteps2HitDMG, 6.73},
    {"10000070", &Variables::nilouLuminousIllusionDMG, 12.19},
    {"10000070", &Variables::nilouWaterWheelDMG, 8.6},
    {"10000070", &Variables::nilouDanceofAbzendegiDMG, 39.17},
    {"10000070", &Variables::nilouLingeringAeonDMG, 47.87},
    // Cyno
    {"10000071", &Variables::cynoChasmicSoulfarerDMG, 221.68},
    {"10000071", &Variables::cynoMortuaryRiteDMG, 266.56},
    // Nahida
    {"10000073", &Variables::nahidaAllSchemestoKnowPressDMG, 167.28},
    {"10000073", &Variables::nahidaAllSchemestoKnowHoldDMG, 221.68},
    {"10000073", &Variables::nahidaTriKarmaPurificationATKDMG, 175.44},
    {"10000073", &Variables::nahidaTriKarmaPurificationEMDMG, 350.88},
    {"10000073", &Variables::nahidaIllusoryHeart1PyroDMGBonus, 31.62},
    {"10000073", &Variables::nahidaIllusoryHeart2PyroDMGBonus, 47.43},
    // Keqing
    {"10000042", &Variables::keqingLightningStilettoDMG, 85.68},
    {"10000042", &Variables::keqingStellarRestorationSlashingDMG, 285.6},
    {"10000042", &Variables::keqingThunderclapSlashDMG, 142.8},
    {"10000042", &Variables::keqingStarwardSwordFirstAttackDMG, 187.0},
    {"10000042", &Variables::keqingStarwardSwordConsecutiveSlashDMG, 51.0},
    {"10000042", &Variables::keqingStarwardSwordLastAttackDMG, 401.2},
    // Fischl
    {"10000031", &Variables::fischlChargedAimShootDMG, 133.3},
    {"10000031", &Variables::fischlOzATKDMG, 150.96},
    {"10000031", &Variables::fischlOzSummoningDMG, 196.25},
    {"10000031", &Variables::fischlFallingThunderDMG, 442.0},
    // The Wanderer
    {"10000075", &Variables::wandererHanegaSongoftheWindDMG, 161.84},
    {"10000075", &Variables::wandererKuugoFushoudanDMG, 151.15},
    {"10000075", &Variables::wandererKuugoToufukaiDMG, 140.92},
    {"10000075", &Variables::wandererKyougenFiveCeremonialPlaysDMG, 312.8},
    // Alhaitham
    {"10000078", &Variables::alhaithamRushATKDMG, 329.12},
    {"10000078", &Variables::alhaithamRushEMDMG, 263.3},
    {"10000078", &Variables::alhaithamMirrorProjectionATKDMG, 114.24},
    {"10000078", &Variables::alhaithamMirrorProjectionEMDMG, 228.48},
    {"10000078", &Variables::alhaithamParticularFieldATKDMG, 258.4},
    {"10000078", &Variables::alhaithamParticularFieldEMDMG, 206.72},
    // Dehya
    {"10000079", &Variables::dehyaIndomitableFlameDMG, 191.9},
    {"10000079", &Variables::dehyaRangingFlameDMG, 225.76},
    {"10000079", &Variables::dehyaFieldATKDMG, 102.34},
    {"10000079", &Variables::dehyaFieldHPBonus, 1.75},
    {"10000079", &Variables::dehyaFlameManesFistATKDMG, 209.74},
    {"10000079", &Variables::dehyaFlameManesFistHPBonus, 3.6},
    {"10000079", &Variables::dehyaIncinerationDriveATKDMG, 296.01},
    {"10000079", &Variables::dehyaIncinerationDriveHPBonus, 5.07},
    // Noelle
    {"10000034", &Variables::noelleBreastplateDMG, 204.0},
    {"10000034", &Variables::noelleBreastplateAbsorption, 272.0},
    {"10000034", &Variables::noelleBreastplateAbsorptionFix, 1565.0},
    {"10000034", &Variables::noelleBreastplateHealing, 36.18},
    {"10000034", &Variables::noelleBreastplateHealingFix, 209.0},
    {"10000034", &Variables::noelleSweepingTimeBurstDMG, 142.8},
    {"10000034", &Variables::noelleSweepingTimeSkillDMG, 197.2},
    {"10000034", &Variables::noelleSweepingTimeATKBonus, 85.0},
    // Jean
    {"10000003", &Variables::jeanGaleBladeDMG, 496.4},
    {"10000003", &Variables::jeanDandelionBreezeBurstDMG, 902.7},
    {"10000003", &Variables::jeanDandelionBreezeFieldDMG, 166.6},
    {"10000003", &Variables::jeanFieldActivationHealing, 533.8},
    {"10000003", &Variables::jeanFieldActivationHealingFix, 4236.0},
    {"10000003", &Variables::jeanContinuousRegeneration, 53.38},
    {"10000003", &Variables::jeanContinuousRegenerationFix, 424.0},
    // Baizhu
    {"10000082", &Variables::baizhuUniversalDiagnosisDMG, 134.64},
    {"10000082", &Variables::baizhuUniversalDiagnosisHealing, 13.6},
    {"10000082", &Variables::baizhuUniversalDiagnosisHealingFix, 1567.0},
    {"10000082", &Variables::baizhuSpiritveinDMG, 206.26},
    {"10000082", &Variables::baizhuSeamlessShieldAbsorption, 1.7},
    {"10000082", &Variables::baizhuSeamlessShieldAbsorptionFix, 212.0},
    {"10000082", &Variables::baizhuSeamlessShieldHealing, 11.05},
    {"10000082", &Variables::baizhuSeamlessShieldHealingFix, 1377.0},
    // Lyney
    {"10000084", &Variables::lyneyChargedAimShootDMG, 133.3},
    {"10000084", &Variables::lyneyPropArrowDMG, 185.76},
    {"10000084", &Variables::lyneyGrinMalkinHatHP, 68.8},
    {"10000084", &Variables::lyneyPyrotechnicStrikeDMG, 227.9},
    {"10000084", &Variables::lyneySpiritbreathThornDMG, 29.62},
    {"10000084", &Variables::lyneyBewilderingLightsDMG, 284.24},
    {"10000084", &Variables::lyneyBewilderingLightsBonus, 90.44},
    {"10000084", &Variables::lyneyMiracleParadeDMG, 327.25},
    {"10000084", &Variables::lyneyExplosiveFireworkDMG, 879.75},
};

// Supplies a build with an empty character and an empty weapon, so the results checked here depend
// on the talent levels, the id in `variables` and, for two characters, a mode or level option.
class TalentMultipliersTest : public test_support::EmptyBuildPass {
  protected:
    // The order is normal attack, skill, burst. The levels stay on `gs` until the next call, so
    // one call can serve several runs.
    void setLevels(std::int64_t normalAttack, std::int64_t skill, std::int64_t burst) {
        gs.setNatkLv(normalAttack);
        gs.setEskillLv(skill);
        gs.setEburstLv(burst);
    }

    // Runs the pass for one character without clearing earlier results. What the character does
    // not write keeps its value from an earlier run, or its initial value if there was none.
    void run(const std::string& characterId) {
        variables.currentcharacter = characterId;
        // `character` is still the empty custom character here. The id set on the line above is
        // the only thing in this context that tells one run's character from another's.
        const buildcalc::PassContext pass{gs, variables, character, weapon, 80, 1};
        buildcalc::computeTalentMultipliers(pass);
    }
};

struct Expected {
    const char* name;
    Member member;
    double value;
};

// No levels are set, so this also fixes the talent levels of a freshly built `GlobalState`. The
// values are those of level 8 for all three talents: hit 1 gives 54.24, the eighth entry of its
// row in the full table below.
TEST_F(TalentMultipliersTest, NewBuildGanyuAtLevel8) {
    run("10000037");
    // The last three entries are results that Ganyu does not write. They must still hold the
    // initial 0.0 of the fresh variables, which a stray write would change.
    const Expected cases[] = {
        {"hit 1", &Variables::natk1hitDMG, 54.24},
        {"hit 2", &Variables::natk2hitDMG, 60.86},
        {"hit 3", &Variables::natk3hitDMG, 77.76},
        {"hit 4", &Variables::natk4hitDMG, 77.76},
        {"hit 5", &Variables::natk5hitDMG, 82.47},
        {"hit 6", &Variables::natk6hitDMG, 98.49},
        {"aimed", &Variables::natkAimShootDMG, 74.97},
        {"charged aimed", &Variables::ganyuChargedAimShootDMG, 198.4},
        {"plunge", &Variables::natkPlungeDMG, 97.14},
        {"low plunge", &Variables::natkLPlungeDMG, 194.23},
        {"high plunge", &Variables::natkHPlungeDMG, 242.61},
        {"frostflake", &Variables::ganyuFrostflakeArrowDMG, 204.8},
        {"frostflake bloom", &Variables::ganyuFrostflakeArrowBloomDMG, 348.16},
        {"qilin", &Variables::ganyuTrailoftheQilinDMG, 211.2},
        {"qilin HP", &Variables::ganyuTrailoftheQilinHP, 192.0},
        {"celestial shower", &Variables::ganyuCelestialShowerDMG, 112.44},
        {"charged (not hers)", &Variables::natkChargedAttackDMG, 0.0},
        {"cyclic (not hers)", &Variables::natkChargedAttackCyclicDMG, 0.0},
        {"final (not hers)", &Variables::natkChargedAttackFinalDMG, 0.0},
    };
    // Equality is exact, so the stored number must be the same double as the literal. Scaling a
    // row down and up again could already break this by a rounding step.
    for (const Expected& c : cases) EXPECT_EQ(variables.*c.member, c.value) << c.name;
}

TEST_F(TalentMultipliersTest, GanyuReadsEachRowAtItsOwnTalentLevel) {
    // Three different levels show which talent each row follows. The Qilin damage is 264.0 at
    // skill level 12; at level 3 it would be 151.8 and at level 15 it would be 313.5.
    setLevels(3, 12, 15);
    run("10000037");
    // Frostflake and the plunges follow the normal attack level 3, both Qilin rows the skill level
    // 12 and the shower the burst level 15. The sixth hit is exactly 67.0, an entry without
    // decimals.
    const Expected cases[] = {
        {"hit 6, a whole entry", &Variables::natk6hitDMG, 67.0},
        {"aimed", &Variables::natkAimShootDMG, 51.0},
        {"charged aimed", &Variables::ganyuChargedAimShootDMG, 142.6},
        {"frostflake", &Variables::ganyuFrostflakeArrowDMG, 147.2},
        {"high plunge", &Variables::natkHPlungeDMG, 165.04},
        {"qilin", &Variables::ganyuTrailoftheQilinDMG, 264.0},
        {"qilin HP", &Variables::ganyuTrailoftheQilinHP, 240.0},
        {"celestial shower", &Variables::ganyuCelestialShowerDMG, 166.9},
    };
    for (const Expected& c : cases) EXPECT_EQ(variables.*c.member, c.value) << c.name;
}

// Compares all 15 levels of each Ganyu row. The three talents share one level here, so the test
// covers the entries themselves, and the test before it covers the choice of talent.
TEST_F(TalentMultipliersTest, GanyuWholeTableAtEveryLevel) {
    struct Row {
        Member member;
        // Index 0 holds level 1, so level 8 is read from index 7.
        std::array<double, 15> levels;
    };
    // Hits 3 and 4 have the same fifteen numbers, as their equal level 8 values above also show.
    const Row rows[] = {
        {&Variables::natk1hitDMG,
         {31.73, 34.32, 36.9, 40.59, 43.17, 46.13, 50.18, 54.24, 58.3, 62.73, 67.8, 73.77, 79.74,
          85.7, 92.21}},
        {&Variables::natk2hitDMG,
         {35.6, 38.5, 41.4, 45.54, 48.44, 51.75, 56.3, 60.86, 65.41, 70.38, 76.07, 82.77, 89.46,
          96.16, 103.46}},
        {&Variables::natk3hitDMG,
         {45.49, 49.2, 52.9, 58.19, 61.89, 66.13, 71.94, 77.76, 83.58, 89.93, 97.2, 105.76, 114.31,
          122.87, 132.2}},
        {&Variables::natk4hitDMG,
         {45.49, 49.2, 52.9, 58.19, 61.89, 66.13, 71.94, 77.76, 83.58, 89.93, 97.2, 105.76, 114.31,
          122.87, 132.2}},
        {&Variables::natk5hitDMG,
         {48.25, 52.17, 56.1, 61.71, 65.64, 70.13, 76.3, 82.47, 88.64, 95.37, 103.08, 112.16,
          121.23, 130.3, 140.19}},
        {&Variables::natk6hitDMG,
         {57.62, 62.31, 67.0, 73.7, 78.39, 83.75, 91.12, 98.49, 105.86, 113.9, 123.11, 133.95,
          144.78, 155.61, 167.43}},
        {&Variables::natkAimShootDMG,
         {43.86, 47.43, 51.0, 56.1, 59.67, 63.75, 69.36, 74.97, 80.58, 86.7, 92.82, 98.94, 105.06,
          111.18, 117.3}},
        {&Variables::ganyuChargedAimShootDMG,
         {124.0, 133.3, 142.6, 155.0, 164.3, 173.6, 186.0, 198.4, 210.8, 223.2, 235.6, 248.0, 263.5,
          279.0, 294.5}},
        {&Variables::natkPlungeDMG,
         {56.83, 61.45, 66.08, 72.69, 77.31, 82.6, 89.87, 97.14, 104.41, 112.34, 120.27, 128.2,
          136.12, 144.05, 151.98}},
        {&Variables::natkLPlungeDMG,
         {113.63, 122.88, 132.13, 145.35, 154.59, 165.17, 179.7, 194.23, 208.77, 224.62, 240.48,
          256.34, 272.19, 288.05, 303.9}},
        {&Variables::natkHPlungeDMG,
         {141.93, 153.49, 165.04, 181.54, 193.1, 206.3, 224.45, 242.61, 260.76, 280.57, 300.37,
          320.18, 339.98, 359.79, 379.59}},
        {&Variables::ganyuFrostflakeArrowDMG,
         {128.0, 137.6, 147.2, 160.0, 169.6, 179.2, 192.0, 204.8, 217.6, 230.4, 243.2, 256.0, 272.0,
          288.0, 304.0}},
        {&Variables::ganyuFrostflakeArrowBloomDMG,
         {217.6, 233.92, 250.24, 272.0, 288.32, 304.64, 326.4, 348.16, 369.92, 391.68, 413.44,
          435.2, 462.4, 489.6, 516.8}},
        {&Variables::ganyuTrailoftheQilinDMG,
         {132.0, 141.9, 151.8, 165.0, 174.9, 184.8, 198.0, 211.2, 224.4, 237.6, 250.8, 264.0, 280.5,
          297.0, 313.5}},
        {&Variables::ganyuTrailoftheQilinHP,
         {120.0, 129.0, 138.0, 150.0, 159.0, 168.0, 180.0, 192.0, 204.0, 216.0, 228.0, 240.0, 255.0,
          270.0, 285.0}},
        {&Variables::ganyuCelestialShowerDMG,
         {70.27, 75.54, 80.81, 87.84, 93.11, 98.38, 105.41, 112.44, 119.46, 126.49, 133.52, 140.54,
          149.33, 158.11, 166.9}},
    };
    for (std::int64_t level = 1; level <= 15; ++level) {
        // The levels have to be on the build before `run`, since the pass reads them once and
        // writes plain numbers that do not follow later changes.
        setLevels(level, level, level);
        run("10000037");
        for (const Row& row : rows) {
            EXPECT_EQ(variables.*row.member, row.levels[static_cast<std::size_t>(level - 1)])
                << "level " << level;
        }
    }
}

// Covers entries that are whole numbers and rows that stop growing at higher levels, where a wrong
// column or a missing entry is easy to overlook.
TEST_F(TalentMultipliersTest, WholeAndFlatteningEntriesAtEachLevel) {
    struct Case {
        const char* character;
        Member member;
        // The skill and burst levels differ within each case, so a row that followed the wrong one
        // of the two would be read from another column.
        std::int64_t skill;
        std::int64_t burst;
        double expected;
    };
    // Noelle's bonus goes from 80.0 at burst level 12 to 95.0 at level 15 with the skill held at
    // 8. Zhongli's shield gives 3893.0 at skill level 15 with the burst held at 8.
    std::vector<Case> cases = {
        {"10000034", &Variables::noelleSweepingTimeATKBonus, 8, 12, 80.0},
        {"10000034", &Variables::noelleSweepingTimeATKBonus, 8, 15, 95.0},
        {"10000052", &Variables::raidentranscendencebuff, 1, 8, 0.22},
        {"10000052", &Variables::raidenMusouIsshinEnergyRestoration, 8, 9, 2.4},
        {"10000051", &Variables::eulaIcetideRESDecrease, 9, 8, 24.0},
        {"10000030", &Variables::zhongliShieldBaseAbsorption, 15, 8, 3893.0},
    };
    // This row is flat from level 9 on, so 0.3 is expected at each skill level from 9 to 15. The
    // burst stays at 8, which keeps it from supplying the level.
    for (std::int64_t level = 9; level <= 15; ++level) {
        cases.push_back({"10000052", &Variables::raidentranscendencebuff, level, 8, 0.3});
    }
    // Both rows reach their final value at level 10. The fixed cases above hold the step before
    // it: 2.4 at burst level 9 and 24.0 at skill level 9, against 2.5 and 25.0 from here on.
    for (std::int64_t level = 10; level <= 15; ++level) {
        cases.push_back(
            {"10000052", &Variables::raidenMusouIsshinEnergyRestoration, 8, level, 2.5});
        cases.push_back({"10000051", &Variables::eulaIcetideRESDecrease, level, 8, 25.0});
    }
    for (const Case& c : cases) {
        setLevels(8, c.skill, c.burst);
        run(c.character);
        EXPECT_EQ(variables.*c.member, c.expected)
            << c.character << " at skill " << c.skill << ", burst " << c.burst;
    }
}

// With the option on, hits 1, 2 and 4 and the charged attack come from the Wolf's Swiftness rows
// at the burst level. With it off, they come from the plain rows at the normal attack level. Hit 5
// and the plunge do not depend on the option.
TEST_F(TalentMultipliersTest, CynoNormalAttackFollowsWolfsSwiftness) {
    struct Case {
        bool wolfsSwiftness;
        Member member;
        double expected;
    };
    const std::string cyno = "10000071";
    // Looks up the expected entry directly, so both the row name and the level in a case are part
    // of what is checked.
    auto value = [&](std::string_view row, std::int64_t level) {
        return talent_tables::value(cyno, row, level);
    };
    // Hit 1 has literals for both modes, 78.28 and 131.73, so the test does not rest on the lookup
    // alone. Hit 5 must be 130.84 and the plunge 170.98 in both modes.
    const Case cases[] = {
        {true, &Variables::natk1hitDMG, 78.28},
        {false, &Variables::natk1hitDMG, 131.73},
        {true, &Variables::natk2hitDMG, value("Wolfs Swiftness 2hitDMG", 1)},
        {false, &Variables::natk2hitDMG, value("2hitDMG", 15)},
        {true, &Variables::natk4hitDMG, value("Wolfs Swiftness 4hitDMG", 1)},
        {false, &Variables::natk4hitDMG, value("4hitDMG", 15)},
        {true, &Variables::natkChargedAttackDMG, value("Wolfs Swiftness ChargedAttackDMG", 1)},
        {false, &Variables::natkChargedAttackDMG, value("ChargedAttackDMG", 15)},
        {true, &Variables::natk5hitDMG, 130.84},
        {false, &Variables::natk5hitDMG, 130.84},
        {true, &Variables::natkPlungeDMG, 170.98},
        {false, &Variables::natkPlungeDMG, 170.98},
    };
    // The burst is at 1 and the normal attack at 15, the two ends of the tables, so taking the
    // right row at the wrong level gives a different number.
    setLevels(15, 8, 1);
    for (const Case& c : cases) {
        // Set before the run, because the pass chooses the rows while it runs.
        variables.cynowolfswiftnessOn = c.wolfsSwiftness;
        run(cyno);
        EXPECT_EQ(variables.*c.member, c.expected) << "wolf's swiftness " << c.wolfsSwiftness;
    }
    // Plain and Wolf's Swiftness rows differ, so the expectations above tell the modes apart.
    EXPECT_NE(value("Wolfs Swiftness 2hitDMG", 1), value("2hitDMG", 15));
    EXPECT_NE(value("Wolfs Swiftness ChargedAttackDMG", 1), value("ChargedAttackDMG", 15));
}

// Two numbers choose the damage: the sakura level picks the row and the skill level picks the
// column. At skill level 8, sakura level 2 gives 121.34 and level 3 gives 151.68.
TEST_F(TalentMultipliersTest, YaeSkillRowFollowsSesshouSakuraLevel) {
    struct Case {
        // Values outside 1 to 4 are read as the nearer end. At skill level 1, sakura level 0 gives
        // 60.67 from the first row, and level 5 gives 118.5, the same as level 4.
        std::int64_t sakuraLevel;
        std::int64_t skill;
        double expected;
    };
    // The two extreme integers matter because subtracting or adding 1 before the limits are
    // applied could overflow. At skill level 15 the smallest must give 144.1, like sakura level 1,
    // and the largest must give 281.44.
    const Case cases[] = {
        {4, 1, 118.5},
        {1, 15, 144.1},
        {2, 8, 121.34},
        {3, 8, 151.68},
        // A pasted record can carry levels the panel never sets: the nearest row is read.
        {0, 1, 60.67},
        {-3, 15, 144.1},
        {5, 1, 118.5},
        {std::numeric_limits<std::int64_t>::max(), 15, 281.44},
        {std::numeric_limits<std::int64_t>::min(), 15, 144.1},
    };
    for (const Case& c : cases) {
        variables.yaesesshousakuralv = c.sakuraLevel;
        // Only the skill level varies between cases. The normal attack and the burst stay at 8, so
        // a result that followed either would not match the cases with skill level 1 or 15.
        setLevels(8, c.skill, 8);
        run("10000058");
        EXPECT_EQ(variables.yaeSesshouSakuraDMG, c.expected)
            << "sakura level " << c.sakuraLevel << ", skill " << c.skill;
    }
}

// Levels below 1 are read as 1 and levels above 15 as 15, for each of the three talents. The
// extreme integers show that the limit holds over the whole range of the type.
TEST_F(TalentMultipliersTest, TalentLevelsOutsideTheTablesReadTheNearestLevel) {
    struct Case {
        std::int64_t level;
        std::int64_t readAs;
    };
    const Case cases[] = {
        {0, 1},   {-1, 1},   {std::numeric_limits<std::int64_t>::min(), 1},
        {16, 15}, {100, 15}, {std::numeric_limits<std::int64_t>::max(), 15},
    };
    const std::string ganyu = "10000037";
    for (const Case& c : cases) {
        // All three talents get the bad level at once, and each is then checked through one result
        // of its own: hit 1, the Qilin damage and the shower.
        setLevels(c.level, c.level, c.level);
        // A throw ends the test here. The comparisons below would otherwise read results left by
        // the previous case.
        ASSERT_NO_THROW(run(ganyu)) << "level " << c.level;
        EXPECT_EQ(variables.natk1hitDMG, talent_tables::value(ganyu, "1hitDMG", c.readAs));
        EXPECT_EQ(variables.ganyuTrailoftheQilinDMG,
                  talent_tables::value(ganyu, "Trail of the Qilin DMG", c.readAs));
        EXPECT_EQ(variables.ganyuCelestialShowerDMG,
                  talent_tables::value(ganyu, "Celestial Shower DMG", c.readAs));
    }
}

// Makes a run for each character and option value and checks only that none of them throws; the
// numbers are compared in the other tests. The two levels are the first and the last column of the
// tables.
TEST_F(TalentMultipliersTest, EveryCharacterFindsAllItsRowsAtLevels1And15) {
    for (const std::int64_t level : {1, 15}) {
        setLevels(level, level, level);
        for (const std::string& id : kTalentCharacters) {
            // The two option loops matter for Cyno and Yae, whose rows depend on them. The other
            // characters simply repeat, which gives 2 x 29 x 2 x 4 = 464 runs and keeps the test
            // free of special cases.
            for (const bool wolfsSwiftness : {true, false}) {
                for (const std::int64_t sakuraLevel : {1, 2, 3, 4}) {
                    variables.cynowolfswiftnessOn = wolfsSwiftness;
                    variables.yaesesshousakuralv = sakuraLevel;
                    EXPECT_NO_THROW(run(id)) << id << " at level " << level;
                }
            }
        }
    }
}

// Checks two things about the shared results: that each written value comes from the expected row
// and level, and that the right number of characters writes it.
TEST_F(TalentMultipliersTest, SharedNormalAttackResultsPerCharacter) {
    // Runs parallel to `kSharedResults`, so index i counts the characters that wrote entry i.
    std::vector<int> writers(kSharedResults.size(), 0);
    setLevels(kMixedNormalAttack, kMixedSkill, kMixedBurst);
    // With the option on, Cyno's normal hits would come from other rows at the burst level, and
    // the plain row names in the table would not fit him.
    variables.cynowolfswiftnessOn = false;
    for (const std::string& id : kTalentCharacters) {
        for (const SharedResult& shared : kSharedResults) {
            // NaN marks a result as not yet written. The marks are renewed for each character,
            // because a value left by the previous one would otherwise count as a write. Zero
            // would be a poorer mark, as it could also be a written value.
            variables.*shared.member = std::numeric_limits<double>::quiet_NaN();
        }
        run(id);
        for (std::size_t i = 0; i < kSharedResults.size(); ++i) {
            const SharedResult& shared = kSharedResults[i];
            const double value = variables.*shared.member;
            // Still NaN means that this character does not write the result, so it is neither
            // counted nor compared. NaN is unequal even to itself, hence `isnan` and not a
            // comparison.
            if (std::isnan(value)) continue;
            ++writers[i];
            std::string_view row = shared.row;
            std::int64_t level = kMixedNormalAttack;
            // Eula's cyclic charged attack is stored under the shared member but has its own row
            // name.
            if (id == "10000051" && shared.member == &Variables::natkChargedAttackCyclicDMG) {
                row = "ChargedAttackSpinningDMG";
            }
            // Cyno's hit 5 is read from the Wolf's Swiftness row at the burst level even with the
            // option off. Both the row and the level have to be replaced, since the default level
            // here is 2 and his burst is at 13.
            if (id == "10000071" && shared.member == &Variables::natk5hitDMG) {
                row = "Wolfs Swiftness 5hitDMG";
                level = kMixedBurst;
            }
            EXPECT_EQ(value, talent_tables::value(id, row, level)) << id << " " << shared.row;
        }
    }
    // Done after the loop, when all characters have been counted. Hit 5, for example, must have
    // been written by 17 of the 29.
    for (std::size_t i = 0; i < kSharedResults.size(); ++i) {
        EXPECT_EQ(writers[i], kSharedResults[i].writers) << "writers of " << kSharedResults[i].row;
    }
}

TEST_F(TalentMultipliersTest, OwnResultsOfEveryCharacterAtMixedLevels) {
    setLevels(kMixedNormalAttack, kMixedSkill, kMixedBurst);
    for (const OwnResult& own : kOwnResultsAtMixedLevels) {
        // Each entry makes its own run, so its check does not depend on how the list is grouped or
        // ordered. The conversion is written out because a `string_view` does not turn into a
        // `std::string` implicitly.
        run(std::string(own.character));
        EXPECT_EQ(variables.*own.member, own.expected) << own.character;
    }
}

// A run writes the current character's results and leaves the others alone. Code that switches
// characters therefore finds old values in the members that belong to someone else.
TEST_F(TalentMultipliersTest, ResultsOfOtherCharactersKeepTheirLastValues) {
    setLevels(kMixedNormalAttack, kMixedSkill, kMixedBurst);
    // Fills the results of all 29 characters at the mixed levels. If one character wrote into
    // another's members, the comparison after the Ganyu run would show it unless the order of runs
    // hid it.
    for (const std::string& id : kTalentCharacters) run(id);

    // Only Ganyu is current now; every other character's own results stay as they were.
    setLevels(15, 15, 15);
    // Runs at level 15 throughout, so values that she writes differ from those of the mixed
    // levels. Her shower, for example, goes from 149.33 to 166.9.
    run("10000037");
    for (const OwnResult& own : kOwnResultsAtMixedLevels) {
        if (own.character == "10000037") {
            // Shows that the last run did take place. Without this, the unchanged results of the
            // others would prove nothing.
            EXPECT_NE(variables.*own.member, own.expected) << "Ganyu's results follow level 15";
        } else {
            EXPECT_EQ(variables.*own.member, own.expected) << own.character;
        }
    }
}

// The same persistence holds for shared members. Eula writes the cyclic and final charged attacks
// and Ganyu does not, so Eula's values remain after the switch.
TEST_F(TalentMultipliersTest, SwitchingFromEulaToGanyuKeepsEulasChargedAttacks) {
    setLevels(10, 8, 8);
    run("10000051");
    // Copied before the second run, because the members themselves are what that run might change.
    const double cyclic = variables.natkChargedAttackCyclicDMG;
    const double final = variables.natkChargedAttackFinalDMG;
    // Confirms that the copies are Eula's level 10 entries. Two initial zeros would also have
    // passed the comparison at the end.
    EXPECT_EQ(cyclic, talent_tables::value("10000051", "ChargedAttackSpinningDMG", 10));
    EXPECT_EQ(final, talent_tables::value("10000051", "ChargedAttackFinalDMG", 10));

    setLevels(1, 1, 1);
    run("10000037");
    // 31.73 is Ganyu's hit 1 at level 1, so the second run did replace the results she has.
    EXPECT_EQ(variables.natk1hitDMG, 31.73);
    EXPECT_EQ(variables.natkChargedAttackCyclicDMG, cyclic);
    EXPECT_EQ(variables.natkChargedAttackFinalDMG, final);
}

// An id without a talent table must leave the earlier results in place, without clearing them or
// falling back to another character.
TEST_F(TalentMultipliersTest, CharactersWithoutATableChangeNothing) {
    setLevels(kMixedNormalAttack, kMixedSkill, kMixedBurst);
    // Gives the later runs something to preserve: Ganyu's results at the mixed levels, with the
    // members she does not write still at their initial 0.0.
    run("10000037");
    // The last id is Ganyu's with a space added, so ids have to match exactly. The empty id is
    // covered as well.
    for (const std::string id : {"diy", "10000022", "", "10000037 "}) {
        // Level 1 differs from the levels of the first run. If an id were taken for Ganyu, hit 1
        // would drop from 34.32 to 31.73.
        setLevels(1, 1, 1);
        run(id);
        for (const SharedResult& shared : kSharedResults) {
            // The three charged attack members are the shared ones that Ganyu leaves unwritten, so
            // they are expected to be 0.0. For the other ten, the entry at normal attack level 2
            // from the first run must remain.
            const double expected =
                shared.member == &Variables::natkChargedAttackDMG ||
                        shared.member == &Variables::natkChargedAttackCyclicDMG ||
                        shared.member == &Variables::natkChargedAttackFinalDMG
                    ? 0.0
                    : talent_tables::value("10000037", shared.row, kMixedNormalAttack);
            EXPECT_EQ(variables.*shared.member, expected) << "'" << id << "' " << shared.row;
        }
        for (const OwnResult& own : kOwnResultsAtMixedLevels) {
            if (own.character == "10000037") {
                EXPECT_EQ(variables.*own.member, own.expected) << "'" << id << "'";
            } else {
                // No other character with a table has run in this case, so these members must
                // still hold their initial zero.
                EXPECT_EQ(variables.*own.member, 0.0) << "'" << id << "' " << own.character;
            }
        }
    }
}

}  // namespace
