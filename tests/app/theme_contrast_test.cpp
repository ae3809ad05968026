// Text stays readable in every theme: the editor's drop-downs, buttons and labels are measured
// against what they are drawn on, with the colours the real widgets take from the theme.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/pages/main_frame.h"
#include "app/panels/artifact_panel.h"
#include "app/panels/attribute_panel.h"
#include "app/panels/character_basic.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/card.h"
#include "core/characters/character.h"
#include "core/characters/character_manager.h"
#include "core/program.h"
#include "shell_test_support.h"

namespace {

using shell_test::settle;

// Body text needs 4.5:1 against its background to be read comfortably.
constexpr double kMinimumContrast = 4.5;

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
           0.0722 * channel(color.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` laid over the opaque `below`, as the screen shows a translucent fill.
QColor over(const QColor& top, const QColor& below) {
    const double a = top.alphaF();
    auto mix = [a](int t, int b) { return int(std::lround(t * a + b * (1 - a))); };
    return QColor(mix(top.red(), below.red()), mix(top.green(), below.green()),
                  mix(top.blue(), below.blue()));
}

struct ThemeCase {
    std::string name;
    ColorTheme theme;
};

// Every theme the program can show: each character's, the custom character's own and the
// fallback that numbers without a character (the custom character's 998 among them) get.
std::vector<ThemeCase> everyTheme() {
    const ThemeCollection collection = CharacterManager::getCharacterThemeCollection();
    std::vector<ThemeCase> cases;
    for (const auto& [number, theme] : collection.themes()) {
        cases.push_back({"theme " + std::to_string(number), theme});
    }
    cases.push_back({"custom character", CharacterManager::emptyDiyCharacter()->theme});
    cases.push_back({"custom character's number", collection.get(998)});
    cases.push_back({"fallback", collection.fallback()});
    return cases;
}

using shell_test::RestoreLook;

// The colour a card shows behind its content, over the page's background.
QColor cardBackground(const Card& card) {
    return over(card.surfaceColor(), card.palette().color(QPalette::Window));
}

}  // namespace

TEST(ThemeContrast, EditorTextsContrastWithWhatTheyAreDrawnOnInEveryTheme) {
    RestoreLook restore;
    shell_test::ensureCatalogs();
    shell_test::ScopedLanguage language("en_US");
    const std::vector<ThemeCase> themes = everyTheme();
    ASSERT_GT(themes.size(), 10u) << "the characters' themes are loaded";
    // The frame follows the program's palette from one theme to the next.
    MainFrame frame{MainFrame::ImportCallback{}};

    for (const ThemeCase& themeCase : themes) {
        SCOPED_TRACE(themeCase.name);
        theme::ThemeSwitcher switcher(ThemeCollection(themeCase.theme));
        switcher.setAnimationDuration(0);
        switcher.setTheme(0);

        QWidget window;
        auto* artifacts = new ArtifactPanel(program::state(), &window);
        auto* attributes = new AttributePanel(program::state(), &window);
        auto* basics = new CharacterBasic(program::state(), &window);
        artifacts->setGeometry(0, 0, 500, 900);
        attributes->setGeometry(500, 0, 500, 900);
        basics->setGeometry(1000, 0, 400, 900);
        window.resize(1400, 900);
        window.show();
        settle();

        struct Pair {
            const char* what;
            QColor text;
            QColor background;
        };
        std::vector<Pair> pairs;
        const auto dropDown = [&pairs](const char* what, QComboBox* combo) {
            const QPalette& p = combo->palette();
            pairs.push_back({what, p.color(QPalette::ButtonText), p.color(QPalette::Button)});
            const QPalette& list = combo->view()->palette();
            pairs.push_back({what, list.color(QPalette::Text), list.color(QPalette::Base)});
        };

        dropDown("enemy type", attributes->enemyCombo());
        AppBar bar(&window);
        pairs.push_back({"app bar title and buttons", bar.foreground(),
                         bar.palette().color(QPalette::AlternateBase)});
        pairs.push_back(
            {"version text on its white box", frame.titleLook().versionColor, QColor(Qt::white)});

        // The wiki button brings its own fill onto the splash art.
        QPushButton* wiki = basics->wikiButton();
        wiki->ensurePolished();
        pairs.push_back({"wiki button", wiki->palette().color(QPalette::ButtonText),
                         wiki->palette().color(QPalette::Button)});
        EXPECT_GT(wiki->palette().color(QPalette::Button).alpha(), 250) << "an opaque fill";

        // A success message is never red, the colour of the error messages.
        const QColor error(0xF4, 0x43, 0x36);
        const QColor success = theme::successFill(window.palette(), error);
        pairs.push_back({"saved message", QColor(Qt::white), success});
        const int hueGap = std::abs(success.hsvHue() - error.hsvHue()) % 360;
        EXPECT_TRUE(success.hsvSaturationF() < 0.25f || std::min(hueGap, 360 - hueGap) >= 40)
            << "success " << success.name().toStdString() << " beside error "
            << error.name().toStdString();
        const QColor panelBackground = attributes->palette().color(QPalette::Window);
        pairs.push_back({"enemy level label",
                         attributes->enemyLevelLabel()->palette().color(QPalette::WindowText),
                         over(QColor(255, 255, 255, 204), panelBackground)});
        for (QLabel* label : attributes->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->styleSheet().isEmpty()) continue;
            pairs.push_back({"attribute panel label", label->palette().color(QPalette::WindowText),
                             panelBackground});
        }
        // The element names over the resistances wear their element's hue on the white box.
        for (int i = 0; i < 8; ++i) {
            QLabel* label = attributes->resistanceLabel(i);
            label->ensurePolished();
            pairs.push_back({"resistance column name", label->palette().color(QPalette::WindowText),
                             over(QColor(255, 255, 255, 204), panelBackground)});
        }

        auto* card = artifacts->findChild<Card*>();
        ASSERT_NE(card, nullptr);
        const QColor cardColor = cardBackground(*card);
        for (ArtifactType type : allArtifactTypes()) {
            const ArtifactPanel::PieceRow& row = artifacts->piece(type);
            if (row.mainCombo) dropDown("main stat", row.mainCombo);
            const QPalette& summary = row.summary->palette();
            pairs.push_back({"sub-stat summary", summary.color(QPalette::ButtonText),
                             summary.color(QPalette::Button)});
            pairs.push_back(
                {"sub-stat summary on its card", summary.color(QPalette::ButtonText), cardColor});
            pairs.push_back(
                {"piece label", row.label->palette().color(QPalette::WindowText), cardColor});
        }
        for (editor::SetSlot slot : {editor::SetSlot::a, editor::SetSlot::b}) {
            QToolButton* set = artifacts->setButton(slot);
            ASSERT_EQ(set->text(), QStringLiteral("2 set"));
            // A raised-on-hover button draws no fill of its own: its caption stands on the card.
            ASSERT_TRUE(set->autoRaise());
            pairs.push_back(
                {"2 set caption", set->palette().color(QPalette::ButtonText), cardColor});
        }

        for (const Pair& pair : pairs) {
            EXPECT_GE(contrast(pair.text, pair.background), kMinimumContrast)
                << pair.what << ": " << pair.text.name().toStdString() << " on "
                << pair.background.name().toStdString();
        }
    }
}

// Shades are remembered for the pairs asked lately: each pair, asked again after many others,
// still gets its own readable shade of its own hue: the colour itself where it reads already,
// else darker on a light background and lighter on a dark one.
TEST(ThemeContrast, ReadableShadesFollowBothTheColourAndTheBackground) {
    const QColor light(Qt::white);
    const QColor dark(0x20, 0x20, 0x20);
    struct Asked {
        QColor colour;
        QColor background;
        QColor first;
    };
    std::vector<Asked> pairs;
    for (int hue = 0; hue < 360; hue += 18) {
        const QColor mid = QColor::fromHsl(hue, 200, 128);
        for (const QColor& background : {light, dark}) {
            pairs.push_back({mid, background, theme::readableShade(mid, background)});
        }
    }
    ASSERT_GT(pairs.size(), 32u);
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        SCOPED_TRACE(it->colour.name().toStdString() + " on " +
                     it->background.name().toStdString());
        const QColor shade = theme::readableShade(it->colour, it->background);
        EXPECT_EQ(shade, it->first);
        EXPECT_GE(theme::contrastRatio(shade, it->background), kMinimumContrast);
        EXPECT_EQ(shade.toHsl().hslHue(), it->colour.hslHue());
        if (theme::contrastRatio(it->colour, it->background) >= kMinimumContrast) {
            EXPECT_EQ(shade, it->colour);
        } else if (it->background == light) {
            EXPECT_LT(shade.lightness(), it->colour.lightness());
        } else {
            EXPECT_GT(shade.lightness(), it->colour.lightness());
        }
    }
}
