#include "app/theme/theme_switcher.h"
#include "app/theme/themed_sheets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <vector>

#include "app/platform/memory_preferences.h"
#include "core/characters/character.h"
#include "core/characters/character_manager.h"
#include "core/game/element_type.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

using theme::ThemeSwitcher;

namespace {

using shell_test::RestoreLook;

// A switcher over two themes, Cryo as number 0 and Pyro as number 1, that switches at once; the
// application's look is restored afterwards.
struct CryoAndPyro {
    RestoreLook restore;
    const ColorTheme cryo = Character::getThemeByElement(ElementType::ice);
    const ColorTheme pyro = Character::getThemeByElement(ElementType::fire);
    ThemeSwitcher switcher{collection()};

    CryoAndPyro() { switcher.setAnimationDuration(0); }

    ThemeCollection collection() const {
        ThemeCollection themes;
        themes.set(0, cryo);
        themes.set(1, pyro);
        return themes;
    }
};

// Shows `area` at `size` around content of `contentSize`, large enough that its bars show.
void showScrolling(QScrollArea& area, QSize contentSize, QSize size) {
    auto* content = new QWidget;
    content->setMinimumSize(contentSize);
    area.setWidget(content);
    area.resize(size);
    area.show();
}

}  // namespace

TEST(ThemeSwitcher, OffersOneThemePerCharacterOrderAndThePlainThemeElsewhere) {
    RestoreLook restore;
    shell_test::ensureCatalogs();
    const ThemeCollection themes = CharacterManager::getCharacterThemeCollection();
    ThemeSwitcher switcher(themes);
    switcher.setAnimationDuration(0);
    struct Case {
        const char* id;
        ElementType element;
    };
    // Ganyu is order 0 (Cryo), Yoimiya order 1 (Pyro), Raiden order 3 (Electro).
    for (const Case c : {Case{"10000037", ElementType::ice}, Case{"10000049", ElementType::fire},
                         Case{"10000052", ElementType::electric}}) {
        const CharacterPtr character = CharacterManager::getCharacter(c.id);
        switcher.setTheme(character->order);
        EXPECT_EQ(switcher.currentTheme(), Character::getThemeByElement(c.element)) << c.id;
        EXPECT_FALSE(switcher.currentTheme().isDefault) << c.id;
    }
    // The custom character's 998 and a negative number have no character.
    for (std::int64_t number : {998, -1}) {
        switcher.setTheme(number);
        EXPECT_EQ(switcher.themeNumber(), number);
        EXPECT_EQ(switcher.currentTheme(), plainLightTheme()) << number;
    }
}

TEST(ThemeSwitcher, RemembersTheChosenNumberAndRestoresIt) {
    RestoreLook restore;
    ThemeCollection themes;
    themes.set(0, Character::getThemeByElement(ElementType::ice));
    themes.set(5, Character::getThemeByElement(ElementType::fire));
    MemoryPreferences prefs;

    ThemeSwitcher first(themes);
    first.setAnimationDuration(0);
    first.restore(prefs, 0);
    EXPECT_EQ(first.themeNumber(), 0);
    EXPECT_FALSE(prefs.contains(theme::kThemePreferenceKey)) << "restoring stores nothing";
    QSignalSpy changed(&first, &ThemeSwitcher::themeChanged);
    first.setTheme(5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(prefs.getInt(theme::kThemePreferenceKey), 5);

    ThemeSwitcher next(themes);
    next.setAnimationDuration(0);
    next.restore(prefs, 0);
    EXPECT_EQ(next.themeNumber(), 5);
    EXPECT_EQ(theme::primary(QApplication::palette()),
              theme::toColor(Character::getThemeByElement(ElementType::fire).primary));
}

TEST(ThemeSwitcher, AppliesTheThemeAsPaletteAndScrollBarAndToolTipSheets) {
    CryoAndPyro look;
    const ColorTheme& cryo = look.cryo;
    const ColorTheme& pyro = look.pyro;
    ThemeSwitcher& switcher = look.switcher;
    // One scroll area on screen before the theme comes, one made after it.
    QScrollArea shown;
    showScrolling(shown, {400, 400}, {200, 200});
    QLabel tipped(QStringLiteral("tipped"));
    tipped.setToolTip(QStringLiteral("a tip"));
    tipped.setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    switcher.setTheme(0);

    const QPalette palette = QApplication::palette();
    EXPECT_EQ(theme::primary(palette), theme::toColor(cryo.primary));
    EXPECT_EQ(theme::onPrimary(palette), theme::toColor(cryo.onPrimary));
    EXPECT_EQ(theme::secondary(palette), theme::toColor(cryo.secondary));
    EXPECT_EQ(theme::surface(palette), theme::toColor(cryo.surface));
    EXPECT_EQ(palette.color(QPalette::Window), theme::toColor(cryo.background));
    // Text on the page reads dark, not in the pale on-background tint.
    EXPECT_EQ(palette.color(QPalette::WindowText), theme::toColor(cryo.onSurface));
    // The sheets go to the widgets they style, never to the whole application.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(waitUntil(
        [&] { return shown.verticalScrollBar()->styleSheet() == theme::scrollBarSheetFor(cryo); }));
    QScrollArea later;
    showScrolling(later, {50, 400}, {200, 200});
    EXPECT_TRUE(waitUntil(
        [&] { return later.verticalScrollBar()->styleSheet() == theme::scrollBarSheetFor(cryo); }));
    // A widget's tool tip takes the theme's rule when asked for, after the widget's own rules.
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&tipped, &help);
    EXPECT_EQ(tipped.styleSheet(),
              QStringLiteral("QLabel { color: black; }") + theme::toolTipSheetFor(cryo));

    switcher.setTheme(1);
    EXPECT_TRUE(waitUntil(
        [&] { return shown.verticalScrollBar()->styleSheet() == theme::scrollBarSheetFor(pyro); }));
    QApplication::sendEvent(&tipped, &help);
    EXPECT_EQ(tipped.styleSheet(),
              QStringLiteral("QLabel { color: black; }") + theme::toolTipSheetFor(pyro));
    QToolTip::hideText();
}

TEST(ThemeSwitcher, WidgetsStyledBySheetsTakeTheNextThemesPalette) {
    CryoAndPyro look;
    const ColorTheme& cryo = look.cryo;
    const ColorTheme& pyro = look.pyro;
    ThemeSwitcher& switcher = look.switcher;
    switcher.setTheme(0);
    // A tree styled by its root's sheet, with a child that has a sheet of its own and one that
    // is hidden, as the panels have them.
    QWidget root;
    root.setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    auto* box = new QWidget(&root);
    auto* label = new QLabel(QStringLiteral("text"), box);
    auto* own = new QLabel(QStringLiteral("own"), box);
    own->setStyleSheet(QStringLiteral("color: #008000;"));
    auto* hidden = new QWidget(&root);
    hidden->hide();
    // A rule that names a palette role takes the role's colour of the theme shown.
    auto* named = new QWidget(box);
    named->setAttribute(Qt::WA_StyledBackground);
    named->setStyleSheet(QStringLiteral("background: palette(highlight); border: none;"));
    named->setGeometry(0, 40, 20, 20);
    const auto drawnBackground = [named] { return named->grab().toImage().pixelColor(10, 10); };
    root.show();
    ASSERT_TRUE(waitUntil([&] { return root.isVisible(); }));
    const std::vector<QWidget*> styled{&root, box, label, own, hidden};
    for (QWidget* widget : styled) {
        ASSERT_EQ(theme::primary(widget->palette()), theme::toColor(cryo.primary));
    }
    ASSERT_EQ(drawnBackground(), theme::toColor(cryo.primary));

    switcher.setTheme(1);
    for (QWidget* widget : styled) {
        EXPECT_TRUE(waitUntil([&] {
            return theme::primary(widget->palette()) == theme::toColor(pyro.primary) &&
                   widget->palette().color(QPalette::Window) == theme::toColor(pyro.background);
        })) << widget->metaObject()->className();
    }
    EXPECT_TRUE(waitUntil([&] { return drawnBackground() == theme::toColor(pyro.primary); }));
    // The sheets' own colours stay.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(own->palette().color(QPalette::WindowText), QColor(0, 128, 0));
}

TEST(ThemeSwitcher, AScrollAreaAddsItsOwnScrollBarRulesAfterTheThemes) {
    RestoreLook restore;
    const ColorTheme cryo = Character::getThemeByElement(ElementType::ice);
    ThemeCollection themes;
    themes.set(0, cryo);
    ThemeSwitcher switcher(themes);
    switcher.setAnimationDuration(0);
    switcher.setTheme(0);
    const QString slim = QStringLiteral("QScrollBar:horizontal { height: 6px; }");
    QScrollArea area;
    area.setProperty(theme::kScrollBarRulesProperty, slim);
    showScrolling(area, {400, 20}, {200, 60});
    // Asked for after the bars were made, as a scroll area's own constructor does.
    EXPECT_EQ(area.horizontalScrollBar()->styleSheet(), theme::scrollBarSheetFor(cryo) + slim);
    EXPECT_EQ(area.horizontalScrollBar()->sizeHint().height(), 6);
}

TEST(ThemeSwitcher, BlendsPalettesPartWay) {
    const QPalette from = theme::paletteFor(Character::getThemeByElement(ElementType::ice));
    const QPalette to = theme::paletteFor(Character::getThemeByElement(ElementType::fire));
    EXPECT_EQ(theme::primary(theme::blendPalettes(from, to, 0)), theme::primary(from));
    EXPECT_EQ(theme::primary(theme::blendPalettes(from, to, 1)), theme::primary(to));
    const QColor half = theme::primary(theme::blendPalettes(from, to, 0.5));
    const QColor a = theme::primary(from), b = theme::primary(to);
    EXPECT_NEAR(half.red(), (a.red() + b.red()) / 2.0, 1);
    EXPECT_NEAR(half.green(), (a.green() + b.green()) / 2.0, 1);
    EXPECT_NEAR(half.blue(), (a.blue() + b.blue()) / 2.0, 1);
}
