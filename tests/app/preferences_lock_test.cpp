// The preferences file's lock between copies: a running copy's lock is never taken, a lock no
// copy holds is, and two copies never write at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include "app/platform/file_preferences.h"
#include "app/platform/preferences_lock.h"
#include "app/platform/save_status.h"
#include "app/platform/saved_builds_store.h"
#include "lock_file_support.h"
#include "other_copy.h"
#include "platform_test_support.h"

namespace {

using preferences_lock::Look;

// QLockFile's stale time, which the store leaves as it is.
constexpr qint64 kStaleMs = 30000;

ino_t inodeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `hook` while a look holds a lock file's flock, for the test's lifetime.
class ScopedFlockHook {
  public:
    explicit ScopedFlockHook(std::function<void()> hook) {
        preferences_lock::setFlockHookForTests(std::move(hook));
    }
    ~ScopedFlockHook() { preferences_lock::setFlockHookForTests({}); }
};

// A copy makes its lock file, flocks it a moment later and then writes its id, going on without
// its flock when that fails, as QLockFile does. A look that falls between the making and the
// flocking must leave the copy its flock, and no later look may take the lock it holds.
TEST(PreferencesLock, ALookBetweenACopysMakingAndLockingOfItsFileLeavesItTheLock) {
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("preferences.json.lock"));
    const QByteArray name = QFile::encodeName(lock);
    const int holder = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(holder, 0);
    bool holderLocked = false;
    bool lockedDuringALook = false;
    // The holder comes to flock its file exactly while a look holds that file's flock.
    ScopedFlockHook whileLooking([&] {
        if (lockedDuringALook) return;
        lockedDuringALook = true;
        holderLocked = ::flock(holder, LOCK_EX | LOCK_NB) == 0;
    });

    EXPECT_EQ(preferences_lock::lookAtLock(lock, kStaleMs), Look::held);
    if (!lockedDuringALook) holderLocked = ::flock(holder, LOCK_EX | LOCK_NB) == 0;
    EXPECT_TRUE(holderLocked) << "a look took the flock of a copy about to lock its file";
    const QByteArray id = lockOf(QCoreApplication::applicationPid(), "app_tests");
    ASSERT_EQ(::write(holder, id.constData(), size_t(id.size())), ssize_t(id.size()));

    // Whatever became of its flock, the running copy's lock stays its own.
    int unlinkError = -1;
    EXPECT_EQ(preferences_lock::lookAtLock(lock, kStaleMs, &unlinkError), Look::held);
    EXPECT_EQ(unlinkError, -1);
    EXPECT_TRUE(QFileInfo::exists(lock));
    ::close(holder);
}

// What a look makes of lock files a copy could leave, by their id and their time. A running
// process whose program is not the one the id names has the pid of a copy that ended, used
// again; a time ahead of the clock (another machine's, on a network file system) is never old.
TEST(PreferencesLock, ALookTellsAStaleLockByItsIdAndItsTime) {
    QTemporaryDir dir;
    // A running program called as the program is, whose file was replaced since it started
    // (an update), and one of another name.
    const QString program = dir.filePath(QStringLiteral("suldane"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QProcess suldane;
    suldane.start(program, {QStringLiteral("600")});
    ASSERT_TRUE(suldane.waitForStarted());
    ASSERT_TRUE(QFile::remove(program));
    QProcess sleep;
    sleep.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(sleep.waitForStarted());
    const QByteArray otherHost =
        "\nsuldane\nanother-" + QSysInfo::machineHostName().toUtf8() + '\n';
    const struct {
        const char* name;
        QByteArray content;
        int secondsAgo;
        Look look;
    } cases[] = {
        {"a running process of the id's name", lockOf(suldane.processId()), 5, Look::held},
        {"a running process named in the id by its program's name",
         lockOf(sleep.processId(), "/usr/bin/sleep"), 5, Look::held},
        {"a running process of another name", lockOf(sleep.processId()), 5, Look::stale},
        // With no name to compare, only a process of this program can be the copy that wrote it.
        {"a running process of another program, no name in the id", lockOf(sleep.processId(), ""),
         5, Look::stale},
        {"a running process of this program, no name in the id",
         lockOf(QCoreApplication::applicationPid(), ""), 5, Look::held},
        {"no id, an hour old", {}, 3600, Look::stale},
        {"no id, an hour ahead of the clock", {}, -3600, Look::held},
        {"another host's, an hour old", QByteArray::number(endedPid()) + otherHost, 3600,
         Look::stale},
        {"another host's, an hour ahead of the clock", QByteArray::number(endedPid()) + otherHost,
         -3600, Look::held},
    };
    const QString lock = dir.filePath(QStringLiteral("preferences.json.lock"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLockFile(lock, c.content, c.secondsAgo);
        int unlinkError = -1;
        EXPECT_EQ(preferences_lock::lookAtLock(lock, kStaleMs, &unlinkError), c.look);
        EXPECT_EQ(QFileInfo::exists(lock), c.look == Look::held);
        EXPECT_EQ(unlinkError, c.look == Look::held ? -1 : 0);
    }
    suldane.kill();
    sleep.kill();
    EXPECT_TRUE(suldane.waitForFinished());
    EXPECT_TRUE(sleep.waitForFinished());
}

class PreferencesLockStore : public ::testing::Test {
  protected:
    QString path() const { return dir.filePath(QStringLiteral("config/preferences.json")); }
    QTemporaryDir dir;
};

// The lock of a copy that is running is never taken over, whatever its flock says, while its id
// names the running process: only once the process has ended.
TEST_F(PreferencesLockStore, ALockWhoseIdNamesARunningProcessIsHeldWithOrWithoutItsFlock) {
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(running.waitForStarted());
    // QLockFile's own look takes a process of another name for one that reused the pid.
    const QByteArray id = lockOf(running.processId(), "sleep");
    const QString lock = lockPathOf(path());
    FilePreferences store(path());
    ASSERT_TRUE(store.setInt("theme", 0));
    store.setLockWait(100);
    store.setLockPatience(0);
    for (const bool flocked : {false, true}) {
        SCOPED_TRACE(flocked ? "flocked" : "not flocked");
        SaveStatus::instance().reset();
        makeLockFile(lock, id, 5);
        const int held = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        if (flocked) {
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        const ino_t inode = inodeOf(lock);

        EXPECT_FALSE(store.setInt("theme", 1));
        EXPECT_TRUE(waitUntil([&] { return store.unsaved().waiting.isEmpty(); }, 60000));
        ASSERT_TRUE(store.lastFailure());
        EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::busy);
        EXPECT_EQ(inodeOf(lock), inode);
        EXPECT_EQ(contentOf(lock), id);
        EXPECT_EQ(FilePreferences(path()).getInt("theme"), 0);
        ::close(held);
    }
    running.kill();
    ASSERT_TRUE(running.waitForFinished());
    EXPECT_TRUE(store.setInt("theme", 2));
    EXPECT_FALSE(store.lastFailure());
    EXPECT_EQ(FilePreferences(path()).getInt("theme"), 2);
    EXPECT_FALSE(QFileInfo::exists(lock));
}

// A lock whose id this host cannot check (none, or another host's) and whose time is ahead of
// the clock (another machine's clock, on a network file system) is never old for the store as a
// whole, whatever QLockFile's own look would make of it: a Save Build and a value set fail
// without touching it, and tell the player what holds them and where.
TEST_F(PreferencesLockStore, ALockDatedAheadOfTheClockHoldsEveryWriteAndIsNamed) {
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"no id", {}},
        {"another host's id", QByteArray::number(endedPid()) + "\nsuldane\nanother-" +
                                  QSysInfo::machineHostName().toUtf8() + '\n'},
    };
    const QString lock = lockPathOf(path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FilePreferences(path()).setInt("theme", 1));
        makeLockFile(lock, c.content, -3600);
        const ino_t inode = inodeOf(lock);
        {
            FilePreferences store(path());
            store.setLockWait(100);
            store.setLockPatience(0);
            EXPECT_EQ(saved_builds::save(store, R"({"level":90})"),
                      saved_builds::SaveResult::failed);
            ASSERT_TRUE(store.lastFailure());
            EXPECT_EQ(writeFailureText(*store.lastFailure()),
                      path() + " could not be written because its lock file " + lock +
                          " is dated ahead of the clock.");
            EXPECT_FALSE(store.setInt("theme", 2));
            EXPECT_TRUE(waitUntil([&] { return store.unsaved().waiting.isEmpty(); }, 60000));
            ASSERT_TRUE(store.lastFailure());
            EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::lockAhead);
            store.dropUnsaved();
        }
        EXPECT_EQ(inodeOf(lock), inode);
        EXPECT_EQ(contentOf(lock), c.content);
        EXPECT_FALSE(FilePreferences(path()).contains("items"));
        EXPECT_EQ(FilePreferences(path()).getInt("theme"), 1);
        ASSERT_TRUE(QFile::remove(lock));
    }
    SaveStatus::instance().reset();
}

// Two copies that each add one to a counter in the file, round after round, lose no addition:
// the one holding the lock is never joined by the other.
TEST_F(PreferencesLockStore, TwoCopiesCountingUnderTheLockLoseNoIncrement) {
    constexpr int kRounds = 400;
    ASSERT_TRUE(FilePreferences(path()).setStringList("counter", {QStringLiteral("0")}));
    const QStringList arguments{path(), QStringLiteral("count"), QString::number(kRounds)};
    OtherCopy first(arguments);
    OtherCopy second(arguments);
    const QByteArray done = "counted " + QByteArray::number(kRounds);
    EXPECT_TRUE(first.waitForLine(done));
    EXPECT_TRUE(second.waitForLine(done));
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(second.finish(), 0);
    EXPECT_EQ(FilePreferences(path()).getStringList("counter"),
              QStringList{QString::number(2 * kRounds)});
}

}  // namespace
