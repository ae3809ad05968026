// The Basic breakdown panel evaluated on a build after a real calculation pass: the items and
// bars of its six sections, the artifact rows, the bonuses of weapons, sets, characters and team
// buffs, tables read at the nearest key, and the sections shown only with a bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/components/breakdown/breakdown_model.h"
#include "core/game/material_palette.h"
#include "core/pass/buildcalc.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"
#include "support/pass_fixture.h"

namespace {

using namespace breakdown;

// Fixture shared by the tests here. The state sits in two places: the global variables, which hold
// the flags, stacks and totals, and the member gs, which holds the character, weapon and
// artifacts. A test changes one or both, runs the pass where it needs fresh totals, then reads a
// section back as legend items and bars.
class BasicPanel : public ::testing::Test {
  public:
    static void SetUpTestSuite() { test_support::usePackagedCatalogs(); }
    void SetUp() override {
        // Several tests call SetUp again inside a loop over cases. That clears variables and goes
        // back to the default character, but gs is the same object throughout, so weapon and
        // artifact choices survive until minimalBuild or the case replaces them.
        variables = Variables{};
        use("10000037");
    }
    // variables outlives the fixture, so flags left on here would leak into the next test.
    void TearDown() override { variables = Variables{}; }

    // The character id is kept in both variables and gs. Change it through this helper, or the two
    // can name different characters.
    void use(const std::string& id) {
        variables.currentcharacter = id;
        gs.setCurrentCharacter(id);
    }
    // Equips a weapon at a refinement, 1 unless given. weaponstatcontrol receives variables and
    // may change them, so callers set the weapon's chips and stacks after this call.
    void useWeapon(const std::string& id, std::int64_t refinement = 1) {
        buildcalc::weaponstatcontrol(id, variables);
        gs.setWeaponRef(refinement);
        gs.setWeaponSelect(id);
    }
    // Ganyu with a custom bow, no ATK % or HP % main stats and no set: nothing but the bases, the
    // plume and the flower.
    void minimalBuild() {
        useWeapon("bow");
        gs.setArtifactMainAttr(ArtifactType::sands, ArtifactAttr::em);
        // An empty set id stands for no set. The blizzard flags live in variables and not in gs,
        // so they are cleared separately below.
        gs.setArtifactSetA("");
        gs.setArtifactSetB("");
        variables.blizzard2On = false;
        variables.blizzard4cryoOn = false;
        variables.blizzard4frozenOn = false;
        // Brings the totals in variables into line with the choices above before a test reads
        // them.
        recalculate();
    }
    // Runs the pass by hand. Tests that write to variables directly need it, because a plain field
    // assignment does not go through gs and its callback.
    void recalculate() { buildcalc::buildcalc(gs, variables); }

    // Evaluates the whole panel afresh on each call and returns a copy of one section, so it
    // reflects the state at that moment, including values written to variables since the last
    // pass. It does not run the pass itself.
    EvaluatedSection section(const std::string& key, const std::string& language = "en") const {
        for (const EvaluatedSection& s :
             evaluatePanel(basicAttributePanel(), {variables, gs}, language).sections) {
            if (s.key == key) return s;
        }
        // An unknown key throws and so fails the test, where an empty section could be mistaken
        // for a hidden one.
        throw std::out_of_range(key);
    }

    // The callback given to gs runs the pass over gs and the global variables. It captures this,
    // so the callback must not outlive the fixture.
    GlobalState gs{[this] { buildcalc::buildcalc(gs, variables); }};
};

// Finds a legend item by its full key, such as "atk/a3mainpct", or returns null where the row is
// not shown. The pointer points into the section passed in: keep that section in a local while the
// pointer is used, or finish with it in the same expression when passing section(...) directly.
const LegendItem* item(const EvaluatedSection& s, const std::string& rowId) {
    for (const LegendItem& i : s.legend) {
        if (i.key == s.key + "/" + rowId) return &i;
    }
    return nullptr;
}

// Bars carry an extra part in the key, as in "atk/bar/a3mainpct". The result points into the
// section and has the same lifetime limit as that of item.
const BarItem* bar(const EvaluatedSection& s, const std::string& rowId) {
    for (const BarItem& b : s.bars) {
        if (b.key == s.key + "/bar/" + rowId) return &b;
    }
    return nullptr;
}

std::string label(const LegendItem& i) {
    return row_values::labelString(i.label);
}

// Flattens the legend into "label value" strings in display order, such as "a2 311.0", so that one
// comparison checks rows, order and number format together.
std::vector<std::string> shown(const EvaluatedSection& s) {
    std::vector<std::string> items;
    for (const LegendItem& i : s.legend) items.push_back(label(i) + " " + i.valueText);
    return items;
}

// Returns "(none)" for a hidden header, which keeps it distinct from a header that is shown with
// empty text.
std::string header(const EvaluatedSection& s) {
    return s.headerShown ? row_values::labelString(s.header) : std::string("(none)");
}

// ---------------------------------------------------------------------------------------------
// Panel, headers and the minimal build

TEST_F(BasicPanel, MinimalBuildShowsOnlyTheBasesThePlumeAndTheFlower) {
    minimalBuild();
    const EvaluatedSection atk = section("atk");
    const std::string level = std::to_string(gs.getCharacterBaseAtk());
    EXPECT_EQ(shown(atk), (std::vector<std::string>{"level " + level, "weapon 0", "a2 311.0"}));
    // Four bars against three legend items: the weapon's percent bar stays in the list at width 0
    // although it has no item.
    ASSERT_EQ(atk.bars.size(), 4u);
    // ATK bars are drawn at value / 7, so the plume's 311 gives a width of about 44.4.
    EXPECT_NEAR(atk.bars[0].width, static_cast<double>(variables.charbasicatk) / 7, 1e-9);
    EXPECT_NEAR(atk.bars[2].width, 311.0 / 7, 1e-9);
    EXPECT_EQ(atk.bars[3].key, "atk/bar/weaponpct");
    EXPECT_DOUBLE_EQ(atk.bars[3].width, 0);
    EXPECT_EQ(atk.bars[3].colour, material::green.primary);

    const EvaluatedSection hp = section("hp");
    EXPECT_EQ(shown(hp), (std::vector<std::string>{"level " + std::to_string(variables.basichp),
                                                   "a1 4780.0"}));
    ASSERT_EQ(hp.bars.size(), 2u);
    // HP bars use a divisor of 75 where ATK uses 7; the flower's 4780 gives about 63.7.
    EXPECT_NEAR(hp.bars[1].width, 4780.0 / 75, 1e-9);

    const EvaluatedSection def = section("def");
    EXPECT_EQ(shown(def),
              (std::vector<std::string>{"level " + std::to_string(variables.basicdef)}));
    EXPECT_EQ(def.bars.size(), 1u);

    EXPECT_EQ(shown(section("er")), (std::vector<std::string>{"baseER% 100.0"}));
    EXPECT_EQ(header(section("er")), "Energy Recharge:100.0% + 0.0% = 100.0%");
    // With no bonus the shield and healing sections are still found by key; it is their header
    // that is hidden.
    EXPECT_EQ(header(section("shield")), "(none)");
    EXPECT_EQ(header(section("healing")), "(none)");
}

TEST_F(BasicPanel, HeadersJoinBaseBonusAndTotal) {
    minimalBuild();
    // The totals are written straight into variables with no pass afterwards, since a pass would
    // compute its own. The headers must therefore print these fields as they stand.
    variables.basicatk = 500;
    variables.bonusatk = 250.5;
    variables.totalatk = 750.5;
    variables.basichp = 15552;
    variables.bonushp = 4780;
    variables.totalhp = 20332;
    variables.basicdef = 700;
    variables.bonusdef = 12.25;
    variables.totaldef = 712.25;
    EXPECT_EQ(header(section("atk")), "ATK:500 + 250.5 = 750.5");
    EXPECT_EQ(header(section("hp")), "HP:15552 + 4780.0 = 20332.0");
    // 12.25 and 712.25 are exact in binary, so these ties show the rounding rule: halves go up to
    // 12.3 and 712.3, where rounding to even would give 12.2 and 712.2. The base is printed
    // without a decimal.
    EXPECT_EQ(header(section("def")), "DEF:700 + 12.3 = 712.3");
}

TEST_F(BasicPanel, TheHpSectionStandsAGapBelowAtk) {
    const EvaluatedPanel panel = evaluatePanel(basicAttributePanel(), {variables, gs}, "en");
    EXPECT_EQ(panel.titleKey, "Basic Panel");
    std::vector<std::pair<std::string, int>> gaps;
    // Compares the section order along with the gaps. All six sections are listed even when shield
    // and healing have no header to show.
    for (const EvaluatedSection& s : panel.sections) gaps.emplace_back(s.key, s.gapBefore);
    EXPECT_EQ(gaps,
              (std::vector<std::pair<std::string, int>>{
                  {"atk", 0}, {"hp", 10}, {"def", 0}, {"er", 0}, {"shield", 0}, {"healing", 0}}));
}

// ---------------------------------------------------------------------------------------------
// Artifact rows

TEST_F(BasicPanel, ASubStatShowsWhileSwitchedOnWhateverItsValue) {
    // One sub stat on one piece. The percent rows for ATK, HP and DEF carry their percentage in
    // the label, while flat and Energy Recharge rows show the piece alone.
    struct Case {
        std::string section;
        ArtifactType piece;
        ArtifactAttr attr;
        std::string row;
        std::string label;  // at the value 0
    };
    for (const Case& c : std::vector<Case>{
             {"atk", ArtifactType::flower, ArtifactAttr::atkPercent, "a1subpct", "a1%(0.0)"},
             {"atk", ArtifactType::goblet, ArtifactAttr::atk, "a4sub", "a4"},
             {"hp", ArtifactType::plume, ArtifactAttr::hpPercent, "a2subpct", "a2%(0.0)"},
             {"hp", ArtifactType::circlet, ArtifactAttr::hp, "a5sub", "a5"},
             {"def", ArtifactType::sands, ArtifactAttr::defPercent, "a3subpct", "a3%(0.0)"},
             {"def", ArtifactType::plume, ArtifactAttr::def, "a2sub", "a2"},
             {"er", ArtifactType::flower, ArtifactAttr::erPercent, "a1sub", "a1%"},
         }) {
        SetUp();
        minimalBuild();
        // Value 0 while switched on: the item and its bar must still be there, the bar at width 0.
        test_support::setSubStat(gs, c.piece, c.attr, 0);
        const EvaluatedSection on = section(c.section);
        ASSERT_NE(item(on, c.row), nullptr) << c.row;
        EXPECT_EQ(label(*item(on, c.row)), c.label);
        EXPECT_EQ(item(on, c.row)->valueText, "0.0");
        ASSERT_NE(bar(on, c.row), nullptr) << c.row;
        EXPECT_DOUBLE_EQ(bar(on, c.row)->width, 0);

        // The opposite case: a value of 12.5 with the switch off. Because the value is not zero, a
        // row hidden merely for being zero could not pass both halves.
        gs.setArtifactAttrValue(c.piece, c.attr, 12.5);
        gs.setArtifactAttrOn(c.piece, c.attr, false);
        const EvaluatedSection off = section(c.section);
        EXPECT_EQ(item(off, c.row), nullptr) << c.row << " switched off";
        EXPECT_EQ(bar(off, c.row), nullptr) << c.row << " switched off";
    }
}

TEST_F(BasicPanel, PercentRowsShowTheirShareOfTheLiveBase) {
    minimalBuild();
    gs.setArtifactMainAttr(ArtifactType::sands, ArtifactAttr::atkPercent);
    gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::hpPercent);
    gs.setArtifactMainAttr(ArtifactType::circlet, ArtifactAttr::defPercent);
    test_support::setSubStat(gs, ArtifactType::plume, ArtifactAttr::atkPercent, 5.8);
    // The base is taken from the gs getters, character plus weapon, and not from
    // variables.basicatk. The artifact percent rows follow this base, which leaves out a manual
    // base ATK.
    const double g = static_cast<double>(gs.getCharacterBaseAtk() + gs.getWeaponAtk());
    const double h = static_cast<double>(gs.getCharacterBaseHp());
    const double e = static_cast<double>(gs.getCharacterBaseDef());

    const EvaluatedSection atk = section("atk");
    ASSERT_NE(item(atk, "a3mainpct"), nullptr);
    EXPECT_EQ(label(*item(atk, "a3mainpct")), "a3%(46.6)");
    // The label holds the percentage and the value holds the points it yields: on a base of 300,
    // 46.6 % would be 139.8.
    EXPECT_DOUBLE_EQ(item(atk, "a3mainpct")->value, 46.6 * g / 100);
    EXPECT_EQ(item(atk, "a3mainpct")->colour, material::blueGrey.primary);
    EXPECT_EQ(label(*item(atk, "a2subpct")), "a2%(5.8)");
    EXPECT_EQ(item(atk, "a2subpct")->colour, material::pink[700]);
    EXPECT_EQ(label(*item(section("hp"), "a4mainpct")), "a4%(46.6)");
    EXPECT_DOUBLE_EQ(item(section("hp"), "a4mainpct")->value, 46.6 * h / 100);
    EXPECT_EQ(label(*item(section("def"), "a5mainpct")), "a5%(58.3)");
    EXPECT_DOUBLE_EQ(item(section("def"), "a5mainpct")->value, 58.3 * e / 100);
    // The goblet's main stat must appear in the HP section and leave no row in the ATK section.
    EXPECT_EQ(item(section("atk"), "a4mainpct"), nullptr) << "the goblet holds HP %";
}

TEST_F(BasicPanel, ManualBaseAtkRaisesTheBonusRowsButNotTheArtifactRows) {
    minimalBuild();
    gs.setArtifactMainAttr(ArtifactType::sands, ArtifactAttr::atkPercent);
    variables.pyro2On = true;
    recalculate();
    // Copies the section before the manual base is switched on, since the next pass changes the
    // state that it was read from.
    const EvaluatedSection before = section("atk");
    variables.manualbasicatkOn = true;
    variables.manualbasicatk = 200;
    recalculate();
    const EvaluatedSection after = section("atk");
    EXPECT_EQ(item(after, "a3mainpct")->valueText, item(before, "a3mainpct")->valueText);
    // The pyro row is 25 % of variables.basicatk, which includes the manual base, so 200 more base
    // ATK adds 50. The a3 row above stays the same because it reads the base from gs.
    EXPECT_DOUBLE_EQ(item(after, "pyro2")->value, item(before, "pyro2")->value + 50);
    ASSERT_NE(item(after, "manualbasicatk"), nullptr);
    EXPECT_EQ(label(*item(after, "manualbasicatk")), "Basic ATK");
    EXPECT_EQ(item(after, "manualbasicatk")->valueText, "200");
    EXPECT_EQ(item(after, "manualbasicatk")->colour, material::pink[900]);
}

// ---------------------------------------------------------------------------------------------
// ATK bonuses

struct AtkCase {
    std::string what;
    std::function<void(BasicPanel&)> set;
    std::string row;
    std::string label;  // "" where the row is not shown
    std::string value;
    double percentOfBase = -1;  // the value as a percentage of B, where the case names one
};

TEST_F(BasicPanel, AtkBonusesShowWhatThePassAdds) {
    // Builds a setter that equips the weapon first and then runs the optional extra step, so
    // stacks and shield flags set by a case are written after useWeapon.
    auto weapon = [](std::string id, std::int64_t r, std::function<void()> more = {}) {
        return [id, r, more](BasicPanel& t) {
            t.useWeapon(id, r);
            if (more) more();
        };
    };
    // Both refinements are set whichever chips are on. Elegy alone must then read 20 % although
    // the other refinement is 5, and with both on the shared row takes the larger 40 % and not the
    // sum of 60 %.
    auto millennial = [](bool elegy, bool freedom) {
        return [elegy, freedom](BasicPanel&) {
            variables.elegyfortheendbuffOn = elegy;
            variables.elegyfortheendref = 1;
            variables.freedomswornbuffOn = freedom;
            variables.freedomswornref = 5;
        };
    };
    // Polar Star shows why stacks are looked up and not multiplied: 3 stacks give 30 % but 4 give
    // 48 %. The First Great Magic is linear at refinement 1, with 16, 32 and 48 %.
    const std::vector<AtkCase> cases{
        {"Polar Star, 4 stacks", weapon("15507", 1, [] { variables.polarstarstack = 4; }),
         "polarstar", "Polar Star%(48.0)", "", 48},
        {"Polar Star, 3 stacks", weapon("15507", 1, [] { variables.polarstarstack = 3; }),
         "polarstar", "Polar Star%(30.0)", "", 30},
        {"Polar Star, no stack", weapon("15507", 1, [] { variables.polarstarstack = 0; }),
         "polarstar", "", ""},
        {"Unforged, no stack", weapon("12504", 1, [] { variables.unforgedstack = 0; }), "unforged",
         "", ""},
        {"Unforged, 5 stacks and shield",
         weapon("12504", 1,
                [] {
                    variables.unforgedstack = 5;
                    variables.unforgedshieldOn = true;
                }),
         "unforged", "Golden Majesty%(40.0)", "", 40},
        {"Memory of Dust, 5 stacks and shield",
         weapon("14504", 1,
                [] {
                    // Memory of Dust shares the stack field, the shield flag and the row id of The
                    // Unforged, so a change to one affects both weapons.
                    variables.unforgedstack = 5;
                    variables.unforgedshieldOn = true;
                }),
         "unforged", "Golden Majesty%(40.0)", "", 40},
        {"Vortex Vanquisher, no stack", weapon("13504", 1, [] { variables.vortexstack = 0; }),
         "vortex", "", ""},
        {"Vortex Vanquisher, 5 stacks and shield",
         weapon("13504", 1,
                [] {
                    variables.vortexstack = 5;
                    variables.vortexshieldOn = true;
                }),
         "vortex", "Golden Majesty%(40.0)", "", 40},
        {"Elegy alone", millennial(true, false), "millennialmovement", "Elegy for the End%(20)", "",
         20},
        {"Freedom-Sworn alone", millennial(false, true), "millennialmovement", "Freedom-Sworn%(40)",
         "", 40},
        {"both chips", millennial(true, true), "millennialmovement", "Millennial Movement%(40)", "",
         40},
        {"Nymph 4 at no stack",
         [](BasicPanel&) {
             // Nymph 4 keeps its row at no stack and shows 0, unlike Pale Flame 4 and Blackcliff
             // below, whose rows disappear.
             variables.nymph4On = true;
             variables.nymphstack = 0;
         },
         "nymph4", "Nymph4%(0)", "0.0", 0},
        {"Nymph 4 at 2 stacks",
         [](BasicPanel&) {
             variables.nymph4On = true;
             variables.nymphstack = 2;
         },
         "nymph4", "Nymph4%(16)", "", 16},
        {"Pale Flame 4 at no stack",
         [](BasicPanel&) {
             variables.pale4On = true;
             variables.palestack = 0;
         },
         "pale4", "", ""},
        {"Blackcliff at no stack",
         [](BasicPanel&) {
             variables.blackclifflongswordOn = true;
             variables.blackclifflongswordstack = 0;
         },
         "blackcliff", "", ""},
        {"First Great Magic, 1 stack",
         weapon("15512", 1, [] { variables.thefirstgreatmagicstack = 1; }), "thefirstgreatmagic",
         "The First Great Magic", "", 16},
        {"First Great Magic, 2 stacks",
         weapon("15512", 1, [] { variables.thefirstgreatmagicstack = 2; }), "thefirstgreatmagic",
         "The First Great Magic", "", 32},
        {"First Great Magic, 3 stacks",
         weapon("15512", 1, [] { variables.thefirstgreatmagicstack = 3; }), "thefirstgreatmagic",
         "The First Great Magic", "", 48},
        {"First Great Magic, no stack",
         weapon("15512", 1, [] { variables.thefirstgreatmagicstack = 0; }), "thefirstgreatmagic",
         "", ""},
        {"Bennet C1 at burst level 10",
         [](BasicPanel&) {
             // The bonus comes from Bennet's own base ATK of 500 and not from the panel
             // character's, so the case fixes the text: 604.0 is 120.8 % of 500.
             variables.bennetqOn = true;
             variables.bennetc1On = true;
             variables.bennetbasicatk = 500;
             variables.bennetqlv = 10;
         },
         "bennet", "Bennet(burst)", "604.0"},
        {"Bennet below the table reads level 1",
         [](BasicPanel&) {
             // Level 0 lies below the table and takes the nearest key, level 1: 280.0 is 56 % of
             // 500. The constellation flag is off here, unlike in the case above.
             variables.bennetqOn = true;
             variables.bennetbasicatk = 500;
             variables.bennetqlv = 0;
         },
         "bennet", "Bennet(burst)", "280.0"},
        {"Kujo above the table reads level 15",
         [](BasicPanel&) {
             // Level 40 falls back to the last key, 15, where 1000 base ATK gives 1020.3, or
             // 102.03 %.
             variables.kujoeOn = true;
             variables.kujobasicatk = 1000;
             variables.kujoelv = 40;
         },
         "kujo", "Kujo(skill)", "1020.3"},
        {"manual ATK %",
         [](BasicPanel&) {
             variables.manualatkpercentOn = true;
             variables.manualatkpercent = 12;
         },
         "manualatkpercent", "Manual:ATK%(12)", "", 12},
        {"Eagle Spear, 6 stacks at R5",
         weapon("13505", 5,
                [] {
                    // The label names the share of one stack, 6.0 %, while the value counts all
                    // six: 6 x 6 = 36 % of the base.
                    variables.primordialjadewingedspearOn = true;
                    variables.primordialjadewingedspearstack = 6;
                }),
         "primordialjadewingedspear", "Eagle Spear of Justice%(6.0)", "", 36},
    };
    for (const AtkCase& c : cases) {
        // Each case starts from cleared variables and the minimal build, which also puts the
        // custom bow back after a case that equipped another weapon. The case's own changes come
        // next and the pass last, so that it sees them.
        SetUp();
        minimalBuild();
        c.set(*this);
        recalculate();
        const EvaluatedSection atk = section("atk");
        const LegendItem* found = item(atk, c.row);
        // A bonus that is not shown must lose its bar as well as its item.
        if (c.label.empty()) {
            EXPECT_EQ(found, nullptr) << c.what;
            EXPECT_EQ(bar(atk, c.row), nullptr) << c.what;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_EQ(label(*found), c.label) << c.what;
        if (!c.value.empty()) {
            EXPECT_EQ(found->valueText, c.value) << c.what;
        }
        if (c.percentOfBase >= 0) {
            // basicatk is read after the pass, so it includes the base ATK of the weapon the case
            // has equipped.
            EXPECT_DOUBLE_EQ(found->value,
                             static_cast<double>(variables.basicatk) * c.percentOfBase / 100)
                << c.what;
        }
        ASSERT_NE(bar(atk, c.row), nullptr) << c.what;
        // Bars are clamped at width 0, so a negative value would not give a negative width.
        EXPECT_NEAR(bar(atk, c.row)->width, std::max(found->value, 0.0) / 7, 1e-9) << c.what;
    }
}

TEST_F(BasicPanel, TimelessDreamGrowsWithEnergyRechargeUpToItsLimit) {
    useWeapon("13509", 1);
    variables.engulfinglightning1On = true;
    // At refinement 1 the share is 28 % of the recharge above 100 %. 200 gives 28.0, 500 would
    // give 112 and stops at 80.0, and 100 gives 0.0 with the row still shown.
    for (const auto& [er, share] :
         std::vector<std::pair<double, std::string>>{{200, "28.0"}, {500, "80.0"}, {100, "0.0"}}) {
        // The pass has to run before totalERpercent is overwritten, or it would put the build's
        // own recharge back.
        recalculate();
        variables.totalERpercent = er;  // what the pass holds for that recharge
        // Named so that the pointer from item stays valid across the checks below.
        const EvaluatedSection shownSection = section("atk");
        const LegendItem* found = item(shownSection, "engulfinglightning1");
        ASSERT_NE(found, nullptr) << er;
        EXPECT_EQ(label(*found), "Timeless Dream%(" + share + ")") << er;
        EXPECT_DOUBLE_EQ(found->value,
                         static_cast<double>(variables.basicatk) / 100 * std::stod(share))
            << er;
    }
}

TEST_F(BasicPanel, ParamitaPapilioNeverExceedsFourTimesBaseAtk) {
    use("10000046");
    variables.hutaoparamitaOn = true;
    gs.setEskillLv(20);  // above the table: its last level
    recalculate();
    // Set after the pass so that the limit is a round number: 4 x 200 = 800. 7.75 % of 40000 is
    // 3100 and is cut to 800, while 7.75 % of 10000 is 775 and stays below the limit.
    variables.basicatk = 200;
    variables.totalhp = 40000;
    EXPECT_EQ(item(section("atk"), "paramita")->valueText, "800.0");
    variables.totalhp = 10000;
    EXPECT_EQ(item(section("atk"), "paramita")->valueText, "775.0") << "7.75 % of 10000";
}

// Mended: with one chip on, the shared bar took the larger refinement of both chips.
TEST_F(BasicPanel, MillennialMovementBarTakesItsItemsValue) {
    minimalBuild();
    variables.elegyfortheendbuffOn = true;
    variables.elegyfortheendref = 1;
    // Freedom-Sworn's chip stays off. Its refinement of 5 stands for 40 %, so a bar that read it
    // would be twice as wide as the 20 % expected here.
    variables.freedomswornref = 5;
    recalculate();
    const EvaluatedSection atk = section("atk");
    const double b = static_cast<double>(variables.basicatk);
    EXPECT_DOUBLE_EQ(item(atk, "millennialmovement")->value, b * 0.2);
    EXPECT_NEAR(bar(atk, "millennialmovement")->width, b * 0.2 / 7, 1e-9);
    EXPECT_EQ(bar(atk, "millennialmovement")->colour, material::blue[600]);
}

// Mended: at no stack the item and bar showed one stack's bonus that the pass does not add.
TEST_F(BasicPanel, FirstGreatMagicWithoutStacksShowsNothingAndAddsNothing) {
    useWeapon("15512", 1);
    variables.thefirstgreatmagicstack = 1;
    recalculate();
    // Kept before the second pass overwrites bonusatk. The other bonuses of the build are equal in
    // both passes and cancel out, leaving the 16 % of one stack.
    const double withStack = variables.bonusatk;
    variables.thefirstgreatmagicstack = 0;
    recalculate();
    EXPECT_NEAR(withStack - variables.bonusatk, static_cast<double>(variables.basicatk) * 0.16,
                1e-9);
    EXPECT_EQ(item(section("atk"), "thefirstgreatmagic"), nullptr);
    EXPECT_EQ(bar(section("atk"), "thefirstgreatmagic"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// HP

TEST_F(BasicPanel, HpBonusesShowWhatThePassAdds) {
    // Unlike AtkCase, percentOfBase has no value that skips the check: a shown row is always
    // compared, and the default of 0 serves the cases whose row is hidden.
    struct Case {
        std::string what;
        std::function<void(BasicPanel&)> set;
        std::string row;
        std::string label;  // "" where the row is not shown
        double percentOfBase = 0;
    };
    auto yelan = [](std::int64_t types) {
        return [types](BasicPanel& t) {
            t.use("10000060");
            variables.yelanpartynum = types;
        };
    };
    auto ayato = [](std::int64_t stacks) {
        return [stacks](BasicPanel& t) {
            t.use("10000066");
            variables.ayatoc2On = true;
            variables.ayatonamisenstack = stacks;
        };
    };
    // Yelan's share is computed as 6 % for each type up to three, 18.0 %, and jumps to a fixed 30
    // % at four. The two forms are separate rows, and the last two Yelan cases check that they
    // never stand together. Ayato's row needs the full 3 stacks.
    for (const Case& c : std::vector<Case>{
             {"Ayato C2, 3 stacks", ayato(3), "ayatoc2", "Ayato Constellation2%(50)", 50},
             {"Ayato C2, 2 stacks", ayato(2), "ayatoc2", ""},
             {"Yelan, 1 type", yelan(1), "yelanpartynum", "Turn Control%(6.0)", 6},
             {"Yelan, 2 types", yelan(2), "yelanpartynum", "Turn Control%(12.0)", 12},
             {"Yelan, 3 types", yelan(3), "yelanpartynum", "Turn Control%(18.0)", 18},
             {"Yelan, 4 types", yelan(4), "yelanfourtypes", "Turn Control%(30)", 30},
             {"Yelan, 4 types has no computed row", yelan(4), "yelanpartynum", ""},
             {"Yelan, 3 types has no fixed row", yelan(3), "yelanfourtypes", ""},
             {"Dehya C1",
              [](BasicPanel& t) {
                  t.use("10000079");
                  variables.dehyac1On = true;
              },
              "dehyac1", "Constellation1%(20)", 20},
             {"Reed Sea without its chip",
              [](BasicPanel& t) {
                  t.useWeapon("12511");
                  variables.reedsea3On = false;
              },
              "reedsea3", ""},
             {"Reed Sea with its chip",
              [](BasicPanel& t) {
                  t.useWeapon("12511");
                  variables.reedsea3On = true;
              },
              "reedsea3", "Beacon of the Reed Sea%(32.0)", 32},
             {"manual HP % at 0",
              [](BasicPanel&) {
                  // A manual bonus follows its switch, so 0 % still gives a row and a bar of width
                  // 0.
                  variables.manualhppercentOn = true;
                  variables.manualhppercent = 0;
              },
              "manualhppercent", "Manual:HP%(0)", 0},
         }) {
        // Also restores the default character, which the Ayato, Yelan and Dehya cases replace
        // through use.
        SetUp();
        minimalBuild();
        c.set(*this);
        recalculate();
        const EvaluatedSection hp = section("hp");
        const LegendItem* found = item(hp, c.row);
        if (c.label.empty()) {
            EXPECT_EQ(found, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_EQ(label(*found), c.label) << c.what;
        const double value = static_cast<double>(variables.basichp) * c.percentOfBase / 100;
        EXPECT_DOUBLE_EQ(found->value, value) << c.what;
        EXPECT_NEAR(bar(hp, c.row)->width, value / 75, 1e-9) << c.what;
    }
    // Reed Sea without its chip adds nothing else to HP either.
    SetUp();
    minimalBuild();
    useWeapon("12511");
    variables.reedsea3On = false;
    recalculate();
    // The two items left are the character's base HP and the flower.
    EXPECT_EQ(section("hp").legend.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// DEF, Energy Recharge, shield strength and healing

TEST_F(BasicPanel, DefBonusesNeedTheirCountsAndGorouReadsTheNearestLevel) {
    minimalBuild();
    variables.husk4On = true;
    // Both chips are on but their counts are 0, which leaves the base DEF as the one row. It also
    // keeps bonusdef free of other bonuses for the Gorou comparison below.
    variables.huskstack = 0;
    variables.eulagrimheart2On = true;
    variables.eulagrimheartstack = 0;
    recalculate();
    EXPECT_EQ(shown(section("def")).size(), 1u) << "husk4 and Grimheart need a count";

    variables.goroue1On = true;
    // Levels 1, 8 and 13 check entries of the table, and 40 lies beyond it and takes the last
    // entry, 490.
    for (const auto& [level, value] : std::vector<std::pair<std::int64_t, std::string>>{
             {1, "206.0"}, {8, "330.0"}, {13, "438.0"}, {40, "490.0"}}) {
        variables.gorouelv = level;
        recalculate();
        const EvaluatedSection shownSection = section("def");
        const LegendItem* gorou = item(shownSection, "goroue1");
        ASSERT_NE(gorou, nullptr);
        EXPECT_EQ(label(*gorou), "Gorou(skill:1 geo)");
        EXPECT_EQ(gorou->valueText, value) << level;
        // Gorou's flat bonus is the sole DEF bonus at this point, so the total of the pass must
        // equal the number shown in the row.
        EXPECT_NEAR(variables.bonusdef, std::stod(value), 1e-9) << "the pass adds the same";
    }
    variables.huskstack = 2;
    recalculate();
    // Two stacks at 6 % each give 12.0 %.
    EXPECT_EQ(label(*item(section("def"), "husk4")), "husk4%(12.0)");
}

TEST_F(BasicPanel, EnergyRechargeRowsFollowRefinementAndCharacter) {
    struct Case {
        std::string weapon;
        std::int64_t refinement;
        std::string value;
    };
    variables.engulfinglightning2On = true;
    for (const Case& c : std::vector<Case>{{"13509", 1, "30"}, {"13509", 5, "50"}}) {
        useWeapon(c.weapon, c.refinement);
        // Set again after useWeapon, which passes variables to weaponstatcontrol, so the chip is
        // certainly on when the pass runs.
        variables.engulfinglightning2On = true;
        recalculate();
        const EvaluatedSection shownSection = section("er");
        const LegendItem* dream = item(shownSection, "engulfinglightning2");
        ASSERT_NE(dream, nullptr);
        EXPECT_EQ(label(*dream), "Timeless Dream");
        EXPECT_EQ(dream->valueText, c.value);
    }
    variables.keqingaristocraticdignityOn = true;
    recalculate();
    // The chip is on, but the current character is not Keqing. After use below the row appears
    // with no explicit recalculation, as its condition includes the current character.
    EXPECT_EQ(item(section("er"), "keqing"), nullptr) << "Keqing's own talent";
    use("10000042");
    EXPECT_EQ(item(section("er"), "keqing")->valueText, "15");
}

TEST_F(BasicPanel, ShieldAndHealingStandOnlyWithTheirBonus) {
    minimalBuild();
    variables.maiden4On = true;
    recalculate();
    // Maiden 4 adds to incoming healing, which does not open the section by itself. Once Maiden 2
    // opens it, both rows are shown and the header adds 15 and 20 to 35 %.
    EXPECT_FALSE(section("healing").headerShown) << "incoming healing alone";
    EXPECT_TRUE(section("healing").legend.empty());

    variables.maiden2On = true;
    recalculate();
    const EvaluatedPanel panel = evaluatePanel(basicAttributePanel(), {variables, gs}, "en");
    std::vector<std::string> keys = structureKeys(panel);
    const auto er = std::find(keys.begin(), keys.end(), "er/header");
    const auto healing = std::find(keys.begin(), keys.end(), "healing/header");
    ASSERT_NE(healing, keys.end());
    // The search covers the keys from the recharge header up to the healing header and returns
    // healing when nothing matches. Not equal therefore means found, and equal means absent: the
    // shield section is present between them without a header.
    EXPECT_NE(std::find(er, healing, "shield/noheader"), healing);
    EXPECT_EQ(std::find(er, healing, "shield/header"), healing);
    const EvaluatedSection heal = section("healing");
    EXPECT_EQ(header(heal), "Healing Bonus+Incoming Healing Bonus:15.0% + 20.0% = 35.0%");
    EXPECT_EQ(shown(heal), (std::vector<std::string>{"Maiden2 15", "Maiden4 20"}));
    // Healing bars are twice the percentage, so 20 % is 40 wide.
    EXPECT_DOUBLE_EQ(bar(heal, "maiden4")->width, 40);

    // Zhongli's shield bonus needs him and his skill.
    variables.zhonglieOn = true;
    // Three stacks at 5 % each give the 15 % expected below. The bonus is tried first with the
    // skill but another character, then with him but no skill, and last with both.
    variables.zhongliresonantwavesstack = 3;
    recalculate();
    EXPECT_FALSE(section("shield").headerShown);
    use("10000030");
    variables.zhonglieOn = false;
    recalculate();
    EXPECT_FALSE(section("shield").headerShown);
    variables.zhonglieOn = true;
    recalculate();
    const EvaluatedSection shield = section("shield");
    EXPECT_EQ(header(shield), "Shield Strength:15.0%");
    EXPECT_EQ(shown(shield), (std::vector<std::string>{"Resonant Waves 15"}));
    EXPECT_EQ(shield.bars.size(), 1u);
}

TEST_F(BasicPanel, ShieldRowsFollowRefinement) {
    for (const auto& [r, value] :
         std::vector<std::pair<std::int64_t, std::string>>{{1, "20"}, {5, "40"}}) {
        // The shield row shares the id "vortex" with the ATK row, but the section key in front
        // keeps the two apart. Its value doubles from 20 at refinement 1 to 40 at refinement 5.
        useWeapon("13504", r);
        const EvaluatedSection shownSection = section("shield");
        const LegendItem* golden = item(shownSection, "vortex");
        ASSERT_NE(golden, nullptr);
        EXPECT_EQ(label(*golden), "Golden Majesty");
        EXPECT_EQ(golden->valueText, value);
    }
}

TEST_F(BasicPanel, EverlastingMoonglowIsNamedInTheCurrentLanguage) {
    useWeapon("14506", 1);
    const auto moonglow = WeaponManager::getWeapon("14506");
    // The label is compared with the catalog's own name for each language, so the test holds no
    // translated text.
    for (const std::string language : {"ja", "zh", "en", "fr"}) {
        const EvaluatedSection shownSection = section("healing", language);
        const LegendItem* found = item(shownSection, "moonglow");
        ASSERT_NE(found, nullptr) << language;
        EXPECT_EQ(label(*found), moonglow->getName(language)) << language;
        EXPECT_EQ(found->valueText, "10.0");
    }
    // Without these two checks the loop could pass on blank names, or on one name used for all
    // languages.
    EXPECT_FALSE(moonglow->getName("ja").empty());
    EXPECT_NE(moonglow->getName("ja"), moonglow->getName("en"));
}

}  // namespace
