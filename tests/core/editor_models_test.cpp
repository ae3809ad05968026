// The build editor's decisions: slider stops, the rows and texts of each panel, the weapon and
// set dialogs and the sub-stat rules, checked against a build state without a window.
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "core/characters/character_manager.h"
#include "core/components/editor/editor_models.h"
#include "core/components/editor/slider_stops.h"
#include "core/game/constant_tables.h"
#include "core/program.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/asset_store.h"
#include "core/weapons/weapon_manager.h"

namespace {

using namespace editor;

// A build state whose listeners do nothing, so each test sees only what the model changes.
GlobalState quietState() {
    // State comes back freshly built on each call, so a test may rely on default values such as
    // level 80 whatever ran before it.
    return GlobalState([] {});
}

// Fills the character and weapon catalogs for tests that look up ids. The process shares them, so
// a later call finds them filled and returns early. The asset store is set before the two init
// calls, because they load from it.
void ensureCatalogs() {
    // Both catalogs must hold entries to skip the load; if either is empty, both are initialised
    // again.
    if (!CharacterManager::getCharacters().empty() && !WeaponManager::getWeapons().empty()) {
        return;
    }
    util::setAssetStore(std::make_shared<util::FolderAssetStore>(SULDANE_SOURCE_DIR));
    CharacterManager::init();
    WeaponManager::init();
}

// Checks the whole list of values a slider can store, where a stop is the raw position cut down to
// a whole number. Character level runs 1 to 90 in 9 steps of 89/9, so stop 1 is 10.89 and stores
// 10, and stop 2 is 20.78 and stores 20.
TEST(SliderStops, StoredValuesOfEverySliderOfTheEditor) {
    struct Case {
        const char* name;
        SliderRange range;
        std::vector<std::int64_t> stops;
    };
    const std::vector<Case> cases{
        {"character level", kCharacterLevelSlider, {1, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"talent", kTalentLevelSlider, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"constellation", kConstellationSlider, {0, 1, 2, 3, 4, 5, 6}},
        {"weapon level",
         kWeaponLevelSlider,
         {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90}},
        {"refinement", kRefinementSlider, {1, 2, 3, 4, 5}},
        {"artifact star", kArtifactStarSlider, {4, 5}},
        {"artifact level", kArtifactLevelSlider, {1, 4, 8, 12, 16, 20}},
        // Whole stops where a double sum would land a hair below: 1 + 28·(29 − 1)/28 must be 29.
        {"1 to 29 in 28", SliderRange{1, 29, 28},
         [] {
             std::vector<std::int64_t> v;
             // The step here is exactly 1, so the expected list is each whole number from 1 to 29.
             // A raw value of 28.999… would be cut to 28 and break the last entry.
             for (int i = 1; i <= 29; ++i) v.push_back(i);
             return v;
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storedStops(c.range), c.stops) << c.name;
    }
}

TEST(SliderStops, ReportedValuesPositionsAndContinuousTruncation) {
    // The reported value keeps its fraction: stop 1 reports about 10.89 here, although the value
    // stored for that stop is 10.
    EXPECT_DOUBLE_EQ(reportedValue(kCharacterLevelSlider, 1), 1 + 89.0 / 9);
    EXPECT_DOUBLE_EQ(reportedValue(kArtifactLevelSlider, 1), 4.8);
    EXPECT_DOUBLE_EQ(reportedValue(kWeaponLevelSlider, 99), 90.0);  // clamped to the end

    // 85 from a pasted record sits between stops 8 and 9 of the character level slider.
    const double position = stopPosition(kCharacterLevelSlider, 85);
    // Stop 8 lies at 80.11 and stop 9 at 90. Value 85 maps to (85 − 1) × 9 / 89 = 8.49, so a
    // position need not be a whole stop.
    EXPECT_GT(position, 8.0);
    EXPECT_LT(position, 9.0);
    // The weapon's 85 rests just below stop 17 (85.06); one stop on is 90.
    EXPECT_EQ(nearestStop(kWeaponLevelSlider, stopPosition(kWeaponLevelSlider, 85)) + 1, 18);
    EXPECT_EQ(storedValue(kWeaponLevelSlider, 18), 90);
    // Out-of-range values rest at the nearest end.
    EXPECT_DOUBLE_EQ(stopPosition(kArtifactLevelSlider, 25), 5.0);
    EXPECT_DOUBLE_EQ(stopPosition(kArtifactLevelSlider, -3), 0.0);
    // The argument is a position, not a value: 12.7 would round to 13, but the constellation
    // slider ends at stop 6.
    EXPECT_EQ(nearestStop(kConstellationSlider, 12.7), 6);

    // Continuous positions count hundredths of a unit from the slider's minimum: 5690 is 1 + 56.90
    // = 57.9, and the fraction is dropped rather than rounded.
    EXPECT_EQ(continuousStoredValue(kEnemyLevelSlider, 5690), 57);  // 57.9
    EXPECT_EQ(continuousStoredValue(kEnemyLevelSlider, 2800), 29);  // exactly 29
    EXPECT_EQ(continuousStoredValue(kEnemyLevelSlider, 0), 1);
    // A position far past the end is held at the slider's maximum of 100 instead of storing 999.
    EXPECT_EQ(continuousStoredValue(kEnemyDefenceSlider, 99999), 100);
}

// Ties the five basic rows to the fields they edit. Row order matters, because values are read by
// index: row 0 is the level and row 4 the constellation.
TEST(CharacterBasicModel, RowsAndStopsWriteTheirFields) {
    GlobalState state = quietState();
    const auto rows = characterBasicRows(state);
    const std::vector<std::string_view> keys{"Lv", "Normal Attack Lv", "Elemental Skill Lv",
                                             "Elemental Burst Lv", "Constellation"};
    // The loop indexes the expected keys by the model's row count, so a row added to the model
    // needs its key added to the list above.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].labelKey, keys[i]);
    EXPECT_EQ(rows[0].value, 80);
    EXPECT_EQ(rows[4].value, 0);

    int notifications = 0;
    state.addListener([&] { ++notifications; });
    applyBasicStop(state, BasicField::level, 1);
    // The last argument is a stop index, not a level. Talents start at 1, so stop 14 stores 15,
    // stop 0 stores 1 and stop 9 stores 10, while constellation starts at 0 and stop 6 stores 6.
    applyBasicStop(state, BasicField::natkLv, 14);
    applyBasicStop(state, BasicField::eskillLv, 0);
    applyBasicStop(state, BasicField::eburstLv, 9);
    applyBasicStop(state, BasicField::cons, 6);
    EXPECT_EQ(state.level(), 10);  // one step from 1 stores 10, not 11
    EXPECT_EQ(state.natkLv(), 15);
    EXPECT_EQ(state.eskillLv(), 1);
    EXPECT_EQ(state.eburstLv(), 10);
    EXPECT_EQ(state.cons(), 6);
    // One notification per changed field. The chosen values all differ from the defaults (80,
    // 8/8/8 and 0), because a stop that changes nothing would not notify.
    EXPECT_EQ(notifications, 5);
}

// Covers both outcomes of an apply function: the stop already held returns false and stays silent,
// another stop returns true and notifies once. A false return therefore means that no pass needs
// to follow.
TEST(EditorSliders, AStopTheBuildAlreadyHoldsChangesNothing) {
    // Each slider's stop for the default build's value, and another stop.
    struct Case {
        const char* name;
        // Wraps the differing apply functions and their field arguments in one signature, so a
        // single loop can drive all the sliders.
        std::function<bool(GlobalState&, int)> apply;
        // Both stops are slider positions, while otherValue is in stored units. For the weapon
        // level, stop 16 is 80.11 and holds 80, and stop 17 is 85.06 and stores 85.
        int heldStop;
        int otherStop;
        std::function<std::int64_t(const GlobalState&)> read;
        std::int64_t otherValue;
    };
    const std::vector<Case> cases{
        {"level", [](GlobalState& s, int p) { return applyBasicStop(s, BasicField::level, p); }, 8,
         9, [](const GlobalState& s) { return s.level(); }, 90},
        {"constellation",
         [](GlobalState& s, int p) { return applyBasicStop(s, BasicField::cons, p); }, 0, 2,
         [](const GlobalState& s) { return s.cons(); }, 2},
        {"weapon level",
         [](GlobalState& s, int p) { return applyWeaponStop(s, WeaponField::level, p); }, 16, 17,
         [](const GlobalState& s) { return s.weaponLv(); }, 85},
        {"refinement",
         [](GlobalState& s, int p) { return applyWeaponStop(s, WeaponField::refinement, p); }, 0, 4,
         [](const GlobalState& s) { return s.weaponRef(); }, 5},
        {"piece star",
         [](GlobalState& s, int p) {
             // Stars run from 4 to 5, so stop 1 is the default five stars and stop 0 is four.
             return applyPieceStop(s, ArtifactType::sands, PieceField::star, p);
         },
         1, 0, [](const GlobalState& s) { return s.getArtifactStar(ArtifactType::sands); }, 4},
        {"piece level",
         [](GlobalState& s, int p) {
             // Stop 5 is the last artifact level stop, level 20, which a piece has by default;
             // stop 0 is level 1.
             return applyPieceStop(s, ArtifactType::goblet, PieceField::level, p);
         },
         5, 0, [](const GlobalState& s) { return s.getArtifactLevel(ArtifactType::goblet); }, 1},
        {"enemy level",
         [](GlobalState& s, int p) { return applyEnemyPosition(s, EnemyField::level, p); },
         (80 - 1) * kContinuousResolution, (95 - 1) * kContinuousResolution,
         [](const GlobalState& s) { return s.enemyLevel(); }, 95},
        {"enemy DEF reduction",
         [](GlobalState& s, int p) { return applyEnemyPosition(s, EnemyField::defence, p); }, 0,
         30 * kContinuousResolution, [](const GlobalState& s) { return s.enemyDefence(); }, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state per case keeps one slider's change from altering the value another case
        // expects to be held.
        GlobalState state = quietState();
        int notifications = 0;
        state.addListener([&] { ++notifications; });
        const std::int64_t held = c.read(state);
        // The comparison has to use the stored whole number. Level stop 8 lies at 80.11, so
        // comparing the raw value with 80 would report a change that did not happen.
        EXPECT_FALSE(c.apply(state, c.heldStop));
        EXPECT_EQ(notifications, 0);
        EXPECT_EQ(c.read(state), held);
        EXPECT_TRUE(c.apply(state, c.otherStop));
        // The count covers both calls, so 1 also confirms that the held stop added nothing.
        EXPECT_EQ(notifications, 1);
        EXPECT_EQ(c.read(state), c.otherValue);
    }
}

TEST(CharacterBasicModel, HeaderOfTheCustomCharacterAndUnknownIds) {
    // The custom character has fixed texts, but the lookup of 10000037 below needs the catalog.
    ensureCatalogs();
    const CharacterHeader en = characterHeader("diy", "en");
    EXPECT_EQ(en.elementIcon, "");
    EXPECT_EQ(en.name, "Custom Character");
    EXPECT_EQ(en.splashImage, "images/diysplash.png");
    EXPECT_EQ(characterHeader("diy", "zh").name, "自定义角色");
    EXPECT_EQ(characterHeader("diy", "ja").name, "カスタム");
    // A language without a text gives an empty name; there is no fallback to English.
    EXPECT_EQ(characterHeader("diy", "fr").name, "");

    const CharacterHeader ganyu = characterHeader("10000037", "en");
    EXPECT_EQ(ganyu.elementIcon, info(ElementType::ice).icon);
    EXPECT_FALSE(ganyu.name.empty());

    // An unknown id gives an empty name instead of failing.
    EXPECT_EQ(characterHeader("no-such-character", "en").name, "");
}

// The argument is a weapon type key, or "diy" for all five types. Section order and option order
// are both checked, because the flattened list is read by index.
TEST(WeaponPanelModel, DialogSectionsFollowTheCharactersWeaponType) {
    const auto all = weaponDialogSections("diy");
    ASSERT_EQ(all.size(), 5u);
    const std::vector<std::string_view> order{"bow", "sword", "claymore", "pole", "catalyst"};
    // The counts include the custom weapon that closes each section: 17 + 16 + 11 + 15 + 15 = 74,
    // the size of the flattened list.
    const std::vector<std::size_t> sizes{17, 16, 11, 15, 15};
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].typeKey, order[i]);
        EXPECT_EQ(all[i].options.size(), sizes[i]) << order[i];
        EXPECT_EQ(all[i].options.back(), order[i]) << "custom weapon last";
    }
    const auto flat = flattenedOptions(all);
    EXPECT_EQ(flat.size(), 74u);
    EXPECT_EQ(flat.front(), "15502");
    // The bow section has 17 options, so its custom entry sits at index 16 and the first sword
    // follows at 17.
    EXPECT_EQ(flat[16], "bow");
    EXPECT_EQ(flat[17], "11509");
    EXPECT_EQ(flat.back(), "catalyst");

    const auto bows = weaponDialogSections("bow");
    ASSERT_EQ(bows.size(), 1u);
    EXPECT_EQ(bows[0].typeKey, "bow");
    EXPECT_TRUE(weaponDialogSections("").empty());
    // Keys match exactly, including case, and an unmatched key gives no sections.
    EXPECT_TRUE(weaponDialogSections("Bow").empty());
}

// An offered option missing from the catalog could be chosen but not resolved, so each id in the
// dialog is looked up, the custom entries among them.
TEST(WeaponPanelModel, EveryOfferedWeaponResolvesInTheCatalog) {
    ensureCatalogs();
    for (std::string_view option : flattenedOptions(weaponDialogSections("diy"))) {
        EXPECT_NE(WeaponManager::findWeapon(option), nullptr) << option;
    }
    // A custom weapon borrows the icon of its type and has an empty name.
    EXPECT_EQ(weaponImage("bow"), info(WeaponType::bow).icon);
    EXPECT_EQ(weaponName("bow", "en"), "");
    EXPECT_EQ(weaponImage("no-such-weapon"), "");
    // This variant takes a character id and finds the weapon type from it: the custom character
    // gets all sections, and 10000037 gets the bow section alone.
    EXPECT_EQ(flattenedOptions(weaponDialogSectionsFor("diy")).size(), 74u);
    EXPECT_EQ(weaponDialogSectionsFor("10000037").size(), 1u);
}

// Works on the program's own build and variables, which other tests in the process share, so it
// ends by choosing the default sets and weapon again.
TEST(ArtifactPanelModel, ChoosingASetSwitchesTheSetFlagsAndChoosingAWeaponItsPassives) {
    ensureCatalogs();
    GlobalState& state = program::state();
    chooseArtifactSet(state, variables, SetSlot::a, "witch");
    EXPECT_EQ(state.artifactSetA(), "witch");
    // One slot holding a set counts as two pieces, and the same set in both slots counts as four.
    // With witch in A and blizzard in B, both two-piece flags are on and neither four-piece bonus
    // is.
    EXPECT_TRUE(variables.witch2On);
    EXPECT_TRUE(variables.blizzard2On);  // slot B still blizzard
    EXPECT_FALSE(variables.blizzard4cryoOn);
    chooseArtifactSet(state, variables, SetSlot::b, "witch");
    EXPECT_TRUE(variables.witch4On);
    EXPECT_FALSE(variables.blizzard2On);
    // Slot A changes first, which leaves blizzard and witch mixed until slot B follows and turns
    // the four-piece flags back on.
    chooseArtifactSet(state, variables, SetSlot::a, "blizzard");
    chooseArtifactSet(state, variables, SetSlot::b, "blizzard");
    EXPECT_TRUE(variables.blizzard4cryoOn);
    EXPECT_FALSE(variables.witch2On);

    chooseWeapon(state, variables, "15501");
    EXPECT_EQ(state.weaponSelect(), "15501");
    EXPECT_FALSE(variables.amos1On);
    chooseWeapon(state, variables, "bow");
    EXPECT_EQ(state.weaponSelect(), "bow");
    chooseWeapon(state, variables, "15502");
    EXPECT_TRUE(variables.amos1On);
}

TEST(WeaponPanelModel, ChoosingAWeaponChangesOnlyTheBuildItIsHanded) {
    ensureCatalogs();
    // Another build than the program's: the passives must follow its weapon, its own pass must
    // run, and the program's build and variables must stay as they are.
    GlobalState state = quietState();
    Variables vars;
    // Both flags start opposite to what weapon 15511 needs, so the checks below fail unless the
    // switch really writes to this set of variables.
    vars.hunterOn = false;
    vars.amos1On = true;
    // This must come before the copy below. The first call to program::state() creates the build
    // and switches flags in the global variables, which would otherwise look like a change made by
    // the choices under test.
    const std::string programBefore = helper::exportdata(program::state(), variables).dump();
    const Variables programVariables = variables;

    chooseWeapon(state, vars, "15511");
    EXPECT_EQ(state.weaponSelect(), "15511");
    EXPECT_TRUE(vars.hunterOn);
    EXPECT_FALSE(vars.amos1On);
    EXPECT_GT(vars.totalatk, 0) << "the pass ran over the build it changed";
    chooseArtifactSet(state, vars, SetSlot::a, "witch");
    EXPECT_TRUE(vars.witch2On);

    // The export compares the program's build as a whole. The three fields after it are those the
    // calls above would have touched: hunterOn by the weapon, witch2On by the set and totalatk by
    // the pass.
    EXPECT_EQ(helper::exportdata(program::state(), variables).dump(), programBefore);
    EXPECT_EQ(variables.hunterOn, programVariables.hunterOn);
    EXPECT_EQ(variables.witch2On, programVariables.witch2On);
    EXPECT_EQ(variables.totalatk, programVariables.totalatk);
}

TEST(ArtifactPanelModel, SetImagesMainStatItemsAndSummary) {
    EXPECT_EQ(artifactSetImage("blizzard"), "images/Item_Snowswept_Memory.png");
    // An empty set name and an unknown one share the same placeholder image.
    EXPECT_EQ(artifactSetImage(""), "images/diy.png");
    EXPECT_EQ(artifactSetImage("nonsense"), "images/diy.png");

    EXPECT_EQ(mainStatItems(ArtifactType::flower).size(), 1u);
    const auto sands = mainStatItems(ArtifactType::sands);
    ASSERT_EQ(sands.size(), 5u);
    // The label key is plain "ATK" for the percentage stat too; the suffix flag alone tells the
    // two apart.
    EXPECT_EQ(sands[1].labelKey, "ATK");
    EXPECT_TRUE(sands[1].percentSuffix);
    EXPECT_EQ(sands[3].labelKey, "Elemental Mastery");
    EXPECT_FALSE(sands[3].percentSuffix);
    EXPECT_EQ(mainStatItems(ArtifactType::goblet).size(), 12u);
    EXPECT_EQ(mainStatIndex(ArtifactType::circlet, ArtifactAttr::healingBonus), 6u);
    // A main stat the piece cannot have gives no index, so callers must handle the empty result.
    EXPECT_FALSE(mainStatIndex(ArtifactType::sands, ArtifactAttr::cryoDmg).has_value());

    ArtifactAttribute piece(ArtifactAttr::pyroDmg);
    EXPECT_TRUE(subStatSummary(piece).empty());
    // The second argument is the on flag, 1 or 0, and the third is the value.
    piece.setSecondary(ArtifactAttr::hp, 1, 299);
    piece.setSecondary(ArtifactAttr::atkPercent, 1, 5.8);
    piece.setSecondary(ArtifactAttr::em, 1, 0);
    piece.setSecondary(ArtifactAttr::cdPercent, 0, 7.0);  // off: not listed
    const auto lines = subStatSummary(piece);
    ASSERT_EQ(lines.size(), 3u);
    // Lines follow a fixed stat order, not the order of setting: flat HP was set first and comes
    // last. A stat that is on with value 0 is still listed.
    EXPECT_EQ(lines[0].attr, ArtifactAttr::atkPercent);
    EXPECT_EQ(lines[0].valueText, "5.8");
    EXPECT_EQ(lines[1].attr, ArtifactAttr::em);
    EXPECT_EQ(lines[1].valueText, "0.0");
    EXPECT_EQ(lines[2].attr, ArtifactAttr::hp);
    EXPECT_EQ(lines[2].valueText, "299.0");
    EXPECT_FALSE(lines[2].percentSuffix);
}

TEST(SubStatDialogModel, AtMostFourOnAndTheSwitchKeepsTheValue) {
    GlobalState state = quietState();
    const auto attrs = subStatAttrs();
    ASSERT_EQ(attrs.size(), 10u);
    EXPECT_EQ(attrs.front(), ArtifactAttr::atkPercent);
    EXPECT_EQ(attrs.back(), ArtifactAttr::def);
    constexpr ArtifactType kType = ArtifactType::sands;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(setSubStatOn(state, kType, attrs[i], true));
    // A fifth sub-stat is refused and left off while four are on; switching one off below frees a
    // place for it.
    EXPECT_FALSE(setSubStatOn(state, kType, attrs[4], true));
    EXPECT_FALSE(state.getArtifactAttribute(kType).isAttrOn(attrs[4]));
    EXPECT_TRUE(setSubStatOn(state, kType, attrs[0], false));
    EXPECT_TRUE(setSubStatOn(state, kType, attrs[4], true));
    EXPECT_EQ(state.getArtifactAttribute(kType).attrOnCount(), 4);
}

TEST(SubStatDialogModel, ArrowsAndSliderRoundToOneDecimal) {
    struct Case {
        const char* name;
        ArtifactAttr attr;
        // Whether the sub-stat is on before the presses; an arrow treats an off stat differently
        // from one that is on.
        bool on;
        double start;
        enum { up, down } action;
        int presses;
        double expected;
    };
    // Percentages move by 0.1 and flat stats by 1. Flat ATK goes from 113.5 to 114.5 on the first
    // press and then stays, being past its maximum. An off stat counts up from zero, so three
    // presses from 5.0 each store 1.0.
    const std::vector<Case> cases{
        {"crit rate reaches its maximum", ArtifactAttr::crPercent, true, 23.3, Case::up, 1, 23.4},
        {"and stops there", ArtifactAttr::crPercent, true, 23.3, Case::up, 3, 23.4},
        {"flat ATK may pass its maximum once", ArtifactAttr::atk, true, 113.5, Case::up, 3, 114.5},
        {"flat below one step stays", ArtifactAttr::hp, true, 0.4, Case::down, 1, 0.4},
        {"percentage reaches zero", ArtifactAttr::atkPercent, true, 0.1, Case::down, 1, 0.0},
        {"no float drift", ArtifactAttr::atkPercent, true, 0.2, Case::up, 1, 0.3},
        {"off: each press stores one step", ArtifactAttr::em, false, 5.0, Case::up, 3, 1.0},
        {"off: left arrow does nothing", ArtifactAttr::em, false, 5.0, Case::down, 2, 5.0},
    };
    for (const Case& c : cases) {
        GlobalState state = quietState();
        state.setArtifactAttrValue(ArtifactType::flower, c.attr, c.start);
        state.setArtifactAttrOn(ArtifactType::flower, c.attr, c.on);
        for (int i = 0; i < c.presses; ++i) {
            if (c.action == Case::up)
                incrementSubStat(state, ArtifactType::flower, c.attr);
            else
                decrementSubStat(state, ArtifactType::flower, c.attr);
        }
        // Switching on leaves the stored value alone, so the off cases show what the presses left
        // behind: 1.0 after up, the untouched 5.0 after down.
        state.setArtifactAttrOn(ArtifactType::flower, c.attr, true);
        EXPECT_DOUBLE_EQ(state.getArtifactAttribute(ArtifactType::flower).getAttrValue(c.attr),
                         c.expected)
            << c.name;
        EXPECT_TRUE(state.getArtifactAttribute(ArtifactType::flower).isAttrOn(c.attr)) << c.name;
    }

    GlobalState state = quietState();
    state.setArtifactAttrOn(ArtifactType::plume, ArtifactAttr::cdPercent, true);
    // Slider input is rounded to the nearest tenth, so 12.26 stores 12.3, unlike the level
    // sliders, which cut the fraction off.
    setSubStatFromSlider(state, ArtifactType::plume, ArtifactAttr::cdPercent, 12.26);
    EXPECT_DOUBLE_EQ(
        state.getArtifactAttribute(ArtifactType::plume).getAttrValue(ArtifactAttr::cdPercent),
        12.3);
    EXPECT_EQ(subStatRow(state.getArtifactAttribute(ArtifactType::plume), ArtifactAttr::cdPercent)
                  .valueText,
              "12.3");
    EXPECT_EQ(
        subStatRow(state.getArtifactAttribute(ArtifactType::plume), ArtifactAttr::def).valueText,
        "0.0");
    EXPECT_DOUBLE_EQ(subStatStep(ArtifactAttr::erPercent), 0.1);
    EXPECT_DOUBLE_EQ(subStatStep(ArtifactAttr::def), 1.0);
}

TEST(AttributePanelModel, EnemyOptionsAndResistanceColumns) {
    const auto options = enemyOptions();
    ASSERT_EQ(options.size(), 150u);
    EXPECT_EQ(options.front().key, 1);
    EXPECT_EQ(options.back().key, 150);
    // Keys start at 1 and indices at 0, so the index is the key minus 1; keys outside 1 to 150
    // give no index.
    EXPECT_EQ(enemyOptionIndex(1), 0u);
    EXPECT_EQ(enemyOptionIndex(150), 149u);
    EXPECT_FALSE(enemyOptionIndex(0).has_value());
    EXPECT_FALSE(enemyOptionIndex(151).has_value());

    GlobalState state = quietState();
    // Resistances are kept as entered, so a negative value and 999 both reach their columns
    // unclamped.
    state.setEnemyResistance(ElementType::fire, -15);
    state.setEnemyResistance(ElementType::rock, 999);
    const auto columns = resistanceColumns(state);
    const std::vector<std::string_view> labels{"Physical", "Pyro",  "Hydro", "Dendro",
                                               "Electro",  "Anemo", "Cryo",  "Geo"};
    for (std::size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(columns[i].labelKey, labels[i]);
    // Physical was not set here and shows the default of 10. Fire lands in column 1 and rock in
    // column 7, matching the label order above.
    EXPECT_EQ(columns[0].value, 10);
    EXPECT_EQ(columns[1].value, -15);
    EXPECT_EQ(columns[7].value, 999);
}

}  // namespace
