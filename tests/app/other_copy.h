// A second copy of the program's preferences handling, run in its own process for the tests
// of two copies on one preferences file (see tests/copies/preferences_copy.cpp).
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <functional>

#include "app/platform/file_preferences.h"
#include "platform_test_support.h"

class OtherCopy {
  public:
    // `inChild`, when set, runs in the copy's process just before the copy starts.
    explicit OtherCopy(const QStringList& arguments, const std::function<void()>& inChild = {}) {
        process_.setProgram(QStringLiteral(SULDANE_PREFERENCES_COPY));
        process_.setArguments(arguments);
        if (inChild) process_.setChildProcessModifier(inChild);
        process_.start();
    }
    ~OtherCopy() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // Waits for the copy to print `line`; false when it ended (or time ran out) first.
    bool waitForLine(const QByteArray& line) {
        return waitUntil(
                   [&] {
                       output_ += process_.readAllStandardOutput();
                       return output_.split('\n').contains(line) ||
                              process_.state() == QProcess::NotRunning;
                   },
                   60000) &&
               output_.split('\n').contains(line);
    }
    // What the copy wrote to its standard error so far.
    QByteArray errors() {
        errors_ += process_.readAllStandardError();
        return errors_;
    }
    // Gives the copy one command line.
    void send(const QByteArray& line) { process_.write(line + '\n'); }
    // The exit code once the copy ended by itself, or -1.
    int finish() {
        // Waiting on a copy that has ended already fails; its end is what was waited for.
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(60000)) {
            return -1;
        }
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    // The signal that ended the copy, 0 when it ended by itself, or -1 when it did not end. The
    // signal is the system's own account, read before QProcess reaps the copy: QProcess tells
    // only that a signal ended it. Call it before anything runs the event loop once the copy
    // may have ended.
    int endingSignal() {
        const pid_t pid = pid_t(process_.processId());
        siginfo_t ended{};
        if (pid > 0) {
            const QDeadlineTimer deadline(60000);
            // Looked at without reaping: QProcess reaps the copy when it sees it end.
            while (::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                   ended.si_pid != pid) {
                if (deadline.hasExpired()) return -1;
                QThread::msleep(5);
            }
        }
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(60000)) {
            return -1;
        }
        if (process_.exitStatus() == QProcess::NormalExit) return 0;
        // Reaped before it could be looked at: which signal it was is not known.
        if (ended.si_pid != pid) return kUnknownSignal;
        return ended.si_status;
    }
    // What endingSignal() answers for a copy a signal ended, where the signal is not known.
    static constexpr int kUnknownSignal = -2;
    void crash() {
        process_.kill();
        process_.waitForFinished();
    }
    qint64 processId() const { return process_.processId(); }
    // Sends the copy the signal `number`, as the system would.
    void signal(int number) { ::kill(pid_t(process_.processId()), number); }
    // Lets the copy end as it would, letting go of what it holds.
    void release() { process_.closeWriteChannel(); }

  private:
    QProcess process_;
    QByteArray output_;
    QByteArray errors_;
};

// The level of the build the preferences file at `path` holds under "savedstate", as a copy
// stored it, or 0.
inline qint64 storedLevel(const QString& path) {
    const std::optional<QString> stored = FilePreferences(path).getString("savedstate");
    if (!stored) return 0;
    return QJsonDocument::fromJson(stored->toUtf8()).object().value("level").toInteger();
}
