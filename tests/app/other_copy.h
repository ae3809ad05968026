// A second copy of the program's preferences handling, run in its own process for the tests
// of two copies on one preferences file (see tests/copies/preferences_copy.cpp).
#pragma once

#include <signal.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include "app/platform/file_preferences.h"
#include "platform_test_support.h"

class OtherCopy {
  public:
    explicit OtherCopy(const QStringList& arguments) {
        process_.setProgram(QStringLiteral(SULDANE_PREFERENCES_COPY));
        process_.setArguments(arguments);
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
    void crash() {
        process_.kill();
        process_.waitForFinished();
    }
    // Sends the copy the signal `number`, as the system would.
    void signal(int number) { ::kill(pid_t(process_.processId()), number); }
    // Lets the copy end as it would, letting go of what it holds.
    void release() { process_.closeWriteChannel(); }

  private:
    QProcess process_;
    QByteArray output_;
};

// The level of the build the preferences file at `path` holds under "savedstate", as a copy
// stored it, or 0.
inline qint64 storedLevel(const QString& path) {
    const std::optional<QString> stored = FilePreferences(path).getString("savedstate");
    if (!stored) return 0;
    return QJsonDocument::fromJson(stored->toUtf8()).object().value("level").toInteger();
}
