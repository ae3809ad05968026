// The end the system asks for (a shutdown, a logout, `kill`, Ctrl+C): a copy of the program ends
// as a close does, its last change written and its lock let go, without asking anyone.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>

#include "app/platform/file_preferences.h"
#include "other_copy.h"

namespace {

const struct {
    const char* name;
    int number;
} kEndSignals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

// A change made since the last autosave tick is written when the signal comes, and the file's
// lock is let go.
TEST(EndSignals, AChangeNotYetAutosavedIsWrittenAndTheLockLetGo) {
    for (const auto& end : kEndSignals) {
        SCOPED_TRACE(end.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        OtherCopy copy({path, QStringLiteral("play")});
        ASSERT_TRUE(copy.waitForLine("restored 80"));
        copy.send("level 70");
        ASSERT_TRUE(copy.waitForLine("level 70"));
        copy.signal(end.number);
        EXPECT_EQ(copy.finish(), 0) << "ended as a close ends";
        EXPECT_EQ(storedLevel(path), 70);
        EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
    }
}

// The close waits for another copy's lock when the signal comes: the copy ends all the same,
// rather than waiting for the lock or for a question nobody is there to answer, and leaves the
// other copy's lock alone.
TEST(EndSignals, ACloseThatWaitsForAnotherCopysLockDoesNotHoldTheEnd) {
    for (const auto& end : kEndSignals) {
        SCOPED_TRACE(end.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        OtherCopy copy({path, QStringLiteral("play")});
        ASSERT_TRUE(copy.waitForLine("restored 80"));
        OtherCopy holder({path, QStringLiteral("hold")});
        ASSERT_TRUE(holder.waitForLine("locked"));
        copy.send("level 70");
        ASSERT_TRUE(copy.waitForLine("level 70"));
        copy.send("close");
        // Commands are followed in order: once this one is, the close waits.
        copy.send("tick");
        ASSERT_TRUE(copy.waitForLine("ticked 1"));
        copy.signal(end.number);
        EXPECT_EQ(copy.finish(), 0) << "ended as a close ends";
        EXPECT_TRUE(QFileInfo::exists(path + ".lock")) << "the other copy's lock stays";
        holder.release();
        EXPECT_EQ(holder.finish(), 0);
    }
}

// Whether the process `pid` ignores the signal `number`, as the system has it.
bool ignores(qint64 pid, int number) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigIgn:")) {
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (number - 1)) & 1;
        }
    }
    return false;
}

// Started with a signal ignored, as `nohup` starts a program for SIGHUP and a shell without job
// control starts a background job for SIGINT, a copy keeps running when that signal comes, and
// ends only when it is closed.
TEST(EndSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    for (const auto& end : kEndSignals) {
        SCOPED_TRACE(end.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        const int number = end.number;
        OtherCopy copy({path, QStringLiteral("play")}, [number] { ::signal(number, SIG_IGN); });
        ASSERT_TRUE(copy.waitForLine("restored 80"));
        EXPECT_TRUE(ignores(copy.processId(), number));
        copy.signal(number);
        copy.send("level 70");
        EXPECT_TRUE(copy.waitForLine("level 70"));
        copy.send("close");
        EXPECT_TRUE(copy.waitForLine("closed")) << "ended on a signal it was started to ignore";
        EXPECT_EQ(copy.finish(), 0);
        EXPECT_EQ(storedLevel(path), 70);
    }
}

// An end that stalls (a write to a disk that does not answer) is not all the player can wait
// for: a second Ctrl+C or SIGTERM ends the copy at once, as if it had set no handler. A SIGHUP
// after the first signal asks nothing new: a session's end sends it right after its SIGTERM.
TEST(EndSignals, ASecondEndSignalEndsAStalledEndAtOnce) {
    const struct {
        const char* name;
        int first;
        int second;
        int killedBy;  // 0: the end goes on
    } cases[] = {
        {"SIGINT twice", SIGINT, SIGINT, SIGINT},
        {"SIGTERM twice", SIGTERM, SIGTERM, SIGTERM},
        {"SIGHUP, then SIGTERM", SIGHUP, SIGTERM, SIGTERM},
        {"SIGTERM, then SIGINT", SIGTERM, SIGINT, SIGINT},
        {"SIGTERM, then SIGHUP", SIGTERM, SIGHUP, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        OtherCopy copy({dir.filePath("preferences.json"), QStringLiteral("play")});
        ASSERT_TRUE(copy.waitForLine("restored 80"));
        copy.send("stall");
        ASSERT_TRUE(copy.waitForLine("stall"));
        copy.signal(c.first);
        ASSERT_TRUE(copy.waitForLine("ending"));
        copy.signal(c.second);
        // The stall ends once nothing more comes: only a copy the signal left running gets here.
        copy.release();
        EXPECT_EQ(copy.endingSignal(), c.killedBy);
    }
}

}  // namespace
