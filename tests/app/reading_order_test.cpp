// Tab in the order the eye reads: on the main frame and on Panel Dojo, at the widths of a phone,
// a small window and a desktop, Tab goes through the panels row by row, left to right, each panel
// from its top down and inside it in the same order at every depth, and Shift+Tab goes the same
// way back; the parts a page makes anew (a list loaded, a saved build deleted, a build pasted)
// take their place in that order, and a step that moves nothing leaves the focus chain alone.
#include <gtest/gtest.h>

#include <QApplication>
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

#include "app/app_root.h"
#include "app/keyboard/reading_order.h"
#include "app/keyboard/tab_loop.h"
#include "app/pages/build_card.h"
#include "app/pages/main_frame.h"
#include "app/pages/panel_dojo_page.h"
#include "app/panels/breakdown_panel.h"
#include "app/panels/buff_panel.h"
#include "app/panels/character_basic.h"
#include "app/panels/footer_panel.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/editor_slider.h"
#include "app/widgets/list_state.h"
#include "app/widgets/pager.h"
#include "app/widgets/responsive_grid_layout.h"
#include "community_test_support.h"
#include "keyboard_test_support.h"
#include "main_frame_test_support.h"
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

struct MainFrameReadingOrder : shell_test::MainFrameWindow {};

}  // namespace

// The grid's panels, in the rows the width gives them (one, two or four a row, the footer
// under them all), from the menu button.
TEST_F(MainFrameReadingOrder, TabGoesThroughThePanelsRowByRowAndShiftTabBack) {
    ASSERT_NO_FATAL_FAILURE(show(1400));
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

// Panel Dojo against the local server, its lists loaded.
struct PanelDojoReadingOrder : ::testing::Test {
    community_test::Services services;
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

// A saved build deleted from the keyboard: the focus is on the saved card left, Tab goes on from
// there out of the saved builds to the next section's first stop, and the whole round still reads
// down the page.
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
            // On the card left's Delete Panel, its last stop: Tab goes on to everybody's builds.
            const BuildCard* card = page->savedCards().front();
            EXPECT_EQ(QApplication::focusWidget(), card->deleteButton())
                << nameOf(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
            EXPECT_EQ(QApplication::focusWidget(),
                      tab_loop::tabStopsIn(page->cards(BuildList::everybody).first()).first())
                << "Tab went from the saved builds to " << nameOf(QApplication::focusWidget());
            expectReadingOrder(page->appBar()->backButton(), sections());
            page.reset();
            settle();
        }
    }
}

namespace {

// A stop as a failure message names it: its card's number and its own name, or its kind.
QString stopName(const QWidget* stop) {
    const BuildCard* card = cardOf(stop);
    if (card == nullptr) return QString::fromStdString(nameOf(stop));
    return card->findChild<QLabel*>(QStringLiteral("number"))->text() + QLatin1Char(' ') +
           stop->objectName();
}

// Turns the wheel sideways over `strip`'s view until its row has come to `left` (or as far as it
// goes) or past it, as a player's wheel or touchpad does.
void wheelRowTo(QScrollArea* strip, int left) {
    QScrollBar* bar = strip->horizontalScrollBar();
    left = std::clamp(left, bar->minimum(), bar->maximum());
    const bool right = bar->value() < left;
    for (int turn = 0; turn < 400 && (right ? bar->value() < left : bar->value() > left); ++turn) {
        const int before = bar->value();
        shell_test::turnWheelAt(strip->viewport(), strip->viewport()->rect().center(),
                                QPoint(right ? -480 : 480, 0));
        ASSERT_NE(bar->value(), before) << "the wheel does not move the row";
    }
}

}  // namespace

// Eleven saved builds, more than a view shows at any width, their row scrolled by the wheel: Tab
// comes into the row at its first card and goes through every card in order to the last, then on
// to the first of everybody's builds, and Shift+Tab comes in at the last card and goes back to the
// first; from a card the row was wheeled away from, Tab goes on to the card after it.
TEST_F(PanelDojoReadingOrder, TabGoesThroughEverySavedCardInOrderWhereverTheRowIsScrolled) {
    constexpr int kSaved = 11;
    // The stops of saved card `slot` (0 at the left, the newest), first to last.
    const auto stopsOf = [](int slot) {
        const QString number = QStringLiteral("#%1 ").arg(kSaved - 1 - slot);
        return QStringList{number + QStringLiteral("copyPanel"),
                           number + QStringLiteral("deletePanel")};
    };
    enum class From { beforeTheRow, afterTheRow, aCardWheeledAway };
    const struct {
        const char* name;
        From from;
        double rowAt;  // where the row is wheeled to, as a share of its whole scroll
    } cases[] = {
        {"Tab into the row half way along", From::beforeTheRow, 0.5},
        {"Tab into the row at its end", From::beforeTheRow, 1.0},
        {"Shift+Tab into the row at its start", From::afterTheRow, 0.0},
        {"Shift+Tab into the row half way along", From::afterTheRow, 0.5},
        {"Tab from #3's Delete, the row wheeled to its start", From::aCardWheeledAway, 0.0},
    };
    for (const int width : kWidths) {
        ASSERT_NO_FATAL_FAILURE(open(width, std::vector<const char*>(kSaved, "default.json")));
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("panelDojoScroll"));
        auto* strip = page->savedSection()->findChild<QScrollArea*>(QStringLiteral("cardStrip"));
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(strip, nullptr);
        QScrollBar* bar = strip->horizontalScrollBar();
        ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0 && page->savedCards().size() > 0; }));
        const QList<BuildCard*> everybody = page->cards(BuildList::everybody);
        const QList<BuildCard*> verified = page->cards(BuildList::verified);
        ASSERT_FALSE(everybody.isEmpty());
        ASSERT_FALSE(verified.isEmpty());
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << width << ", " << c.name);
            // The row in the page's view, where the wheel reaches it.
            const auto showRow = [&] {
                scroll->ensureWidgetVisible(strip, 0, 0);
                settle();
            };
            QStringList expected;
            bool forward = true;
            if (c.from == From::aCardWheeledAway) {
                showRow();
                wheelRowTo(strip, 7 * BuildCard::kWidth);
                const QList<BuildCard*> cards = page->savedCards();
                const auto third = std::find_if(cards.begin(), cards.end(), [](BuildCard* card) {
                    return card->findChild<QLabel*>(QStringLiteral("number"))->text() == "#3";
                });
                ASSERT_NE(third, cards.end());
                (*third)->deleteButton()->setFocus(Qt::TabFocusReason);
                settle();
                for (int slot = 8; slot < kSaved; ++slot) expected << stopsOf(slot);
            } else if (c.from == From::beforeTheRow) {
                tab_loop::tabStopsIn(verified.last()).last()->setFocus(Qt::TabFocusReason);
                settle();
                for (int slot = 0; slot < kSaved; ++slot) expected << stopsOf(slot);
            } else {
                forward = false;
                tab_loop::tabStopsIn(everybody.first()).first()->setFocus(Qt::TabFocusReason);
                settle();
                for (int slot = kSaved - 1; slot >= 0; --slot) {
                    const QStringList stops = stopsOf(slot);
                    expected << stops[1] << stops[0];
                }
            }
            showRow();
            ASSERT_NO_FATAL_FAILURE(wheelRowTo(strip, int(c.rowAt * bar->maximum())));
            if (c.rowAt == 0.0 && c.from == From::aCardWheeledAway) {
                ASSERT_FALSE(strip->viewport()->rect().intersects(
                    QRect(QApplication::focusWidget()->mapTo(strip->viewport(), QPoint(0, 0)),
                          QApplication::focusWidget()->size())))
                    << "the focused card is still in the row's view";
            }
            // Tab (or Shift+Tab) on into the row, through it and out of it.
            const Qt::Key key = forward ? Qt::Key_Tab : Qt::Key_Backtab;
            QStringList walked;
            QWidget* after = nullptr;
            bool entered = page->savedSection()->isAncestorOf(QApplication::focusWidget());
            for (int step = 0; step < 3 * kSaved + 6; ++step) {
                QTest::keyClick(QApplication::focusWidget(), key);
                settle();
                QWidget* focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                if (page->savedSection()->isAncestorOf(focus)) {
                    entered = true;
                    walked << stopName(focus);
                } else if (entered) {
                    after = focus;
                    break;
                } else {
                    // Between the verified builds and the row, only their pager.
                    ASSERT_TRUE(forward && page->pager(BuildList::verified)->isAncestorOf(focus))
                        << "Tab went to " << stopName(focus).toStdString();
                }
            }
            EXPECT_EQ(walked, expected);
            if (forward) {
                // On to everybody's builds, straight to their first card.
                EXPECT_EQ(after, tab_loop::tabStopsIn(everybody.first()).first())
                    << stopName(after).toStdString();
            }
        }
        page.reset();
        settle();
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

// What is wrong with `round` where Tab was reported to go astray: the options panel's "2 set"
// chips (where a tap on them acts, which makes them stops) before the 4-set parts and their stack
// buttons, the breakdown panels' strips before the enemy's sliders under them, and inside each
// breakdown panel its strips from the top.
QStringList reportedFaults(const QList<QWidget*>& round, AppRoot& root,
                           const QHash<const QWidget*, QRect>& places) {
    QStringList faults;
    const auto last = [](const QList<qsizetype>& steps) {
        return steps.isEmpty() ? -1 : steps.back();
    };
    const auto first = [](const QList<qsizetype>& steps) {
        return steps.isEmpty() ? std::numeric_limits<qsizetype>::max() : steps.front();
    };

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
    if (lastTwoSet > firstOther) {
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

}  // namespace

// Inside every panel of the grid, at every depth, Tab goes on in reading order: at the start and
// after a build with other artifact sets and another character is pasted from the keyboard, at
// the widths of a phone, a small window and a desktop.
TEST_F(MainFrameReadingOrder, TabGoesThroughEveryPanelInReadingOrderAtEveryDepth) {
    ASSERT_NO_FATAL_FAILURE(show(1400));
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
    ASSERT_TRUE(clipboard().setText(QString::fromStdString(fixtureText("hutao-witch.json"))));
    auto* footer = qobject_cast<FooterPanel*>(frame->panel(MainFrameSlot::footer));
    QWidget* paste = footer->findChild<QWidget*>(QStringLiteral("pasteBuild"));
    paste->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(paste, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([] { return variables.currentcharacter == "10000046"; }));
    check("a pasted build");
}

// A level step changes values, not the order of anything: once the levels stepped over have been
// shown (a step may bring a stop the page never had, such as a breakdown's legend entry, which
// takes its place then), stepping to and fro over them neither walks nor changes the focus
// chain, at any width (on a phone's the panels under the taller damage column move down, yet
// keep their order).
TEST_F(MainFrameReadingOrder, ALevelStepLeavesTheFocusChainAlone) {
    ASSERT_NO_FATAL_FAILURE(show(1400));
    MainFrame* frame = root->mainFrame();
    auto* basic = qobject_cast<CharacterBasic*>(frame->panel(MainFrameSlot::characterBasic));
    EditorSlider* level = basic->slider(0);
    for (const int width : kWidths) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(showAt(*root, width));
        level->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(shell_test::settleLayout(*root));
        const bool atTop = level->value() == level->maximum();
        const Qt::Key there = atTop ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key back = atTop ? Qt::Key_Right : Qt::Key_Left;
        // Both levels shown once, the first time not counted.
        for (const Qt::Key key : {there, back}) {
            QTest::keyClick(level, key);
            ASSERT_TRUE(shell_test::settleLayout(*root));
        }
        for (const Qt::Key key : {there, back, there, back}) {
            const reading_order::Work before = reading_order::workDone();
            const int value = level->value();
            QTest::keyClick(level, key);
            ASSERT_NE(level->value(), value);
            ASSERT_TRUE(shell_test::settleLayout(*root));
            const reading_order::Work after = reading_order::workDone();
            EXPECT_EQ(after.orderings, before.orderings) << "the step walked the focus chain";
            EXPECT_EQ(after.links, before.links) << "the step set links of the focus chain";
        }
    }
}

namespace {

// The controls of a window with one container that follows the reading order, by name: "a0"
// above the container, "p0" at the container's top, "c1" and "c2" in a box under it, and "b0"
// to "b2" below the container, in this order as the eye reads them.
const QStringList kReadOrder{"a0", "p0", "c1", "c2", "b0", "b1", "b2"};

// The names of the stops `key` (Tab or Shift+Tab), pressed `presses` times into `window` from no
// focus, goes to, the events of each press through before the next.
QStringList walkFromNoFocus(QWidget& window, Qt::Key key, qsizetype presses) {
    if (QWidget* focus = window.focusWidget()) focus->clearFocus();
    QStringList walked;
    for (qsizetype press = 0; press < presses; ++press) {
        QTest::keyClick(window.windowHandle(), key);
        settle();
        const QWidget* focus = window.focusWidget();
        walked << (focus ? focus->objectName() : QStringLiteral("nothing"));
    }
    return walked;
}

}  // namespace

// A container with no stop before it in its window, its top control made after its others and
// after stops below it, as a page fills it later: Tab into the window goes through the container
// from its top and on to the stops below it, round to the top again, and Shift+Tab the other way;
// the links counted are the links of the chain that changed.
TEST(ReadingOrderWithNoStopBefore, TabIntoTheWindowReadsTheContainerFromItsTop) {
    const struct {
        const char* made;  // the controls, in the order they are made
        long long links;
    } cases[] = {
        {"c1 c2 p0", 1},
        {"c1 c2 b0 p0", 1},
        {"c1 c2 b0 b1 p0 b2", 1},
        {"p0 c1 c2 b0", 0},
        // With a stop before the container, the container's controls go on from it.
        {"a0 c1 c2 p0 b0", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        QWidget window;
        window.resize(300, 450);
        auto* container = new QWidget(&window);
        container->setGeometry(0, 50, 300, 200);
        auto* box = new QWidget(container);
        box->setGeometry(0, 60, 300, 130);
        const QStringList made = QString::fromLatin1(c.made).split(u' ');
        for (const QString& name : made) {
            QWidget* parent = name == u"p0" ? container : name.startsWith(u'c') ? box : &window;
            auto* control = new QPushButton(name, parent);
            control->setObjectName(name);
            const int row = name.back().digitValue();
            if (name.startsWith(u'a')) control->setGeometry(10, 5, 100, 30);
            if (name.startsWith(u'p')) control->setGeometry(10, 10, 100, 30);
            if (name.startsWith(u'c')) control->setGeometry(10, 10 + 50 * (row - 1), 100, 30);
            if (name.startsWith(u'b')) control->setGeometry(10, 270 + 40 * row, 100, 30);
        }
        const long long linksBefore = reading_order::workDone().links;
        reading_order::follow(container);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
        settle();
        EXPECT_EQ(reading_order::workDone().links - linksBefore, c.links);

        QStringList read;
        for (const QString& name : kReadOrder) {
            if (made.contains(name)) read << name;
        }
        EXPECT_EQ(walkFromNoFocus(window, Qt::Key_Tab, read.size() + 1), read + read.first(1));
        QStringList back(read.rbegin(), read.rend());
        EXPECT_EQ(walkFromNoFocus(window, Qt::Key_Backtab, back.size() + 1), back + back.first(1));
    }
}
