// The keys on every slider of the program, found by walking its windows: the main frame with
// each character's buff sliders, and every dialog a press in it opens. Left, Right, Up and Down
// move a slider one step of the value it shows a press (as far as a drag first shows another
// value), and a held one goes on a step for each repeat; Home and End go to the ends, and a page
// goes at least a step. The wheel on a focused sub-stat slider moves it three steps a notch.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/dialogs/substat_dialog.h"
#include "app/pages/main_frame.h"
#include "app/panels/artifact_panel.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/drawer.h"
#include "app/widgets/slider_touch.h"
#include "app/widgets/speed_dial.h"
#include "app/widgets/wheel_guard.h"
#include "core/characters/character_manager.h"
#include "core/program.h"
#include "core/state/variables.h"
#include "keyboard_test_support.h"
#include "main_frame_test_support.h"
#include "process_state.h"
#include "shell_test_support.h"

namespace {

using shell_test::nameOf;
using shell_test::settle;

// The number `slider` shows for where it stands: what its value bubble says.
double shownBy(const QAbstractSlider* slider) {
    const QString text = sliderValueText(qobject_cast<const QSlider*>(slider));
    bool number = false;
    const double value = text.toDouble(&number);
    EXPECT_TRUE(number) << nameOf(slider) << " shows \"" << text.toStdString() << "\"";
    return value;
}

// Puts the handle at `position` as a drag does, the build following, and gives what it shows.
double dragTo(QAbstractSlider* slider, int position) {
    slider->setSliderPosition(position);
    settle();
    return shownBy(slider);
}

// The position nearest `from`, between it and `to` (both included), whose drag shows a value
// for which `found` holds, which holds for `to` and, the drag's values going up with its
// positions, for every position beyond the first it holds for: found by halving.
template <typename Found>
int firstDragShowing(QAbstractSlider* slider, int from, int to, Found found) {
    if (found(dragTo(slider, from))) return from;
    int without = from;
    while (std::abs(to - without) > 1) {
        const int middle = without + (to - without) / 2;
        if (found(dragTo(slider, middle))) {
            to = middle;
        } else {
            without = middle;
        }
    }
    return to;
}

// Drags `slider` until it shows `value` again, where it stood at `start`; false where no drag
// shows it.
bool dragBack(QAbstractSlider* slider, int start, double value) {
    if (dragTo(slider, start) == value) return true;
    const int at = firstDragShowing(slider, slider->minimum(), slider->maximum(),
                                    [&](double shown) { return shown >= value; });
    return dragTo(slider, at) == value;
}

// Drags `slider` on from where it rests towards `direction` (1 up, -1 down) to the first value
// beyond what it shows now that way, and gives that value; where there is none, it shows what it
// did and gives that.
double dragOn(QAbstractSlider* slider, int direction) {
    const int start = slider->value();
    const double now = shownBy(slider);
    const auto beyond = [&](double shown) { return direction > 0 ? shown > now : shown < now; };
    const int end = direction > 0 ? slider->maximum() : slider->minimum();
    if (beyond(dragTo(slider, end))) {
        return dragTo(slider, firstDragShowing(slider, start, end, beyond));
    }
    EXPECT_TRUE(dragBack(slider, start, now)) << nameOf(slider) << " does not show " << now;
    return now;
}

// The value `slider` shows next towards `direction` as a drag takes its handle along from where
// it rests, as dragOn finds it; the slider shows what it did before after.
double nextByDrag(QAbstractSlider* slider, int direction) {
    const int start = slider->value();
    const double now = shownBy(slider);
    const double next = dragOn(slider, direction);
    EXPECT_TRUE(dragBack(slider, start, now)) << nameOf(slider) << " does not show " << now;
    return next;
}

// A press of `key` on `slider` as the keyboard sends it, and what the slider shows after.
double press(QAbstractSlider* slider, Qt::Key key) {
    QTest::keyClick(slider, key);
    settle();
    return shownBy(slider);
}

// `key` held on `slider` as the window system sends it: the press, then for each repeat a
// release and a press both marked as repeats, the program's turns between them, then the
// release; what the slider shows after.
double hold(QAbstractSlider* slider, Qt::Key key, int repeats) {
    QTest::simulateEvent(slider, true, key, Qt::NoModifier, {}, false);
    for (int i = 0; i < repeats; ++i) {
        settle();
        QTest::simulateEvent(slider, false, key, Qt::NoModifier, {}, true);
        QTest::simulateEvent(slider, true, key, Qt::NoModifier, {}, true);
    }
    QTest::simulateEvent(slider, false, key, Qt::NoModifier, {}, false);
    settle();
    return shownBy(slider);
}

// A slider told by its ends and the widget it stands in.
std::string describe(const QAbstractSlider* slider) {
    return nameOf(slider) + " " + std::to_string(slider->minimum()) + ".." +
           std::to_string(slider->maximum()) + " in " + nameOf(slider->parentWidget());
}

// The keys on `slider`, which has the focus: from each end and from its middle, each arrow press
// shows the next value a drag shows that way, and a held arrow steps once for its press and once
// for each repeat; Home and End show what a drag to the ends does, and a page from an end goes
// at least as far as an arrow.
void checkKeys(QAbstractSlider* slider) {
    const double top = dragTo(slider, slider->maximum());
    const double bottom = dragTo(slider, slider->minimum());
    EXPECT_EQ(press(slider, Qt::Key_End), top);
    EXPECT_EQ(press(slider, Qt::Key_Home), bottom);

    struct Walk {
        const char* from;
        const char* keyName;
        Qt::Key key;
        int direction;
        int presses;
    };
    const Walk walks[] = {
        {"Home", "Right", Qt::Key_Right, 1, 3},   {"Home", "Up", Qt::Key_Up, 1, 1},
        {"End", "Left", Qt::Key_Left, -1, 3},     {"End", "Down", Qt::Key_Down, -1, 1},
        {"middle", "Right", Qt::Key_Right, 1, 1}, {"middle", "Left", Qt::Key_Left, -1, 1}};
    const auto start = [&](const std::string& from) {
        if (from == "middle") return dragTo(slider, (slider->minimum() + slider->maximum()) / 2);
        return press(slider, from == "Home" ? Qt::Key_Home : Qt::Key_End);
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(std::string("from ") + walk.from + ", " + walk.keyName);
        start(walk.from);
        std::vector<double> stepped;
        for (int i = 0; i < walk.presses; ++i) {
            const double before = shownBy(slider);
            const double expected = nextByDrag(slider, walk.direction);
            EXPECT_EQ(press(slider, walk.key), expected) << "press " << i + 1 << " from " << before;
            stepped.push_back(shownBy(slider));
        }
        if (walk.presses == 1) continue;
        start(walk.from);
        EXPECT_EQ(hold(slider, walk.key, walk.presses - 1), stepped.back())
            << "held for " << walk.presses - 1 << " repeats";
        start(walk.from);
        const double paged = press(slider, walk.direction > 0 ? Qt::Key_PageUp : Qt::Key_PageDown);
        EXPECT_TRUE(walk.direction > 0 ? paged >= stepped.front() : paged <= stepped.front())
            << "a page shows " << paged << ", an arrow " << stepped.front();
    }
}

// Every slider of `window` that shows, not met before: the scroll bars are the page's own.
std::vector<QAbstractSlider*> newSlidersOf(const QWidget* window,
                                           std::set<const QAbstractSlider*>& met) {
    std::vector<QAbstractSlider*> found;
    for (QAbstractSlider* slider : window->findChildren<QAbstractSlider*>()) {
        if (qobject_cast<QScrollBar*>(slider) || !slider->isVisible() || met.count(slider)) {
            continue;
        }
        met.insert(slider);
        found.push_back(slider);
    }
    return found;
}

// Whether a drag changes what `slider` shows.
bool dragChanges(QAbstractSlider* slider) {
    return dragTo(slider, slider->minimum()) != dragTo(slider, slider->maximum());
}

// A slider that shows one value whatever a drag does until a switch beside it is on, as a
// sub-stat's does until the stat is on: switches the check boxes of its window that are off on
// one at a time, as a player does, until one brings it to life, and gives that one (null for a
// slider alive already, or one none brings to life).
QCheckBox* switchOnFor(QAbstractSlider* slider) {
    if (dragChanges(slider)) return nullptr;
    // The nearest first: a switch stands beside what it switches.
    const QWidget* window = slider->window();
    const int middle = slider->mapTo(window, slider->rect().center()).y();
    QList<QCheckBox*> boxes = window->findChildren<QCheckBox*>();
    std::stable_sort(boxes.begin(), boxes.end(), [&](QCheckBox* a, QCheckBox* b) {
        return std::abs(a->mapTo(window, a->rect().center()).y() - middle) <
               std::abs(b->mapTo(window, b->rect().center()).y() - middle);
    });
    for (QCheckBox* box : boxes) {
        if (box->isChecked() || !box->isVisible()) continue;
        box->click();
        settle();
        if (box->isChecked() && dragChanges(slider)) return box;
        if (box->isChecked()) box->click();
        settle();
    }
    return nullptr;
}

// The keys on `slider` once it has the focus, as Tab gives it, and with the switch that brings it
// to life on; the switch goes off again after.
void focusAndCheck(QAbstractSlider* slider) {
    auto* shown = qobject_cast<QSlider*>(slider);
    ASSERT_NE(shown, nullptr) << "a slider with a value bubble";
    ASSERT_FALSE(sliderValueText(shown).isEmpty()) << "every slider shows its value";
    QCheckBox* on = switchOnFor(slider);
    ASSERT_TRUE(dragChanges(slider)) << "a drag changes what the slider shows";
    slider->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(slider->hasFocus());
    checkKeys(slider);
    if (on) on->click();
    settle();
}

struct SliderSteps : shell_test::MainFrameWindow {
    // Checks the keys on every new slider of `window`; gives their number. A dialog opened again
    // for another piece or place has the sliders it had, made by the same code: its n-th slider
    // is met already where a dialog of its kind had an n-th.
    int checkEveryNewSlider(const QWidget* window) {
        int checked = 0;
        const std::vector<QAbstractSlider*> found = newSlidersOf(window, met);
        for (std::size_t i = 0; i < found.size(); ++i) {
            const std::string kind =
                std::string(window->metaObject()->className()) + " " + std::to_string(i);
            if (window->isWindow() && window != root.get() && !kinds.insert(kind).second) {
                continue;
            }
            SCOPED_TRACE(describe(found[i]));
            focusAndCheck(found[i]);
            ++checked;
        }
        return checked;
    }
    std::set<const QAbstractSlider*> met;
    std::set<std::string> kinds;
};

}  // namespace

// The main frame's sliders: the editor's, the footer's and the character tile's, whatever
// character it shows.
TEST_F(SliderSteps, EveryKeyStepsWhatEverySliderOfTheMainFrameShows) {
    show(1400);
    int checked = 0;
    for (const auto& [id, character] : CharacterManager::getCharacters()) {
        SCOPED_TRACE("character " + id);
        variables.currentcharacter = id;
        program::state().setCurrentCharacter(id);
        settle();
        checked += checkEveryNewSlider(root.get());
    }
    // The character's level, talents and constellation, the weapon's two, the artifacts' ten,
    // the enemy's two, the footer's two and the eleven of ten characters' tiles.
    EXPECT_GE(checked, 32);
}

// The sliders of every dialog a press on one of the main frame's buttons opens, the build given
// back after each.
TEST_F(SliderSteps, EveryKeyStepsWhatEverySliderOfEveryDialogShows) {
    show(1400);
    DrawerHost* drawer = frame()->drawer();
    SpeedDial* dial = root->findChild<SpeedDial*>();
    ASSERT_NE(dial, nullptr);
    frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> stops = shell_test::tabRound();
    ASSERT_GT(stops.size(), 20);
    int dialogs = 0;
    int checked = 0;
    for (QWidget* stop : stops) {
        auto* button = qobject_cast<QAbstractButton*>(stop);
        if (!button || !button->isVisible() || !button->isEnabled()) continue;
        SCOPED_TRACE(nameOf(button) + " \"" + button->text().toStdString() + "\"");
        const process_state::WholeBuild whole = process_state::WholeBuild::take();
        const bool wasChecked = button->isChecked();
        const QWidgetList before = QApplication::topLevelWidgets();
        button->click();
        settle();
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(shown);
            if (!dialog || !dialog->isVisible() || before.contains(shown)) continue;
            ++dialogs;
            checked += checkEveryNewSlider(dialog);
            dialog->reject();
            dialog->deleteLater();
        }
        if (drawer->isOpen()) drawer->close(false);
        if (dial->isOpen()) dial->close();
        settle();
        if (button->isChecked() != wasChecked) button->click();
        whole.restore();
        frame()->rebuild();
        settle();
    }
    // The weapon, the two artifact sets, the five pieces' stats, the import.
    EXPECT_GE(dialogs, 9);
    // The ten sub-stats.
    EXPECT_GE(checked, 10);
}

// A wheel notch on a focused sub-stat slider moves it three steps of the value it shows, up and
// down, under the program's wheel rule: a sub-stat's value, kept to a tenth, never takes a turn
// of hundredths back.
TEST_F(SliderSteps, TheWheelOnAFocusedSubStatSliderStepsThreeTenths) {
    shell_test::ScopedEverywhere wheelGuard(installWheelGuardEverywhere,
                                            removeWheelGuardEverywhere);
    show(1400);
    auto* artifacts = root->findChild<ArtifactPanel*>();
    ASSERT_NE(artifacts, nullptr);
    const process_state::WholeBuild whole = process_state::WholeBuild::take();
    SubStatDialog* dialog = artifacts->openSubStatDialog(ArtifactType::flower);
    ASSERT_NE(dialog, nullptr);
    settle();
    std::set<const QAbstractSlider*> met;
    const std::vector<QAbstractSlider*> sliders = newSlidersOf(dialog, met);
    ASSERT_EQ(sliders.size(), 10u);
    const auto notch = [](QAbstractSlider* slider, int angle) {
        const QPointF middle(slider->width() / 2.0, slider->height() / 2.0);
        QWheelEvent wheel(middle, slider->mapToGlobal(middle), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
        settle();
        return shownBy(slider);
    };
    for (QAbstractSlider* slider : sliders) {
        SCOPED_TRACE(describe(slider));
        QCheckBox* on = switchOnFor(slider);
        ASSERT_NE(on, nullptr);
        slider->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(slider->hasFocus());
        const double home = press(slider, Qt::Key_Home);
        double threeUp = home;
        for (int i = 0; i < 3; ++i) threeUp = dragOn(slider, 1);
        ASSERT_GT(threeUp, home);
        press(slider, Qt::Key_Home);
        EXPECT_EQ(notch(slider, 120), threeUp);
        EXPECT_EQ(notch(slider, -120), home);
        on->click();
        settle();
    }
    dialog->reject();
    dialog->deleteLater();
    settle();
    whole.restore();
    frame()->rebuild();
    settle();
}
