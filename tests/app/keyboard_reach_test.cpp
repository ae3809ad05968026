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
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/keyboard/focus_ring.h"
#include "app/keyboard/in_view.h"
#include "app/pages/main_frame.h"
#include "app/panels/artifact_panel.h"
#include "app/panels/attribute_panel.h"
#include "app/panels/weapon_panel.h"
#include "app/platform/clipboard.h"
#include "app/platform/test_doubles.h"
#include "app/platform/url_opener.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/chip.h"
#include "app/widgets/drawer.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/panel_slot.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/speed_dial.h"
#include "core/characters/character_manager.h"
#include "core/program.h"
#include "core/state/variables.h"
#include "dialog_test_support.h"
#include "keyboard_test_support.h"
#include "main_frame_test_support.h"
#include "platform_test_support.h"
#include "process_state.h"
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
    // The window looks otherwise after the press, or a window or panel opened over it.
    bool seen = false;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << o.clicks << " clicks, " << (o.toggled ? "toggled" : "not toggled")
               << (o.buildChanged ? ", the build changed" : "") << ", opened ["
               << o.opened.join(QStringLiteral(", ")).toStdString() << "]"
               << (o.seen ? "" : ", nothing seen");
}

// Whether `button` is a choice already made: a selected option chip, which a press leaves as it is.
bool choiceMade(const QAbstractButton* button) {
    const auto* chip = qobject_cast<const Chip*>(button);
    return chip && chip->kind() == Chip::Kind::option && chip->isSelected();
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

// What floats over the pages of `window` and shows now: the speed dial and the message.
QList<const QWidget*> floatingIn(const QWidget* window) {
    QList<const QWidget*> floating;
    for (const SpeedDial* dial : window->findChildren<SpeedDial*>()) {
        if (dial->isVisible()) floating << dial;
    }
    if (const SnackBarHost* host = SnackBarHost::find(window); host && host->current()) {
        if (host->current()->isVisible()) floating << host->current();
    }
    return floating;
}

// What floats over the page and lies over the shown part of `widget`'s ring: the speed dial's
// button and the message shown, by name; empty where nothing does, and for a control taller than
// the view it scrolls in, which cannot stand whole.
std::string coveredBy(const QWidget* widget) {
    const QWidget* window = widget->window();
    const QRect ringed = shownRinged(widget);
    // The outermost view the control scrolls in: a control taller than it cannot stand whole,
    // nor clear of what floats over it.
    QRect outermost;
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QScrollArea*>(up);
            area && area->widget() && area->widget()->isAncestorOf(widget)) {
            outermost =
                QRect(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
        }
    }
    if (widget->height() + 2 * kRingReach > outermost.height()) return {};
    std::string names;
    for (const QWidget* floater : floatingIn(window)) {
        if (floater->isAncestorOf(widget)) continue;
        const QRect place(floater->mapTo(window, QPoint(0, 0)), floater->size());
        if (place.intersects(ringed)) names += (names.empty() ? "" : ", ") + nameOf(floater);
    }
    if (names.empty()) return names;
    return names + " over " + std::to_string(ringed.x()) + "," + std::to_string(ringed.y()) + " " +
           std::to_string(ringed.width()) + "x" + std::to_string(ringed.height());
}

// The height of the longest part of `shown`, from top to bottom, that nothing of `floating`
// covers across the breadth of `ringed`.
int clearHeight(const QRect& shown, const QRect& ringed, const QList<const QWidget*>& floating) {
    std::vector<std::pair<int, int>> covered;
    for (const QWidget* floater : floating) {
        const QRect place =
            QRect(floater->mapTo(floater->window(), QPoint(0, 0)), floater->size()) & shown;
        if (place.isEmpty() || place.right() < ringed.left() || place.left() > ringed.right()) {
            continue;
        }
        covered.emplace_back(place.top(), place.bottom() + 1);
    }
    std::sort(covered.begin(), covered.end());
    int longest = 0;
    int at = shown.top();
    for (const auto& [from, to] : covered) {
        longest = std::max(longest, from - at);
        at = std::max(at, to);
    }
    return std::max(longest, shown.bottom() + 1 - at);
}

// Whether `ringed` lies in `shown` along each direction it fits in: a view as wide as the page
// around it shows all it can, and a control taller than the part of the view that `floating`
// leaves free shows what it can clear of it (see coveredBy), cut by the view's edge.
bool fitsIn(const QRect& ringed, const QRect& shown, const QList<const QWidget*>& floating = {}) {
    const bool across = ringed.width() > shown.width() ||
                        (ringed.left() >= shown.left() && ringed.right() <= shown.right());
    const bool down = ringed.height() > clearHeight(shown, ringed, floating) ||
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
    const QList<const QWidget*> floating = floatingIn(window);
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QScrollArea*>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget)) continue;
        const QWidget* view = area->viewport();
        const QRect shown(view->mapTo(window, QPoint(0, 0)), view->size());
        // No scrolling shows a ring past the edge of what the view scrolls over.
        const QRect content(area->widget()->mapTo(window, QPoint(0, 0)), area->widget()->size());
        ringed &= content;
        if (!fitsIn(ringed, shown, floating)) {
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
        // A stack's pick, which a second press does not take back, goes back with the rest.
        const process_state::WholeBuild whole = process_state::WholeBuild::take();
        const bool wasChecked = button->isChecked();
        const bool alreadyMade = choiceMade(button);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        settle();
        const QImage look = root->grab().toImage();
        QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        settle();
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
        // A choice already made stays made as it is pressed again: nothing to see, and nothing
        // amiss. A tile that opens shows its first change once its animation has begun.
        outcome.seen = alreadyMade || !outcome.opened.isEmpty() ||
                       waitUntil([&] { return root->grab().toImage() != look; });
        putBack();
        // A toggle is put back as it was, and with it the build.
        if (button->isChecked() != wasChecked) button->click();
        whole.restore();
        frame()->rebuild();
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
        // A stop whose press shows nothing is a stop that does nothing.
        EXPECT_TRUE(bySpace.seen) << bySpace;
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

// Every dialog and picker of the main frame gives the focus back, as it closes on Esc, to the
// control that opened it, whether a click or the keyboard opened it: a click on a control that
// takes no focus from it (the artifact sets' badges, the menu button) included. The ring shows
// there, as Esc is a key, and Tab goes on from there. Where the opener goes with the picker it
// stood in (a speed dial entry), the focus goes back to what opened that picker.
TEST_F(MainFrameByKeyboard, AClosedDialogOrPickerGivesTheFocusBackToItsOpenerHoweverItOpened) {
    struct Case {
        const char* name;
        // The control the player presses; a picker it stands in is opened first, as its own
        // opener (of Case::in) is pressed the same way.
        std::function<QAbstractButton*()> opener;
        // The picker the opener stands in, by the index of its case; -1 for none.
        int in = -1;
    };
    const auto weapons = [&] {
        return static_cast<WeaponPanel*>(frame()->panel(MainFrameSlot::weaponPanel));
    };
    const auto artifacts = [&] {
        return static_cast<ArtifactPanel*>(frame()->panel(MainFrameSlot::artifactPanel));
    };
    const auto dial = [&] { return root->findChild<SpeedDial*>(); };
    const auto entry = [&](const char* name) {
        return root->findChild<QAbstractButton*>(QString::fromLatin1(name));
    };
    const Case cases[] = {
        {"the weapon list", [&] { return weapons()->imageButton(); }},
        {"the first artifact set", [&] { return artifacts()->setButton(editor::SetSlot::a); }},
        {"the second artifact set", [&] { return artifacts()->setButton(editor::SetSlot::b); }},
        {"the sub-stats",
         [&] {
             return static_cast<QAbstractButton*>(artifacts()->piece(ArtifactType::sands).summary);
         }},
        {"the import, from the footer", [&] { return entry("importFromUid"); }},
        {"the menu's drawer", [&] { return frame()->appBar()->menuButton(); }},
        {"the speed dial", [&] { return dial()->mainButton(); }},
        {"the panel analysis, from the speed dial", [&] { return entry("panelAnalysisEntry"); }, 6},
        {"the import, from the speed dial", [&] { return entry("importFromUidEntry"); }, 6},
    };
    const auto shownDialog = [&]() -> QDialog* {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QDialog*>(shown); d && d->isVisible()) return d;
        }
        return nullptr;
    };
    // Whatever `opener` opened is open: a dialog, the drawer or the speed dial.
    const auto opened = [&] {
        return shownDialog() != nullptr || frame()->drawer()->isOpen() || dial()->isOpen();
    };
    const auto press = [&](QAbstractButton* opener, bool byKey) {
        if (byKey) {
            opener->setFocus(Qt::TabFocusReason);
            QTest::keyClick(opener, Qt::Key_Space);
        } else {
            // Where the player sees it, as a player clicks it.
            in_view::scrollIntoView(opener);
            settle();
            QTest::mouseClick(opener, Qt::LeftButton);
        }
        settle();
    };
    for (const int width : {1400, 420}) {
        for (const Case& c : cases) {
            for (const bool byKey : {false, true}) {
                SCOPED_TRACE(std::to_string(width) + ", " + c.name +
                             (byKey ? ", opened by keyboard" : ", opened by a click"));
                show(width);
                // The player was somewhere else before.
                frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
                QAbstractButton* back = nullptr;
                if (c.in >= 0) {
                    back = cases[c.in].opener();
                    press(back, byKey);
                    ASSERT_TRUE(dial()->isOpen());
                }
                QAbstractButton* opener = c.opener();
                ASSERT_NE(opener, nullptr);
                ASSERT_TRUE(opener->isVisible());
                press(opener, byKey);
                ASSERT_TRUE(waitUntil(opened));
                if (QDialog* dialog = shownDialog()) {
                    dialog->activateWindow();
                    ASSERT_TRUE(waitUntil([&] { return dialog->isActiveWindow(); }));
                }
                settle();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                ASSERT_TRUE(waitUntil([&] {
                    return !opened() && root->isActiveWindow() && !frame()->drawer()->isVisible();
                }));
                settle();
                QAbstractButton* expected = back != nullptr ? back : opener;
                EXPECT_EQ(QApplication::focusWidget(), expected)
                    << nameOf(QApplication::focusWidget()) << " has the focus";
                EXPECT_TRUE(waitUntil([&] { return shell_test::ringAround(expected); }))
                    << "no ring around " << nameOf(expected);
                // Tab goes on from there, and Shift+Tab comes back to it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
                EXPECT_NE(QApplication::focusWidget(), expected);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                settle();
                EXPECT_EQ(QApplication::focusWidget(), expected)
                    << nameOf(QApplication::focusWidget()) << " has the focus";
                root.reset();
                settle();
            }
        }
    }
}

namespace {

// The panel each of the speed dial's panel shortcuts goes to: the footer, the skill damage, the
// options and the first breakdown panel the column shows; null for the top of the panels.
const QWidget* panelOf(const MainFrame* frame, const char* shortcut) {
    const std::string name = shortcut;
    auto* attributes = qobject_cast<AttributePanel*>(frame->panel(MainFrameSlot::attributePanel));
    if (name == "moreFunctionsEntry") return frame->slotWidget(MainFrameSlot::footer);
    if (name == "dmgPanelEntry") return frame->slotWidget(MainFrameSlot::skillDamage);
    if (name == "optionsPanelEntry") return attributes->section(AttributeSection::options);
    if (name == "basicPanelEntry") {
        for (AttributeSection section :
             {AttributeSection::basic, AttributeSection::critical, AttributeSection::damagePlus,
              AttributeSection::reaction}) {
            const PanelSlot* slot = attributes->section(section);
            if (slot->panel() && slot->isVisibleTo(attributes)) return slot;
        }
    }
    return nullptr;
}

}  // namespace

// A speed dial shortcut to a panel (shown on narrower windows), chosen with the keys alone, takes
// the keyboard there: once the page has glided to the panel, the first stop of the panel in
// reading order (the one a Tab round from the top reaches first in it; at the top of the panels,
// the character's level slider) has the focus, marked, and the page stays where it glided to;
// Tab goes on inside the panel rather than from the dial's button back at the top of the page.
TEST_F(MainFrameByKeyboard, APanelShortcutTakesTheFocusToThePanel) {
    const char* const shortcuts[] = {"moreFunctionsEntry", "dmgPanelEntry", "optionsPanelEntry",
                                     "basicPanelEntry", "characterStatsEntry"};
    // Keys as the window system hands them to the window.
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(root->windowHandle(), key);
        settle();
    };
    for (const int width : {420, 1100}) {
        for (const char* name : shortcuts) {
            SCOPED_TRACE(std::to_string(width) + ", " + name);
            show(width);
            auto* dial = root->findChild<SpeedDial*>();
            ASSERT_NE(dial, nullptr);
            const QWidget* page = frame()->scrollArea()->widget();
            const QWidget* panel = panelOf(frame(), name);
            if (panel == nullptr) panel = page;
            QScrollBar* bar = frame()->scrollArea()->verticalScrollBar();
            ASSERT_GT(bar->maximum(), 0);
            const int glidesTo =
                std::min(bar->maximum(), panel == page ? 0 : panel->mapTo(page, QPoint(0, 0)).y());

            // The panel's first stop, as Tab reaches it from the top; a panel of figures only,
            // which has none, takes the focus itself.
            frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
            settle();
            const QList<QWidget*> round = shell_test::tabRound({}, 400);
            const auto stop = std::find_if(round.begin(), round.end(), [&](const QWidget* w) {
                return panel->isAncestorOf(w);
            });
            const QWidget* first = stop != round.end() ? *stop : panel;
            ASSERT_TRUE(stop != round.end() || panel != page);

            // From a page the player scrolled halfway down, Shift+Tab from the menu button to
            // the dial's button, Space, Tab to the shortcut and Space.
            bar->setValue(bar->maximum() / 2);
            frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
            settle();
            for (qsizetype i = 0; i < round.size() && !dial->mainButton()->hasFocus(); ++i) {
                press(Qt::Key_Backtab);
            }
            ASSERT_TRUE(dial->mainButton()->hasFocus()) << nameOf(QApplication::focusWidget());
            press(Qt::Key_Space);
            ASSERT_TRUE(dial->isOpen());
            auto* shortcut = root->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(shortcut, nullptr);
            for (int i = 0; i < 12 && !shortcut->hasFocus(); ++i) press(Qt::Key_Tab);
            ASSERT_TRUE(shortcut->hasFocus()) << nameOf(QApplication::focusWidget());
            press(Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] {
                const QWidget* focus = QApplication::focusWidget();
                return focus && focus != dial->mainButton() && focus != shortcut && !dial->isOpen();
            })) << "the focus stayed on "
                << nameOf(QApplication::focusWidget());
            QWidget* focus = QApplication::focusWidget();
            EXPECT_EQ(focus, first) << nameOf(focus) << " has the focus, not " << nameOf(first);
            EXPECT_TRUE(waitUntil([&] { return shell_test::ringAround(focus); }))
                << "no ring around " << nameOf(focus);
            settle();
            EXPECT_EQ(bar->value(), glidesTo) << "the page left where it glided to";
            // Tab goes on from there, not from the top of the page: to a control the panel holds,
            // or the next one below it.
            const int top = bar->value();
            press(Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            ASSERT_TRUE(page->isAncestorOf(next)) << nameOf(next);
            EXPECT_GE(next->mapTo(page, QPoint(0, 0)).y(), top) << nameOf(next);
            root.reset();
            settle();
        }
    }
}

// A window made narrower or wider lays its panels out anew: a focus the keyboard brought, in view
// before, is in view again with its ring once the window is laid out.
TEST_F(MainFrameByKeyboard, AFocusInViewStaysInViewAsTheWindowChangesWidth) {
    const struct {
        int from;
        int to;
    } resizes[] = {{1400, 1100}, {1100, 420}, {420, 1400}, {1100, 1400}};
    for (const auto& r : resizes) {
        SCOPED_TRACE(std::to_string(r.from) + " to " + std::to_string(r.to));
        show(r.from);
        frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
        settle();
        // Every stop the round reaches in turn, each in view as Tab brings it.
        const QList<QWidget*> stops = shell_test::tabRound();
        ASSERT_GT(stops.size(), 40);
        int tried = 0;
        for (qsizetype at = stops.size() / 4; at < stops.size(); at += stops.size() / 4) {
            show(r.from);
            QWidget* stop = shell_test::tabRound()[at];
            stop->setFocus(Qt::TabFocusReason);
            settle();
            std::string why;
            ASSERT_TRUE(wholeInView(stop, &why)) << nameOf(stop) << ": " << why;
            root->resize(r.to, 900);
            EXPECT_TRUE(waitUntil([&] { return wholeInView(stop, &why); }))
                << nameOf(stop) << ": " << why;
            EXPECT_EQ(QApplication::focusWidget(), stop);
            ++tried;
        }
        EXPECT_GE(tried, 3);
    }
}

namespace {

// Where every scroll area of `window` stands: its bars' values, in the order of its children.
std::vector<int> scrolledTo(const QWidget* window) {
    std::vector<int> values;
    for (const QScrollArea* area : window->findChildren<QScrollArea*>()) {
        values.push_back(area->verticalScrollBar()->value());
        values.push_back(area->horizontalScrollBar()->value());
    }
    return values;
}

}  // namespace

// A page the player scrolled with the wheel, away from the focus the keyboard brought, stays where
// the player left it as a message comes and the speed dial moves up over the page, and as the
// window is resized: at the widths of a desktop, a tablet and a phone, in each view a focus
// scrolls in (a column, the page).
TEST_F(MainFrameByKeyboard, NeitherAMessageNorAResizeUndoesAScrollThePlayerMade) {
    for (const int width : {420, 1100, 1400}) {
        SCOPED_TRACE(width);
        show(width);
        frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
        settle();
        // Tab on to a focus in a view with room to scroll away from it.
        QScrollArea* view = nullptr;
        for (int step = 0; step < 80 && view == nullptr; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
            for (QWidget* up = QApplication::focusWidget()->parentWidget(); up && !view;
                 up = up->parentWidget()) {
                auto* area = qobject_cast<QScrollArea*>(up);
                if (area && area->widget() &&
                    area->widget()->isAncestorOf(QApplication::focusWidget()) &&
                    area->verticalScrollBar()->maximum() > 400) {
                    view = area;
                }
            }
        }
        ASSERT_NE(view, nullptr) << "no focus in a view that scrolls";
        QWidget* focus = QApplication::focusWidget();
        SCOPED_TRACE(nameOf(focus));
        ASSERT_TRUE(focus_ring::keyboardBroughtFocus(focus));
        // The wheel, turned the way there is more room, until the focus is out of view.
        QScrollBar* bar = view->verticalScrollBar();
        const bool down = bar->maximum() - bar->value() > bar->value();
        const auto outOfView = [&] {
            const QRect place(focus->mapTo(view->viewport(), QPoint(0, 0)), focus->size());
            return !view->viewport()->rect().intersects(place);
        };
        for (int turn = 0; turn < 40 && !outOfView(); ++turn) {
            shell_test::turnWheelAt(view->viewport(), view->viewport()->rect().center(),
                                    QPoint(0, down ? -120 : 120));
        }
        ASSERT_TRUE(outOfView());
        ASSERT_TRUE(focus->hasFocus());
        const std::vector<int> left = scrolledTo(root.get());

        SnackBarHost* host = SnackBarHost::of(root.get());
        host->showSnackBar(
            SnackBarContent::untilDismissed(QStringLiteral("Copied"), QColor(0x43, 0xA0, 0x47)));
        host->finishAnimations();
        settle();
        EXPECT_EQ(scrolledTo(root.get()), left) << "the page moved back to the focus";
        EXPECT_TRUE(outOfView());
        // Nor does a window made lower, which lays the page out anew.
        root->resize(width, 800);
        settle();
        EXPECT_TRUE(outOfView()) << "the page went back to the focus as the window was resized";
        root.reset();
        settle();
    }
}

// A chip is a Tab stop exactly where a tap on it can change the build: the keyboard reaches every
// toggle, stack and pool buff (the character's talents among them) and no chip that only shows a
// fact. A choice already made, tapped again, keeps the build as it is and stays a stop.
TEST_F(MainFrameByKeyboard, EveryChipWhoseTapChangesTheBuildIsATabStop) {
    show(1400);
    for (ExpansionTile* tile : frame()->findChildren<ExpansionTile*>()) {
        tile->setExpanded(true, false);
    }
    settle();
    frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
    settle();
    const QList<QWidget*> stops = shell_test::tabRound({}, 600);
    QList<QPointer<Chip>> chips;
    for (Chip* chip : frame()->findChildren<Chip*>()) {
        if (chip->isVisibleTo(root.get()) && chip->isEnabled()) chips << chip;
    }
    int acting = 0;
    int facts = 0;
    for (const QPointer<Chip>& chip : chips) {
        // A tap before may have made the row anew.
        if (!chip || !chip->isVisibleTo(root.get())) continue;
        SCOPED_TRACE(chip->text().toStdString());
        const bool alreadyMade = choiceMade(chip);
        const process_state::WholeBuild before = process_state::WholeBuild::take();
        in_view::scrollIntoView(chip);
        settle();
        QTest::mouseClick(chip, Qt::LeftButton);
        settle();
        const QStringList changed =
            process_state::differences(before, process_state::WholeBuild::take());
        before.restore();
        frame()->rebuild();
        settle();
        if (!changed.isEmpty()) {
            ++acting;
            EXPECT_TRUE(stops.contains(chip.data()))
                << "a tap changes " << changed.join(QStringLiteral("; ")).toStdString()
                << ", yet Tab never stops on the chip";
        } else if (stops.contains(chip.data())) {
            EXPECT_TRUE(alreadyMade) << "a tap changes nothing, yet Tab stops on the chip";
        } else {
            ++facts;
        }
    }
    EXPECT_GT(acting, 5);
    EXPECT_GT(facts, 0);
}

// Each stop of the main frame's Tab round does something when it has the focus, at the widths of
// a desktop, a tablet and a phone: no stop that the keys cannot act on, and no scroll area with
// nothing to scroll, whose ring would lie around a whole column.
TEST_F(MainFrameByKeyboard, EveryTabStopActs) {
    for (const int width : {1400, 1100, 420}) {
        SCOPED_TRACE(width);
        show(width);
        frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
        settle();
        const QList<QWidget*> stops = shell_test::tabRound();
        EXPECT_GT(stops.size(), 20);
        for (const QWidget* stop : stops) {
            std::string why;
            EXPECT_TRUE(shell_test::acts(stop, &why)) << nameOf(stop) << ": " << why;
        }
        root.reset();
        settle();
    }
}

// Every tile that opens and closes (the options panel's buffs, the skill damage rows) is reached
// by Tab at its header and opens and closes on Space, Return and the keypad's Enter as on a
// click; once open, the next Tab goes into what it shows.
TEST_F(MainFrameByKeyboard, EveryTileOpensAndClosesByKeyboard) {
    for (const int width : {1400, 420}) {
        SCOPED_TRACE(width);
        show(width);
        frame()->appBar()->menuButton()->setFocus(Qt::TabFocusReason);
        settle();
        const QList<QWidget*> stops = shell_test::tabRound();
        int tried = 0;
        for (ExpansionTile* tile : frame()->findChildren<ExpansionTile*>()) {
            if (!tile->isVisibleTo(root.get())) continue;
            SCOPED_TRACE(tile->objectName().toStdString() + " \"" + tile->title().toStdString() +
                         "\"");
            const QWidget* body = tile->contentLayout()->parentWidget();
            QAbstractButton* const header = tile->header();
            if (!stops.contains(header)) {
                ADD_FAILURE() << "Tab never reaches the tile's header";
                continue;
            }
            const bool wasOpen = tile->isExpanded();
            header->setFocus(Qt::TabFocusReason);
            bool open = wasOpen;
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(header, key,
                                key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                settle();
                open = !open;
                EXPECT_EQ(tile->isExpanded(), open) << "after key " << key;
                EXPECT_EQ(QApplication::focusWidget(), header) << "after key " << key;
            }
            // Open now whatever it was at the start: Tab goes into its content where it has a stop.
            if (!open) {
                QTest::keyClick(header, Qt::Key_Space);
                settle();
            }
            ASSERT_TRUE(tile->isExpanded());
            // The header's own title rows come first where they scroll sideways.
            for (int step = 0; step < 20; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
                if (!header->isAncestorOf(QApplication::focusWidget())) break;
            }
            const QList<QWidget*> inside = body->findChildren<QWidget*>();
            const bool hasStop = std::any_of(inside.begin(), inside.end(), [&](QWidget* widget) {
                return widget->isVisibleTo(root.get()) && widget->isEnabled() &&
                       (widget->focusPolicy() & Qt::TabFocus);
            });
            if (hasStop) {
                EXPECT_TRUE(body->isAncestorOf(QApplication::focusWidget()))
                    << "Tab from the open header went to " << nameOf(QApplication::focusWidget());
            }
            if (tile->isExpanded() != wasOpen) tile->setExpanded(wasOpen, false);
            settle();
            ++tried;
        }
        // The options panel's tiles and the skill damage rows.
        EXPECT_GT(tried, 5);
        root.reset();
        settle();
    }
}
