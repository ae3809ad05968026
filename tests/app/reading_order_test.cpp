// Tab in the order the eye reads: on the main frame and on Panel Dojo, at the widths of a phone,
// a small window and a desktop, Tab goes through the panels row by row, left to right, each panel
// from its top down and inside it in the same order at every depth, and Shift+Tab goes the same
// way back; the parts a page makes anew (a list loaded, a saved build deleted, a build pasted)
// take their place in that order, and a step that moves nothing leaves the focus chain alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app_root.h"
#include "app/keyboard/reading_order.h"
#include "app/pages/build_card.h"
#include "app/pages/main_frame.h"
#include "app/pages/panel_dojo_page.h"
#include "app/panels/breakdown_panel.h"
#include "app/panels/buff_panel.h"
#include "app/panels/character_basic.h"
#include "app/panels/footer_panel.h"
#include "app/panels/skill_damage.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/editor_slider.h"
#include "app/widgets/list_state.h"
#include "app/widgets/pager.h"
#include "app/widgets/responsive_grid_layout.h"
#include "community_test_support.h"
#include "core/characters/character_manager.h"
#include "core/program.h"
#include "core/state/variables.h"
#include "dialog_test_support.h"
#include "keyboard_test_support.h"
#include "options_state_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using community::BuildList;
using shell_test::nameOf;
using shell_test::settle;

constexpr int kWidths[] = {420, 1100, 1400};

// Where `widget` stands in its window.
QRect placeOf(const QWidget* widget) {
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

// Whether the eye reads `a` before `b`: on one line (the two side by side), the one further
// left, or the one around the other; on different lines, the upper one.
bool readsBefore(const QRect& a, const QRect& b) {
    const bool oneLine = a.top() <= b.bottom() && b.top() <= a.bottom();
    if (!oneLine) return a.top() < b.top();
    if (a.left() != b.left()) return a.left() < b.left();
    return a.contains(b) && a != b;
}

// The card `widget` stands in, or null.
const BuildCard* cardOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* card = qobject_cast<const BuildCard*>(widget)) return card;
    }
    return nullptr;
}

// Whether Tab may stop on `widget`: shown, on, and taking the focus from Tab itself.
bool tabStop(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && widget->focusProxy() == nullptr &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// What is wrong with the order of `round` (a Tab round, from its first stop) against the places
// of `panels` and of the stops in them, all taken before the round began: the panels' stops come
// one panel after the other, the panels in reading order (row by row from the top, left to right
// in a row), a list's cards from the left, and every stop of every panel is reached. Within a
// panel, and within a card, the order is the panel's own.
QStringList readingOrderFaults(const QList<QWidget*>& round, const QList<QWidget*>& panels,
                               const QHash<const QWidget*, QRect>& places) {
    QStringList faults;
    QList<QWidget*> ranked = panels;
    std::stable_sort(ranked.begin(), ranked.end(), [&](const QWidget* a, const QWidget* b) {
        const QRect pa = places.value(a);
        const QRect pb = places.value(b);
        return pa.top() != pb.top() ? pa.top() < pb.top() : pa.left() < pb.left();
    });
    const auto panelOf = [&](const QWidget* stop) -> qsizetype {
        for (qsizetype i = 0; i < ranked.size(); ++i) {
            if (ranked[i]->isAncestorOf(stop)) return i;
        }
        return -1;
    };
    const auto describe = [&](const QWidget* stop) {
        const QRect p = places.value(stop);
        return QString::fromStdString(nameOf(stop)) +
               QStringLiteral(" of panel %1 at %2,%3").arg(panelOf(stop)).arg(p.x()).arg(p.y());
    };
    qsizetype firstIn = -1;
    qsizetype lastIn = -1;
    for (qsizetype i = 0; i < round.size(); ++i) {
        if (panelOf(round[i]) < 0) continue;
        if (firstIn < 0) firstIn = i;
        lastIn = i;
    }
    if (firstIn < 0) return {QStringLiteral("Tab reaches no panel")};
    for (qsizetype i = firstIn + 1; i <= lastIn; ++i) {
        const QWidget* before = round[i - 1];
        const QWidget* stop = round[i];
        const qsizetype panel = panelOf(stop);
        const qsizetype previous = panelOf(before);
        if (panel < 0) {
            faults << QStringLiteral("step %1: %2 between the panels").arg(i).arg(describe(stop));
        } else if (previous >= 0 && panel < previous) {
            faults << QStringLiteral("step %1: %2 after %3")
                          .arg(i)
                          .arg(describe(stop), describe(before));
        } else if (panel == previous) {
            // Along a list, card after card from the left.
            const BuildCard* card = cardOf(stop);
            const BuildCard* cardBefore = cardOf(before);
            if (card && cardBefore && card != cardBefore &&
                readsBefore(places.value(card), places.value(cardBefore))) {
                faults << QStringLiteral("step %1: %2 after %3, whose card it reads before")
                              .arg(i)
                              .arg(describe(stop), describe(before));
            }
        }
    }
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        for (QWidget* stop : ranked[i]->findChildren<QWidget*>()) {
            if (tabStop(stop) && !round.contains(stop)) {
                faults << QStringLiteral("Tab never reaches %1").arg(describe(stop));
            }
        }
    }
    return faults;
}

// The Tab round from `start` against the reading order of `panels`, and the Shift+Tab round from
// there, which must be the same round backwards.
void expectReadingOrder(QWidget* start, const QList<QWidget*>& panels) {
    QHash<const QWidget*, QRect> places;
    for (QWidget* panel : panels) {
        places.insert(panel, placeOf(panel));
        for (const QWidget* widget : panel->findChildren<QWidget*>()) {
            places.insert(widget, placeOf(widget));
        }
    }
    start->setFocus(Qt::TabFocusReason);
    settle();
    const QList<QWidget*> forward = shell_test::tabRound([](QWidget*) { settle(); }, 400);
    const QStringList faults = readingOrderFaults(forward, panels, places);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();

    start->setFocus(Qt::TabFocusReason);
    settle();
    QList<QWidget*> backward;
    for (qsizetype i = 0; i < forward.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) break;
        backward << focus;
        QTest::keyClick(focus, Qt::Key_Backtab);
        settle();
    }
    QList<QWidget*> expected{forward.front()};
    for (qsizetype i = forward.size() - 1; i > 0; --i) expected << forward[i];
    EXPECT_EQ(backward, expected) << "Shift+Tab does not go back the way Tab came";
}

// The whole program's window with the program's keyboard rules; the build it may touch is given
// back after.
struct MainFrameReadingOrder : ::testing::Test {
    shell_test::RestoreLook look;
    shell_test::InstantThemeSwitches instant;
    shell_test::ScopedLanguage language{"en_US"};
    shell_test::KeyboardModel keyboard;
    nlohmann::json savedBuild;
    std::unique_ptr<AppRoot> root;

    void SetUp() override {
        shell_test::ensureCatalogs();
        savedBuild = shell_test::buildNow();
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(0);
    }
    void TearDown() override {
        root.reset();
        settle();
        applyBuildRecord(savedBuild, program::state(), variables, program::inputs());
        shell_test::resetInputTexts(program::inputs());
        settle();
    }
};

}  // namespace

// The grid's panels, in the rows the width gives them (one, two or four a row, the footer
// under them all), from the menu button.
TEST_F(MainFrameReadingOrder, TabGoesThroughThePanelsRowByRowAndShiftTabBack) {
    root = std::make_unique<AppRoot>();
    root->resize(1400, 900);
    root->show();
    root->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return root->isActiveWindow(); }));
    MainFrame* frame = root->mainFrame();
    for (const int width : kWidths) {
        SCOPED_TRACE(width);
        root->resize(width, 900);
        ASSERT_TRUE(shell_test::settleLayout(*root));
        frame->scrollArea()->verticalScrollBar()->setValue(0);
        settle();
        QList<QWidget*> panels;
        for (int i = 0; i < frame->gridLayout()->count(); ++i) {
            panels << frame->gridLayout()->columnWidget(i);
        }
        expectReadingOrder(frame->appBar()->menuButton(), panels);
    }
}

namespace {

std::string fixtureText(const char* name) {
    std::ifstream in(
        std::filesystem::path(SULDANE_SOURCE_DIR) / "tests/fixtures/server/records" / name,
        std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Panel Dojo against the local server, its lists loaded, with the program's keyboard rules.
struct PanelDojoReadingOrder : ::testing::Test {
    community_test::Services services;
    shell_test::KeyboardModel keyboard;
    std::unique_ptr<PanelDojoPage> page;

    void TearDown() override {
        page.reset();
        settle();
    }

    // The page at `width` with `saved` builds saved, both lists loaded and the window active.
    void open(int width, const std::vector<const char*>& saved) {
        QStringList items;
        for (const char* name : saved) items << QString::fromStdString(fixtureText(name));
        services.language.prefs.store->setStringList("items", items);
        page = std::make_unique<PanelDojoPage>();
        page->resize(width, 900);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(waitUntil([&] {
            return page->isActiveWindow() &&
                   page->list(BuildList::verified)->face() == ListState::Face::content &&
                   page->list(BuildList::everybody)->face() == ListState::Face::content;
        }));
        ASSERT_TRUE(shell_test::settleLayout(*page));
    }
    // The page's sections, top to bottom: the filter, each list and its pager, the saved builds.
    QList<QWidget*> sections() const {
        QWidget* content = page->findChild<QWidget*>(QStringLiteral("panelDojoContent"));
        QList<QWidget*> shown;
        for (QWidget* part : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (part->isVisible()) shown << part;
        }
        return shown;
    }
};

}  // namespace

// The filter, the verified builds and their pager, the saved builds, everybody's builds and
// their pager, each list's cards left to right, from the page's back button.
TEST_F(PanelDojoReadingOrder, TabGoesDownThePageAndAlongEachListThenItsPagerAndShiftTabBack) {
    for (const int width : kWidths) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(
            open(width, {"default.json", "hutao-witch.json", "raiden-emblem.json"}));
        ASSERT_TRUE(page->pager(BuildList::everybody)->nextButton()->isEnabled());
        ASSERT_EQ(page->cards(BuildList::verified).size(), 4);
        expectReadingOrder(page->appBar()->backButton(), sections());
        page.reset();
        settle();
    }
}

// A saved build deleted from the keyboard: Tab goes on from there through the saved card left, and
// the whole round still reads down the page.
TEST_F(PanelDojoReadingOrder, AfterADeleteByKeyboardTabGoesOnToTheSavedCardLeft) {
    for (const int width : kWidths) {
        for (const int deleted : {0, 1}) {
            SCOPED_TRACE(testing::Message() << width << ", card " << deleted);
            ASSERT_NO_FATAL_FAILURE(open(width, {"default.json", "hutao-witch.json"}));
            ASSERT_EQ(page->savedCards().size(), 2);
            QPushButton* button = page->savedCards()[deleted]->deleteButton();
            button->setFocus(Qt::TabFocusReason);
            settle();
            QTest::keyClick(button, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return page->savedCards().size() == 1; }));
            settle();
            // Tab goes on into the saved builds and through the card left before it leaves them.
            QList<QWidget*> reached;
            for (int step = 0; step < 5; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
                QWidget* focus = QApplication::focusWidget();
                if (!page->savedSection()->isAncestorOf(focus)) break;
                reached << focus;
            }
            const BuildCard* card = page->savedCards().front();
            EXPECT_TRUE(reached.contains(card->copyButton()) &&
                        reached.contains(card->deleteButton()))
                << "Tab went from the saved builds to " << nameOf(QApplication::focusWidget())
                << " after " << reached.size() << " stops in them";
            expectReadingOrder(page->appBar()->backButton(), sections());
            page.reset();
            settle();
        }
    }
}

namespace {

// The child of `ancestor` that `widget` stands in, or `widget` itself where it is one.
const QWidget* childOn(const QWidget* widget, const QWidget* ancestor) {
    while (widget->parentWidget() != ancestor) widget = widget->parentWidget();
    return widget;
}

// The innermost widget that holds both `a` and `b` (or is one of them).
const QWidget* commonAncestor(const QWidget* a, const QWidget* b) {
    for (const QWidget* w = a; w; w = w->parentWidget()) {
        if (w == b || w->isAncestorOf(b)) return w;
    }
    return nullptr;
}

// What is wrong with the order of `round` inside each of `panels`: where Tab goes from one stop
// to the next within a panel, the two stand in the innermost widget holding both in parts the
// eye reads in that order (the part around the other first), at every depth.
QStringList orderWithinPanelsFaults(const QList<QWidget*>& round, const QList<QWidget*>& panels,
                                    const QHash<const QWidget*, QRect>& places) {
    QStringList faults;
    const auto panelOf = [&](const QWidget* stop) -> const QWidget* {
        for (const QWidget* panel : panels) {
            if (panel->isAncestorOf(stop)) return panel;
        }
        return nullptr;
    };
    for (qsizetype i = 1; i < round.size(); ++i) {
        const QWidget* before = round[i - 1];
        const QWidget* stop = round[i];
        if (panelOf(stop) == nullptr || panelOf(stop) != panelOf(before)) continue;
        const QWidget* common = commonAncestor(before, stop);
        if (common == before) continue;
        const QWidget* partBefore = common == stop ? stop : childOn(before, common);
        const QWidget* part = common == stop ? before : childOn(stop, common);
        const bool wrong =
            common == stop || readsBefore(places.value(part), places.value(partBefore));
        if (wrong) {
            const QRect p = places.value(stop);
            const QRect q = places.value(before);
            faults << QStringLiteral("step %1: %2 at %3,%4 after %5 at %6,%7")
                          .arg(i)
                          .arg(QString::fromStdString(nameOf(stop)))
                          .arg(p.x())
                          .arg(p.y())
                          .arg(QString::fromStdString(nameOf(before)))
                          .arg(q.x())
                          .arg(q.y());
        }
    }
    return faults;
}

}  // namespace

namespace {

// The main frame of `root` at `width`, at rest, from the top of its page.
void showAt(AppRoot& root, int width) {
    root.resize(width, 900);
    ASSERT_TRUE(shell_test::settleLayout(root));
    root.mainFrame()->scrollArea()->verticalScrollBar()->setValue(0);
    settle();
}

// Where each widget of `window` stands in it.
QHash<const QWidget*, QRect> placesIn(QWidget* window) {
    QHash<const QWidget*, QRect> places;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        places.insert(widget, placeOf(widget));
    }
    return places;
}

// The stops of `round` inside `widget`, by their places in the round.
QList<qsizetype> stepsInside(const QList<QWidget*>& round, const QWidget* widget) {
    QList<qsizetype> steps;
    for (qsizetype i = 0; i < round.size(); ++i) {
        if (widget->isAncestorOf(round[i])) steps << i;
    }
    return steps;
}

// What is wrong with `round` where Tab was reported to go astray: the Elemental Skill card
// before the Reactions card, the options panel's "2 set" chips before the 4-set parts and their
// stack buttons, the breakdown panels' strips before the enemy's sliders under them, and inside
// each breakdown panel its strips from the top.
QStringList reportedFaults(const QList<QWidget*>& round, AppRoot& root,
                           const QHash<const QWidget*, QRect>& places) {
    QStringList faults;
    const auto last = [](const QList<qsizetype>& steps) {
        return steps.isEmpty() ? -1 : steps.back();
    };
    const auto first = [](const QList<qsizetype>& steps) {
        return steps.isEmpty() ? std::numeric_limits<qsizetype>::max() : steps.front();
    };

    auto* skill = root.findChild<SkillDamagePanel*>();
    const QList<qsizetype> skillCard = stepsInside(round, skill->cardWidget("skill"));
    const QList<qsizetype> reactions = stepsInside(round, skill->cardWidget("reactions"));
    if (skillCard.isEmpty() || reactions.isEmpty()) {
        faults << QStringLiteral("Tab does not reach the Elemental Skill and Reactions cards");
    } else if (last(skillCard) > first(reactions)) {
        faults << QStringLiteral(
                      "the Elemental Skill card's stop %1 comes after the Reactions "
                      "card's stop %2")
                      .arg(last(skillCard))
                      .arg(first(reactions));
    }

    const QWidget* parts = root.findChild<BuffPanel*>()->artifactParts();
    qsizetype lastTwoSet = -1;
    qsizetype firstOther = std::numeric_limits<qsizetype>::max();
    for (const qsizetype step : stepsInside(round, parts)) {
        const auto* button = qobject_cast<const QAbstractButton*>(round[step]);
        if (button && button->text().startsWith(QStringLiteral("2 set"))) {
            lastTwoSet = std::max(lastTwoSet, step);
        } else {
            firstOther = std::min(firstOther, step);
        }
    }
    if (lastTwoSet < 0) {
        faults << QStringLiteral("Tab does not reach the Artifact Bonus's \"2 set\" chips");
    } else if (lastTwoSet > firstOther) {
        faults << QStringLiteral("the \"2 set\" chip at stop %1 comes after %2 at stop %3")
                      .arg(lastTwoSet)
                      .arg(QString::fromStdString(nameOf(round[firstOther])))
                      .arg(firstOther);
    }

    const QWidget* enemy = root.findChild<QWidget*>(QStringLiteral("enemyBox"));
    const QList<qsizetype> enemySteps = stepsInside(round, enemy);
    for (const BreakdownPanel* breakdown : root.findChildren<BreakdownPanel*>()) {
        const QList<qsizetype> strips = stepsInside(round, breakdown);
        if (!strips.isEmpty() && !enemySteps.isEmpty() && last(strips) > first(enemySteps)) {
            faults << QStringLiteral("the strips of %1 come after the enemy's controls")
                          .arg(breakdown->objectName());
        }
        for (qsizetype i = 1; i < strips.size(); ++i) {
            if (places.value(round[strips[i]]).top() < places.value(round[strips[i - 1]]).top()) {
                faults << QStringLiteral("in %1 Tab goes up from the strip at %2 to the one at %3")
                              .arg(breakdown->objectName())
                              .arg(places.value(round[strips[i - 1]]).top())
                              .arg(places.value(round[strips[i]]).top());
            }
        }
    }
    return faults;
}

// Puts `text` on the clipboard for the test and gives back what was there.
struct ClipboardText {
    QString before = QApplication::clipboard()->text();
    explicit ClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }
    ~ClipboardText() { QApplication::clipboard()->setText(before); }
};

}  // namespace

// Inside every panel of the grid, at every depth, Tab goes on in reading order: at the start and
// after a build with other artifact sets and another character is pasted from the keyboard, at
// the widths of a phone, a small window and a desktop.
TEST_F(MainFrameReadingOrder, TabGoesThroughEveryPanelInReadingOrderAtEveryDepth) {
    root = std::make_unique<AppRoot>();
    root->resize(1400, 900);
    root->show();
    root->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return root->isActiveWindow(); }));
    MainFrame* frame = root->mainFrame();
    const auto check = [&](const char* build) {
        for (const int width : kWidths) {
            SCOPED_TRACE(testing::Message() << build << " at " << width);
            ASSERT_NO_FATAL_FAILURE(showAt(*root, width));
            QList<QWidget*> panels;
            for (int i = 0; i < frame->gridLayout()->count(); ++i) {
                panels << frame->gridLayout()->columnWidget(i);
            }
            const QHash<const QWidget*, QRect> places = placesIn(root.get());
            frame->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
            settle();
            const QList<QWidget*> round = shell_test::tabRound([](QWidget*) { settle(); }, 600);
            const QStringList faults = orderWithinPanelsFaults(round, panels, places) +
                                       reportedFaults(round, *root, places);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
        }
    };
    check("the start");

    // The player pastes a build from the footer with the keyboard.
    ClipboardText clipboard(QString::fromStdString(fixtureText("hutao-witch.json")));
    auto* footer = qobject_cast<FooterPanel*>(frame->panel(MainFrameSlot::footer));
    QWidget* paste = footer->findChild<QWidget*>(QStringLiteral("pasteBuild"));
    paste->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(paste, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([] { return variables.currentcharacter == "10000046"; }));
    check("a pasted build");
}

// A level step changes values, not the order of anything: the focus chain is neither walked nor
// changed, at any width (on a phone's the panels under the taller damage column move down, yet
// keep their order).
TEST_F(MainFrameReadingOrder, ALevelStepLeavesTheFocusChainAlone) {
    root = std::make_unique<AppRoot>();
    root->resize(1400, 900);
    root->show();
    root->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return root->isActiveWindow(); }));
    MainFrame* frame = root->mainFrame();
    auto* basic = qobject_cast<CharacterBasic*>(frame->panel(MainFrameSlot::characterBasic));
    EditorSlider* level = basic->slider(0);
    for (const int width : kWidths) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(showAt(*root, width));
        level->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(shell_test::settleLayout(*root));
        for (int step = 0; step < 2; ++step) {
            const reading_order::Work before = reading_order::workDone();
            const int value = level->value();
            QTest::keyClick(level, value == level->maximum() ? Qt::Key_Left : Qt::Key_Right);
            ASSERT_NE(level->value(), value);
            ASSERT_TRUE(shell_test::settleLayout(*root));
            const reading_order::Work after = reading_order::workDone();
            EXPECT_EQ(after.orderings, before.orderings) << "the step walked the focus chain";
            EXPECT_EQ(after.links, before.links) << "the step set links of the focus chain";
        }
    }
}
