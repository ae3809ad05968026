// The Damageplus breakdown panel evaluated on a build after a real calculation pass: which of the
// fourteen sections show their header and rows, and what each source row shows (values, forms,
// bars, caps, places and the rows bound to a character, weapon type or element).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/components/breakdown/breakdown_model.h"
#include "core/formula/helper.h"
#include "core/game/material_palette.h"
#include "core/pass/buildcalc.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"
#include "support/breakdown_lookup.h"
#include "support/pass_fixture.h"

namespace {

using namespace breakdown;

// Section keys in the order the panel returns them; the order test compares the whole vector, so a
// moved section fails as much as a lost one.
const std::vector<std::string> kSections{"normal", "charged", "plunge",  "physical", "pyro",
                                         "hydro",  "cryo",    "electro", "anemo",    "geo",
                                         "dendro", "skill",   "burst",   "all"};
// The element keys in the same relative order as in kSections, because sectionsWith reports its
// hits in panel order and the result is compared for equality.
const std::vector<std::string> kElementSections{"pyro",  "hydro", "cryo",  "electro",
                                                "anemo", "geo",   "dendro"};

// Fixture around two pieces of state: the process-wide `variables`, which the pass reads and fills
// with totals, and its own `gs` with the selections. A test sets flags or selections, lets a pass
// run and then evaluates the panel. Tests that need a total the build would not give write it
// after the last pass.
class ElementDamagePanel : public ::testing::Test {
  public:
    static void SetUpTestSuite() { test_support::usePackagedCatalogs(); }
    // Resets `variables` and then runs a pass through use(), so totals are filled before a test
    // begins. The table tests call it again for each case; `gs` is not rebuilt by that and keeps
    // its earlier selections.
    void SetUp() override {
        variables = Variables{};
        use("10000037");
    }
    // `variables` outlives the fixture, so the defaults are put back for whatever test runs next
    // in the same process.
    void TearDown() override { variables = Variables{}; }

    // Makes `id` current as the drawer does; the setter runs the pass.
    void use(const std::string& id) {
        // Written before the setter, because the setter runs the pass at once on whatever
        // `variables` holds at that moment.
        variables.currentcharacter = id;
        gs.setCurrentCharacter(id);
    }
    // Equips a weapon in both states and leaves its passive flags set in `variables`, as the check
    // on mistsplitterreforged2On shows. Callers that want a certain stack count write it after
    // this call, so that nothing set here can replace it.
    void useWeapon(const std::string& id, std::int64_t refinement = 1) {
        buildcalc::weaponstatcontrol(id, variables);
        gs.setWeaponRef(refinement);
        gs.setWeaponSelect(id);
    }
    // No weapon passive, no set and a goblet of ATK: nothing adds to any DMG bonus.
    void bareBuild() {
        useWeapon("catalyst");
        helper::artifactstatcontrol("A", "", variables);
        helper::artifactstatcontrol("B", "", variables);
        // The default goblet puts 46.6 into the Cryo section; an ATK main stat keeps it out of the
        // element sections.
        gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::atkPercent);
    }
    // Needed after writing fields of `variables` directly: a plain assignment notifies nobody, so
    // the totals would stay as the previous pass left them.
    void recalculate() { buildcalc::buildcalc(gs, variables); }
    // Evaluates the current state without running the pass. Totals written by hand into
    // `variables` are therefore shown as they stand, which the cap tests depend on.
    EvaluatedPanel panel(const std::string& language = "en") const {
        return evaluatePanel(elementDamagePanel(), {variables, gs}, language);
    }

    // The callback given to `gs` runs the whole pass over `gs` itself. It reaches the member
    // through `this`, so it may only run once the member has been constructed.
    GlobalState gs{[this] { buildcalc::buildcalc(gs, variables); }};
};

using namespace breakdown_lookup;

// The legend as "label value" texts, keys standing for their translations.
std::vector<std::string> legend(const EvaluatedSection& s) {
    std::vector<std::string> shown;
    for (const LegendItem& i : s.legend) {
        shown.push_back(row_values::labelString(i.label) + " " + i.valueText);
    }
    return shown;
}

// The sections whose legend holds an item labelled `label`.
std::vector<std::string> sectionsWith(const EvaluatedPanel& panel, const std::string& label) {
    std::vector<std::string> found;
    for (const EvaluatedSection& s : panel.sections) {
        for (const LegendItem& i : s.legend) {
            // A section is added once per matching item, so two rows with the same label in one
            // section would list its key twice and fail an equality check.
            if (row_values::labelString(i.label) == label) found.push_back(s.key);
        }
    }
    return found;
}

// Starts from a build in which no total is raised, where all sections are returned but empty, and
// then raises two totals to see just those headers and rows appear.
TEST_F(ElementDamagePanel, SectionsShowInOrderAndTheirHeadersFollowTheirTotals) {
    bareBuild();
    const EvaluatedPanel empty = panel();
    EXPECT_EQ(empty.titleKey, "Damageplus Panel");
    EXPECT_EQ(empty.arrangement, Arrangement::flat);
    std::vector<std::string> keys;
    for (const EvaluatedSection& s : empty.sections) {
        keys.push_back(s.key);
        EXPECT_FALSE(s.headerShown) << s.key;
        EXPECT_TRUE(s.legend.empty()) << s.key;
        EXPECT_TRUE(s.bars.empty()) << s.key;
        EXPECT_EQ(s.gapAfter, 0) << s.key;
    }
    // Sections with nothing to show are still part of the result; only their header, legend and
    // bars are missing.
    EXPECT_EQ(keys, kSections);

    // Set before use(), whose pass then counts it. The character has to be a melee one, since the
    // Gladiator share is dropped for bow and catalyst characters.
    variables.gladiator4On = true;
    use("10000002");
    variables.manualDMGpercentOn = true;
    variables.manualDMGpercent = 56;
    // The manual bonus was written after the pass that use() ran, so without this one the "all"
    // total would still be 0 and its header hidden.
    recalculate();
    const EvaluatedPanel shown = panel();
    EXPECT_EQ(header(section(shown, "normal")), "Normal Attack Damage:35.0%");
    EXPECT_EQ(legend(section(shown, "normal")), std::vector<std::string>{"Gladiator 35"});
    EXPECT_EQ(header(section(shown, "all")), "Damage Bonus:56.0%");
    EXPECT_EQ(legend(section(shown, "all")), std::vector<std::string>{"Manual 56.0"});
    // Bars are twice as wide as their percentage: 56 gives 112. The same ratio holds for the
    // widths expected in the tables below.
    EXPECT_DOUBLE_EQ(bar(section(shown, "all"), "manual")->width, 112);
}

// Before the first calculation every total is still 0.0: only sections whose rows are always
// shown list their sources, without a header.
TEST(ElementDamagePanelBeforeCalculation, DefaultBuildShowsTheCryoGobletAndBlizzardOnly) {
    test_support::usePackagedCatalogs();
    variables = Variables{};
    // An empty callback keeps any setter from starting a pass, and the plain TEST avoids the
    // fixture, whose SetUp would already have filled the totals.
    const GlobalState gs{[] {}};
    const EvaluatedPanel shown = evaluatePanel(elementDamagePanel(), {variables, gs}, "en");
    for (const EvaluatedSection& s : shown.sections) {
        EXPECT_FALSE(s.headerShown) << s.key;
        // Two rows need no header here: the goblet with 46.6 and a bar of 93.2, and the Blizzard
        // set with 15 and a bar of 30.
        if (s.key == "cryo") {
            EXPECT_EQ(legend(s), (std::vector<std::string>{"a4 46.6", "Blizzard2 15"}));
            ASSERT_EQ(s.bars.size(), 2u);
            EXPECT_DOUBLE_EQ(s.bars[0].width, 93.2);
            EXPECT_EQ(s.bars[0].colour, material::purple.primary);
            EXPECT_DOUBLE_EQ(s.bars[1].width, 30);
            EXPECT_EQ(s.bars[1].colour, material::blue[300]);
        } else {
            // The bow's passives are on, but the attack kinds show their rows only with a header.
            EXPECT_TRUE(s.legend.empty()) << s.key << ": " << testing::PrintToString(legend(s));
        }
    }
    // There is no fixture to do this here, so the shared state is reset by hand.
    variables = Variables{};
}

// One flag feeds two sections with opposite signs: 40 for normal attacks and -10 for charged ones.
// As bareBuild leaves no other charged source, the charged total itself goes below zero, and a
// header must still appear because it depends on a non-zero total, not a positive one.
TEST_F(ElementDamagePanel, RapidFiringAloneMakesTheChargedTotalNegative) {
    bareBuild();
    variables.rustOn = true;
    recalculate();
    const EvaluatedPanel shown = panel();
    const EvaluatedSection& charged = section(shown, "charged");
    EXPECT_EQ(header(charged), "Charged Attack Damage:-10.0%");
    EXPECT_EQ(legend(charged), std::vector<std::string>{"Rapid Firing -10"});
    // A negative share keeps its legend item but gets no bar. The section then ends with a gap of
    // 20, while the normal section, which has a bar, ends with 0.
    EXPECT_TRUE(charged.bars.empty());
    EXPECT_EQ(charged.gapAfter, 20);
    const EvaluatedSection& normal = section(shown, "normal");
    EXPECT_EQ(legend(normal), std::vector<std::string>{"Rapid Firing 40"});
    EXPECT_DOUBLE_EQ(bar(normal, "rust")->width, 80);
    EXPECT_EQ(section(shown, "normal").gapAfter, 0);

    // The gap must also turn up in the flat list of structure keys, not just as a number on the
    // section.
    const std::vector<std::string> keys = structureKeys(shown);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "charged/gap"), keys.end());
}

// Runs a table of builds, each checked for one row in one section. An empty expected value means
// the row is absent, while "0" means the row is present with a share of nothing; sources differ in
// which of the two they do at zero stacks.
TEST_F(ElementDamagePanel, SourcesShowTheirShareInTheirForm) {
    struct Case {
        std::string what;
        // Receives the fixture so that a case can choose a weapon or character through it; cases
        // that only touch `variables` ignore the argument.
        std::function<void(ElementDamagePanel&)> set;
        std::string section;
        std::string row;
        std::string value;  // "" where the row is absent
        // Expected bar width, twice the unrounded share; not looked at when the row is absent.
        double width;
    };
    // The stacks do not add evenly: 12, 24 and then 40, so the third is worth 16. The count is
    // captured by value because the returned lambda is called long after this helper has returned.
    const auto pulse = [](std::int64_t stacks) {
        return [stacks](ElementDamagePanel& t) {
            t.useWeapon("15509");
            variables.thunderingpulsestack = stacks;
        };
    };
    // Shares are picked per count, 9 at two stacks and 15 at three. A count of 0 or 4 falls back
    // to 0, yet the row stays visible as long as the set is on.
    const auto nymph = [](std::int64_t stacks) {
        return [stacks](ElementDamagePanel&) {
            variables.nymph4On = true;
            variables.nymphstack = stacks;
        };
    };
    // The share of 25 doubles to 50 only when the four-piece flag and two stacks come together;
    // either one alone leaves it at 25, as the three cases show.
    const auto pale = [](bool fourPiece, std::int64_t stacks) {
        return [fourPiece, stacks](ElementDamagePanel&) {
            variables.pale2On = true;
            variables.pale4On = fourPiece;
            variables.palestack = stacks;
        };
    };
    // With four pieces each stack adds 7.5 to the base of 15, so three give 15 + 3 x 7.5 = 37.5.
    // With two pieces the stacks are ignored, and the text then reads "15" instead of "15.0".
    const auto witch = [](bool fourPiece, std::int64_t stacks) {
        return [fourPiece, stacks](ElementDamagePanel&) {
            variables.witch2On = true;
            variables.witch4On = fourPiece;
            variables.witchstack = stacks;
        };
    };
    // Each trick is worth 2, so four give 8; with none the row disappears instead of showing 0.
    const auto yoimiya = [](std::int64_t stacks) {
        return [stacks](ElementDamagePanel& t) {
            t.use("10000049");
            variables.yoimiyatricksstack = stacks;
        };
    };
    // For cases that leave the stack count alone. Those named after five or three stacks rely on
    // that count already being in place after useWeapon().
    const auto weapon = [](std::string id, std::int64_t refinement) {
        return [id, refinement](ElementDamagePanel& t) { t.useWeapon(id, refinement); };
    };
    // The temporary vector lives as long as the loop, so the reference `c` stays valid through
    // each case.
    for (const Case& c : std::vector<Case>{
             {"pulse, 1 stack", pulse(1), "normal", "thunderingpulse", "12", 24},
             {"pulse, 2 stacks", pulse(2), "normal", "thunderingpulse", "24", 48},
             {"pulse, 3 stacks", pulse(3), "normal", "thunderingpulse", "40", 80},
             {"nymph, 0 stacks", nymph(0), "hydro", "nymph4", "0", 0},
             {"nymph, 2 stacks", nymph(2), "hydro", "nymph4", "9", 18},
             {"nymph, 3 stacks", nymph(3), "hydro", "nymph4", "15", 30},
             {"nymph, 4 stacks", nymph(4), "hydro", "nymph4", "0", 0},
             {"pale, 4-piece at 2 stacks", pale(true, 2), "physical", "pale2", "50", 100},
             {"pale, 4-piece at 1 stack", pale(true, 1), "physical", "pale2", "25", 50},
             {"pale, 2-piece at 2 stacks", pale(false, 2), "physical", "pale2", "25", 50},
             {"witch, 2-piece", witch(false, 3), "pyro", "witch2", "15", 30},
             {"witch, 4-piece at 0", witch(true, 0), "pyro", "witch2", "15.0", 30},
             {"witch, 4-piece at 3", witch(true, 3), "pyro", "witch2", "37.5", 75},
             {"Yoimiya, no tricks", yoimiya(0), "pyro", "yoimiyatricks", "", 0},
             {"Yoimiya, 4 tricks", yoimiya(4), "pyro", "yoimiyatricks", "8", 16},
             {"husk, 0 stacks",
              [](ElementDamagePanel&) {
                  // Zero stacks drop this row although the set is on, unlike the nymph row. The
                  // next case does not set huskstack and gets 24, the share at four stacks.
                  variables.husk4On = true;
                  variables.huskstack = 0;
              },
              "geo", "husk4", "", 0},
             {"husk, 4 stacks", [](ElementDamagePanel&) { variables.husk4On = true; }, "geo",
              "husk4", "24", 48},
             {"Serpent Spine, 0 stacks",
              [](ElementDamagePanel& t) {
                  t.useWeapon("12409");
                  // Written after the weapon is chosen, so that the choice cannot put a different
                  // count back; at zero the row is gone, at five stacks it shows 30.
                  variables.serpentstack = 0;
              },
              "all", "wavesplitter", "", 0},
             {"Serpent Spine, 5 stacks", weapon("12409", 1), "all", "wavesplitter", "30", 60},
             {"Xiao, no Dissolution Eon", [](ElementDamagePanel& t) { t.use("10000026"); }, "skill",
              "dissolutioneon", "", 0},
             {"Xiao, Dissolution Eon 30",
              [](ElementDamagePanel& t) {
                  t.use("10000026");
                  // This field holds the percentage itself, so 30 is shown as 30; the case before
                  // leaves it at its default and sees no row.
                  variables.xiaodissolutioneonDMGpercent = 30;
              },
              "skill", "dissolutioneon", "30", 60},
             {"Yae without mastery",
              [](ElementDamagePanel& t) {
                  t.useWeapon("catalyst");
                  t.use("10000058");
              },
              "skill", "enlightenedblessing", "", 0},
             {"Yae with 100 mastery",
              [](ElementDamagePanel& t) {
                  t.useWeapon("catalyst");
                  variables.manualEMOn = true;
                  // Each point of mastery is worth 0.15, so 100 points give 15.0 and a bar of 30.
                  // The case before has the same character and weapon without mastery, and no row.
                  variables.manualEM = 100;
                  t.use("10000058");
              },
              "skill", "enlightenedblessing", "15.0", 30},
             {"Kagura's Verity, 1 stack, skill",
              [](ElementDamagePanel& t) {
                  t.useWeapon("14509");
                  // One stack gives 12 to the skill and three give 36. The separate row for every
                  // hit, worth 12, is missing at one stack and present at three.
                  variables.kagurastack = 1;
              },
              "skill", "kagura", "12", 24},
             {"Kagura's Verity, 1 stack, every hit",
              [](ElementDamagePanel& t) {
                  t.useWeapon("14509");
                  variables.kagurastack = 1;
              },
              "all", "kagura3", "", 0},
             {"Kagura's Verity, 3 stacks, skill", weapon("14509", 1), "skill", "kagura", "36", 72},
             {"Kagura's Verity, 3 stacks, every hit", weapon("14509", 1), "all", "kagura3", "12",
              24},
             {"Mona at level 8", [](ElementDamagePanel&) { variables.monaqOn = true; }, "all",
              "mona", "56.0", 112},
             {"Mona beyond the table reads its last level",
              [](ElementDamagePanel&) {
                  variables.monaqOn = true;
                  // Level 20 lies past the end of the table; the lookup stops at the last entry,
                  // 60.0, instead of reading beyond it. The default level in the case above gives
                  // 56.0.
                  variables.monaqlv = 20;
              },
              "all", "mona", "60.0", 120},
             {"Freedom-Sworn R1", weapon("11503", 1), "all", "freedomsworn", "10.0", 20},
             {"Iron Sting R1 at 2 stacks",
              [](ElementDamagePanel& t) {
                  t.useWeapon("11407");
                  // Two stacks at 6 each make 12.0 at refinement 1.
                  variables.ironstingstack = 2;
              },
              "all", "ironsting", "12.0", 24},
             {"Faruzan at level 8", [](ElementDamagePanel&) { variables.faruzanqOn = true; },
              "anemo", "faruzanburst", "28.8", 57.6},
             {"Faruzan below the table reads its first level",
              [](ElementDamagePanel&) {
                  variables.faruzanqOn = true;
                  // The lower end is held in the same way: level 0 reads the first entry, 18.0,
                  // where level 8 gives 28.8.
                  variables.faruzanqlv = 0;
              },
              "anemo", "faruzanburst", "18.0", 36},
             {"Golden Troupe on field", [](ElementDamagePanel&) { variables.golden4On = true; },
              "skill", "golden4shown", "25", 50},
             {"Golden Troupe off field",
              [](ElementDamagePanel&) {
                  variables.golden4On = true;
                  // The off-field flag only has an effect on top of golden4On, and raises the
                  // single row from 25 to 50.
                  variables.golden4offfieldOn = true;
              },
              "skill", "golden4shown", "50", 100},
             {"The Widsith's damage song R2",
              [](ElementDamagePanel& t) {
                  t.useWeapon("14402", 2);
                  // The song number selects which of the weapon's effects is active; 2 is the one
                  // that adds damage, worth 60 at refinement 2.
                  variables.widsithsong = 2;
              },
              "all", "widsith", "60", 120},
             {"A Thousand Floating Dreams with two of a kind",
              [](ElementDamagePanel& t) {
                  t.useWeapon("14511", 3);
                  variables.atfdnum = 2;
              },
              "all", "atfd", "36", 72},
         }) {
        // Clears the flags and stacks of the previous case, which would otherwise add their own
        // rows and totals to this one.
        SetUp();
        c.set(*this);
        // The setups write most of their fields straight into `variables`, so the pass has to run
        // once more before the panel is read.
        recalculate();
        // Kept by value because the panel is a temporary that ends with this statement; item() and
        // bar() are then looked up in the copy.
        const EvaluatedSection s = section(panel(), c.section);
        const LegendItem* found = item(s, c.row);
        // An absent row has to be missing from both the legend and the bars. The loop goes on from
        // here, because the checks below dereference the pointers.
        if (c.value.empty()) {
            EXPECT_EQ(found, nullptr) << c.what;
            EXPECT_EQ(bar(s, c.row), nullptr) << c.what;
            continue;
        }
        // Guards the dereference on the next line; a failure ends the whole test, so the cases
        // after it are not run.
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_EQ(found->valueText, c.value) << c.what;
        ASSERT_NE(bar(s, c.row), nullptr) << c.what;
        // Compared with a tolerance because widths are computed from fractions, for example 2 x
        // 28.8 = 57.6.
        EXPECT_NEAR(bar(s, c.row)->width, c.width, 1e-9) << c.what;
    }
}

// Checks shares that grow with a stat and stop at a limit. The stat is written after the last
// pass, and no other pass may follow, since it would work the total out again from the build.
TEST_F(ElementDamagePanel, CappedSharesCapTheirLegendAndBar) {
    struct Case {
        std::string what;
        std::string character;
        std::string weapon;
        std::function<void()> after;  // what the pass would hold for that stat
        // The sections that must all show the same row; one source can count for several, such as
        // charged attacks and bursts.
        std::vector<std::string> sections;
        std::string row;
        std::string value;
        double width;
    };
    // Mastery counts 0.06 per point for the first row: 500 gives 30.0, while 1200 would give 72
    // and is held at 60.0. The Jadefall rows gain 0.3 per 1000 HP, so 30000 gives 9.0 and 40000
    // gives 12.0.
    for (const Case& c : std::vector<Case>{
             {"Tighnari at 1200 EM",
              "10000069",
              "catalyst",
              [] { variables.totalEM = 1200; },
              {"charged", "burst"},
              "scholarly",
              "60.0",
              120},
             {"Tighnari at 500 EM",
              "10000069",
              "catalyst",
              [] { variables.totalEM = 500; },
              {"charged", "burst"},
              "scholarly",
              "30.0",
              60},
             {"Emblem at 300 % ER",
              "10000037",
              "catalyst",
              [] {
                  variables.tsuba4On = true;
                  // A quarter of the recharge is the share, so 300 gives exactly 75 and a bar of
                  // 150.
                  variables.totalERpercent = 300;
              },
              {"burst"},
              "tsuba4",
              "75",
              150},
             {"Emblem at 210 % ER",
              "10000037",
              "catalyst",
              [] {
                  variables.tsuba4On = true;
                  // A quarter of 210 is 52.5. The legend rounds it to "53" but the bar keeps the
                  // exact value, 2 x 52.5 = 105, so the two must not be derived from each other.
                  variables.totalERpercent = 210;
              },
              {"burst"},
              "tsuba4",
              "53",
              105},
             {"Jadefall R1 at 40000 HP",
              "10000037",
              "14505",
              [] { variables.totalhp = 40000; },
              {"all"},
              "jadefall",
              "12.0",
              24},
             {"Jadefall R1 at 30000 HP",
              "10000037",
              "14505",
              [] { variables.totalhp = 30000; },
              {"all"},
              "jadefall",
              "9.0",
              18},
         }) {
        SetUp();
        useWeapon(c.weapon);
        use(c.character);
        // Comes after both selections, because use() runs the pass and would overwrite a total set
        // earlier.
        c.after();
        // The headers are shown with any non-zero total.
        variables.chargedatkDMGpercent = 1;
        variables.elementalburstDMGpercent = 1;
        variables.allDMGpercent = 1;
        const EvaluatedPanel shown = panel();
        for (const std::string& key : c.sections) {
            const EvaluatedSection& s = section(shown, key);
            // Stops before the dereferences below if the row is missing, naming the case and
            // section.
            ASSERT_NE(item(s, c.row), nullptr) << c.what << " in " << key;
            EXPECT_EQ(item(s, c.row)->valueText, c.value) << c.what << " in " << key;
            EXPECT_NEAR(bar(s, c.row)->width, c.width, 1e-9) << c.what << " in " << key;
        }
    }
}

// The weapon has two effects: one raises all seven elements, the other, which depends on stacks,
// only the element of whoever holds it.
TEST_F(ElementDamagePanel, EmblemStacksRaiseOnlyTheWieldersElement) {
    struct Case {
        std::string character;
        std::vector<std::string> sections;
    };
    useWeapon("11509");
    // Makes sure the passive is on; otherwise the empty result expected for "diy" could come from
    // a weapon that was never equipped.
    ASSERT_TRUE(variables.mistsplitterreforged2On);
    for (const Case& c : std::vector<Case>{{"10000002", {"cryo"}},
                                           {"10000052", {"electro"}},
                                           {"10000023", {"pyro"}},
                                           {"10000006", {"electro"}},
                                           {"diy", {}}}) {
        // Only the character changes. The weapon stays equipped even for characters of another
        // weapon type, so any difference in sections comes from the element.
        use(c.character);
        EXPECT_EQ(sectionsWith(panel(), "mistsplitteredge2"), c.sections) << c.character;
        EXPECT_EQ(sectionsWith(panel(), "mistsplitteredge1"), kElementSections) << c.character;
    }
    // The loop ended on "diy", which has no element row, so a Cryo character is chosen again for
    // the stack counts.
    use("10000002");
    // Like the pulse, the third stack is worth more than the others: 8, 16 and then 28.
    for (const auto& [stacks, value] :
         std::vector<std::pair<std::int64_t, std::string>>{{1, "8"}, {2, "16"}, {3, "28"}}) {
        variables.mistsplitterreforgedstack = stacks;
        recalculate();
        // item() takes the row's key, which differs per element, while sectionsWith() above
        // matches the label that the rows share.
        EXPECT_EQ(item(section(panel(), "cryo"), "mistsplitter2cryo")->valueText, value);
    }
}

// Flags stay on when the user switches character, so a row has to check the current character as
// well as its flag. Each case looks for the row with its owner and then makes sure it is gone from
// every section for somebody else.
TEST_F(ElementDamagePanel, CharacterRowsLeaveWithTheirCharacterWhileTheirFlagsStay) {
    struct Case {
        std::string character;
        // One section that must contain the label, not the full list, because some rows appear in
        // more than one.
        std::string section;
        std::string label;
    };
    const std::vector<Case> cases{
        {"10000002", "normal", "amatsumi"},
        {"10000002", "charged", "ayakaconstellation6"},
        {"10000002", "cryo", "katen"},
        {"10000026", "plunge", "Bane of All Evil"},
        {"10000026", "all", "Conqueror of Evil"},
        {"10000066", "normal", "Kamisato Art:Suiyuu"},
        {"10000069", "charged", "Scholarly Blade"},
        {"10000034", "charged", "Noelle(C2)"},
        {"10000051", "physical", "Constellation1"},
        {"10000049", "pyro", "Tricks of the Trouble-Maker"},
        {"10000049", "pyro", "A Procession of Bonfires"},
        {"10000046", "pyro", "Sanguine Rouge"},
        {"10000023", "pyro", "Condensed Pyronado"},
        {"10000025", "hydro", "Blades Amidst Raindrops"},
        {"10000054", "hydro", "Kokomi(Constellation6)"},
        {"10000037", "cryo", "Harmony between Heaven and Earth"},
        {"10000052", "electro", "Enlightened One"},
        {"10000058", "electro", "Yae(Constellation4)"},
        {"10000071", "electro", "Cyno(Constellation2)"},
        {"10000042", "electro", "Keqing(Constellation6)"},
        {"10000069", "dendro", "Tighnari(Constellation2)"},
        {"10000078", "dendro", "Alhaitham(Constellation4)"},
        {"10000082", "dendro", "Five Fortunes Forever"},
        {"10000060", "all", "Adapt With Ease"},
    };
    // Walks over pointers to members to switch on all the flags once. Nothing in the loop below
    // sets them again, so use() must leave them alone for the owners' rows to appear.
    for (bool Variables::*flag : {&Variables::ayakaamatsumiOn,
                                  &Variables::ayakac6On,
                                  &Variables::ayakakantenOn,
                                  &Variables::xiaobaneofallevilOn,
                                  &Variables::ayatosuiyuuOn,
                                  &Variables::noellec2On,
                                  &Variables::eulac1On,
                                  &Variables::yoimiyabonfiresOn,
                                  &Variables::lowhpOn,
                                  &Variables::xianglingc6On,
                                  &Variables::xingqiuraindropsOn,
                                  &Variables::kokomic6On,
                                  &Variables::ganyuharmonyOn,
                                  &Variables::yaec4On,
                                  &Variables::cynoc2On,
                                  &Variables::keqingc6On,
                                  &Variables::tighnaric2On,
                                  &Variables::alhaithamc4On,
                                  &Variables::baizhufivefortunes2On,
                                  &Variables::yelanadaptwitheaseOn}) {
        variables.*flag = true;
    }
    // This row depends on a count instead of a flag and would stay hidden at 0.
    variables.yoimiyatricksstack = 3;
    for (const Case& c : cases) {
        use(c.character);
        const std::vector<std::string> where = sectionsWith(panel(), c.label);
        EXPECT_NE(std::find(where.begin(), where.end(), c.section), where.end())
            << c.label << " for " << c.character;
        use(c.character == "10000037" ? "10000002" : "10000037");
        EXPECT_TRUE(sectionsWith(panel(), c.label).empty()) << c.label << " for another";
    }
}

TEST_F(ElementDamagePanel, GladiatorIsForMeleeWeaponsOnly) {
    // The equipped weapon remains a sword for all characters, so the false results for the last
    // two come from the character's own weapon type.
    useWeapon("sword");
    variables.gladiator4On = true;
    for (const auto& [character, shown] :
         std::vector<std::pair<std::string, bool>>{{"10000002", true},  // sword
                                                   {"10000051", true},  // claymore
                                                   {"10000052", true},  // pole
                                                   {"diy", true},
                                                   {"10000037", false},     // bow
                                                   {"10000058", false}}) {  // catalyst
        use(character);
        const EvaluatedSection normal = section(panel(), "normal");
        EXPECT_EQ(item(normal, "gladiator") != nullptr, shown) << character;
        // Ties the row to the calculation: when it is hidden, the normal attack total must be
        // exactly 0 too, which also means that nothing else in this build adds to it.
        EXPECT_EQ(variables.normalatkDMGpercent != 0, shown) << character;
    }
}

TEST_F(ElementDamagePanel, GobletAndBurstEnergyRowsFollowTheBuild) {
    // An Electro goblet stands in the Electro section only.
    gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::electroDmg);
    const EvaluatedPanel electroGoblet = panel();
    EXPECT_EQ(sectionsWith(electroGoblet, "a4"), std::vector<std::string>{"electro"});
    EXPECT_EQ(item(section(electroGoblet, "electro"), "a4main")->valueText, "46.6");
    EXPECT_DOUBLE_EQ(bar(section(electroGoblet, "electro"), "a4main")->width, 93.2);

    // Her own passive, never the supporting buff of her skill.
    variables.raideneOn = true;
    use("10000052");
    // Recharge above 100 counts 0.4 per point: (250 - 100) x 0.4 = 60.0. Set after use(), whose
    // pass would replace it.
    variables.totalERpercent = 250;
    // Gives the burst section a header, so the missing "Raiden(skill)" row below cannot be
    // explained by a section that is hidden altogether.
    variables.elementalburstDMGpercent = 1;
    const EvaluatedPanel raiden = panel();
    EXPECT_EQ(item(section(raiden, "electro"), "raidenenlightened")->valueText, "60.0");
    EXPECT_DOUBLE_EQ(bar(section(raiden, "electro"), "raidenenlightened")->width, 120);
    EXPECT_TRUE(sectionsWith(raiden, "Raiden(skill)").empty());

    struct Case {
        std::string character;
        std::int64_t skillLevel;
        std::string value;  // energy (40 for Ganyu) x the level's ratio, no decimals
    };
    variables.royal2On = true;  // so that the burst section shows at energy 0 too
    // With 40 energy, level 9 gives 40 x 0.30 = 12 and level 1 gives 40 x 0.22 = 8.8, shown as 9.
    // Level 40 gives the same as level 9. The row is absent for 10000052 herself and reads "0" for
    // 10000006.
    for (const Case& c : std::vector<Case>{{"10000037", 9, "12"},
                                           {"10000037", 1, "9"},
                                           {"10000037", 40, "12"},
                                           {"10000052", 9, ""},
                                           {"10000006", 9, "0"}}) {
        variables.raidenelv = c.skillLevel;
        use(c.character);
        const EvaluatedSection burst = section(panel(), "burst");
        const LegendItem* found = item(burst, "raidenskill");
        if (c.value.empty()) {
            EXPECT_EQ(found, nullptr) << c.character;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.character;
        EXPECT_EQ(found->valueText, c.value) << c.character << " at " << c.skillLevel;
    }
}

// Being off the field doubles the share, and that must appear as one item of 50, not as two of 25.
TEST_F(ElementDamagePanel, GoldenTroupeShowsOneItemOfItsWholeShare) {
    for (bool offField : {false, true}) {
        variables.golden4On = true;
        variables.golden4offfieldOn = offField;
        recalculate();
        const EvaluatedSection skill = section(panel(), "skill");
        std::vector<std::string> golden;
        for (const std::string& shown : legend(skill)) {
            // Matches by prefix so that a second item of the same set would also be collected and
            // make the comparison below fail.
            if (shown.starts_with("Golden4")) golden.push_back(shown);
        }
        EXPECT_EQ(golden, std::vector<std::string>{offField ? "Golden4 50" : "Golden4 25"});
        // The total equals the set's share alone, so the legend accounts for the whole of it.
        EXPECT_DOUBLE_EQ(variables.elementalskillDMGpercent, offField ? 50 : 25);
    }
}

TEST_F(ElementDamagePanel, WeaponNamedRowsTakeTheNameInTheLanguage) {
    useWeapon("15512");
    // Rows of the attack sections are hidden without a header, so a non-zero total is written
    // here, after the last pass.
    variables.chargedatkDMGpercent = 1;
    const auto label = [this](const std::string& language) {
        const EvaluatedSection charged = section(panel(language), "charged");
        const LegendItem* found = item(charged, "thefirstgreatmagic");
        // ASSERT macros cannot be used in a lambda that returns a value, so a missing row is
        // reported here and the "?" below avoids the null pointer.
        EXPECT_NE(found, nullptr) << language;
        return found == nullptr ? std::string("?") : row_values::labelString(found->label);
    };
    const auto weapon = WeaponManager::getWeapon("15512");
    EXPECT_EQ(label("en"), weapon->getName("en"));
    EXPECT_EQ(label("zh"), weapon->getName("zh"));
    // Without this, a lookup that gave the same name for each language would still pass the two
    // checks above.
    EXPECT_NE(label("zh"), label("en"));
    // An unknown language gives an empty name; it does not fall back to English.
    EXPECT_EQ(label("fr"), "");
}

TEST_F(ElementDamagePanel, RowsTakeTheirColours) {
    variables.thundersoother4On = true;
    variables.rustOn = true;
    // Brings the "all" and "normal" totals above zero, without which both sections would hide the
    // rows looked up below.
    recalculate();
    const EvaluatedPanel shown = panel();
    EXPECT_EQ(item(section(shown, "all"), "thundersoother4")->colour, 0xFF6480FFu);
    EXPECT_EQ(bar(section(shown, "all"), "thundersoother4")->colour, 0xFF6480FFu);
    EXPECT_EQ(item(section(shown, "normal"), "rust")->colour, material::teal[300]);
    // No flag is set for this row, because the default build already has the Blizzard set on.
    EXPECT_EQ(item(section(shown, "cryo"), "blizzard2")->colour, material::blue[300]);
}

}  // namespace
