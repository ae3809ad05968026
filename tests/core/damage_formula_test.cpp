/*
 * Checks the damage formula by running single hits through helper::calcDMG and comparing them with
 * numbers worked out by hand. A hit is the flat amount times the bonus, DEF, resistance and crit
 * factors. The fixture owns its build and sets DEF to 0.5 and bonus and resistance to 1, which
 * lets a table of cases vary one factor at a time; one test then multiplies them all. Another
 * reads the program's globals through the overload that takes words, and the last ones cover the
 * word tables, the section items and the bar width.
 */
#include "core/formula/damage_formula.h"
#include "core/program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/state/global_state.h"
#include "core/state/variables.h"

using helper::BaseSectionItem;
using helper::DamageOptions;
using helper::SectionStat;

namespace {

using Sections = std::vector<BaseSectionItem>;

// One section that adds its amount as it stands, not as a percentage of a stat. With the fixture's
// build fix(1000) gives a non-crit hit of exactly 500, so the factor under test can be read
// straight off the result.
Sections fix(double amount) {
    return {BaseSectionItem(amount, "fix")};
}

// A build whose factors are easy to follow: character and enemy at the same level (DEF factor
// exactly 0.5), every resistance multiplier 1, no DMG bonus, CRIT Rate 50 %, CRIT DMG 100 %.
class DamageFormula : public ::testing::Test {
  protected:
    // Round stats keep the shares easy to check: 150 % of 2000 ATK is 3000. Some tests call this
    // again inside a loop after resetting v. It sets only these fields and the two levels, so a
    // weapon or a flag set earlier stays.
    void SetUp() override {
        v.totalatk = 2000;
        v.totaldef = 1000;
        v.totalhp = 20000;
        v.totalEM = 200;
        v.basicatk = 800;
        v.totalCRpercent = 50;
        v.totalCDpercent = 100;
        for (double* multiplier :
             {&v.pyroresmultiplier, &v.hydroresmultiplier, &v.electroresmultiplier,
              &v.cryoresmultiplier, &v.anemoresmultiplier, &v.georesmultiplier,
              &v.dendroresmultiplier, &v.physicalresmultiplier}) {
            *multiplier = 1.0;
        }
        // With both levels at 90 the DEF factor is (90 + 100) / (190 + 190) = 0.5, which is exact
        // in floating point.
        gs.setLevel(90);
        gs.setEnemyLevel(90);
    }

    // One hit with the words a panel passes.
    double hit(const Sections& sections, std::string_view element, std::string_view kind,
               std::string_view mode, const DamageOptions& options = {},
               const std::vector<double>& bonuses = {}) const {
        // calcDMG takes the bonuses right after the sections, while hit takes them last so that a
        // call can leave them out. The words become enums here, so a case with an unknown word
        // tests the converter's fallback too.
        return helper::calcDMG(v, gs, sections, bonuses, helper::damageElementFromWord(element),
                               helper::attackKindFromWord(kind), helper::damageModeFromWord(mode),
                               options);
    }

    Variables v{};
    GlobalState gs{[] {}};
};

TEST_F(DamageFormula, EachSectionAddsItsShareOfItsStat) {
    struct Case {
        const char* name;
        Sections sections;
        double flat;
    };
    // A ratio is a percentage of the stat its key names, whereas fix is the amount itself: 10 % of
    // 20000 HP is 2000, which ends as 1000. A key that matches nothing adds 0 and raises no error.
    // The last case sums to 3712.5 and ends as 1856.25.
    const std::vector<Case> cases = {
        {"no sections", {}, 0.0},
        {"ATK", {BaseSectionItem(150, "allatk")}, 3000.0},
        {"DEF", {BaseSectionItem(100, "alldef")}, 1000.0},
        {"HP", {BaseSectionItem(10, "allHP")}, 2000.0},
        {"EM", {BaseSectionItem(400, "allEM")}, 800.0},
        {"fix adds its ratio itself", {BaseSectionItem(1000, "fix")}, 1000.0},
        {"fractional ratio", {BaseSectionItem(150.5, "allatk")}, 3010.0},
        {"keys are case-sensitive", {BaseSectionItem(100, "allATK")}, 0.0},
        {"unknown key", {BaseSectionItem(100, "atk")}, 0.0},
        {"sections add up in order",
         {BaseSectionItem(100, "allatk"), BaseSectionItem(50, "alldef"),
          BaseSectionItem(5, "allHP"), BaseSectionItem(100, "allEM"), BaseSectionItem(12.5, "fix")},
         2000.0 + 500.0 + 1000.0 + 200.0 + 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(hit(c.sections, "pyro", "other", "nc"), c.flat * 0.5);
    }
    // A fix section reaches the result unchanged apart from the other factors.
    EXPECT_EQ(hit(fix(1000), "pyro", "other", "nc"), 500.0);
}

TEST_F(DamageFormula, ElementWordPicksItsBonusAndResistance) {
    v.pyroDMGpercent = 10, v.pyroresmultiplier = 0.9;
    v.hydroDMGpercent = 20, v.hydroresmultiplier = 0.8;
    v.electroDMGpercent = 30, v.electroresmultiplier = 0.7;
    v.cryoDMGpercent = 40, v.cryoresmultiplier = 0.6;
    v.anemoDMGpercent = 50, v.anemoresmultiplier = 1.1;
    v.geoDMGpercent = 60, v.georesmultiplier = 1.2;
    v.dendroDMGpercent = 70, v.dendroresmultiplier = 0.5;
    v.physicalDMGpercent = 80, v.physicalresmultiplier = 0.4;
    struct Case {
        const char* element;
        double bonus;
        double multiplier;
    };
    // Pyro as an expectation: 1000 x 1.1 x (0.5 x 0.9) x 1.5 = 742.5. A word that names no element
    // has a multiplier of 0, so the whole hit is 0. "fire" is such a word, although the enum value
    // for Pyro is ElementType::fire.
    const std::vector<Case> cases = {
        {"pyro", 10, 0.9},  {"hydro", 20, 0.8}, {"electro", 30, 0.7}, {"cryo", 40, 0.6},
        {"anemo", 50, 1.1}, {"geo", 60, 1.2},   {"dendro", 70, 0.5},  {"physical", 80, 0.4},
        {"diy", 0, 0},      {"fire", 0, 0},     {"Pyro", 0, 0},       {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        for (const char* mode : {"nc", "exp", "c"}) {
            // The factors follow from the fixture's 50 % rate and 100 % crit damage: 1 without a
            // crit, 1 + 1 x 0.5 = 1.5 as an expectation and 2 for a crit.
            const double crit = std::string(mode) == "nc" ? 1.0 : mode[0] == 'e' ? 1.5 : 2.0;
            EXPECT_DOUBLE_EQ(hit(fix(1000), c.element, "other", mode),
                             1000 * (1 + c.bonus / 100) * (0.5 * c.multiplier) * crit);
        }
    }
}

TEST_F(DamageFormula, AggravateAndSpreadFlatDamage) {
    // The em100 and em23 amounts are fields of their own, picked by the word and not worked out
    // from the plain one. Different values show which field was read.
    v.aggravateflatDMG = 1000, v.aggravateflatDMGem100 = 1100, v.aggravateflatDMGem23 = 1023;
    v.spreadflatDMG = 2000, v.spreadflatDMGem100 = 2100, v.spreadflatDMGem23 = 2023;
    struct Case {
        const char* element;
        const char* word;
        bool ignorereaction;
        double flat;
    };
    // With no sections the reaction is the whole flat amount. Aggravate belongs to Electro and
    // spread to Dendro, and ignorereaction takes either out. dmg10 keeps the plain field and acts
    // on the bonus factor: 1000 x 1.1 x 0.5 x 2 = 1100.
    const std::vector<Case> cases = {
        {"electro", "", false, 1000},     {"electro", "em100", false, 1100},
        {"electro", "em23", false, 1023}, {"electro", "dmg10", false, 1000},
        {"electro", "", true, 0},         {"electro", "em100", true, 0},
        {"dendro", "", false, 2000},      {"dendro", "em100", false, 2100},
        {"dendro", "em23", false, 2023},  {"dendro", "", true, 0},
        {"pyro", "", false, 0},           {"physical", "em100", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " '" + c.word + "'" +
                     (c.ignorereaction ? " ignoring reactions" : ""));
        const DamageOptions options{.bonusstring = c.word, .ignorereaction = c.ignorereaction};
        const double dmg10 = std::string_view(c.word) == "dmg10" ? 0.1 : 0.0;
        EXPECT_DOUBLE_EQ(hit({}, c.element, "other", "c", options), c.flat * (1 + dmg10) * 0.5 * 2);
    }
}

TEST_F(DamageFormula, ElementExtrasOfTheTeam) {
    struct Case {
        const char* name;
        std::function<void(Variables&)> setup;
        const char* element;
        bool ignorereaction;
        double flat;
    };
    // The Shenhe cases use the default ATK of 2700 and level 8 unless a case sets others: 2700 x
    // 73.05 / 100 = 1972.35, halved by DEF. Levels outside the table are clamped, 20 to its last
    // entry and -3 to its first. Faruzan's 243.52 is 32 % of 761.
    const std::vector<Case> cases = {
        {"Shenhe press, skill level 8", [](Variables& v) { v.shenheepressOn = true; }, "cryo",
         false, 2700 * 73.05 / 100},
        {"Shenhe hold", [](Variables& v) { v.shenheeholdOn = true; }, "cryo", false,
         2700 * 73.05 / 100},
        {"Shenhe applies whatever ignorereaction says",
         [](Variables& v) { v.shenheepressOn = true; }, "cryo", true, 2700 * 73.05 / 100},
        {"Shenhe, other ATK and level",
         [](Variables& v) {
             v.shenheeholdOn = true;
             v.shenheatk = 3000;
             v.shenheelv = 13;
         },
         "cryo", false, 3000 * 97.02 / 100},
        {"Shenhe level above the table reads the top level",
         [](Variables& v) {
             v.shenheepressOn = true;
             v.shenheelv = 20;
         },
         "cryo", false, 2700 * 108.43 / 100},
        {"Shenhe level below the table reads level 1",
         [](Variables& v) {
             v.shenheepressOn = true;
             v.shenheelv = -3;
         },
         "cryo", false, 2700 * 45.66 / 100},
        {"Shenhe off", [](Variables&) {}, "cryo", false, 0},
        {"Shenhe only helps Cryo", [](Variables& v) { v.shenheepressOn = true; }, "pyro", false, 0},
        {"Faruzan: 32 % of her base ATK", [](Variables& v) { v.faruzantalentOn = true; }, "anemo",
         false, 243.52},
        {"Faruzan applies whatever ignorereaction says",
         [](Variables& v) { v.faruzantalentOn = true; }, "anemo", true, 243.52},
        {"Faruzan only helps Anemo", [](Variables& v) { v.faruzantalentOn = true; }, "geo", false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the fresh Variables drops the last case's flags but also the stats
        // and multipliers, SetUp puts those back, and the case's own changes come last so that
        // nothing overwrites them.
        v = Variables{};
        SetUp();
        c.setup(v);
        EXPECT_DOUBLE_EQ(hit({}, c.element, "other", "nc", {.ignorereaction = c.ignorereaction}),
                         c.flat * 0.5);
    }
}

// The flag adds 60 to crit damage for physical hits: a crit is 1 + 1.6 = 2.6 and an expectation 1
// + 1.6 x 0.5 = 1.8. A non-crit hit gains nothing, and ignorereaction makes no difference.
TEST_F(DamageFormula, MikaC6RaisesPhysicalCritDamage) {
    v.mikac6On = true;
    struct Case {
        const char* element;
        const char* mode;
        bool ignorereaction;
        double crit;
    };
    const std::vector<Case> cases = {
        {"physical", "nc", false, 1.0},  {"physical", "c", false, 2.6},
        {"physical", "exp", false, 1.8}, {"physical", "c", true, 2.6},
        {"pyro", "c", false, 2.0},       {"pyro", "exp", false, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.mode);
        EXPECT_DOUBLE_EQ(
            hit(fix(1000), c.element, "other", c.mode, {.ignorereaction = c.ignorereaction}),
            1000 * 0.5 * c.crit);
    }
}

// Every hit here gets the 5 % of allDMGpercent and at most one kind bonus on top: a normal attack
// is 1000 x 1.15 x 0.5 = 575. An unknown kind is no error and gets the 5 % alone, 525.
TEST_F(DamageFormula, KindWordPicksItsBonus) {
    v.normalatkDMGpercent = 10;
    v.chargedatkDMGpercent = 20;
    v.plungeatkDMGpercent = 30;
    v.elementalskillDMGpercent = 40;
    v.elementalburstDMGpercent = 50;
    v.allDMGpercent = 5;
    struct Case {
        const char* kind;
        double bonus;
    };
    const std::vector<Case> cases = {
        {"normal", 10}, {"charged", 20}, {"plunge", 30}, {"skill", 40},
        {"burst", 50},  {"other", 0},    {"Normal", 0},  {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_DOUBLE_EQ(hit(fix(1000), "geo", c.kind, "nc"), 1000 * (1.05 + c.bonus / 100) * 0.5);
    }
}

TEST_F(DamageFormula, KindExtrasOfTeamAndWeapons) {
    struct Case {
        const char* name;
        std::function<void(Variables&, GlobalState&)> setup;
        const char* kind;
        const char* word;
        double flat;
    };
    // Returns a setup step instead of acting at once, since the case must first be reset. It
    // captures by value because id, r and more are parameters of a call that has ended when the
    // step runs.
    auto weapon = [](const char* id, std::int64_t r, std::function<void(Variables&)> more = {}) {
        return [=](Variables& v, GlobalState& gs) {
            gs.setWeaponSelect(id);
            gs.setWeaponRef(r);
            // more is empty by default, and calling an empty std::function throws.
            if (more) more(v);
        };
    };
    auto yunjin = [](std::int64_t level, std::int64_t party) {
        return [=](Variables& v, GlobalState&) {
            v.yunjinqOn = true;
            v.yunjinqlv = level;
            v.yunjinpartynum = party;
        };
    };
    // Flat amounts before the DEF factor. Yun Jin at level 8 with three elements: 2000 x 58.96 /
    // 100 = 1179.2; party and level are clamped to the table. The weapons read the fixture's
    // stats: Redhorn r1 40 % of 1000 DEF, Moonglow r1 1 % of 20000 HP, Foliar r1 120 % of 200 EM,
    // or of 300 with em100. Hunter's flag is already on in a fresh Variables, so only the flag-off
    // case touches it; Foliar's has to be switched on.
    const std::vector<Case> cases = {
        // Yun Jin's burst: DEF x (level ratio + party ratio), Normal Attacks only.
        {"Yun Jin level 8, three elements", yunjin(8, 3), "normal", "", 2000 * (51.46 + 7.5) / 100},
        {"Yun Jin level 13, four elements", yunjin(13, 4), "normal", "",
         2000 * (68.34 + 11.5) / 100},
        {"Yun Jin party above the table reads four", yunjin(8, 7), "normal", "",
         2000 * (51.46 + 11.5) / 100},
        {"Yun Jin party of none reads one", yunjin(8, 0), "normal", "", 2000 * (51.46 + 2.5) / 100},
        {"Yun Jin level above the table reads the top level", yunjin(99, 1), "normal", "",
         2000 * (76.38 + 2.5) / 100},
        {"Yun Jin skips charged attacks", yunjin(8, 3), "charged", "", 0},
        {"Yun Jin off", [](Variables&, GlobalState&) {}, "normal", "", 0},
        // Redhorn: DEF x (10 r + 30) %, Normal and Charged Attacks.
        {"Redhorn r1 normal", weapon("12510", 1), "normal", "", 400},
        {"Redhorn r5 normal", weapon("12510", 5), "normal", "", 800},
        {"Redhorn r3 charged", weapon("12510", 3), "charged", "", 600},
        {"Redhorn skips plunge", weapon("12510", 1), "plunge", "", 0},
        {"Redhorn skips skill", weapon("12510", 1), "skill", "", 0},
        {"Redhorn skips burst", weapon("12510", 1), "burst", "", 0},
        {"Redhorn skips other", weapon("12510", 1), "other", "", 0},
        // Moonglow: HP x (0.5 + 0.5 r) %, Normal Attacks.
        {"Moonglow r1 normal", weapon("14506", 1), "normal", "", 200},
        {"Moonglow r5 normal", weapon("14506", 5), "normal", "", 600},
        {"Moonglow skips charged", weapon("14506", 1), "charged", "", 0},
        // Foliar: (30 r + 90) % of EM, Normal Attacks and skills, while its flag is on.
        {"Foliar r1 normal", weapon("11512", 1, [](Variables& v) { v.foliarOn = true; }), "normal",
         "", 240},
        {"Foliar r5 skill", weapon("11512", 5, [](Variables& v) { v.foliarOn = true; }), "skill",
         "", 480},
        {"Foliar with EM + 100", weapon("11512", 1, [](Variables& v) { v.foliarOn = true; }),
         "normal", "em100", 360},
        {"Foliar skips charged", weapon("11512", 1, [](Variables& v) { v.foliarOn = true; }),
         "charged", "", 0},
        {"Foliar flag off", weapon("11512", 1), "normal", "", 0},
        {"Foliar flag without the weapon",
         weapon("12510", 1, [](Variables& v) { v.foliarOn = true; }), "skill", "", 0},
        // Hunter: EM x (40 r + 120) %, Charged Attacks, while its flag is on.
        {"Hunter r1 charged", weapon("15511", 1), "charged", "", 320},
        {"Hunter r5 charged", weapon("15511", 5), "charged", "", 640},
        {"Hunter with EM + 23", weapon("15511", 1), "charged", "em23", 223 * 160 / 100.0},
        {"Hunter flag off", weapon("15511", 1, [](Variables& v) { v.hunterOn = false; }), "charged",
         "", 0},
        {"Hunter skips normal", weapon("15511", 1), "normal", "", 0},
        // Several extras of one Normal Attack add up.
        {"Yun Jin and Redhorn",
         [&](Variables& v, GlobalState& gs) {
             yunjin(8, 3)(v, gs);
             weapon("12510", 2)(v, gs);
         },
         "normal", "", 2000 * (51.46 + 7.5) / 100 + 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v = Variables{};
        SetUp();
        // Neither the fresh Variables nor SetUp touches the weapon, which would otherwise carry
        // over from the case before. 15502 adds nothing to these hits, so cases without a weapon
        // of their own, such as "Yun Jin off", can expect 0.
        gs.setWeaponSelect("15502");
        gs.setWeaponRef(1);
        c.setup(v, gs);
        EXPECT_DOUBLE_EQ(hit({}, "geo", c.kind, "nc", {.bonusstring = c.word}), c.flat * 0.5);
    }
}

TEST_F(DamageFormula, EchoSetAddsToNormalAttacksByMode) {
    v.echo4On = true;
    struct Case {
        const char* kind;
        const char* mode;
        double expected;
    };
    // The set's share of ATK depends on the mode and joins the flat amount, so later factors
    // multiply it too. Expectation: (1000 + 705.6) x 0.5 x 1.5 = 1279.2; crit: (1000 + 1400) x 0.5
    // x 2 = 2400. The mode "crit" is not a known word, so the hit counts as non-crit and gets no
    // share.
    const std::vector<Case> cases = {
        {"normal", "nc", 1000 * 0.5},
        {"normal", "exp", (1000 + 2000 * 35.28 / 100) * 0.5 * 1.5},
        {"normal", "c", (1000 + 2000 * 70 / 100.0) * 0.5 * 2},
        {"normal", "crit", 1000 * 0.5},
        {"charged", "c", 1000 * 0.5 * 2},
        {"skill", "exp", 1000 * 0.5 * 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.mode);
        EXPECT_DOUBLE_EQ(hit(fix(1000), "pyro", c.kind, c.mode), c.expected);
    }
}

TEST_F(DamageFormula, CritFactorByMode) {
    struct Case {
        const char* name;
        double critRate;
        const char* mode;
        DamageOptions options;
        double crit;
    };
    // The rate only matters for an expectation. It is clamped to 0 to 100 after alonebonusCR is
    // added: 50 + 60 = 110 counts as 100 and gives 2.0. alonebonusCD adds to crit damage: 1 + 1.7
    // x 0.5 = 1.85. An unknown mode falls back to non-crit even when an option is set.
    const std::vector<Case> cases = {
        {"non-crit", 50, "nc", {}, 1.0},
        {"crit", 50, "c", {}, 2.0},
        {"expectation", 50, "exp", {}, 1.5},
        {"expectation, rate 0", 0, "exp", {}, 1.0},
        {"expectation, rate 120 counts as 100", 120, "exp", {}, 2.0},
        {"expectation, rate -5 counts as 0", -5, "exp", {}, 1.0},
        {"non-crit ignores the rate", 120, "nc", {}, 1.0},
        {"crit ignores the rate", -5, "c", {}, 2.0},
        {"extra crit DMG, crit", 50, "c", {.alonebonusCD = 70}, 2.7},
        {"extra crit DMG, expectation", 50, "exp", {.alonebonusCD = 70}, 1.85},
        {"extra crit rate, expectation", 50, "exp", {.alonebonusCR = 15}, 1.65},
        {"extra crit rate past 100", 50, "exp", {.alonebonusCR = 60}, 2.0},
        {"extra crit rate, crit", 50, "c", {.alonebonusCR = 15}, 2.0},
        {"unknown mode is non-crit", 50, "crit", {.alonebonusCD = 70}, 1.0},
        {"modes are case-sensitive", 50, "C", {}, 1.0},
        {"empty mode", 50, "", {}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.totalCRpercent = c.critRate;
        EXPECT_DOUBLE_EQ(hit(fix(1000), "hydro", "skill", c.mode, c.options), 1000 * 0.5 * c.crit);
    }
}

// An expectation lies between the non-crit and the crit hit and must meet them at the ends of the
// rate. A rate of 180 must give the same as 100, since the clamp stops the expectation from rising
// above a crit.
TEST_F(DamageFormula, ExpectationMeetsItsBounds) {
    const Sections sections = {BaseSectionItem(176.5, "allatk"), BaseSectionItem(20, "allEM")};
    v.totalCDpercent = 188.3;
    v.cryoDMGpercent = 46.6;
    v.cryoresmultiplier = 0.9;
    v.totalCRpercent = 100;
    EXPECT_DOUBLE_EQ(hit(sections, "cryo", "charged", "exp"),
                     hit(sections, "cryo", "charged", "c"));
    v.totalCRpercent = 180;
    EXPECT_DOUBLE_EQ(hit(sections, "cryo", "charged", "exp"),
                     hit(sections, "cryo", "charged", "c"));
    v.totalCRpercent = 0;
    EXPECT_EQ(hit(sections, "cryo", "charged", "exp"), hit(sections, "cryo", "charged", "nc"));
}

// The weapon adds 6 to the crit rate of bursts at r1 and 12 at r5: 56 % gives 1.56 and 62 % gives
// 1.62. At 98 the sum of 104 is clamped to 100, which gives 2.0. Skills and normal attacks keep
// the plain rate.
TEST_F(DamageFormula, CatchRaisesBurstCritRate) {
    struct Case {
        std::int64_t refinement;
        double critRate;
        const char* kind;
        const char* mode;
        double crit;
    };
    const std::vector<Case> cases = {
        {1, 50, "burst", "exp", 1.56}, {5, 50, "burst", "exp", 1.62}, {1, 98, "burst", "exp", 2.0},
        {1, 50, "burst", "nc", 1.0},   {1, 50, "burst", "c", 2.0},    {1, 50, "skill", "exp", 1.5},
        {1, 50, "normal", "exp", 1.5},
    };
    gs.setWeaponSelect("13415");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("r") + std::to_string(c.refinement) + " " + c.kind + " " + c.mode);
        gs.setWeaponRef(c.refinement);
        v.totalCRpercent = c.critRate;
        // Electro hits can take aggravate's flat amount; ignorereaction leaves it out, so the base
        // stays 1000.
        EXPECT_DOUBLE_EQ(hit(fix(1000), "electro", c.kind, c.mode, {.ignorereaction = true}),
                         1000 * 0.5 * c.crit);
    }
}

TEST_F(DamageFormula, ComparisonWordsChangeOneTermEach) {
    const Sections atk = {BaseSectionItem(100, "allatk")};
    const Sections em = {BaseSectionItem(100, "allEM")};
    const Sections def = {BaseSectionItem(100, "alldef")};
    struct Case {
        const char* word;
        const Sections* sections;
        const char* mode;
        double expected;
    };
    // atk10 adds 10 % of the base ATK of 800, not of the total: 2080 x 0.5 = 1040. cr39 raises the
    // rate to 53.9 and cd78 the crit damage to 107.8, and as an expectation both give 1.539. atk10
    // does nothing for a DEF section, and cr10 nothing for a non-crit hit. A word that is not
    // known leaves the hit as it is.
    const std::vector<Case> cases = {
        {"atk10", &atk, "nc", (2000 + 80) * 0.5},
        {"atk58", &atk, "nc", (2000 + 800 * 5.8 / 100) * 0.5},
        {"atk10", &def, "nc", 1000 * 0.5},
        {"atk10", &atk, "c", (2000 + 80) * 0.5 * 2},
        {"cr10", &atk, "exp", 2000 * 0.5 * 1.6},
        {"cr39", &atk, "exp", 2000 * 0.5 * 1.539},
        {"cr10", &atk, "c", 2000 * 0.5 * 2},
        {"cr10", &atk, "nc", 2000 * 0.5},
        {"cd10", &atk, "exp", 2000 * 0.5 * 1.55},
        {"cd78", &atk, "exp", 2000 * 0.5 * 1.539},
        {"cd10", &atk, "c", 2000 * 0.5 * 2},
        {"dmg10", &atk, "nc", 2000 * 1.1 * 0.5},
        {"dmg10", &atk, "exp", 2000 * 1.1 * 0.5 * 1.5},
        {"dmg10", &atk, "c", 2000 * 1.1 * 0.5 * 2},
        {"em100", &em, "nc", 300 * 0.5},
        {"em23", &em, "nc", 223 * 0.5},
        {"em100", &atk, "nc", 2000 * 0.5},
        {"", &atk, "exp", 2000 * 0.5 * 1.5},
        {"ATK10", &atk, "nc", 2000 * 0.5},
        {"cr", &atk, "exp", 2000 * 0.5 * 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.word + "' " + c.mode);
        EXPECT_DOUBLE_EQ(hit(*c.sections, "anemo", "plunge", c.mode, {.bonusstring = c.word}),
                         c.expected);
    }
}

TEST_F(DamageFormula, BonusFactorSumsEveryBonus) {
    v.cryoDMGpercent = 46.6;
    v.chargedatkDMGpercent = 20;
    v.allDMGpercent = 15;
    struct Case {
        const char* name;
        std::vector<double> bonuses;
        const char* word;
        double factor;
    };
    // The shares are added, not multiplied: 1 + 0.466 + 0.2 + 0.15 = 1.816. Bonuses in the list
    // are percentages and dmg10 joins the same sum: 1.816 + 0.2 + 0.1 = 2.116. A negative one
    // lowers it, 1.816 - 0.3 = 1.516.
    const std::vector<Case> cases = {
        {"element, kind and every hit", {}, "", 1.816},
        {"extra bonuses of the hit", {20, 12.5}, "", 2.141},
        {"an extra bonus can be negative", {-30}, "", 1.516},
        {"dmg10 adds 0.1", {20}, "dmg10", 2.116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* mode : {"nc", "exp", "c"}) {
            const double crit = std::string(mode) == "nc" ? 1.0 : mode[0] == 'e' ? 1.5 : 2.0;
            EXPECT_DOUBLE_EQ(
                hit(fix(1000), "cryo", "charged", mode, {.bonusstring = c.word}, c.bonuses),
                1000 * c.factor * 0.5 * crit);
        }
    }
}

TEST_F(DamageFormula, DefFactor) {
    struct Case {
        std::int64_t level;
        std::int64_t enemyLevel;
        std::int64_t reduction;
        double ignoreDef;
        double factor;
    };
    // The factor is own / (own + enemy), with own = level + 100 and enemy = (enemy level + 100) x
    // (1 - reduction) x (1 - ignored share). For level 80 against 100 with 30 and 60: 200 x 0.7 x
    // 0.4 = 56, so 180 / 236. Without the lower bound of 0, ignoring 150 would make the enemy term
    // -95 and the factor 2.
    const std::vector<Case> cases = {
        {90, 90, 0, 0, 0.5},
        {90, 100, 0, 0, 190.0 / 390.0},
        {80, 90, 0, 0, 180.0 / 370.0},
        {90, 90, 50, 0, 190.0 / 285.0},
        {90, 90, 0, 60, 190.0 / 266.0},
        {80, 100, 30, 60, 180.0 / 236.0},
        {90, 90, 100, 0, 1.0},
        {90, 90, 0, 100, 1.0},
        {90, 90, 100, -50, 1.0},
        // Ignoring more than all of the enemy's DEF leaves none, not a negative amount.
        {90, 90, 0, 150, 1.0},
        {90, 90, 60, 250, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "L" << c.level << " N" << c.enemyLevel << " S"
                                        << c.reduction << " I" << c.ignoreDef);
        gs.setLevel(c.level);
        gs.setEnemyLevel(c.enemyLevel);
        v.enemydefreduction = c.reduction;
        EXPECT_DOUBLE_EQ(hit(fix(1000), "pyro", "other", "nc", {.ignoreDef = c.ignoreDef}),
                         1000 * c.factor);
    }
    gs.setLevel(90);
    gs.setEnemyLevel(90);
    // The loop leaves the last row's reduction of 60 behind. With it cleared, ignoreDef alone
    // brings the enemy term to 0, and 190 / 190 is exactly 1, so plain equality holds.
    v.enemydefreduction = 0;
    EXPECT_EQ(hit(fix(1000), "pyro", "other", "nc", {.ignoreDef = 100}), 1000.0);
    v.enemydefreduction = 100;
    EXPECT_EQ(hit(fix(1000), "pyro", "other", "nc"), 1000.0);
}

TEST_F(DamageFormula, WholeHitMultipliesEveryFactor) {
    // A charged Cryo hit of two sections with team, weapon and set terms all at once.
    gs.setLevel(90);
    gs.setEnemyLevel(100);
    gs.setWeaponSelect("12510");
    gs.setWeaponRef(2);
    v.shenheepressOn = true;
    v.echo4On = true;  // Normal Attacks only: must not show here.
    v.cryoDMGpercent = 46.6;
    v.chargedatkDMGpercent = 15;
    v.allDMGpercent = 10;
    v.cryoresmultiplier = 0.9;
    v.enemydefreduction = 20;
    v.totalCRpercent = 70;
    v.totalCDpercent = 150;
    const Sections sections = {BaseSectionItem(223.2, "allatk"), BaseSectionItem(50, "alldef")};
    // Shenhe gives 1972.35, half of 1000 DEF 500, 223.2 % of 2000 ATK 4464 and Redhorn r2 500,
    // together 7436.35.
    const double flat = 2700 * 73.05 / 100 + 1000 * 50 / 100.0 + 223.2 / 100 * 2000 + 500;
    const double bonus = 1 + 0.466 + 0.15 + 0.1 + 0.2;
    // Reduction and ignored DEF multiply: 200 x 0.8 x 0.7 = 112, so the factor is 190 / 302.
    const double def = 190.0 / (0.8 * 200 * (1 - 0.3) + 190);
    const double crit = 1 + (150 + 20) / 100.0 * 70 / 100;
    EXPECT_DOUBLE_EQ(
        hit(sections, "cryo", "charged", "exp", {.alonebonusCD = 20, .ignoreDef = 30}, {20}),
        flat * bonus * def * 0.9 * crit);
}

// Uses the global variables and program::state() instead of the fixture's v and gs. The expected
// numbers hold no weapon term, so the weapon selected in the program must add nothing to a Pyro
// skill.
TEST_F(DamageFormula, WordsOverloadReadsTheProgramsBuild) {
    const GlobalState& program = program::state();
    const double level = static_cast<double>(program.level());
    const double def = (level + 100) / (static_cast<double>(program.enemyLevel()) + 200 + level);
    variables = Variables{};
    variables.totalatk = 1800;
    variables.totalCRpercent = 60;
    variables.totalCDpercent = 120;
    variables.pyroDMGpercent = 46.6;
    variables.pyroresmultiplier = 0.9;
    // Flat 1800 + 300 = 2100, bonus 1 + 0.466 + 0.1 = 1.566 and crit 1 + 1.2 x 0.6 = 1.72. The
    // crit case adds 30 to the 120, which gives 2.5.
    const Sections sections = {BaseSectionItem(100, "allatk"), BaseSectionItem(300, "fix")};
    const std::vector<double> bonuses = {10};
    EXPECT_DOUBLE_EQ(
        helper::calcDMG(variables, program::state(), sections, bonuses, "pyro", "skill", "exp"),
        2100 * 1.566 * def * 0.9 * 1.72);
    EXPECT_DOUBLE_EQ(helper::calcDMG(variables, program::state(), sections, bonuses, "pyro",
                                     "skill", "c", {.alonebonusCD = 30}),
                     2100 * 1.566 * def * 0.9 * 2.5);
    EXPECT_EQ(helper::calcDMG(variables, program::state(), sections, bonuses, "diy", "skill", "c"),
              0.0);
    // The globals outlive this test, so the values set above are dropped before others read them.
    variables = Variables{};
}

// Words are matched whole and by case: "em" and "EM100" name no bonus and give none. An unmatched
// element word gives diy, the same value as the word "diy" itself, so a caller cannot tell the two
// apart.
TEST(DamageWords, EveryWordOfTheFormula) {
    const std::vector<std::pair<std::string_view, ElementType>> elements = {
        {"pyro", ElementType::fire},        {"hydro", ElementType::water},
        {"electro", ElementType::electric}, {"cryo", ElementType::ice},
        {"anemo", ElementType::wind},       {"geo", ElementType::rock},
        {"dendro", ElementType::grass},     {"physical", ElementType::physical},
        {"diy", ElementType::diy},          {"fire", ElementType::diy},
    };
    for (const auto& [word, element] : elements) {
        EXPECT_EQ(helper::damageElementFromWord(word), element) << word;
    }
    using helper::BonusWord;
    const std::vector<std::pair<std::string_view, BonusWord>> words = {
        {"atk10", BonusWord::atk10}, {"atk58", BonusWord::atk58}, {"cr10", BonusWord::cr10},
        {"cr39", BonusWord::cr39},   {"cd10", BonusWord::cd10},   {"cd78", BonusWord::cd78},
        {"dmg10", BonusWord::dmg10}, {"em100", BonusWord::em100}, {"em23", BonusWord::em23},
        {"", BonusWord::none},       {"em", BonusWord::none},     {"EM100", BonusWord::none},
    };
    for (const auto& [text, word] : words) {
        EXPECT_EQ(helper::bonusWordFromText(text), word) << text;
    }
}

TEST(BaseSectionItem, KeepsRatioAsARealAndTheKeyAsGiven) {
    const BaseSectionItem whole(150, "allatk");
    EXPECT_EQ(whole.ratio(), 150.0);
    EXPECT_EQ(whole.type(), "allatk");
    EXPECT_EQ(whole.stat(), SectionStat::allatk);

    // An unknown key is kept as text while its stat becomes other; in a hit such a section adds 0.
    const BaseSectionItem unknown(12.5, "allATK");
    EXPECT_EQ(unknown.type(), "allATK");
    EXPECT_EQ(unknown.stat(), SectionStat::other);

    for (SectionStat stat : {SectionStat::allatk, SectionStat::alldef, SectionStat::allHP,
                             SectionStat::allEM, SectionStat::fix}) {
        const BaseSectionItem made(1, stat);
        EXPECT_EQ(helper::sectionStatFromKey(made.type()), stat) << made.type();
    }
    EXPECT_EQ(BaseSectionItem(1, "allHP").stat(), SectionStat::allHP);
    EXPECT_EQ(BaseSectionItem(1, "allEM").stat(), SectionStat::allEM);
}

TEST(BarWidth, ValueOverFiftyTimesScaleOverTen) {
    struct Case {
        double value;
        std::int64_t scale;
        double width;
    };
    // The width is value / 50 x scale / 10, so 1234.5 at scale 7 is 24.69 x 0.7 = 17.283. Negative
    // values and NaN give 0. Ordered comparisons with NaN are false, so a check for value < 0
    // alone would let it through.
    const std::vector<Case> cases = {
        {5000, 10, 100},     {5000, 20, 200},
        {10000, 10, 200},    {10000, 1, 20},
        {1234.5, 7, 17.283}, {0, 10, 0},
        {-500, 10, 0},       {std::numeric_limits<double>::quiet_NaN(), 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(helper::barWidth(c.value, c.scale), c.width)
            << c.value << " at scale " << c.scale;
    }
}

}  // namespace
