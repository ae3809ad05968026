// The program as a player runs it, on the window system the environment names (DISPLAY and
// QT_QPA_PLATFORM), for the tests that drive it under a real window manager. Each step prints
// one line to standard output when it is done.
//
//   window_copy program
//       starts as the program does (its whole start, every application-wide rule in place), with
//       no network: every request fails at once. A write that another copy's lock stands in the
//       way of is given up at once rather than waited for, so that a close asks at once. Prints
//       "started <window id>" once the window was painted, then follows one command a line:
//       "focus <opener>" gives the window's focus to that control as Tab does and prints
//       "focused <opener>"; "state <opener>" prints "state active=<main|dialog|none> focus=<name
//       of the focused widget> opener=<0|1> mark=<0|1> ring=<0|1> dialog=<window id of the open
//       dialog, or 0>" (the opener has the focus; its focus is marked as the keyboard's; the ring
//       is shown around it); "level <n>" changes the build's level and prints "level <n>";
//       "where <opener>" prints "at <x> <y>", the middle of that control on the screen, for a
//       click; "preferences" prints "preferences <path of the preferences file>"; "reject" closes
//       the open dialog as the program itself closes one, and prints "rejected" once the turns of
//       the event loop that the close queued are over; "child" puts a native child window in the
//       open dialog and prints "child <its window id>" once the server shows it; "push" pushes
//       the widget page over the pages shown, as a link from outside opens it, and prints
//       "pushed <pages on the stack>"; "count" starts counting anew the presses and clicks of the
//       control that has the focus, the key events the X server sends the program, the pictures
//       saved and the requests sent, and prints "counting <name of the control>"; "counts" prints
//       "counts clicks=<n> pressed=<n> presses=<n> releases=<n> marks=<n> saved=<n>
//       requests=<n> pages=<n> lines=<n> sliders=<v>,<v>..." (pressed: the control went down;
//       presses and releases: the server's key events; a mark: the release of a key while Ctrl
//       is down, which the tests press after a key to know that the program had all of its
//       events; saved: pictures saved in the Downloads folder; pages: on the stack, the home page
//       one; lines: in the focused field of several lines; sliders: the values of every slider
//       of the window but its scroll bars); "dial" prints "dial open=<0|1> focus=<name of the
//       focused widget> own=<0|1> ring=<0|1>" (the speed dial is open; the focus is on one of its
//       own buttons, its main button or an entry; the ring is shown around the focus); "message"
//       prints "message shown=<0|1> room=<n>" (a message shows along the window's bottom; the
//       height of the strip the window's content gives up for it, which stays a moment after it
//       went). The openers: "weapon" (the weapon's picture, which opens the weapon list),
//       "speedDialButton" and the speed dial's entries by their names, "importFromUid" (the
//       footer's import button), any other control by its object name, else the first control
//       shown of the class so named ("Chip", "QCheckBox"), and "<name>/<class>#<n>" the n-th Tab
//       stop of the class inside the control so named ("artifactPanel/QPushButton#1").
//   window_copy plain
//       shows a plain window, as another program's, and prints "shown <window id>" once it is on
//       screen; ends when its standard input closes. "xfocus <window id>" gives that window the
//       X server's input focus, as a program may, and prints "xfocus <window id>" once the
//       server has it so.
//   window_copy fixture
//       a window under the program's keyboard rules with a text field ("field") whose Return
//       opens a dialog at once (on the press) with a text field of its own ("dialogField") and a
//       default button; a text field of several lines ("notes"); a button whose press hides it
//       ("hides"), the focus passing to the button after it; a list of buttons ("entry" the
//       first) that a press of one makes anew, that one now an editor with the focus; and a
//       cover over the window that Esc closes from anywhere in it, as the open speed dial is.
//       Prints "started <window id>", then follows "focus <name>" (shows the control and its
//       window, gives it the focus and prints "focused <name>"; "entry" makes the list anew with
//       no editor first), "cover" (shows the cover, prints "covered") and "counts" (prints
//       "counts text=<length of the field's text> cursor=<the field's cursor position>
//       lines=<lines of notes> editor=<length of the editor's text, -1 with no editor>
//       moves=<focus changes since the last focus command> dialog=<0|1> active=<main|dialog|none>
//       cover=<0|1> defaultClicks=<n> nextClicks=<n> marks=<n>", marks as above).
#include <unistd.h>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QAbstractSlider>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/keyboard/focus_ring.h"
#include "app/keyboard/keyboard.h"
#include "app/keyboard/tab_loop.h"
#include "app/pages/app_widget_page.h"
#include "app/panels/weapon_panel.h"
#include "app/platform/fake_http_client.h"
#include "app/platform/file_preferences.h"
#include "app/platform/file_saver.h"
#include "app/platform/http_client.h"
#include "app/platform/preferences.h"
#include "app/platform/resource_asset_store.h"
#include "app/platform/x11_connection.h"
#include "app/startup.h"
#include "app/widgets/page_stack.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/speed_dial.h"
#include "core/program.h"
#include "core/state/global_state.h"

namespace {

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray idOf(const QWidget* window) {
    return QByteArray::number(quint64(window->winId()));
}

// Calls `follow` with each line of standard input; ends the program when it closes.
void followStandardInput(QObject* owner, std::function<void(const QByteArray&)> follow) {
    auto* commands = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, owner);
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(commands, &QSocketNotifier::activated, owner,
                     [commands, pending, follow = std::move(follow)] {
                         char buffer[256];
                         const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
                         if (got <= 0) {
                             commands->setEnabled(false);
                             QCoreApplication::quit();
                             return;
                         }
                         pending->append(buffer, got);
                         for (qsizetype end = pending->indexOf('\n'); end >= 0;
                              end = pending->indexOf('\n')) {
                             const QByteArray line = pending->left(end);
                             pending->remove(0, end + 1);
                             follow(line);
                         }
                     });
}

// The control the name stands for in the program's window, or null.
QWidget* opener(QWidget* window, const QByteArray& name) {
    if (name == "weapon") {
        auto* panel = window->findChild<WeaponPanel*>();
        return panel ? panel->imageButton() : nullptr;
    }
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* widget : all) {
        if (widget->objectName() == QString::fromUtf8(name) && widget->isVisible()) return widget;
    }
    // "<object name>/<class>#<n>": the n-th Tab stop of the class inside the one so named.
    const qsizetype slash = name.indexOf('/');
    const QWidget* inside = slash < 0 ? window : opener(window, name.left(slash));
    QByteArray kind = name.mid(slash + 1);
    int nth = 1;
    if (const qsizetype hash = kind.indexOf('#'); hash >= 0) {
        nth = kind.mid(hash + 1).toInt();
        kind.truncate(hash);
    }
    if (!inside) return nullptr;
    for (QWidget* widget : inside->findChildren<QWidget*>()) {
        if (widget->inherits(kind.constData()) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && --nth == 0) {
            return widget;
        }
    }
    return nullptr;
}

// Counts the key events the X server sends the program, before the toolkit reads them.
class ServerKeys : public QAbstractNativeEventFilter {
  public:
    int presses = 0;
    int releases = 0;
    // Releases of a key while Ctrl is down.
    int marks = 0;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int kind = event->response_type & ~0x80;
        if (kind == XCB_KEY_PRESS) ++presses;
        if (kind == XCB_KEY_RELEASE) {
            ++releases;
            if (reinterpret_cast<const xcb_key_release_event_t*>(event)->state &
                XCB_MOD_MASK_CONTROL) {
                ++marks;
            }
        }
        return false;
    }
};

// The program's dialog on show, or null.
QDialog* openDialog() {
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(shown);
        if (dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

QByteArray nameOf(const QWidget* widget) {
    if (!widget) return "none";
    if (!widget->objectName().isEmpty()) return widget->objectName().toUtf8();
    return widget->metaObject()->className();
}

// Whether the focus ring is shown whole around `widget`.
bool ringAround(const QWidget* widget) {
    const QWidget* ring = focus_ring::shownRing();
    if (!ring || !ring->isVisible() || ring->parentWidget() != widget->window()) return false;
    return ring->geometry().contains(
        QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
}

QByteArray state(QWidget* window, const QByteArray& openerName) {
    const QWidget* active = QApplication::activeWindow();
    QDialog* dialog = openDialog();
    const QByteArray activeName = !active            ? "none"
                                  : active == window ? "main"
                                  : active == dialog ? "dialog"
                                                     : "another";
    const QWidget* control = opener(window, openerName);
    return "state active=" + activeName + " focus=" + nameOf(QApplication::focusWidget()) +
           " opener=" + (control && control->hasFocus() ? "1" : "0") +
           " mark=" + (control && focus_ring::keyboardBroughtFocus(control) ? "1" : "0") +
           " ring=" + (control && ringAround(control) ? "1" : "0") +
           " dialog=" + (dialog ? idOf(dialog) : QByteArray("0"));
}

// The speed dial's state, as "dial" tells it.
QByteArray dialState(const QWidget* window) {
    const auto* dial = window->findChild<SpeedDial*>();
    QWidget* focus = QApplication::focusWidget();
    bool own = false;
    if (dial && focus) {
        own = focus == dial->mainButton();
        for (const QAbstractButton* entry : dial->entryButtons()) own = own || focus == entry;
    }
    return "dial open=" + QByteArray(dial && dial->isOpen() ? "1" : "0") +
           " focus=" + nameOf(focus) + " own=" + (own ? "1" : "0") +
           " ring=" + (focus && ringAround(focus) ? "1" : "0");
}

// What the program did since "count".
struct Counts {
    int clicks = 0;
    int pressed = 0;
    qsizetype savedBefore = 0;
    std::vector<QMetaObject::Connection> connections;
};

// The pictures saved in the Downloads folder, where the damage card saves them.
qsizetype picturesSaved() {
    return QDir(DownloadsFileSaver::downloadsFolder())
        .entryList({QStringLiteral("*.png")}, QDir::Files)
        .size();
}

// The lines of text in `widget`, a text field of several lines; 0 for any other widget.
int linesIn(const QWidget* widget) {
    const auto* field = qobject_cast<const QPlainTextEdit*>(widget);
    return field ? field->document()->blockCount() : 0;
}

// The values of the sliders in `window` (not its scroll bars), in the order of its children.
QByteArray sliderValues(const QWidget* window) {
    QByteArrayList values;
    for (const QAbstractSlider* slider : window->findChildren<QAbstractSlider*>()) {
        if (!qobject_cast<const QScrollBar*>(slider)) values += QByteArray::number(slider->value());
    }
    return values.join(',');
}

int runProgram(int argc, char* argv[]) {
    Application app(argc, argv);
    util::setAssetStore(std::make_shared<ResourceAssetStore>());
    // The version, notices, score and import requests fail at once, as with no network.
    const auto http = std::make_shared<FakeHttpClient>();
    setHttpClient(http);
    std::unique_ptr<QWidget> window = startApplication(QSize(1100, 760));
    if (auto* store = dynamic_cast<FilePreferences*>(&preferences())) store->setLockPatience(0);
    QWidget* shown = window.get();
    whenFirstPainted(shown, [shown] { say("started " + idOf(shown)); });
    ServerKeys keys;
    app.installNativeEventFilter(&keys);
    Counts counted;
    followStandardInput(shown, [shown, &keys, &counted, http](const QByteArray& line) {
        if (line.startsWith("focus ")) {
            const QByteArray name = line.mid(6);
            QWidget* control = opener(shown, name);
            if (!control) {
                say("no " + name);
                return;
            }
            control->setFocus(Qt::TabFocusReason);
            say("focused " + name);
        } else if (line.startsWith("state ")) {
            say(state(shown, line.mid(6)));
        } else if (line.startsWith("level ")) {
            program::state().setLevel(line.mid(6).toLongLong());
            say(line);
        } else if (line.startsWith("where ")) {
            const QWidget* control = opener(shown, line.mid(6));
            const QPoint middle =
                control ? control->mapToGlobal(control->rect().center()) : QPoint(-1, -1);
            say("at " + QByteArray::number(middle.x()) + " " + QByteArray::number(middle.y()));
        } else if (line == "preferences") {
            auto* store = dynamic_cast<FilePreferences*>(&preferences());
            say("preferences " + (store ? store->path().toUtf8() : QByteArray()));
        } else if (line == "reject") {
            if (QDialog* dialog = openDialog()) dialog->reject();
            QTimer::singleShot(0, shown, [] { say("rejected"); });
        } else if (line == "child") {
            QDialog* dialog = openDialog();
            if (!dialog) {
                say("no dialog");
                return;
            }
            auto* child = new QWidget(dialog);
            child->setAttribute(Qt::WA_NativeWindow);
            child->setGeometry(0, 0, 20, 20);
            child->show();
            auto* exposed = new QTimer(child);
            QObject::connect(exposed, &QTimer::timeout, child, [child, exposed] {
                if (!child->windowHandle() || !child->windowHandle()->isExposed()) return;
                exposed->stop();
                say("child " + idOf(child));
            });
            exposed->start(10);
        } else if (line == "count") {
            for (const QMetaObject::Connection& connection : counted.connections)
                QObject::disconnect(connection);
            counted = Counts();
            keys.presses = keys.releases = 0;
            http->clearRequests();
            counted.savedBefore = picturesSaved();
            auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            if (button) {
                counted.connections = {QObject::connect(button, &QAbstractButton::clicked,
                                                        [&counted] { ++counted.clicks; }),
                                       QObject::connect(button, &QAbstractButton::pressed,
                                                        [&counted] { ++counted.pressed; })};
            }
            say("counting " + nameOf(button));
        } else if (line == "dial") {
            say(dialState(shown));
        } else if (line == "message") {
            const SnackBarHost* host = SnackBarHost::find(shown);
            say("message shown=" + QByteArray(host && host->current() ? "1" : "0") +
                " room=" + QByteArray::number(host ? host->room() : 0));
        } else if (line == "counts") {
            const auto* pages = shown->findChild<PageStack*>();
            say("counts clicks=" + QByteArray::number(counted.clicks) +
                " pressed=" + QByteArray::number(counted.pressed) +
                " presses=" + QByteArray::number(keys.presses) + " releases=" +
                QByteArray::number(keys.releases) + " marks=" + QByteArray::number(keys.marks) +
                " saved=" + QByteArray::number(picturesSaved() - counted.savedBefore) +
                " requests=" + QByteArray::number(http->requests().size()) +
                " pages=" + QByteArray::number(pages ? pages->count() : 0) +
                " lines=" + QByteArray::number(linesIn(QApplication::focusWidget())) +
                " sliders=" + sliderValues(shown));
        } else if (line == "push") {
            auto* pages = shown->findChild<PageStack*>();
            if (!pages) {
                say("no pages");
                return;
            }
            pages->push(new AppWidgetPage);
            say("pushed " + QByteArray::number(pages->count()));
        }
    });
    return QApplication::exec();
}

int runFixture(int argc, char* argv[]) {
    QApplication app(argc, argv);
    keyboard::installRules();
    ServerKeys keys;
    app.installNativeEventFilter(&keys);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    field->setObjectName(QStringLiteral("field"));
    auto* notes = new QPlainTextEdit(&window);
    notes->setObjectName(QStringLiteral("notes"));
    notes->setTabChangesFocus(true);
    auto* hides = new QPushButton(QStringLiteral("Hides"), &window);
    hides->setObjectName(QStringLiteral("hides"));
    auto* next = new QPushButton(QStringLiteral("Next"), &window);
    auto* list = new QWidget(&window);
    auto* entries = new QHBoxLayout(list);
    for (QWidget* widget : {static_cast<QWidget*>(field), static_cast<QWidget*>(notes),
                            static_cast<QWidget*>(hides), static_cast<QWidget*>(next), list}) {
        column->addWidget(widget);
    }
    window.resize(400, 400);
    int nextClicks = 0;
    QObject::connect(next, &QPushButton::clicked, [&nextClicks] { ++nextClicks; });
    QObject::connect(hides, &QPushButton::pressed, hides, [hides] { hides->hide(); });
    int focusMoves = 0;
    QObject::connect(&app, &QApplication::focusChanged, [&focusMoves] { ++focusMoves; });
    // The list of entries, made anew with the entry at `editing` (none where it is -1) an editor
    // that has the focus: a press of an entry makes it anew so, as the program makes a list
    // anew once a press changed what it shows.
    std::function<void(int)> makeList = [&](int editing) {
        qDeleteAll(list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        for (int i = 0; i < 3; ++i) {
            if (i == editing) {
                auto* editor = new QPlainTextEdit(list);
                editor->setObjectName(QStringLiteral("editor"));
                entries->addWidget(editor);
                editor->show();
                editor->setFocus(Qt::OtherFocusReason);
                continue;
            }
            auto* entry = new QPushButton(QStringLiteral("Entry %1").arg(i + 1), list);
            if (i == 0) entry->setObjectName(QStringLiteral("entry"));
            entries->addWidget(entry);
            entry->show();
            // Later: the entry is still handling the key that pressed it.
            QObject::connect(
                entry, &QPushButton::pressed, list, [&makeList, i] { makeList(i); },
                Qt::QueuedConnection);
        }
    };
    makeList(-1);
    // A cover over the window that Esc closes from anywhere in it, as the open speed dial is.
    auto* cover = new QWidget(&window);
    cover->hide();
    tab_loop::closeOnEscape(cover, Qt::WindowShortcut, cover, [cover] { cover->hide(); });
    int defaultClicks = 0;
    QPointer<QDialog> dialog;
    QObject::connect(field, &QLineEdit::returnPressed, &window, [&] {
        if (dialog) return;
        dialog = new QDialog(&window);
        auto* rows = new QVBoxLayout(dialog);
        auto* text = new QLineEdit(dialog);
        text->setObjectName(QStringLiteral("dialogField"));
        auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
        ok->setDefault(true);
        rows->addWidget(text);
        rows->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, [&defaultClicks] { ++defaultClicks; });
        dialog->show();
        dialog->activateWindow();
        text->setFocus(Qt::OtherFocusReason);
    });
    window.show();
    whenFirstPainted(&window, [&window] { say("started " + idOf(&window)); });
    followStandardInput(&window, [&](const QByteArray& line) {
        if (line.startsWith("focus ")) {
            const QString name = QString::fromUtf8(line.mid(6));
            // The list starts again with no editor.
            if (name == QLatin1String("entry")) makeList(-1);
            auto* control = window.findChild<QWidget*>(name);
            if (!control) {
                say("no " + line.mid(6));
                return;
            }
            // Also a control hidden: the button that hides on its press shows again, and the
            // dialog that Esc closed.
            control->show();
            control->window()->show();
            control->window()->activateWindow();
            control->setFocus(Qt::TabFocusReason);
            focusMoves = 0;
            say("focused " + line.mid(6));
        } else if (line == "cover") {
            cover->setGeometry(window.rect());
            cover->show();
            cover->raise();
            say("covered");
        } else if (line == "counts") {
            const auto* editor = list->findChild<QPlainTextEdit*>();
            say("counts text=" + QByteArray::number(field->text().size()) +
                " cursor=" + QByteArray::number(field->cursorPosition()) +
                " lines=" + QByteArray::number(notes->document()->blockCount()) +
                " editor=" + QByteArray::number(editor ? editor->toPlainText().size() : -1) +
                " moves=" + QByteArray::number(focusMoves) +
                " dialog=" + QByteArray(dialog && dialog->isVisible() ? "1" : "0") + " active=" +
                QByteArray(!QApplication::activeWindow()             ? "none"
                           : QApplication::activeWindow() == &window ? "main"
                                                                     : "dialog") +
                " cover=" + QByteArray(cover->isVisible() ? "1" : "0") +
                " defaultClicks=" + QByteArray::number(defaultClicks) + " nextClicks=" +
                QByteArray::number(nextClicks) + " marks=" + QByteArray::number(keys.marks));
        }
    });
    return QApplication::exec();
}

int runPlain(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Another program"));
    window.resize(480, 320);
    window.show();
    auto* exposed = new QTimer(&window);
    QObject::connect(exposed, &QTimer::timeout, &window, [&window, exposed] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
        exposed->stop();
        say("shown " + idOf(&window));
    });
    exposed->start(10);
    followStandardInput(&window, [](const QByteArray& line) {
        if (!line.startsWith("xfocus ")) return;
        xcb_connection_t* connection = x11_connection::current();
        if (!connection) return;
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(line.mid(7).toUInt()),
                            XCB_CURRENT_TIME);
        const x11_connection::Owned<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        say("xfocus " + QByteArray::number(focus ? focus->focus : 0));
    });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    const QByteArray mode = argc == 2 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "program") return runProgram(argc, argv);
    if (mode == "plain") return runPlain(argc, argv);
    if (mode == "fixture") return runFixture(argc, argv);
    std::fputs("usage: window_copy program | plain | fixture\n", stderr);
    return 2;
}
