// The covers of the main frame, the drawer and the open speed dial, keep the window's keyboard
// whatever shows, goes or changes while they are open: Tab and Shift+Tab go round their own stops
// only, no control under them takes the focus or a shortcut's key, and the focus comes back to
// them from wherever the program or Qt puts it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QSlider>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "app/dialogs/import_dialog.h"
#include "app/keyboard/tab_loop.h"
#include "app/l10n/localization.h"
#include "app/pages/main_frame.h"
#include "app/panels/side_panel.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/drawer.h"
#include "app/widgets/list_tile.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/speed_dial.h"
#include "keyboard_test_support.h"
#include "main_frame_test_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::nameOf;
using shell_test::ringAround;
using shell_test::settle;

struct CoverByKeyboard : shell_test::MainFrameWindow {
    // Keys as the window system hands them to the window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(root->windowHandle(), key, modifiers);
        settle();
    }
    // Waits until nothing of the window moves any more.
    void rest() {
        ASSERT_TRUE(waitUntil([&] { return !shell_test::animating(*root); }));
        settle();
    }
    SpeedDial* dial() const { return root->findChild<SpeedDial*>(); }
    SnackBarHost* messages() const { return SnackBarHost::of(root.get()); }
    void tell() {
        messages()->showSnackBar(
            SnackBarContent::untilDismissed(QStringLiteral("A message"), QColor(0xF4, 0x43, 0x36)));
        messages()->finishAnimations();
        settle();
    }
};

// A cover as the player opens it from the keyboard.
struct Cover {
    const char* name;
    // The control that opens it on Space.
    std::function<QAbstractButton*(CoverByKeyboard&)> opener;
    std::function<bool(CoverByKeyboard&)> isOpen;
    // Whether `widget` is one of the cover's own: the drawer and what it holds; the dial's
    // button and its entries.
    std::function<bool(CoverByKeyboard&, const QWidget*)> owns;
    // The stops Tab goes round while it is open, in order.
    std::function<QList<QWidget*>(CoverByKeyboard&)> stops;
    // What a stop stands for, kept by the stop made anew in its place (the dial's entry of that
    // name, the drawer's entry of that kind); empty for a stop that is not made anew.
    std::function<QString(CoverByKeyboard&, const QWidget*)> meaning;
};

// What shows, goes or changes while the cover is open.
struct Change {
    const char* name;
    std::function<void(CoverByKeyboard&)> apply;
    // Puts back what the change left beyond the window (made anew for each case).
    std::function<void()> undo = {};
    // Whether the stop that had the focus is there still, to have it again: itself, or the stop
    // made anew in its place (of its name, or at its place among the stops where it has none).
    bool stopStays = true;
};

l10n::Locale chinese() {
    for (const l10n::Locale& locale : l10n::supportedLocales()) {
        if (locale.language == "zh") return locale;
    }
    return l10n::fallbackLocale();
}

TEST_F(CoverByKeyboard, KeepsTheKeyboardWhateverShowsGoesOrChangesMeanwhile) {
    const Cover covers[] = {
        {"the speed dial", [](CoverByKeyboard& t) { return t.dial()->mainButton(); },
         [](CoverByKeyboard& t) { return t.dial()->isOpen(); },
         [](CoverByKeyboard& t, const QWidget* widget) {
             const QList<QAbstractButton*> entries = t.dial()->entryButtons();
             return widget == t.dial()->mainButton() ||
                    std::find(entries.begin(), entries.end(), widget) != entries.end();
         },
         [](CoverByKeyboard& t) {
             QList<QWidget*> stops{t.dial()->mainButton()};
             for (QAbstractButton* entry : t.dial()->entryButtons()) {
                 if (entry->isVisible()) stops << entry;
             }
             return stops;
         },
         [](CoverByKeyboard&, const QWidget* widget) {
             return widget ? widget->objectName() : QString();
         }},
        {"the drawer",
         [](CoverByKeyboard& t) -> QAbstractButton* { return t.frame()->appBar()->menuButton(); },
         [](CoverByKeyboard& t) { return t.frame()->drawer()->isOpen(); },
         [](CoverByKeyboard& t, const QWidget* widget) {
             return t.frame()->drawer()->isAncestorOf(widget);
         },
         [](CoverByKeyboard& t) { return tab_loop::tabStopsIn(t.frame()->drawer()); },
         [](CoverByKeyboard& t, const QWidget* widget) {
             const auto* panel = t.frame()->drawer()->findChild<SidePanel*>();
             for (const side_panel::EntryKind kind :
                  {side_panel::EntryKind::notifications, side_panel::EntryKind::officialWebsite,
                   side_panel::EntryKind::recommendedVideo, side_panel::EntryKind::panelDojo,
                   side_panel::EntryKind::toolbox, side_panel::EntryKind::otherApp,
                   side_panel::EntryKind::appIcon, side_panel::EntryKind::setupWidget}) {
                 if (panel && widget && panel->entry(kind) == widget) {
                     return QString::number(int(kind));
                 }
             }
             return QString();
         }},
    };
    const Change changes[] = {
        {"a message shows", [](CoverByKeyboard& t) { t.tell(); }},
        {"a message goes, and the strip it stood in",
         [](CoverByKeyboard& t) {
             t.tell();
             t.messages()->setRoomGrace(std::chrono::milliseconds(0));
             t.messages()->hideCurrent();
             ASSERT_TRUE(waitUntil([&] { return t.messages()->room() == 0; }));
             settle();
         }},
        {"a language switch",
         [](CoverByKeyboard&) {
             ASSERT_TRUE(l10n::Localization::instance().setLocale(chinese()));
             settle();
         },
         [] { l10n::Localization::instance().setLocale(l10n::fallbackLocale()); }},
        // Past the width where the dial's entries change.
        {"a resize", [](CoverByKeyboard& t) { t.root->resize(1300, 900); }},
        {"the program focuses a control under it",
         [](CoverByKeyboard& t) {
             auto* slider = t.frame()->findChild<QSlider*>();
             ASSERT_NE(slider, nullptr);
             slider->setFocus(Qt::OtherFocusReason);
         }},
        {"its focused stop hides",
         [](CoverByKeyboard&) { QApplication::focusWidget()->hide(); },
         {},
         false},
        {"nothing has the focus",
         [](CoverByKeyboard&) { QApplication::focusWidget()->clearFocus(); }},
        {"a dialog opens over it and closes",
         [](CoverByKeyboard& t) {
             QPointer<ImportDialog> dialog = ImportDialog::open(t.root.get());
             ASSERT_TRUE(waitUntil([&] { return dialog && dialog->isActiveWindow(); }));
             dialog->reject();
             ASSERT_TRUE(waitUntil([&] { return t.root->isActiveWindow(); }));
             settle();
         }},
    };
    for (const Cover& cover : covers) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(cover.name) + ", " + change.name);
            show(1100);
            // A shortcut of the page under the cover.
            int shortcuts = 0;
            auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), frame());
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, [&shortcuts] { ++shortcuts; });

            QAbstractButton* opener = cover.opener(*this);
            opener->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Space);
            ASSERT_NO_FATAL_FAILURE(rest());
            ASSERT_TRUE(cover.isOpen(*this));
            const auto owns = [&](const QWidget* widget) { return cover.owns(*this, widget); };
            ASSERT_TRUE(owns(QApplication::focusWidget())) << nameOf(QApplication::focusWidget());
            // Every focus in the window from now on, also one taken back at once; a dialog's
            // backdrop, a cover over this one, holds the window's focus while the dialog is open.
            QStringList under;
            const QMetaObject::Connection following =
                QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
                    if (now && now->window() == root.get() && !owns(now) &&
                        now->objectName() != QStringLiteral("dialogBackdrop")) {
                        under << QString::fromStdString(nameOf(now));
                    }
                });
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);

            const QPointer<QWidget> had = QApplication::focusWidget();
            const QString meant = cover.meaning(*this, had);
            change.apply(*this);
            ASSERT_NO_FATAL_FAILURE(rest());
            EXPECT_TRUE(cover.isOpen(*this));
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && owns(focus)) << nameOf(focus) << " has the focus";
            if (change.stopStays) {
                const bool same =
                    focus == had || (!meant.isEmpty() && cover.meaning(*this, focus) == meant);
                EXPECT_TRUE(same) << nameOf(focus) << " has the focus, not the stop it had";
            }
            EXPECT_TRUE(focus && waitUntil([&] { return ringAround(focus); }))
                << "no ring around " << nameOf(focus);

            // Round its stops and on, both ways: never under the cover.
            const int stops = int(cover.stops(*this).size());
            ASSERT_GT(stops, 1);
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                QList<QWidget*> seen;
                for (int i = 1; i <= stops + 1; ++i) {
                    press(key);
                    QWidget* now = QApplication::focusWidget();
                    if (!now || !owns(now)) {
                        ADD_FAILURE() << (key == Qt::Key_Tab ? "Tab #" : "Shift+Tab #") << i
                                      << " went to " << nameOf(now);
                        // Back, to go on with the cover as it should be.
                        cover.opener(*this)->setFocus(Qt::OtherFocusReason);
                        break;
                    }
                    if (!seen.contains(now)) seen << now;
                }
                EXPECT_EQ(seen.size(), stops) << "Tab did not go round every stop";
            }
            // No control under it takes a key, not even through its shortcut.
            press(Qt::Key_F12, Qt::ControlModifier);
            EXPECT_EQ(shortcuts, 0) << "a shortcut of the page under the cover acted";
            EXPECT_EQ(under.join(QStringLiteral(", ")), QString())
                << "a control under the cover had the focus";
            QObject::disconnect(following);

            press(Qt::Key_Escape);
            ASSERT_NO_FATAL_FAILURE(rest());
            EXPECT_FALSE(cover.isOpen(*this));
            press(Qt::Key_F12, Qt::ControlModifier);
            EXPECT_EQ(shortcuts, 1) << "the shortcut does not act with the cover closed";
            if (change.undo) change.undo();
            root.reset();
            settle();
        }
    }
}

}  // namespace
