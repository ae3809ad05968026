// The program's dialogs and the keyboard under a real X server and a real window manager
// (openbox), each test on a server of its own: the program's copy (tests/copies/window_copy.cpp)
// and another program's window, driven with real keys and the window manager's own activations;
// and the program's question of where the server's focus is, asked on a connection of the test's.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/platform/x11_connection.h"
#include "app/platform/x11_focus.h"

namespace {

// Long enough for any step on a busy machine; only a failing step waits this long.
constexpr int kPatienceMs = 20000;

// Waits until `condition` holds, looking again every few milliseconds; false when time ran out.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kPatienceMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return condition();
        QThread::msleep(5);
    }
    return true;
}

// A process that answers one line per command on its standard output.
class Talker {
  public:
    Talker(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment) {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setProcessEnvironment(environment);
        process_.start();
    }
    ~Talker() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // The next line the process prints that starts with `start`, the lines before it dropped;
    // empty when the process ended (or time ran out) first.
    QByteArray lineStarting(const QByteArray& start) {
        QDeadlineTimer deadline(kPatienceMs);
        for (;;) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith(start)) return line;
            }
            if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) return {};
            process_.waitForReadyRead(50);
        }
    }
    // Sends `command` and returns the answer, the line that starts with `answer`.
    QByteArray ask(const QByteArray& command, const QByteArray& answer) {
        process_.write(command + '\n');
        process_.waitForBytesWritten();
        return lineStarting(answer);
    }
    QByteArray errors() { return process_.readAllStandardError(); }

  private:
    QProcess process_;
};

// What the program's copy says of itself (see "state" in window_copy.cpp).
struct CopyState {
    QByteArray line;
    QByteArray value(const QByteArray& key) const {
        for (const QByteArray& part : line.split(' ')) {
            if (part.startsWith(key + '=')) return part.mid(key.size() + 1);
        }
        return {};
    }
};

// Held while a display number is picked, by the tests' own X servers and go-betweens alike:
// two picking together could take the same free number. Let go at the latest as it goes.
class DisplayPick {
  public:
    DisplayPick()
        : file_(::open(QFile::encodeName(
                           QDir::temp().filePath(QStringLiteral("suldane-window-system.lock"))),
                       O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (file_ >= 0) ::flock(file_, LOCK_EX);
    }
    ~DisplayPick() {
        if (file_ >= 0) ::close(file_);
    }
    DisplayPick(const DisplayPick&) = delete;
    DisplayPick& operator=(const DisplayPick&) = delete;
    // Lets others pick before this one goes.
    void release() {
        if (file_ >= 0) ::flock(file_, LOCK_UN);
    }

  private:
    int file_;
};

// An X server of its own with openbox managing it; a test that cannot have them fails.
class WindowSystem {
  public:
    WindowSystem() {
        if (!home_.isValid()) {
            problem_ = "no temporary folder";
            return;
        }
        for (const char* dir : {"config", "data", "cache", "runtime"})
            QDir(home_.path()).mkdir(dir);
        QFile::setPermissions(home_.filePath("runtime"), QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner);
        int told[2];
        if (::pipe(told) != 0) {
            problem_ = "no pipe";
            return;
        }
        // The server picks a free display and writes its number on the pipe once it takes
        // connections. Servers of tests running side by side pick one after another: two that
        // start together can both take the same free number, and one of them then fails.
        DisplayPick picking;
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral("-displayfd"), QString::number(told[1]),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start();
        ::close(told[1]);
        const bool started = server_.waitForStarted();
        QByteArray number;
        QDeadlineTimer deadline(kPatienceMs);
        while (started && !number.endsWith('\n') && !deadline.hasExpired()) {
            pollfd ready{told[0], POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            char byte = 0;
            if (::read(told[0], &byte, 1) != 1) break;
            number += byte;
        }
        ::close(told[0]);
        picking.release();
        if (!number.endsWith('\n')) {
            problem_ = "the X virtual frame buffer (Xvfb) did not start; scripts/setup installs it";
            return;
        }
        display_ = ":" + number.trimmed();
        manager_.setProgram(QStringLiteral("openbox"));
        manager_.setProcessEnvironment(environment());
        manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager_.start();
        // The manager says it is there on the root window, as the desktop's standards have it.
        if (!manager_.waitForStarted() || !waitUntil([&] {
                return run({QStringLiteral("wmctrl"), QStringLiteral("-m")}).contains("Openbox");
            })) {
            problem_ =
                "the window manager (openbox, driven with wmctrl) did not start; "
                "scripts/setup installs it";
        }
    }
    ~WindowSystem() {
        for (QProcess* process : {&goBetween_, &manager_, &server_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
        if (!goBetweenLock_.isEmpty()) {
            // The go-between leaves its socket behind.
            QFile::remove(goBetweenSocket_);
            QFile::remove(goBetweenLock_);
        }
    }

    // Empty once the server and its window manager are up; else what did not start.
    const std::string& problem() const { return problem_; }

    // A program's environment on this server, with a home of its own.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath("data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath("cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.filePath("runtime"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_IM_MODULE"));
        return environment;
    }

    // The environment of a program that reaches this server through a go-between (xtrace) that
    // tells it the server has no extension at all, as a server without the keyboard extension
    // would; the tools and the window manager still reach the server itself. Empty where the
    // go-between did not start.
    QProcessEnvironment environmentWithoutExtensions() {
        // A display number no X server takes: the go-between's socket holds it, and the lock
        // file X servers leave for one another keeps a server starting meanwhile off it.
        DisplayPick picking;
        int number = 1000;
        for (; number < 1100; ++number) {
            const QByteArray lock = "/tmp/.X" + QByteArray::number(number) + "-lock";
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            if (QFileInfo::exists(socket)) continue;
            const int claimed = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (claimed < 0) continue;
            // As an X server writes it: its process id, ten wide. This one stays while the tests
            // run, which is all the lock is to say.
            const QByteArray owner =
                QByteArray::number(qint64(::getpid())).rightJustified(10) + '\n';
            const bool written =
                ::write(claimed, owner.constData(), size_t(owner.size())) == ssize_t(owner.size());
            ::close(claimed);
            if (!written) {
                QFile::remove(QString::fromLatin1(lock));
                continue;
            }
            goBetweenLock_ = QString::fromLatin1(lock);
            goBetweenSocket_ = socket;
            break;
        }
        if (goBetweenLock_.isEmpty()) return {};
        const QString display = QStringLiteral(":%1").arg(number);
        goBetween_.setProgram(QStringLiteral("xtrace"));
        goBetween_.setArguments(
            {QStringLiteral("--nocopyauthentication"), QStringLiteral("--denyextensions"),
             QStringLiteral("--keeprunning"), QStringLiteral("--display"),
             QString::fromLatin1(display_), QStringLiteral("--fakedisplay"), display,
             QStringLiteral("--outfile"), QStringLiteral("/dev/null")});
        // It says each connection it passes on.
        goBetween_.setStandardErrorFile(QProcess::nullDevice());
        goBetween_.start();
        QProcessEnvironment through = environment();
        through.insert(QStringLiteral("DISPLAY"), display);
        // It takes connections once a client can ask the server through it.
        const auto answers = [&] {
            QProcess tool;
            tool.setProcessEnvironment(through);
            tool.start(QStringLiteral("xdpyinfo"), {});
            return tool.waitForFinished(kPatienceMs) && tool.exitStatus() == QProcess::NormalExit &&
                   tool.exitCode() == 0;
        };
        if (!goBetween_.waitForStarted() ||
            !waitUntil([&] { return goBetween_.state() == QProcess::NotRunning || answers(); }) ||
            goBetween_.state() == QProcess::NotRunning) {
            return {};
        }
        return through;
    }

    // Runs a tool on this server and returns what it printed, trimmed.
    QByteArray run(const QStringList& command) const {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(command.first(), command.mid(1));
        if (!tool.waitForFinished(kPatienceMs)) {
            tool.kill();
            tool.waitForFinished();
        }
        return tool.readAllStandardOutput().trimmed();
    }

    // The window the window manager says is active.
    QByteArray activeWindow() const {
        return run({QStringLiteral("xdotool"), QStringLiteral("getactivewindow")});
    }
    // The window the server hands the keys to.
    QByteArray keyboardWindow() const {
        return run({QStringLiteral("xdotool"), QStringLiteral("getwindowfocus")});
    }
    // Asks the window manager to activate `window`, as a task bar or a pager does.
    void activate(const QByteArray& window) const {
        run({QStringLiteral("xdotool"), QStringLiteral("windowactivate"),
             QString::fromLatin1(window)});
    }
    // Presses and lets go of `key` as the keyboard does: through the server, to the window
    // that has the keyboard.
    void press(const QString& key) const {
        run({QStringLiteral("xdotool"), QStringLiteral("key"), key});
    }
    // Returns once the window manager has handled every request sent to it before the call:
    // it handles them in order, and this one shows when it was handled.
    void settleManager(const QByteArray& window) {
        above_ = !above_;
        run({QStringLiteral("wmctrl"), QStringLiteral("-i"), QStringLiteral("-r"),
             QString::fromLatin1(window), QStringLiteral("-b"),
             QString::fromLatin1(above_ ? "add,above" : "remove,above")});
        const bool handled = waitUntil([&] {
            const QByteArray states =
                run({QStringLiteral("xprop"), QStringLiteral("-id"), QString::fromLatin1(window),
                     QStringLiteral("_NET_WM_STATE")});
            return states.contains("_NET_WM_STATE_ABOVE") == above_;
        });
        ASSERT_TRUE(handled) << "the window manager does not answer";
    }

  private:
    QTemporaryDir home_;
    QProcess server_;
    QProcess manager_;
    QProcess goBetween_;
    QString goBetweenLock_;
    QString goBetweenSocket_;
    QByteArray display_;
    std::string problem_;
    bool above_ = false;
};

// A dialog of the program, as the player opens it from the keyboard.
struct Dialog {
    const char* name;
    // The controls the focus is put on in turn, Space pressed on each: the last one opens it.
    std::vector<QByteArray> steps;
    // Where the focus goes back to as it closes.
    QByteArray opener;
    // Opened by the window's close, which asks because a change could not be written.
    bool closeQuestion = false;
};

void PrintTo(const Dialog& dialog, std::ostream* out) {
    *out << dialog.name;
}

const Dialog kDialogs[] = {
    {"weapon_list", {"weapon"}, "weapon"},
    {"panel_analysis", {"speedDialButton", "panelAnalysisEntry"}, "speedDialButton"},
    {"damage_card", {"speedDialButton", "damageCardEntry"}, "speedDialButton"},
    {"import", {"importFromUid"}, "importFromUid"},
    {"close_question", {"weapon"}, "weapon", true},
};

class DialogUnderAWindowManager : public ::testing::TestWithParam<Dialog> {
  protected:
    void SetUp() override {
        windows_ = std::make_unique<WindowSystem>();
        ASSERT_EQ(windows_->problem(), "") << "no X server with a window manager for the test";
        other_ =
            std::make_unique<Talker>(QStringLiteral(SULDANE_WINDOW_COPY),
                                     QStringList{QStringLiteral("plain")}, windows_->environment());
        otherId_ = other_->lineStarting("shown ").mid(6);
        ASSERT_FALSE(otherId_.isEmpty())
            << "another program's window: " << other_->errors().toStdString();
        program_ = std::make_unique<Talker>(QStringLiteral(SULDANE_WINDOW_COPY),
                                            QStringList{QStringLiteral("program")},
                                            windows_->environment());
        mainId_ = program_->lineStarting("started ").mid(8);
        ASSERT_FALSE(mainId_.isEmpty()) << "the program: " << program_->errors().toStdString();
        if (GetParam().closeQuestion) {
            // Another copy holds the preferences file's lock, and the build changes: the close
            // cannot write the change and asks.
            const QByteArray path = program_->ask("preferences", "preferences ").mid(12);
            ASSERT_FALSE(path.isEmpty());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromUtf8(path)).path()));
            holder_ = std::make_unique<Talker>(
                QStringLiteral(SULDANE_PREFERENCES_COPY),
                QStringList{QString::fromUtf8(path), QStringLiteral("hold")},
                windows_->environment());
            ASSERT_EQ(holder_->lineStarting("locked"), "locked");
            ASSERT_EQ(program_->ask("level 50", "level"), "level 50");
        }
    }

    CopyState state() { return {program_->ask("state " + GetParam().opener, "state ")}; }

    // Activates the program's window, and waits until it has the keyboard.
    void activateMain() {
        windows_->activate(mainId_);
        ASSERT_TRUE(waitUntil([&] {
            return windows_->activeWindow() == mainId_ && state().value("active") == "main";
        })) << "the program's window is not activated";
    }

    // Opens the dialog from the program's window, then activates the other program's window, as a
    // player switching away does; returns the dialog's window, empty where that failed.
    QByteArray openThenSwitchAway() {
        activateMain();
        const QByteArray dialog = open();
        if (dialog.isEmpty()) return {};
        windows_->activate(otherId_);
        if (!waitUntil([&] { return windows_->activeWindow() == otherId_; })) {
            ADD_FAILURE() << "the other program's window is not activated";
            return {};
        }
        return dialog;
    }

    // Activates `dialog` again, as a player switching back to it does.
    void switchBackTo(const QByteArray& dialog) {
        windows_->activate(dialog);
        ASSERT_TRUE(waitUntil([&] {
            return windows_->activeWindow() == dialog && state().value("active") == "dialog";
        })) << "the dialog is not activated again";
    }

    // Opens the dialog from the keyboard, and returns its window once it is active.
    QByteArray open() {
        for (const QByteArray& step : GetParam().steps) {
            QByteArray focused;
            // A speed dial's entry is there once the dial opened.
            waitUntil([&] {
                focused = program_->ask("focus " + step, "");
                return focused.startsWith("focused");
            });
            EXPECT_EQ(focused, "focused " + step);
            if (GetParam().closeQuestion) {
                // As the × in the title bar closes the window.
                windows_->run({QStringLiteral("wmctrl"), QStringLiteral("-i"), QStringLiteral("-c"),
                               QString::fromLatin1(mainId_)});
            } else {
                windows_->press(QStringLiteral("space"));
            }
        }
        QByteArray dialog;
        const bool opened = waitUntil([&] {
            const CopyState now = state();
            dialog = now.value("dialog");
            return dialog != "0" && now.value("active") == "dialog" &&
                   windows_->activeWindow() == dialog;
        });
        EXPECT_TRUE(opened) << "the dialog did not open active: " << state().line.toStdString();
        return opened ? dialog : QByteArray();
    }

    std::unique_ptr<WindowSystem> windows_;
    std::unique_ptr<Talker> other_;
    std::unique_ptr<Talker> program_;
    std::unique_ptr<Talker> holder_;
    QByteArray otherId_;
    QByteArray mainId_;
};

constexpr int kRounds = 20;

// A dialog that has the keyboard as it closes gives it back to the program: after a switch to
// another program's window and back to the dialog, Esc leaves the program's window active with
// its focus, marked, on the dialog's opener, every time, whatever window the window manager
// would hand the keyboard to as the dialog goes.
TEST_P(DialogUnderAWindowManager, EscGivesTheKeyboardBackToTheOpenerEveryTime) {
    int lost = 0;
    std::string losses;
    for (int round = 1; round <= kRounds; ++round) {
        const QByteArray dialog = openThenSwitchAway();
        ASSERT_FALSE(dialog.isEmpty());
        ASSERT_NO_FATAL_FAILURE(switchBackTo(dialog));
        windows_->press(QStringLiteral("Escape"));
        CopyState after;
        const bool givenBack = waitUntil([&] {
            after = state();
            return after.value("dialog") == "0" && after.value("active") == "main" &&
                   after.value("opener") == "1" && after.value("mark") == "1" &&
                   after.value("ring") == "1" && windows_->activeWindow() == mainId_ &&
                   windows_->keyboardWindow() == mainId_;
        });
        if (!givenBack) {
            ++lost;
            losses += "\n  round " + std::to_string(round) + ": " + after.line.toStdString() +
                      (windows_->activeWindow() == otherId_ ? ", the other program is active" : "");
        }
    }
    EXPECT_EQ(lost, 0) << "the keyboard was not given back " << lost << " times of " << kRounds
                       << ":" << losses;
}

// A dialog that closes while another program's window has the keyboard leaves it there.
TEST_P(DialogUnderAWindowManager, ADialogClosedWhileAnotherProgramIsActiveLeavesItTheKeyboard) {
    constexpr int kReverseRounds = 5;
    for (int round = 1; round <= kReverseRounds; ++round) {
        SCOPED_TRACE(round);
        const QByteArray dialog = openThenSwitchAway();
        ASSERT_FALSE(dialog.isEmpty());
        // At once: the program may not have heard yet that it lost the keyboard.
        ASSERT_EQ(program_->ask("reject", "rejected"), "rejected");
        windows_->settleManager(otherId_);
        EXPECT_EQ(windows_->keyboardWindow(), otherId_);
        EXPECT_EQ(windows_->activeWindow(), otherId_);
        ASSERT_TRUE(waitUntil([&] { return state().value("dialog") == "0"; }));
    }
}

// The keyboard is still the program's where the X server's focus is on a window inside the
// dialog (a child window of its own) rather than on the dialog's window: closed by Esc, the
// dialog gives it back to its window, whatever window the window manager would hand it to.
TEST_P(DialogUnderAWindowManager, ADialogWhoseChildWindowHasTheKeyboardGivesItBack) {
    constexpr int kChildRounds = 3;
    for (int round = 1; round <= kChildRounds; ++round) {
        SCOPED_TRACE(round);
        // The other program is the window the dialog had the keyboard from: the window manager
        // hands the keyboard back to it as the dialog goes.
        const QByteArray dialog = openThenSwitchAway();
        ASSERT_FALSE(dialog.isEmpty());
        ASSERT_NO_FATAL_FAILURE(switchBackTo(dialog));
        const QByteArray child = program_->ask("child", "child ").mid(6);
        ASSERT_FALSE(child.isEmpty()) << program_->errors().toStdString();
        // As any program may: the other one puts the server's focus on the dialog's child.
        ASSERT_EQ(other_->ask("xfocus " + child, "xfocus "), "xfocus " + child);
        ASSERT_TRUE(waitUntil([&] { return state().value("active") == "dialog"; }));
        // The key goes to the child window, and on to the dialog, which closes.
        windows_->press(QStringLiteral("Escape"));
        CopyState after;
        EXPECT_TRUE(waitUntil(
            [&] {
                after = state();
                return after.value("dialog") == "0" && after.value("active") == "main" &&
                       windows_->activeWindow() == mainId_ && windows_->keyboardWindow() == mainId_;
            },
            5000))
            << after.line.toStdString()
            << (windows_->activeWindow() == otherId_ ? ", the other program is active" : "") << "\n"
            << program_->errors().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogUnderAWindowManager, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<Dialog>& info) {
                             return std::string(info.param.name);
                         });

// Long enough for the X server to repeat a held key many times (it starts after 660 ms, then
// 25 times a second, unless told otherwise).
constexpr int kHoldMs = 1500;

// The keys that act on a focused control, as xdotool names them: Space, Return and the keypad's
// Enter.
const char* const kActingKeys[] = {"space", "Return", "KP_Enter"};

// The program's copy (or its keyboard fixture) under a real X server and window manager, its
// window active, and keys held on it.
class HeldKeyUnderAWindowManager : public ::testing::Test {
  protected:
    // Starts the copy in `mode` and activates its window.
    void start(const QString& mode) {
        windows_ = std::make_unique<WindowSystem>();
        ASSERT_EQ(windows_->problem(), "") << "no X server with a window manager for the test";
        copy_ = std::make_unique<Talker>(QStringLiteral(SULDANE_WINDOW_COPY), QStringList{mode},
                                         windows_->environment());
        mainId_ = copy_->lineStarting("started ").mid(8);
        ASSERT_FALSE(mainId_.isEmpty()) << "the program: " << copy_->errors().toStdString();
        windows_->activate(mainId_);
        ASSERT_TRUE(waitUntil([&] {
            return windows_->activeWindow() == mainId_ && windows_->keyboardWindow() == mainId_;
        })) << "the program's window is not activated";
    }

    // What the copy counted, as "counts" tells it.
    CopyState counts() { return {copy_->ask("counts", "counts ")}; }

    // Holds `key` down through the X server as a player does, then lets it go, and returns once
    // the copy had every event of it: a mark (Ctrl pressed and let go) pressed after it has
    // reached the copy, which has the server's events in order.
    void hold(const char* key) {
        const int marks = counts().value("marks").toInt();
        windows_->run(
            {QStringLiteral("xdotool"), QStringLiteral("keydown"), QString::fromLatin1(key)});
        QThread::msleep(kHoldMs);
        windows_->run(
            {QStringLiteral("xdotool"), QStringLiteral("keyup"), QString::fromLatin1(key)});
        windows_->press(QStringLiteral("Control_L"));
        ASSERT_TRUE(waitUntil([&] { return counts().value("marks").toInt() > marks; }))
            << "the copy never had the key's release";
    }

    // Gives `control` the focus (the copy names it), and returns whether it has it.
    bool focus(const QByteArray& control) {
        QByteArray focused;
        waitUntil([&] {
            focused = copy_->ask("focus " + control, "");
            return focused.startsWith("focused");
        });
        return focused == "focused " + control;
    }

    // Opens a dialog of the program from the keyboard, Space pressed on each of `steps` in turn.
    void open(const std::vector<QByteArray>& steps) {
        for (const QByteArray& step : steps) {
            ASSERT_TRUE(focus(step)) << step.toStdString();
            windows_->press(QStringLiteral("space"));
        }
        ASSERT_TRUE(waitUntil([&] {
            const CopyState now{copy_->ask("state none", "state ")};
            return now.value("dialog") != "0" && now.value("active") == "dialog";
        })) << "the dialog did not open";
    }

    // Closes the program's open dialog with Esc, and returns once its window has the keyboard.
    void close() {
        windows_->press(QStringLiteral("Escape"));
        ASSERT_TRUE(waitUntil([&] {
            const CopyState now{copy_->ask("state none", "state ")};
            return now.value("dialog") == "0" && now.value("active") == "main";
        })) << "the dialog did not close";
    }

    // Gives the fixture's dialog, open already, the keyboard with the focus on its text field;
    // returns whether it has them.
    bool focusTheDialog() {
        return focus("dialogField") &&
               waitUntil([&] { return counts().value("active") == "dialog"; });
    }

    std::unique_ptr<WindowSystem> windows_;
    std::unique_ptr<Talker> copy_;
    QByteArray mainId_;
};

// Space, Return or the keypad's Enter held on a button is one press of it: it goes down once
// and clicks once, as the X server reports a held key: on a push button, a chip and a tile's
// header of the main window, and on a dialog's check box and button.
TEST_F(HeldKeyUnderAWindowManager, AHeldKeyIsOneClickOfTheButton) {
    start(QStringLiteral("program"));
    std::string faults;
    const auto holdOn = [&](const QByteArray& control) {
        for (const char* key : kActingKeys) {
            ASSERT_TRUE(focus(control)) << control.toStdString();
            const QByteArray counting = copy_->ask("count", "counting ");
            ASSERT_NE(counting, "counting none") << control.toStdString();
            hold(key);
            const CopyState counted = counts();
            // Else the server did not repeat the key, and the hold shows nothing.
            ASSERT_GE(counted.value("presses").toInt(), 3)
                << key << ": " << counted.line.toStdString();
            if (counted.value("pressed") != "1" || counted.value("clicks") != "1") {
                faults += "\n  " + std::string(key) + " held on " + control.toStdString() +
                          ": pressed " + counted.value("pressed").toStdString() + " times, " +
                          counted.value("clicks").toStdString() + " clicks";
            }
        }
    };
    holdOn("saveBuild");
    holdOn("Chip");
    // The header that opens the team buffs.
    holdOn("usualBuffsTile/QAbstractButton");
    // A sub-stat's check box in the artifact's dialog, opened from its first piece's card.
    ASSERT_NO_FATAL_FAILURE(open({"artifactPanel/QPushButton#1"}));
    holdOn("QCheckBox");
    ASSERT_NO_FATAL_FAILURE(close());
    // The damage card's Save Card, opened from the speed dial.
    ASSERT_NO_FATAL_FAILURE(open({"speedDialButton", "damageCardEntry"}));
    holdOn("saveCard");
    EXPECT_EQ(faults, "") << "a held key was not one press:" << faults;
}

// The repeats of a held key reach only the control its press went to: not a dialog the press
// opened at once, whose text field would hand them to the default button, nor the button the
// focus passed to from a button the press hid, nor the text field that a list made anew under the
// key gave the focus to, which would type them.
TEST_F(HeldKeyUnderAWindowManager, TheRepeatsOfAHeldKeyStayWithTheControlItPressed) {
    for (const char* key : {"Return", "KP_Enter"}) {
        SCOPED_TRACE(key);
        start(QStringLiteral("fixture"));
        ASSERT_TRUE(focus("field"));
        hold(key);
        const CopyState counted = counts();
        EXPECT_EQ(counted.value("dialog").toStdString(), "1")
            << "the dialog did not open on the press";
        EXPECT_EQ(counted.value("defaultClicks").toStdString(), "0")
            << "the dialog's default button clicked";
        copy_.reset();
        windows_.reset();
    }
    start(QStringLiteral("fixture"));
    for (const char* key : kActingKeys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(focus("hides"));
        hold(key);
        EXPECT_EQ(counts().value("nextClicks").toStdString(), "0")
            << "the button the focus passed to took the repeats";
        // The entry's press makes the list anew, the entry now an editor that has the focus.
        ASSERT_TRUE(focus("entry"));
        hold(key);
        const CopyState counted = counts();
        ASSERT_NE(counted.value("editor").toStdString(), "-1")
            << "the press did not make the list anew";
        EXPECT_EQ(counted.value("editor").toStdString(), "0")
            << "the list's new editor took the repeats";
    }
}

// The program on an X server without the keyboard extension.
class WithoutTheKeyboardExtension : public HeldKeyUnderAWindowManager {};

// The program asks nothing of an extension the server lacks (a request of one would end its
// connection, and the program with it): it starts, runs, and takes keys. Space, Return and the
// keypad's Enter pressed on a button click it once.
TEST_F(WithoutTheKeyboardExtension, TheProgramRunsAndTakesKeys) {
    windows_ = std::make_unique<WindowSystem>();
    ASSERT_EQ(windows_->problem(), "") << "no X server with a window manager for the test";
    const QProcessEnvironment through = windows_->environmentWithoutExtensions();
    ASSERT_FALSE(through.isEmpty())
        << "no go-between hiding the server's extensions (xtrace); scripts/setup installs it";
    copy_ = std::make_unique<Talker>(QStringLiteral(SULDANE_WINDOW_COPY),
                                     QStringList{QStringLiteral("program")}, through);
    mainId_ = copy_->lineStarting("started ").mid(8);
    ASSERT_FALSE(mainId_.isEmpty()) << "the program ended: " << copy_->errors().toStdString();
    windows_->activate(mainId_);
    ASSERT_TRUE(waitUntil([&] {
        return windows_->activeWindow() == mainId_ && windows_->keyboardWindow() == mainId_;
    })) << "the program's window is not activated";
    for (const char* key : kActingKeys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(focus("saveBuild"));
        ASSERT_EQ(copy_->ask("count", "counting "), "counting saveBuild");
        const int marks = counts().value("marks").toInt();
        windows_->press(QString::fromLatin1(key));
        windows_->press(QStringLiteral("Control_L"));
        CopyState counted;
        ASSERT_TRUE(waitUntil([&] {
            counted = counts();
            return counted.value("marks").toInt() > marks;
        })) << "the copy never had the key";
        EXPECT_EQ(counted.value("clicks"), "1") << counted.line.toStdString();
    }
}

// The windows of a connection of the test's own to a real X server, made and shown at once: the
// window manager leaves them alone (they bypass it), so the focus stays where the test puts it.
class OwnWindows {
  public:
    explicit OwnWindows(const QByteArray& display)
        : connection_(xcb_connect(display.constData(), nullptr)) {}
    ~OwnWindows() { xcb_disconnect(connection_); }
    xcb_connection_t* connection() const { return connection_; }
    bool works() const { return !xcb_connection_has_error(connection_); }
    x11_focus::WindowId root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    // A window shown inside `parent`.
    x11_focus::WindowId make(x11_focus::WindowId parent) const {
        const xcb_window_t window = xcb_generate_id(connection_);
        const uint32_t bypass = 1;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 40, 40, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, &bypass);
        xcb_map_window(connection_, window);
        return window;
    }
    // A window id the server had once and has no more.
    x11_focus::WindowId gone() const {
        const x11_focus::WindowId window = make(root());
        xcb_destroy_window(connection_, window);
        return window;
    }
    // Gives `window` the server's input focus; true once the server says it has it.
    bool focus(x11_focus::WindowId window) const {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        const x11_connection::Owned<xcb_get_input_focus_reply_t> now(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        return now && now->focus == window;
    }

  private:
    xcb_connection_t* connection_;
};

std::string nameOf(x11_focus::Holder holder) {
    switch (holder) {
        case x11_focus::Holder::anotherProgram:
            return "another program";
        case x11_focus::Holder::notAnotherProgram:
            return "not another program";
        case x11_focus::Holder::unknown:
            return "unknown";
    }
    return "?";
}

// The program's question of where the server's focus is, asked of a real server: an answer that
// comes back as an error (a window gone) says nothing, the questions after it are answered as
// before, and a connection that failed says nothing either.
TEST(X11FocusOnAServer, AnErrorOrAFailedConnectionSaysNothing) {
    using x11_focus::Holder;
    using x11_focus::WindowId;
    WindowSystem windows;
    ASSERT_EQ(windows.problem(), "") << "no X server for the test";
    const OwnWindows own(windows.environment().value(QStringLiteral("DISPLAY")).toLatin1());
    ASSERT_TRUE(own.works());
    // As a window manager has them: a frame around the program's window, a child inside it.
    const WindowId frame = own.make(own.root());
    const WindowId ours = own.make(frame);
    const WindowId child = own.make(ours);
    const WindowId other = own.make(own.root());
    const WindowId gone = own.gone();
    struct Case {
        const char* name;
        WindowId focus;
        std::vector<WindowId> ours;
        Holder holder;
    };
    const Case cases[] = {
        {"a child of ours", child, {ours}, Holder::notAnotherProgram},
        {"the frame around ours", frame, {ours}, Holder::notAnotherProgram},
        {"another program's window", other, {ours}, Holder::anotherProgram},
        {"the root", own.root(), {ours}, Holder::notAnotherProgram},
        {"one of ours gone", other, {ours, gone}, Holder::unknown},
        {"another program's window again", other, {ours}, Holder::anotherProgram},
        {"a child of ours, one of ours gone", child, {gone, ours}, Holder::notAnotherProgram},
        {"the frame again", frame, {ours}, Holder::notAnotherProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(own.focus(c.focus));
        EXPECT_EQ(nameOf(x11_focus::holderOn(own.connection(), c.ours)), nameOf(c.holder));
    }
    // A display name that names no display: the X library's connection has failed from the start.
    const OwnWindows failed("no display");
    ASSERT_FALSE(failed.works());
    EXPECT_EQ(nameOf(x11_focus::holderOn(failed.connection(), {ours})), nameOf(Holder::unknown));
}

// The program's copy under a real X server and window manager, with a cover open over its
// window while messages come and go.
class CoverUnderAWindowManager : public HeldKeyUnderAWindowManager {
  protected:
    // Presses `key` through the X server and returns once the copy had it (a mark after it).
    void pressAndWait(const char* key) {
        const int marks = counts().value("marks").toInt();
        windows_->press(QString::fromLatin1(key));
        windows_->press(QStringLiteral("Control_L"));
        ASSERT_TRUE(waitUntil([&] { return counts().value("marks").toInt() > marks; }))
            << "the copy never had " << key;
    }
    CopyState dial() { return {copy_->ask("dial", "dial ")}; }
    CopyState message() { return {copy_->ask("message", "message ")}; }
};

// Eleven stops at the copy's width (1100): the dial's button and its ten entries.
constexpr int kDialStops = 11;

// The open speed dial keeps the keyboard as a message comes and goes, as a player meets it:
// Save Build (its message shows), Tab to the dial's button, Space, Tab twice, wait until the
// message and the strip it stood in have gone (the dial's entries are laid out anew then), and
// Tab on. Every Tab and Shift+Tab after goes round the dial's own buttons only, twice round, each
// stop ringed.
TEST_F(CoverUnderAWindowManager, TheOpenSpeedDialKeepsTheKeyboardAsAMessageComesAndGoes) {
    start(QStringLiteral("program"));
    ASSERT_TRUE(focus("saveBuild"));
    ASSERT_NO_FATAL_FAILURE(pressAndWait("space"));
    ASSERT_TRUE(waitUntil([&] { return message().value("shown") == "1"; }))
        << "Save Build showed no message";
    ASSERT_TRUE(focus("speedDialButton"));
    ASSERT_NO_FATAL_FAILURE(pressAndWait("space"));
    ASSERT_EQ(dial().value("open"), "1") << "Space did not open the dial";
    ASSERT_NO_FATAL_FAILURE(pressAndWait("Tab"));
    ASSERT_NO_FATAL_FAILURE(pressAndWait("Tab"));
    ASSERT_TRUE(waitUntil(
        [&] {
            const CopyState now = message();
            return now.value("shown") == "0" && now.value("room") == "0";
        },
        3 * kPatienceMs))
        << "the message did not go: " << message().line.toStdString();
    std::string faults;
    int stepped = 0;
    for (const char* key : {"Tab", "shift+Tab"}) {
        const int presses = key[0] == 'T' ? 2 * kDialStops : kDialStops;
        for (int i = 1; i <= presses; ++i) {
            ASSERT_NO_FATAL_FAILURE(pressAndWait(key));
            ++stepped;
            CopyState now = dial();
            // The ring is placed once the focus settled.
            waitUntil(
                [&] {
                    now = dial();
                    return now.value("ring") == "1";
                },
                3000);
            if (now.value("open") != "1" || now.value("own") != "1" || now.value("ring") != "1") {
                faults += "\n  " + std::string(key) + " #" + std::to_string(i) + ": " +
                          now.line.toStdString();
            }
        }
    }
    EXPECT_EQ(faults, "") << "of " << stepped
                          << " steps, these left the dial or its ring:" << faults;
}

// What a held key goes on doing as it is held: a letter types again, Backspace deletes again,
// an arrow steps again, Tab moves the focus again, and Return makes a new line again in a text
// field of several lines.
TEST_F(HeldKeyUnderAWindowManager, AHeldKeyThatStepsRepeats) {
    start(QStringLiteral("fixture"));
    struct Case {
        const char* key;
        QByteArray control;
        // What the copy counts, and how far it must go at least while the key is held.
        QByteArray count;
        int atLeast;
    };
    const Case cases[] = {
        {"a", "field", "text", 3},         {"BackSpace", "field", "text", -3},
        {"a", "field", "text", 3},         {"Left", "field", "cursor", -3},
        {"Tab", "field", "moves", 3},      {"Return", "notes", "lines", 3},
        {"KP_Enter", "notes", "lines", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(focus(c.control));
        const int before = counts().value(c.count).toInt();
        hold(c.key);
        const int after = counts().value(c.count).toInt();
        if (c.atLeast > 0) {
            EXPECT_GE(after - before, c.atLeast) << c.count.toStdString();
        } else {
            EXPECT_LE(after - before, c.atLeast) << c.count.toStdString();
        }
    }
}

// Return or the keypad's Enter held in a text field is one action: the press acts (the default
// button of the field's dialog clicks, the damage card saves its picture, the import dialog asks
// for the player's showcase), its repeats nowhere. In the cookie field, a field of several lines,
// it makes a new line again and again.
TEST_F(HeldKeyUnderAWindowManager, AHeldReturnInATextFieldIsOneAction) {
    start(QStringLiteral("fixture"));
    // The field's Return opens its dialog, whose text field has the focus.
    ASSERT_TRUE(focus("field"));
    windows_->press(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return counts().value("dialog") == "1"; }))
        << "the dialog did not open";
    for (const char* key : {"Return", "KP_Enter"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(focusTheDialog());
        const int before = counts().value("defaultClicks").toInt();
        hold(key);
        EXPECT_EQ(counts().value("defaultClicks").toInt() - before, 1)
            << "times the dialog's default button clicked";
    }
    copy_.reset();
    windows_.reset();

    start(QStringLiteral("program"));
    // Holds each of Return and Enter in `field`, and returns how often `count` went up in each.
    const auto holdIn = [&](const QByteArray& field, const QByteArray& count) {
        std::string times;
        for (const char* key : {"Return", "KP_Enter"}) {
            if (!focus(field)) return "no " + field.toStdString();
            copy_->ask("count", "counting ");
            hold(key);
            times += (times.empty() ? "" : " ") + counts().value(count).toStdString();
        }
        return times;
    };
    ASSERT_NO_FATAL_FAILURE(open({"speedDialButton", "damageCardEntry"}));
    EXPECT_EQ(holdIn("cardNote", "saved"), "1 1") << "pictures saved by a hold in the card's note";
    ASSERT_NO_FATAL_FAILURE(close());
    ASSERT_NO_FATAL_FAILURE(open({"importFromUid"}));
    ASSERT_TRUE(focus("uidField"));
    windows_->run({QStringLiteral("xdotool"), QStringLiteral("type"), QStringLiteral("123456789")});
    EXPECT_EQ(holdIn("uidField", "requests"), "1 1") << "requests sent by a hold in the UID field";
    ASSERT_NO_FATAL_FAILURE(close());
    ASSERT_EQ(copy_->ask("push", "pushed "), "pushed 2");
    ASSERT_TRUE(focus("cookieField"));
    for (const char* key : {"Return", "KP_Enter"}) {
        SCOPED_TRACE(key);
        const int before = counts().value("lines").toInt();
        hold(key);
        EXPECT_GE(counts().value("lines").toInt() - before, 3) << "new lines in the cookie field";
    }
}

// A key a shortcut takes acts once a hold: Alt+Left held closes one pushed page, not the one
// under it too, and changes nothing on the home page once it closed the last; Esc held in a
// dialog closes it, not the cover over the window it goes back to, which Esc closes from anywhere
// in the window.
TEST_F(HeldKeyUnderAWindowManager, AHeldShortcutActsOnce) {
    start(QStringLiteral("program"));
    const QByteArray sliders = counts().value("sliders");
    ASSERT_EQ(copy_->ask("push", "pushed "), "pushed 2");
    ASSERT_EQ(copy_->ask("push", "pushed "), "pushed 3");
    hold("alt+Left");
    EXPECT_EQ(counts().value("pages").toInt(), 2) << "pages left of three, the home page one";
    hold("alt+Left");
    const CopyState home = counts();
    EXPECT_EQ(home.value("pages").toInt(), 1) << "pages left of two, the home page one";
    EXPECT_EQ(home.value("sliders").toStdString(), sliders.toStdString())
        << "the home page's sliders changed";
    copy_.reset();
    windows_.reset();

    start(QStringLiteral("fixture"));
    ASSERT_TRUE(focus("field"));
    windows_->press(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return counts().value("dialog") == "1"; }))
        << "the dialog did not open";
    ASSERT_EQ(copy_->ask("cover", "covered"), "covered");
    ASSERT_TRUE(focusTheDialog());
    hold("Escape");
    const CopyState counted = counts();
    EXPECT_EQ(counted.value("dialog").toStdString(), "0") << "Esc did not close the dialog";
    EXPECT_EQ(counted.value("cover").toStdString(), "1") << "the repeats closed the cover too";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
