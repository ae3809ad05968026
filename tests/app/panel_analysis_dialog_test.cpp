// The Panel Analysis dialog over a window: which cards it shows for a character, their boxes and
// rows, the texts and colours of the values, the scaling on narrow windows and the taps that close
// it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

#include "app/app_root.h"
#include "app/dialogs/panel_analysis_dialog.h"
#include "app/l10n/localization.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/fit_box.h"
#include "core/characters/character_manager.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

// The character the fixture starts from and goes back to after each test.
constexpr char kGanyu[] = "10000037";

// Keeps one window and at most one dialog over it, with the build switched to a known character
// before each test. The kept build is declared first, so it is restored last, when the dialog and
// the window are already gone.
class PanelAnalysisDialogTest : public ::testing::Test {
  protected:
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    void SetUp() override {
        // Has to come before use(), which dereferences the catalog's entry for the id without
        // checking it.
        shell_test::ensureCatalogs();
        use(kGanyu);
    }
    void TearDown() override {
        // The dialog goes first, so none is open while the build beneath it is switched and reset.
        dialog.reset();
        use(kGanyu);
        program::state().setWeaponSelect("15502");
        variables = Variables{};
        // The line above wiped the current character along with all other variables, so it is set
        // again before updateBuff() computes from them.
        variables.currentcharacter = kGanyu;
        program::state().updateBuff();
        shell_test::settle();
    }

    // Makes `id` current as the drawer does; a catalog character the drawer does not offer has
    // no build of its own, so only the id changes.
    static void use(const std::string& id) {
        // "diy" is tested first, so the catalog is not asked about it. Any other id must be in the
        // catalog.
        if (id != "diy" && !CharacterManager::getCharacter(id)->supported) {
            variables.currentcharacter = id;
            return;
        }
        side_panel::switchCharacter(id, program::state(), variables, {});
    }

    // The dialog over a shown window `width` wide.
    PanelAnalysisDialog& open(int width = 1400) {
        // The window gets its size before the dialog is made, because the dialog's own size and
        // scale depend on it.
        window.resize(width, 900);
        window.show();
        // The new dialog is built before reset() deletes the previous one, so a reference returned
        // by an earlier open() is dead after this line.
        dialog.reset(new PanelAnalysisDialog(&window));
        dialog->show();
        shell_test::settle();
        return *dialog;
    }

    shell_test::ScopedLanguage language{"en_US"};
    QWidget window;
    // Declared after the window, its parent, and so destroyed before it. The other way round, the
    // window would delete the dialog as its child and this pointer would delete it a second time.
    std::unique_ptr<PanelAnalysisDialog> dialog;
};

TEST_F(PanelAnalysisDialogTest, CardsBoxesAndRowsPerCharacter) {
    // The three vectors run in parallel with one entry per card and must be equally long. 10000033
    // has two cards: 500 × 500 with an image and six rows, then 500 × 300 with no image and five
    // rows. A single 300 × 300 card without rows is the one that only carries a message, and empty
    // vectors mean no card at all.
    const struct Expected {
        const char* id;
        std::vector<QSize> boxes;
        std::vector<bool> images;
        std::vector<int> rows;
    } cases[] = {
        {"10000033", {{500, 500}, {500, 300}}, {true, false}, {6, 5}},
        {"10000034", {{300, 300}}, {true}, {0}},
        {"diy", {{300, 300}}, {true}, {0}},
        {"10000037", {{500, 500}}, {true}, {6}},
        {"10000073", {{560, 500}}, {true}, {6}},
        {"10000006", {}, {}, {}},
    };
    for (const Expected& c : cases) {
        use(c.id);
        PanelAnalysisDialog& shown = open();
        EXPECT_EQ(shown.titleLabel()->text(), QStringLiteral("Panel Analysis")) << c.id;
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Panel Analysis"));
        const auto options = shown.options();
        // An ASSERT, since the loop below indexes the expected vectors by the dialog's own cards.
        ASSERT_EQ(options.size(), qsizetype(c.boxes.size())) << c.id;
        for (qsizetype i = 0; i < options.size(); ++i) {
            EXPECT_EQ(options[i]->cardBox()->size(), c.boxes[size_t(i)]) << c.id << " " << i;
            EXPECT_EQ(options[i]->image() != nullptr, c.images[size_t(i)]) << c.id << " " << i;
            EXPECT_EQ(options[i]->rowValues().size(), c.rows[size_t(i)]) << c.id << " " << i;
        }
    }
    use("10000034");
    // The card without rows still has a title, and that title carries the message.
    auto* title = open().options().front()->findChild<QLabel*>(QStringLiteral("analysisTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("There is no panel analysis for current charater"));
}

TEST_F(PanelAnalysisDialogTest, ValueTextsAndTheRollColourOfTheTheme) {
    PanelAnalysisDialog& shown = open();
    ASSERT_EQ(shown.cards().size(), 1u);
    const auto& card = shown.cards().front();
    auto* option = shown.options().front();
    auto* title = option->findChild<QLabel*>(QStringLiteral("analysisTitle"));
    EXPECT_EQ(title->text(), QStringLiteral("Analysis Target:Frostflake Arrow All"));
    EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 20);
    const QColor roll = theme::toColor(CharacterManager::getCharacter(kGanyu)->theme.onError);
    // The first value of a row is black and the later ones have the roll colour; were the theme's
    // colour black too, the check below could not tell them apart.
    ASSERT_NE(roll, QColor(Qt::black));
    const auto rows = option->rowValues();
    ASSERT_EQ(rows.size(), qsizetype(card.rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const auto& pairs = card.rows[size_t(r)].pairs;
        ASSERT_EQ(rows[r].size(), qsizetype(pairs.size()));
        for (qsizetype p = 0; p < rows[r].size(); ++p) {
            QLabel* value = rows[r][p];
            // The expected text comes from the card's data through the model's own formatter, so
            // this checks that each value lands in the right row and place, not the formula behind
            // it.
            EXPECT_EQ(value->text().toStdString(),
                      panel_analysis::valueText(pairs[size_t(p)].value, "DMG"));
            EXPECT_EQ(QFontInfo(value->font()).pixelSize(), 15);
            EXPECT_EQ(value->palette().color(QPalette::WindowText),
                      p == 0 ? QColor(Qt::black) : roll)
                << r << " " << p;
        }
    }
    // The RES row at the default 10 % resistance.
    EXPECT_EQ(rows[4][0]->text(), QStringLiteral("DMG+11.1%"));
}

TEST_F(PanelAnalysisDialogTest, CardsScaleDownOnNarrowWindowsAndNeverUp) {
    // The card is 500 wide. A window of 420 leaves the dialog 340, so the card must shrink; 1100
    // leaves 1020, where it fits at full size.
    const struct {
        int width;
        bool scaled;
    } cases[] = {{420, true}, {1100, false}, {1400, false}};
    for (const auto& c : cases) {
        PanelAnalysisDialog& shown = open(c.width);
        // The dialog leaves 80 pixels of the window's width free but may stay 280 wide, a floor
        // that matters only for windows under 360.
        EXPECT_LE(shown.width(), std::max(280, c.width - 80)) << c.width;
        FitBox* box = shown.options().front()->box();
        EXPECT_LE(box->scale(), 1.0) << c.width;
        EXPECT_EQ(box->scale() < 1.0, c.scaled) << c.width;
        // 900 is the window height set by open(), so the dialog may be at most 852 high.
        EXPECT_LE(shown.height(), 900 - 48) << c.width;
    }
}

TEST_F(PanelAnalysisDialogTest, ATapOnACardOrBesideTheDialogClosesIt) {
    PanelAnalysisDialog& shown = open();
    // Counts the build's recalculations, so an unneeded one on closing would show even if the
    // figures came out the same.
    const int before = program::state().buffUpdates();
    QTest::mouseClick(shown.options().front(), Qt::LeftButton);
    shell_test::settle();
    // The fixture still owns the closed dialog, so it can be asked here; `shown` must not be used
    // after the next open().
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(program::state().buffUpdates(), before) << "the dialog changes nothing";

    PanelAnalysisDialog& again = open();
    ASSERT_NE(again.backdrop(), nullptr);
    // Only the press is sent, so the dialog has to close without waiting for the release.
    QTest::mousePress(again.backdrop(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    shell_test::settle();
    EXPECT_FALSE(again.isVisible());
    // The tap ends as a player's does: a button left down would stop the pointer's enter and
    // leave for every test after this one.
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    shell_test::settle();
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

// Not a check: with SULDANE_PANEL_ANALYSIS_SCREENSHOT=<file.png> it saves Ganyu's dialog over a
// window SULDANE_PANEL_ANALYSIS_WIDTH wide (1400 by default), as docs/screenshots shows it.
TEST_F(PanelAnalysisDialogTest, Screenshot) {
    const QString path = qEnvironmentVariable("SULDANE_PANEL_ANALYSIS_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set SULDANE_PANEL_ANALYSIS_SCREENSHOT to save one";
    // Made before the style, font and theme change, and destroyed after the window and the dialog
    // declared below it.
    shell_test::RestoreLook look;
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    // Without an animation the theme is fully switched when the picture is taken, not caught
    // halfway through a blend.
    themes.setAnimationDuration(0);
    themes.setTheme(CharacterManager::getCharacter(kGanyu)->order);
    const int width = qEnvironmentVariableIntValue("SULDANE_PANEL_ANALYSIS_WIDTH");
    // Over the program's own window, dimmed by the dialog's cover.
    AppRoot root;
    // The variable reads as 0 when it is unset or not a number, and then 1400 is used.
    root.resize(width > 0 ? width : 1400, 900);
    root.show();
    shell_test::settle();
    // Declared after its parent and so destroyed first; otherwise the parent would try to delete
    // an object on the stack.
    PanelAnalysisDialog shown(&root);
    shown.show();
    shell_test::settle();
    // grab() renders the window with its child widgets but not the dialog, a window of its own.
    // The dialog is grabbed separately and painted in the centre: 560 wide over 1400, it starts at
    // x 420.
    QPixmap shot = root.grab();
    QPainter painter(&shot);
    painter.drawPixmap((shot.width() - shown.width()) / 2, (shot.height() - shown.height()) / 2,
                       shown.grab());
    // The painter must let go of the pixmap before it is saved.
    painter.end();
    ASSERT_TRUE(shot.save(path, "PNG"));
}

}  // namespace
