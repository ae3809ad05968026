// Of two copies of the program, the later change of the build is kept, whichever copy writes
// last: the time of the player's change is kept beside the build, and a copy writes its build
// only over an older change, comparing under the file's lock with the file as it is then.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "app/platform/file_preferences.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/save_status.h"
#include "other_copy.h"
#include "platform_test_support.h"
#include "store_kinds.h"

namespace {

const QString kKey = QStringLiteral("savedstate");
const QString kChangedKey = QStringLiteral("savedstateChanged");

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Runs the event loop until the wall clock has passed `ms`, so that a change made after this
// has a later time than one made before.
void passMoment(qint64 ms) {
    ASSERT_TRUE(waitUntil([&] { return now() > ms; }));
}

TEST(LaterChange, AValueIsWrittenOnlyOverAnOlderChange) {
    const qint64 mine = now() - 10000;
    const struct {
        const char* name;
        std::optional<qint64> stored;  // the time stored beside the value; nothing: none
        bool written;
    } cases[] = {
        {"no time stored, as in an older file", std::nullopt, true},
        {"an older change stored", mine - 5000, true},
        {"a later change stored", mine + 5000, false},
        {"a time ahead of the clock stored", now() + 3600 * 1000, true},
    };
    for (const StoreKind& kind : kStores) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            QTemporaryDir dir;
            auto store = kind.make(dir.filePath("preferences.json"));
            ASSERT_TRUE(store->setString(kKey, QStringLiteral("theirs")));
            if (c.stored) {
                ASSERT_TRUE(store->setInt(kChangedKey, *c.stored));
            }
            EXPECT_TRUE(store->setStringIfLater(kKey, QStringLiteral("mine"), kChangedKey, mine))
                << "settled either way";
            EXPECT_TRUE(store->unsaved().empty());
            EXPECT_EQ(store->getString(kKey), c.written ? "mine" : "theirs");
            EXPECT_EQ(store->getInt(kChangedKey), c.written ? std::optional(mine) : c.stored);
        }
    }
}

// A value that could not be written at once is compared when it is written: another copy's
// later change stored meanwhile stays.
TEST(LaterChange, AValueThatWaitedOrFailedIsComparedWithTheFileWhenWritten) {
    enum class Delay { waitedForTheLock, failedAndTriedAgain };
    for (const Delay delay : {Delay::waitedForTheLock, Delay::failedAndTriedAgain}) {
        SCOPED_TRACE(int(delay));
        SaveStatus::instance().reset();
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        FilePreferences store(path);
        store.setLockWait(0);
        store.setLockPatience(60000);
        ASSERT_TRUE(store.setString(kKey, QStringLiteral("first")));
        const qint64 mine = now();
        // Past it now, so that nothing runs the event loop (and this store's tries) between
        // the lock let go and the other copy's write.
        passMoment(mine);
        if (delay == Delay::waitedForTheLock) {
            QLockFile other(path + ".lock");
            ASSERT_TRUE(other.tryLock(0));
            EXPECT_FALSE(store.setStringIfLater(kKey, QStringLiteral("mine"), kChangedKey, mine));
            ASSERT_TRUE(store.unsaved().waits(kKey));
        } else {
            FileSizeLimit full(16);
            EXPECT_FALSE(
                store.setStringIfLater(kKey, QString(4096, QLatin1Char('m')), kChangedKey, mine));
            ASSERT_TRUE(store.unsaved().contains(kKey));
            ASSERT_FALSE(store.unsaved().waits(kKey));
        }
        // Another copy stores a later change before this store's next try.
        ASSERT_TRUE(FilePreferences(path).setStringIfLater(kKey, QStringLiteral("theirs"),
                                                           kChangedKey, now()));
        if (delay == Delay::waitedForTheLock) {
            ASSERT_TRUE(waitUntil([&] { return !store.unsaved().waits(kKey); }, 60000));
        } else {
            store.writeUnsaved();
        }
        EXPECT_TRUE(store.unsaved().empty()) << "settled";
        EXPECT_EQ(FilePreferences(path).getString(kKey), QStringLiteral("theirs"));
    }
    SaveStatus::instance().reset();
}

std::unique_ptr<OtherCopy> play(const QString& path) {
    return std::make_unique<OtherCopy>(QStringList{path, QStringLiteral("play")});
}

// Has `copy` follow `command` and waits until it did.
void follow(OtherCopy& copy, const QByteArray& command, const QByteArray& done) {
    copy.send(command);
    ASSERT_TRUE(copy.waitForLine(done)) << command.toStdString();
}

void close(OtherCopy& copy) {
    follow(copy, "close", "closed");
    ASSERT_EQ(copy.finish(), 0);
}

// A changes its build, B changes its own later and writes it, A closes within its autosave
// period and writes last, then B closes with nothing new: the next start shows B's change.
TEST(LaterChange, TheLatestChangeOfTwoCopiesIsRestoredWhicheverWritesLast) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    auto copyA = play(path);
    ASSERT_TRUE(copyA->waitForLine("restored 80"));
    auto copyB = play(path);
    ASSERT_TRUE(copyB->waitForLine("restored 80"));

    follow(*copyA, "level 40", "level 40");
    passMoment(now());
    follow(*copyB, "level 70", "level 70");
    follow(*copyB, "tick", "ticked 1");
    ASSERT_EQ(storedLevel(path), 70);
    close(*copyA);
    EXPECT_EQ(storedLevel(path), 70) << "A's older change is not written over B's";
    close(*copyB);

    auto next = play(path);
    EXPECT_TRUE(next->waitForLine("restored 70"));
    close(*next);
}

// A copy whose player only moved the damage bars' scale, which the build record does not hold,
// has changed no build: it writes none over the build another copy stored.
TEST(LaterChange, ADisplayOnlyChangeWritesNoBuild) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    auto display = play(path);
    ASSERT_TRUE(display->waitForLine("restored 80"));
    auto other = play(path);
    ASSERT_TRUE(other->waitForLine("restored 80"));
    follow(*other, "level 90", "level 90");
    follow(*other, "tick", "ticked 1");
    ASSERT_EQ(storedLevel(path), 90);

    follow(*display, "scale 20", "scale 20");
    follow(*display, "tick", "ticked 1");
    follow(*display, "tick", "ticked 2");
    EXPECT_EQ(storedLevel(path), 90) << "the display copy's ticks";
    close(*other);
    close(*display);
    EXPECT_EQ(storedLevel(path), 90) << "the display copy's close";

    auto next = play(path);
    EXPECT_TRUE(next->waitForLine("restored 90"));
    close(*next);
}

// A copy whose player changes the build away and back, to the text it restored or last wrote,
// has made the latest change: it writes that build over an earlier change another copy stored
// meanwhile, although its text is one this copy restored or wrote before.
TEST(LaterChange, AChangeBackToTheBuildACopyRestoredOrWroteIsWrittenWhenItIsTheLatest) {
    struct Step {
        char copy;  // 'A' or 'B'
        const char* command;
    };
    const struct {
        const char* name;
        qint64 seed;  // the level stored before both copies start; 0: none
        std::vector<Step> steps;
        qint64 latest;
    } cases[] = {
        {"back to the build restored",
         90,
         {{'B', "level 70"}, {'B', "tick"}, {'A', "level 40"}, {'A', "level 90"}, {'A', "tick"}},
         90},
        {"back to the build last written",
         0,
         {{'A', "level 40"},
          {'A', "tick"},
          {'B', "level 70"},
          {'B', "tick"},
          {'A', "level 30"},
          {'A', "level 40"},
          {'A', "tick"}},
         40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        if (c.seed != 0) {
            auto seed = play(path);
            ASSERT_TRUE(seed->waitForLine("restored 80"));
            const QByteArray level = "level " + QByteArray::number(c.seed);
            follow(*seed, level, level);
            close(*seed);
            ASSERT_EQ(storedLevel(path), c.seed);
        }
        const QByteArray restored = "restored " + QByteArray::number(c.seed != 0 ? c.seed : 80);
        auto copyA = play(path);
        ASSERT_TRUE(copyA->waitForLine(restored));
        auto copyB = play(path);
        ASSERT_TRUE(copyB->waitForLine(restored));
        int ticksA = 0;
        int ticksB = 0;
        for (const Step& step : c.steps) {
            OtherCopy& copy = step.copy == 'A' ? *copyA : *copyB;
            const QByteArray command(step.command);
            if (command == "tick") {
                int& ticks = step.copy == 'A' ? ticksA : ticksB;
                follow(copy, command, "ticked " + QByteArray::number(++ticks));
            } else {
                // Each change is later by the clock than every change before it.
                passMoment(now());
                follow(copy, command, command);
            }
        }
        EXPECT_EQ(storedLevel(path), c.latest) << "after the last tick";
        close(*copyB);
        close(*copyA);
        EXPECT_EQ(storedLevel(path), c.latest) << "after both closed";

        auto next = play(path);
        EXPECT_TRUE(next->waitForLine("restored " + QByteArray::number(c.latest)));
        close(*next);
    }
}

}  // namespace
