// The Usual Buffs tile and the "Artifact" tile's one wrap as widgets inside the options panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app_root.h"
#include "app/panels/buff_panel.h"
#include "app/panels/buff_panel/block_widget.h"
#include "app/panels/buff_panel/control_widget.h"
#include "app/panels/usual_buff.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/chip.h"
#include "app/widgets/expansion_tile.h"
#include "core/characters/character_manager.h"
#include "core/components/editor/editor_models.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

using buff_panel_widgets::ControlWidget;

// Drives a BuffPanel over the program's global build and reads the results back from its widgets.
// SetUp puts the default build in place before the panel is made, and the tests then change the
// build through records, artifact choices or chip clicks, calling settle() before they look at the
// widgets. The build state, variables and input texts are shared with the rest of the process, so
// TearDown destroys the panel first and then puts the defaults back.
class UsualBuffWidgetTest : public ::testing::Test {
  protected:
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    shell_test::RestoreLook lookGivenBack_;
    void SetUp() override {
        shell_test::ensureCatalogs();
        theme::ThemeSwitcher::instance().setAnimationDuration(0);
        restoreDefaultBuild();
        panel = std::make_unique<BuffPanel>();
        panel->resize(600, 1400);
        panel->show();
        shell_test::settle();
    }

    void TearDown() override {
        panel.reset();
        restoreDefaultBuild();
    }

    // Variables are blanked twice: first so that the record lands on fresh values, then again to
    // drop whatever applying it wrote there. The input texts are reset last, after the record has
    // had its chance to fill them.
    static void restoreDefaultBuild() {
        variables = Variables{};
        applyBuildRecord(nlohmann::json(shell_test::defaultRecord()), program::state(), variables,
                         program::inputs());
        variables = Variables{};
        shell_test::resetInputTexts(program::inputs());
    }

    // The field widget of the team tile showing `text`.
    ControlWidget* teamField(const TextController& text) const {
        // The match is by the address of the controller, not by its words, so two fields that show
        // the same number are still told apart.
        for (ControlWidget* control : panel->usualBuffs()->body()->controls()) {
            if (control->control().text == &text) return control;
        }
        // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in
        // a function that returns one.
        ADD_FAILURE() << "no team field shows this text";
        return nullptr;
    }

    // A reference to the program's own state, not a copy, so what a test changes here is what the
    // panel works on.
    GlobalState& gs = program::state();
    shell_test::ScopedLanguage language;
    std::unique_ptr<BuffPanel> panel;
};

TEST_F(UsualBuffWidgetTest, StartsCollapsedAndIsRegisteredWhileBuilt) {
    UsualBuff* tile = panel->usualBuffs();
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->tile()->isExpanded());
    EXPECT_EQ(tile->tile()->title(), QStringLiteral("Usual Buffs"));
    // The cast turns the widget pointer into its UsualBuffState base, whose address may differ
    // from the widget's own, before the two are compared.
    EXPECT_EQ(global_state::usualBuffKey().currentState(), static_cast<UsualBuffState*>(tile));
    // It stands after the "Artifact" tile and before "Manual Adjusts".
    const auto top = [this](QWidget* widget) { return widget->mapTo(panel.get(), QPoint()).y(); };
    // Both positions are mapped to the panel because the tiles may have different parents; y grows
    // downwards, so the greater value is the lower tile.
    EXPECT_GT(top(tile), top(panel->tile(buff_panel::PanelChild::artifactTile)));
    EXPECT_LT(top(tile), top(panel->tile(buff_panel::PanelChild::manualAdjustsTile)));
    // Destroying the panel here must clear the key. The reset in TearDown then finds an empty
    // pointer and does nothing.
    panel.reset();
    EXPECT_EQ(global_state::usualBuffKey().currentState(), nullptr);
}

TEST_F(UsualBuffWidgetTest, APastedRecordShowsInTheCollapsedTileAndAChipTapReachesTheBuild) {
    nlohmann::json record = shell_test::defaultRecord();
    record["bennetbasicatk"] = 1200;
    applyBuildRecord(record, gs, variables, program::inputs());
    shell_test::settle();
    EXPECT_EQ(variables.bennetbasicatk, 1200);
    panel->usualBuffs()->tile()->setExpanded(true, false);
    shell_test::settle();
    EXPECT_EQ(teamField(program::inputs().bennetbasicatkController)->lineEdit()->text(),
              QStringLiteral("1200"));

    // "2 Pyro" is the first chip of the tile.
    Chip* pyro = nullptr;
    // Controls without chips, such as the number fields, are passed over until one has some.
    for (ControlWidget* control : panel->usualBuffs()->body()->controls()) {
        if (!control->chips().empty()) {
            pyro = control->chips().front();
            break;
        }
    }
    ASSERT_NE(pyro, nullptr);
    EXPECT_TRUE(pyro->text().startsWith(QStringLiteral("2 Pyro")));
    // The counter is read just before the click, so the check is for exactly one more update,
    // whatever the record added earlier.
    const std::int64_t updates = gs.buffUpdates();
    pyro->click();
    shell_test::settle();
    EXPECT_TRUE(variables.pyro2On);
    EXPECT_EQ(gs.buffUpdates(), updates + 1);
    EXPECT_TRUE(pyro->isSelected());
}

TEST_F(UsualBuffWidgetTest, SetPartsShareOneWrap) {
    editor::chooseArtifactSet(gs, variables, editor::SetSlot::a, "witch");
    editor::chooseArtifactSet(gs, variables, editor::SetSlot::b, "witch");
    shell_test::settle();
    QWidget* wrap = panel->artifactParts();
    // The 2-piece chip stands inline; the 4-piece part is one column item beside or under it.
    int shownChips = 0;
    // findChildren searches all depths, so chips nested inside the 4-piece column are counted
    // along with the inline one: 1 + 3 + 3 = 7.
    for (Chip* chip : wrap->findChildren<Chip*>()) {
        if (chip->isVisibleTo(wrap)) ++shownChips;
    }
    // Witch 2-piece, three 4-piece chips and the three stack chips.
    EXPECT_EQ(shownChips, 7);
    for (Chip* chip : wrap->findChildren<Chip*>()) {
        if (!chip->isVisibleTo(wrap)) continue;
        // A nested chip's own position is relative to its direct parent, so it is mapped to the
        // wrap before the whole box is tested.
        const QRect box(chip->mapTo(wrap, QPoint()), chip->size());
        EXPECT_TRUE(wrap->rect().contains(box)) << chip->text().toStdString();
    }
}

TEST_F(UsualBuffWidgetTest, Screenshot) {
    const QString path = qEnvironmentVariable("SULDANE_OPTIONS_BUFFS_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_OPTIONS_BUFFS_SCREENSHOT to save one";
    editor::chooseArtifactSet(gs, variables, editor::SetSlot::a, "witch");
    editor::chooseArtifactSet(gs, variables, editor::SetSlot::b, "witch");
    // Style and font are set on the whole application, not only on this panel.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    themes.setTheme(CharacterManager::getCharacter("10000037")->order);
    panel->tile(buff_panel::PanelChild::weaponTile)->setExpanded(false, false);
    panel->usualBuffs()->tile()->setExpanded(true, false);
    panel->resize(420, 900);
    shell_test::settle();
    // The wrapped rows need the height the panel's width gives them.
    for (int i = 0; i < 3; ++i) {
        // Without height-for-width the value is -1, so the maximum below falls back to the size
        // hint.
        const int height = panel->hasHeightForWidth() ? panel->heightForWidth(420) : -1;
        panel->resize(420, std::max(panel->sizeHint().height(), height));
        shell_test::settle();
    }
    // save() returns false when the picture cannot be written, which fails the test.
    ASSERT_TRUE(panel->grab().save(path, "PNG"));
}

}  // namespace
