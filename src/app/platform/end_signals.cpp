#include "app/platform/end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <string>

#include "core/logging.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#endif

#ifdef Q_OS_UNIX

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The end the handler writes to and the event loop reads from. Kept open for as long as the
// process runs: a signal may come while the program is ending, after the event loop is gone.
int signalPipe[2] = {-1, -1};

// Set by the first end signal: the end is under way from then on.
volatile sig_atomic_t ending = 0;

// Async-signal-safe: one byte through a non-blocking socket. A full socket means an end is
// waiting to be read already.
void onSignal(int number) {
    // Asked again while the end is under way (an end that stalls on a slow disk, say): the
    // player wants out now, as the signal's default has it. A SIGHUP then is no asking again:
    // a session's end sends it right after its SIGTERM.
    if (ending && number != SIGHUP) {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(number, &byDefault, nullptr);
        // Delivered once this handler returns, with the signal unblocked again.
        ::raise(number);
        return;
    }
    ending = 1;
    const int savedErrno = errno;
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
        // handler, or is no asking again.
        notifier->setEnabled(false);
        logging::logger().info("ending on signal " + std::to_string(int(byte)));
        // Not quit(), which asks every window to close: a window may wait for a question.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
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

#else

void endOnSignals() {}

#endif
