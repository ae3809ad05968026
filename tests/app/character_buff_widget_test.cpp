// The Character tile as a widget inside the options panel, and the widgets of the buff tiles'
// control kinds (slider, drop-down, check box, text and gap items) driven through real clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/l10n/localization.h"
#include "app/panels/buff_panel.h"
#include "app/panels/buff_panel/block_widget.h"
#include "app/panels/buff_panel/control_widget.h"
#include "app/panels/character_buff.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/chip.h"
#include "app/widgets/editor_slider.h"
#include "app/widgets/expansion_tile.h"
#include "character_tile_texts.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/text_controller.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

using buff_panel_widgets::BlockWidget;
using buff_panel_widgets::ControlWidget;

// Drives the character tile inside a real options panel and checks the result both in the widgets
// and in the program-wide state. The fixture resets the global variables and picks character
// 10000037 before it builds the panel, so the panel starts from known values. Tests switch
// character through one helper that writes both places holding the id and lets queued work finish,
// and look blocks up afresh afterwards because a switch may replace them. A derived fixture stands
// a hand-made block in its own window and sends its actions to the panel's tile. Teardown drops
// the widgets before it resets what they show.
class CharacterBuffWidgetTest : public ::testing::Test {
  protected:
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    void SetUp() override {
        shell_test::ensureCatalogs();
        // With no animation a theme change is complete at once, so no check reads a colour or size
        // halfway through a transition.
        theme::ThemeSwitcher::instance().setAnimationDuration(0);
        variables = Variables{};
        useCharacter("10000037");
        // Built after the variables and the character are set, so the first thing the tile shows
        // is already the state the tests assume.
        panel = std::make_unique<BuffPanel>();
        panel->resize(600, 1200);
        panel->show();
        shell_test::settle();
    }

    // The panel goes first, so no widget is left to react while the state beneath it is taken back
    // to its defaults.
    void TearDown() override {
        panel.reset();
        // Buffs switched on by a test sit in the program-wide state, which outlives the fixture
        // and is not reset by assigning fresh variables. Walking the whole pool also covers a test
        // that stopped at a failed assertion before switching its buff off.
        for (const Buff* buff : BuffPool::all()) {
            if (gs.hasBuff(*buff)) gs.removeBuff(*buff);
        }
        variables = Variables{};
        useCharacter("10000037");
    }

    // The current id is held twice, in the variables and in the global state, and both must agree
    // before the tile is read. Settling at the end lets the tile follow the switch, so callers can
    // look at its blocks straight away.
    void useCharacter(const std::string& id) {
        variables.currentcharacter = id;
        gs.setCurrentCharacter(id);
        shell_test::settle();
    }

    CharacterBuff* tile() const { return panel->characterBuffs(); }

    // The labels of the chips shown in the tile's block `name`.
    std::vector<QString> shownChips(const char* name) const {
        // An empty result can mean that no block of that name is shown or that its visible rows
        // hold no chips; the tests treat both as nothing on offer.
        std::vector<QString> labels;
        for (BlockWidget* block : tile()->shownBlockWidgets()) {
            if (block->block().name != name) continue;
            for (ControlWidget* control : block->controls()) {
                // Asking for visibility relative to the block leaves out rows hidden by their own
                // condition, without depending on whether the windows around the block are on
                // screen.
                if (!control->isVisibleTo(block)) continue;
                for (Chip* chip : control->chips()) labels.push_back(chip->text());
            }
        }
        return labels;
    }

    GlobalState& gs = program::state();
    // Constructed with the fixture, so it is in place before SetUp builds the panel, and destroyed
    // after TearDown has dropped it.
    shell_test::ScopedLanguage language;
    std::unique_ptr<BuffPanel> panel;
};

TEST_F(CharacterBuffWidgetTest, TileStandsExpandedUnderThePanelTitle) {
    ASSERT_NE(tile(), nullptr);
    EXPECT_TRUE(tile()->isVisible());
    EXPECT_TRUE(tile()->tile()->isExpanded());
    EXPECT_EQ(tile()->tile()->title(), QStringLiteral("Character"));
    // The panel's title comes first, the tile before the "Weapon" tile.
    const int tileTop = tile()->mapTo(panel.get(), QPoint(0, 0)).y();
    // Both positions are mapped into the panel's coordinates, since the widgets may sit in
    // different parents; a larger y lies further down.
    EXPECT_GT(tileTop, panel->titleLabel()->mapTo(panel.get(), QPoint(0, 0)).y());
    EXPECT_LT(
        tileTop,
        panel->tile(buff_panel::PanelChild::weaponTile)->mapTo(panel.get(), QPoint(0, 0)).y());
}

TEST_F(CharacterBuffWidgetTest, ReactionChipsShowForTheElementAndTheCustomCharacter) {
    // The custom character gets both reaction chips, 10000052 just the first of them and 10000037
    // neither, so the three switches also show that chips of the previous character do not linger.
    useCharacter("diy");
    EXPECT_EQ(shownChips("reactions"),
              (std::vector<QString>{QStringLiteral("Aggravate On"), QStringLiteral("Spread On")}));
    useCharacter("10000052");
    EXPECT_EQ(shownChips("reactions"), std::vector<QString>{QStringLiteral("Aggravate On")});
    useCharacter("10000037");
    EXPECT_TRUE(shownChips("reactions").empty());
}

TEST_F(CharacterBuffWidgetTest, CharacterSwitchesLeaveNoWidgetsBehind) {
    // Characters with pool chips and without, the custom one among them.
    const std::vector<std::string> ids{"10000052", "10000073", "diy", "10000054", "10000037"};
    // One round before counting, so that whatever is built on a character's first showing already
    // belongs to the baseline.
    for (const std::string& id : ids) useCharacter(id);
    const qsizetype widgets = QApplication::allWidgets().size();
    std::vector<QPointer<BlockWidget>> replaced;
    for (int round = 0; round < 4; ++round) {
        for (const std::string& id : ids) {
            // The pointer is taken before the switch. A QPointer turns null when its widget is
            // destroyed, which is how the end of the test tells a deleted block from one merely
            // hidden.
            replaced.emplace_back(tile()->poolBlock());
            useCharacter(id);
            // Five characters in four rounds make 20 switches, and each must put a new pool block
            // in place. If the old one is already deleted its pointer reads null, so a new block
            // at the same address cannot be mistaken for it.
            ASSERT_NE(tile()->poolBlock(), replaced.back().data()) << id;
        }
    }
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    for (const QPointer<BlockWidget>& view : replaced) EXPECT_TRUE(view.isNull());
}

TEST(BlockWidgetOwnership, ABlockMadeForTheWidgetGoesWithIt) {
    auto text = std::make_shared<TextController>();
    // A weak pointer does not keep the text alive, so it can report whether the block still does.
    const std::weak_ptr<TextController> held = text;
    auto block = std::make_unique<buff_panel::Block>();
    block->name = "owned";
    // Moved, not copied: a strong reference left in this function would keep the text alive and
    // the last check would fail.
    block->ownTexts.push_back(std::move(text));
    buff_panel::Control gap;
    gap.kind = buff_panel::ControlKind::gap;
    // A gap control is enough here, as it still counts as one control of the widget.
    block->rows.push_back(buff_panel::Row{{gap}});

    // Ownership of the block passes to the widget, so resetting the widget must release the block
    // and with it the text.
    auto view = std::make_unique<BlockWidget>(std::move(block), buff_panel_widgets::ActionSink{});
    EXPECT_EQ(view->block().name, "owned");
    ASSERT_EQ(view->controls().size(), 1u);
    EXPECT_FALSE(held.expired());
    view.reset();
    EXPECT_TRUE(held.expired());
}

TEST_F(CharacterBuffWidgetTest, GanyuPoolChipSwitchesItsBuffWithoutABuffUpdate) {
    const std::vector<QString> chips = shownChips("poolBuffs");
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_TRUE(chips[0].startsWith(QStringLiteral("Constellation1")));
    Chip* chip = tile()->poolBlock()->controls().at(0)->chips().at(0);
    // Both numbers are read before the click, so the checks compare against them instead of
    // relying on fixed values.
    const std::int64_t updates = gs.buffUpdates();
    const std::int64_t resistance = gs.getEnemyResistance(ElementType::ice);

    QTest::mouseClick(chip, Qt::LeftButton);
    shell_test::settle();
    EXPECT_TRUE(gs.hasBuffById("40001"));
    EXPECT_EQ(gs.getEnemyResistance(ElementType::ice), resistance - 15);
    // The resistance has dropped by 15 while the update counter stands still: this chip takes
    // effect without the recalculation that the slider in the later test triggers.
    EXPECT_EQ(gs.buffUpdates(), updates);
    // The chip is looked up again after each click, so the check holds whether or not the click
    // replaced the pool block.
    EXPECT_TRUE(tile()->poolBlock()->controls().at(0)->chips().at(0)->isSelected());

    tile()->poolBlock()->controls().at(0)->chips().at(0)->click();
    shell_test::settle();
    EXPECT_FALSE(gs.hasBuffById("40001"));

    // A character without registered buffs shows no pool row at all.
    useCharacter("10000046");
    // The pool block still exists for such a character; it is hidden, not missing.
    EXPECT_FALSE(tile()->poolBlock()->isVisibleTo(tile()));
    EXPECT_TRUE(shownChips("poolBuffs").empty());
}

TEST_F(CharacterBuffWidgetTest, EveryTextFollowsTheLanguageWhateverTheOrderOfTheSwitches) {
    const l10n::Locale en{"en", ""};
    const l10n::Locale zh{"zh", "CN"};
    const l10n::Locale ja{"ja", ""};
    struct Step {
        const char* character;
        l10n::Locale locale;
    };
    // A language chosen while the custom character is shown finds Ganyu's and Raiden's blocks
    // hidden; shown again they speak the window's language, as a tile built afresh does.
    const std::vector<std::vector<Step>> paths = {
        {{"10000037", en}, {"diy", en}, {"diy", zh}, {"10000037", zh}},
        {{"diy", zh}, {"diy", en}, {"10000052", en}},
        {{"10000037", ja},
         {"diy", ja},
         {"diy", zh},
         {"diy", en},
         {"10000037", en},
         {"10000037", ja}},
    };
    for (const std::vector<Step>& path : paths) {
        for (const Step& step : path) {
            SCOPED_TRACE(step.locale.name() + " " + step.character);
            // The assertion demands that setLocale reports success, so it is called for real
            // changes and passed over when the step keeps the language.
            if (!(l10n::Localization::instance().locale() == step.locale)) {
                ASSERT_TRUE(l10n::Localization::instance().setLocale(step.locale));
            }
            // The language changes first, while the previous step's character is still shown. In
            // the first path Chinese arrives under the custom character, and 10000037 comes back
            // afterwards with no further change of language.
            useCharacter(step.character);
            // The long-lived tile is compared with one built on the spot for the same state, so no
            // list of expected texts has to be kept here. The same tile runs through all three
            // paths and carries its history along.
            EXPECT_EQ(shell_test::characterTileTexts(*tile()),
                      shell_test::freshCharacterTileTexts());
        }
        // Both characters the paths end on show both headings.
        const QStringList texts = shell_test::characterTileTexts(*tile());
        EXPECT_TRUE(texts.contains(l10n::t("Talents"))) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains(l10n::t("Constellation"))) << texts.join(" | ").toStdString();
    }
}

// A block of every new kind, standing in a window of its own.
class ControlKindWidgets : public CharacterBuffWidgetTest {
  protected:
    void SetUp() override {
        // The base comes first because the action handler below reaches the tile of the panel that
        // it builds.
        CharacterBuffWidgetTest::SetUp();
        using namespace buff_panel;
        Row sliderRow;
        sliderRow.controls = {stackSlider({key("Stack"), joiner(": ")},
                                          &Variables::zhongliresonantwavesstack, {1, 5, 30})};
        sliderRow.scaleToFit = true;
        sliderRow.align = RowAlign::center;
        Row dropdownRow;
        dropdownRow.controls = {
            levelDropdown({key("Bennet Burst lv"), joiner(":")}, &Variables::bennetqlv, 1, 13)};
        dropdownRow.boxWidth = 210;
        Row hidden;
        hidden.controls = {
            checkBox({key("use Nahida's EM as Highest")}, &Variables::nahidaEMhighestOn)};
        hidden.gapAfter = 10;
        // The condition that hides this row for 10000082; its own gap of 10 is meant to go with
        // it.
        hidden.shownWhen = characterIsNot({"10000082"});
        block.rows = {Row{{selectableText({key("Talents")})}},
                      sliderRow,
                      gapRow(10),
                      dropdownRow,
                      gapRow(10),
                      hidden,
                      gapRow(10)};
        // This view stands outside the panel, so the tests call refresh on it themselves after
        // changing a variable or the character.
        view = std::make_unique<BlockWidget>(
            block, [this](const Control& control, const UserAction& action) {
                apply(control, action, *tile());
            });
        view->resize(400, 400);
        view->show();
        view->refresh(gs, true);
        shell_test::settle();
    }

    void TearDown() override {
        // The view's handler refers to the panel's tile, so the view must be gone before the base
        // teardown destroys the panel.
        view.reset();
        CharacterBuffWidgetTest::TearDown();
    }

    // Rows made by gapRow are not counted: 0 is the text, 1 the slider, 2 the drop-down and 3 the
    // check box.
    ControlWidget* control(std::size_t i) const { return view->controls().at(i); }

    // Declared before the view, so that it also outlives the view when the members are destroyed.
    buff_panel::Block block;
    std::unique_ptr<BlockWidget> view;
};

TEST_F(ControlKindWidgets, SliderDropdownAndCheckBoxStoreWhatTheUserSets) {
    EXPECT_EQ(control(0)->caption()->text(), QStringLiteral("Talents"));

    // The slider: stop 7 of 30 between 1 and 5 stores 1, stop 8 stores 2.
    EditorSlider* slider = control(1)->slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->range(), (editor::SliderRange{1, 5, 30}));
    const std::int64_t updates = gs.buffUpdates();
    // Stop 7 lies at 1 + 4 * 7 / 30 = 1.93 and stop 8 at 2.07; the stored whole number is cut off,
    // not rounded, or stop 7 would give 2.
    emit slider->stopChosen(7);
    EXPECT_EQ(variables.zhongliresonantwavesstack, 1);
    emit slider->stopChosen(8);
    EXPECT_EQ(variables.zhongliresonantwavesstack, 2);
    // One update for each chosen stop, the first included.
    EXPECT_EQ(gs.buffUpdates(), updates + 2);
    view->refresh(gs, false);
    EXPECT_EQ(control(1)->caption()->text(), QStringLiteral("Stack: "));

    // The drop-down: 13 items, the variable's shown, a choice stored.
    QComboBox* dropdown = control(2)->dropdown();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->count(), 13);
    EXPECT_EQ(dropdown->currentText(), QStringLiteral("8"));
    EXPECT_EQ(dropdown->width(), 50);
    // Raises the signal for index 11, which is level 12 because the items start at 1. The signal
    // alone does not move the current item; the refresh has to bring it over from the variable.
    dropdown->activated(11);
    EXPECT_EQ(variables.bennetqlv, 12);
    view->refresh(gs, false);
    EXPECT_EQ(dropdown->currentText(), QStringLiteral("12"));
    // A number no item offers shows all the same.
    variables.bennetqlv = 40;
    view->refresh(gs, false);
    // With no current item the box shows its placeholder, which carries the number that is not on
    // the list.
    EXPECT_EQ(dropdown->currentIndex(), -1);
    EXPECT_EQ(dropdown->placeholderText(), QStringLiteral("40"));

    // The check box.
    QCheckBox* box = control(3)->checkBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(variables.nahidaEMhighestOn);
    view->refresh(gs, false);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(ControlKindWidgets, AHiddenRowTakesItsGapButLeavesTheGapItems) {
    const auto rowGaps = [this] {
        int shown = 0;
        for (QWidget* gap : view->findChildren<QWidget*>(QStringLiteral("rowGap"))) {
            if (gap->isVisibleTo(view.get())) ++shown;
        }
        return shown;
    };
    // Three gap rows and the check box row's own gap make four; hiding that row must take away
    // exactly one.
    EXPECT_EQ(rowGaps(), 4);
    useCharacter("10000082");
    view->refresh(gs, false);
    EXPECT_FALSE(control(3)->isVisibleTo(view.get()));
    EXPECT_EQ(rowGaps(), 3);
}

}  // namespace
