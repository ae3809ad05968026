// The main frame by keyboard alone: Return and Enter do on every stop that acts on a press what
// Space does, and wherever the focus goes, by Tab, Shift+Tab or the program, its control stands
// whole in view with the ring around it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/keyboard/focus_ring.h"
#include "app/pages/main_frame.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/chip.h"
#include "app/widgets/drawer.h"
#include "app/widgets/panel_slot.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/speed_dial.h"
#include "dialog_test_support.h"
#include "keyboard_test_support.h"
#include "main_frame_test_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::nameOf;
using shell_test::settle;

// How far the ring reaches outside its control.
constexpr int kRingReach = focus_ring::kWidth + focus_ring::kLining;

struct MainFrameByKeyboard : shell_test::MainFrameWindow {};

// What a press on a button did, as far as it shows at once.
struct Outcome {
    int clicks = 0;
    bool toggled = false;
    bool buildChanged = false;
    QStringList opened;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << o.clicks << " clicks, " << (o.toggled ? "toggled" : "not toggled")
               << (o.buildChanged ? ", the build changed" : "") << ", opened ["
               << o.opened.join(QStringLiteral(", ")).toStdString() << "]";
}

// `widget` with the ring around it, cut to every view it scrolls in: what of it the window shows.
QRect shownRinged(const QWidget* widget) {
    const QWidget* window = widget->window();
    QRect ringed(widget->mapTo(window, QPoint(0, 0)), widget->size());
    ringed.adjust(-kRingReach, -kRingReach, kRingReach, kRingReach);
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QScrollArea*>(up);
            area && area->widget() && area->widget()->isAncestorOf(widget)) {
            const QWidget* view = area->viewport();
            ringed &= QRect(view->mapTo(window, QPoint(0, 0)), view->size());
        }
    }
    return ringed;
}

// What floats over the page and lies over the shown part of `widget`'s ring: the speed dial's
// button and the message shown, by name; empty where nothing does.
std::string coveredBy(const QWidget* widget) {
    const QWidget* window = widget->window();
    QList<const QWidget*> floating;
    for (const SpeedDial* dial : window->findChildren<SpeedDial*>()) floating << dial;
    if (const SnackBarHost* host = SnackBarHost::find(window); host && host->current()) {
        floating << host->current();
    }
    const QRect ringed = shownRinged(widget);
    // The outermost view the control scrolls in: a control taller than what of it the floating
    // widget leaves free cannot stand clear of it, as one taller than a view cannot stand whole.
    QRect outermost;
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QScrollArea*>(up);
            area && area->widget() && area->widget()->isAncestorOf(widget)) {
            outermost =
                QRect(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
        }
    }
    const int tall = widget->height() + 2 * kRingReach;
    std::string names;
    for (const QWidget* floater : floating) {
        if (!floater->isVisible() || floater->isAncestorOf(widget)) continue;
        const QRect place(floater->mapTo(window, QPoint(0, 0)), floater->size());
        if (tall > outermost.height() - (outermost & place).height()) continue;
        if (place.intersects(ringed)) names += (names.empty() ? "" : ", ") + nameOf(floater);
    }
    if (names.empty()) return names;
    return names + " over " + std::to_string(ringed.x()) + "," + std::to_string(ringed.y()) + " " +
           std::to_string(ringed.width()) + "x" + std::to_string(ringed.height());
}

// Whether `ringed` lies in `shown` along each direction it fits in: a view as wide as the page
// around it shows all it can.
bool fitsIn(const QRect& ringed, const QRect& shown) {
    const bool across = ringed.width() > shown.width() ||
                        (ringed.left() >= shown.left() && ringed.right() <= shown.right());
    const bool down = ringed.height() > shown.height() ||
                      (ringed.top() >= shown.top() && ringed.bottom() <= shown.bottom());
    return across && down;
}

// Whether `widget`, with the ring around it, lies whole in every view it scrolls in, as far as it
// fits; `why` says where it is cut.
bool wholeInView(const QWidget* widget, std::string* why) {
    const QWidget* window = widget->window();
    QRect ringed(widget->mapTo(window, QPoint(0, 0)), widget->size());
    ringed.adjust(-kRingReach, -kRingReach, kRingReach, kRingReach);
    const auto where = [&] {
        return " at " + std::to_string(ringed.x()) + "," + std::to_string(ringed.y()) + " " +
               std::to_string(ringed.width()) + "x" + std::to_string(ringed.height()) + " in " +
               nameOf(widget->parentWidget());
    };
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QScrollArea*>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget)) continue;
        const QWidget* view = area->viewport();
        const QRect shown(view->mapTo(window, QPoint(0, 0)), view->size());
        // No scrolling shows a ring past the edge of what the view scrolls over.
        const QRect content(area->widget()->mapTo(window, QPoint(0, 0)), area->widget()->size());
        ringed &= content;
        if (!fitsIn(ringed, shown)) {
            *why = "cut by " + nameOf(area) + where() + " view " + std::to_string(shown.y()) + "+" +
                   std::to_string(shown.height()) + " content " + std::to_string(content.y()) +
                   " value " + std::to_string(area->verticalScrollBar()->value()) + "/" +
                   std::to_string(area->verticalScrollBar()->maximum());
            return false;
        }
        // A view around this one need show only what this one does.
        ringed &= shown;
    }
    return true;
}

}  // namespace

// Each stop of the main frame's Tab round that acts on a press does the same on Return, on the
// keypad's Enter and on Space: the menu button, the pictures and tiles that open a dialog, the
// chips and the footer's buttons alike.
TEST_F(MainFrameByKeyboard, ReturnAndEnterDoWhatSpaceDoesOnEveryStopThatActsOnAPress) {
    show(1400);
    DrawerHost* drawer = frame()->drawer();
    SpeedDial* dial = root->findChild<SpeedDial*>();
    ASSERT_NE(dial, nullptr);
    // Everything a press opened goes again, so that the next press starts where this one did.
    const auto putBack = [&] {
        settle();
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(shown); dialog && dialog->isVisible()) {
                dialog->reject();
                dialog->deleteLater();
            }
        }
        if (drawer->isOpen()) drawer->close(false);
        if (dial->isOpen()) dial->close();
        settle();
    };
    const auto pressWith = [&](QAbstractButton* button, Qt::Key key) {
        const nlohmann::json before = shell_test::buildNow();
        const bool wasChecked = button->isChecked();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        Outcome outcome;
        outcome.clicks = int(clicks.count());
        outcome.toggled = button->isChecked() != wasChecked;
        outcome.buildChanged = shell_test::buildNow() != before;
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown != root.get() && shown->isVisible()) {
                outcome.opened << QString::fromLatin1(shown->metaObject()->className());
            }
        }
        if (drawer->isOpen()) outcome.opened << QStringLiteral("drawer");
        if (dial->isOpen()) outcome.opened << QStringLiteral("speed dial");
        outcome.opened.sort();
        putBack();
        // A toggle is put back as it was, and with it the build.
        if (button->isChecked() != wasChecked) button->click();
        settle();
        EXPECT_EQ(shell_test::buildNow(), before) << nameOf(button) << " left the build changed";
        return outcome;
    };

    frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
    int pressed = 0;
    const QList<QWidget*> stops = shell_test::tabRound();
    ASSERT_GT(stops.size(), 20);
    for (QWidget* stop : stops) {
        auto* button = qobject_cast<QAbstractButton*>(stop);
        if (!button || !button->isVisible() || !button->isEnabled()) continue;
        SCOPED_TRACE(nameOf(button) + " \"" + button->text().toStdString() + "\"");
        const Outcome bySpace = pressWith(button, Qt::Key_Space);
        EXPECT_EQ(bySpace.clicks, 1);
        EXPECT_EQ(pressWith(button, Qt::Key_Return), bySpace);
        EXPECT_EQ(pressWith(button, Qt::Key_Enter), bySpace);
        ++pressed;
    }
    // The menu button, the weapon picture, the artifact sets and stats, the chips, the footer.
    EXPECT_GT(pressed, 15);
}

// Every focus move brings its control whole into view, ring and all: Tab and Shift+Tab round the
// whole main frame from its top, at the width of a desktop and of a phone, and a focus the
// program moves to a control scrolled out of view.
TEST_F(MainFrameByKeyboard, EveryFocusMoveBringsTheControlWithItsRingIntoView) {
    for (const int width : {1400, 420}) {
        for (const Qt::Key key : {Qt::Key_Backtab, Qt::Key_Tab}) {
            SCOPED_TRACE(std::to_string(width) + (key == Qt::Key_Tab ? " Tab" : " Shift+Tab"));
            show(width);
            frame()->appBar()->menuButton()->setFocus(Qt::OtherFocusReason);
            settle();
            const QList<QWidget*> seen = shell_test::keyRound(key, [](QWidget* focus, int step) {
                std::string why;
                EXPECT_TRUE(wholeInView(focus, &why))
                    << "step " << step << ", " << nameOf(focus) << ": " << why;
            });
            EXPECT_GT(seen.size(), 20);
            root.reset();
            settle();
        }
    }

    // The program gives the focus to controls out of view, as it does after a page turned or a
    // list made anew.
    show(1400);
    QScrollArea* page = frame()->scrollArea();
    frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
    int outOfView = 0;
    for (QWidget* stop : shell_test::tabRound()) {
        page->verticalScrollBar()->setValue(0);
        settle();
        std::string why;
        if (!page->widget()->isAncestorOf(stop) || wholeInView(stop, &why)) continue;
        SCOPED_TRACE(nameOf(stop));
        stop->setFocus(Qt::OtherFocusReason);
        settle();
        EXPECT_TRUE(wholeInView(stop, &why)) << why;
        if (++outOfView == 6) break;
    }
    EXPECT_GT(outOfView, 0);
}

namespace {

// A key held down on `widget` as the window system delivers it: the press, then for each repeat a
// release and a press both marked as repeats, then the release, with `atRelease` pressed just
// before it (and let go after it).
void holdKey(QWidget* widget, Qt::Key key, int repeats, Qt::KeyboardModifiers atRelease) {
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QTest::simulateEvent(widget, true, key, keypad, text, false);
    for (int i = 0; i < repeats; ++i) {
        QTest::simulateEvent(widget, false, key, keypad, text, true);
        QTest::simulateEvent(widget, true, key, keypad, text, true);
    }
    if (atRelease & Qt::ShiftModifier) {
        QTest::simulateEvent(widget, true, Qt::Key_Shift, keypad, {}, false);
    }
    QTest::simulateEvent(widget, false, key, keypad | atRelease, text, false);
    if (atRelease & Qt::ShiftModifier) {
        QTest::simulateEvent(widget, false, Qt::Key_Shift, keypad | atRelease, {}, false);
    }
}

// What a held key did to a button of a dialog and to the dialog's default button.
struct HeldOutcome {
    int clicks = 0;
    int toggles = 0;
    int defaultClicks = 0;
    bool leftDown = false;
    bool operator==(const HeldOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HeldOutcome& o) {
    return out << o.clicks << " clicks, " << o.toggles << " toggles, the default button clicked "
               << o.defaultClicks << " times" << (o.leftDown ? ", left down" : "");
}

}  // namespace

// Return or Enter held on a button is one press, as Space held is: the button takes its repeats
// and its release, also with Shift pressed before the release, and nothing reaches the dialog's
// default button. On every kind of button a dialog holds.
TEST(ReturnHeld, IsOnePressOfTheButtonAsSpaceHeldIs) {
    struct Case {
        const char* name;
        std::function<QAbstractButton*(QDialog*)> make;
    };
    const Case cases[] = {
        {"an auto-default push button",
         [](QDialog* dialog) { return new QPushButton(QStringLiteral("Apply"), dialog); }},
        {"a push button that is not auto-default",
         [](QDialog* dialog) {
             auto* button = new QPushButton(QStringLiteral("Apply"), dialog);
             button->setAutoDefault(false);
             return button;
         }},
        {"a check box",
         [](QDialog* dialog) { return new QCheckBox(QStringLiteral("Keep"), dialog); }},
        {"a radio button",
         [](QDialog* dialog) { return new QRadioButton(QStringLiteral("One"), dialog); }},
        {"a tool button",
         [](QDialog* dialog) {
             auto* button = new QToolButton(dialog);
             button->setText(QStringLiteral("Copy"));
             return button;
         }},
        {"a toggle chip",
         [](QDialog* dialog) {
             return new Chip(Chip::Kind::toggle, QStringLiteral("Shield"), dialog);
         }},
    };
    const auto hold = [](const Case& c, Qt::Key key, Qt::KeyboardModifiers atRelease) {
        QDialog dialog;
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QAbstractButton* button = c.make(&dialog);
        button->move(0, 40);
        dialog.resize(200, 100);
        dialog.show();
        dialog.activateWindow();
        HeldOutcome outcome;
        if (!waitUntil([&] { return dialog.isActiveWindow(); })) return outcome;
        button->setFocus(Qt::TabFocusReason);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QSignalSpy toggles(button, &QAbstractButton::toggled);
        QSignalSpy defaultClicks(ok, &QAbstractButton::clicked);
        holdKey(button, key, 2, atRelease);
        settle();
        outcome.clicks = int(clicks.count());
        outcome.toggles = int(toggles.count());
        outcome.defaultClicks = int(defaultClicks.count());
        outcome.leftDown = button->isDown();
        return outcome;
    };
    for (const Case& c : cases) {
        for (const Qt::KeyboardModifiers atRelease : {Qt::NoModifier, Qt::ShiftModifier}) {
            SCOPED_TRACE(std::string(c.name) +
                         (atRelease == Qt::NoModifier ? "" : ", Shift pressed before the release"));
            const HeldOutcome bySpace = hold(c, Qt::Key_Space, atRelease);
            ASSERT_EQ(bySpace.clicks, 1) << bySpace;
            EXPECT_EQ(bySpace.defaultClicks, 0);
            EXPECT_FALSE(bySpace.leftDown);
            EXPECT_EQ(hold(c, Qt::Key_Return, atRelease), bySpace) << "Return";
            EXPECT_EQ(hold(c, Qt::Key_Enter, atRelease), bySpace) << "Enter";
        }
    }
}

// A focus is never hidden by what floats over the page: round the whole main frame by Tab and by
// Shift+Tab, at the widths of a desktop, a tablet and a phone, each focused control stands whole
// in view with its ring and neither the speed dial nor a message lies over it, with no message,
// with one shown all the while, and with one that comes as the focus reaches the footer (where
// the player has just pressed Copy or Save and the strip the message takes pushes the view's
// end up over the footer).
TEST_F(MainFrameByKeyboard, NoFocusLiesUnderTheSpeedDialOrAMessage) {
    enum class Message { none, shown, comesAtTheFooter };
    const auto tell = [&] {
        SnackBarHost* host = SnackBarHost::of(root.get());
        // One that stays until dismissed: the round takes longer than a brief one stays.
        host->showSnackBar(
            SnackBarContent::untilDismissed(QStringLiteral("Copied"), QColor(0x43, 0xA0, 0x47)));
        host->finishAnimations();
        settle();
    };
    for (const int width : {420, 1100, 1400}) {
        for (const Message message : {Message::none, Message::shown, Message::comesAtTheFooter}) {
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                SCOPED_TRACE(std::to_string(width) + (key == Qt::Key_Tab ? " Tab" : " Shift+Tab") +
                             (message == Message::none    ? ""
                              : message == Message::shown ? ", a message shown"
                                                          : ", a message at the footer"));
                show(width);
                if (message == Message::shown) tell();
                const QWidget* footer = frame()->slotWidget(MainFrameSlot::footer);
                bool told = message == Message::shown;
                frame()->appBar()->menuButton()->setFocus(Qt::OtherFocusReason);
                settle();
                int atTheFooter = 0;
                const QList<QWidget*> seen =
                    shell_test::keyRound(key, [&](QWidget* focus, int step) {
                        if (footer->isAncestorOf(focus)) {
                            ++atTheFooter;
                            if (!told && message == Message::comesAtTheFooter) {
                                tell();
                                told = true;
                            }
                        }
                        std::string why;
                        EXPECT_TRUE(wholeInView(focus, &why))
                            << "step " << step << ", " << nameOf(focus) << ": " << why;
                        EXPECT_EQ(coveredBy(focus), "")
                            << "step " << step << ", " << nameOf(focus) << " lies under it";
                    });
                EXPECT_GT(seen.size(), 20);
                EXPECT_GT(atTheFooter, 0);
                EXPECT_EQ(told, message != Message::none);
                root.reset();
                settle();
            }
        }
    }
}
