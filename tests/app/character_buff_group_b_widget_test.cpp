// Nahida's blocks in the Character tile as the player meets them: her field keeps showing the
// number in use when her block goes away and comes back, and her rows stand as they should.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>

#include "app/app_root.h"
#include "app/panels/buff_panel.h"
#include "app/panels/buff_panel/block_widget.h"
#include "app/panels/buff_panel/control_widget.h"
#include "app/panels/character_buff.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/chip.h"
#include "app/widgets/expansion_tile.h"
#include "core/characters/character_manager.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

using buff_panel_widgets::BlockWidget;
using buff_panel_widgets::ControlWidget;

class NahidaTileWidgetTest : public ::testing::Test {
  protected:
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    shell_test::RestoreLook lookGivenBack_;
    void SetUp() override {
        shell_test::ensureCatalogs();
        theme::ThemeSwitcher::instance().setAnimationDuration(0);
        variables = Variables{};
        useCharacter("10000073");
        panel = std::make_unique<BuffPanel>();
        panel->resize(600, 1400);
        panel->show();
        shell_test::settle();
    }

    void TearDown() override {
        panel.reset();
        variables = Variables{};
        useCharacter("10000037");
    }

    void useCharacter(const std::string& id) {
        variables.currentcharacter = id;
        gs.setCurrentCharacter(id);
        shell_test::settle();
    }

    BlockWidget* shownBlock(const char* name) const {
        for (BlockWidget* block : panel->characterBuffs()->shownBlockWidgets()) {
            if (block->block().name == name) return block;
        }
        return nullptr;
    }

    QLineEdit* field() const {
        BlockWidget* talents = shownBlock("nahidaTalents");
        if (talents == nullptr) return nullptr;
        for (ControlWidget* control : talents->controls()) {
            if (control->lineEdit() != nullptr) return control->lineEdit();
        }
        return nullptr;
    }

    GlobalState& gs = program::state();
    shell_test::ScopedLanguage language;
    std::unique_ptr<BuffPanel> panel;
};

TEST_F(NahidaTileWidgetTest, FieldShowsTheStoredNumberAfterHerBlockReturns) {
    QLineEdit* edit = field();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "0");
    edit->selectAll();
    QTest::keyClicks(edit, "0123");
    shell_test::settle();
    EXPECT_EQ(variables.partyhighestEM, 123);
    // A fifth digit is refused.
    QTest::keyClicks(edit, "4");
    shell_test::settle();
    EXPECT_EQ(variables.partyhighestEM, 123);

    useCharacter("10000042");
    EXPECT_EQ(shownBlock("nahidaTalents"), nullptr);
    ASSERT_NE(shownBlock("keqingTalents"), nullptr);
    useCharacter("10000073");
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->text(), "0123");
    EXPECT_EQ(variables.partyhighestEM, 123);
}

TEST_F(NahidaTileWidgetTest, IllusoryHeartTapRecalculatesAndShowsTheShare) {
    BlockWidget* talents = shownBlock("nahidaTalents");
    ASSERT_NE(talents, nullptr);
    Chip* heart = talents->controls().at(0)->chips().at(0);
    EXPECT_TRUE(heart->isSelected());
    const std::int64_t updates = gs.buffUpdates();
    QTest::mouseClick(heart, Qt::LeftButton);
    shell_test::settle();
    EXPECT_FALSE(variables.nahidaillusoryheartOn);
    EXPECT_EQ(gs.buffUpdates(), updates + 1);
    // Compassion Illuminated shares nothing while Illusory Heart is off.
    Chip* compassion = talents->controls().at(2)->chips().at(0);
    EXPECT_TRUE(compassion->text().endsWith(" + 0")) << compassion->text().toStdString();
    // The gap between her place and Keqing's stays for every character.
    useCharacter("10000037");
    EXPECT_NE(shownBlock("nahidaKeqingGap"), nullptr);
}

// Not a check: with SULDANE_OPTIONS_CHARACTER_SCREENSHOT=<file.png> it saves the options panel 420
// wide with Nahida current and the Character tile open, as docs/screenshots/options-character.png
// shows it.
TEST_F(NahidaTileWidgetTest, Screenshot) {
    const QString path = qEnvironmentVariable("SULDANE_OPTIONS_CHARACTER_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_OPTIONS_CHARACTER_SCREENSHOT to save one";
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    themes.setTheme(CharacterManager::getCharacter("10000073")->order);
    variables.partyhighestEM = 0;
    panel->tile(buff_panel::PanelChild::manualAdjustsTile)->setExpanded(false, false);
    panel->resize(420, 900);
    shell_test::settle();
    // Its rows wrap at this width, so its height is the one for the width.
    panel->resize(420, std::max(panel->sizeHint().height(), panel->heightForWidth(420)));
    shell_test::settle();
    ASSERT_TRUE(panel->grab().save(path, "PNG"));
}

}  // namespace
