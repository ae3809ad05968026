// Step 11 of the calculation pass: crit rate and crit damage, shield strength, healing, the DMG
// bonus of each attack kind and of every attack, the aimed-shot bonus and the element bonuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/characters/character.h"
#include "core/game/artifact.h"
#include "core/game/constant_tables.h"
#include "core/game/element_type.h"
#include "core/pass/pass_context.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon.h"
#include "support/pass_fixture.h"

namespace {

using nlohmann::json;

constexpr std::string_view kPlainCharacter = "10000031";  // tested by no bonus term
constexpr std::string_view kPlainWeapon = "15400";        // tested by no bonus term
// makeWeapon stores its single row under this level and SetUp selects the same level in the global
// state, so the two must change together for the weapon row to be found.
constexpr std::int64_t kWeaponLevel = 90;

// The element and weapon names of a character's record: from the constant character facts
// where it has an entry, else those given.
std::string elementName(std::string_view id, std::string_view fallback) {
    // The constant facts win even when a caller passes an element, so the fallback matters only
    // for an id that has no facts, such as 10000099.
    const CharacterInfo* info = findCharacterInfo(id);
    if (info == nullptr) return std::string(fallback);
    for (const ElementTypeInfo& element : kElementTypeInfos) {
        // The facts hold the element as a key, while a character record wants its name, hence the
        // search through the element table.
        if (element.key == info->element) return std::string(element.name);
    }
    // Reached only when the facts exist but their element matches no table entry, as with the
    // custom character. The fallback is not used here, because a character with facts never takes
    // the caller's element.
    return "diy";
}

// Works like elementName but without a table search: the facts already store the weapon type in
// the form the record uses. The custom character therefore comes out with the weapon type "diy".
std::string weaponName(std::string_view id, std::string_view fallback) {
    const CharacterInfo* info = findCharacterInfo(id);
    return std::string(info == nullptr ? fallback : info->wtype);
}

// The record has one level row, 90, and keeps it even when a test sets another level. That is
// enough here because the level-dependent values under test come from the ascension tables, not
// from this row. The element and weapon type arguments are ignored for an id with constant facts.
Character makeCharacter(std::string_view id, std::string_view element = "ice",
                        std::string_view weaponType = "bow") {
    return test_support::fixtureCharacter(id, elementName(id, element), weaponName(id, weaponType),
                                          json::array({{{"level", "90"}, {"base_hp", 1000.0}}}));
}

// Level-row stats of a fixture weapon, as fractions like the assets.
struct WeaponRow {
    // A fraction of 0.221 is expected to come out of the calculation as 22.1 percent. Fields left
    // out of an initializer stay 0, so a weapon made without a row adds no stat of its own.
    double critical = 0;
    double criticalHurt = 0;
    double physical = 0;
    double ice = 0;
    double fire = 0;  // read by no bonus: the Pyro weapon part comes from an empty table
};

// The key names in the row are those of the asset records, so the ice and fire fields feed the
// parts that the variables call Cryo and Pyro.
Weapon makeWeapon(std::string_view id, const WeaponRow& s = {}) {
    // Each inner pair starts with a string, which makes nlohmann build an object from these braces
    // rather than an array of arrays. The level is stored as text, not as a number.
    const json row = {{"level", std::to_string(kWeaponLevel)},
                      {"critical", s.critical},
                      {"critical_hurt", s.criticalHurt},
                      {"physical_add_hurt", s.physical},
                      {"ice_add_hurt", s.ice},
                      {"fire_add_hurt", s.fire}};
    return test_support::fixtureWeapon(id, json::array({row}));
}

// Every case starts from the initial variables with the switches that start on for the default
// build (the default bow's passive, the default set) cleared, and 3-star pieces, which the
// main-stat table does not hold, so that no main stat adds anything unless a case asks for it.
class BonusesTest : public test_support::FreshVariables {
  protected:
    // Table-driven tests call this by hand before each row, so a switch set by one row cannot leak
    // into the next. It puts back the plain character and level 90 but leaves the weapon object,
    // the selected weapon and the refinement alone; a row that depends on those has to call
    // useWeapon afterwards.
    void SetUp() override {
        // Must come first: it restores the initial values, and would turn the switches below on
        // again if it ran after them.
        FreshVariables::SetUp();
        variables.amos1On = false;
        variables.amos2On = false;
        variables.blizzard2On = false;
        variables.blizzard4cryoOn = false;
        variables.blizzard4frozenOn = false;
        // Some bonuses read this value. Raiden's Electro term counts only what lies above 100, so
        // 250 gives (250 - 100) * 0.4 = 60 and the 100 set here gives nothing.
        variables.totalERpercent = 100;  // what the earlier step gives without any ER bonus
        test_support::setEveryStar(gs, 3);
        gs.setWeaponLv(kWeaponLevel);
        gs.setLevel(90);
        useCharacter(kPlainCharacter);
    }
    // The id lives in three places, the global state, the variables and the record, and all three
    // are set together so that a condition sees the same character wherever it looks. Call it
    // after SetUp, which selects the plain character again.
    void useCharacter(std::string_view id, std::string_view element = "ice",
                      std::string_view weaponType = "bow") {
        gs.setCurrentCharacter(std::string(id));
        variables.currentcharacter = std::string(id);
        character = makeCharacter(id, element, weaponType);
    }
    // Sets the selected id, the refinement and the weapon record together. The weapon level is
    // left as it is, because makeWeapon always writes its row for kWeaponLevel. Omitting the row
    // gives a weapon whose stats are all zero.
    void useWeapon(std::string_view id, std::int64_t r = 1, const WeaponRow& row = {}) {
        gs.setWeaponSelect(std::string(id));
        gs.setWeaponRef(r);
        weapon = makeWeapon(id, row);
    }
    // A second call for the same piece replaces its main stat instead of adding another one, which
    // the crit and goblet tests rely on when they run twice.
    void main(ArtifactType piece, ArtifactAttr attr) { test_support::setMainStat(gs, piece, attr); }
    // The value is in percent points, as in 3.9 for 3.9 percent, unlike the fractions in
    // WeaponRow.
    void sub(ArtifactType piece, ArtifactAttr attr, double value) {
        test_support::setSubStat(gs, piece, attr, value);
    }

    // Runs the bonus step alone. Results of earlier steps that it reads, such as totalhp, totalEM
    // and totalERpercent, are not computed here, so a case that depends on one must write it into
    // the variables first.
    void run() {
        // The context is built anew for each run because it takes the weapon level and refinement
        // from the global state at this moment; a useWeapon call made later would not reach it.
        // The braces fill the fields by position, level before refinement.
        const buildcalc::PassContext pass{gs,     variables,     character,
                                          weapon, gs.weaponLv(), gs.weaponRef()};
        buildcalc::computeBonuses(pass);
    }

    // The global state takes a callable, and an empty one is enough because these tests watch the
    // results in the variables.
    GlobalState gs{[] {}};
    Character character = makeCharacter(kPlainCharacter);
    // SetUp does not replace this object, so a test that never calls useWeapon runs with an
    // all-zero weapon row.
    Weapon weapon = makeWeapon(kPlainWeapon);
};

// One table row: a build (character, weapon and refinement, plus switches) and what to expect.
struct Build {
    // The defaults make an empty pair of braces a complete build: plain character, plain weapon,
    // refinement 1 and no switches. Rows named "nothing on" use that to show that the starting
    // state adds nothing.
    std::string_view character = kPlainCharacter;
    std::string_view weapon = kPlainWeapon;
    std::int64_t r = 1;
    // Called after SetUp, useCharacter and useWeapon and just before run, so what it writes is
    // what the calculation sees. The lambdas capture nothing and reach the variables as a global,
    // so they can set switches and inputs but not the fixture's own members.
    std::function<void()> setup = [] {};
};

// ---------------------------------------------------------------------------------------------
// Crit rate and crit damage

struct CritCase {
    std::string_view name;
    Build build;
    // Both expectations are the bonus alone, without the character's own base rate and damage, so
    // a row with no active term expects 0 and not 5 or 50.
    double critRateBonus;
    double critDamageBonus;
};

// Every row checks both columns, so a term that leaks into the wrong one fails even when its own
// value is right. Pairs of rows with the same switch but a different character pin down which
// terms depend on the current character, as Ganyu's does, and which count for anyone, as Hu Tao's
// does.
TEST_F(BonusesTest, CritTermsAddToTheBonusesAsTheirConditionsSay) {
    const std::vector<CritCase> cases = {
        {"nothing on", {}, 0, 0},
        {"nilou c6 at 40,000 HP",
         {"10000070", kPlainWeapon, 1,
          [] {
              variables.nilouc6On = true;
              // Each 1,000 HP is worth 0.6 crit rate and 1.2 crit damage here: 40 * 0.6 = 24 and
              // 40 * 1.2 = 48.
              variables.totalhp = 40000;
          }},
         24,
         48},
        {"nilou c6 at 60,000 HP reaches both caps",
         {"10000070", kPlainWeapon, 1,
          [] {
              variables.nilouc6On = true;
              // Without caps this HP would give 60 * 0.6 = 36 and 60 * 1.2 = 72. The expected 30
              // and 60 are the limits, which both terms reach at 50,000 HP.
              variables.totalhp = 60000;
          }},
         30,
         60},
        {"nilou c6 just below the crit-rate cap",
         {"10000070", kPlainWeapon, 1,
          [] {
              variables.nilouc6On = true;
              // 45 * 0.6 = 27 and 45 * 1.2 = 54, so both terms are still proportional to HP and
              // neither limit applies yet.
              variables.totalhp = 45000;
          }},
         27,
         54},
        {"nilou c6 switch while another character is current",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              // The HP is the same as in the first Nilou row, so the expected zeros can only come
              // from the current character being someone else.
              variables.nilouc6On = true;
              variables.totalhp = 40000;
          }},
         0,
         0},
        {"kokomi cannot crit", {"10000054"}, -100, 0},
        {"hu tao c6 counts for whoever is current",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.hutaoc6On = true; }},
         100,
         0},
        {"ganyu passive",
         {"10000037", kPlainWeapon, 1, [] { variables.ganyuundividedheartOn = true; }},
         20,
         0},
        {"ganyu passive for another character",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.ganyuundividedheartOn = true; }},
         0,
         0},
        {"skyward blade r2",
         {kPlainCharacter, kPlainWeapon, 2, [] { variables.skywardblade1On = true; }},
         5,
         0},
        {"skyward spine r3",
         {kPlainCharacter, kPlainWeapon, 3, [] { variables.skywardspine1On = true; }},
         12,
         0},
        {"blizzard four-piece both and cryo resonance",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.blizzard4cryoOn = true;
              variables.blizzard4frozenOn = true;
              variables.cryo2On = true;
          }},
         55,
         0},
        {"manual crit",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.manualCRpercentOn = true;
              // Rate and damage get different numbers so that swapping the two would show up.
              variables.manualCRpercent = 7;
              variables.manualCDpercentOn = true;
              variables.manualCDpercent = 9;
          }},
         7,
         9},
        {"manual values while their switches are off",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              // A typed-in value stays in its variable while its switch is off, and must then have
              // no effect.
              variables.manualCRpercent = 7;
              variables.manualCDpercent = 9;
          }},
         0,
         0},
        {"weapon 11302 r5", {kPlainCharacter, "11302", 5}, 28, 0},
        {"weapon 11512 r1", {kPlainCharacter, "11512", 1}, 4, 0},
        {"keqing passive",
         {"10000042", kPlainWeapon, 1, [] { variables.keqingaristocraticdignityOn = true; }},
         15,
         0},
        {"wanderer cryo",
         {"10000075", kPlainWeapon, 1, [] { variables.wanderercryoOn = true; }},
         20,
         0},
        {"alhaitham c6",
         {"10000078", kPlainWeapon, 1, [] { variables.alhaithamc6On = true; }},
         10,
         70},
        {"marechaussee four stacks three",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.marechaussee4On = true;
              // Three stacks at 12 each make the expected 36.
              variables.marechausseestack = 3;
          }},
         36,
         0},
        {"skyward harp r1",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.skywardharpOn = true; }},
         0,
         20},
        {"kujou c6 and faruzan c6",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.kujouc6On = true;
              variables.faruzanc6On = true;
          }},
         0,
         100},
        {"gorou c6 alone",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.gorouc6On = true; }},
         0,
         0},
        {"gorou c6 with one tile",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              // The tile switches choose the size of the bonus and the c6 switch decides whether
              // it counts: one tile gives 10, three tiles give 30, and c6 with no tile switch
              // gives 0.
              variables.gorouc6On = true;
              variables.goroue1On = true;
          }},
         0,
         10},
        {"gorou c6 with three tiles",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.gorouc6On = true;
              variables.goroue3On = true;
          }},
         0,
         30},
        {"gorou tiles without c6",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              // Even with both tile switches on, nothing is added while c6 is off.
              variables.goroue1On = true;
              variables.goroue3On = true;
          }},
         0,
         0},
        {"lyney c2 three stacks",
         {"10000084", kPlainWeapon, 1,
          [] {
              variables.lyneyc2On = true;
              // Three stacks at 20 each make the expected 60.
              variables.lyneyc2stack = 3;
          }},
         0,
         60},
    };
    for (const CritCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of the calls below matters. SetUp clears the previous row but also selects the
        // plain character, so the row's character and weapon come after it, and the row's own
        // switches come last so that nothing resets them before the run.
        SetUp();
        useCharacter(c.build.character);
        useWeapon(c.build.weapon, c.build.r);
        c.build.setup();
        run();
        EXPECT_DOUBLE_EQ(variables.bonusCRpercent, c.critRateBonus);
        EXPECT_DOUBLE_EQ(variables.bonusCDpercent, c.critDamageBonus);
        // The total is compared with the sum of its parts instead of a fixed number, so the check
        // holds whatever base the current character has at level 90.
        EXPECT_DOUBLE_EQ(variables.totalCRpercent,
                         variables.clevelCRpercent + variables.bonusCRpercent);
        EXPECT_DOUBLE_EQ(variables.totalCDpercent,
                         variables.clevelCDpercent + variables.bonusCDpercent);
    }
}

// No bonus is active in these rows, so the level part and the total must be equal and both are
// checked against the same number. The defaults are 5 and 50, and an ascension value comes on top:
// 24.2 is 5 + 19.2, and 88.4 is 50 + 38.4.
TEST_F(BonusesTest, CritStartsFromTheAscensionTablesOrTheDefaults) {
    struct Case {
        std::string_view character;
        std::int64_t level;
        // The full crit rate including the default 5, not just what ascension adds.
        double critRate;
        double critDamage;
    };
    const Case cases[] = {
        {kPlainCharacter, 90, 5.0, 50.0},
        {"10000049", 90, 24.2, 50.0},
        {"10000049", 40, 5.0, 50.0},
        {"10000049", 50, 9.8, 50.0},
        {"10000037", 90, 5.0, 88.4},
        {"10000037", 70, 5.0, 69.2},
        // Only a pasted record carries a level between the keys; it reads the default.
        {"10000049", 85, 5.0, 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " level " + std::to_string(c.level));
        SetUp();
        useCharacter(c.character);
        // Has to follow SetUp, which sets level 90 for each row.
        gs.setLevel(c.level);
        run();
        EXPECT_DOUBLE_EQ(variables.clevelCRpercent, c.critRate);
        EXPECT_DOUBLE_EQ(variables.clevelCDpercent, c.critDamage);
        EXPECT_DOUBLE_EQ(variables.totalCRpercent, c.critRate);
        EXPECT_DOUBLE_EQ(variables.totalCDpercent, c.critDamage);
    }
}

TEST_F(BonusesTest, KokomiTotalCritRateGoesNegativeUncapped) {
    useCharacter("10000054");
    run();
    // The default 5 plus the -100 term. The step has no floor at 0, so the negative total is
    // passed on.
    EXPECT_DOUBLE_EQ(variables.totalCRpercent, -95.0);

    // This half continues without SetUp. Hu Tao's switch is used because it counts for whichever
    // character is current, so it still applies after the change to the plain character below.
    variables.hutaoc6On = true;
    variables.manualCRpercentOn = true;
    variables.manualCRpercent = 80;
    // Drops the -100 term, leaving 5 + 100 + 80 = 185. The second run has to start its sum afresh;
    // carrying over the earlier -100 would give 85.
    useCharacter(kPlainCharacter);
    run();
    EXPECT_DOUBLE_EQ(variables.totalCRpercent, 185.0);  // no cap at 100 in this step
}

TEST_F(BonusesTest, CritAddsWeaponRowAndBothArtifactSums) {
    // These two fractions become 22.1 and 44.1 percent, which the first two expectations check
    // before they are mixed with the artifact sums.
    useWeapon(kPlainWeapon, 1, {.critical = 0.221, .criticalHurt = 0.441});
    main(ArtifactType::circlet, ArtifactAttr::crPercent);  // 31.1 at 5 stars, level 20
    // The sub stats sit on three different pieces, so the sums have to run over the pieces and not
    // read just one. One of them is crit rate and two are crit damage.
    sub(ArtifactType::flower, ArtifactAttr::crPercent, 3.9);
    sub(ArtifactType::plume, ArtifactAttr::cdPercent, 7.8);
    sub(ArtifactType::sands, ArtifactAttr::cdPercent, 6.2);
    run();
    EXPECT_DOUBLE_EQ(variables.weaponCRpercent, 22.1);
    EXPECT_DOUBLE_EQ(variables.weaponCDpercent, 44.1);
    // A tolerance is used because the order in which the terms are added can change the last bits
    // of a floating-point sum.
    EXPECT_NEAR(variables.bonusCRpercent, 22.1 + 31.1 + 3.9, 1e-9);
    EXPECT_NEAR(variables.bonusCDpercent, 44.1 + 7.8 + 6.2, 1e-9);
    EXPECT_NEAR(variables.totalCRpercent, 5 + 22.1 + 31.1 + 3.9, 1e-9);

    // Replaces the crit rate main stat on the same piece. The rate therefore loses its 31.1 while
    // the damage gains 62.2, and the sub stats and weapon row count as before.
    main(ArtifactType::circlet, ArtifactAttr::cdPercent);  // 62.2
    run();
    EXPECT_NEAR(variables.bonusCRpercent, 22.1 + 3.9, 1e-9);
    EXPECT_NEAR(variables.bonusCDpercent, 44.1 + 62.2 + 7.8 + 6.2, 1e-9);
}

// The rate grows from 6 at refinement 1 to 12 at refinement 5 and belongs to one weapon id; the
// last row uses refinement 5 with another weapon to show that the refinement alone is not enough.
TEST_F(BonusesTest, CatchBurstCritRateOnlyWithItsWeapon) {
    const struct {
        std::string_view weapon;
        std::int64_t r;
        double expected;
    } cases[] = {{"13415", 1, 6.0}, {"13415", 5, 12.0}, {kPlainWeapon, 5, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + " r" + std::to_string(c.r));
        // A stale value that the run must replace, also with 0 when another weapon is equipped.
        // There is no SetUp in this loop, so without this line a row could pass on what the
        // previous one left behind.
        variables.catchburstCRpercent = 99;
        useWeapon(c.weapon, c.r);
        run();
        EXPECT_DOUBLE_EQ(variables.catchburstCRpercent, c.expected);
        EXPECT_DOUBLE_EQ(variables.bonusCRpercent, 0.0);  // the burst's own rate, not the total
    }
}

// ---------------------------------------------------------------------------------------------
// Shield strength and healing

TEST_F(BonusesTest, ShieldStrengthSumsItsTerms) {
    // The rows test the terms mostly one at a time, and the last row then turns on several at once
    // to show that they add up and that none replaces another.
    const struct {
        std::string_view name;
        Build build;
        double expected;
    } cases[] = {
        {"nothing on", {}, 0},
        {"geo resonance", {kPlainCharacter, kPlainWeapon, 1, [] { variables.geo2On = true; }}, 15},
        {"tenacity four",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.tenacity4On = true; }},
         30},
        {"bolide two", {kPlainCharacter, kPlainWeapon, 1, [] { variables.bolide2On = true; }}, 35},
        {"weapon 13504 r2", {kPlainCharacter, "13504", 2}, 25},
        {"zhongli three stacks",
         {"10000030", kPlainWeapon, 1,
          [] {
              variables.zhonglieOn = true;
              // Three stacks at 5 each make the expected 15.
              variables.zhongliresonantwavesstack = 3;
          }},
         15},
        {"zhongli switch for another character",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.zhonglieOn = true; }},
         0},
        {"all together",
         {"10000030", "13504", 1,
          [] {
              // The stack count is not set in this row. The final 5 in its expected sum is one
              // stack's worth, so the row relies on the stack count the variables start with.
              variables.geo2On = true;
              variables.tenacity4On = true;
              variables.bolide2On = true;
              variables.zhonglieOn = true;
          }},
         15 + 30 + 35 + 20 + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        useCharacter(c.build.character);
        useWeapon(c.build.weapon, c.build.r);
        c.build.setup();
        run();
        EXPECT_DOUBLE_EQ(variables.shieldstrengthpercent, c.expected);
    }
}

TEST_F(BonusesTest, HealingBonusSumsAscensionMainStatAndTerms) {
    const struct {
        std::string_view name;
        Build build;
        // The part that comes from the character's level. It is included in the healing figure as
        // well, which is why Jean's row shows 22.1 in both columns.
        double ascension;
        double healing;
        // Kept apart from the healing bonus: a term for healing received must leave the other
        // figure at 0, and the other way round.
        double incoming;
    } cases[] = {
        {"nothing on", {}, 0, 0, 0},
        {"jean at 90", {"10000003"}, 22.1, 22.1, 0},
        {"kokomi", {"10000054"}, 0, 25, 0},
        {"ocean-hued and maiden two",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.oceanhued2On = true;
              variables.maiden2On = true;
          }},
         0,
         30,
         0},
        {"maiden four is incoming healing only",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.maiden4On = true; }},
         0,
         0,
         20},
        {"weapon 14506 r3", {kPlainCharacter, "14506", 3}, 0, 15, 0},
        {"baizhu first passive",
         {"10000082", kPlainWeapon, 1, [] { variables.baizhufivefortunes1On = true; }},
         0,
         20,
         0},
        {"baizhu passive for another character",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.baizhufivefortunes1On = true; }},
         0,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        useCharacter(c.build.character);
        useWeapon(c.build.weapon, c.build.r);
        c.build.setup();
        run();
        // Checked separately so that a wrong healing total can be traced either to the ascension
        // part or to the terms added to it.
        EXPECT_DOUBLE_EQ(variables.clevelhealingpercent, c.ascension);
        EXPECT_DOUBLE_EQ(variables.healingbonuspercent, c.healing);
        EXPECT_DOUBLE_EQ(variables.incominghealingpercent, c.incoming);
    }
}

TEST_F(BonusesTest, HealingBonusCountsTheMainStatOnly) {
    main(ArtifactType::circlet, ArtifactAttr::healingBonus);  // 35.9 at 5 stars, level 20
    useCharacter("10000003");
    // At level 50 Jean's ascension part is 5.5 instead of the 22.1 she has at 90, so the sum is
    // 5.5 + 35.9 = 41.4. This also shows that the part follows the selected level.
    gs.setLevel(50);
    run();
    EXPECT_NEAR(variables.healingbonuspercent, 5.5 + 35.9, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// DMG bonus by attack kind

struct Kinds {
    // Rows name only the columns they expect to change. Those left out stay 0 and are still
    // compared, so each row also claims that the other attack kinds are untouched.
    double normal = 0;
    double charged = 0;
    double plunge = 0;
    double skill = 0;
    double burst = 0;
};

struct KindCase {
    std::string_view name;
    Build build;
    Kinds expected;
};

// Covers flat terms, stacks, refinements and terms that scale with a stat. Tighnari gets 0.06 for
// each point of EM, so 500 gives 30, while 1,200 would give 72 and is held at 60. Yae's skill term
// is 0.15 for each point, so 200 EM gives 30. Weapon 15414 gives something even with its switch
// off, and the switch doubles it from 16 and 12 to 32 and 24.
TEST_F(BonusesTest, AttackKindTermsAddToTheirColumns) {
    const std::vector<KindCase> cases = {
        {"nothing on", {}, {}},
        {"amos first passive r1",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.amos1On = true; }},
         {.normal = 12, .charged = 12}},
        {"amos second passive two stacks r1",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.amos2On = true;
              // Two stacks at 8 each for refinement 1. The aimed-shot bonus tested further down
              // reads the same switch and stack count but is kept in its own variable.
              variables.amosstack = 2;
          }},
         {.normal = 16, .charged = 16}},
        {"rust r1",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.rustOn = true; }},
         {.normal = 40, .charged = -10}},
        {"shime and desert four",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.reminiscenceofshime4On = true;
              variables.desert4On = true;
          }},
         {.normal = 90, .charged = 90, .plunge = 90}},
        {"ayaka passive and c6",
         {"10000002", kPlainWeapon, 1,
          [] {
              // The normal column shows the 30 that both kinds receive. The charged column has the
              // same 30 plus 298 that goes to charged attacks alone, hence 328.
              variables.ayakaamatsumiOn = true;
              variables.ayakac6On = true;
          }},
         {.normal = 30, .charged = 328}},
        {"ayaka switches for another character",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              // The same switches as in the row before, but neither term may count because the
              // current character is not Ayaka.
              variables.ayakaamatsumiOn = true;
              variables.ayakac6On = true;
          }},
         {}},
        {"troupe four",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.troupe4On = true; }},
         {.charged = 35}},
        {"thundering pulse one stack r1",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.thunderingpulse2On = true;
              variables.thunderingpulsestack = 1;
          }},
         {.normal = 12}},
        {"thundering pulse two stacks r1",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.thunderingpulse2On = true;
              variables.thunderingpulsestack = 2;
          }},
         {.normal = 24}},
        {"thundering pulse three stacks r1",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.thunderingpulse2On = true;
              // The third stack is worth more than the first two. They give 12 and 24, but three
              // give 40 and not 36, so the value cannot be computed as stacks times a constant.
              variables.thunderingpulsestack = 3;
          }},
         {.normal = 40}},
        {"the black sword r2",
         {kPlainCharacter, kPlainWeapon, 2, [] { variables.theblackswordOn = true; }},
         {.normal = 25, .charged = 25}},
        {"shenhe hold and press",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              // Between them the two switches fill all five columns. None of the columns reads 30,
              // so no attack kind receives both.
              variables.shenheeholdOn = true;
              variables.shenheepressOn = true;
          }},
         {.normal = 15, .charged = 15, .plunge = 15, .skill = 15, .burst = 15}},
        {"yun jin c2, bolide and heart of depth four",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.yunjinc2On = true;
              variables.bolide4On = true;
              variables.heartofdepth4On = true;
          }},
         {.normal = 85, .charged = 70}},
        {"xiao burst and dissolution",
         {"10000026", kPlainWeapon, 1,
          [] {
              variables.xiaobaneofallevilOn = true;
              // These two amounts are taken as given, with no scaling in this step. The first goes
              // to normal, charged and plunging attacks and the second to the skill only.
              variables.xiaoBaneofAllEvilDMGBonus = 52.5;
              variables.xiaodissolutioneonDMGpercent = 45;
          }},
         {.normal = 52.5, .charged = 52.5, .plunge = 52.5, .skill = 45}},
        {"hamayumi off r1",
         {kPlainCharacter, "15414", 1, [] { variables.hamayumiOn = false; }},
         {.normal = 16, .charged = 12}},
        {"hamayumi on r1",
         {kPlainCharacter, "15414", 1, [] { variables.hamayumiOn = true; }},
         {.normal = 32, .charged = 24}},
        {"weapon 13301 r1", {kPlainCharacter, "13301"}, {.normal = 24}},
        {"weapon 11510 two stacks r1",
         {kPlainCharacter, "11510", 1, [] { variables.haranstack = 2; }},
         {.normal = 40}},
        {"ayato burst",
         {"10000066", kPlainWeapon, 1,
          [] {
              variables.ayatosuiyuuOn = true;
              // Already a finished percentage when this step reads it, so it arrives in the normal
              // column unchanged.
              variables.ayatoSuiyuuNormalATKDMGBonus = 20;
          }},
         {.normal = 20}},
        {"freedom-sworn r5",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.freedomswornbuffOn = true;
              // This buff has its own refinement, separate from that of the equipped weapon. The
              // build stays at refinement 1, yet the refinement 5 value of 32 is expected.
              variables.freedomswornref = 5;
          }},
         {.normal = 32, .charged = 32, .plunge = 32}},
        {"tighnari at 500 EM",
         {"10000069", kPlainWeapon, 1, [] { variables.totalEM = 500; }},
         {.charged = 30, .burst = 30}},
        {"tighnari at 1,200 EM reaches the cap",
         {"10000069", kPlainWeapon, 1, [] { variables.totalEM = 1200; }},
         {.charged = 60, .burst = 60}},
        {"weapon 15304 r1", {kPlainCharacter, "15304"}, {.normal = 36, .charged = 36}},
        {"weapon 14512 ten stacks r1",
         {kPlainCharacter, "14512", 1, [] { variables.tulaytullahstack = 10; }},
         {.normal = 48}},
        {"noelle c2",
         {"10000034", kPlainWeapon, 1, [] { variables.noellec2On = true; }},
         {.charged = 15}},
        {"noelle c2 for another character",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.noellec2On = true; }},
         {}},
        {"marechaussee two",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.marechaussee2On = true; }},
         {.normal = 15, .charged = 15}},
        {"weapon 15512 r1", {kPlainCharacter, "15512"}, {.charged = 16}},
        {"yae at 200 EM",
         {"10000058", kPlainWeapon, 1, [] { variables.totalEM = 200; }},
         {.skill = 30}},
        {"weapon 15507 r1", {kPlainCharacter, "15507"}, {.skill = 12, .burst = 12}},
        {"weapon 14509 two stacks r1",
         {kPlainCharacter, "14509", 1, [] { variables.kagurastack = 2; }},
         {.skill = 24}},
        {"weapon 15402 r1", {kPlainCharacter, "15402"}, {.skill = 24, .burst = 24}},
        {"glow four five stacks",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.glow4On = true;
              // Five stacks at 10 each, given to both the skill and the burst.
              variables.glowstack = 5;
          }},
         {.skill = 50, .burst = 50}},
        {"golden two and four off-field",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.golden2On = true;
              variables.golden4On = true;
              // The off-field part needs the four-piece switch as well; the next row turns on this
              // one alone and expects nothing.
              variables.golden4offfieldOn = true;
          }},
         {.skill = 70}},
        {"golden off-field without four",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.golden4offfieldOn = true; }},
         {}},
        {"noblesse two",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.royal2On = true; }},
         {.burst = 20}},
        {"emblem four at 200 % ER",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.tsuba4On = true;
              // A quarter of the whole ER value, not just the part above 100: 200 * 0.25 = 50.
              variables.totalERpercent = 200;
          }},
         {.burst = 50}},
        {"emblem four at 320 % ER reaches the cap",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.tsuba4On = true;
              // 320 * 0.25 would be 80, so the limit of 75 applies. It is reached at 300.
              variables.totalERpercent = 320;
          }},
         {.burst = 75}},
        {"weapon 13415 r1", {kPlainCharacter, "13415"}, {.burst = 16}},
        {"raiden's own burst",
         {"10000052", kPlainWeapon, 1, [] { variables.raidentranscendencebuff = 0.3; }},
         {.burst = 27}},
        {"raiden skill buffs ganyu at skill level 8",
         {"10000037", kPlainWeapon, 1,
          [] {
              variables.raideneOn = true;
              // The bonus is the burst cost multiplied by the rate for this skill level: 40 * 0.29
              // = 11.6.
              variables.raidenelv = 8;
          }},
         {.burst = 40 * 0.29}},
        {"raiden skill switch while raiden is current",
         {"10000052", kPlainWeapon, 1,
          [] {
              variables.raideneOn = true;
              // Raiden's own burst bonus comes from this variable, as the row with 0.3 and an
              // expected 27 shows. With 0 here, a result other than 0 would mean that the shared
              // skill buff had been applied to her too.
              variables.raidentranscendencebuff = 0.0;
          }},
         {}},
        {"weapon 12412 r1", {kPlainCharacter, "12412"}, {.burst = 12}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        useCharacter(c.build.character);
        useWeapon(c.build.weapon, c.build.r);
        c.build.setup();
        run();
        EXPECT_DOUBLE_EQ(variables.normalatkDMGpercent, c.expected.normal);
        EXPECT_DOUBLE_EQ(variables.chargedatkDMGpercent, c.expected.charged);
        EXPECT_DOUBLE_EQ(variables.plungeatkDMGpercent, c.expected.plunge);
        EXPECT_DOUBLE_EQ(variables.elementalskillDMGpercent, c.expected.skill);
        EXPECT_DOUBLE_EQ(variables.elementalburstDMGpercent, c.expected.burst);
    }
}

// The bonus is withheld from bow and catalyst and given to everything else, including the custom
// character, whose weapon type is none of the five normal ones. A check that listed only sword,
// claymore and polearm would fail that row.
TEST_F(BonusesTest, GladiatorFourAddsOnlyForMeleeWeapons) {
    const struct {
        std::string_view character;
        std::string_view recordWeapon;  // used only for a character without constant facts
        double expected;
    } cases[] = {
        {"10000002", "", 35},  // sword
        {"10000057", "", 35},  // claymore
        {"10000052", "", 35},  // polearm
        {"10000037", "", 0},   // bow
        {"10000073", "", 0},   // catalyst
        {"diy", "", 35},       // the custom character has facts with weapon type "diy"
        // Characters without constant facts go by their own record's weapon type.
        {"10000099", "bow", 0},
        {"10000099", "catalyst", 0},
        {"10000099", "claymore", 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " " + std::string(c.recordWeapon));
        SetUp();
        // The element plays no part in this test; it is passed only because the weapon type comes
        // after it in the argument list.
        useCharacter(c.character, "ice", c.recordWeapon);
        // Set after SetUp, which would otherwise put it back to its starting value.
        variables.gladiator4On = true;
        run();
        EXPECT_DOUBLE_EQ(variables.normalatkDMGpercent, c.expected);
    }
}

// Levels below 1 use the rate for level 1, 0.22, and levels above the table use its last rate,
// 0.3. The rate is then multiplied by the burst cost of the current character, so level 8 gives
// Ayaka 80 * 0.29 = 23.2. Raiden herself gets nothing from this path.
TEST_F(BonusesTest, RaidenSkillLevelOutsideItsTableReadsTheNearestLevel) {
    const struct {
        std::string_view character;
        std::int64_t skillLevel;
        double expected;
    } cases[] = {
        {"10000037", 1, 40 * 0.22},
        {"10000037", 15, 40 * 0.3},
        {"10000037", 0, 40 * 0.22},
        {"10000037", -3, 40 * 0.22},
        {"10000037", 99, 40 * 0.3},
        {"10000052", 9, 0.0},
        {"10000002", 8, 80 * 0.29},
        // Without constant facts the burst cost is unknown and the buff adds nothing.
        {"10000099", 9, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " level " + std::to_string(c.skillLevel));
        SetUp();
        useCharacter(c.character);
        variables.raideneOn = true;
        // Written without any range check, so the out-of-range numbers reach the step and it has
        // to handle them by itself.
        variables.raidenelv = c.skillLevel;
        run();
        EXPECT_DOUBLE_EQ(variables.elementalburstDMGpercent, c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// DMG bonus for every attack and the aimed-shot bonus

TEST_F(BonusesTest, AllDamageTermsSum) {
    const struct {
        std::string_view name;
        Build build;
        double expected;
    } cases[] = {
        {"nothing on", {}, 0},
        {"mona at burst level 8",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.monaqOn = true;
              // The value is looked up by burst level. The two rows after this one go outside the
              // table on either side and expect its first and last entries, 42 and 60.
              variables.monaqlv = 8;
          }},
         56},
        {"mona burst level 0 reads level 1",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.monaqOn = true;
              variables.monaqlv = 0;
          }},
         42},
        {"mona burst level 99 reads level 15",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.monaqOn = true;
              variables.monaqlv = 99;
          }},
         60},
        {"thundersoother four and geo resonance",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.thundersoother4On = true;
              // The same switch also adds 15 to shield strength, so this resonance feeds two
              // separate results.
              variables.geo2On = true;
          }},
         50},
        {"manual DMG",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.manualDMGpercentOn = true;
              variables.manualDMGpercent = 11;
          }},
         11},
        {"weapon 14502 four stacks r1",
         {kPlainCharacter, "14502", 1, [] { variables.lostprayerstack = 4; }},
         32},
        {"weapon 12409 five stacks r1",
         {kPlainCharacter, "12409", 1, [] { variables.serpentstack = 5; }},
         30},
        {"primordial max and dragonsbane r1",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.primordialjadewingedspearmaxOn = true;
              variables.dragonsbaneOn = true;
          }},
         32},
        {"weapon 12501 r1", {kPlainCharacter, "12501"}, 8},
        {"weapon 14501 r1", {kPlainCharacter, "14501"}, 12},
        {"xiao conqueror",
         {"10000026", kPlainWeapon, 1,
          [] {
              variables.xiaobaneofallevilOn = true;
              // The same burst switch also drives the normal, charged and plunging bonus tested
              // above, but from another variable. Here only the part that applies to every attack
              // is checked.
              variables.xiaoconquerorDMGpercent = 25;
          }},
         25},
        {"weapon 14509 three stacks r1",
         {kPlainCharacter, "14509", 1, [] { variables.kagurastack = 3; }},
         12},
        {"weapon 14509 two stacks r1",
         {kPlainCharacter, "14509", 1, [] { variables.kagurastack = 2; }},
         0},
        {"weapon 14402 second song r1",
         {kPlainCharacter, "14402", 1, [] { variables.widsithsong = 2; }},
         48},
        {"weapon 14402 first song r1",
         {kPlainCharacter, "14402", 1, [] { variables.widsithsong = 1; }},
         0},
        {"weapon 15508 r1", {kPlainCharacter, "15508"}, 20},
        {"yelan passive",
         {"10000060", kPlainWeapon, 1,
          [] {
              variables.yelanadaptwitheaseOn = true;
              // A percentage that is added as it stands. The next Yelan row leaves the switch on
              // but changes the character, and expects 0.
              variables.yelanadaptDMGpercent = 3.5;
          }},
         3.5},
        {"yelan passive for another character",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.yelanadaptwitheaseOn = true; }},
         0},
        {"weapon 11503 r2", {kPlainCharacter, "11503", 2}, 12.5},
        {"weapon 11407 two stacks r1",
         {kPlainCharacter, "11407", 1, [] { variables.ironstingstack = 2; }},
         12},
        {"weapon 14511 one in party r1",
         {kPlainCharacter, "14511", 1, [] { variables.atfdnum = 1; }},
         30},
        {"weapon 14511 four in party r1",
         {kPlainCharacter, "14511", 1, [] { variables.atfdnum = 4; }},
         0},
        {"magic guide r1",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.magicguideOn = true; }},
         12},
        {"weapon 11405 r1", {kPlainCharacter, "11405"}, 20},
        {"weapon 14505 at 30,000 HP r1",
         {kPlainCharacter, "14505", 1, [] { variables.totalhp = 30000; }},
         9},
        {"weapon 14505 at 50,000 HP r1 reaches the cap",
         {kPlainCharacter, "14505", 1, [] { variables.totalhp = 50000; }},
         12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        useCharacter(c.build.character);
        useWeapon(c.build.weapon, c.build.r);
        c.build.setup();
        run();
        EXPECT_DOUBLE_EQ(variables.allDMGpercent, c.expected);
    }
}

// The expected value is the bonus for the stacks still missing up to five, at most three of them,
// at 8 each for refinement 1. With one stack four are missing, but the limit of three gives 24;
// with three stacks two are missing, which gives 16; with five none are. At refinement 5 a stack
// is worth 16, so three make 48.
TEST_F(BonusesTest, AimedShotBonusFillsTheStacksUpToFive) {
    const struct {
        bool on;
        std::int64_t stacks;
        std::int64_t r;
        double expected;
    } cases[] = {
        {true, 1, 1, 24},
        {true, 2, 1, 24},
        {true, 3, 1, 16},
        {true, 4, 1, 8},
        {true, 5, 1, 0},
        {true, 1, 5, 48},
        {false, 1, 1, 0},
        // Stacks the editor never offers add nothing rather than a negative bonus.
        {true, 6, 1, 0},
        {true, 9, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stacks) + " stacks r" + std::to_string(c.r));
        SetUp();
        useWeapon(kPlainWeapon, c.r);  // written whatever the equipped weapon
        variables.amos2On = c.on;
        variables.amosstack = c.stacks;
        // A stale value, so that the rows expecting 0 prove the variable is written even when the
        // switch is off or no stacks are missing.
        variables.amosDMGpercent = 99;
        run();
        EXPECT_DOUBLE_EQ(variables.amosDMGpercent, c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// DMG bonus by element

struct ElementTotals {
    // The order of the fields matters: some rows list all eight values by position, with physical
    // first because several bonuses skip it. Moving or inserting a field would silently change
    // what those rows expect.
    double physical = 0;
    double pyro = 0;
    double hydro = 0;
    double cryo = 0;
    double electro = 0;
    double anemo = 0;
    double geo = 0;
    double dendro = 0;
};

// Compares all eight totals, so a row that names one element also requires the others to be 0. A
// failure is reported at a line inside this function, and the caller's SCOPED_TRACE is what tells
// which row it belongs to.
void expectElementTotals(const ElementTotals& e) {
    EXPECT_DOUBLE_EQ(variables.physicalDMGpercent, e.physical);
    EXPECT_DOUBLE_EQ(variables.pyroDMGpercent, e.pyro);
    EXPECT_DOUBLE_EQ(variables.hydroDMGpercent, e.hydro);
    EXPECT_DOUBLE_EQ(variables.cryoDMGpercent, e.cryo);
    EXPECT_DOUBLE_EQ(variables.electroDMGpercent, e.electro);
    EXPECT_DOUBLE_EQ(variables.anemoDMGpercent, e.anemo);
    EXPECT_DOUBLE_EQ(variables.geoDMGpercent, e.geo);
    EXPECT_DOUBLE_EQ(variables.dendroDMGpercent, e.dendro);
}

// Rows for a character with an ascension bonus include it in the expected sum, because SetUp
// selects level 90: Kokomi's Hydro is 28.8 from the level plus 40 from c6. Zhongli's 28.8 Geo
// appears with no switch on at all.
TEST_F(BonusesTest, ElementTermsAddToTheirElements) {
    const struct {
        std::string_view name;
        Build build;
        ElementTotals expected;
    } cases[] = {
        {"nothing on", {}, {}},
        {"mistsplitter first passive r1 skips physical",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.mistsplitterreforged1On = true; }},
         {0, 12, 12, 12, 12, 12, 12, 12}},
        {"weapon 11510 r1", {kPlainCharacter, "11510"}, {0, 12, 12, 12, 12, 12, 12, 12}},
        {"weapon 15511 r1", {kPlainCharacter, "15511"}, {0, 12, 12, 12, 12, 12, 12, 12}},
        {"kazuha at 800 EM only for the swirlable elements",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.kazuhatOn = true;
              // 800 * 0.04 = 32, given to Pyro, Hydro, Cryo and Electro. Physical, Anemo, Geo and
              // Dendro stay at 0.
              variables.kazuhaem = 800;
          }},
         {0, 32, 32, 32, 32, 0, 0, 0}},
        {"pale two",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.pale2On = true;
              // Cleared explicitly so that the row does not depend on how this switch starts.
              variables.pale4On = false;
          }},
         {.physical = 25}},
        {"pale two and four at two stacks",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.pale2On = true;
              variables.pale4On = true;
              // The four-piece part adds its further 25 only at two stacks. The next row has the
              // same switches with one stack and falls back to the 25 of the two-piece set.
              variables.palestack = 2;
          }},
         {.physical = 50}},
        {"pale two and four at one stack",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.pale2On = true;
              variables.pale4On = true;
              variables.palestack = 1;
          }},
         {.physical = 25}},
        {"eula c1, bloodstained and mika four",
         {"10000051", kPlainWeapon, 1,
          [] {
              variables.eulac1On = true;
              variables.blood2On = true;
              variables.mikasOn = true;
              variables.mikascount = 4;
          }},
         {.physical = 95}},
        {"yoimiya stacks and bonfires",
         {"10000049", kPlainWeapon, 1,
          [] {
              variables.yoimiyatricksstack = 10;
              variables.yoimiyabonfiresOn = true;
          }},
         {.pyro = 45}},
        {"crimson witch two",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.witch2On = true;
              // The stacks belong to the four-piece set, so with only the two-piece switch on they
              // must not change the 15.
              variables.witchstack = 2;
          }},
         {.pyro = 15}},
        {"crimson witch two and four at two stacks",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.witch2On = true;
              variables.witch4On = true;
              // The two-piece 15 plus 7.5 for each of the two stacks gives 30.
              variables.witchstack = 2;
          }},
         {.pyro = 30}},
        {"hu tao low HP",
         {"10000046", kPlainWeapon, 1, [] { variables.lowhpOn = true; }},
         {.pyro = 33}},
        {"xiangling c6",
         {"10000023", kPlainWeapon, 1, [] { variables.xianglingc6On = true; }},
         {.pyro = 15}},
        {"heart of depth and nymph two",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.heartofdepth2On = true;
              variables.nymph2On = true;
          }},
         {.hydro = 30}},
        {"nymph four one stack",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.nymph4On = true;
              // The stacks are worth 4, 9 and 15 in turn. The steps are uneven, so the bonus has
              // to be picked by count and cannot be a product.
              variables.nymphstack = 1;
          }},
         {.hydro = 4}},
        {"nymph four two stacks",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.nymph4On = true;
              variables.nymphstack = 2;
          }},
         {.hydro = 9}},
        {"nymph four three stacks",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.nymph4On = true;
              variables.nymphstack = 3;
          }},
         {.hydro = 15}},
        {"nymph four no stack",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.nymph4On = true;
              // The switch may be on while no stack has been gained; that must add nothing and not
              // fall to the value for one stack.
              variables.nymphstack = 0;
          }},
         {}},
        {"xingqiu passive",
         {"10000025", kPlainWeapon, 1, [] { variables.xingqiuraindropsOn = true; }},
         {.hydro = 20}},
        {"kokomi c6 at 90",
         {"10000054", kPlainWeapon, 1, [] { variables.kokomic6On = true; }},
         {.hydro = 28.8 + 40}},
        {"blizzard two and shenhe burst",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              // SetUp clears this switch for each row, so it has to be turned on again here.
              variables.blizzard2On = true;
              variables.shenheqOn = true;
          }},
         {.cryo = 30}},
        {"ganyu c4 harmony",
         {"10000037", kPlainWeapon, 1, [] { variables.ganyuharmonyOn = true; }},
         {.cryo = 20}},
        {"ayaka kanten",
         {"10000002", kPlainWeapon, 1, [] { variables.ayakakantenOn = true; }},
         {.cryo = 18}},
        {"thundering fury two",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.thunderbird2On = true; }},
         {.electro = 15}},
        {"raiden at 250 % ER",
         {"10000052", kPlainWeapon, 1, [] { variables.totalERpercent = 250; }},
         {.electro = 60}},
        {"yae c4",
         {"10000058", kPlainWeapon, 1, [] { variables.yaec4On = true; }},
         {.electro = 20}},
        {"yae c4 for another character",
         {kPlainCharacter, kPlainWeapon, 1, [] { variables.yaec4On = true; }},
         {}},
        {"cyno c2 three stacks",
         {"10000071", kPlainWeapon, 1,
          [] {
              variables.cynoc2On = true;
              // Three stacks at 10 each make the expected 30.
              variables.cynoc2stack = 3;
          }},
         {.electro = 30}},
        {"keqing c6 two stacks",
         {"10000042", kPlainWeapon, 1,
          [] {
              variables.keqingc6On = true;
              // Two stacks at 6 each make the expected 12.
              variables.keqingc6stack = 2;
          }},
         {.electro = 12}},
        {"viridescent and desert two",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.viridescent2On = true;
              variables.desert2On = true;
          }},
         {.anemo = 30}},
        {"faruzan burst level 8",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.faruzanqOn = true;
              // Read from a table by burst level. The two rows that follow ask for levels 20 and 0
              // and expect the values for 15 and 1, so the lookup is limited on both sides.
              variables.faruzanqlv = 8;
          }},
         {.anemo = 28.8}},
        {"faruzan burst level 20 reads level 15",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.faruzanqOn = true;
              variables.faruzanqlv = 20;
          }},
         {.anemo = 42.8}},
        {"faruzan burst level 0 reads level 1",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.faruzanqOn = true;
              variables.faruzanqlv = 0;
          }},
         {.anemo = 18}},
        {"husk four, gorou three tiles, archaic two",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.husk4On = true;
              variables.huskstack = 4;
              // The three-tile switch counts for Geo damage without c6, whereas its crit damage in
              // the crit test needs c6 as well. The row's 54 is made of 24 from four stacks and 15
              // from each of the other two terms.
              variables.goroue3On = true;
              variables.archaic2On = true;
          }},
         {.geo = 54}},
        {"zhongli at 90", {"10000030"}, {.geo = 28.8}},
        {"deepwood two and tighnari c2",
         {kPlainCharacter, kPlainWeapon, 1,
          [] {
              variables.deepwood2On = true;
              variables.tighnaric2On = true;
          }},
         {.dendro = 35}},
        {"alhaitham c4 two stacks at 90",
         {"10000078", kPlainWeapon, 1,
          [] {
              variables.alhaithamc4On = true;
              // Two stacks at 10 each are added to the 28.8 that the character has from ascension
              // at level 90.
              variables.alhaithamc4stack = 2;
          }},
         {.dendro = 28.8 + 20}},
        {"baizhu second passive",
         {"10000082", kPlainWeapon, 1, [] { variables.baizhufivefortunes2On = true; }},
         {.dendro = 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        useCharacter(c.build.character);
        useWeapon(c.build.weapon, c.build.r);
        c.build.setup();
        run();
        expectElementTotals(c.expected);
    }
}

// The stacks give 8, 16 and 28, so the third is worth more than the others. The bonus goes to the
// element of the current character alone, and a character whose element is physical or who has
// none gets nothing.
TEST_F(BonusesTest, MistsplitterEmblemRaisesOnlyTheWieldersElement) {
    const struct {
        std::string_view character;
        std::string_view element;  // for a character without constant facts
        std::int64_t stacks;
        ElementTotals expected;
    } cases[] = {
        {"10000037", "", 3, {.cryo = 28}},        // Cryo
        {"10000037", "", 1, {.cryo = 8}},         // Cryo
        {"10000037", "", 2, {.cryo = 16}},        // Cryo
        {"10000052", "", 3, {.electro = 28}},     // Electro
        {"10000030", "", 3, {.geo = 28 + 28.8}},  // Geo, with its ascension bonus
        {"10000099", "physical", 3, {}},          // physical gets no element terms
        {"diy", "", 3, {}},                       // the custom character has no element
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " " + std::to_string(c.stacks) + " stacks");
        SetUp();
        useCharacter(c.character, c.element);
        // Only the second switch is on. The first one would add 12 to all seven elements and hide
        // which of them the stacks raise.
        variables.mistsplitterreforged2On = true;
        variables.mistsplitterreforgedstack = c.stacks;
        run();
        expectElementTotals(c.expected);
    }
}

TEST_F(BonusesTest, ElementTotalsAddTheirGobletAndWeaponRow) {
    // Only physical and Cryo are expected to take their weapon part from this row. The Pyro
    // fraction is set to a clearly visible 0.5 so that a total of 96.6 would show that it had been
    // read.
    useWeapon(kPlainWeapon, 1, {.physical = 0.413, .ice = 0.2, .fire = 0.5});
    main(ArtifactType::goblet, ArtifactAttr::pyroDmg);  // 46.6 at 5 stars, level 20
    run();
    EXPECT_DOUBLE_EQ(variables.weaponPhysicalDMGpercent, 41.3);
    EXPECT_DOUBLE_EQ(variables.weaponCryoDMGpercent, 20.0);
    // The Pyro weapon part comes from an empty level table, not from the weapon row.
    EXPECT_DOUBLE_EQ(variables.weaponPyroDMGpercent, 0.0);
    // The goblet supplies all of the Pyro total, while physical and Cryo come from the weapon
    // alone.
    expectElementTotals({.physical = 41.3, .pyro = 46.6, .cryo = 20});

    // Changing the same goblet takes the 46.6 away from Pyro and adds 58.3 to physical, where it
    // joins the 41.3 from the weapon. Cryo is unaffected.
    main(ArtifactType::goblet, ArtifactAttr::physicalDmg);  // 58.3
    run();
    expectElementTotals({.physical = 41.3 + 58.3, .cryo = 20});
}

TEST_F(BonusesTest, LevelTablePartsKeepTheirValueAscensionPartsAreRewritten) {
    // The level tables hold no entries, so the parts they feed keep whatever they hold; the
    // parts from the ascension tables and the weapon rows are written on every pass.
    variables.clevelPyroDMGpercent = 3;
    // This and the Pyro level part get small numbers that are easy to recognise in the totals,
    // since they are expected to survive the run.
    variables.weaponAnemoDMGpercent = 4;
    // The 99 here and on the next line stands for values left by an earlier pass. Were either
    // kept, the Hydro or Cryo total would be far too high.
    variables.clevelHydroDMGpercent = 99;
    variables.weaponCryoDMGpercent = 99;
    useCharacter("10000033");
    // Level 60 gives this character 14.4 Hydro, half of the 28.8 that full ascension gives others
    // here, so the result shows a lookup by level and not a fixed maximum.
    gs.setLevel(60);
    run();
    EXPECT_DOUBLE_EQ(variables.clevelPyroDMGpercent, 3.0);
    EXPECT_DOUBLE_EQ(variables.weaponAnemoDMGpercent, 4.0);
    EXPECT_DOUBLE_EQ(variables.clevelHydroDMGpercent, 14.4);
    EXPECT_DOUBLE_EQ(variables.weaponCryoDMGpercent, 0.0);
    // The parts that were kept count towards their totals just like those that were rewritten:
    // Pyro is 3 and Anemo is 4, with no other term active.
    expectElementTotals({.pyro = 3, .hydro = 14.4, .anemo = 4});
}

// The characters cover several elements and include the custom one, so a level value that became
// attached to one of them would be noticed. SetUp restores the starting variables for each, so a
// part that is not 0 afterwards was written by the run.
TEST_F(BonusesTest, LevelTablePartsStayZeroForEveryCharacterAndWeapon) {
    const std::string_view characters[] = {"10000037", "10000033", "10000030", "10000078",
                                           "10000052", "10000049", "diy"};
    for (std::string_view id : characters) {
        SCOPED_TRACE(id);
        SetUp();
        useCharacter(id);
        // The row carries values for physical, ice and fire, and the weapon has a passive that
        // raises elements. Neither may end up in the parts below, which are inputs to the totals
        // and not the totals themselves.
        useWeapon("11510", 5, {.physical = 0.3, .ice = 0.3, .fire = 0.3});
        run();
        // Hydro, Geo and Dendro level parts are absent from this list because the ascension tables
        // fill them. The physical and Cryo weapon parts are absent because they come from the
        // weapon row, which is not zero here.
        EXPECT_DOUBLE_EQ(variables.clevelPhysicalDMGpercent, 0.0);
        EXPECT_DOUBLE_EQ(variables.clevelPyroDMGpercent, 0.0);
        EXPECT_DOUBLE_EQ(variables.clevelCryoDMGpercent, 0.0);
        EXPECT_DOUBLE_EQ(variables.clevelElectroDMGpercent, 0.0);
        EXPECT_DOUBLE_EQ(variables.clevelAnemoDMGpercent, 0.0);
        EXPECT_DOUBLE_EQ(variables.weaponPyroDMGpercent, 0.0);
        EXPECT_DOUBLE_EQ(variables.weaponHydroDMGpercent, 0.0);
        EXPECT_DOUBLE_EQ(variables.weaponElectroDMGpercent, 0.0);
        EXPECT_DOUBLE_EQ(variables.weaponAnemoDMGpercent, 0.0);
        EXPECT_DOUBLE_EQ(variables.weaponGeoDMGpercent, 0.0);
        EXPECT_DOUBLE_EQ(variables.weaponDendroDMGpercent, 0.0);
    }
}

// The bonus grows in steps: 7.2 at level 50, 14.4 at 70, 21.6 at 80 and 28.8 at 90. At level 40 it
// is still 0. Level 75 is not a key, and it gives 0 instead of a value between its neighbours.
TEST_F(BonusesTest, ElementAscensionPartsFollowTheLevel) {
    const struct {
        std::string_view character;
        std::int64_t level;
        ElementTotals expected;
    } cases[] = {
        {"10000054", 50, {.hydro = 7.2}},   {"10000033", 40, {}},
        {"10000030", 80, {.geo = 21.6}},    {"10000069", 70, {.dendro = 14.4}},
        {"10000078", 90, {.dendro = 28.8}}, {"10000069", 75, {}},  // between the keys: the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " level " + std::to_string(c.level));
        SetUp();
        useCharacter(c.character);
        // Must come after SetUp, which would set the level back to 90.
        gs.setLevel(c.level);
        run();
        expectElementTotals(c.expected);
        // No other term is active, so the level part must equal the total. Checking all three
        // elements for each character also shows that the two that are not its own were written as
        // 0.
        EXPECT_DOUBLE_EQ(variables.clevelHydroDMGpercent, c.expected.hydro);
        EXPECT_DOUBLE_EQ(variables.clevelGeoDMGpercent, c.expected.geo);
        EXPECT_DOUBLE_EQ(variables.clevelDendroDMGpercent, c.expected.dendro);
    }
}

}  // namespace
