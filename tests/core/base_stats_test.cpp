// Steps 1, 4 and 6 to 10 of the calculation pass: the talent values read at the
// head of the pass, the any-buff flag, and the totals of Energy Recharge, HP, DEF, Elemental
// Mastery and ATK, with the nine ascension tables they and the bonus step read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/characters/character.h"
#include "core/game/artifact.h"
#include "core/pass/ascension_tables.h"
#include "core/pass/pass_context.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon.h"
#include "support/pass_fixture.h"

namespace {

using nlohmann::json;

// Stats of every level row of a fixture character; percentages as fractions like the assets.
struct CharacterStats {
    // The defaults are round so that a k % term on HP 1000 is k x 10. `er` defaults to 1.0, which
    // is 100 %, because the level row holds the whole Energy Recharge and not only the part above
    // 100.
    double hp = 1000;
    double atk = 100;
    double def = 500;
    double er = 1.0;
    double atkPercent = 0.0;
};

// Gives every level key the same stats. Changing the level in a test then moves only what depends
// on the level itself, such as the ascension tables, and never the base values.
Character makeCharacter(const std::string& id, const CharacterStats& s = {}) {
    json rows = json::array();
    for (std::int64_t level : ascension_tables::kLevels) {
        // The level goes in as text, while the ascension tables are keyed by the number.
        rows.push_back({{"level", std::to_string(level)},
                        {"base_hp", s.hp},
                        {"base_attack", s.atk},
                        {"base_defense", s.def},
                        {"charge_efficiency", s.er},
                        {"attack_percent", s.atkPercent}});
    }
    return test_support::fixtureCharacter(id, "ice", "bow", std::move(rows));
}

// Stats of the weapon's rows at levels 80 and 90; percentages as fractions like the assets.
struct WeaponStats {
    // All zero by default, so a weapon adds nothing to a total unless a case names a stat.
    double atk = 0;
    double atkPercent = 0;
    double hpPercent = 0;
    double defPercent = 0;
    double em = 0;
    double er = 0;
};

// Only levels 80 and 90 get a row, both with the same stats. A test that picks another weapon
// level would need a row added here.
Weapon makeWeapon(const std::string& id, const WeaponStats& s = {}) {
    json rows = json::array();
    for (const char* level : {"80", "90"}) {
        rows.push_back({{"level", level},
                        {"base_attack", s.atk},
                        {"attack_percent", s.atkPercent},
                        {"hp_percent", s.hpPercent},
                        {"defense_percent", s.defPercent},
                        {"element_mastery", s.em},
                        {"charge_efficiency", s.er}});
    }
    return test_support::fixtureWeapon(id, std::move(rows));
}

// The path is built from the source directory given at compile time, so the working directory of
// the test run does not matter. A file that cannot be opened leaves an empty stream, and
// json::parse throws on it, which fails the test.
json readAsset(const std::string& relative) {
    std::ifstream in(std::filesystem::path(SULDANE_SOURCE_DIR) / relative);
    return json::parse(in);
}

// Every case starts from the initial variables and a build whose calculation does nothing. The
// pieces are 3-star, which the main-stat table does not hold, so no main stat adds anything until
// a case gives a piece 5 stars again. The weapon-passive flags that start true (khajOn, hunterOn,
// ...) are cleared as the weapon switch clears them for a weapon without passive.
class BaseStatsTest : public test_support::FreshVariables {
  protected:
    // Besides the call gtest makes before each test, the table-driven tests call this at the top
    // of every loop pass, so it has to rebuild all state a case can change: the variables, the
    // global state and both records.
    void SetUp() override {
        // Must come first: it brings back the initial variables, in which khajOn and its like are
        // true, and would undo the clearing below if it ran later.
        FreshVariables::SetUp();
        gs = std::make_unique<GlobalState>([] {});
        character = makeCharacter("10000037");
        weapon = makeWeapon("15400");
        variables.khajOn = false;
        variables.hunterOn = false;
        variables.amos1On = false;
        variables.amos2On = false;
        test_support::setEveryStar(*gs, 3);
    }

    // Makes `id` the current character everywhere the pass looks, with a fixture record.
    void useCharacter(const std::string& id, const CharacterStats& stats = {}) {
        // Three places hold the character and must agree: the id in the global state, the id in
        // the variables and the record with the level rows. Changing only one would test a mix of
        // two characters.
        gs->setCurrentCharacter(id);
        variables.currentcharacter = id;
        character = makeCharacter(id, stats);
    }
    // Sets the weapon id, the refinement and the record together. Terms tied to a weapon test the
    // id, while many flag terms use only the refinement, so a case can give r = 5 to the neutral
    // id 15400. Stats not named stay 0.
    void useWeapon(const std::string& id, const WeaponStats& stats = {}, std::int64_t r = 1) {
        gs->setWeaponSelect(id);
        gs->setWeaponRef(r);
        weapon = makeWeapon(id, stats);
    }
    // Several calls for the same attribute on different pieces add up in the pass, which is what
    // the truncation tests rely on.
    void sub(ArtifactType piece, ArtifactAttr attr, double value) {
        test_support::setSubStat(*gs, piece, attr, value);
    }
    // Gives one piece a main stat that counts; the other pieces keep the 3 stars from SetUp and go
    // on adding nothing. The tests expect the 5-star, level 20 value, for example 46.6 for HP %.
    void mainStat(ArtifactType piece, ArtifactAttr attr) {
        test_support::setMainStat(*gs, piece, attr);
    }

    // The context is built anew for each run, because the weapon level and refinement are read
    // from the global state at this point. Setters called after an earlier run are therefore seen
    // by the next one.
    void run() {
        const buildcalc::PassContext pass{*gs,    variables,      character,
                                          weapon, gs->weaponLv(), gs->weaponRef()};
        // The totals depend on one another: Elemental Mastery has terms that read total HP, and
        // ATK has terms that read the totals of HP, DEF, Elemental Mastery and Energy Recharge.
        // ATK therefore has to be worked out after the others, and several tests below fail if
        // that order changes.
        buildcalc::computeBaseStats(pass);
    }

    std::unique_ptr<GlobalState> gs;
    Character character = makeCharacter("10000037");
    Weapon weapon = makeWeapon("15400");  // an id no term tests
};

// ---------------------------------------------------------------------------------------------
// Ascension tables

struct AscensionCase {
    // A short key such as "hp" or "cr" that ascensionValue turns into one of the nine tables.
    std::string_view table;
    std::string_view characterId;
    std::int64_t level;
    double expected;
};

// Lets a case name its table by text, so that tables with different value types fit into one list.
// The at lookup falls back to the table's default for an unknown character or level, so this gives
// a number in every case.
double ascensionValue(std::string_view table, std::string_view id, std::int64_t level) {
    using namespace ascension_tables;
    if (table == "hp") return hpPercent.at(id, level);
    if (table == "def") return defPercent.at(id, level);
    // This table holds whole numbers; the cast brings it to the common return type.
    if (table == "em") return static_cast<double>(elementalMastery.at(id, level));
    if (table == "cr") return critRate.at(id, level);
    if (table == "cd") return critDamage.at(id, level);
    if (table == "heal") return healingBonus.at(id, level);
    if (table == "hydro") return hydroDmg.at(id, level);
    if (table == "geo") return geoDmg.at(id, level);
    if (table == "dendro") return dendroDmg.at(id, level);
    // A misspelt key is recorded as a failure here, since the 0 returned next could otherwise
    // match a case that expects 0. The loop then goes on with its other cases.
    ADD_FAILURE() << "no table " << table;
    return 0;
}

// Compares the full grid of characters and levels, then the number of entries in each table. The
// first part finds a wrong or missing value, and the second finds a character that was added but
// is not listed here.
TEST(AscensionTables, EveryListedCharacterHasTheValuesOfThePartsAtEveryLevelKey) {
    struct Row {
        std::string_view table;
        std::vector<std::string_view> characters;
        std::vector<double> values;  // at 1, 10, 20, 30, 40, 50, 60, 70, 80, 90
    };
    // Shared by four tables. The steps are multiples of 7.2: nothing up to 40, then 1, 2, 2, 3 and
    // 4 steps, so 60 and 70 read the same and 90 gives 4 x 7.2 = 28.8.
    const std::vector<double> k288{0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8};
    // Crit rate and crit damage start from 5 and 50 and not from 0: 5 + 4 x 4.8 = 24.2 and 50 + 4
    // x 9.6 = 88.4 at level 90. Not every row is an exact multiple of its first step: 3 x 29 is
    // 87, but the table has 86. A formula could not replace the stored values.
    const std::vector<Row> rows = {
        {"hp", {"10000070", "10000079", "10000082"}, k288},
        {"def", {"10000034"}, {0, 0, 0, 0, 0, 7.5, 15, 15, 22.5, 30}},
        {"em", {"10000023"}, {0, 0, 0, 0, 0, 24, 48, 48, 72, 96}},
        {"em", {"10000073"}, {0, 0, 0, 0, 0, 29, 58, 58, 86, 115}},
        {"cr",
         {"10000049", "10000057", "10000026", "10000058", "10000060", "10000075", "10000084"},
         {5, 5, 5, 5, 5, 9.8, 14.6, 14.6, 19.4, 24.2}},
        {"cd",
         {"10000037", "10000002", "10000046", "10000051", "10000066", "10000071", "10000042"},
         {50, 50, 50, 50, 50, 59.6, 69.2, 69.2, 78.8, 88.4}},
        {"heal", {"10000003"}, {0, 0, 0, 0, 0, 5.5, 11.1, 11.1, 16.6, 22.1}},
        {"hydro", {"10000033", "10000054"}, k288},
        {"geo", {"10000030"}, k288},
        {"dendro", {"10000069", "10000078"}, k288},
    };
    for (const Row& row : rows) {
        for (std::string_view id : row.characters) {
            // The index pairs the level keys with the ten values of a row. The access is
            // unchecked, so a key added to kLevels needs an eleventh value in every row, or this
            // reads past the end.
            for (std::size_t i = 0; i < ascension_tables::kLevels.size(); ++i) {
                const std::int64_t level = ascension_tables::kLevels[i];
                EXPECT_DOUBLE_EQ(ascensionValue(row.table, id, level), row.values[i])
                    << row.table << " " << id << " level " << level;
            }
        }
    }
    // Exactly the listed characters, no others.
    EXPECT_EQ(ascension_tables::hpPercent.entries().size(), 3u);
    EXPECT_EQ(ascension_tables::defPercent.entries().size(), 1u);
    // The two "em" rows above hold one character each and belong to the same table, hence 2.
    EXPECT_EQ(ascension_tables::elementalMastery.entries().size(), 2u);
    EXPECT_EQ(ascension_tables::critRate.entries().size(), 7u);
    EXPECT_EQ(ascension_tables::critDamage.entries().size(), 7u);
    EXPECT_EQ(ascension_tables::healingBonus.entries().size(), 1u);
    EXPECT_EQ(ascension_tables::hydroDmg.entries().size(), 2u);
    EXPECT_EQ(ascension_tables::geoDmg.entries().size(), 1u);
    EXPECT_EQ(ascension_tables::dendroDmg.entries().size(), 2u);
}

// A miss reads as 0 in most tables, but as 5 for crit rate and 50 for crit damage. Levels are not
// rounded to the nearest key: 85 gives the default and not the value at 80 or 90, which differs
// from the talent levels further down.
TEST(AscensionTables, UnlistedCharactersAndLevelsOffTheKeysReadTheDefault) {
    const std::vector<AscensionCase> cases = {
        {"hp", "10000037", 90, 0},
        {"def", "10000037", 90, 0},
        {"em", "10000037", 90, 0},
        {"cr", "10000037", 90, 5},
        {"cd", "10000049", 90, 50},
        {"heal", "diy", 90, 0},
        {"hydro", "", 90, 0},
        {"geo", "10000037", 90, 0},
        {"dendro", "10000037", 90, 0},
        // Only a pasted build record carries a level off the ten keys.
        {"hp", "10000070", 85, 0},
        {"cr", "10000049", 85, 5},
        {"cd", "10000037", 0, 50},
        {"em", "10000073", 91, 0},
        {"def", "10000034", -10, 0},
    };
    for (const AscensionCase& c : cases) {
        EXPECT_DOUBLE_EQ(ascensionValue(c.table, c.characterId, c.level), c.expected)
            << c.table << " " << c.characterId << " level " << c.level;
    }
    // find keeps apart what at merges: an empty result means that the character or the level has
    // no entry, whereas at would answer 0 for both, the same number that a listed character has at
    // level 1.
    EXPECT_FALSE(ascension_tables::hpPercent.find("10000070", 85).has_value());
    EXPECT_FALSE(ascension_tables::hpPercent.find("10000037", 90).has_value());
    EXPECT_EQ(ascension_tables::hpPercent.find("10000070", 90), 28.8);
    // The id alone decides here, with no level involved. A character without an entry still reads
    // the default through at.
    EXPECT_TRUE(ascension_tables::critRate.hasCharacter("10000084"));
    EXPECT_FALSE(ascension_tables::critRate.hasCharacter("10000037"));
    EXPECT_EQ(ascension_tables::critRate.defaultValue(), 5.0);
    EXPECT_EQ(ascension_tables::critDamage.defaultValue(), 50.0);
}

// ---------------------------------------------------------------------------------------------
// Step 1: talent values at the head of the pass

TEST(HeadTalentValues, ReadTheSevenRowsAtTheirTalentLevelsWhateverTheCharacter) {
    // This is a plain TEST without the fixture, so it makes its own global state and has to reset
    // the shared variables itself, before the cases and again at the end.
    GlobalState gs{[] {}};
    variables = Variables{};
    struct Levels {
        // The two levels are the input and the seven numbers after them the expected values, in
        // the order of the checks below.
        std::int64_t eskill, eburst;
        double itto, xiao, namisen, suiyuu, noelle, raiden, eula;
    };
    // Since the two levels move in opposite directions between the rows, a value tied to the wrong
    // one shows up. namisen, raiden and eula rise with the skill level (0.65, 0.96 and 1.5 at 3, 8
    // and 15); itto, xiao, suiyuu and noelle rise with the burst level (57.6, 92.16 and 115.2 at
    // 1, 8 and 12).
    const std::vector<Levels> cases = {
        {8, 8, 92.16, 86.1, 0.96, 18, 64, 0.29, 23},
        // The skill rows follow eskillLv, the burst rows eburstLv.
        {3, 12, 115.2, 104.3, 0.65, 20, 80, 0.24, 18},
        {15, 1, 57.6, 58.45, 1.5, 11, 40, 0.3, 25},
        // A level outside 1..15 (only a pasted record brings one) reads the nearest level.
        {16, 0, 57.6, 58.45, 1.5, 11, 40, 0.3, 25},
    };
    // All seven values are written whoever is selected; whether one is used is decided later, by
    // the terms that test the character. The loop includes "diy", an id without digits, to show
    // that no lookup by character takes place.
    for (const char* character : {"10000037", "10000057", "diy"}) {
        gs.setCurrentCharacter(character);
        for (const Levels& c : cases) {
            gs.setEskillLv(c.eskill);
            gs.setEburstLv(c.eburst);
            // Called directly and without a PassContext: this step needs only the talent levels in
            // the global state and a place to write to. The variables are not reset between cases,
            // so each call has to overwrite all seven values.
            buildcalc::computeHeadTalentValues(gs, variables);
            const std::string where = std::string(character) + " skill " +
                                      std::to_string(c.eskill) + " burst " +
                                      std::to_string(c.eburst);
            EXPECT_DOUBLE_EQ(variables.ittoRoyalDescentDEF2ATK, c.itto) << where;
            EXPECT_DOUBLE_EQ(variables.xiaoBaneofAllEvilDMGBonus, c.xiao) << where;
            EXPECT_DOUBLE_EQ(variables.ayatoNamisenDMGBonus, c.namisen) << where;
            EXPECT_DOUBLE_EQ(variables.ayatoSuiyuuNormalATKDMGBonus, c.suiyuu) << where;
            EXPECT_DOUBLE_EQ(variables.noelleSweepingTimeATKBonus, c.noelle) << where;
            EXPECT_DOUBLE_EQ(variables.raidentranscendencebuff, c.raiden) << where;
            EXPECT_DOUBLE_EQ(variables.eulaIcetideRESDecrease, c.eula) << where;
        }
    }
    // Leaves the shared variables as a following test without a fixture would expect them.
    variables = Variables{};
}

// ---------------------------------------------------------------------------------------------
// Step 4: any buff on

// The switches that count as a buff, in their documented order.
const std::vector<std::string_view> kSpecBuffSwitches = {"vsetOn",
                                                         "pyro2On",
                                                         "hydro2On",
                                                         "tena4pOn",
                                                         "nob4pOn",
                                                         "cryo2On",
                                                         "geo2On",
                                                         "dendro2On",
                                                         "dendro2p1On",
                                                         "dendro2p2On",
                                                         "deepwood4On",
                                                         "zhonglieOn",
                                                         "dragonslayerOn",
                                                         "nahidaconstellation2On1",
                                                         "nahidaconstellation2On2",
                                                         "bennetqOn",
                                                         "bennetc1On",
                                                         "kujoeOn",
                                                         "kujouc6On",
                                                         "kazuhatOn",
                                                         "monaqOn",
                                                         "allthingsareoftheearthOn",
                                                         "raideneOn",
                                                         "goroue1On",
                                                         "goroue3On",
                                                         "goroutalentOn",
                                                         "gorouc6On",
                                                         "yunjinqOn",
                                                         "yunjinc2On",
                                                         "shenheepressOn",
                                                         "shenheeholdOn",
                                                         "shenheqOn",
                                                         "faruzanqOn",
                                                         "faruzantalentOn",
                                                         "faruzanc6On",
                                                         "mikasOn",
                                                         "mikac6On",
                                                         "elegyfortheendbuffOn",
                                                         "freedomswornbuffOn",
                                                         "manualatkOn",
                                                         "manualCRpercentOn",
                                                         "manualatkpercentOn",
                                                         "manualCDpercentOn",
                                                         "manualEMOn",
                                                         "manualDMGpercentOn",
                                                         "manualresdebuffOn",
                                                         "manualbasicatkOn",
                                                         "manualhppercentOn",
                                                         "manualdefpercentOn",
                                                         "manualERpercentOn"};

// Turns a switch name into a pointer to member, so that a test can set the switch with
// `variables.*member`. An unknown name is recorded as a failure, and vsetOn is returned only so
// that the caller has a valid pointer to use.
bool Variables::*switchMember(std::string_view name) {
    for (const BuffSwitch& s : anyBuffSwitches()) {
        if (s.name == name) return s.member;
    }
    ADD_FAILURE() << "no buff switch " << name;
    return &Variables::vsetOn;
}

using AnyBuffOnTest = test_support::FreshVariables;

// Comparing sets finds both a switch missing from the program's list and one that was added there
// but not here. Neither the order nor a repeated entry is noticed.
TEST_F(AnyBuffOnTest, TheSwitchListIsThePartsList) {
    std::set<std::string_view> listed;
    for (const BuffSwitch& s : anyBuffSwitches()) listed.insert(s.name);
    EXPECT_EQ(listed,
              std::set<std::string_view>(kSpecBuffSwitches.begin(), kSpecBuffSwitches.end()));
}

TEST_F(AnyBuffOnTest, FalseWithTheInitialSwitchesAndFalseAgainAfterATrue) {
    // The initial build has set, weapon-passive and character switches on; none counts.
    buildcalc::computeAnyBuffOn(variables);
    // Also shows that initial switches such as khajOn, which do start true, are left out.
    EXPECT_FALSE(variables.anybuffOn);
    variables.pyro2On = true;
    buildcalc::computeAnyBuffOn(variables);
    EXPECT_TRUE(variables.anybuffOn);
    variables.pyro2On = false;
    buildcalc::computeAnyBuffOn(variables);
    // The flag is written on every call, false included. If the step only ever set it to true, it
    // would stay on once the buff was switched off.
    EXPECT_FALSE(variables.anybuffOn);
}

// Starting from fresh variables for each name means that no other listed switch can be the cause.
// raideneOn and allthingsareoftheearthOn must turn the flag on here too, which holds only while
// the initial current character is neither 10000052 nor 10000082.
TEST_F(AnyBuffOnTest, EachListedSwitchAloneTurnsItOn) {
    for (std::string_view name : kSpecBuffSwitches) {
        variables = Variables{};
        variables.*switchMember(name) = true;
        buildcalc::computeAnyBuffOn(variables);
        EXPECT_TRUE(variables.anybuffOn) << name;
    }
}

// Samples the switches that belong to the edited build: artifact sets, weapon passives and
// character states. Each is forced to true on fresh variables, so the result does not depend on
// which of them start on.
TEST_F(AnyBuffOnTest, TheBuildsOwnSetWeaponAndCharacterSwitchesDoNotCount) {
    const std::vector<std::pair<std::string_view, bool Variables::*>> own = {
        {"blizzard2On", &Variables::blizzard2On},
        {"glideddream4On", &Variables::glideddream4On},
        {"troupe2On", &Variables::troupe2On},
        {"engulfinglightning1On", &Variables::engulfinglightning1On},
        {"khajOn", &Variables::khajOn},
        {"jadecutterOn", &Variables::jadecutterOn},
        {"hutaoparamitaOn", &Variables::hutaoparamitaOn},
        {"eulagrimheart2On", &Variables::eulagrimheart2On},
        {"superconductOn", &Variables::superconductOn},
    };
    for (const auto& [name, member] : own) {
        variables = Variables{};
        variables.*member = true;
        buildcalc::computeAnyBuffOn(variables);
        EXPECT_FALSE(variables.anybuffOn) << name;
    }
}

// raideneOn is ignored for 10000052 and allthingsareoftheearthOn for 10000082. The crossed cases
// show that each exclusion belongs to one pair of switch and character, and that it does not cover
// both switches for both characters.
TEST_F(AnyBuffOnTest, ASupportsOwnBuffDoesNotCountWhileThatSupportIsEdited) {
    struct Case {
        bool Variables::*member;
        const char* character;
        bool expected;
    };
    const std::vector<Case> cases = {
        {&Variables::raideneOn, "10000052", false},
        {&Variables::raideneOn, "10000037", true},
        {&Variables::raideneOn, "10000082", true},
        {&Variables::allthingsareoftheearthOn, "10000082", false},
        {&Variables::allthingsareoftheearthOn, "10000052", true},
        {&Variables::allthingsareoftheearthOn, "diy", true},
    };
    for (const Case& c : cases) {
        variables = Variables{};
        // Only the id in the variables is set, with no global state at all: it is the one this
        // step compares.
        variables.currentcharacter = c.character;
        variables.*c.member = true;
        buildcalc::computeAnyBuffOn(variables);
        EXPECT_EQ(variables.anybuffOn, c.expected) << c.character;
        // Any other switch counts as usual.
        variables.kazuhatOn = true;
        // Guards against a shortcut that answers false as soon as the excluded pair is met: the
        // exclusion drops one switch and must not end the search.
        buildcalc::computeAnyBuffOn(variables);
        EXPECT_TRUE(variables.anybuffOn) << c.character;
    }
}

// ---------------------------------------------------------------------------------------------
// Artifact amounts: flat values truncated, percentages truncated once per sum

TEST_F(BaseStatsTest, ArtifactPercentagesCountOncePerSum) {
    // The expected bonus is the sum of two truncated amounts, one for the sub-stat percentages of
    // all pieces together and one for the main-stat percentages.
    struct Case {
        const char* what;
        double baseHp;
        std::vector<std::pair<ArtifactType, double>> subHpPercent;
        bool sandsHpPercent;  // main stat 46.6
        double expectedBonus;
    };
    const std::vector<Case> cases = {
        {"4.66 % of 1000 is 46.6, truncated", 1000, {{ArtifactType::flower, 4.66}}, false, 46},
        {"three 1.55 % sub-stats count as 4.65 % (46), not 15 + 15 + 15",
         1000,
         {{ArtifactType::flower, 1.55}, {ArtifactType::plume, 1.55}, {ArtifactType::sands, 1.55}},
         false,
         46},
        {"main 46.6 % of 1002 is 466.932", 1002, {}, true, 466},
        {"sub-stat and main-stat sums truncate apart: 15.531 + 466.932 gives 481, not 482",
         1002,
         {{ArtifactType::goblet, 1.55}},
         true,
         481},
        {"no percentage, nothing", 1000, {}, false, 0},
    };
    for (const Case& c : cases) {
        // gtest has already run SetUp once for the whole test. Running it again per case matters
        // because sub-stats live in the global state, and those of an earlier case would otherwise
        // be added to this one.
        SetUp();
        useCharacter("10000037", {.hp = c.baseHp});
        for (const auto& [piece, value] : c.subHpPercent)
            sub(piece, ArtifactAttr::hpPercent, value);
        // Only the sands get their 5 stars back, so 46.6 is the whole main-stat sum.
        if (c.sandsHpPercent) mainStat(ArtifactType::sands, ArtifactAttr::hpPercent);
        run();
        EXPECT_EQ(variables.basichp, static_cast<std::int64_t>(c.baseHp)) << c.what;
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so an amount left
        // untruncated, such as 466.932 in place of 466, fails.
        EXPECT_DOUBLE_EQ(variables.bonushp, c.expectedBonus) << c.what;
        EXPECT_DOUBLE_EQ(variables.totalhp, c.baseHp + c.expectedBonus) << c.what;
    }
}

// Mixes flat and percentage stats over the five pieces, so that every sum has to pick out its own
// attribute. A value counted under the wrong stat would change two of the totals below.
TEST_F(BaseStatsTest, FlatArtifactStatsAreTruncatedPerSumAndMainStatsAdd) {
    useCharacter("10000037", {.hp = 1000, .atk = 100, .def = 500});
    // Flat sub-stats of two pieces: 100.6 + 100.6 = 201.2 -> 201 (not 100 + 100).
    sub(ArtifactType::sands, ArtifactAttr::hp, 100.6);
    sub(ArtifactType::goblet, ArtifactAttr::hp, 100.6);
    // A single value is truncated too: 18.9 counts as 18, where rounding would give 19.
    sub(ArtifactType::flower, ArtifactAttr::atk, 18.9);
    sub(ArtifactType::plume, ArtifactAttr::def, 22.7);
    sub(ArtifactType::circlet, ArtifactAttr::def, 22.7);
    sub(ArtifactType::sands, ArtifactAttr::em, 20.5);
    sub(ArtifactType::goblet, ArtifactAttr::em, 20.6);
    sub(ArtifactType::circlet, ArtifactAttr::erPercent, 5.8);
    // 5-star level-20 mains: flower 4780 HP, plume 311 ATK, sands 187 EM, goblet 58.3 % DEF,
    // circlet nothing of these stats.
    mainStat(ArtifactType::flower, ArtifactAttr::hp);
    // From here on the piece counts with its main stat as well. Its DEF sub-stat was set earlier
    // and has to survive the change of main attribute and stars, as the DEF check below needs both
    // plumes' and circlets' 22.7.
    mainStat(ArtifactType::plume, ArtifactAttr::atk);
    mainStat(ArtifactType::sands, ArtifactAttr::em);
    mainStat(ArtifactType::goblet, ArtifactAttr::defPercent);
    run();
    // The flat sub-stats and the flat main stat add up to 4981. There is no HP % on any piece
    // here.
    EXPECT_DOUBLE_EQ(variables.bonushp, 201 + 4780);
    EXPECT_DOUBLE_EQ(variables.bonusatk, 18 + 311);
    // 500 x 58.3 / 100 = 291.5 -> 291; flat 45.4 -> 45.
    EXPECT_DOUBLE_EQ(variables.bonusdef, 45 + 291);
    // The two sub-stats sum to 20.5 + 20.6 = 41.1 and count as 41; truncating each piece first
    // would give only 40.
    EXPECT_EQ(variables.bonusEM, 41 + 187);
    EXPECT_EQ(variables.totalEM, 228);
    // Energy Recharge is the exception to truncation: it is a percentage in itself and not a share
    // of a base value, so 5.8 stays 5.8.
    EXPECT_DOUBLE_EQ(variables.bonusERpercent, 5.8);
    EXPECT_DOUBLE_EQ(variables.totalERpercent, 105.8);
}

// The base values are odd numbers so that each product has a fraction. With a base of 1000, 46.6 %
// would be exactly 466 and truncation would not show.
TEST_F(BaseStatsTest, MainStatPercentagesOfEachStat) {
    useCharacter("10000037", {.hp = 1001, .atk = 999, .def = 333});
    mainStat(ArtifactType::sands, ArtifactAttr::atkPercent);   // 46.6
    mainStat(ArtifactType::goblet, ArtifactAttr::defPercent);  // 58.3
    mainStat(ArtifactType::circlet, ArtifactAttr::hpPercent);  // 46.6
    run();
    EXPECT_DOUBLE_EQ(variables.bonushp, 466);   // 466.466
    // This case tells truncation from rounding: 465.534 rounds to 466, but 465 is expected.
    EXPECT_DOUBLE_EQ(variables.bonusatk, 465);  // 465.534
    EXPECT_DOUBLE_EQ(variables.bonusdef, 194);  // 194.139
}

// ---------------------------------------------------------------------------------------------
// Energy Recharge

TEST_F(BaseStatsTest, EnergyRecharge) {
    // The bonus and the total are checked apart, because the character's own Energy Recharge goes
    // only into the total: the 1.32 row gives bonus 0 and total 132.
    struct Case {
        const char* what;
        const char* character;
        double characterEr;  // fraction in the level row
        double weaponEr;     // fraction in the weapon row
        // Changes the shared variables directly; no capture is needed because they are global.
        std::function<void()> set;
        double expectedBonus;
        double expectedTotal;
    };
    const std::vector<Case> cases = {
        {"plain", "10000037", 1.0, 0, [] {}, 0, 100},
        {"a level row without ER reads 100", "10000037", 0.0, 0, [] {}, 0, 100},
        {"character row 132 %", "10000052", 1.32, 0, [] {}, 0, 132},
        {"weapon row 30.6 %", "10000037", 1.0, 0.306, [] {}, 30.6, 130.6},
        {"emblem 2-piece", "10000037", 1.0, 0, [] { variables.tsuba2On = true; }, 20, 120},
        {"manual ER", "10000037", 1.0, 0,
         [] {
             // A manual entry has two parts, a switch and an amount, and counts only with the
             // switch on. A later case sets the amount alone and expects nothing.
             variables.manualERpercentOn = true;
             variables.manualERpercent = 13;
         },
         13, 113},
        {"manual ER off", "10000037", 1.0, 0, [] { variables.manualERpercent = 13; }, 0, 100},
        {"Engulfing Lightning flag r1", "10000037", 1.0, 0,
         [] { variables.engulfinglightning2On = true; }, 30, 130},
        {"Keqing's passive", "10000042", 1.0, 0,
         [] { variables.keqingaristocraticdignityOn = true; }, 15, 115},
        {"Keqing's passive is Keqing's only", "10000037", 1.0, 0,
         [] { variables.keqingaristocraticdignityOn = true; }, 0, 100},
    };
    for (const Case& c : cases) {
        SetUp();
        useCharacter(c.character, {.er = c.characterEr});
        useWeapon("15400", {.er = c.weaponEr});
        // Has to run after SetUp and the two use calls: SetUp brings back the initial variables
        // and would wipe what the case switched on.
        c.set();
        run();
        // A tolerance is needed because a row fraction times 100, such as 0.306 x 100, need not be
        // exactly 30.6 in binary.
        EXPECT_NEAR(variables.bonusERpercent, c.expectedBonus, 1e-9) << c.what;
        EXPECT_NEAR(variables.totalERpercent, c.expectedTotal, 1e-9) << c.what;
    }

    SetUp();
    // Stands apart from the table because its rows have no refinement column. The weapon keeps the
    // neutral id, so the flag alone brings the term in and the id is not asked for.
    variables.engulfinglightning2On = true;
    useWeapon("15400", {}, 5);
    run();
    // The same formula at r = 1 gives 5 + 25 = 30, the value of the flag's case in the table
    // above.
    EXPECT_DOUBLE_EQ(variables.bonusERpercent, 50);  // 5r+25 at r = 5
}

// ---------------------------------------------------------------------------------------------
// HP terms (base HP 1000 so a term of k % adds k x 10)

struct TermCase {
    // Shared by the HP, DEF, Elemental Mastery and ATK tables. Printed when a check fails, as the
    // loop does not show which case it is in otherwise.
    const char* what;
    const char* character;
    const char* weaponId;
    // Refinement of the equipped weapon. Buffs that come from a teammate's weapon ignore it and
    // read their own variable, such as elegyfortheendref.
    std::int64_t r;
    std::function<void()> set;
    // Holds the bonus alone. Each test adds its base value to get the total.
    double expected;  // the bonus of the stat
};

// Each case switches on one term and expects exactly its amount, and the "someone else" and
// "another weapon" cases expect 0. Together they pin both the size of a term and the condition
// that admits it.
TEST_F(BaseStatsTest, HpTerms) {
    // Some amounts are not linear. Yelan's terms are 60, 120 and 180 for one to three elements but
    // 300 for four, and Jade Cutter gives 200 at r1 and 400 at r5, which is not five times as
    // much.
    const std::vector<TermCase> cases = {
        {"nothing", "10000037", "15400", 1, [] {}, 0},
        {"jade cutter flag r1", "10000037", "15400", 1, [] { variables.jadecutterOn = true; }, 200},
        {"jade cutter flag r5", "10000037", "15400", 5, [] { variables.jadecutterOn = true; }, 400},
        {"tenacity 2", "10000037", "15400", 1, [] { variables.tenacity2On = true; }, 200},
        {"glow 2", "10000037", "15400", 1, [] { variables.glow2On = true; }, 200},
        {"Homa", "10000037", "13501", 1, [] {}, 200},
        {"Homa r3", "10000037", "13501", 3, [] {}, 300},
        {"Ayato c2 at 3 stacks", "10000066", "15400", 1,
         [] {
             // The stack count is a threshold and not a factor: 3 stacks give the full 50 %, and 2
             // stacks give nothing.
             variables.ayatoc2On = true;
             variables.ayatonamisenstack = 3;
         },
         500},
        {"Ayato c2 at 2 stacks", "10000066", "15400", 1,
         [] {
             variables.ayatoc2On = true;
             variables.ayatonamisenstack = 2;
         },
         0},
        {"Ayato c2 for someone else", "10000037", "15400", 1, [] { variables.ayatoc2On = true; },
         0},
        {"Aqua Simulacra r1", "10000037", "15508", 1, [] {}, 160},
        {"Aqua Simulacra r5", "10000037", "15508", 5, [] {}, 320},
        {"Yelan 1 element", "10000060", "15400", 1, [] { variables.yelanpartynum = 1; }, 60},
        {"Yelan 2 elements", "10000060", "15400", 1, [] { variables.yelanpartynum = 2; }, 120},
        {"Yelan 3 elements", "10000060", "15400", 1, [] { variables.yelanpartynum = 3; }, 180},
        {"Yelan 4 elements", "10000060", "15400", 1, [] { variables.yelanpartynum = 4; }, 300},
        {"Yelan c4 at 3 marks (with 1 element)", "10000060", "15400", 1,
         [] {
             // The party number is left at its initial value, which already counts as one element.
             // Its 60 therefore comes on top of the 300 from the three marks.
             variables.yelanc4On = true;
             variables.yelanc4stack = 3;
         },
         60 + 300},
        {"Yelan's terms are Yelan's", "10000037", "15400", 1,
         [] {
             // Switches on everything Yelan's terms read while another character is selected, so
             // only the character check can keep the bonus at 0.
             variables.yelanpartynum = 4;
             variables.yelanc4On = true;
         },
         0},
        {"Hydro resonance", "10000037", "15400", 1, [] { variables.hydro2On = true; }, 250},
        {"Key of Khaj-Nisut", "10000037", "11511", 1, [] {}, 200},
        {"Beacon of the Reed Sea with its HP stage", "10000037", "12511", 1,
         [] { variables.reedsea3On = true; }, 320},
        {"Beacon of the Reed Sea without it", "10000037", "12511", 1, [] {}, 0},
        {"HP stage flag on another weapon", "10000037", "15400", 1,
         [] { variables.reedsea3On = true; }, 0},
        {"Dehya c1", "10000079", "15400", 1, [] { variables.dehyac1On = true; }, 200},
        {"Dehya c1 for someone else", "10000037", "15400", 1, [] { variables.dehyac1On = true; },
         0},
        {"manual HP %", "10000037", "15400", 1,
         [] {
             variables.manualhppercentOn = true;
             variables.manualhppercent = 7;
         },
         70},
    };
    for (const TermCase& c : cases) {
        SetUp();
        useCharacter(c.character, {.hp = 1000});
        useWeapon(c.weaponId, {}, c.r);
        gs->setLevel(40);  // no ascension HP for Dehya
        // Comes last so that a case can override anything the lines before it set up.
        c.set();
        run();
        EXPECT_DOUBLE_EQ(variables.bonushp, c.expected) << c.what;
        // The total must be the base plus the same bonus, so a term added to only one of the two
        // fails here.
        EXPECT_DOUBLE_EQ(variables.totalhp, 1000 + c.expected) << c.what;
    }
}

TEST_F(BaseStatsTest, WeaponAndAscensionHpPercent) {
    // Weapon row HP % 41.3 of base 1000 is 413 and stays a fraction.
    useCharacter("10000037", {.hp = 1001});
    // Rows hold fractions and the results hold percentages: 0.413 becomes 41.3 in weaponhppercent.
    useWeapon("15400", {.hpPercent = 0.413});
    run();
    EXPECT_NEAR(variables.weaponhppercent, 41.3, 1e-9);
    // 1001 x 41.3 / 100 keeps its .413. Only the artifact sums are truncated; a weapon's
    // percentage is not, so the two must stay separate amounts in the pass.
    EXPECT_NEAR(variables.weaponpercenthp, 413.413, 1e-9);
    EXPECT_NEAR(variables.bonushp, 413.413, 1e-9);

    // Nilou, Dehya and Baizhu get the ascension HP % at their level; others 0.
    struct Case {
        // Checks that the table is read with the character and level held in the global state. One
        // listed character is tried at 50 and at 40, on either side of the first step.
        const char* character;
        std::int64_t level;
        double percent;
    };
    const std::vector<Case> cases = {{"10000070", 90, 28.8}, {"10000079", 80, 21.6},
                                     {"10000082", 50, 7.2},  {"10000082", 40, 0},
                                     {"10000037", 90, 0},    {"10000070", 1, 0}};
    for (const Case& c : cases) {
        SetUp();
        // With a base of 10000, p % adds 100 x p, so 28.8 % gives 2880.
        useCharacter(c.character, {.hp = 10000});
        // The fixture's rows are the same at every level, so the ascension percentage is all that
        // this changes.
        gs->setLevel(c.level);
        run();
        EXPECT_DOUBLE_EQ(variables.clevelhppercent, c.percent) << c.character << " " << c.level;
        EXPECT_NEAR(variables.bonushp, 100 * c.percent, 1e-9) << c.character << " " << c.level;
    }
}

// ---------------------------------------------------------------------------------------------
// DEF terms (base DEF 1000)

TEST_F(BaseStatsTest, DefTerms) {
    // Stack terms show their rate: Whiteblind gives 240 for 4 stacks at r1, 60 each, and 180 for 2
    // stacks at r3, 90 each. The first of these cases leaves the stack count at its initial 4.
    const std::vector<TermCase> cases = {
        {"nothing", "10000037", "15400", 1, [] {}, 0},
        {"Deathmatch alone flag r1", "10000037", "15400", 1, [] { variables.deathmatch1On = true; },
         160},
        {"Redhorn Stonethresher r1", "10000037", "12510", 1, [] {}, 280},
        {"Redhorn Stonethresher r5", "10000037", "12510", 5, [] {}, 560},
        {"Whiteblind 4 stacks r1", "10000037", "12407", 1, [] {}, 240},
        {"Whiteblind 2 stacks r3", "10000037", "12407", 3, [] { variables.whiteblindstack = 2; },
         180},
        {"Husk 2", "10000037", "15400", 1, [] { variables.husk2On = true; }, 300},
        {"Husk 4 at 4 stacks", "10000037", "15400", 1, [] { variables.husk4On = true; }, 240},
        {"Husk 4 at 2 stacks", "10000037", "15400", 1,
         [] {
             // The case before this one leaves huskstack at its initial value and gets 240.
             // Setting 2 halves it to 120, or 6 % of base DEF per stack.
             variables.husk4On = true;
             variables.huskstack = 2;
         },
         120},
        {"Grimheart on someone else than Eula", "10000037", "15400", 1,
         [] {
             // The term has no character condition: the switch and the stack count are enough,
             // unlike Yelan's or Dehya's HP terms.
             variables.eulagrimheart2On = true;
             variables.eulagrimheartstack = 2;
         },
         600},
        {"Gorou skill level 8: flat 330", "10000037", "15400", 1,
         [] { variables.goroue1On = true; }, 330},
        {"Gorou skill level 13: flat 438", "10000037", "15400", 1,
         [] {
             // The talent level of the buff's owner is a variable of its own and is not the edited
             // character's skill level in the global state.
             variables.goroue1On = true;
             variables.gorouelv = 13;
         },
         438},
        {"Gorou skill level 16 reads the nearest level, 15", "10000037", "15400", 1,
         [] {
             // A level past the last row reads the last one, so this gives the level 15 amount of
             // 490. Levels off the ascension keys behave differently and fall back to a default.
             variables.goroue1On = true;
             variables.gorouelv = 16;
         },
         490},
        {"Gorou passive", "10000037", "15400", 1, [] { variables.goroutalentOn = true; }, 250},
        {"manual DEF %", "10000037", "15400", 1,
         [] {
             variables.manualdefpercentOn = true;
             variables.manualdefpercent = 11;
         },
         110},
    };
    for (const TermCase& c : cases) {
        SetUp();
        useCharacter(c.character, {.def = 1000});
        useWeapon(c.weaponId, {}, c.r);
        // The initial variables already hold stack counts and support levels, so most cases need
        // only to switch their term on.
        c.set();
        run();
        EXPECT_DOUBLE_EQ(variables.bonusdef, c.expected) << c.what;
        EXPECT_DOUBLE_EQ(variables.totaldef, 1000 + c.expected) << c.what;
    }
}

// Both percentages apply to the same base of 799: 799 x 30 / 100 = 239.7 and 799 x 51.7 / 100 =
// 413.083. They are added without truncation, 652.783 in all.
TEST_F(BaseStatsTest, WeaponAndAscensionDefPercent) {
    useCharacter("10000034", {.def = 799});
    useWeapon("15400", {.defPercent = 0.517});
    gs->setLevel(90);
    run();
    EXPECT_EQ(variables.basicdef, 799);
    EXPECT_DOUBLE_EQ(variables.cleveldefpercent, 30);
    EXPECT_NEAR(variables.weapondefpercent, 51.7, 1e-9);
    EXPECT_NEAR(variables.weaponpercentdef, 413.083, 1e-9);
    EXPECT_NEAR(variables.bonusdef, 239.7 + 413.083, 1e-9);

    // The same base and level for a character outside the DEF table, and a weapon without DEF %.
    // Nothing may be left from the first half.
    SetUp();
    useCharacter("10000037", {.def = 799});
    gs->setLevel(90);
    run();
    EXPECT_DOUBLE_EQ(variables.cleveldefpercent, 0);
    EXPECT_DOUBLE_EQ(variables.bonusdef, 0);
}

// ---------------------------------------------------------------------------------------------
// Elemental Mastery

TEST_F(BaseStatsTest, ElementalMasteryTerms) {
    // Base HP 10000: the rows scaled by total HP see 10000 plus the weapon's own HP %.
    const std::vector<TermCase> cases = {
        {"nothing", "10000037", "15400", 1, [] {}, 0},
        {"Troupe 2", "10000037", "15400", 1, [] { variables.troupe2On = true; }, 80},
        {"Widsith EM song r1", "10000037", "14402", 1, [] { variables.widsithsong = 3; }, 240},
        {"Widsith ATK song: no EM", "10000037", "14402", 1, [] { variables.widsithsong = 1; }, 0},
        {"Tighnari's Keen Sight", "10000069", "15400", 1,
         [] { variables.tighnarikeensightOn = true; }, 50},
        {"Keen Sight for someone else", "10000037", "15400", 1,
         [] { variables.tighnarikeensightOn = true; }, 0},
        {"Dendro resonance", "10000037", "15400", 1, [] { variables.dendro2On = true; }, 50},
        {"Dendro resonance with both extras", "10000037", "15400", 1,
         [] {
             // All three switches together give 100, of which the resonance alone makes up 50. The
             // case after this one sets only the two extras and gets 0, so the extras depend on
             // the first switch.
             variables.dendro2On = true;
             variables.dendro2p1On = true;
             variables.dendro2p2On = true;
         },
         100},
        {"extras without the resonance add nothing", "10000037", "15400", 1,
         [] {
             variables.dendro2p1On = true;
             variables.dendro2p2On = true;
         },
         0},
        {"manual EM", "10000037", "15400", 1,
         [] {
             variables.manualEMOn = true;
             variables.manualEM = 123;
         },
         123},
        {"Elegy chip r1", "10000037", "15400", 1, [] { variables.elegyfortheendbuffOn = true; },
         100},
        {"Elegy chip r5", "10000037", "15400", 1,
         [] {
             // The weapon's refinement stays 1 here and the result still doubles from 100 to 200:
             // this buff reads its own refinement variable, because the weapon belongs to someone
             // else in the party.
             variables.elegyfortheendbuffOn = true;
             variables.elegyfortheendref = 5;
         },
         200},
        {"Gilded Dreams 2", "10000037", "15400", 1, [] { variables.glideddream2On = true; }, 80},
        {"Flower of Paradise Lost 2", "10000037", "15400", 1, [] { variables.flower2On = true; },
         80},
        {"Gilded Dreams 4 at 0 same-element", "10000037", "15400", 1,
         [] {
             // The stack counts party members of the same element, so the bonus falls as it rises:
             // 50 x (3 - n) gives 150, 100 and 0 for 0, 1 and 3. The ATK half of the set runs the
             // other way and is tested with the ATK terms.
             variables.glideddream4On = true;
             variables.glideddreamstack = 0;
         },
         150},
        {"Gilded Dreams 4 at 1", "10000037", "15400", 1, [] { variables.glideddream4On = true; },
         100},
        {"Gilded Dreams 4 at 3", "10000037", "15400", 1,
         [] {
             variables.glideddream4On = true;
             variables.glideddreamstack = 3;
         },
         0},
        {"Tighnari c4 chips count for anyone", "10000037", "15400", 1,
         [] {
             // Both chips are on for a character other than Tighnari and still add 120, whereas
             // his Keen Sight above is refused to others.
             variables.tighnaric4p1On = true;
             variables.tighnaric4p2On = true;
         },
         120},
        {"Nilou's petals", "10000070", "15400", 1, [] {}, 100},
        {"Nilou's petals off", "10000070", "15400", 1,
         [] { variables.niloudancingpetalsOn = false; }, 0},
        {"petals for someone else", "10000037", "15400", 1, [] {}, 0},
        // Key of Khaj-Nisut r1 (+20 % HP, so 12000), 3 stacks: round(12000 x 0.12 x 3 / 100)
        // = round(43.2) = 43.
        {"Khaj-Nisut stacks", "10000037", "11511", 1, [] {}, 43},
        // r2 (+25 % HP, so 12500), 1 stack: round(12500 x 0.15 / 100) = round(18.75) = 19.
        {"Khaj-Nisut stack r2", "10000037", "11511", 2, [] { variables.khajstack = 1; }, 19},
        // The khajOn row has no weapon condition: round(10000 x 0.2 / 100) = 20.
        {"khajOn flag r1", "10000037", "15400", 1, [] { variables.khajOn = true; }, 20},
        {"khajOn flag r5", "10000037", "15400", 5, [] { variables.khajOn = true; }, 40},
        // ... and the flag's row on the same 12000 HP: 43 + round(24.0).
        {"Khaj-Nisut with its flag", "10000037", "11511", 1, [] { variables.khajOn = true; },
         43 + 24},
        {"Cyno's Wolf's Swiftness", "10000071", "15400", 1, [] {}, 100},
        {"A Thousand Floating Dreams with 1 party member", "10000037", "14511", 1, [] {}, 0},
        {"A Thousand Floating Dreams with 3 r1", "10000037", "14511", 1,
         [] { variables.atfdnum = 3; }, 64},
        {"Nahida c4 (no Compassion)", "10000073", "15400", 1,
         [] {
             variables.nahidac4On = true;
             variables.nahidaskandhanum = 4;
             // Compassion adds Elemental Mastery of its own for this character, so it is switched
             // off to leave only the c4 amount in the bonus.
             variables.nahidacompassionOn = false;
         },
         160},
        {"Alhaitham c2", "10000078", "15400", 1,
         [] {
             // The c2 switch and its stack count are both set, so the 200 does not rest on the
             // initial stack count.
             variables.alhaithamc2On = true;
             variables.alhaithamc2stack = 4;
         },
         200},
        {"Baizhu c4", "10000082", "15400", 1, [] { variables.baizhuc4On = true; }, 80},
        {"Baizhu c4 for someone else", "10000037", "15400", 1, [] { variables.baizhuc4On = true; },
         0},
    };
    for (const TermCase& c : cases) {
        SetUp();
        // A base of 10000 makes the HP-scaled terms large enough to see after rounding: 0.2 % of
        // it is 20.
        useCharacter(c.character, {.hp = 10000});
        useWeapon(c.weaponId, {}, c.r);
        gs->setLevel(20);  // no ascension EM for Nahida
        c.set();
        run();
        EXPECT_EQ(variables.bonusEM, static_cast<std::int64_t>(c.expected)) << c.what;
        // Equal to the bonus because the basic part is 0: the fixture weapon has no Elemental
        // Mastery, and level 20 gives no ascension amount.
        EXPECT_EQ(variables.totalEM, static_cast<std::int64_t>(c.expected)) << c.what;
    }
}

// Tests the rounding of the HP-scaled term at and around the halfway point, where truncation,
// rounding half to even and rounding half up would part.
TEST_F(BaseStatsTest, KhajRoundsHalfAwayFromZero) {
    // round(12250 x 0.2 / 100) = round(24.5) = 25 (half to even would give 24);
    // round(25.5) = 26, round(25.05) = 25, round(25.498) = 25.
    for (const auto& [hp, expected] : std::vector<std::pair<double, std::int64_t>>{
             {12250, 25}, {12750, 26}, {12525, 25}, {12749, 25}}) {
        SetUp();
        useCharacter("10000037", {.hp = hp});
        // SetUp has just cleared this flag, so it must be set afterwards. The neutral weapon is
        // enough, as the row asks only for the flag.
        variables.khajOn = true;
        run();
        EXPECT_EQ(variables.bonusEM, expected) << hp;
    }
}

// The basic part is kept apart from the bonus because it comes from the character and the weapon
// themselves. The cases try each source alone, then both together, then neither.
TEST_F(BaseStatsTest, BasicEmIsAscensionPlusWeapon) {
    struct Case {
        const char* character;
        std::int64_t level;
        double weaponEm;
        std::int64_t basic;
    };
    const std::vector<Case> cases = {
        {"10000023", 90, 0, 96},    {"10000023", 60, 0, 48},
        {"10000073", 80, 0, 86},    {"10000073", 90, 265.4, 115 + 265},
        {"10000037", 90, 165, 165}, {"10000023", 40, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        useCharacter(c.character);
        // The weapon's amount is cut to a whole number before the sum: 265.4 counts as 265, so the
        // combined case is 115 + 265 = 380.
        useWeapon("15400", {.em = c.weaponEm});
        gs->setLevel(c.level);
        gs->setWeaponLv(90);
        // Without this, the cases for 10000073 could carry a Compassion amount in the total, and
        // the last check below compares the total with the basic part alone.
        variables.nahidacompassionOn = false;
        run();
        EXPECT_EQ(variables.weaponEM, static_cast<std::int64_t>(c.weaponEm)) << c.character;
        EXPECT_EQ(variables.basicEM, c.basic) << c.character << " " << c.level;
        EXPECT_EQ(variables.totalEM, c.basic) << c.character << " " << c.level;
    }
}

// Compassion is a quarter of the highest Elemental Mastery, rounded to the nearest whole number
// with halves going up, and limited to 250. 994 / 4 = 248.5 gives 249, 401 / 4 = 100.25 gives 100,
// and 1003 / 4 = 250.75 would round to 251 but stops at 250.
TEST_F(BaseStatsTest, NahidaCompassion) {
    struct Case {
        const char* what;
        const char* character;
        // Chooses the source of the highest value: the character's own Elemental Mastery when
        // true, the entered party value when false. The "own 600" case keeps 1000 as the party
        // value to show that it is then ignored, and that the larger of the two is not taken.
        bool highestIsOwn;
        std::int64_t partyHighest;
        bool illusoryHeart;
        bool compassion;
        // Written in every case, even when the character or a switch rules Compassion out.
        std::int64_t expectedHighest;
        std::int64_t expectedCompassion;
    };
    // Nahida at level 20 with 0 EM of her own; "own" takes basicEM + bonusEM (manual 600).
    const std::vector<Case> cases = {
        {"party 1000", "10000073", false, 1000, true, true, 1000, 250},
        {"party 1003 still 250", "10000073", false, 1003, true, true, 1003, 250},
        {"party 994: 248.5 rounds up", "10000073", false, 994, true, true, 994, 249},
        {"party 998: 249.5 rounds up", "10000073", false, 998, true, true, 998, 250},
        {"party 401", "10000073", false, 401, true, true, 401, 100},
        {"own 600", "10000073", true, 1000, true, true, 600, 150},
        {"Illusory Heart off", "10000073", false, 1000, false, true, 1000, 0},
        {"Compassion off", "10000073", false, 1000, true, false, 1000, 0},
        {"someone else: highest still written, no Compassion", "10000037", false, 1000, true, true,
         1000, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        useCharacter(c.character);
        gs->setLevel(20);
        // Present in every case and not only in the "own" one, which is why each expected total
        // starts from 600.
        variables.manualEMOn = true;
        variables.manualEM = 600;
        variables.nahidaEMhighestOn = c.highestIsOwn;
        variables.partyhighestEM = c.partyHighest;
        // Both switches are needed: with either one off the amount is 0, even at a party value of
        // 1000.
        variables.nahidaillusoryheartOn = c.illusoryHeart;
        variables.nahidacompassionOn = c.compassion;
        run();
        EXPECT_EQ(variables.nahidahighestEM, c.expectedHighest) << c.what;
        EXPECT_EQ(variables.nahidacompassionEM, c.expectedCompassion) << c.what;
        // In the "own" case the highest value stays 600 while the total becomes 750. The own value
        // is therefore taken before Compassion is added; reading the finished total would feed the
        // amount back into itself.
        EXPECT_EQ(variables.totalEM, 600 + c.expectedCompassion) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// ATK (base ATK 1000 so a term of k % adds k x 10)

TEST_F(BaseStatsTest, AtkTerms) {
    // Flat amounts and percentages look alike on a base of 1000. The cases for Bennett and Sara
    // work out their flat amounts from the supporter's own base ATK (500 and 869), which has
    // nothing to do with the 1000 here.
    const std::vector<TermCase> cases = {
        {"nothing", "10000037", "15400", 1, [] {}, 0},
        {"Prototype Crescent flag r1", "10000037", "15400", 1,
         [] { variables.prototypecrescentOn = true; }, 360},
        {"Deathmatch alone r1", "10000037", "15400", 1, [] { variables.deathmatch1On = true; },
         160},
        {"Deathmatch with others r1", "10000037", "15400", 1,
         [] { variables.deathmatch2On = true; }, 240},
        {"Pyro resonance", "10000037", "15400", 1, [] { variables.pyro2On = true; }, 250},
        {"Tenacity 4 of the party", "10000037", "15400", 1, [] { variables.tena4pOn = true; }, 200},
        {"Noblesse 4 of the party", "10000037", "15400", 1, [] { variables.nob4pOn = true; }, 200},
        {"Gladiator 2", "10000037", "15400", 1, [] { variables.gladiator2On = true; }, 180},
        {"Shimenawa 2", "10000037", "15400", 1, [] { variables.reminiscenceofshime2On = true; },
         180},
        {"Echoes 2", "10000037", "15400", 1, [] { variables.echo2On = true; }, 180},
        {"Vermillion 2", "10000037", "15400", 1, [] { variables.vermillion2On = true; }, 180},
        {"Vermillion 4 at 4 stacks", "10000037", "15400", 1, [] { variables.vermillion4On = true; },
         480},
        {"Vermillion 4 at 0 stacks", "10000037", "15400", 1,
         [] {
             // With no stacks the set still gives 80, and the case before this one gives 480 for
             // 4, so the term is 8 % plus 10 % per stack. The switch alone is enough for the first
             // part.
             variables.vermillion4On = true;
             variables.vermillionstack = 0;
         },
         80},
        {"Whiteblind 4 stacks r1", "10000037", "12407", 1, [] {}, 240},
        {"Noblesse 4 of the build", "10000037", "15400", 1, [] { variables.royal4On = true; }, 200},
        {"Dragonslayer", "10000037", "15400", 1, [] { variables.dragonslayerOn = true; }, 480},
        // 500 x 89.6 / 100 = 448 flat; with c1 500 x 109.6 / 100 = 548.
        {"Bennett burst level 8", "10000037", "15400", 1, [] { variables.bennetqOn = true; }, 448},
        {"Bennett burst level 8 with c1", "10000037", "15400", 1,
         [] {
             // c1 raises the burst's percentage by 20 points, from 89.6 to 109.6, and does not act
             // as a term of its own. The next case shows this: c1 without the burst gives 0.
             variables.bennetqOn = true;
             variables.bennetc1On = true;
         },
         548},
        {"Bennett c1 without the burst adds nothing", "10000037", "15400", 1,
         [] { variables.bennetc1On = true; }, 0},
        // Level 16 reads level 15: 500 x (133 + 20) / 100.
        {"Bennett burst level 16 reads the nearest level, 15", "10000037", "15400", 1,
         [] {
             variables.bennetqOn = true;
             variables.bennetc1On = true;
             variables.bennetqlv = 16;
         },
         765},
        // 869 x 68.74 / 100 = 597.3506 flat.
        {"Sara skill level 8", "10000037", "15400", 1, [] { variables.kujoeOn = true; },
         869 * 68.74 / 100},
        {"Sara skill level 0 reads the nearest level, 1", "10000037", "15400", 1,
         [] {
             // The lower end is clamped as well: level 0 reads level 1, and 869 x 42.96 / 100 =
             // 373.3224 is added unrounded.
             variables.kujoeOn = true;
             variables.kujoelv = 0;
         },
         869 * 42.96 / 100},
        {"manual flat ATK", "10000037", "15400", 1,
         [] {
             variables.manualatkOn = true;
             variables.manualatk = 77;
         },
         77},
        {"manual ATK %", "10000037", "15400", 1,
         [] {
             variables.manualatkpercentOn = true;
             variables.manualatkpercent = 9;
         },
         90},
        {"Blackcliff 2 stacks r1", "10000037", "15400", 1,
         [] {
             // The two stacks give 24 % at r1, which is 12 % each.
             variables.blackclifflongswordOn = true;
             variables.blackclifflongswordstack = 2;
         },
         240},
        {"Jade Winged-Spear 7 stacks r1", "10000037", "15400", 1,
         [] {
             // At r1 each stack gives 2.5 + 0.7 = 3.2 %, so 7 stacks make 22.4 % of 1000, or 224.
             variables.primordialjadewingedspearOn = true;
             variables.primordialjadewingedspearstack = 7;
         },
         1000 * (2.5 + 0.7) * 7 / 100},
        {"Thundering Pulse flag r1", "10000037", "15400", 1,
         [] { variables.thunderingpulse1On = true; }, 200},
        {"Widsith ATK song r1", "10000037", "14402", 1, [] {}, 600},
        {"Widsith other song", "10000037", "14402", 1, [] { variables.widsithsong = 2; }, 0},
        {"Broken Pines weapon r1", "10000037", "12503", 1, [] {}, 160},
        {"Broken Pines passive flag r1", "10000037", "15400", 1,
         [] { variables.brokenpinesOn = true; }, 200},
        {"Pale Flame 4 at 2 stacks", "10000037", "15400", 1, [] { variables.pale4On = true; }, 180},
        {"Wolf's Gravestone r1", "10000037", "12502", 1, [] {}, 200},
        {"Wolf's Gravestone r1 with its passive", "10000037", "12502", 1,
         [] { variables.wolfOn = true; }, 600},
        {"wolf flag on another weapon", "10000037", "15400", 1, [] { variables.wolfOn = true; }, 0},
        {"Unforged 5 stacks with shield r1", "10000037", "12504", 1, [] {}, 400},
        {"Unforged 5 stacks without shield r1", "10000037", "12504", 1,
         [] { variables.unforgedshieldOn = false; }, 200},
        {"Memory of Dust 3 stacks with shield r5", "10000037", "14504", 5,
         [] { variables.unforgedstack = 3; }, 480},
        {"Vortex Vanquisher 5 stacks with shield r1", "10000037", "13504", 1, [] {}, 400},
        {"Vortex Vanquisher 2 stacks without shield r2", "10000037", "13504", 2,
         [] {
             // The shield doubles the term: 5 stacks with it give 400 at r1. Here 2 stacks without
             // it at r2 give 2 x 5 % = 100.
             variables.vortexstack = 2;
             variables.vortexshieldOn = false;
         },
         100},
        {"Polar Star 4 stacks r1", "10000037", "15507", 1, [] {}, 480},
        {"Polar Star 3 stacks r1", "10000037", "15507", 1, [] { variables.polarstarstack = 3; },
         300},
        {"Polar Star 1 stack r5", "10000037", "15507", 5, [] { variables.polarstarstack = 1; },
         200},
        {"Polar Star 0 stacks", "10000037", "15507", 1, [] { variables.polarstarstack = 0; }, 0},
        {"Xiangling's Superhot (initially on)", "10000023", "15400", 1, [] {}, 100},
        {"Superhot for someone else", "10000037", "15400", 1, [] {}, 0},
        {"Elegy chip r2", "10000037", "15400", 1,
         [] {
             // The other weapon's refinement is 5 but its switch is off, so it must not take part:
             // r2 alone gives 250, where r5 would give 400.
             variables.elegyfortheendbuffOn = true;
             variables.elegyfortheendref = 2;
             variables.freedomswornref = 5;
         },
         250},
        {"Elegy r2 and Freedom-Sworn r5 both on: the larger", "10000037", "15400", 1,
         [] {
             // Both buffs are on and do not add up: 250 and 400 give 400, not 650. Picking the
             // larger refinement without looking at the switches would pass here but fail in the
             // cases before and after.
             variables.elegyfortheendbuffOn = true;
             variables.elegyfortheendref = 2;
             variables.freedomswornbuffOn = true;
             variables.freedomswornref = 5;
         },
         400},
        {"Freedom-Sworn r3 alone", "10000037", "15400", 1,
         [] {
             // The mirror of the first case: here the buff that is off has the higher refinement,
             // and the result stays at the 300 of r3.
             variables.freedomswornbuffOn = true;
             variables.freedomswornref = 3;
             variables.elegyfortheendref = 5;
         },
         300},
        {"Gilded Dreams 4 at 3", "10000037", "15400", 1,
         [] {
             // The ATK half grows with the same-element count, 14 % each, so 3 gives 420 and 0
             // gives nothing. The same counts give 0 and 150 Elemental Mastery in the other table.
             variables.glideddream4On = true;
             variables.glideddreamstack = 3;
         },
         420},
        {"Gilded Dreams 4 at 0", "10000037", "15400", 1,
         [] {
             variables.glideddream4On = true;
             variables.glideddreamstack = 0;
         },
         0},
        {"Keqing c4", "10000042", "15400", 1, [] { variables.keqingc4On = true; }, 250},
        {"Keqing c4 for someone else", "10000037", "15400", 1, [] { variables.keqingc4On = true; },
         0},
        {"Wanderer's Pyro", "10000075", "15400", 1, [] { variables.wandererpyroOn = true; }, 300},
        {"Reed Sea both stages r1", "10000037", "12511", 1,
         [] {
             // Both stages together give 40 % at r1. The next case sets the same flags on the
             // neutral weapon and gets 0, so this term tests the weapon id as well as the flags.
             variables.reedsea1On = true;
             variables.reedsea2On = true;
         },
         400},
        {"Reed Sea stage flags on another weapon", "10000037", "15400", 1,
         [] {
             variables.reedsea1On = true;
             variables.reedsea2On = true;
         },
         0},
        {"Nymph 4 at 1", "10000037", "15400", 1,
         [] {
             // The amounts are looked up per count and are not proportional: 70, 160 and 250 for
             // 1, 2 and 3.
             variables.nymph4On = true;
             variables.nymphstack = 1;
         },
         70},
        {"Nymph 4 at 2", "10000037", "15400", 1,
         [] {
             variables.nymph4On = true;
             variables.nymphstack = 2;
         },
         160},
        {"Nymph 4 at 3", "10000037", "15400", 1, [] { variables.nymph4On = true; }, 250},
        {"Nymph 4 at 4", "10000037", "15400", 1,
         [] {
             // A count past 3 gives nothing at all, and is not treated as 3. The First Great Magic
             // below does the opposite: its 5 stacks give the same 480 as 3.
             variables.nymph4On = true;
             variables.nymphstack = 4;
         },
         0},
        {"The First Great Magic 1 stack r1", "10000037", "15512", 1, [] {}, 160},
        {"The First Great Magic 2 stacks r1", "10000037", "15512", 1,
         [] { variables.thefirstgreatmagicstack = 2; }, 320},
        {"The First Great Magic 3 stacks r1", "10000037", "15512", 1,
         [] { variables.thefirstgreatmagicstack = 3; }, 480},
        {"The First Great Magic 5 stacks r1", "10000037", "15512", 1,
         [] { variables.thefirstgreatmagicstack = 5; }, 480},
        {"The First Great Magic 0 stacks", "10000037", "15512", 1,
         [] { variables.thefirstgreatmagicstack = 0; }, 0},
    };
    for (const TermCase& c : cases) {
        SetUp();
        useCharacter(c.character, {.atk = 1000});
        useWeapon(c.weaponId, {}, c.r);
        // The base was set just before, so a case's own changes to flags, stacks and refinements
        // come on top of the initial variables.
        c.set();
        run();
        // The weapon's own base ATK is 0 in these cases, so the percentages work on the
        // character's 1000 alone.
        EXPECT_EQ(variables.basicatk, 1000) << c.what;
        // Compared with a tolerance, as percentages such as 68.74 have no exact binary form. The
        // 1e-9 is still far too tight to let a truncated amount pass.
        EXPECT_NEAR(variables.bonusatk, c.expected, 1e-9) << c.what;
        EXPECT_NEAR(variables.totalatk, 1000 + c.expected, 1e-9) << c.what;
    }
}

TEST_F(BaseStatsTest, BaseAtkAndItsPercentages) {
    // The character row can have an ATK % of its own; 0.24 in the row becomes 24 in
    // clevelatkpercent.
    useCharacter("10000037", {.atk = 335, .atkPercent = 0.24});
    useWeapon("15400", {.atk = 608, .atkPercent = 0.496});
    run();
    EXPECT_EQ(variables.charbasicatk, 335);
    EXPECT_EQ(variables.weaponbasicatk, 608);
    // Character and weapon ATK form one base, 335 + 608 = 943, before any percentage is applied.
    EXPECT_EQ(variables.basicatk, 943);
    EXPECT_NEAR(variables.clevelatkpercent, 24, 1e-9);
    EXPECT_NEAR(variables.weaponatkpercent, 49.6, 1e-9);
    EXPECT_NEAR(variables.weaponpercentatk, 467.728, 1e-9);
    // Both percentages work on the joint base of 943: 49.6 % is 467.728 and 24 % is 226.32, or
    // 694.048 together. Applying the character's 24 % to only 335 would give 80.4.
    EXPECT_NEAR(variables.bonusatk, 467.728 + 226.32, 1e-9);

    // The manual base ATK joins the base of every ATK %.
    SetUp();
    useCharacter("10000037", {.atk = 900});
    variables.manualbasicatkOn = true;
    variables.manualbasicatk = 100;
    variables.pyro2On = true;
    run();
    EXPECT_EQ(variables.basicatk, 1000);
    // 25 % of 900 + 100 is 250. If the manual amount were added after the percentages, this would
    // be 225.
    EXPECT_DOUBLE_EQ(variables.bonusatk, 250);

    SetUp();
    useCharacter("10000037", {.atk = 900});
    variables.manualbasicatk = 100;  // switch off
    run();
    // The amount of 100 is still stored, but without its switch it must not reach the base.
    EXPECT_EQ(variables.basicatk, 900);
}

// These terms read total HP, so HP has to be finished before ATK starts. With base HP in its
// place, Homa's case would give 240 and not 288.
TEST_F(BaseStatsTest, AtkTermsFromTotalHp) {
    struct Case {
        const char* what;
        const char* weaponId;
        std::int64_t r;
        std::function<void()> set;
        double expected;
    };
    // Base HP 30000 and no other HP: Homa's own 20 % HP makes total HP 36000.
    const std::vector<Case> cases = {
        {"Jade Cutter flag r1: 20 % HP then 1.2 % of 36000", "15400", 1,
         [] { variables.jadecutterOn = true; }, 432},
        {"Homa r1: 0.8 % of 36000", "13501", 1, [] {}, 288},
        {"Homa r1 at low HP: plus 1 %", "13501", 1, [] { variables.lowhpOn = true; }, 288 + 360},
        {"low HP flag without Homa", "15400", 1, [] { variables.lowhpOn = true; }, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        useCharacter("10000037", {.hp = 30000, .atk = 1000});
        useWeapon(c.weaponId, {}, c.r);
        // Two of the cases raise total HP and ATK at once, through the Jade Cutter flag or through
        // Homa itself. The HP % from the same source is part of what the ATK term reads.
        c.set();
        run();
        EXPECT_NEAR(variables.bonusatk, c.expected, 1e-9) << c.what;
    }
}

// The bonus is a share of total HP with a ceiling of 4 x base ATK. At level 8, 70000 HP gives 3962
// and stays below it, while 80000 would give 4528 and stops at 4000; at level 15, 60000 would give
// 4650 and stops as well.
TEST_F(BaseStatsTest, HuTaoParamitaIsCappedAtFourTimesBaseAtk) {
    struct Case {
        double hp;
        std::int64_t eskillLv;
        double expected;
    };
    // Skill level 8: 5.66 % of total HP; level 15: 7.75 %. Base ATK 1000, cap 4000.
    const std::vector<Case> cases = {
        {30000, 8, 1698},  {70000, 8, 3962},  {80000, 8, 4000}, {60000, 15, 4000},
        {50000, 15, 3875}, {50000, 16, 3875},  // level 16 reads the nearest level, 15
    };
    for (const Case& c : cases) {
        SetUp();
        useCharacter("10000046", {.hp = c.hp, .atk = 1000});
        // The percentage comes from the edited character's own skill level in the global state,
        // unlike the supporters' levels, which are variables.
        gs->setEskillLv(c.eskillLv);
        variables.hutaoparamitaOn = true;
        run();
        EXPECT_NEAR(variables.bonusatk, c.expected, 1e-9) << c.hp << " " << c.eskillLv;
    }

    // The flag alone is not enough: with another character selected the same HP adds nothing.
    SetUp();
    useCharacter("10000037", {.hp = 30000, .atk = 1000});
    variables.hutaoparamitaOn = true;
    run();
    EXPECT_DOUBLE_EQ(variables.bonusatk, 0);
}

// The percentage is a share of the Energy Recharge above 100, with a ceiling, and both parts
// depend on the refinement: 28 % with a limit of 80 at r1, and 56 % with a limit of 120 at r5.
TEST_F(BaseStatsTest, EngulfingLightningScalesWithEnergyRechargeAboveHundred) {
    struct Case {
        std::int64_t r;
        // Feeds the term from a second source. 0.551 gives 55.1 above 100, so the share is 28 x
        // 55.1 / 100 = 15.428 %, or 154.28 ATK.
        double weaponEr;  // fraction of the weapon row
        std::int64_t manualEr;
        double expected;  // of base ATK 1000
    };
    const std::vector<Case> cases = {
        {1, 0, 200, 560},   // 28 x 200 / 100 = 56 %
        {1, 0, 300, 800},   // 84 % capped at 80 %
        {1, 0, 0, 0},       // ER 100 %: nothing
        {5, 0, 100, 560},   // r5: 56 x 100 / 100 = 56 %
        {5, 0, 300, 1200},  // r5 cap 120 %
        {1, 0.551, 0, 1000 * 28 * 55.1 / 100 / 100},
    };
    for (const Case& c : cases) {
        SetUp();
        useCharacter("10000037", {.atk = 1000});
        // The neutral id again: the term hangs on the flag and takes only its refinement from
        // here.
        useWeapon("15400", {.er = c.weaponEr}, c.r);
        variables.engulfinglightning1On = true;
        // The manual switch is on in every case; a case without a manual amount has 0 there, which
        // adds nothing.
        variables.manualERpercentOn = true;
        variables.manualERpercent = c.manualEr;
        run();
        EXPECT_NEAR(variables.bonusatk, c.expected, 1e-9)
            << "r" << c.r << " ER " << variables.totalERpercent;
    }
    // Both Engulfing flags: the ER of the second passive feeds the first. r1 adds 30 % ER.
    SetUp();
    useCharacter("10000037", {.atk = 1000});
    variables.engulfinglightning1On = true;
    variables.engulfinglightning2On = true;
    run();
    // Checked before ATK, so a failure tells whether the Energy Recharge or the term that reads it
    // went wrong.
    EXPECT_DOUBLE_EQ(variables.totalERpercent, 130);
    EXPECT_NEAR(variables.bonusatk, 84, 1e-9);  // 28 x 30 / 100 = 8.4 %
}

// Runs the terms that convert total DEF or total Elemental Mastery into ATK, one after the other,
// with a SetUp between them so that no flag or weapon carries over.
TEST_F(BaseStatsTest, AtkTermsFromTotalDefAndTotalEm) {
    // Itto's burst at level 8 converts 92.16 % of total DEF.
    useCharacter("10000057", {.atk = 1000, .def = 2000});
    // Set by hand because run calls only computeBaseStats, while this value is written by
    // computeHeadTalentValues. The result is 2000 x 92.16 / 100 = 1843.2.
    variables.ittoRoyalDescentDEF2ATK = 92.16;
    variables.ittoroyaldescentOn = true;
    run();
    EXPECT_NEAR(variables.bonusatk, 1843.2, 1e-9);

    // Noelle's burst at level 8 (64 %) with c6 (+50 %) of total DEF 2000 plus ascension DEF.
    SetUp();
    useCharacter("10000034", {.atk = 1000, .def = 2000});
    // Level 20 keeps this character's ascension DEF at 0. At level 90 it would be 30 %, and total
    // DEF would be 2600 and not 2000.
    gs->setLevel(20);
    variables.noelleSweepingTimeATKBonus = 64;
    // Switched off because it starts true. Without it the share is the burst's 64 % alone.
    variables.noellec6On = false;
    run();
    EXPECT_NEAR(variables.bonusatk, 1280, 1e-9);
    SetUp();
    useCharacter("10000034", {.atk = 1000, .def = 2000});
    gs->setLevel(20);
    variables.noelleSweepingTimeATKBonus = 64;
    run();  // noellec6On starts true
    // c6 adds 50 points to the 64, so 114 % of 2000 is 2280.
    EXPECT_NEAR(variables.bonusatk, 2280, 1e-9);
    SetUp();
    useCharacter("10000034", {.atk = 1000, .def = 2000});
    variables.noelleSweepingTimeATKBonus = 64;
    // The burst switch starts on, as the two runs before this one rely on. With it off, neither
    // the burst's share nor that of c6 may be left, so the level does not matter here.
    variables.noellesweepingtimeOn = false;
    run();
    EXPECT_DOUBLE_EQ(variables.bonusatk, 0);

    // Staff of the Scarlet Sands r1, 3 stacks: (52 x 300 + 28 x 300 x 3) / 100 = 408.
    SetUp();
    useCharacter("10000037", {.atk = 1000});
    // The weapon row is the only source of Elemental Mastery, so the total is exactly 300 and the
    // term can be worked out by hand. No flag is set: the weapon id and the initial stacks bring
    // the term in.
    useWeapon("13511", {.em = 300});
    run();
    EXPECT_EQ(variables.totalEM, 300);
    EXPECT_NEAR(variables.bonusatk, 408, 1e-9);

    // Wandering Evenstar r1: 24 % of total EM 301 = 72.24.
    SetUp();
    useCharacter("10000037", {.atk = 1000});
    useWeapon("14416", {.em = 301});
    run();
    // The term itself is not truncated; only the Elemental Mastery it reads is a whole number.
    EXPECT_NEAR(variables.bonusatk, 72.24, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// The default build from the packaged assets: Ganyu 80 with Amos' Bow 80 r1

TEST_F(BaseStatsTest, DefaultBuildFromThePackagedAssets) {
    // The default pieces: 5-star level-20 flower HP, plume ATK, sands ATK %, goblet Cryo DMG,
    // circlet crit rate, no sub-stats.
    gs = std::make_unique<GlobalState>([] {});
    // The global state made just above replaces the one from SetUp, whose pieces were cut to 3
    // stars. The main stats therefore count in this test, which is the only one to use packaged
    // records in place of the fixtures.
    character = Character::fromJson(readAsset("assets/character/10000037.json"), "", json(1),
                                    json(false), json(true));
    weapon = Weapon::fromJson(readAsset("assets/weapon/15502.json"), "", json(false));

    // As the weapon switch leaves the flags for Amos' Bow: no Key of Khaj-Nisut flag.
    variables.khajOn = false;
    run();
    // Ganyu 80: 8643 HP, 295 ATK, 556 DEF; Amos 80: 532 ATK, 45.252 % ATK. Default pieces:
    // 4780 HP, 311 ATK, 46.6 % ATK sands.
    EXPECT_EQ(variables.basichp, 8643);
    // No HP % is in play, so the flower's flat 4780 is the whole bonus and the total is 13423, the
    // number used again at the end of the test.
    EXPECT_DOUBLE_EQ(variables.totalhp, 8643 + 4780);
    EXPECT_EQ(variables.basicdef, 556);
    EXPECT_DOUBLE_EQ(variables.totaldef, 556);
    // 295 from the character and 532 from the weapon.
    EXPECT_EQ(variables.basicatk, 827);
    // About 374.234, left with its fraction, while the sands' share of the same base is cut to
    // 385. Both kinds of amount meet in the total checked below, about 1897.234.
    EXPECT_NEAR(variables.weaponpercentatk, 827 * 45.252 / 100, 1e-9);
    // 827 x 46.6 / 100 = 385.382 -> 385.
    EXPECT_NEAR(variables.totalatk, 827 + 827 * 45.252 / 100 + 311 + 385, 1e-9);
    EXPECT_DOUBLE_EQ(variables.totalERpercent, 100);
    EXPECT_EQ(variables.totalEM, 0);

    // With the initial khajOn (true) the row without weapon condition adds
    // round(13423 x 0.2 / 100) = 27 EM to a build without that weapon; the weapon switch
    // (weaponstatcontrol) must clear the flag before the first pass.
    variables.khajOn = true;
    // A second run on the same objects, with only the flag changed: 13423 x 0.2 / 100 = 26.846,
    // which rounds to 27.
    run();
    EXPECT_EQ(variables.totalEM, 27);
}

// Runs the pass twice without SetUp in between. Every bonus has to be rebuilt from zero on each
// run; one that was added to its earlier value, or written only when a condition holds, would keep
// the first run's amount.
TEST_F(BaseStatsTest, AStepWithoutItsConditionLeavesNoTraceOfAnEarlierRun) {
    useCharacter("10000037", {.hp = 1000, .atk = 1000, .def = 1000});
    variables.pyro2On = true;
    variables.husk2On = true;
    variables.hydro2On = true;
    variables.troupe2On = true;
    variables.tsuba2On = true;
    run();
    // The first run is checked as well. Without this, the zeros at the end would prove nothing, as
    // they would also appear if the switches had never worked.
    EXPECT_DOUBLE_EQ(variables.bonusatk, 250);
    EXPECT_DOUBLE_EQ(variables.bonusdef, 300);
    EXPECT_DOUBLE_EQ(variables.bonushp, 250);
    EXPECT_EQ(variables.bonusEM, 80);
    EXPECT_DOUBLE_EQ(variables.bonusERpercent, 20);
    variables.pyro2On = false;
    variables.husk2On = false;
    variables.hydro2On = false;
    variables.troupe2On = false;
    variables.tsuba2On = false;
    // The second run sees the same character, weapon and pieces, so the five switches are the only
    // difference and all five bonuses must return to 0.
    run();
    EXPECT_DOUBLE_EQ(variables.bonusatk, 0);
    EXPECT_DOUBLE_EQ(variables.bonusdef, 0);
    EXPECT_DOUBLE_EQ(variables.bonushp, 0);
    EXPECT_EQ(variables.bonusEM, 0);
    EXPECT_DOUBLE_EQ(variables.bonusERpercent, 0);
}

}  // namespace
