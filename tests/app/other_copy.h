// A second copy of the program's preferences handling, run in its own process for the tests
// of two copies on one preferences file (see tests/copies/preferences_copy.cpp).
#pragma once

#include <signal.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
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
    // Waits for the copy to print a line that starts with `start`, and returns the first such
    // line; empty when the copy ended (or time ran out) first.
    QByteArray waitForLineStarting(const QByteArray& start) {
        const auto found = [&] {
            for (const QByteArray& line : output_.split('\n')) {
                if (line.startsWith(start)) return line;
            }
            return QByteArray();
        };
        waitUntil(
            [&] {
                output_ += process_.readAllStandardOutput();
                return !found().isEmpty() || process_.state() == QProcess::NotRunning;
            },
            60000);
        return found();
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
    // The signal that ended the copy, 0 when it ended by itself, or -1 when it did not end.
    // Qt 6's QProcess keeps the signal that ended a process as its exit code: where exitStatus()
    // is CrashExit, exitCode() is the signal's number (the system's WTERMSIG), not a code.
    int endingSignal() {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(60000)) {
            return -1;
        }
        return process_.exitStatus() == QProcess::NormalExit ? 0 : process_.exitCode();
    }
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
