#include "app/platform/end_signals.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <string>

#include "app/l10n/localization.h"
#include "app/platform/preferences.h"
#include "app/platform/save_status.h"
#include "app/widgets/app_wide_filter.h"
#include "core/logging.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#endif

namespace {

// Set once an end signal ended the event loop: the end goes on after it.
bool endedOnSignal = false;

}  // namespace

#ifdef Q_OS_UNIX

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The end the handler writes to and the event loop reads from. Kept open for as long as the
// process runs: a signal may come while the program is ending, after the event loop is gone.
int signalPipe[2] = {-1, -1};

// When the first end signal came, on the monotonic clock, or 0 while none came: the end is under
// way once it is set. Set in one step by the handler that takes the first end signal, so that
// another taken at the same moment on another thread either is that first one or sees its time.
// Read and written by the handler, hence lock-free atomics, as is the grace after the first.
std::atomic<std::int64_t> endingSinceNs{0};
std::atomic<std::int64_t> graceNs{std::chrono::nanoseconds(kEndSignalGrace).count()};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "used in a signal handler");

// Over the whole application once the end has begun: what the player does (a key, a click, a
// wheel, a touch, a pen, the × of a window) is swallowed before any window or control sees it,
// whichever way it comes, the window system's queue or an event posted or sent in the program.
// So nothing more is changed and no close asks a question of a player who may be gone.
class EndTakesNoInput : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::InputMethod:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::NonClientAreaMouseMove:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel:
            case QEvent::TabletPress:
            case QEvent::TabletMove:
            case QEvent::TabletRelease:
            case QEvent::NativeGesture:
            case QEvent::ContextMenu:
                return true;
            case QEvent::Close:
                // The × of a window, which would ask about what is unsaved: it comes to the
                // window system's window and then to the widget that is the window.
                return watched->isWindowType() ||
                       (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow());
            default:
                return false;
        }
    }
};

// The end has begun: the player's windows go and what the player does from then on is not
// taken, so that nothing more is changed in them and no question is asked of a player who may be
// gone.
void stopTakingInput() {
    AppWideFilter<EndTakesNoInput>::install();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->hide();
    }
}

// Async-signal-safe, as clock_gettime is.
std::int64_t monotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Async-signal-safe: one byte through a non-blocking socket. A full socket means an end is
// waiting to be read already.
void onSignal(int number) {
    const int savedErrno = errno;
    const std::int64_t now = monotonicNs();
    std::int64_t since = 0;
    // Never 0, which is no end yet.
    if (!endingSinceNs.compare_exchange_strong(since, std::max<std::int64_t>(now, 1))) {
        // The same end sent again: the end goes on. A signal taken on another thread may have
        // read the clock before the first one's handler did.
        if (now - since < graceNs.load()) {
            errno = savedErrno;
            return;
        }
        // Asked again while the end is under way (an end that stalls on a slow disk, say): the
        // player wants out now, as the signal's default has it.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(number, &byDefault, nullptr);
        // Delivered once this handler returns, with the signal unblocked again.
        ::raise(number);
        errno = savedErrno;
        return;
    }
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void endOnSignals() {
    if (signalPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        logging::logger().error("cannot watch for the end signals: " +
                                std::string(std::strerror(errno)));
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        char byte = 0;
        const ssize_t got = ::read(signalPipe[0], &byte, 1);
        if (got != 1) return;
        // The end is under way: a signal that comes after it ends the program from the
        // handler, or is the same end sent again.
        notifier->setEnabled(false);
        endedOnSignal = true;
        logging::logger().info("ending on signal " + std::to_string(int(byte)));
        stopTakingInput();
        // Not quit(), which asks every window to close: a window may wait for a question.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    // On the thread that takes one, the end signals wait while its handler runs. Another thread
    // may take one at the same moment: the first one's time is marked in one step for that.
    sigemptyset(&action.sa_mask);
    for (const int number : kEndSignals) sigaddset(&action.sa_mask, number);
    // A write or a wait the signal falls into goes on.
    action.sa_flags = SA_RESTART;
    for (const int number : kEndSignals) {
        // A signal ignored when the program started stays ignored: that is how `nohup` and a
        // shell's background job keep a program running once its terminal is gone.
        struct sigaction before {};
        if (::sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(number, &action, nullptr);
    }
}

void setEndSignalGraceForTests(std::chrono::milliseconds grace) {
    graceNs.store(std::chrono::nanoseconds(grace).count());
}

#else

void endOnSignals() {}

void setEndSignalGraceForTests(std::chrono::milliseconds) {}

#endif

int finishSignalledEnd(int code) {
    if (!endedOnSignal) return code;
    Preferences& store = preferences();
    // As at a close: values that failed get one more try, and a lock another copy holds is
    // waited for as long as any write waits for it.
    store.writeUnsaved();
    if (!store.unsaved().waiting.isEmpty()) {
        logging::logger().info("the end waits for another copy to let go of the preferences");
        QEventLoop wait;
        QObject::connect(&store, &Preferences::unsavedChanged, &wait, [&store, &wait] {
            if (store.unsaved().waiting.isEmpty()) wait.quit();
        });
        // The windows are gone and the player's input is swallowed as it comes; what the window
        // system still hands on is not even read, so that what is written is what the player had
        // when the end began.
        if (!store.unsaved().waiting.isEmpty()) wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (store.unsaved().empty()) return code;
    // Nobody may be left to see a window: the terminal or the session's log hears it.
    QString line = l10n::t("Your latest changes could not be saved.");
    if (const std::optional<WriteFailure> failure = currentWriteFailure()) {
        line += QLatin1Char(' ') + writeFailureText(*failure);
    }
    // One line, whatever a path holds.
    line = QCoreApplication::applicationName() + QStringLiteral(": ") +
           line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    return code != 0 ? code : 1;
}
