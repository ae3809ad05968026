// The options panel as a widget: its fields and chips driven through real key presses and clicks,
// its tiles, its key, and a build record pasted through the registered state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_root.h"
#include "app/l10n/localization.h"
#include "app/panels/buff_panel.h"
#include "app/panels/buff_panel/block_widget.h"
#include "app/panels/buff_panel/control_widget.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/chip.h"
#include "app/widgets/expansion_tile.h"
#include "core/characters/character_manager.h"
#include "core/components/editor/editor_models.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

using buff_panel::PanelChild;
using buff_panel_widgets::ControlWidget;
using OrderedJson = nlohmann::ordered_json;
using shell_test::defaultRecord;

class BuffPanelWidgetTest : public ::testing::Test {
  protected:
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    shell_test::RestoreLook lookGivenBack_;
    void SetUp() override {
        shell_test::ensureCatalogs();
        // A record switches the theme; an animation left running would outlive the application.
        theme::ThemeSwitcher::instance().setAnimationDuration(0);
        restoreDefaultBuild();
        // Results of the default build, so that tests can compare against them.
        gs.updateBuff();
        panel = std::make_unique<BuffPanel>();
        panel->resize(600, 1200);
        panel->show();
        shell_test::settle();
        manualInitiallyExpanded = panel->tile(PanelChild::manualAdjustsTile)->isExpanded();
        // The tests type into and click the widgets of this tile, so it is opened as a user would.
        panel->tile(PanelChild::manualAdjustsTile)->setExpanded(true, false);
        shell_test::settle();
    }

    void TearDown() override {
        panel.reset();
        restoreDefaultBuild();
    }

    // The program's build is one per process: every test starts from, and leaves, the default.
    static void restoreDefaultBuild() {
        variables = Variables{};
        applyBuildRecord(nlohmann::json(defaultRecord()), program::state(), variables,
                         program::inputs());
        variables = Variables{};
        shell_test::resetInputTexts(program::inputs());
    }

    // The widget of the field whose text `text` holds.
    ControlWidget* fieldOf(const TextController& text) const {
        for (auto* block : {panel->manualAdjusts(), panel->customMultipliers()}) {
            for (ControlWidget* control : block->controls()) {
                if (control->control().text == &text) return control;
            }
        }
        ADD_FAILURE() << "no field shows this controller";
        return nullptr;
    }

    // Empties the field with the keyboard, then types `keys` one key at a time.
    static void typeInto(QLineEdit* edit, const char* keys) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(keys));
    }

    // Replaces the field's whole text with `text` through the clipboard, in one edit.
    static void pasteInto(QLineEdit* edit, const char* text) {
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    void switchCharacter(const std::string& id) {
        variables.currentcharacter = id;
        gs.setCurrentCharacter(id);
        shell_test::settle();
    }

    GlobalState& gs = program::state();
    shell_test::ScopedLanguage language;
    std::unique_ptr<BuffPanel> panel;
    bool manualInitiallyExpanded = true;
};

// ---------------------------------------------------------------------------------------------
// Fields

TEST_F(BuffPanelWidgetTest, WholeNumberFieldKeepsWhatItsFilterAllowsAndStoresIt) {
    struct Case {
        const char* typed;
        const char* shown;
        std::int64_t stored;
    };
    // The flat ATK field takes four digits.
    const Case cases[] = {
        {"12a", "12", 12},
        {"12345", "1234", 1234},
        {"", "", 0},
        {"x7", "7", 7},
    };
    ASSERT_GT(variables.totalatk, 0.0) << "the default build's results are there to compare";
    ControlWidget* field = fieldOf(panel->buildInputs.manualatkController);
    ASSERT_NE(field, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(field->lineEdit(), c.typed);
        EXPECT_EQ(field->lineEdit()->text().toStdString(), c.shown);
        EXPECT_EQ(panel->buildInputs.manualatkController.text(), c.shown);
        EXPECT_EQ(variables.manualatk, c.stored);
    }
}

TEST_F(BuffPanelWidgetTest, AFieldsLabelFloatsAboveItWhileItHoldsTextOrTheFocus) {
    panel->activateWindow();
    QApplication::setActiveWindow(panel.get());
    shell_test::settle();
    ControlWidget* field = fieldOf(panel->buildInputs.manualatkController);
    ControlWidget* other = fieldOf(panel->buildInputs.manualEMController);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(other, nullptr);
    QLineEdit* edit = field->lineEdit();
    const QString label = field->caption()->text();
    ASSERT_EQ(label, QStringLiteral("Bonus atk:"));
    const int height = field->height();
    struct Case {
        const char* text;
        bool focused;
        bool floats;
    };
    const Case cases[] = {
        {"0", false, true},   // text at rest: the label above it
        {"0", true, true},    // the focus highlights the label above
        {"", true, true},     // emptied while typing: the label stays above
        {"", false, false},   // empty at rest: the label inside the field
        {"12", true, true},   // typing into the empty field
        {"12", false, true},  // left with text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.focused ? " focused" : " at rest"));
        if (c.focused) {
            edit->setFocus();
        } else {
            other->lineEdit()->setFocus();
        }
        if (edit->text() != QLatin1String(c.text)) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, QString::fromLatin1(c.text));
        }
        shell_test::settle();
        ASSERT_EQ(edit->hasFocus(), c.focused);
        EXPECT_EQ(field->caption()->isVisibleTo(field), c.floats);
        EXPECT_EQ(edit->placeholderText(), c.floats ? QString() : label);
        if (c.floats) {
            const QColor expected =
                c.focused ? theme::primary(panel->palette()) : theme::onSurface(panel->palette());
            EXPECT_EQ(field->caption()->palette().color(QPalette::WindowText), expected);
        }
        EXPECT_EQ(field->height(), height) << "the field's box keeps its height";
    }
}

TEST_F(BuffPanelWidgetTest, TheSecondPairOfEachManualLineStandsCentredInABox280Wide) {
    const std::vector<ControlWidget*>& controls = panel->manualAdjusts()->controls();
    ASSERT_EQ(controls.size(), 22u) << "eleven chips with their fields";
    // Pairs 2, 4, 6, 8 and 10 close a line of two; pair 11 stands alone.
    for (std::size_t pair = 0; pair < 11; ++pair) {
        SCOPED_TRACE(pair + 1);
        ControlWidget* chip = controls[2 * pair];
        ControlWidget* field = controls[2 * pair + 1];
        ASSERT_EQ(chip->lineEdit(), nullptr);
        ASSERT_NE(field->lineEdit(), nullptr);
        QWidget* box = chip->parentWidget();
        EXPECT_EQ(field->parentWidget(), box) << "a pair stays together";
        const bool boxed = pair % 2 == 1 && pair < 10;
        EXPECT_EQ(box->objectName() == QStringLiteral("controlBox"), boxed);
        if (!boxed) continue;
        EXPECT_EQ(box->width(), 280);
        EXPECT_EQ(field->x() - (chip->x() + chip->width()), buff_panel_widgets::kGap);
        const int before = chip->x();
        const int after = box->width() - (field->x() + field->width());
        EXPECT_NEAR(before, after, 1) << "centred in the box";
        // The box follows the line's first pair at the same gap.
        ControlWidget* firstField = controls[2 * pair - 1];
        if (box->y() == firstField->y()) {
            EXPECT_EQ(box->x() - (firstField->x() + firstField->width()), buff_panel_widgets::kGap);
        }
    }
}

TEST_F(BuffPanelWidgetTest, TheManualFieldsOfEachColumnStartAtOneEdgeInEveryLanguage) {
    const std::vector<ControlWidget*>& controls = panel->manualAdjusts()->controls();
    ASSERT_EQ(controls.size(), 22u);
    // Wide enough for whole lines, and so narrow that the boxes go under the first pairs.
    for (const l10n::Locale& locale :
         {l10n::Locale{"zh", "CN"}, l10n::Locale{"ja", ""}, l10n::Locale{"en", ""}}) {
        ASSERT_TRUE(l10n::Localization::instance().setLocale(locale));
        for (const int width : {600, 420}) {
            SCOPED_TRACE(locale.language + " at " + std::to_string(width));
            panel->resize(width, 1200);
            shell_test::settle();
            // Pair k stands in column k % 2 (the eleventh alone in the first).
            int edges[2] = {-1, -1};
            for (std::size_t pair = 0; pair < 11; ++pair) {
                const QLineEdit* edit = controls[2 * pair + 1]->lineEdit();
                const int left = edit->mapTo(panel->manualAdjusts(), QPoint(0, 0)).x();
                int& edge = edges[pair % 2];
                if (edge < 0) edge = left;
                EXPECT_EQ(left, edge) << "field " << pair + 1;
                // The chip stays beside its field.
                const QWidget* chip = controls[2 * pair]->chips().at(0);
                const int chipRight =
                    chip->mapTo(panel->manualAdjusts(), QPoint(chip->width(), 0)).x();
                EXPECT_EQ(left - chipRight, buff_panel_widgets::kGap) << "chip " << pair + 1;
            }
        }
    }
}

TEST_F(BuffPanelWidgetTest, DecimalFieldKeepsTheLeadingNumberWithTwoDecimals) {
    struct Case {
        const char* typed;
        bool pasted;  // one edit of the whole text, else one edit per key
        const char* shown;
        double stored;
    };
    const Case cases[] = {
        {".5", true, "", 0.0},
        // Key by key the point alone is dropped first, and the digit then stands alone.
        {".5", false, "5", 5.0},
        {"12.", false, "12.", 12.0},
        {"12.345", false, "12.34", 12.34},
        {"150.25", true, "150.25", 150.25},
        {"123456", true, "12345", 12345.0},
    };
    switchCharacter("diy");
    ControlWidget* field = fieldOf(panel->buildInputs.manualnormalatkController);
    ASSERT_NE(field, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.pasted ? " pasted" : " typed"));
        if (c.pasted) {
            pasteInto(field->lineEdit(), c.typed);
        } else {
            typeInto(field->lineEdit(), c.typed);
        }
        EXPECT_EQ(field->lineEdit()->text().toStdString(), c.shown);
        EXPECT_EQ(variables.manualnormalatk, c.stored);
    }
}

TEST_F(BuffPanelWidgetTest, EveryKeptKeystrokeRunsOneBuffUpdateAndARefusedOneNone) {
    ControlWidget* field = fieldOf(panel->buildInputs.manualCRpercentController);  // two digits
    ASSERT_NE(field, nullptr);
    typeInto(field->lineEdit(), "");
    const std::int64_t before = gs.buffUpdates();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("4a23"));
    // "4" and "42" are kept; "4a" and the third digit are refused.
    EXPECT_EQ(gs.buffUpdates() - before, 2);
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("42"));
    EXPECT_EQ(variables.manualCRpercent, 42);
}

TEST_F(BuffPanelWidgetTest, AnAmountTypedWhileItsChipIsOffCountsOnlyOnceTheChipIsOn) {
    const double atkBefore = variables.totalatk;
    ControlWidget* field = fieldOf(panel->buildInputs.manualatkController);
    ASSERT_NE(field, nullptr);
    typeInto(field->lineEdit(), "50");
    EXPECT_EQ(variables.manualatk, 50);
    EXPECT_FALSE(variables.manualatkOn);
    EXPECT_DOUBLE_EQ(variables.totalatk, atkBefore);

    // The chip before the field in its row switches the adjustment on.
    const auto& controls = panel->manualAdjusts()->controls();
    const auto chipIt = std::find(controls.begin(), controls.end(), field) - 1;
    Chip* chip = (*chipIt)->chips().at(0);
    EXPECT_FALSE(chip->isSelected());
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(variables.manualatkOn);
    EXPECT_DOUBLE_EQ(variables.totalatk, atkBefore + 50);
    shell_test::settle();
    EXPECT_TRUE(chip->isSelected());
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("50"));
}

// ---------------------------------------------------------------------------------------------
// Chips

TEST_F(BuffPanelWidgetTest, StackRowsStoreTheirPicksAndOnlyToggleOffRowsClear) {
    struct Case {
        const char* name;
        bool toggleOff;
        // Picks by chip index, and after each the stored count.
        std::vector<std::pair<std::size_t, std::int64_t>> picks;
    };
    const Case cases[] = {
        {"stack chips", false, {{2, 3}, {2, 3}, {4, 5}, {0, 1}}},
        {"toggle-off stack chips", true, {{2, 3}, {2, 0}, {4, 5}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variables.amosstack = 1;
        buff_panel::Block block{
            "test",
            buff_panel::always(),
            {buff_panel::Row{{c.toggleOff
                                  ? buff_panel::toggleOffStackChips(
                                        &Variables::amosstack, buff_panel::counts({1, 2, 3, 4, 5}))
                                  : buff_panel::stackChips(&Variables::amosstack,
                                                           buff_panel::counts({1, 2, 3, 4, 5}))}}}};
        panel->setWeaponBlocks({block});
        shell_test::settle();
        auto* blockView =
            panel->tile(PanelChild::weaponTile)->findChild<buff_panel_widgets::BlockWidget*>();
        ASSERT_NE(blockView, nullptr);
        const std::vector<Chip*>& chips = blockView->controls().at(0)->chips();
        ASSERT_EQ(chips.size(), 5u);
        EXPECT_EQ(chips[0]->text(), QStringLiteral("1"));
        for (const auto& [index, stored] : c.picks) {
            QTest::mouseClick(chips[index], Qt::LeftButton);
            EXPECT_EQ(variables.amosstack, stored);
            shell_test::settle();
            for (std::size_t i = 0; i < chips.size(); ++i) {
                EXPECT_EQ(chips[i]->isSelected(), stored == static_cast<std::int64_t>(i + 1))
                    << "chip " << i << " after picking " << index;
            }
        }
    }
    panel->setWeaponBlocks({});
}

TEST_F(BuffPanelWidgetTest, InfoChipTapsRunOnlyTheBuffUpdateAndStaySelected) {
    switchCharacter("diy");
    const auto& controls = panel->customMultipliers()->controls();
    Chip* info = controls.at(0)->chips().at(0);
    EXPECT_TRUE(info->isSelected());
    const std::int64_t before = gs.buffUpdates();
    const double multiplier = variables.manualnormalatk;
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(gs.buffUpdates() - before, 1);
    EXPECT_TRUE(info->isSelected());
    EXPECT_EQ(variables.manualnormalatk, multiplier);
}

// ---------------------------------------------------------------------------------------------
// Tiles

TEST_F(BuffPanelWidgetTest, TheCustomTileIsShownExpandedOnlyForTheCustomCharacter) {
    ExpansionTile* custom = panel->tile(PanelChild::customCharacterTile);
    ExpansionTile* manual = panel->tile(PanelChild::manualAdjustsTile);
    EXPECT_FALSE(custom->isVisible());
    EXPECT_FALSE(manualInitiallyExpanded);
    EXPECT_TRUE(manual->isExpanded()) << "the user's opening stays";
    EXPECT_TRUE(panel->tile(PanelChild::weaponTile)->isExpanded());
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Options Panel"));

    switchCharacter("diy");
    EXPECT_TRUE(custom->isVisible());
    EXPECT_TRUE(custom->isExpanded());
    EXPECT_FALSE(custom->title().isEmpty()) << "titled when first shown";
    ControlWidget* field = fieldOf(panel->buildInputs.manualchargedatkController);
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("200"));
    typeInto(field->lineEdit(), "75.5");
    custom->setExpanded(false, false);

    switchCharacter("10000037");
    EXPECT_FALSE(custom->isVisible());
    EXPECT_EQ(variables.manualchargedatk, 75.5);

    switchCharacter("diy");
    EXPECT_TRUE(custom->isVisible());
    EXPECT_TRUE(custom->isExpanded()) << "shown anew, the tile starts expanded again";
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("75.5"));
}

// Every tile of the panel, the Character and Usual Buffs tiles as the others: no padding of its
// own, so its title and content start where the panel's title does, and a title like the panel's
// headings (15 px, black, selectable) that still opens and closes the tile with a click.
TEST_F(BuffPanelWidgetTest, EveryTileLinesUpWithThePanelAndTitlesLikeItsHeadings) {
    switchCharacter("diy");
    const QList<ExpansionTile*> tiles = panel->findChildren<ExpansionTile*>();
    ASSERT_GE(tiles.size(), 6);
    const int left = panel->titleLabel()->mapTo(panel.get(), QPoint(0, 0)).x();
    for (ExpansionTile* tile : tiles) {
        SCOPED_TRACE(tile->title().toStdString());
        if (!tile->isVisible()) continue;
        tile->setExpanded(true, false);
        shell_test::settle();
        EXPECT_EQ(tile->contentLayout()->contentsMargins(), QMargins());
        QLabel* title = tile->titleLabel();
        EXPECT_EQ(title->mapTo(panel.get(), QPoint(0, 0)).x(), left);
        for (int i = 0; i < tile->contentLayout()->count(); ++i) {
            QWidget* child = tile->contentLayout()->itemAt(i)->widget();
            if (child && child->isVisible()) {
                EXPECT_EQ(child->mapTo(panel.get(), QPoint(0, 0)).x(), left) << "content indented";
            }
        }
        EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 15);
        EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_TRUE(title->textInteractionFlags() & Qt::TextSelectableByMouse);
        QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(2, title->height() / 2));
        EXPECT_FALSE(tile->isExpanded()) << "a click on the title closes the tile";
    }
}

// ---------------------------------------------------------------------------------------------
// Key and build record

TEST_F(BuffPanelWidgetTest, IsRegisteredUnderItsKeyWhileBuilt) {
    EXPECT_EQ(global_state::buffPanelKey().currentState(), panel.get());
    panel.reset();
    EXPECT_EQ(global_state::buffPanelKey().currentState(), nullptr);
}

TEST_F(BuffPanelWidgetTest, APastedRecordFillsTheFieldsWithoutRunningTheirHandlers) {
    OrderedJson record = defaultRecord();
    record["manualatkOn"] = true;
    record["manualatk"] = 321;
    record["manualCRpercent"] = 12;
    record["manualnormalatk"] = 150.25;
    const double atkBefore = variables.totalatk;

    int notifications = 0;
    const auto counter = gs.addListener([&] { ++notifications; });
    const std::int64_t updatesBefore = gs.buffUpdates();
    BuffPanelState* state = global_state::buffPanelKey().currentState();
    ASSERT_NE(state, nullptr);
    applyBuildRecordText(record.dump(), program::state(), variables, program::inputs());
    shell_test::settle();

    // The reader's setters notify 129 times and its final pass calls the calculation directly;
    // a field handler would add a buff update and a notification of its own.
    EXPECT_EQ(notifications, 129);
    EXPECT_EQ(gs.buffUpdates(), updatesBefore);
    EXPECT_EQ(fieldOf(panel->buildInputs.manualatkController)->lineEdit()->text(),
              QStringLiteral("321"));
    EXPECT_EQ(fieldOf(panel->buildInputs.manualCRpercentController)->lineEdit()->text(),
              QStringLiteral("12"));
    EXPECT_EQ(fieldOf(panel->buildInputs.manualnormalatkController)->lineEdit()->text(),
              QStringLiteral("150.25"));
    EXPECT_EQ(variables.manualatk, 321);
    EXPECT_TRUE(variables.manualatkOn);
    EXPECT_DOUBLE_EQ(variables.totalatk, atkBefore + 321) << "results follow the record";
    const auto& controls = panel->manualAdjusts()->controls();
    EXPECT_TRUE(controls.at(0)->chips().at(0)->isSelected());

    // A refused record changes nothing: fields, variables and the build stay.
    record["manualatk"] = 999;
    record["level"] = 85;
    notifications = 0;
    EXPECT_THROW(
        applyBuildRecordText(record.dump(), program::state(), variables, program::inputs()),
        BuildRecordError);
    EXPECT_THROW(applyBuildRecordText("{not json", program::state(), variables, program::inputs()),
                 BuildRecordFormatError);
    shell_test::settle();
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(variables.manualatk, 321);
    EXPECT_EQ(fieldOf(panel->buildInputs.manualatkController)->lineEdit()->text(),
              QStringLiteral("321"));
    gs.removeListener(counter);
}

// ---------------------------------------------------------------------------------------------
// Weapon tile

TEST_F(BuffPanelWidgetTest, TheWeaponTileShowsTheChosenWeaponsBlockAndItsChipsReachTheBuild) {
    ExpansionTile* weaponTile = panel->tile(PanelChild::weaponTile);
    const auto shownBlocks = [&] {
        std::vector<std::string> names;
        for (auto* block : weaponTile->findChildren<buff_panel_widgets::BlockWidget*>()) {
            if (block->isVisibleTo(panel.get())) names.push_back(block->block().name);
        }
        return names;
    };
    const auto chooseWeapon = [&](const char* id, std::int64_t refinement) {
        gs.setWeaponRef(refinement);
        editor::chooseWeapon(gs, variables, id);
        shell_test::settle();
    };
    const auto blockView = [&](std::string_view name) -> buff_panel_widgets::BlockWidget* {
        for (auto* block : weaponTile->findChildren<buff_panel_widgets::BlockWidget*>()) {
            if (block->block().name == name) return block;
        }
        return nullptr;
    };
    EXPECT_EQ(shownBlocks(), std::vector<std::string>{"amos"});

    chooseWeapon("11505", 3);
    EXPECT_EQ(shownBlocks(), std::vector<std::string>{"jadecutter"});
    Chip* virtue = blockView("jadecutter")->controls().at(0)->chips().at(0);
    EXPECT_EQ(virtue->text(),
              QStringLiteral("Protector's Virtue: HP +30% & ATK + 1.7999999999999998% of Max HP"));
    EXPECT_EQ(virtue->toolTip(), virtue->text());
    EXPECT_TRUE(virtue->isSelected());

    // A tap on the crescent's chip switches its bonus off, and the rebuild shows it off.
    chooseWeapon("15406", 1);
    Chip* unreturning = blockView("prototypecrescent")->controls().at(0)->chips().at(0);
    EXPECT_TRUE(unreturning->isSelected());
    const double atk = variables.totalatk;
    QTest::mouseClick(unreturning, Qt::LeftButton);
    shell_test::settle();
    EXPECT_FALSE(variables.prototypecrescentOn);
    EXPECT_FALSE(unreturning->isSelected());
    EXPECT_LT(variables.totalatk, atk);

    // The stack chips of the first great magic: picking the selected count leaves none.
    chooseWeapon("15512", 1);
    auto* magic = blockView("thefirstgreatmagic");
    const std::vector<Chip*>& counts = magic->controls().at(2)->chips();
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_TRUE(counts[0]->isSelected());
    QTest::mouseClick(counts[0], Qt::LeftButton);
    shell_test::settle();
    EXPECT_EQ(variables.thefirstgreatmagicstack, 0);
    EXPECT_FALSE(counts[0]->isSelected());
    EXPECT_EQ(magic->controls().at(1)->chips().at(0)->text(), QStringLiteral("ATK + 0%"));

    // The harp's two chips stand 30 apart: the gap between them keeps the spacing on both sides.
    panel->resize(1000, 1200);
    chooseWeapon("15501", 1);
    auto* harp = blockView("skywardharp");
    const QWidget* first = harp->controls().at(0);
    const QWidget* second = harp->controls().at(2);
    ASSERT_EQ(first->y(), second->y()) << "the panel is wide enough for both on one line";
    EXPECT_EQ(second->x() - (first->x() + first->width()), 30);

    // On a phone-wide panel a label longer than the tile wraps inside its chip.
    panel->resize(420, 1200);
    chooseWeapon("11502", 1);
    auto* blade = blockView("skywardblade");
    Chip* fang = blade->controls().at(1)->chips().at(0);
    EXPECT_GT(fang->sizeHint().width(), blade->width());
    EXPECT_LE(fang->mapTo(blade, QPoint(fang->width(), 0)).x(), blade->width());
    EXPECT_GT(fang->height(), 32);
}

// A block's widget is made when the block is first shown; it stands in the list's order however
// late it comes, in the weapon tile's column as in the artifact tile's wrap.
TEST_F(BuffPanelWidgetTest, BlocksShownLateStandInTheOrderOfTheirList) {
    const auto block = [](const char* name, buff_panel::Condition shownWhen) {
        return buff_panel::Block{name,
                                 std::move(shownWhen),
                                 {buff_panel::Row{{buff_panel::stackChips(
                                     &Variables::amosstack, buff_panel::counts({1, 2}))}}}};
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<buff_panel::Block>)> set;
        QWidget* within;
    };
    const Case cases[] = {
        {"weapon column", [this](auto blocks) { panel->setWeaponBlocks(std::move(blocks)); },
         panel->tile(PanelChild::weaponTile)},
        {"artifact wrap", [this](auto blocks) { panel->setArtifactBlocks(std::move(blocks)); },
         panel->artifactParts()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variables.pyro2On = false;
        variables.skywardblade2On = false;
        c.set({block("first", buff_panel::flagOn(&Variables::pyro2On)),
               block("second", buff_panel::always()),
               block("third", buff_panel::flagOn(&Variables::skywardblade2On))});
        const auto shownInOrder = [&] {
            std::vector<std::string> names;
            for (auto* view : c.within->findChildren<buff_panel_widgets::BlockWidget*>()) {
                if (!view->isVisibleTo(panel.get())) continue;
                QLayout* host = view->parentWidget()->layout();
                for (int i = 0; i < host->count(); ++i) {
                    auto* shown =
                        qobject_cast<buff_panel_widgets::BlockWidget*>(host->itemAt(i)->widget());
                    if (shown && shown->isVisibleTo(panel.get())) {
                        names.push_back(shown->block().name);
                    }
                }
                return names;
            }
            return names;
        };
        const auto expandAll = [&] {
            panel->tile(PanelChild::weaponTile)->setExpanded(true, false);
            panel->tile(PanelChild::artifactTile)->setExpanded(true, false);
            shell_test::settle();
        };
        expandAll();
        EXPECT_EQ(shownInOrder(), (std::vector<std::string>{"second"}));
        variables.skywardblade2On = true;
        panel->rebuildNow();
        shell_test::settle();
        EXPECT_EQ(shownInOrder(), (std::vector<std::string>{"second", "third"}));
        variables.pyro2On = true;
        panel->rebuildNow();
        shell_test::settle();
        EXPECT_EQ(shownInOrder(), (std::vector<std::string>{"first", "second", "third"}));
        c.set({});
    }
}

// Not a check: with SULDANE_OPTIONS_WEAPON_SCREENSHOT=<file.png> it saves the options panel with
// Key of Khaj-Nisut at refinement 5 on Nilou, as docs/screenshots/options-weapon.png shows it.
TEST_F(BuffPanelWidgetTest, WeaponScreenshot) {
    const QString path = qEnvironmentVariable("SULDANE_OPTIONS_WEAPON_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_OPTIONS_WEAPON_SCREENSHOT to save one";
    const std::string nilou = "10000070";
    side_panel::switchCharacter(nilou, gs, variables, {});
    gs.setWeaponRef(5);
    editor::chooseWeapon(gs, variables, "11511");
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    themes.setTheme(CharacterManager::getCharacter(nilou)->order);
    panel->tile(PanelChild::manualAdjustsTile)->setExpanded(false, false);
    panel->resize(420, 900);
    shell_test::settle();
    // Its rows wrap at this width, so its height is the one for the width.
    panel->resize(420, std::max(panel->sizeHint().height(), panel->heightForWidth(420)));
    shell_test::settle();
    ASSERT_TRUE(panel->grab().save(path, "PNG"));
}

}  // namespace
