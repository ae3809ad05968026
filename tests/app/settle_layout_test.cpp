// Waiting for a window's layout to come to rest: through its animations, a theme blending in and
// the layout passes they bring about, but not for ever.
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>

#include "app/theme/theme_switcher.h"
#include "shell_test_support.h"

TEST(SettleLayout, WaitsForAnAnimationAndTheLayoutPassAfterIt) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* grower = new QWidget;
    auto* below = new QWidget;
    below->setFixedHeight(10);
    column->addWidget(grower);
    column->addWidget(below);
    column->addStretch();
    window.resize(200, 600);
    window.show();
    auto* grow = new QPropertyAnimation(grower, "minimumHeight", grower);
    grow->setDuration(300);
    grow->setStartValue(0);
    grow->setEndValue(250);
    grow->start();
    ASSERT_TRUE(shell_test::settleLayout(window));
    EXPECT_EQ(grow->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(grower->height(), 250);
    // The last step of the animation asks for a layout pass, which has placed the row below.
    EXPECT_EQ(below->y(), grower->geometry().bottom() + 1 + column->spacing());
}

namespace {

// Blends theme switches in over `milliseconds` while it lives (other tests may have turned the
// blend off); the theme and the blend's length are put back afterwards.
struct BlendingThemeSwitches {
    theme::ThemeSwitcher& switcher = theme::ThemeSwitcher::instance();
    const int kept = switcher.animationDuration();
    const std::int64_t theme = switcher.themeNumber();
    explicit BlendingThemeSwitches(int milliseconds) {
        switcher.setAnimationDuration(milliseconds);
    }
    ~BlendingThemeSwitches() {
        switcher.setAnimationDuration(0);
        switcher.setTheme(theme);
        switcher.setAnimationDuration(kept);
    }
};

}  // namespace

TEST(SettleLayout, WaitsForAThemeToBlendIn) {
    const shell_test::RestoreLook look;
    const BlendingThemeSwitches blending(200);
    QWidget window;
    window.resize(200, 200);
    window.show();
    blending.switcher.setTheme(blending.theme + 1);
    const auto* blend = blending.switcher.findChild<QAbstractAnimation*>();
    ASSERT_NE(blend, nullptr);
    ASSERT_TRUE(shell_test::settleLayout(window));
    EXPECT_EQ(blend->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(QApplication::palette(), theme::paletteFor(blending.switcher.currentTheme()));
}

TEST(SettleLayout, GivesUpOnAWindowThatNeverStandsStill) {
    QWidget window;
    auto* child = new QWidget(&window);
    child->resize(20, 20);
    window.resize(200, 200);
    window.show();
    auto* sway = new QPropertyAnimation(child, "pos", child);
    sway->setDuration(100);
    sway->setStartValue(QPoint(0, 0));
    sway->setEndValue(QPoint(100, 0));
    sway->setLoopCount(-1);
    sway->start();
    EXPECT_FALSE(shell_test::settleLayout(window, 3, std::chrono::milliseconds(500)));
}
