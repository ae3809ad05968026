// The end the system asks for (a shutdown, a logout, `kill`, Ctrl+C): a copy of the program ends
// as a close does, its last change written and its lock let go, without asking anyone.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>
#include <initializer_list>
#include <string>

#include "app/platform/file_preferences.h"
#include "other_copy.h"

namespace {

const struct {
    const char* name;
    int number;
} kEndSignals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

// The level a copy's build is changed to before the end signal comes; the saved one is 80.
constexpr qint64 kChangedLevel = 70;

// The program in a copy of its own on the preferences file at `path`, as an end signal finds it.
class PlayingCopy : public OtherCopy {
  public:
    // `inChild`, when set, runs in the copy's process just before the copy starts.
    explicit PlayingCopy(const QString& path, const std::function<void()>& inChild = {})
        : OtherCopy({path, QStringLiteral("play")}, inChild) {}
    // Waits for the saved build's restore, follows each of `commands` (each one says itself back
    // once followed), then changes the build's level to kChangedLevel, which no autosave has
    // written yet. False when the copy did not get that far.
    [[nodiscard]] bool restoreAndChange(std::initializer_list<QByteArray> commands = {}) {
        if (!waitForLine("restored 80")) return false;
        for (const QByteArray& command : commands) {
            send(command);
            if (!waitForLine(command)) return false;
        }
        const QByteArray change = "level " + QByteArray::number(kChangedLevel);
        send(change);
        return waitForLine(change);
    }
};

// A change made since the last autosave tick is written when the signal comes, and the file's
// lock is let go.
TEST(EndSignals, AChangeNotYetAutosavedIsWrittenAndTheLockLetGo) {
    for (const auto& end : kEndSignals) {
        SCOPED_TRACE(end.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        PlayingCopy copy(path);
        ASSERT_TRUE(copy.restoreAndChange());
        copy.signal(end.number);
        EXPECT_EQ(copy.finish(), 0) << "ended as a close ends";
        EXPECT_EQ(storedLevel(path), kChangedLevel);
        EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
    }
}

// The lines of `text` that mention `what`.
int linesNaming(const QByteArray& text, const QString& what) {
    int lines = 0;
    for (const QByteArray& line : text.split('\n')) lines += line.contains(what.toUtf8());
    return lines;
}

// Another copy holds the lock when the signal comes, whether or not the window was closing and
// waiting for it already: the end waits for the lock as a close does, as long as the store's
// patience lasts, and asks nothing. Let go meanwhile, the change is written and the copy ends as
// a close ends. Held beyond that, the copy says in one line on standard error that the change
// could not be saved and why, ends with a code that is not 0, and leaves the other copy's lock
// alone.
TEST(EndSignals, AnEndWaitsForAnotherCopysLockAsACloseDoes) {
    const struct {
        const char* name;
        int number;
        bool closing;  // the window was closing, waiting for the lock or asking already
        bool letGo;    // the other copy lets go within the patience
    } cases[] = {
        {"SIGTERM, let go", SIGTERM, false, true},
        {"SIGINT while closing, let go", SIGINT, true, true},
        {"SIGHUP, held", SIGHUP, false, false},
        {"SIGTERM while closing, held", SIGTERM, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        PlayingCopy copy(path);
        if (c.letGo) {
            ASSERT_TRUE(copy.restoreAndChange());
        } else {
            ASSERT_TRUE(copy.restoreAndChange({"patience 0"}));
        }
        OtherCopy holder({path, QStringLiteral("hold")});
        ASSERT_TRUE(holder.waitForLine("locked"));
        if (c.closing) {
            copy.send("close");
            // Commands are followed in order: once this one is, the close waits or asks.
            copy.send("tick");
            ASSERT_TRUE(copy.waitForLine("ticked 1"));
        }
        copy.signal(c.number);
        if (c.letGo) {
            ASSERT_TRUE(copy.waitForLine("end waits"));
            holder.release();
            EXPECT_EQ(copy.finish(), 0) << "ended as a close ends";
            EXPECT_EQ(storedLevel(path), kChangedLevel);
            EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
            EXPECT_EQ(linesNaming(copy.errors(), path), 0) << copy.errors().toStdString();
        } else {
            EXPECT_GT(copy.finish(), 0) << "ended by itself, saying it did not save";
            const QByteArray errors = copy.errors();
            EXPECT_EQ(linesNaming(errors, path), 1) << errors.toStdString();
            EXPECT_TRUE(errors.contains("Your latest changes could not be saved. " + path.toUtf8() +
                                        " could not be written because another copy of the "
                                        "program kept it locked."))
                << errors.toStdString();
            EXPECT_NE(storedLevel(path), kChangedLevel) << "not written";
            EXPECT_TRUE(QFileInfo::exists(path + ".lock")) << "the other copy's lock stays";
            holder.release();
        }
        EXPECT_EQ(holder.finish(), 0);
    }
}

// Once an end signal came, the end takes no input while it waits for another copy's lock: the
// window is gone, and a key the player presses in it or its × (which would ask about what is
// unsaved) changes nothing and asks nothing. What is written is the build as it stood when the
// signal came.
TEST(EndSignals, AnEndTakesNoInputWhileItWaits) {
    for (const auto& end : kEndSignals) {
        SCOPED_TRACE(end.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        PlayingCopy copy(path);
        // The player's keys go to the level field, which the Down key lowers by one.
        ASSERT_TRUE(copy.restoreAndChange({"player"}));
        OtherCopy holder({path, QStringLiteral("hold")});
        ASSERT_TRUE(holder.waitForLine("locked"));
        copy.signal(end.number);
        ASSERT_TRUE(copy.waitForLine("end waits"));
        EXPECT_EQ(copy.waitForLineStarting("after the player:").toStdString(),
                  "after the player: level " + std::to_string(kChangedLevel) +
                      ", window hidden, close stopped, nothing asked");
        holder.release();
        EXPECT_EQ(copy.finish(), 0) << "ended as a close ends";
        EXPECT_EQ(storedLevel(path), kChangedLevel);
        EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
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
        PlayingCopy copy(path, [number] { ::signal(number, SIG_IGN); });
        ASSERT_TRUE(copy.restoreAndChange());
        EXPECT_TRUE(ignores(copy.processId(), number));
        copy.signal(number);
        copy.send("close");
        EXPECT_TRUE(copy.waitForLine("closed")) << "ended on a signal it was started to ignore";
        EXPECT_EQ(copy.finish(), 0);
        EXPECT_EQ(storedLevel(path), kChangedLevel);
    }
}

// Senders signal twice for one end: `timeout` signals the program and then its process group a
// few milliseconds later, a session's end sends SIGTERM right after SIGHUP. Within the grace after
// the first, a second end signal of any kind is that same end: it does not cut the end short,
// which writes the change, lets go of the lock and ends as a close does.
TEST(EndSignals, TwoEndSignalsWithinTheGraceAreOneEnd) {
    const struct {
        const char* name;
        int first;
        int second;
    } cases[] = {
        {"SIGTERM twice", SIGTERM, SIGTERM},
        {"SIGHUP, then SIGTERM", SIGHUP, SIGTERM},
        {"SIGTERM, then SIGHUP", SIGTERM, SIGHUP},
        {"SIGINT, then SIGTERM", SIGINT, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        PlayingCopy copy(path);
        // A grace no busy machine outlasts between the two signals; the end stalls before its
        // last save, so that the second signal falls into it.
        ASSERT_TRUE(copy.restoreAndChange({"grace 600000", "stall"}));
        copy.signal(c.first);
        ASSERT_TRUE(copy.waitForLine("ending"));
        copy.signal(c.second);
        copy.release();
        EXPECT_EQ(copy.endingSignal(), 0) << "cut short by the second signal";
        EXPECT_EQ(copy.finish(), 0);
        EXPECT_EQ(storedLevel(path), kChangedLevel);
        EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
    }
}

// An end that stalls (a write to a disk that does not answer) is not all the player can wait
// for: once the grace after the first end signal is over, a second one of any kind ends the
// copy at once, as if it had set no handler.
TEST(EndSignals, ASecondEndSignalAfterTheGraceEndsAStalledEndAtOnce) {
    const struct {
        const char* name;
        int first;
        int second;
    } cases[] = {
        {"SIGINT twice", SIGINT, SIGINT},          {"SIGTERM twice", SIGTERM, SIGTERM},
        {"SIGHUP, then SIGTERM", SIGHUP, SIGTERM}, {"SIGTERM, then SIGINT", SIGTERM, SIGINT},
        {"SIGTERM, then SIGHUP", SIGTERM, SIGHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        PlayingCopy copy(dir.filePath("preferences.json"));
        ASSERT_TRUE(copy.restoreAndChange({"stall"}));
        copy.signal(c.first);
        ASSERT_TRUE(copy.waitForLine("ending"));
        ASSERT_TRUE(copy.waitForLine("grace over"));
        copy.signal(c.second);
        // The stall ends once nothing more comes: only a copy the signal left running gets here.
        copy.release();
        EXPECT_EQ(copy.endingSignal(), c.second);
    }
}

// A signal sent to the program goes to any of its threads that does not block it, so the end
// signals of one end may be taken on several threads at the same moment: all of them are that one
// end, whichever thread took the first. None cuts it short; it writes the change, lets go of the
// lock and ends as a close does.
TEST(EndSignals, EndSignalsTakenOnSeveralThreadsAtOnceAreOneEnd) {
    // Each round, eight threads that each take one at the same moment: the more rounds, the more
    // chances for the signals to meet.
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        PlayingCopy copy(path);
        // A grace no busy machine outlasts between the threads' signals, yet shorter than the
        // time since the machine started, so that a signal that saw the end under way before
        // the first one's time was there (a time of 0) would end the copy at once.
        ASSERT_TRUE(copy.restoreAndChange({"grace 60000"}));
        copy.send("volley 8");
        EXPECT_EQ(copy.endingSignal(), 0) << "cut short by a signal of the same end";
        EXPECT_EQ(copy.finish(), 0);
        EXPECT_EQ(storedLevel(path), kChangedLevel);
        EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
    }
}

}  // namespace
