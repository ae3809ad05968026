// Where the keyboard is, as a player sees it: each control that Tab reaches on the main frame and
// in the close question is drawn around with a mark that stands out from what is behind it.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>

#include "app/app_root.h"
#include "app/dialogs/unsaved_close_dialog.h"
#include "app/keyboard/focus_ring.h"
#include "app/l10n/localization.h"
#include "app/pages/main_frame.h"
#include "app/pages/website_page.h"
#include "app/panels/side_panel.h"
#include "app/panels/weapon_panel.h"
#include "app/platform/save_status.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/backdrop_dialog.h"
#include "app/widgets/drawer.h"
#include "app/widgets/list_state.h"
#include "app/widgets/list_tile.h"
#include "app/widgets/page_stack.h"
#include "app/widgets/pager.h"
#include "app/widgets/speed_dial.h"
#include "core/characters/character_manager.h"
#include "keyboard_test_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::nameOf;
using shell_test::ringAround;
using shell_test::settle;

// The least contrast a focus mark keeps with what it covers.
constexpr double kLeastContrast = 3.0;

// The part of `widget` a player can see, in `window`'s coordinates: cut by the views it scrolls
// in and by the window.
QRect shownPart(const QWidget* widget, const QWidget* window) {
    QRect part(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
        if (area && area->viewport() == up)
            part &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    }
    return part & window->rect();
}

// Whether along each side of `part`, over most of its middle half, some pixel within 3 of the
// edge (inside or out) changed from `unfocused` to `focused` by kLeastContrast: a mark all round.
bool markedAllRound(const QImage& focused, const QImage& unfocused, const QRect& part,
                    std::string* why) {
    const QRect image = focused.rect();
    const auto changedNear = [&](QPoint at, QPoint across) {
        for (int d = -3; d <= 3; ++d) {
            const QPoint p = at + across * d;
            if (!image.contains(p)) continue;
            if (theme::contrastRatio(focused.pixelColor(p), unfocused.pixelColor(p)) >=
                kLeastContrast) {
                return true;
            }
        }
        return false;
    };
    struct Side {
        const char* name;
        QPoint from, step, across;
        int length;
    };
    const Side sides[] = {
        {"top", part.topLeft(), {1, 0}, {0, 1}, part.width()},
        {"bottom", part.bottomLeft(), {1, 0}, {0, 1}, part.width()},
        {"left", part.topLeft(), {0, 1}, {1, 0}, part.height()},
        {"right", part.topRight(), {0, 1}, {1, 0}, part.height()},
    };
    for (const Side& side : sides) {
        int marked = 0;
        int looked = 0;
        for (int i = side.length / 4; i < side.length * 3 / 4; ++i, ++looked) {
            if (changedNear(side.from + side.step * i, side.across)) ++marked;
        }
        if (looked > 0 && marked * 10 < looked * 8) {
            *why = std::string(side.name) + " side: " + std::to_string(marked) + " of " +
                   std::to_string(looked);
            return false;
        }
    }
    return true;
}

// Whether `widget`, which the keyboard has just brought the focus to, shows it all round in
// `window`.
bool showsFocus(QWidget* widget, QWidget* window, std::string* why) {
    settle();
    const QImage focused = window->grab().toImage();
    widget->clearFocus();
    settle();
    const QImage unfocused = window->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    settle();
    return markedAllRound(focused, unfocused, shownPart(widget, window), why);
}

void pressTab() {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : QApplication::activeWindow(), Qt::Key_Tab);
    settle();
}

struct Look {
    const char* locale;
    const char* code;
    int width;
};

// The close question over `root`, told that the file was busy, open and waited for until it is
// the active window (or the wait gave up).
UnsavedCloseDialog* openCloseQuestion(QWidget& root) {
    const WriteFailure busy{QStringLiteral("/home/player/.config/suldane/preferences.json"),
                            WriteFailureReason::busy,
                            {}};
    auto* dialog = new UnsavedCloseDialog(writeFailureText(busy), &root);
    dialog->open();
    dialog->activateWindow();
    waitUntil([&] { return dialog->isActiveWindow(); });
    return dialog;
}

const Look kLooks[] = {{"en_US", "en", 420},
                       {"en_US", "en", 1100},
                       {"en_US", "en", 1400},
                       {"zh_CN", "zh", 1100},
                       {"ja_JP", "ja", 420}};

// The program's look: its style, the language's font and Ganyu's theme.
struct ProgramLook {
    shell_test::RestoreLook restore;
    shell_test::InstantThemeSwitches instant;
    explicit ProgramLook(const char* code) {
        shell_test::ensureCatalogs();
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setFont(applicationFont(QString::fromLatin1(code)));
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(0);
    }
};

// A window of three fields, shown and active, the first one typed in from the keyboard.
struct TypedInWindow {
    QWidget window;
    QLineEdit* typed = new QLineEdit(&window);
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    TypedInWindow() {
        auto* column = new QVBoxLayout(&window);
        for (QLineEdit* field : {typed, first, second}) column->addWidget(field);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
    }
    bool ready() {
        if (!waitUntil([&] { return window.isActiveWindow(); })) return false;
        typed->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(typed, QStringLiteral("12"));
        QTest::keyClick(typed, Qt::Key_Left);
        settle();
        return typed->hasFocus() && typed->text() == QStringLiteral("12");
    }
};

}  // namespace

TEST(FocusMark, EachOfTheFirstTabStopsOfTheMainFrameShowsItAllRound) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(std::string(look.code) + " " + std::to_string(look.width));
        shell_test::ScopedLanguage language(look.locale);
        ProgramLook program(look.code);
        AppRoot root;
        root.resize(look.width, 900);
        root.show();
        root.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return root.isActiveWindow(); }));
        settle();
        for (int stop = 0; stop < 10; ++stop) {
            pressTab();
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "Tab " << stop + 1;
            std::string why;
            EXPECT_TRUE(showsFocus(focus, &root, &why))
                << "Tab " << stop + 1 << " to " << nameOf(focus) << ": " << why;
        }
    }
}

TEST(FocusMark, AfterTabOnlyTheFocusedButtonOfTheCloseQuestionIsMarked) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(std::string(look.code) + " " + std::to_string(look.width));
        shell_test::ScopedLanguage language(look.locale);
        ProgramLook program(look.code);
        AppRoot root;
        root.resize(look.width, 900);
        root.show();
        settle();
        auto* dialog = openCloseQuestion(root);
        ASSERT_TRUE(dialog->isActiveWindow());
        settle();
        for (int press = 0; press < 2; ++press) {
            pressTab();
            QWidget* focus = QApplication::focusWidget();
            QPushButton* other =
                focus == dialog->closeButton() ? dialog->keepOpenButton() : dialog->closeButton();
            ASSERT_TRUE(focus == dialog->closeButton() || focus == dialog->keepOpenButton())
                << nameOf(focus);
            std::string why;
            EXPECT_TRUE(showsFocus(focus, dialog, &why)) << nameOf(focus) << ": " << why;
            // The other button, unfocused, is drawn as it is with the focus nowhere near it.
            const QImage now = dialog->grab().toImage();
            focus->clearFocus();
            settle();
            const QImage without = dialog->grab().toImage();
            focus->setFocus(Qt::TabFocusReason);
            settle();
            EXPECT_FALSE(markedAllRound(now, without, shownPart(other, dialog), &why))
                << nameOf(other) << " looks focused too";
        }
        delete dialog;
    }
}

// The last input decides: after a key every focus is marked, whoever moved it, but one the mouse
// gave; after a click only a focus a key moves is.
TEST(FocusMark, TheLastInputDecidesWhetherAFocusIsMarked) {
    struct Case {
        Qt::FocusReason reason;
        const char* name;
        bool afterKey;
        bool afterClick;
    };
    const Case cases[] = {
        {Qt::TabFocusReason, "Tab", true, true},
        {Qt::BacktabFocusReason, "Shift+Tab", true, true},
        {Qt::ShortcutFocusReason, "a shortcut", true, true},
        {Qt::OtherFocusReason, "the program", true, false},
        {Qt::ActiveWindowFocusReason, "a window's activation", true, false},
        {Qt::PopupFocusReason, "a popup", true, false},
        {Qt::MouseFocusReason, "the mouse", false, false},
    };
    for (const Case& c : cases) {
        for (const bool clicked : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (clicked ? " after a click" : " after a key"));
            TypedInWindow shown;
            ASSERT_TRUE(shown.ready());
            if (clicked) QTest::mouseClick(shown.typed, Qt::LeftButton);
            // A modifier alone, as the Alt of an Alt+Tab, is no step of the keyboard's.
            QTest::keyClick(shown.typed, Qt::Key_Alt);
            shown.first->setFocus(c.reason);
            settle();
            ASSERT_TRUE(shown.first->hasFocus());
            if (clicked ? c.afterClick : c.afterKey) {
                EXPECT_TRUE(waitUntil([&] { return ringAround(shown.first); }));
                EXPECT_TRUE(focus_ring::keyboardBroughtFocus(shown.first));
            } else {
                EXPECT_EQ(focus_ring::shownRing(), nullptr);
                EXPECT_FALSE(focus_ring::keyboardBroughtFocus(shown.first));
            }
        }
    }
}

// Wherever the program moves the focus in answer to the player, the mark follows how the player
// asked: pressed with a key, the focus the program moves to is marked; clicked, it is not.
TEST(FocusMark, AFocusTheProgramMovesIsMarkedAfterAKeyAndNotAfterAClick) {
    shell_test::ScopedLanguage language("en_US");
    ProgramLook program("en");
    // One scene a case: the window, the control the player presses, and where the program then
    // puts the focus.
    struct Scene {
        std::unique_ptr<QWidget> window;
        QPointer<QAbstractButton> press;
        std::function<bool(QWidget*)> landed;
    };
    const auto inWindow = [](QWidget* content) {
        auto window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->addWidget(content);
        column->addStretch();
        window->resize(400, 300);
        return window;
    };
    const auto mainFrame = [] {
        auto root = std::make_unique<AppRoot>();
        root->resize(1100, 900);
        return root;
    };
    struct Case {
        const char* name;
        std::function<Scene()> make;
    };
    const Case cases[] = {
        {"the pager's last page",
         [&] {
             auto* pager = new Pager(120);
             pager->setPageCount(2);
             Scene scene{inWindow(pager), pager->nextButton(), {}};
             scene.landed = [pager](QWidget* focus) { return focus == pager->previousButton(); };
             return scene;
         }},
        {"a list's Retry",
         [&] {
             auto* list = new ListState(120);
             list->showFailure(QStringLiteral("No connection"));
             Scene scene{inWindow(list), list->retryButton(), {}};
             scene.landed = [list](QWidget* focus) { return focus == list; };
             return scene;
         }},
        {"the drawer",
         [&] {
             auto root = mainFrame();
             DrawerHost* drawer = static_cast<AppRoot*>(root.get())->mainFrame()->drawer();
             QAbstractButton* menu =
                 static_cast<AppRoot*>(root.get())->mainFrame()->appBar()->menuButton();
             return Scene{std::move(root), menu, [drawer](QWidget* focus) {
                              return drawer->isOpen() && drawer->isAncestorOf(focus);
                          }};
         }},
        {"the side panel's list made anew",
         [&] {
             auto root = mainFrame();
             DrawerHost* drawer = static_cast<AppRoot*>(root.get())->mainFrame()->drawer();
             drawer->open(false);
             auto* panel = drawer->findChild<SidePanel*>();
             // Another language: the list is made anew in it, the focus on the same entry.
             const QString code =
                 l10n::Localization::instance().languageCode() == QStringLiteral("ja")
                     ? QStringLiteral("en")
                     : QStringLiteral("ja");
             QPointer<ListTile> before = panel->languageEntry(code);
             Scene scene{std::move(root), before.data(), {}};
             scene.landed = [panel, before, code](QWidget* focus) {
                 return !before && focus == panel->languageEntry(code);
             };
             return scene;
         }},
        {"a dialog's first focus",
         [&] {
             auto root = mainFrame();
             QWidget* window = root.get();
             QAbstractButton* picture = window->findChild<WeaponPanel*>()->imageButton();
             Scene scene{std::move(root), picture, {}};
             scene.landed = [window](QWidget* focus) {
                 auto* dialog = qobject_cast<QDialog*>(focus ? focus->window() : nullptr);
                 return dialog && dialog->parentWidget() &&
                        dialog->parentWidget()->window() == window;
             };
             return scene;
         }},
    };
    for (const Case& c : cases) {
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (byKey ? ", pressed with Space" : ", clicked"));
            Scene scene = c.make();
            ASSERT_TRUE(scene.press);
            scene.window->show();
            scene.window->activateWindow();
            ASSERT_TRUE(waitUntil([&] { return scene.window->isActiveWindow(); }));
            settle();
            if (byKey) {
                scene.press->setFocus(Qt::TabFocusReason);
                QTest::keyClick(scene.press, Qt::Key_Space);
            } else {
                QTest::mouseClick(scene.press, Qt::LeftButton);
            }
            ASSERT_TRUE(waitUntil([&] {
                QWidget* focus = QApplication::focusWidget();
                return focus && scene.landed(focus) && !shell_test::animating(*scene.window);
            })) << nameOf(QApplication::focusWidget());
            settle();
            QWidget* focus = QApplication::focusWidget();
            if (byKey) {
                EXPECT_TRUE(focus_ring::keyboardBroughtFocus(focus)) << nameOf(focus);
                EXPECT_TRUE(waitUntil([&] { return ringAround(focus); })) << nameOf(focus);
            } else {
                EXPECT_FALSE(focus_ring::keyboardBroughtFocus(focus)) << nameOf(focus);
                EXPECT_EQ(focus_ring::shownRing(), nullptr) << nameOf(focus);
            }
            for (QDialog* dialog : scene.window->findChildren<QDialog*>()) delete dialog;
            scene.window.reset();
            settle();
        }
    }
}

TEST(FocusMark, TheMarkComesBackWithTheFocusAPopupOrAQuestionBorrowed) {
    TypedInWindow shown;
    ASSERT_TRUE(shown.ready());
    shown.first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return ringAround(shown.first); }));

    QMenu menu(&shown.window);
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(shown.window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }));
    menu.close();
    // Where the window system does not hand the window back its activation by itself.
    shown.window.activateWindow();
    EXPECT_TRUE(waitUntil([&] { return shown.first->hasFocus() && ringAround(shown.first); }))
        << "after the popup";

    QPointer<BackdropDialog> question = new BackdropDialog(&shown.window);
    auto* answer = new QPushButton(QStringLiteral("OK"), question);
    question->resize(120, 60);
    question->open();
    question->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return question->isActiveWindow() && answer->hasFocus(); }));
    question->reject();
    shown.window.activateWindow();
    EXPECT_TRUE(waitUntil([&] {
        return shown.window.isActiveWindow() && shown.first->hasFocus() && ringAround(shown.first);
    })) << "after the question"
        << shown.window.isActiveWindow() << shown.first->hasFocus()
        << (focus_ring::shownRing() != nullptr) << nameOf(QApplication::focusWidget())
        << nameOf(shown.window.focusWidget());
    delete question;

    // After a click, a focus the program moves is not the keyboard's.
    QTest::mouseClick(shown.typed, Qt::LeftButton);
    shown.second->setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_EQ(focus_ring::shownRing(), nullptr);
}

// A focus the keyboard brought to a widget that shows nothing, of no height or no width, gets no
// ring: it would be a line across whatever lies there. Given a size, the same widget shows one.
TEST(FocusMark, AWidgetThatShowsNothingGetsNoRing) {
    const struct {
        const char* name;
        QSize size;
    } cases[] = {{"no height", {200, 0}}, {"no width", {0, 30}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypedInWindow shown;
        ASSERT_TRUE(shown.ready());
        auto* nothing = new QWidget(&shown.window);
        nothing->setFocusPolicy(Qt::StrongFocus);
        nothing->setGeometry(QRect(QPoint(20, 60), c.size));
        nothing->show();
        nothing->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(nothing->hasFocus());
        ASSERT_TRUE(focus_ring::keyboardBroughtFocus(nothing));
        const QWidget* ring = focus_ring::shownRing();
        EXPECT_EQ(ring, nullptr) << "a ring at " << ring->x() << "," << ring->y() << " "
                                 << ring->width() << "x" << ring->height();
        nothing->resize(200, 30);
        EXPECT_TRUE(waitUntil([&] { return ringAround(nothing); }));
    }
}

TEST(FocusMark, TheCloseQuestionMarksItsFirstFocusAsItOpens) {
    shell_test::ScopedLanguage language("en_US");
    ProgramLook program("en");
    AppRoot root;
    root.resize(1100, 900);
    root.show();
    settle();
    auto* dialog = openCloseQuestion(root);
    ASSERT_TRUE(dialog->isActiveWindow());
    // No key is pressed: the player sees where Enter acts before pressing one.
    ASSERT_TRUE(waitUntil([&] { return ringAround(dialog->keepOpenButton()); }));
    std::string why;
    EXPECT_TRUE(showsFocus(dialog->keepOpenButton(), dialog, &why)) << why;
    delete dialog;
}

// Opened and closed with the mouse, the drawer leaves no mark: the focus Qt passes on from the
// drawer as it hides, to the column beside it, is no step of the keyboard's.
TEST(FocusMark, TheDrawerOpenedAndClosedWithTheMouseLeavesNoMark) {
    for (const int width : {420, 1400}) {
        SCOPED_TRACE(width);
        shell_test::ScopedLanguage language("en_US");
        ProgramLook program("en");
        AppRoot root;
        root.resize(width, 900);
        root.show();
        root.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return root.isActiveWindow(); }));
        settle();
        DrawerHost* drawer = root.mainFrame()->drawer();
        QTest::mouseClick(root.mainFrame()->appBar()->menuButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return drawer->isOpen() && !shell_test::animating(root); }));
        settle();
        EXPECT_EQ(focus_ring::shownRing(), nullptr)
            << "the open drawer marks " << nameOf(QApplication::focusWidget());
        // A click on the dimmed page beside the drawer closes it.
        QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() - 10, 400));
        ASSERT_TRUE(waitUntil([&] { return !drawer->isVisible(); }));
        settle();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus_ring::shownRing(), nullptr)
            << "the closed drawer leaves a ring around " << nameOf(focus);
        EXPECT_FALSE(focus_ring::keyboardBroughtFocus(focus)) << nameOf(focus);
    }
}

// A key that a shortcut takes is a key all the same. Opened with a click and closed with Esc, the
// drawer and the speed dial give the focus back to their opener with its mark; so does Alt+Left
// (the back button's shortcut) on the toolbox that a click on the drawer's entry opened.
TEST(FocusMark, AKeyAShortcutTakesMarksTheFocusItGivesBack) {
    shell_test::ScopedLanguage language("en_US");
    ProgramLook program("en");
    // How the scene is opened with clicks, and whether it is open and done moving.
    struct Opened {
        QPointer<QWidget> opener;
        std::function<bool()> open;
    };
    struct Case {
        const char* name;
        std::function<Opened(AppRoot&)> openByClicks;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
    };
    const auto openDrawer = [](AppRoot& root) {
        QAbstractButton* menu = root.mainFrame()->appBar()->menuButton();
        QTest::mouseClick(menu, Qt::LeftButton);
        DrawerHost* drawer = root.mainFrame()->drawer();
        return Opened{menu, [drawer, &root] {
                          QWidget* focus = QApplication::focusWidget();
                          return drawer->isOpen() && focus && drawer->isAncestorOf(focus) &&
                                 !shell_test::animating(root);
                      }};
    };
    const Case cases[] = {
        {"the drawer, Esc", openDrawer, Qt::NoModifier, Qt::Key_Escape},
        {"the speed dial, Esc",
         [](AppRoot& root) {
             SpeedDial* dial = root.findChild<SpeedDial*>();
             QTest::mouseClick(dial->mainButton(), Qt::LeftButton);
             return Opened{dial->mainButton(), [dial, &root] {
                               return dial->isOpen() && !shell_test::animating(root);
                           }};
         },
         Qt::NoModifier, Qt::Key_Escape},
        {"the toolbox, Alt+Left",
         [&openDrawer](AppRoot& root) {
             const Opened drawer = openDrawer(root);
             waitUntil(drawer.open);
             ListTile* entry = root.mainFrame()->drawer()->findChild<SidePanel*>()->entry(
                 side_panel::EntryKind::toolbox);
             QTest::mouseClick(entry, Qt::LeftButton);
             auto* pages = root.findChild<PageStack*>();
             return Opened{entry, [pages, &root] {
                               return qobject_cast<WebsitePage*>(pages->top()) &&
                                      !shell_test::animating(root);
                           }};
         },
         Qt::AltModifier, Qt::Key_Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRoot root;
        root.resize(1100, 900);
        root.show();
        root.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return root.isActiveWindow(); }));
        settle();
        const Opened opened = c.openByClicks(root);
        ASSERT_TRUE(opened.opener);
        ASSERT_TRUE(waitUntil(opened.open));
        settle();
        ASSERT_EQ(focus_ring::shownRing(), nullptr) << nameOf(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_TRUE(waitUntil([&] {
            return opened.opener && opened.opener->hasFocus() && !shell_test::animating(root);
        })) << "the focus is on "
            << nameOf(QApplication::focusWidget());
        settle();
        EXPECT_TRUE(focus_ring::keyboardBroughtFocus(opened.opener));
        EXPECT_TRUE(waitUntil([&] { return ringAround(opened.opener); }));
    }
}
