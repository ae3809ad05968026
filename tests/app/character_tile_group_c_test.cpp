// The Character tile inside the whole application: with Fischl, the Wanderer, Alhaitham, Dehya,
// Noelle, Jean, Baizhu or Lyney picked in the drawer, the tile shows that character's own blocks
// under its headings, every control drawn; the custom character shows the headings only.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "app/dialogs/import_dialog.h"
#include "app/pages/main_frame.h"
#include "app/panels/buff_panel/block_widget.h"
#include "app/panels/buff_panel/control_widget.h"
#include "app/panels/character_buff.h"
#include "app/widgets/chip.h"
#include "app/widgets/editor_slider.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

using buff_panel_widgets::BlockWidget;
using buff_panel_widgets::ControlWidget;
using shell_test::settle;

class CharacterTileInTheFrame : public ::testing::Test {
  protected:
    // The buff changes a tap counts go back with the rest of the build.
    shell_test::KeptBuild buildGivenBack_;
    shell_test::RestoreLook lookGivenBack_;
    void SetUp() override {
        shell_test::ensureCatalogs();
        language_ = std::make_unique<shell_test::ScopedLanguage>("en_US");
        ImportDialog::resetSessionForTests();
        root = std::make_unique<AppRoot>();
        root->resize(1400, 900);
        root->show();
        settle();
    }
    void TearDown() override {
        root.reset();
        settle();
        variables = Variables{};
        pick("10000037");
        ImportDialog::resetSessionForTests();
        language_.reset();
    }

    // Picks the character as the drawer does.
    static void pick(const std::string& id) {
        side_panel::switchCharacter(id, program::state(), variables, program::inputs().switchTheme);
        settle();
    }

    CharacterBuff* tile() const { return root->mainFrame()->findChild<CharacterBuff*>(); }

    std::vector<std::string> shownBlocks() const {
        std::vector<std::string> names;
        for (BlockWidget* block : tile()->shownBlockWidgets()) names.push_back(block->block().name);
        return names;
    }

    BlockWidget* shownBlock(const std::string& name) const {
        for (BlockWidget* block : tile()->shownBlockWidgets()) {
            if (block->block().name == name) return block;
        }
        return nullptr;
    }

    std::unique_ptr<AppRoot> root;

  private:
    std::unique_ptr<shell_test::ScopedLanguage> language_;
};

TEST_F(CharacterTileInTheFrame, EachCharacterShowsItsOwnBlocksAndTheCustomOneTheHeadingsOnly) {
    ASSERT_NE(tile(), nullptr);
    struct Case {
        const char* id;
        const char* talents;  // empty: no talent block
        const char* constellation;
        std::size_t chips;  // chips drawn in both blocks, choice chips counted one by one
        std::size_t sliders;
    };
    const Case cases[] = {
        {"10000031", "fischlTalents", "fischlConstellation", 6, 0},
        {"10000075", "wandererTalents", "wandererConstellation", 6, 1},
        {"10000078", "alhaithamTalents", "alhaithamConstellation", 11, 1},
        {"10000079", "", "dehyaConstellation", 7, 0},
        {"10000034", "noelleTalents", "noelleConstellation", 4, 0},
        {"10000003", "jeanTalents", "jeanConstellation", 3, 0},
        {"10000082", "baizhuTalents", "baizhuConstellation", 7, 0},
        {"10000084", "lyneyTalents", "lyneyConstellation", 11, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        pick(c.id);
        // "Talents" stands only over talent blocks.
        std::vector<std::string> expected = {"reactions"};
        if (*c.talents != '\0') expected.insert(expected.end(), {"Talents", c.talents});
        expected.insert(expected.end(), {"Constellation", "nahidaKeqingGap", c.constellation});
        EXPECT_EQ(shownBlocks(), expected);

        // Every chip is drawn with its text, and every slider stands beside its caption.
        std::size_t chips = 0;
        std::size_t sliders = 0;
        for (const std::string& name : {std::string(c.talents), std::string(c.constellation)}) {
            if (name.empty()) continue;
            BlockWidget* block = shownBlock(name);
            ASSERT_NE(block, nullptr) << name;
            for (ControlWidget* control : block->controls()) {
                EXPECT_TRUE(control->isVisibleTo(block));
                for (Chip* chip : control->chips()) {
                    EXPECT_TRUE(chip->isVisibleTo(block));
                    EXPECT_FALSE(chip->text().isEmpty());
                    ++chips;
                }
                if (control->slider() != nullptr) {
                    EXPECT_FALSE(control->caption()->text().isEmpty());
                    ++sliders;
                }
            }
        }
        EXPECT_EQ(chips, c.chips);
        EXPECT_EQ(sliders, c.sliders);
    }

    // The custom character: the constant gap, nothing of any character and no heading over
    // empty sections.
    pick("diy");
    EXPECT_EQ(shownBlocks(), (std::vector<std::string>{"reactions", "nahidaKeqingGap"}));
}

TEST_F(CharacterTileInTheFrame, ATapOnAChipReachesTheCalculationAndTheChipShowsIt) {
    pick("10000082");
    BlockWidget* talents = shownBlock("baizhuTalents");
    ASSERT_NE(talents, nullptr);
    const double multiplier = variables.bloommultiplier;
    QTest::mouseClick(talents->controls().at(2)->chips().at(0), Qt::LeftButton);
    settle();
    EXPECT_TRUE(variables.allthingsareoftheearthOn);
    EXPECT_GT(variables.bloommultiplier, multiplier);
    // Both chips of the one flag show it.
    talents = shownBlock("baizhuTalents");
    EXPECT_TRUE(talents->controls().at(2)->chips().at(0)->isSelected());
    EXPECT_TRUE(talents->controls().at(3)->chips().at(0)->isSelected());

    // The Wanderer's slider: the 29th step stores 29.
    pick("10000075");
    BlockWidget* constellation = shownBlock("wandererConstellation");
    ASSERT_NE(constellation, nullptr);
    EditorSlider* slider = constellation->controls().at(2)->slider();
    ASSERT_NE(slider, nullptr);
    emit slider->stopChosen(29);
    settle();
    EXPECT_EQ(variables.wandererc2stack, 29);
    EXPECT_EQ(shownBlock("wandererConstellation")->controls().at(2)->caption()->text(),
              QStringLiteral("Stack: 29"));
}

}  // namespace
