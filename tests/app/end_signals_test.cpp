// The end the system asks for (a shutdown, a logout, `kill`, Ctrl+C): a copy of the program ends
// as a close does, its last change written and its lock let go, without asking anyone.
#include <gtest/gtest.h>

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

}  // namespace
