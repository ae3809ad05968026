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

// Async-signal-safe: one byte through a non-blocking socket. A full socket means an end is
// waiting to be read already.
void onSignal(int number) {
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
        // The end is under way: what comes after (a shutdown sends SIGHUP after SIGTERM) is
        // left unread.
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
    for (const int number : kEndSignals) ::sigaction(number, &action, nullptr);
}

#else

void endOnSignals() {}

#endif
