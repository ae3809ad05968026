// A second copy of the program's preferences handling, for the tests that run two copies on one
// preferences file. Each step prints one line to standard output when it is done.
//
//   preferences_copy <file> save <name> <count>
//       saves <count> builds "<name>-1" ... as Save Build does, each followed by an autosave of
//       the same text, and prints "saved <n>" after each; exits 1 when one was not saved.
//   preferences_copy <file> hold
//       takes the file's write lock, prints "locked" and keeps it until killed or until its
//       standard input closes.
//   preferences_copy <file> count <rounds>
//       adds one to the number in the list "counter" <rounds> times, each under the file's lock,
//       and prints "counted <rounds>"; exits 1 when one was not written.
//   preferences_copy <file> delete <index> <text>
//       deletes the saved build <text> shown at <index>, as Delete Panel does, and prints
//       "deleted", "already deleted", "absent" or "failed".
//   preferences_copy <file> play
//       starts as the program does (the saved build restored, the autosave running on a clock
//       moved by hand), prints "restored <level>", then follows one command a line:
//       "level <n>" changes the build's level and prints "level <n>"; "scale <n>" changes the
//       damage bars' scale, a display setting the build record does not hold, and prints
//       "scale <n>"; "tick" moves the clock 15 s on and prints "ticked <how many ticks so
//       far>"; "close" closes the window and, once it is closed, prints "closed" and exits;
//       "patience <ms>" sets how long its store waits for another copy's lock in all and prints
//       "patience <ms>"; "grace <ms>" sets how long after a first end signal another one is the
//       same end and prints "grace <ms>"; "stall" prints "stall" and has the end stall before
//       its last save, as on a disk that does not answer: once the event loop is left, the copy
//       prints "ending", then "grace over" once the grace since then has passed, and waits for
//       its standard input to close; "player" gives the keyboard's focus to the window's level
//       field, prints "player" and has the player act once the end waits for another copy's
//       lock: the Down key pressed in that field (which lowers the level by one) and the window's
//       × pressed, each an event posted to the window as the window system hands them to it,
//       then "after the player: level <n>, window shown|hidden, close reached it|stopped,
//       asked|nothing asked" printed once the events posted after them are handled ("close
//       reached it" where the × came to the window itself, whether or not the window then
//       closed); "volley <threads>" prints "volley" and has that many threads take an end signal
//       each at the same moment (SIGTERM, SIGHUP and SIGINT in turn). SIGTERM, SIGHUP and SIGINT
//       end it as they end the program: where the end waits for another copy's lock, it prints
//       "end waits" first.
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLockFile>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/pages/home_page.h"
#include "app/platform/end_signals.h"
#include "app/platform/fake_http_client.h"
#include "app/platform/file_preferences.h"
#include "app/platform/resource_asset_store.h"
#include "app/platform/saved_builds_store.h"
#include "app/startup_loads.h"
#include "core/program.h"
#include "core/state/global_state.h"

namespace {

// Long enough that a write never fails for want of the other copy's lock on a busy machine.
constexpr int kLockWaitMs = 60000;
// The window's store only tries the lock for a moment and waits for it on the event loop, as
// the program's own does; its patience is that of a busy machine.
constexpr int kWindowLockWaitMs = 50;
constexpr int kWindowLockPatienceMs = 60000;

// Notes whether a close came to the window it watches. Installed after the window's own close
// handling, it is asked first, before that handling can stop the close.
class CloseWatch : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) seen = true;
        return false;
    }

    bool seen = false;
};

void say(const std::string& line) {
    std::puts(line.c_str());
    std::fflush(stdout);
}

int hold(const QString& file) {
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.lock()) return 2;
    say("locked");
    while (std::getchar() != EOF) {
    }
    return 0;
}

int save(const QString& file, const QString& name, int count) {
    FilePreferences store(file);
    store.setLockWait(kLockWaitMs);
    for (int n = 1; n <= count; ++n) {
        const QString record = name + QLatin1Char('-') + QString::number(n);
        if (saved_builds::save(store, record.toStdString()) != saved_builds::SaveResult::saved ||
            !store.setString(QStringLiteral("savedstate"), record)) {
            return 1;
        }
        say("saved " + std::to_string(n));
    }
    return 0;
}

int count(const QString& file, int rounds) {
    FilePreferences store(file);
    store.setLockWait(kLockWaitMs);
    const auto addOne = [](const std::optional<QStringList>& stored, bool) {
        const qint64 now = stored && !stored->isEmpty() ? stored->first().toLongLong() : 0;
        return std::optional<QStringList>(QStringList{QString::number(now + 1)});
    };
    for (int n = 0; n < rounds; ++n) {
        if (store.updateStringList(QStringLiteral("counter"), addOne) != UpdateResult::written) {
            return 1;
        }
    }
    say("counted " + std::to_string(rounds));
    return 0;
}

int remove(const QString& file, std::size_t index, const QString& text) {
    FilePreferences store(file);
    store.setLockWait(kLockWaitMs);
    switch (saved_builds::remove(store, index, text)) {
        case saved_builds::DeleteResult::deleted:
            say("deleted");
            return 0;
        case saved_builds::DeleteResult::alreadyDeleted:
            say("already deleted");
            return 0;
        case saved_builds::DeleteResult::absent:
            say("absent");
            return 0;
        case saved_builds::DeleteResult::failed:
            break;
    }
    say("failed");
    return 1;
}

int play(const QString& file) {
    auto store = std::make_shared<FilePreferences>(file);
    store->setLockWait(kWindowLockWaitMs);
    store->setLockPatience(kWindowLockPatienceMs);
    setPreferences(store);
    // Let go while the application is still there, as the program's own store is: what it
    // keeps unsaved gets its last try then.
    qAddPostRoutine([] { setPreferences(nullptr); });
    util::setAssetStore(std::make_shared<ResourceAssetStore>());
    if (!runStartupLoads().isEmpty()) return 2;
    // The version, notices and counter requests go nowhere.
    setHttpClient(std::make_shared<FakeHttpClient>());
    endOnSignals();
    QWidget window;
    window.resize(800, 600);
    // The build's level as the player changes it in the window.
    QSpinBox levelField(&window);
    levelField.setRange(1, 90);
    QObject::connect(&levelField, &QSpinBox::valueChanged, &window,
                     [](int level) { program::state().setLevel(level); });
    window.show();
    // The copy ends once it said "closed", not when the window goes.
    QApplication::setQuitOnLastWindowClosed(false);
    auto owned = std::make_unique<home::ManualTimers>();
    home::ManualTimers* timers = owned.get();
    bool stallEnd = false;
    std::chrono::milliseconds grace = kEndSignalGrace;
    // Connected before the page's own last save, so that the end stalls before that save.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &window, [&stallEnd, &grace] {
        if (!stallEnd) return;
        say("ending");
        // The first end signal came before the event loop was left.
        QElapsedTimer since;
        since.start();
        bool graceOver = false;
        for (;;) {
            const qint64 left = grace.count() - since.elapsed();
            if (!graceOver && left <= 0) {
                say("grace over");
                graceOver = true;
            }
            pollfd input{STDIN_FILENO, POLLIN, 0};
            const int ready = ::poll(&input, 1, graceOver ? -1 : int(left));
            char byte = 0;
            if (ready > 0 && ::read(STDIN_FILENO, &byte, 1) <= 0) break;
        }
    });
    HomePage page(&window, nullptr, std::move(owned));
    page.start();
    // After the restore, which start() put on the event loop first.
    QTimer::singleShot(0, &page,
                       [] { say("restored " + std::to_string(program::state().level())); });
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    int ticks = 0;
    bool playerActsAtTheEnd = false;
    auto* closeWatch = new CloseWatch(&window);
    std::vector<std::thread> volley;
    const auto follow = [&](const QByteArray& line) {
        if (line.startsWith("level ")) {
            program::state().setLevel(line.mid(6).toLongLong());
            say(line.toStdString());
        } else if (line.startsWith("scale ")) {
            program::state().setDmgScale(line.mid(6).toLongLong());
            say(line.toStdString());
        } else if (line == "tick") {
            timers->advance(std::chrono::seconds(15));
            say("ticked " + std::to_string(++ticks));
        } else if (line.startsWith("patience ")) {
            store->setLockPatience(line.mid(9).toInt());
            say(line.toStdString());
        } else if (line.startsWith("grace ")) {
            grace = std::chrono::milliseconds(line.mid(6).toLongLong());
            setEndSignalGraceForTests(grace);
            say(line.toStdString());
        } else if (line == "stall") {
            stallEnd = true;
            say("stall");
        } else if (line == "player") {
            levelField.setFocus();
            window.installEventFilter(closeWatch);
            playerActsAtTheEnd = true;
            say("player");
        } else if (line.startsWith("volley ")) {
            const int threads = line.mid(7).toInt();
            say("volley");
            auto ready = std::make_shared<std::latch>(threads);
            for (int n = 0; n < threads; ++n) {
                constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
                volley.emplace_back([ready, number = kEndSignals[n % 3]] {
                    // Each thread takes its own signal the moment the last one is ready.
                    ready->arrive_and_wait();
                    ::pthread_kill(::pthread_self(), number);
                });
            }
        } else if (line == "close") {
            // The window may wait to close until what it could not write yet is written.
            window.close();
            auto* closed = new QTimer(&page);
            QObject::connect(closed, &QTimer::timeout, &page, [&window, closed] {
                if (window.isVisible()) return;
                closed->stop();
                say("closed");
                QCoreApplication::quit();
            });
            closed->start(10);
        }
    };
    QObject::connect(&commands, &QSocketNotifier::activated, &page, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            commands.setEnabled(false);
            QCoreApplication::exit(1);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            follow(line);
        }
    });
    // The player at the window while the end waits: what the window system hands on from them.
    const auto playerActs = [&window, &levelField, closeWatch] {
        {
            // The field shows the build's level.
            const QSignalBlocker quiet(levelField);
            levelField.setValue(int(program::state().level()));
        }
        // Posted to the window system's window, which hands keys on to the focused control and
        // its × to the widget it shows, as it does with the window system's own.
        QWindow* handle = window.windowHandle();
        QCoreApplication::postEvent(handle,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        QCoreApplication::postEvent(
            handle, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
        QCoreApplication::postEvent(handle, new QCloseEvent);
        // Posted events are handled in order, by whichever event loop runs then: once this one
        // is, the player's were taken or swallowed, and a question the × asked is on show.
        QMetaObject::invokeMethod(
            &window,
            [&window, closeWatch] {
                bool asked = false;
                for (QWidget* shown : QApplication::topLevelWidgets()) {
                    asked = asked || (shown->isVisible() && qobject_cast<QDialog*>(shown));
                }
                say("after the player: level " + std::to_string(program::state().level()) +
                    ", window " + (window.isVisible() ? "shown" : "hidden") + ", close " +
                    (closeWatch->seen ? "reached it" : "stopped") + ", " +
                    (asked ? "asked" : "nothing asked"));
            },
            Qt::QueuedConnection);
    };
    const int code = QApplication::exec();
    // No more commands: the end of standard input is no end of the copy now.
    commands.setEnabled(false);
    for (std::thread& thread : volley) thread.join();
    if (!store->unsaved().waiting.isEmpty()) {
        say("end waits");
        // On the end's first turn of the event loop.
        if (playerActsAtTheEnd) QTimer::singleShot(0, &window, playerActs);
    }
    return finishSignalledEnd(code);
}

}  // namespace

int main(int argc, char* argv[]) {
    const QStringList args = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (args.size() == 3 && args[2] == QLatin1String("play")) {
        Application app(argc, argv);
        return play(args[1]);
    }
    QCoreApplication app(argc, argv);
    if (args.size() == 3 && args[2] == QLatin1String("hold")) return hold(args[1]);
    if (args.size() == 4 && args[2] == QLatin1String("count"))
        return count(args[1], args[3].toInt());
    if (args.size() == 5 && args[2] == QLatin1String("save")) {
        return save(args[1], args[3], args[4].toInt());
    }
    if (args.size() == 5 && args[2] == QLatin1String("delete")) {
        return remove(args[1], args[3].toULongLong(), args[4]);
    }
    std::fputs(
        "usage: preferences_copy <file> save <name> <count> | <file> hold | "
        "<file> delete <index> <text> | <file> play\n",
        stderr);
    return 2;
}
