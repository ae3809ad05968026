// The program's dialogs by keyboard alone: the focus starts on the option in force with its mark
// showing, the arrow keys walk a list of options and Return acts on the marked one, and Tab
// reaches every control of a dialog, each showing its focus mark; while a dialog is open, the
// window behind it takes no key.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/artifact_set_dialog.h"
#include "app/dialogs/character_card.h"
#include "app/dialogs/import_dialog.h"
#include "app/dialogs/panel_analysis_dialog.h"
#include "app/dialogs/substat_dialog.h"
#include "app/dialogs/unsaved_close_dialog.h"
#include "app/dialogs/weapon_dialog.h"
#include "app/keyboard/focus_ring.h"
#include "app/l10n/localization.h"
#include "app/panels/artifact_panel.h"
#include "app/panels/footer_panel.h"
#include "app/panels/weapon_panel.h"
#include "app/platform/save_status.h"
#include "app/platform/x11_connection.h"
#include "app/widgets/backdrop_dialog.h"
#include "app/widgets/editor_slider.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "dialog_test_support.h"
#include "keyboard_test_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::marksFocus;
using shell_test::nameOf;
using shell_test::settle;

// Whether `widget` lies whole in the view of each scroll area it scrolls in.
bool inView(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (area == nullptr || !area->widget() || !area->widget()->isAncestorOf(widget)) continue;
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        if (!area->viewport()->rect().contains(shown)) return false;
    }
    return true;
}

template <typename T>
QList<QAbstractButton*> buttons(const QList<T*>& list) {
    QList<QAbstractButton*> all;
    for (T* button : list) all << button;
    return all;
}

// Counts the activations of a window while it lives.
struct Activations : QObject {
    QWidget* window;
    int count = 0;
    explicit Activations(QWidget* watched) : window(watched) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::WindowActivate) ++count;
        return false;
    }
};

struct DialogKeyboard : shell_test::DialogPanelsFixture {
    QPointer<QDialog> dialog;

    void TearDown() override {
        delete dialog;
        standIn.reset();
        DialogPanelsFixture::TearDown();
    }

    // Shows `opened` as the active window, as an opening dialog takes it.
    void activate(QDialog* opened) {
        dialog = opened;
        ASSERT_NE(opened, nullptr);
        opened->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return opened->isActiveWindow(); }));
        settle();
    }

    // Where the program's opener is not in this window (a speed dial entry, a reply of the share
    // service, the window's close), a button that opens the dialog as that opener does: made
    // anew each time the returned opener is asked for.
    std::unique_ptr<QPushButton> standIn;
    std::function<QAbstractButton*()> opensWith(std::function<void()> open) {
        return [this, open] {
            standIn = std::make_unique<QPushButton>(QStringLiteral("Open"), window.get());
            standIn->move(900, 0);
            standIn->show();
            QObject::connect(standIn.get(), &QPushButton::clicked, open);
            return static_cast<QAbstractButton*>(standIn.get());
        };
    }

    // The dialog `open` makes, opened as Space on its opener opens it: from the keyboard.
    QDialog* openByKey(const std::function<QDialog*()>& open) {
        QPushButton opener(QStringLiteral("Open"), window.get());
        opener.show();
        QDialog* opened = nullptr;
        QObject::connect(&opener, &QPushButton::clicked, [&] { opened = open(); });
        QTest::keyClick(&opener, Qt::Key_Space);
        return opened;
    }
};

}  // namespace

TEST_F(DialogKeyboard, TheFocusStartsOnTheCurrentOptionAndTheArrowsAndReturnPickFromThere) {
    GlobalState& gs = program::state();
    struct Case {
        const char* name;
        l10n::Locale locale;
        // Makes option `index` the one in force (nothing where none is) and opens the dialog.
        std::function<QDialog*(int index)> open;
        std::function<QList<QAbstractButton*>(QDialog*)> options;
        // What the build holds after the pick.
        std::function<QString()> picked;
    };
    const auto weaponIds = [&] {
        std::unique_ptr<WeaponDialog> probe(weapons->openWeaponDialog());
        return probe->optionIds();
    }();
    const auto setNames = [&] {
        std::unique_ptr<ArtifactSetDialog> probe(artifacts->openSetDialog(editor::SetSlot::a));
        return probe->optionNames();
    }();
    ASSERT_GE(weaponIds.size(), 7);
    ASSERT_GE(setNames.size(), 7);
    const Case cases[] = {
        {"weapon",
         {"ja", ""},
         [&](int index) {
             gs.setWeaponSelect(weaponIds[index].toStdString());
             return weapons->openWeaponDialog();
         },
         [](QDialog* d) {
             auto* weaponDialog = static_cast<WeaponDialog*>(d);
             QList<QAbstractButton*> list;
             for (const QString& id : weaponDialog->optionIds()) list << weaponDialog->option(id);
             return list;
         },
         [&] { return QString::fromStdString(gs.weaponSelect()); }},
        {"artifact set",
         {"zh", "CN"},
         [&](int index) {
             gs.setArtifactSetA(setNames[index].toStdString());
             return artifacts->openSetDialog(editor::SetSlot::a);
         },
         [](QDialog* d) {
             auto* setDialog = static_cast<ArtifactSetDialog*>(d);
             QList<QAbstractButton*> list;
             for (const QString& name : setDialog->optionNames()) list << setDialog->option(name);
             return list;
         },
         [&] { return QString::fromStdString(gs.artifactSetA()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(l10n::Localization::instance().setLocale(c.locale));
        // The first option, then one further down: a list that starts on its first option
        // whatever is in force is caught by the second.
        for (const int current : {0, 4}) {
            SCOPED_TRACE(current);
            activate(openByKey([&] { return c.open(current); }));
            const QList<QAbstractButton*> options = c.options(dialog);
            const int start = current;
            ASSERT_GT(options.size(), start + 3);
            ASSERT_EQ(QApplication::focusWidget(), options[start])
                << "focus is on " << nameOf(QApplication::focusWidget());
            EXPECT_TRUE(marksFocus(options[start]));
            EXPECT_TRUE(inView(options[start]));

            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QAbstractButton* marked = options[start + 3];
            ASSERT_EQ(QApplication::focusWidget(), marked)
                << "focus is on " << nameOf(QApplication::focusWidget());
            EXPECT_TRUE(marksFocus(marked));
            EXPECT_TRUE(inView(marked));
            const QString markedName = marked->objectName();

            QTest::keyClick(marked, Qt::Key_Return);
            settle();
            EXPECT_TRUE(dialog.isNull() || !dialog->isVisible()) << "the pick closes the dialog";
            EXPECT_EQ(c.picked(), markedName);
            delete dialog;
        }
    }
    ASSERT_TRUE(l10n::Localization::instance().setLocale({"en", ""}));
}

TEST_F(DialogKeyboard, TheArrowsWalkThePanelAnalysisCardsAndReturnClosesTheDialog) {
    // A character with two cards; none is in force, so the keyboard starts on the first.
    side_panel::switchCharacter("10000033", program::state(), variables, {});
    settle();
    activate(openByKey([&] { return openPanelAnalysis(window.get()); }));
    const QList<AnalysisCardOption*> cards =
        static_cast<PanelAnalysisDialog*>(dialog.data())->options();
    ASSERT_EQ(cards.size(), 2);
    ASSERT_EQ(QApplication::focusWidget(), cards[0]) << nameOf(QApplication::focusWidget());
    EXPECT_TRUE(marksFocus(cards[0]));
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    // The last card keeps the focus at the end of the list.
    ASSERT_EQ(QApplication::focusWidget(), cards[1]) << nameOf(QApplication::focusWidget());
    EXPECT_TRUE(marksFocus(cards[1]));
    EXPECT_TRUE(inView(cards[1]));
    QTest::keyClick(cards[1], Qt::Key_Return);
    settle();
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}

TEST_F(DialogKeyboard, TabReachesEveryControlOfEveryDialogWithItsFocusMark) {
    struct Case {
        const char* name;
        std::function<QDialog*()> open;
    };
    const Case cases[] = {
        {"weapon", [&] { return weapons->openWeaponDialog(); }},
        {"artifact set", [&] { return artifacts->openSetDialog(editor::SetSlot::b); }},
        {"sub-stats", [&] { return artifacts->openSubStatDialog(ArtifactType::sands); }},
        {"panel analysis", [&] { return openPanelAnalysis(window.get()); }},
        {"damage card", [&] { return openCharacterCard(window.get()); }},
        {"import", [&] { return ImportDialog::open(window.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activate(openByKey(c.open));
        QWidget* start = QApplication::focusWidget();
        ASSERT_TRUE(start != nullptr && dialog->isAncestorOf(start))
            << "the focus starts outside the dialog, on " << nameOf(start);
        EXPECT_TRUE(marksFocus(start)) << nameOf(start) << " shows no focus mark on opening";
        const QList<QWidget*> stops = shell_test::tabRound([](QWidget* stop) {
            EXPECT_TRUE(marksFocus(stop)) << nameOf(stop) << " shows no focus mark";
            EXPECT_TRUE(inView(stop)) << nameOf(stop) << " is out of view";
        });
        const QList<QWidget*> controls = shell_test::controlsOf(dialog);
        for (QWidget* control : controls) {
            EXPECT_TRUE(stops.contains(control)) << "Tab never reaches " << nameOf(control);
        }
        for (QWidget* stop : stops) {
            EXPECT_TRUE(controls.contains(stop)) << "Tab stops on " << nameOf(stop);
        }
        dialog->reject();
        delete dialog;
        settle();
    }
}

TEST_F(DialogKeyboard, ReturnPressesTheMarkedControlOfTheSubStatDialog) {
    GlobalState& gs = program::state();
    const ArtifactAttr attr = editor::subStatAttrs().front();
    const auto piece = [&]() -> const ArtifactAttribute& {
        return gs.getArtifactAttribute(ArtifactType::flower);
    };
    activate(artifacts->openSubStatDialog(ArtifactType::flower));
    // The first row's check box, then its step buttons down and up.
    auto* check = qobject_cast<QCheckBox*>(QApplication::focusWidget());
    ASSERT_NE(check, nullptr) << nameOf(QApplication::focusWidget());
    const bool wasOn = piece().isAttrOn(attr);
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_NE(piece().isAttrOn(attr), wasOn);
    QTest::keyClick(check, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* up = qobject_cast<QToolButton*>(QApplication::focusWidget());
    ASSERT_NE(up, nullptr) << nameOf(QApplication::focusWidget());
    EXPECT_EQ(up->arrowType(), Qt::RightArrow);
    const double before = piece().getAttrValue(attr);
    QTest::keyClick(up, Qt::Key_Return);
    EXPECT_GT(piece().getAttrValue(attr), before);
    EXPECT_EQ(QApplication::focusWidget(), up);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DialogKeyboard, AnOpenDialogHoldsTheKeysOfItsWindowUntilItCloses) {
    const WriteFailure busy{QStringLiteral("/home/player/.config/suldane/preferences.json"),
                            WriteFailureReason::busy,
                            {}};
    struct Case {
        const char* name;
        std::function<QDialog*()> open;
    };
    const Case cases[] = {
        {"close question",
         [&] {
             auto* question = new UnsavedCloseDialog(writeFailureText(busy), window.get());
             question->open();
             return question;
         }},
        {"weapon", [&] { return weapons->openWeaponDialog(); }},
        {"artifact set", [&] { return artifacts->openSetDialog(editor::SetSlot::b); }},
        {"sub-stats", [&] { return artifacts->openSubStatDialog(ArtifactType::sands); }},
        {"panel analysis", [&] { return openPanelAnalysis(window.get()); }},
        {"damage card", [&] { return openCharacterCard(window.get()); }},
        {"import", [&] { return ImportDialog::open(window.get()); }},
        {"share link",
         [&] {
             footer->showShareDialog(QStringLiteral("42"));
             return footer->shareDialog();
         }},
    };
    EditorSlider* slider = weapons->levelSlider();
    // Keys as the window system hands them to the window, whichever of its widgets has the focus.
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(window->windowHandle(), key);
        settle();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
        slider->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(slider->hasFocus());
        const Qt::Key step = slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left;
        const nlohmann::json before = shell_test::buildNow();

        activate(c.open());
        // Also with the window behind activated again, as a click on its title bar does: it
        // hands its activation on to the dialog.
        for (const bool windowActivated : {false, true}) {
            if (windowActivated) {
                Activations activations(window.get());
                window->activateWindow();
                ASSERT_TRUE(waitUntil(
                    [&] { return activations.count > 0 && dialog && dialog->isActiveWindow(); }));
            }
            for (const Qt::Key key : {step, step, Qt::Key_Tab, Qt::Key_Home, Qt::Key_Space}) {
                press(key);
            }
            EXPECT_EQ(shell_test::buildNow(), before) << "a key changed the build under the dialog";
            ASSERT_TRUE(dialog && dialog->isVisible()) << "a key closed the dialog";
            const QWidget* focus = window->focusWidget();
            EXPECT_FALSE(focus && focus != slider && focus->focusPolicy() != Qt::NoFocus)
                << "the focus moved to " << nameOf(focus) << " under the dialog";
        }

        // Answered, the window has its keys and its focus back.
        dialog->reject();
        delete dialog;
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
        EXPECT_TRUE(slider->hasFocus()) << nameOf(QApplication::focusWidget());
        press(step);
        EXPECT_NE(shell_test::buildNow(), before) << "the keys did not reach the window after";
        applyBuildRecord(before, program::state(), variables, program::inputs());
        settle();
    }
}

// Opened with the mouse, a dialog marks no focus, neither with the ring nor with a mark a
// control draws itself, until the keyboard moves its focus; opened from the keyboard (Space on its
// opener), its first focus is marked. The close question marks its first focus either way, as
// a single key answers it.
TEST_F(DialogKeyboard, OnlyADialogOpenedFromTheKeyboardMarksItsFirstFocus) {
    // A character with two analysis cards, so that Tab has somewhere to go in each dialog.
    side_panel::switchCharacter("10000033", program::state(), variables, {});
    settle();
    const WriteFailure busy{QStringLiteral("/home/player/.config/suldane/preferences.json"),
                            WriteFailureReason::busy,
                            {}};
    struct Case {
        const char* name;
        std::function<QAbstractButton*()> opener;
        bool alwaysMarked;
        // Whether the first focus is drawn alike with the focus and without, where unmarked (a
        // default button is drawn as one only while it has the focus).
        bool drawnAlike;
    };
    const Case cases[] = {
        {"weapon list", [&] { return weapons->imageButton(); }, false, true},
        {"artifact stats",
         [&] {
             return static_cast<QAbstractButton*>(artifacts->piece(ArtifactType::flower).summary);
         },
         false, true},
        {"panel analysis", opensWith([&] { openPanelAnalysis(window.get()); }), false, true},
        {"share link", opensWith([&] { footer->showShareDialog(QStringLiteral("42")); }), false,
         false},
        {"close question",
         opensWith([&] { (new UnsavedCloseDialog(writeFailureText(busy), window.get()))->open(); }),
         true, false},
    };
    const auto openDialog = [&]() -> QDialog* {
        for (QDialog* shown : window->findChildren<QDialog*>()) {
            if (shown->isVisible()) return shown;
        }
        return nullptr;
    };
    for (const Case& c : cases) {
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (byKey ? " opened from the keyboard" : " clicked"));
            QAbstractButton* opener = c.opener();
            if (byKey) {
                QTest::keyClick(opener, Qt::Key_Space);
            } else {
                QTest::mouseClick(opener, Qt::LeftButton);
            }
            activate(openDialog());
            QWidget* first = QApplication::focusWidget();
            ASSERT_TRUE(first && dialog->isAncestorOf(first)) << nameOf(first);
            if (byKey || c.alwaysMarked) {
                EXPECT_TRUE(waitUntil([&] { return shell_test::ringAround(first); }));
                EXPECT_TRUE(focus_ring::keyboardBroughtFocus(first));
            } else {
                settle();
                EXPECT_EQ(focus_ring::shownRing(), nullptr) << "a ring around " << nameOf(first);
                EXPECT_FALSE(focus_ring::keyboardBroughtFocus(first));
                if (c.drawnAlike) {
                    const QImage focused = first->grab().toImage();
                    first->clearFocus();
                    EXPECT_EQ(first->grab().toImage(), focused) << nameOf(first) << " marks it";
                    first->setFocus(Qt::OtherFocusReason);
                    settle();
                }
                // The keyboard moving the focus marks it from then on.
                QTest::keyClick(first, Qt::Key_Tab);
                QWidget* next = QApplication::focusWidget();
                ASSERT_TRUE(next && next != first && dialog->isAncestorOf(next)) << nameOf(next);
                EXPECT_TRUE(waitUntil([&] { return shell_test::ringAround(next); }))
                    << nameOf(next);
                EXPECT_TRUE(focus_ring::keyboardBroughtFocus(next));
            }
            dialog->reject();
            delete dialog;
            standIn.reset();
            settle();
        }
    }
}

// Wherever the focus of the window under a dialog went, and whoever is handed the key, Esc closes
// the top dialog as the dialog's own Esc does, and nothing under it changes.
TEST_F(DialogKeyboard, EscClosesTheTopDialogWhereverTheFocusOfItsWindowIs) {
    const WriteFailure busy{QStringLiteral("/home/player/.config/suldane/preferences.json"),
                            WriteFailureReason::busy,
                            {}};
    EditorSlider* slider = weapons->levelSlider();
    const auto cover = [&] {
        return window->findChild<QWidget*>(QStringLiteral("dialogBackdrop"));
    };
    const auto toWindow = [&] { QTest::keyClick(window->windowHandle(), Qt::Key_Escape); };
    struct Where {
        const char* name;
        std::function<void()> put;
        std::function<void()> pressEscape;
    };
    const Where wheres[] = {
        {"on the cover, the key handed to the window", [] {}, toWindow},
        {"on the cover, the key handed to it", [] {},
         [&] { QTest::keyClick(cover(), Qt::Key_Escape); }},
        {"on a control under the cover", [&] { slider->setFocus(Qt::OtherFocusReason); }, toWindow},
    };
    struct Opening {
        const char* name;
        std::function<QDialog*()> open;
    };
    const Opening openings[] = {
        {"weapon", [&] { return weapons->openWeaponDialog(); }},
        {"share link",
         [&] {
             footer->showShareDialog(QStringLiteral("42"));
             return footer->shareDialog();
         }},
        {"close question",
         [&] {
             auto* question = new UnsavedCloseDialog(writeFailureText(busy), window.get());
             question->open();
             return question;
         }},
    };
    for (const Opening& opening : openings) {
        for (const Where& where : wheres) {
            SCOPED_TRACE(std::string(opening.name) + ", the focus " + where.name);
            const nlohmann::json before = shell_test::buildNow();
            activate(opening.open());
            int result = -1;
            QObject::connect(dialog, &QDialog::finished, [&](int code) { result = code; });
            where.put();
            settle();
            where.pressEscape();
            settle();
            EXPECT_TRUE(dialog.isNull() || !dialog->isVisible()) << "Esc left the dialog open";
            EXPECT_EQ(result, QDialog::Rejected);
            EXPECT_EQ(shell_test::buildNow(), before);
            delete dialog;
            settle();
        }
    }

    // A dialog opened over another: Esc closes the one on top, then the one under it.
    footer->showShareDialog(QStringLiteral("42"));
    activate(footer->shareDialog());
    const QPointer<QDialog> under = dialog;
    auto* over = new BackdropDialog(under);
    new QPushButton(QStringLiteral("OK"), over);
    over->resize(120, 60);
    over->open();
    activate(over);
    toWindow();
    settle();
    EXPECT_FALSE(dialog && dialog->isVisible()) << "the dialog on top stays open";
    ASSERT_TRUE(under && under->isVisible()) << "the dialog under it closed first";
    toWindow();
    settle();
    EXPECT_FALSE(under && under->isVisible()) << "the dialog under it stays open";
}

// A dialog whose window is activated again, after another window had the keyboard, takes the
// activation back with its own focus, also where something set the window's focus under the
// cover meanwhile: the keys reach the dialog again.
TEST_F(DialogKeyboard, ADialogWhoseWindowIsActivatedAgainGetsItsFocusAndKeysBack) {
    EditorSlider* slider = weapons->levelSlider();
    QWidget other;
    other.resize(200, 100);
    other.show();
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"the focus set under the cover", [&] { slider->setFocus(Qt::OtherFocusReason); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("meanwhile ") + c.name);
        const nlohmann::json before = shell_test::buildNow();
        footer->showShareDialog(QStringLiteral("42"));
        activate(footer->shareDialog());
        QWidget* start = QApplication::focusWidget();
        ASSERT_TRUE(start && dialog->isAncestorOf(start)) << nameOf(start);

        other.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return other.isActiveWindow(); }));
        c.meanwhile();
        window->activateWindow();
        EXPECT_TRUE(waitUntil([&] { return dialog && dialog->isActiveWindow(); }))
            << nameOf(QApplication::focusWidget()) << " has the focus";
        EXPECT_EQ(QApplication::focusWidget(), start);

        // Keys as the window system hands them to the window with the focus.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
        settle();
        QWidget* next = QApplication::focusWidget();
        EXPECT_TRUE(next && next != start && dialog && dialog->isAncestorOf(next))
            << "Tab went to " << nameOf(next);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(dialog && dialog->isVisible()) << "Esc left the dialog open";
        EXPECT_EQ(shell_test::buildNow(), before);
        delete dialog;
        settle();
    }
}

// A dialog closed while it has the keyboard gives it back to its window where nothing says the
// keyboard went to another program: here, with no X server to ask. An X server that could not be
// asked (its connection failed) says nothing either way, and the dialog leaves the keyboard where
// the window system puts it: it does not activate its window.
TEST_F(DialogKeyboard, AServerThatCannotBeAskedLeavesTheKeyboardWhereItIs) {
    struct Case {
        const char* name;
        bool failedServer;
        bool windowActivated;
    };
    const Case cases[] = {
        {"no X server", false, true},
        {"an X server that cannot be asked", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        footer->showShareDialog(QStringLiteral("42"));
        activate(footer->shareDialog());
        // A display name that names no display: the X library's connection failed at once.
        const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> failed(
            xcb_connect("no display", nullptr), xcb_disconnect);
        ASSERT_TRUE(xcb_connection_has_error(failed.get()));
        std::optional<x11_connection::StandIn> server;
        if (c.failedServer) server.emplace(failed.get());
        Activations activations(window.get());
        dialog->reject();
        settle();
        EXPECT_EQ(activations.count > 0, c.windowActivated);
        server.reset();
        delete dialog;
        settle();
    }
}
