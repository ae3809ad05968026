// The toolbox page: three coloured tabs whose buttons open their sites, switched by the tab bar
// or a sideways drag, always opening on the first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <string>

#include "app/pages/website_page.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/tab_bar.h"
#include "app/widgets/tab_view.h"
#include "app/widgets/web_picture.h"
#include "community_test_support.h"
#include "keyboard_test_support.h"

namespace {

// Drags across `widget` from its middle by `dx`, with the button held, as a user's swipe.
void dragSideways(QWidget* widget, int dx) {
    const QPoint start = widget->rect().center();
    const auto send = [widget](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step) {
        send(QEvent::MouseMove, start + QPoint(dx * step / 10, 0), Qt::LeftButton);
        QTest::qWait(20);
    }
    send(QEvent::MouseButtonRelease, start + QPoint(dx, 0), Qt::NoButton);
}

struct WebsitePageTest : ::testing::Test {
    community_test::Services services;
};

TEST_F(WebsitePageTest, EachTabHasItsColourLabelPictureAndSite) {
    WebsitePage page;
    page.resize(1400, 900);
    page.show();
    shell_test::settle();
    struct Case {
        QString title;
        QRgb colour;
        QString label;
        QString opens;
        int pictureWidth;
    };
    const QString base = services.base();
    const std::vector<Case> cases{
        {"Suldane Wiki", 0xFFF44336, "Amber project", base + "/wiki", 800},
        {"Wish Counter", 0xFF2196F3, services.settings.wishCounterName, base + "/wish", 450},
        {"Abyss Statistics", 0xFF8BC34A, "Akasha Database", base + "/akasha/index/", 450},
    };
    ASSERT_EQ(page.tabBar()->count(), 3);
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[std::size_t(i)];
        QTest::mouseClick(page.tabBar(), Qt::LeftButton, {}, page.tabBar()->tabRect(i).center());
        page.tabView()->finishAnimation();
        shell_test::settle();
        EXPECT_EQ(page.tabView()->currentIndex(), i);
        EXPECT_EQ(page.tabBar()->tabText(i), c.title);
        EXPECT_EQ(page.tabView()->currentPage()->palette().color(QPalette::Window).rgba(), c.colour)
            << i;
        EXPECT_TRUE(page.tabView()->currentPage()->autoFillBackground());
        EXPECT_EQ(page.siteButton(i)->text(), c.label);
        EXPECT_EQ(WebsitePage::pictureWidthFor(i, 900), c.pictureWidth);
        ASSERT_TRUE(
            waitUntil([&] { return page.picture(i)->state() != WebPictureState::loading; }));
        EXPECT_EQ(page.picture(i)->state(), WebPictureState::loaded) << i;
        EXPECT_EQ(page.picture(i)->width(), c.pictureWidth) << i;
        QTest::mouseClick(page.siteButton(i), Qt::LeftButton);
        ASSERT_FALSE(services.opener->opened.isEmpty());
        EXPECT_EQ(services.opener->opened.last(), QUrl(c.opens));
    }
    EXPECT_EQ(services.opener->opened.size(), 3);
}

TEST_F(WebsitePageTest, OpensOnTheFirstTabEveryTimeAndDragsSwitchTabs) {
    {
        WebsitePage page;
        page.resize(420, 900);
        page.show();
        shell_test::settle();
        EXPECT_EQ(page.tabView()->currentIndex(), 0);
        // Right to left moves on, left to right back; a drag past the last tab stays there.
        // The first two start on the site's button, the others on the panel around it.
        const struct {
            bool onButton;
            int dx;
            int tab;
        } drags[] = {{true, -300, 1}, {true, -300, 2}, {false, -300, 2}, {false, 300, 1}};
        for (const auto& drag : drags) {
            const int shown = page.tabView()->currentIndex();
            dragSideways(drag.onButton ? static_cast<QWidget*>(page.siteButton(shown))
                                       : page.tabView()->currentPage(),
                         drag.dx);
            page.tabView()->finishAnimation();
            shell_test::settle();
            EXPECT_EQ(page.tabView()->currentIndex(), drag.tab) << drag.dx;
            EXPECT_EQ(page.tabBar()->currentIndex(), drag.tab) << drag.dx;
        }
        // A narrow window keeps every picture within the tab.
        for (int i = 0; i < 3; ++i) EXPECT_LE(page.picture(i)->width(), 420 - 16) << i;
        // The drag over a button moved the tabs without pressing it.
        EXPECT_TRUE(services.opener->opened.isEmpty());
    }
    WebsitePage again;
    EXPECT_EQ(again.tabView()->currentIndex(), 0);
    EXPECT_EQ(again.tabBar()->currentIndex(), 0);
    EXPECT_EQ(again.tabBar()->tabText(0), QStringLiteral("Suldane Wiki"));
}

// The toolbox by keyboard as every tab bar and tab widget has it: on the focused bar Left and
// Right choose the tab beside, stopping at either end, and Return, Enter and Space leave the tab
// as it is; Ctrl+Tab and Ctrl+Shift+Tab turn to the next and the previous tab, round the ends,
// from anywhere on the page, and a focus on the page that slides away goes to the one coming in.
TEST_F(WebsitePageTest, TheKeysChooseTheTabsAsOnEveryTabBar) {
    WebsitePage page;
    page.resize(1100, 900);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return page.isActiveWindow(); }));
    shell_test::settle();
    // Where the key is pressed: the bar, reached with Tab from the back button as a player
    // reaches it, or the current tab's site button, or the back button.
    enum class At { bar, siteButton, backButton };
    struct Case {
        int from;
        At at;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    };
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {0, At::bar, Qt::Key_Right, {}, 1},
        {1, At::bar, Qt::Key_Right, {}, 2},
        {2, At::bar, Qt::Key_Right, {}, 2},
        {2, At::bar, Qt::Key_Left, {}, 1},
        {1, At::bar, Qt::Key_Left, {}, 0},
        {0, At::bar, Qt::Key_Left, {}, 0},
        {1, At::bar, Qt::Key_Return, {}, 1},
        {1, At::bar, Qt::Key_Enter, Qt::KeypadModifier, 1},
        {1, At::bar, Qt::Key_Space, {}, 1},
        {0, At::bar, Qt::Key_Tab, ctrl, 1},
        {2, At::bar, Qt::Key_Tab, ctrl, 0},
        // Ctrl+Shift+Tab as the window system sends it, and as Shift and Tab.
        {1, At::bar, Qt::Key_Backtab, ctrlShift, 0},
        {0, At::bar, Qt::Key_Backtab, ctrlShift, 2},
        {0, At::bar, Qt::Key_Tab, ctrlShift, 2},
        {1, At::siteButton, Qt::Key_Tab, ctrl, 2},
        {2, At::siteButton, Qt::Key_Tab, ctrl, 0},
        {0, At::siteButton, Qt::Key_Backtab, ctrlShift, 2},
        {0, At::backButton, Qt::Key_Tab, ctrl, 1},
        {2, At::backButton, Qt::Key_Backtab, ctrlShift, 1},
    };
    QToolButton* back = page.appBar()->backButton();
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + ", key " + std::to_string(c.key) +
                     " modifiers " + std::to_string(int(c.modifiers)) + " on " +
                     (c.at == At::bar          ? "the bar"
                      : c.at == At::siteButton ? "the site"
                                               : "back"));
        QTest::mouseClick(page.tabBar(), Qt::LeftButton, {},
                          page.tabBar()->tabRect(c.from).center());
        page.tabView()->finishAnimation();
        shell_test::settle();
        ASSERT_EQ(page.tabView()->currentIndex(), c.from);
        QWidget* at =
            c.at == At::siteButton ? static_cast<QWidget*>(page.siteButton(c.from)) : back;
        at->setFocus(Qt::TabFocusReason);
        if (c.at == At::bar) {
            QTest::keyClick(back, Qt::Key_Tab);
            ASSERT_TRUE(page.tabBar()->hasFocus())
                << shell_test::nameOf(QApplication::focusWidget());
            at = page.tabBar();
        }
        QTest::keyClick(at, c.key, c.modifiers);
        page.tabView()->finishAnimation();
        shell_test::settle();
        EXPECT_EQ(page.tabBar()->currentIndex(), c.tab);
        EXPECT_EQ(page.tabView()->currentIndex(), c.tab);
        QWidget* focus = c.at == At::siteButton ? page.siteButton(c.tab) : at;
        EXPECT_TRUE(focus->hasFocus()) << shell_test::nameOf(QApplication::focusWidget());
    }
    EXPECT_TRUE(services.opener->opened.isEmpty());
}

// On a bar too narrow for its tabs, the tab the arrows choose scrolls whole into view, to the
// last tab and back to the first.
TEST(TabBarKeys, TheChosenTabScrollsIntoViewOfANarrowBar) {
    TabBar bar;
    bar.setScrollable(true);
    for (int i = 0; i < 8; ++i) bar.addTab(QStringLiteral("Character %1").arg(i));
    bar.resize(160, 46);
    bar.show();
    bar.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return bar.isActiveWindow(); }));
    bar.setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
        for (int i = 1; i < bar.count(); ++i) {
            QTest::keyClick(&bar, key);
            const int chosen = key == Qt::Key_Right ? i : bar.count() - 1 - i;
            ASSERT_EQ(bar.currentIndex(), chosen) << (key == Qt::Key_Right ? "Right" : "Left");
            EXPECT_TRUE(bar.rect().contains(bar.tabRect(chosen))) << chosen;
        }
    }
}

}  // namespace

namespace {

// Ctrl+Tab and Ctrl+Shift+Tab on the focused site button, the pages sliding as the player sees
// them: the focus goes along to the site button of the page coming in, each time round the tabs,
// at the widths of a phone, a tablet and a desktop.
TEST_F(WebsitePageTest, CtrlTabLeavesTheFocusOnThePageItShows) {
    for (const int width : {420, 1100, 1400}) {
        for (const bool back : {false, true}) {
            SCOPED_TRACE(std::to_string(width) + (back ? " Ctrl+Shift+Tab" : " Ctrl+Tab"));
            WebsitePage page;
            page.resize(width, 900);
            page.show();
            page.activateWindow();
            ASSERT_TRUE(waitUntil([&] { return page.isActiveWindow(); }));
            shell_test::settle();
            // Reached as a player reaches it: Tab from the back button, past the tab bar.
            page.appBar()->backButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(page.appBar()->backButton(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), page.siteButton(0));
            for (int step = 1; step <= 6; ++step) {
                const int from = page.tabView()->currentIndex();
                const int to = (from + (back ? 2 : 1)) % 3;
                // As the window system hands the key to the window.
                QTest::keyClick(
                    page.windowHandle(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                    back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
                ASSERT_EQ(page.tabView()->currentIndex(), to) << "step " << step;
                EXPECT_TRUE(waitUntil([&] {
                    return page.tabView()->page(to)->x() == 0 &&
                           !page.tabView()->page(from)->isVisible();
                })) << "step "
                    << step << ": the slide did not end";
                shell_test::settle();
                EXPECT_EQ(QApplication::focusWidget(), page.siteButton(to))
                    << "step " << step << ": " << shell_test::nameOf(QApplication::focusWidget())
                    << " has the focus";
            }
        }
    }
    EXPECT_TRUE(services.opener->opened.isEmpty());
}

}  // namespace
