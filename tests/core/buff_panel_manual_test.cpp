// The options panel's card and its two tiles of typed numbers: the manual adjustments and the
// custom character's multipliers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buff_panel_test_panel.h"
#include "core/characters/character_manager.h"
#include "core/components/buff_panel/manual_adjustments.h"
#include "core/components/buff_panel/options_panel.h"
#include "core/formula/damage_formula.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"
#include "core/util/asset_store.h"
#include "core/weapons/weapon_manager.h"

namespace {

using namespace buff_panel;

std::string untranslated(const LabelText& label) {
    // The translation hands every key back unchanged, so the tests compare the joined text of all
    // parts without depending on a language.
    return joinLabel(label, [](const std::string& text) { return text; });
}

std::vector<const Control*> controlsOf(const Block& block) {
    // The pointers lead into the block passed in, so callers keep the block in a named variable
    // for as long as they use them. Controls come row by row, which puts the chip of pair i at 2 *
    // i and its field at 2 * i + 1.
    std::vector<const Control*> controls;
    for (const Row& row : block.rows) {
        for (const Control& control : row.controls) controls.push_back(&control);
    }
    return controls;
}

using BuffPanelTiles = BuffPanelFixture;

// ---------------------------------------------------------------------------------------------
// The card

TEST(BuffPanelCard, ChildrenStandInTheirFixedOrderAndTheDiyTileOnlyForTheCustomCharacter) {
    // Reduces the entries to their kinds, so the order can be compared apart from titles and tile
    // settings.
    const auto order = [](std::string_view character) {
        std::vector<PanelChild> children;
        for (const PanelChildEntry& entry : panelChildren(character))
            children.push_back(entry.child);
        return children;
    };
    const std::vector<PanelChild> fixed = {PanelChild::title,      PanelChild::characterBuffs,
                                           PanelChild::weaponTile, PanelChild::artifactTile,
                                           PanelChild::teamBuffs,  PanelChild::manualAdjustsTile};
    EXPECT_EQ(order("10000037"), fixed);
    EXPECT_EQ(order("10000052"), fixed);
    // Only the exact id: the catalog's "diy" weapon key or a differently written id is none.
    EXPECT_EQ(order("DIY"), fixed);
    // The custom character's tile is added after the fixed children and does not shift any of
    // them.
    std::vector<PanelChild> withDiy = fixed;
    withDiy.push_back(PanelChild::customCharacterTile);
    EXPECT_EQ(order("diy"), withDiy);

    struct Expected {
        std::string_view title;
        std::string_view heading;
        bool tile;
        bool expanded;
    };
    // These stand in the same order as the children for "diy" and are matched to them by index.
    // The entries that are no tiles expect false for the expanded state too.
    const Expected expected[] = {
        {"Options Panel", "", false, false},
        {"", "", false, false},
        {"Weapon", "Weapon bonus", true, true},
        {"Artifact", "Artifact Bonus", true, true},
        {"", "", false, false},
        {"Manual Adjusts", "", true, false},
        {"diy", "", true, true},
    };
    const std::vector<PanelChildEntry> entries = panelChildren("diy");
    // The loop indexes both lists together, so a difference in length must stop the test before it
    // reads past the shorter one.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].title, expected[i].title) << i;
        EXPECT_EQ(entries[i].heading, expected[i].heading) << i;
        EXPECT_EQ(entries[i].tile, expected[i].tile) << i;
        EXPECT_EQ(entries[i].initiallyExpanded, expected[i].expanded) << i;
    }
}

TEST(BuffPanelCard, TilesStartFromTheirInitialStateWhenShownAnewAndKeepTheUsersChoiceOtherwise) {
    TileExpansion tiles;
    tiles.show(panelChildren("10000037"));
    EXPECT_TRUE(tiles.expanded(PanelChild::weaponTile));
    EXPECT_TRUE(tiles.expanded(PanelChild::artifactTile));
    EXPECT_FALSE(tiles.expanded(PanelChild::manualAdjustsTile));
    // The tile would start expanded, but it is not among the children shown for this character,
    // and a tile that is not shown counts as collapsed.
    EXPECT_FALSE(tiles.expanded(PanelChild::customCharacterTile));

    tiles.toggle(PanelChild::weaponTile);
    tiles.toggle(PanelChild::manualAdjustsTile);
    tiles.toggle(PanelChild::title);  // no tile: nothing to expand
    // The weapon and manual tiles were shown before and keep what the user chose. The custom
    // character's tile appears for the first time and takes its initial state, which is expanded.
    tiles.show(panelChildren("diy"));
    EXPECT_FALSE(tiles.expanded(PanelChild::weaponTile));
    EXPECT_TRUE(tiles.expanded(PanelChild::manualAdjustsTile));
    EXPECT_FALSE(tiles.expanded(PanelChild::title));
    EXPECT_TRUE(tiles.expanded(PanelChild::customCharacterTile));

    // Collapsed by the user, hidden with another character, expanded again on the next switch.
    tiles.toggle(PanelChild::customCharacterTile);
    // Showing the same children again is not a new appearance, so the tile stays collapsed.
    tiles.show(panelChildren("diy"));
    EXPECT_FALSE(tiles.expanded(PanelChild::customCharacterTile));
    // With the tile hidden its collapsed state is forgotten, which is why it comes back expanded
    // below.
    tiles.show(panelChildren("10000037"));
    EXPECT_FALSE(tiles.expanded(PanelChild::customCharacterTile));
    // If a toggle were recorded for a hidden tile, it would show up as a collapsed tile after the
    // next switch.
    tiles.toggle(PanelChild::customCharacterTile);  // not shown: no effect
    tiles.show(panelChildren("diy"));
    EXPECT_TRUE(tiles.expanded(PanelChild::customCharacterTile));
    // The weapon tile was among the children every time, so the user's choice from the start of
    // the test has lasted through all the switches.
    EXPECT_FALSE(tiles.expanded(PanelChild::weaponTile));
}

// ---------------------------------------------------------------------------------------------
// Manual Adjusts

struct AdjustmentRow {
    std::string chip;
    // The flag, the amount and the controller are pointers to members, so one loop can reach the
    // right variable of each row and can also compare rows by them.
    bool Variables::*flag;
    std::string field;
    std::int64_t Variables::*amount;
    TextController BuildInputs::*controller;
    // Kept as text so that a test can append one more digit to it. Its length is the digit limit:
    // "99" stands for a field of two digits.
    std::string largest;  // the most the field takes
    int width;
};

// In screen order.
const std::vector<AdjustmentRow> kAdjustments = {
    {"ATK", &Variables::manualatkOn, "Bonus atk:", &Variables::manualatk,
     &BuildInputs::manualatkController, "9999", 100},
    {"Crit Rate%", &Variables::manualCRpercentOn, "Bonus Crit Rate%:", &Variables::manualCRpercent,
     &BuildInputs::manualCRpercentController, "99", 100},
    {"ATK%", &Variables::manualatkpercentOn, "Bonus atk%:", &Variables::manualatkpercent,
     &BuildInputs::manualatkpercentController, "999", 100},
    {"Crit Damage%", &Variables::manualCDpercentOn, "Bonus Crit Damage%:",
     &Variables::manualCDpercent, &BuildInputs::manualCDpercentController, "999", 120},
    {"EM", &Variables::manualEMOn, "Bonus EM:", &Variables::manualEM,
     &BuildInputs::manualEMController, "999", 100},
    {"Damage Bonus%", &Variables::manualDMGpercentOn, "Damage Bonus%:",
     &Variables::manualDMGpercent, &BuildInputs::manualDMGpercentController, "999", 100},
    {"RES debuff", &Variables::manualresdebuffOn, "Enemy Res Decrease:",
     &Variables::manualresdebuff, &BuildInputs::manualresdebuffController, "99", 120},
    {"Basic ATK", &Variables::manualbasicatkOn, "Bonus basic atk:", &Variables::manualbasicatk,
     &BuildInputs::manualbasicatkController, "9999", 100},
    {"HP%", &Variables::manualhppercentOn, "Bonus hp%:", &Variables::manualhppercent,
     &BuildInputs::manualhppercentController, "999", 120},
    {"DEF%", &Variables::manualdefpercentOn, "Bonus def%:", &Variables::manualdefpercent,
     &BuildInputs::manualdefpercentController, "999", 100},
    {"Energy Recharge%", &Variables::manualERpercentOn, "Bonus ER%:", &Variables::manualERpercent,
     &BuildInputs::manualERpercentController, "999", 120},
};

TEST_F(BuffPanelTiles, EachAdjustmentIsAToggleChipOnItsFlagBesideAFieldOfItsAmount) {
    const Block block = manualAdjustBlock(panel);
    const std::vector<const Control*> controls = controlsOf(block);
    // Eleven adjustments with a chip and a field each make 22 controls. The loop relies on that
    // pairing for its indexes.
    ASSERT_EQ(controls.size(), 2 * kAdjustments.size());
    for (std::size_t i = 0; i < kAdjustments.size(); ++i) {
        const AdjustmentRow& row = kAdjustments[i];
        SCOPED_TRACE(row.chip);
        const Control& chip = *controls[2 * i];
        const Control& field = *controls[2 * i + 1];
        // The kinds are settled first because the rest of the loop reads a chip from one control
        // and a field from the other, and both reads would throw on the wrong kind.
        ASSERT_EQ(chip.kind, ControlKind::toggleChip);
        ASSERT_EQ(field.kind, ControlKind::wholeNumberField);

        const ChipView chipView = evaluate(chip, gs).chips.at(0);
        EXPECT_EQ(untranslated(chipView.label), row.chip);
        EXPECT_EQ(chipView.label.at(0).translate, true);
        EXPECT_EQ(chipView.tooltip, chipView.label);
        EXPECT_EQ(chipView.colors, (ChipColors{0xFFE57373, 0xFFEF9A9A}));
        const FieldView fieldView = evaluate(field, gs).field.value();
        EXPECT_EQ(untranslated(fieldView.label), row.field);
        EXPECT_EQ(fieldView.width, row.width);
        EXPECT_EQ(fieldView.text, "0");
        EXPECT_FALSE(fieldView.decimal);

        // The chip writes its own flag and nothing else of the tile.
        const std::int64_t updates = gs.buffUpdates();
        EXPECT_TRUE(apply(chip, Tap{}, panel));
        EXPECT_TRUE(variables.*row.flag);
        EXPECT_TRUE(evaluate(chip, gs).chips.at(0).selected);
        for (const AdjustmentRow& other : kAdjustments) {
            // Pointers to members are equal only for the same member, so this skips the row's own
            // flag and checks the ten others.
            if (other.flag != row.flag) {
                EXPECT_FALSE(variables.*other.flag) << other.chip;
            }
        }
        EXPECT_TRUE(apply(chip, Tap{}, panel));
        EXPECT_FALSE(variables.*row.flag);

        // The field takes its largest amount and refuses one digit more.
        EXPECT_TRUE(apply(field, Edit{row.largest}, panel));
        EXPECT_FALSE(apply(field, Edit{row.largest + "9"}, panel));
        EXPECT_EQ(variables.*row.amount, std::stoll(row.largest));
        EXPECT_EQ((panel.buildInputs.*row.controller).text(), row.largest);
        EXPECT_EQ(gs.buffUpdates(), updates + 3);
        // This resets the variables but not the texts in the controllers. That is enough, since
        // each row reads only its own controller, which no earlier row has touched.
        variables = Variables{};
    }
}

TEST_F(BuffPanelTiles, AdjustmentsStandTwoToALineWithTheLaterLinesAtTheStart) {
    const Block block = manualAdjustBlock(panel);
    // What one line of the tile should look like. A boxWidth of 0 means that the line has no box,
    // and its boxFrom is then not checked.
    struct Line {
        std::size_t pairs;
        RowAlign align;
        int gapAfter;
        int boxWidth;  // of the box the second pair stands in
    };
    // Five lines of two pairs and a last line of one make the eleven adjustments.
    const Line lines[] = {{2, RowAlign::center, 0, 280}, {2, RowAlign::center, 0, 280},
                          {2, RowAlign::center, 0, 280}, {2, RowAlign::start, 10, 280},
                          {2, RowAlign::start, 10, 280}, {1, RowAlign::start, 0, 0}};
    ASSERT_EQ(block.rows.size(), std::size(lines));
    for (std::size_t i = 0; i < block.rows.size(); ++i) {
        EXPECT_EQ(block.rows[i].controls.size(), 2 * lines[i].pairs) << i;
        EXPECT_EQ(block.rows[i].align, lines[i].align) << i;
        EXPECT_EQ(block.rows[i].gapAfter, lines[i].gapAfter) << i;
        EXPECT_EQ(block.rows[i].boxWidth, lines[i].boxWidth) << i;
        // The box holds the second pair: its chip and its field.
        if (lines[i].boxWidth > 0) {
            // The first pair takes the controls 0 and 1, so a box around the second pair begins at
            // index 2.
            EXPECT_EQ(block.rows[i].boxFrom, 2u) << i;
        }
    }
    // The block shows in a state where nothing has been set up. shownBlocks() takes a span, so the
    // single block is passed as a span of length one.
    EXPECT_EQ(shownBlocks(std::span(&block, 1), gs).size(), 1u);
    EXPECT_TRUE(block.fieldsInColumns);
}

TEST_F(BuffPanelTiles, TypingIntoAFieldWhoseChipIsOffStoresTheAmountAndStillRecalculates) {
    const Block block = manualAdjustBlock(panel);
    const Control& atkChip = block.rows[0].controls[0];
    const Control& atkField = block.rows[0].controls[1];
    // Two edits stand for two keystrokes. Each changes the text, so each stores and recalculates
    // although the chip is off, which gives the two updates and two passes checked below.
    EXPECT_TRUE(apply(atkField, Edit{"5"}, panel));
    EXPECT_TRUE(apply(atkField, Edit{"50"}, panel));
    EXPECT_FALSE(variables.manualatkOn);
    EXPECT_EQ(variables.manualatk, 50);
    EXPECT_EQ(gs.buffUpdates(), 2);
    EXPECT_EQ(passes, 2);

    // Switching the chip on later keeps the amount; so does switching it off.
    EXPECT_TRUE(apply(atkChip, Tap{}, panel));
    EXPECT_TRUE(apply(atkChip, Tap{}, panel));
    EXPECT_EQ(variables.manualatk, 50);
    EXPECT_EQ(panel.buildInputs.manualatkController.text(), "50");
}

TEST_F(BuffPanelTiles, FieldTextsLiveInThePanelStateAndSurviveRebuildingTheTiles) {
    {
        // Both blocks are destroyed at the end of this scope, so whatever is read afterwards must
        // come from the panel's inputs and the variables.
        const Block block = manualAdjustBlock(panel);
        // The third line begins with the fifth adjustment, so control 1 of that line is the field
        // for EM.
        EXPECT_TRUE(apply(block.rows[2].controls[1], Edit{"77"}, panel));  // Bonus EM
        const Block multipliers = customMultiplierBlock(panel);
        // Row 4 is the last of the five multipliers, the one for the elemental burst.
        EXPECT_TRUE(apply(multipliers.rows[4].controls[1], Edit{"512.5"}, panel));
    }
    EXPECT_EQ(panel.buildInputs.manualEMController.text(), "77");
    // A new block is built just for this line and shows "77" at once, because its field reads the
    // panel's controller again instead of starting from "0".
    EXPECT_EQ(evaluate(manualAdjustBlock(panel).rows[2].controls[1], gs).field->text, "77");
    EXPECT_EQ(evaluate(customMultiplierBlock(panel).rows[4].controls[1], gs).field->text, "512.5");
    EXPECT_EQ(variables.manualEM, 77);
    EXPECT_EQ(variables.manualelementalburst, 512.5);
}

// ---------------------------------------------------------------------------------------------
// diy

struct MultiplierRow {
    std::string label;
    double Variables::*value;
    // The starting value exists twice, as text in the controller and as a number in the variables.
    // The test checks both, since a mismatch would show the user a number other than the one
    // calculated with.
    std::string initialText;
    double initialValue;
};

const std::vector<MultiplierRow> kMultipliers = {
    {"Normal Attack DMG%", &Variables::manualnormalatk, "100", 100.0},
    {"Charged Attack DMG%", &Variables::manualchargedatk, "200", 200.0},
    {"Plunge Damage%", &Variables::manualplungeatk, "200", 200.0},
    {"Elemental Skill DMG%", &Variables::manualelementalskill, "300", 300.0},
    {"Elemental Burst DMG%", &Variables::manualelementalburst, "500", 500.0},
};

TEST_F(BuffPanelTiles, EachMultiplierIsAnInfoChipBesideADecimalFieldOfTheSameLabel) {
    const Block block = customMultiplierBlock(panel);
    ASSERT_EQ(block.rows.size(), kMultipliers.size());
    for (std::size_t i = 0; i < kMultipliers.size(); ++i) {
        const MultiplierRow& row = kMultipliers[i];
        SCOPED_TRACE(row.label);
        // Each multiplier has a row to itself, with the chip at 0 and the field at 1.
        ASSERT_EQ(block.rows[i].controls.size(), 2u);
        EXPECT_EQ(block.rows[i].align, RowAlign::center);
        const Control& chip = block.rows[i].controls[0];
        const Control& field = block.rows[i].controls[1];
        ASSERT_EQ(chip.kind, ControlKind::infoChip);
        ASSERT_EQ(field.kind, ControlKind::decimalField);

        const ChipView chipView = evaluate(chip, gs).chips.at(0);
        EXPECT_EQ(untranslated(chipView.label), row.label);
        EXPECT_TRUE(chipView.selected);
        EXPECT_EQ(chipView.colors, (ChipColors{0xFFE57373, 0xFFEF9A9A}));
        const FieldView fieldView = evaluate(field, gs).field.value();
        // The whole label is compared, so text and translation marks have to agree between chip
        // and field.
        EXPECT_EQ(fieldView.label, chipView.label);
        EXPECT_EQ(fieldView.text, row.initialText);
        EXPECT_EQ(variables.*row.value, row.initialValue);
        EXPECT_TRUE(fieldView.decimal);
        EXPECT_EQ(fieldView.width, 100);

        // The chip only recalculates.
        const std::int64_t updates = gs.buffUpdates();
        EXPECT_TRUE(apply(chip, Tap{}, panel));
        EXPECT_EQ(gs.buffUpdates(), updates + 1);
        EXPECT_EQ(variables.*row.value, row.initialValue);
        EXPECT_TRUE(evaluate(chip, gs).chips.at(0).selected);

        // Emptying stores 0.0; two decimals are kept, a third is dropped.
        EXPECT_TRUE(apply(field, Edit{""}, panel));
        EXPECT_EQ(variables.*row.value, 0.0);
        EXPECT_TRUE(apply(field, Edit{"150.25"}, panel));
        // Without its third decimal the edit equals the text already there, so it is no change and
        // adds no update. The count below therefore rises by three: the tap, the emptying and
        // "150.25".
        EXPECT_FALSE(apply(field, Edit{"150.253"}, panel));
        EXPECT_EQ(variables.*row.value, 150.25);
        EXPECT_EQ(gs.buffUpdates(), updates + 3);

        // No other multiplier moved.
        for (const MultiplierRow& other : kMultipliers) {
            // The others must still have their starting values, which also shows that no two
            // fields share a variable.
            if (other.value != row.value) {
                EXPECT_EQ(variables.*other.value, other.initialValue) << other.label;
            }
        }
        // Without this reset the next row would find the current multiplier at 150.25 and fail the
        // check on the others.
        variables = Variables{};
    }
}

TEST_F(BuffPanelTiles, AMultiplierTypedAsAnEndlessNumberStaysFiniteAndSoDoesItsDamage) {
    const Block block = customMultiplierBlock(panel);
    const Control& burst = block.rows[4].controls[1];
    // The field holds "500", which is not yet full, so the pasted run is cut to five whole digits
    // instead of being refused.
    EXPECT_TRUE(apply(burst, Edit{std::string(400, '9')}, panel));
    EXPECT_EQ(panel.buildInputs.manualelementalburstController.text(), "99999");
    EXPECT_EQ(variables.manualelementalburst, 99999.0);
    EXPECT_TRUE(apply(burst, Edit{"99999.99"}, panel));
    // Here the five whole digits are already full, so a sixth is refused and the stored number
    // stays at 99999.99.
    EXPECT_FALSE(apply(burst, Edit{"999999.99"}, panel));

    // The custom character's burst row scales the total ATK with this multiplier; a strong build
    // still gets finite non-crit, expected and crit values.
    Variables strong{};
    strong.totalatk = 50000;
    strong.totalCRpercent = 100;
    strong.totalCDpercent = 1000;
    strong.elementalburstDMGpercent = 900;
    strong.cryoresmultiplier = 2.0;
    GlobalState build([] {});
    // The multiplier is taken from the global variables, so the calculation gets exactly the
    // 99999.99 that the field stored.
    const helper::BaseSectionItem section(variables.manualelementalburst, "allatk");
    // Non-crit, expected and crit damage are each calculated in turn, because a result that is
    // finite in one mode does not prove the same for the others.
    for (helper::DamageMode mode :
         {helper::DamageMode::nonCrit, helper::DamageMode::expectation, helper::DamageMode::crit}) {
        const double damage = helper::calcDMG(strong, build, std::span(&section, 1), {},
                                              ElementType::ice, helper::AttackKind::burst, mode);
        // Infinity and NaN both fail this check. The comparison with 0 then rules out a result
        // that is finite only because nothing was calculated.
        EXPECT_TRUE(std::isfinite(damage));
        EXPECT_GT(damage, 0.0);
    }
}

// ---------------------------------------------------------------------------------------------
// With the real calculation

// The program's build with the packaged catalogs, for checks on the calculation's results.
class BuffPanelResults : public PackagedCatalogsSuite {
  protected:
    void SetUp() override {
        // The calculation needs both catalogs, so a failed load is reported here and not as wrong
        // totals later.
        ASSERT_FALSE(CharacterManager::initError().has_value());
        ASSERT_FALSE(WeaponManager::initError().has_value());
        variables = Variables{};
        savedCharacter_ = gs.currentCharacter();
        savedWeapon_ = gs.weaponSelect();
        // A fixed character and weapon keep the totals independent of whatever an earlier test had
        // selected.
        gs.setCurrentCharacter("10000037");
        gs.setWeaponSelect("15502");
    }
    void TearDown() override {
        // The program's state and the variables outlive each test, so they are put back for the
        // tests that follow in the same process.
        variables = Variables{};
        gs.setCurrentCharacter(savedCharacter_);
        gs.setWeaponSelect(savedWeapon_);
    }

    // The totals that the eleven adjustments move.
    static std::vector<double> results() {
        // Integer totals are converted to double so that all of them fit into one vector, and two
        // snapshots can be compared in one step.
        return {variables.totalatk,
                variables.totalCRpercent,
                variables.totalCDpercent,
                static_cast<double>(variables.totalEM),
                variables.allDMGpercent,
                variables.cryoresmultiplier,
                static_cast<double>(variables.basicatk),
                variables.totalhp,
                variables.totaldef,
                variables.totalERpercent};
    }

    // This is the program's own state and not a new one with an empty calculation, so each update
    // here computes real totals.
    GlobalState& gs = program::state();
    // Declared after gs because its initializer uses it, and members are initialized in the order
    // of their declaration.
    TestBuffPanel panel{gs, program::inputs()};

  private:
    std::string savedCharacter_;
    std::string savedWeapon_;
};

TEST_F(BuffPanelResults, AnAmountCountsOnlyWhileItsChipIsOn) {
    const Block block = manualAdjustBlock(panel);
    const std::vector<const Control*> controls = controlsOf(block);
    for (std::size_t i = 0; i < kAdjustments.size(); ++i) {
        SCOPED_TRACE(kAdjustments[i].chip);
        const Control& chip = *controls[2 * i];
        const Control& field = *controls[2 * i + 1];
        // The set-up and the previous row leave totals that may not match the current inputs, so
        // they are calculated once before the snapshot is taken.
        gs.updateBuff();
        const std::vector<double> before = results();

        EXPECT_TRUE(apply(field, Edit{"5"}, panel));
        EXPECT_TRUE(apply(field, Edit{"50"}, panel));
        // The amount is stored and the calculation has run, but with the chip off it must not
        // count. The totals are compared exactly, since equal inputs have to give equal results.
        EXPECT_EQ(results(), before);

        EXPECT_TRUE(apply(chip, Tap{}, panel));
        // At least one total has to move for each adjustment. This catches a chip whose flag the
        // calculation never reads.
        EXPECT_NE(results(), before);
        EXPECT_TRUE(apply(chip, Tap{}, panel));
        EXPECT_EQ(results(), before);
        // Emptying the field stores 0, so the next row starts without this amount. The chip is
        // already off again.
        EXPECT_TRUE(apply(field, Edit{""}, panel));
    }

    // Flat ATK adds exactly its amount to the total.
    const double atk = variables.totalatk;
    // Controls 1 and 0 are the ATK field and its chip. The edit only stores 50; the tap afterwards
    // makes it count.
    EXPECT_TRUE(apply(*controls[1], Edit{"50"}, panel));
    EXPECT_TRUE(apply(*controls[0], Tap{}, panel));
    // The comparison allows for rounding in the last places, because the calculation may add its
    // parts in a different order than this sum does.
    EXPECT_DOUBLE_EQ(variables.totalatk, atk + 50);
}

}  // namespace
