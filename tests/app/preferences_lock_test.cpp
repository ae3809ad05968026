// The preferences file's lock between copies: a running copy's lock is never taken, a lock no
// copy holds is, and two copies never write at once; what holds a lock is told, in the log
// once and to the player on the home page.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/panels/footer_panel.h"
#include "app/platform/file_preferences.h"
#include "app/platform/preferences_lock.h"
#include "app/platform/save_status.h"
#include "app/platform/saved_builds_store.h"
#include "home_page_fixture.h"
#include "lock_file_support.h"
#include "other_copy.h"
#include "permission_test_support.h"
#include "platform_test_support.h"

using namespace std::chrono_literals;

namespace {

using home_page_test::kKey;
using home_page_test::kSavingBeforeClose;
using home_page_test::ScopedStore;
using home_page_test::storedLevel;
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

TEST_F(PreferencesLockStore, ACopyThatCrashedDoesNotLockTheFileForEver) {
    FilePreferences store(path());
    ASSERT_TRUE(store.setInt("theme", 1));
    store.setLockWait(0);
    SaveStatus::instance().reset();
    OtherCopy holder({path(), QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForLine("locked"));

    // While a live copy writes, this one's value waits, and nothing is told of a failure.
    EXPECT_FALSE(store.setInt("theme", 2));
    EXPECT_TRUE(!store.unsaved().waiting.isEmpty());
    EXPECT_FALSE(store.lastFailure());
    EXPECT_EQ(FilePreferences(path()).getInt("theme"), 1);

    // A copy that died holding the lock leaves it behind, but no longer in force: the value
    // that waited is written, and a later write does not wait.
    holder.crash();
    ASSERT_TRUE(QFileInfo::exists(path() + ".lock"));
    EXPECT_TRUE(waitUntil([&] { return store.unsaved().waiting.isEmpty(); }));
    EXPECT_EQ(FilePreferences(path()).getInt("theme"), 2);
    EXPECT_FALSE(store.lastFailure());
    EXPECT_TRUE(store.setInt("theme", 3));
    EXPECT_EQ(FilePreferences(path()).getInt("theme"), 3);
    EXPECT_FALSE(QFileInfo::exists(path() + ".lock"));
}

// A lock left by no running copy is taken over at once: the write neither waits (the store may
// not wait at all here) nor blames another copy. A lock with no id is a copy's that has just made
// it only until QLockFile's stale time is over.
TEST_F(PreferencesLockStore, ALockNoRunningCopyHoldsIsTakenOverAtOnce) {
    const struct {
        const char* name;
        QByteArray content;
        int secondsAgo;
    } cases[] = {
        {"empty, as a copy killed before it wrote its id leaves it", {}, 3600},
        {"no id to read", "not a lock\n", 3600},
        {"of a process that has ended", lockOf(endedPid()), 5},
        // As a copy that ended leaves it when its pid is another program's now.
        {"of a running process of another name that keeps no lock on it",
         lockOf(QCoreApplication::applicationPid()), 5},
    };
    FilePreferences store(path());
    ASSERT_TRUE(store.setInt("theme", 0));
    store.setLockWait(0);
    store.setLockPatience(0);
    int theme = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStatus::instance().reset();
        makeLockFile(path() + ".lock", c.content, c.secondsAgo);
        EXPECT_TRUE(store.setInt("theme", ++theme));
        EXPECT_FALSE(!store.unsaved().waiting.isEmpty());
        EXPECT_FALSE(store.lastFailure());
        EXPECT_FALSE(SaveStatus::instance().failure());
        EXPECT_EQ(FilePreferences(path()).getInt("theme"), theme);
        EXPECT_FALSE(QFileInfo::exists(path() + ".lock"));
    }
}

// A copy on another machine that shares the folder cannot be seen: its lock is waited for, as long
// as the store's patience lasts, and left alone until it is older than QLockFile's stale time,
// when QLockFile itself would remove it.
TEST_F(PreferencesLockStore, ALockOfAnotherHostIsHeldUntilItIsOlderThanTheStaleTime) {
    const QByteArray content = QByteArray::number(endedPid()) + "\nsuldane\nanother-" +
                               QSysInfo::machineHostName().toUtf8() + '\n';
    FilePreferences store(path());
    ASSERT_TRUE(store.setInt("theme", 1));
    store.setLockWait(100);
    store.setLockPatience(0);
    SaveStatus::instance().reset();
    makeLockFile(path() + ".lock", content, 5);
    EXPECT_FALSE(store.setInt("theme", 2));
    EXPECT_TRUE(waitUntil([&] { return store.unsaved().waiting.isEmpty(); }, 60000));
    ASSERT_TRUE(store.lastFailure());
    EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::busy);
    EXPECT_EQ(contentOf(path() + ".lock"), content);
    EXPECT_EQ(FilePreferences(path()).getInt("theme"), 1);

    age(path() + ".lock", 3600);
    EXPECT_TRUE(store.setInt("theme", 3));
    EXPECT_FALSE(store.lastFailure());
    EXPECT_EQ(FilePreferences(path()).getInt("theme"), 3);
    EXPECT_FALSE(QFileInfo::exists(path() + ".lock"));
}

// A running copy keeps its lock however long its write takes (a slow disk), beyond a moment and
// beyond QLockFile's own stale time: its lock is waited for and never taken over.
TEST_F(PreferencesLockStore, ALiveCopysLockIsNeverTakenOverHoweverOldItIs) {
    const struct {
        const char* name;
        int secondsAgo;
    } cases[] = {{"older than a moment", 5}, {"older than QLockFile's stale time", 3600}};
    FilePreferences store(path());
    ASSERT_TRUE(store.setInt("theme", 0));
    int theme = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStatus::instance().reset();
        OtherCopy holder({path(), QStringLiteral("hold")});
        ASSERT_TRUE(holder.waitForLine("locked"));
        const QString lock = path() + ".lock";
        age(lock, c.secondsAgo);
        const QByteArray held = contentOf(lock);
        const ino_t lockInode = inodeOf(lock);
        ASSERT_FALSE(held.isEmpty());

        store.setLockWait(100);
        store.setLockPatience(0);
        EXPECT_FALSE(store.setInt("theme", theme + 1));
        EXPECT_TRUE(waitUntil([&] { return store.unsaved().waiting.isEmpty(); }, 60000));
        ASSERT_TRUE(store.lastFailure());
        EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::busy);
        EXPECT_EQ(inodeOf(lock), lockInode);
        EXPECT_EQ(contentOf(lock), held);
        EXPECT_EQ(FilePreferences(path()).getInt("theme"), theme);

        holder.release();
        EXPECT_EQ(holder.finish(), 0);
        EXPECT_TRUE(store.setInt("theme", ++theme));
        EXPECT_EQ(FilePreferences(path()).getInt("theme"), theme);
    }
}

// A live copy's lock is waited for on the event loop: the window's timers keep running, the
// values wait (a later one of the same key replacing the earlier) and are written once the copy
// lets go; a list update, which needs an answer at once, is refused as busy.
TEST_F(PreferencesLockStore, ALiveCopysLockIsWaitedForWithoutStoppingTheEventLoop) {
    FilePreferences store(path());
    ASSERT_TRUE(store.setInt("theme", 1));
    ASSERT_TRUE(store.setString("uid", QStringLiteral("800000001")));
    store.setLockWait(0);
    SaveStatus::instance().reset();
    OtherCopy holder({path(), QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForLine("locked"));

    EXPECT_FALSE(store.setInt("theme", 2));
    EXPECT_FALSE(store.setString("uid", QStringLiteral("800000002")));
    EXPECT_FALSE(store.remove("uid"));
    EXPECT_TRUE(store.setInt("theme", 1)) << "the file holds it: the waiting 2 is dropped";
    EXPECT_FALSE(store.setInt("server", 3));
    EXPECT_TRUE(!store.unsaved().waiting.isEmpty());
    EXPECT_EQ(store.updateStringList("items", [](const auto&, bool) { return QStringList{"a"}; }),
              UpdateResult::failed);
    ASSERT_TRUE(store.lastFailure());
    EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::busy);

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    EXPECT_TRUE(waitUntil([&] { return ticks >= 20; }));
    EXPECT_TRUE(!store.unsaved().waiting.isEmpty());
    EXPECT_EQ(FilePreferences(path()).getString("uid"), QStringLiteral("800000001"));

    holder.release();
    EXPECT_TRUE(waitUntil([&] { return store.unsaved().waiting.isEmpty(); }));
    EXPECT_EQ(holder.finish(), 0);
    FilePreferences reopened(path());
    EXPECT_EQ(reopened.getInt("theme"), 1);
    EXPECT_FALSE(reopened.contains("uid"));
    EXPECT_EQ(reopened.getInt("server"), 3);
    EXPECT_FALSE(reopened.contains("items"));
    EXPECT_FALSE(store.lastFailure());
    EXPECT_FALSE(SaveStatus::instance().failure()) << "the waiting write told its success";
}

// Another copy may take the lock while this one's failure or recovery is told (and drawn).
TEST_F(PreferencesLockStore, TheSaveStatusIsToldOnlyOnceTheLockIsLetGo) {
    FilePreferences store(path());
    QDir().mkpath(path());  // a folder in the file's place fails the write after the lock is taken
    SaveStatus::instance().reset();
    std::vector<bool> lockFree;
    const auto note = [&] { lockFree.push_back(!QFileInfo::exists(path() + ".lock")); };
    const QMetaObject::Connection failing =
        QObject::connect(&SaveStatus::instance(), &SaveStatus::failingStarted, note);
    const QMetaObject::Connection recovered =
        QObject::connect(&SaveStatus::instance(), &SaveStatus::recovered, note);
    EXPECT_FALSE(store.setInt("theme", 1));
    ASSERT_TRUE(QDir(path()).removeRecursively());
    EXPECT_TRUE(store.setInt("theme", 1));
    QObject::disconnect(failing);
    QObject::disconnect(recovered);
    EXPECT_EQ(lockFree, std::vector<bool>({true, true}));
}

// Removes `path` as root once this process has ended, for a process that runs as root and is
// about to become another user: what a case left that only root may remove goes with it.
void removeAsRootOnceEnded(const QString& path) {
    int ends[2];
    if (::geteuid() != 0 || ::pipe2(ends, O_CLOEXEC) != 0) return;
    const QByteArray name = QFile::encodeName(path);
    const pid_t remover = ::fork();
    if (remover == 0) {
        // Holds nothing of the test's but the pipe, whose end it waits for.
        ::dup2(ends[0], STDIN_FILENO);
        const int none = ::open("/dev/null", O_RDWR);
        ::dup2(none, STDOUT_FILENO);
        ::dup2(none, STDERR_FILENO);
        ::closefrom(STDERR_FILENO + 1);
        char byte = 0;
        ssize_t got = 0;
        do {
            got = ::read(STDIN_FILENO, &byte, 1);
        } while (got > 0 || (got < 0 && errno == EINTR));
        ::execl("/bin/rm", "rm", "-rf", "--", name.constData(), static_cast<char*>(nullptr));
        ::_exit(1);
    }
    // The write end stays open, unused, until this process ends.
    ::close(ends[0]);
}

// A stale lock is taken over whoever owns its file, wherever the user may remove it: only a
// folder that takes no changes from the user keeps it, and that is told. One the user cannot even
// open is taken over only once it is older than QLockFile's stale time, never while its time is
// ahead of the clock. Files of another owner are made by root, before the test becomes `nobody`.
TEST_F(PreferencesLockStore, AStaleLockIsTakenOverWhereverTheUserMayRemoveIt) {
    const bool root = ::geteuid() == 0;
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_TRUE(!root || nobody != nullptr);
    const uid_t user = root ? nobody->pw_uid : ::geteuid();
    const gid_t group = root ? nobody->pw_gid : ::getegid();
    enum class Outcome { takenOver, held, stray };
    const auto own = [](const QString& path, uid_t owner, gid_t group) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0);
    };
    const auto mode = [](const QString& path, mode_t bits) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), bits), 0);
    };
    const struct {
        const char* name;
        bool othersFile;  // needs a file of another owner, which only root can make
        // Makes the case's lock in its empty folder, both root's until made the user's.
        std::function<void(const QString& folder, const QString& lock)> make;
        Outcome outcome;
    } cases[] = {
        {"another owner's lock of an ended process in the user's folder", true,
         [&](const QString& folder, const QString& lock) {
             own(folder, user, group);
             makeLockFile(lock, lockOf(endedPid()), 5);
             mode(lock, 0644);
         },
         Outcome::takenOver},
        {"the user's read-only lock of an ended process", false,
         [&](const QString& folder, const QString& lock) {
             own(folder, user, group);
             makeLockFile(lock, lockOf(endedPid()), 5);
             own(lock, user, group);
             mode(lock, 0400);
         },
         Outcome::takenOver},
        {"another owner's lock the user cannot open, older than QLockFile's stale time", true,
         [&](const QString& folder, const QString& lock) {
             own(folder, user, group);
             makeLockFile(lock, lockOf(endedPid()), 3600);
             mode(lock, 0600);
         },
         Outcome::takenOver},
        // Kept a moment old until the child has answered, however long it takes to look.
        {"another owner's lock the user cannot open, made a moment ago", true,
         [&](const QString& folder, const QString& lock) {
             own(folder, user, group);
             makeLockFile(lock, lockOf(endedPid()), 5);
             mode(lock, 0600);
         },
         Outcome::held},
        {"a stale lock in a folder the user may not change", false,
         [&](const QString& folder, const QString& lock) {
             makeLockFile(lock, lockOf(endedPid()), 5);
             own(lock, user, group);
             own(folder, user, group);
             mode(folder, 0500);
         },
         Outcome::stray},
        {"another owner's stale lock in another owner's sticky folder", true,
         [&](const QString& folder, const QString& lock) {
             mode(folder, 01777);
             makeLockFile(lock, lockOf(endedPid()), 5);
             mode(lock, 0644);
         },
         Outcome::stray},
        {"the user's lock it cannot open, its time an hour ahead of the clock", false,
         [&](const QString& folder, const QString& lock) {
             own(folder, user, group);
             makeLockFile(lock, lockOf(endedPid()), -3600);
             own(lock, user, group);
             mode(lock, 0000);
         },
         Outcome::held},
    };
    const auto folderOf = [&](int n) { return dir.filePath(QStringLiteral("case%1").arg(n)); };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = folderOf(++n);
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.othersFile && !root) continue;
        c.make(folder, lockPathOf(folder + QStringLiteral("/preferences.json")));
    }
    if (qEnvironmentVariableIsSet(kUnprivilegedChild)) removeAsRootOnceEnded(dir.path());
    const QByteArray freshLock = QFile::encodeName(lockPathOf(folderOf(4) + "/preferences.json"));
    ASSERT_TRUE(QByteArray(cases[3].name).contains("a moment ago"));
    if (!permissionsHoldHere(dir,
                             [&] { ::utimensat(AT_FDCWD, freshLock.constData(), nullptr, 0); })) {
        return;
    }
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = folderOf(++n);
        if (c.othersFile && !root) continue;
        const QString file = folder + QStringLiteral("/preferences.json");
        const QString lock = lockPathOf(file);
        SaveStatus::instance().reset();
        FilePreferences store(file);
        store.setLockWait(0);
        store.setLockPatience(0);
        const bool written = store.setInt("theme", 6);
        EXPECT_TRUE(waitUntil([&] { return store.unsaved().waiting.isEmpty(); }, 60000));
        switch (c.outcome) {
            case Outcome::takenOver:
                EXPECT_TRUE(written);
                EXPECT_FALSE(store.lastFailure());
                EXPECT_EQ(FilePreferences(file).getInt("theme"), 6);
                EXPECT_FALSE(QFileInfo::exists(lock));
                continue;
            case Outcome::held: {
                EXPECT_FALSE(written);
                ASSERT_TRUE(store.lastFailure());
                // No running copy is known to hold it: what is known is told.
                EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::lockUnreadable);
                const QString text = writeFailureText(*store.lastFailure());
                EXPECT_TRUE(text.contains(lock)) << text.toStdString();
                break;
            }
            case Outcome::stray: {
                EXPECT_FALSE(written);
                ASSERT_TRUE(store.lastFailure());
                EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::strayLock);
                const QString text = writeFailureText(*store.lastFailure());
                EXPECT_TRUE(text.contains(lock)) << text.toStdString();
                break;
            }
        }
        EXPECT_EQ(SaveStatus::instance().failure(), store.lastFailure());
        EXPECT_TRUE(QFileInfo::exists(lock));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // What the user may change, the user puts back.
    QFile::setPermissions(folderOf(5), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Every message Qt writes while it lives, as a handler of Qt's messages; then Qt's handler as
// it was is put back.
class QtMessageCapture {
  public:
    QtMessageCapture() {
        lines_().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines_() << text; });
    }
    ~QtMessageCapture() { qInstallMessageHandler(previous_); }
    QtMessageCapture(const QtMessageCapture&) = delete;
    QtMessageCapture& operator=(const QtMessageCapture&) = delete;

    const QStringList& lines() const { return lines_(); }

  private:
    static QStringList& lines_() {
        static QStringList lines;
        return lines;
    }
    QtMessageHandler previous_ = nullptr;
};

// A lock held for what its file is, rather than for a copy it names (one that cannot be read, or
// one with no id dated ahead of the clock), is looked at again and again while writes wait for
// it: the log says so once for that lock, and nothing says it at each look. The player is told
// what is known of it, and where, rather than that another copy kept it.
TEST_F(PreferencesLockStore, ALockHeldForWhatItIsIsLoggedOnceAndNamed) {
    if (!permissionsHoldHere(dir)) return;
    const struct {
        const char* name;
        QByteArray content;
        QFile::Permissions mode;
        WriteFailureReason reason;
        const char* told;
    } cases[] = {
        {"that cannot be read",
         lockOf(endedPid()),
         {},
         WriteFailureReason::lockUnreadable,
         "cannot be read"},
        {"with no id",
         {},
         QFile::ReadOwner | QFile::WriteOwner,
         WriteFailureReason::lockAhead,
         "is dated ahead of the clock"},
    };
    const QString lock = lockPathOf(path());
    int theme = 0;
    ASSERT_TRUE(FilePreferences(path()).setInt("theme", theme));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStatus::instance().reset();
        makeLockFile(lock, c.content, -3600);
        ASSERT_TRUE(QFile::setPermissions(lock, c.mode));
        LogCapture log;
        QtMessageCapture qtMessages;
        {
            FilePreferences store(path());
            // Long enough for many looks, the waiting value's included.
            store.setLockWait(200);
            store.setLockPatience(200);
            EXPECT_FALSE(store.setInt("theme", ++theme));
            EXPECT_TRUE(waitUntil([&] { return store.unsaved().waiting.isEmpty(); }, 60000));
            ASSERT_TRUE(store.lastFailure());
            EXPECT_EQ(store.lastFailure()->reason, c.reason);
            EXPECT_EQ(writeFailureText(*store.lastFailure()),
                      path() + " could not be written because its lock file " + lock + " " +
                          c.told + ".");
            store.dropUnsaved();
        }
        const auto saysHeld = [&](const std::string& line) {
            return line.find(lock.toStdString() + " ") != std::string::npos &&
                   line.find("left alone") != std::string::npos;
        };
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(), saysHeld), 1) << log.all();
        EXPECT_EQ(qtMessages.lines().filter(lock), QStringList());
        EXPECT_TRUE(QFileInfo::exists(lock));
        ASSERT_TRUE(QFile::remove(lock));
    }
    SaveStatus::instance().reset();
}

// The name a copy of this program writes into its lock file.
QByteArray thisProgram() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
}

// Another program's flock on a file, as `flock(1)` takes it, for as long as this lives or until
// let go.
class OtherProgramsFlock {
  public:
    explicit OtherProgramsFlock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~OtherProgramsFlock() { letGo(); }
    OtherProgramsFlock(const OtherProgramsFlock&) = delete;
    OtherProgramsFlock& operator=(const OtherProgramsFlock&) = delete;

    void letGo() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

// A lock file that names no copy while no copy runs is told for what it is, with its path, not
// as another copy's: one left by a copy that ended before it wrote its id, one that another
// program flocks (however old), and one dated ahead of the clock whose time has passed. Each
// holds every write, and stays as it is.
TEST_F(PreferencesLockStore, ALockFileThatNamesNoCopyIsToldAsSuch) {
    const struct {
        const char* name;
        qint64 msAgo;
        bool flocked;
    } cases[] = {
        {"left by a copy that ended before it wrote its id", 5000, false},
        {"flocked by another program", 5000, true},
        {"flocked by another program, older than Qt's stale time", 3600000, true},
        {"dated ahead of the clock, its time passed", -300, false},
    };
    const QString lock = lockPathOf(path());
    ASSERT_TRUE(FilePreferences(path()).setInt("theme", 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStatus::instance().reset();
        makeLockFile(lock, {}, 0);
        const QDateTime time = QDateTime::currentDateTime().addMSecs(-c.msAgo);
        {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
        }
        // Its time has come and gone.
        ASSERT_TRUE(waitUntil([&] { return QDateTime::currentDateTime() > time; }));
        std::optional<OtherProgramsFlock> flock;
        if (c.flocked) flock.emplace(lock);
        const ino_t inode = inodeOf(lock);
        {
            FilePreferences store(path());
            store.setLockWait(0);
            store.setLockPatience(0);
            EXPECT_EQ(saved_builds::save(store, R"({"level":90})"),
                      saved_builds::SaveResult::failed);
            ASSERT_TRUE(store.lastFailure());
            EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::lockNamesNoCopy);
            EXPECT_EQ(writeFailureText(*store.lastFailure()),
                      path() + " could not be written because its lock file " + lock +
                          " is held and names no copy of the program.");
            EXPECT_FALSE(store.setInt("theme", 2));
            EXPECT_TRUE(waitUntil([&] { return store.unsaved().waiting.isEmpty(); }, 60000));
            ASSERT_TRUE(store.lastFailure());
            EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::lockNamesNoCopy);
            store.dropUnsaved();
        }
        EXPECT_EQ(inodeOf(lock), inode);
        EXPECT_EQ(contentOf(lock), QByteArray());
        EXPECT_FALSE(FilePreferences(path()).contains("items"));
        EXPECT_EQ(FilePreferences(path()).getInt("theme"), 1);
        flock.reset();
        ASSERT_TRUE(QFile::remove(lock));
    }
    SaveStatus::instance().reset();
}

// Another program's flock on a lock file that names no copy holds the writes only as long as it
// lasts: once it lets go, the failure is over at once, not once the file is older than Qt's
// stale time, and the next write takes the lock.
TEST_F(PreferencesLockStore, ALockAnotherProgramFlocksIsOverOnceItLetsGo) {
    const QString lock = lockPathOf(path());
    ASSERT_TRUE(FilePreferences(path()).setInt("theme", 1));
    SaveStatus::instance().reset();
    makeLockFile(lock, {}, 1);
    OtherProgramsFlock flock(lock);
    FilePreferences store(path());
    store.setLockWait(0);
    store.setLockPatience(0);
    EXPECT_EQ(saved_builds::save(store, "build"), saved_builds::SaveResult::failed);
    ASSERT_TRUE(store.lastFailure());
    const WriteFailure failure = *store.lastFailure();
    EXPECT_EQ(failure.reason, WriteFailureReason::lockNamesNoCopy);
    EXPECT_EQ(store.failureNow(failure), failure);

    flock.letGo();
    EXPECT_EQ(store.failureNow(failure), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(lock)) << "looked at, not taken";
    EXPECT_EQ(saved_builds::save(store, "build"), saved_builds::SaveResult::saved);
    EXPECT_TRUE(FilePreferences(path()).contains("items"));
    EXPECT_FALSE(QFileInfo::exists(lock));
    SaveStatus::instance().reset();
}

// Writes to two files whose locks are held for what they are come round in turn, each waiting
// for its lock again and again: the log tells each lock file once, and each wait for it once,
// however often the writes alternate.
TEST_F(PreferencesLockStore, EachLockFileIsLoggedOnceHoweverOftenItIsMet) {
    const QStringList paths{dir.filePath(QStringLiteral("one/preferences.json")),
                            dir.filePath(QStringLiteral("two/preferences.json"))};
    std::vector<std::unique_ptr<FilePreferences>> stores;
    for (const QString& file : paths) {
        ASSERT_TRUE(FilePreferences(file).setInt("theme", 0));
        makeLockFile(lockPathOf(file), {}, -3600);
        stores.push_back(std::make_unique<FilePreferences>(file));
        stores.back()->setLockWait(0);
        stores.back()->setLockPatience(0);
    }
    LogCapture log;
    for (int round = 1; round <= 3; ++round) {
        for (const auto& store : stores) {
            SCOPED_TRACE(store->path().toStdString() + " round " + std::to_string(round));
            EXPECT_FALSE(store->setInt("theme", round));
            EXPECT_TRUE(waitUntil([&] { return store->unsaved().waiting.isEmpty(); }, 60000));
            ASSERT_TRUE(store->lastFailure());
            EXPECT_EQ(store->lastFailure()->reason, WriteFailureReason::lockAhead);
        }
    }
    for (const QString& file : paths) {
        SCOPED_TRACE(file.toStdString());
        const std::string lock = lockPathOf(file).toStdString();
        const auto count = [&](const std::string& words) {
            return std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
                return line.find(lock + " ") != std::string::npos &&
                       line.find(words) != std::string::npos;
            });
        };
        EXPECT_EQ(count("left alone"), 1) << log.all();
        EXPECT_EQ(count("waiting for the lock file"), 1) << log.all();
    }
    for (const auto& store : stores) store->dropUnsaved();
    for (const QString& file : paths) ASSERT_TRUE(QFile::remove(lockPathOf(file)));
    SaveStatus::instance().reset();
}

// A write takes the lock through the caller's QLockFile and leaves its stale time as the caller
// set it, whatever the try came to: the same QLockFile used again judges a lock by that time.
TEST_F(PreferencesLockStore, ATryLeavesTheStaleTimeOfTheCallersLockAsItWasSet) {
    const QString lock = lockPathOf(path());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    const struct {
        const char* name;
        std::function<void()> make;
        preferences_lock::Try tried;
    } cases[] = {
        {"no lock file", [] {}, preferences_lock::Try::taken},
        {"a running copy's lock",
         [&] { makeLockFile(lock, lockOf(QCoreApplication::applicationPid(), thisProgram()), 5); },
         preferences_lock::Try::held},
        {"a folder in the lock's place", [&] { ASSERT_TRUE(QDir().mkdir(lock)); },
         preferences_lock::Try::failed},
    };
    constexpr int kCallersStaleMs = 12345;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        {
            QLockFile file(lock);
            file.setStaleLockTime(kCallersStaleMs);
            WriteFailure failure;
            EXPECT_EQ(preferences_lock::take(file, path(), 0, failure), c.tried);
            EXPECT_EQ(file.staleLockTime(), kCallersStaleMs);
        }
        const QFileInfo left(lock);
        if (left.isDir()) {
            ASSERT_TRUE(QDir().rmdir(lock));
        } else if (left.exists()) {
            ASSERT_TRUE(QFile::remove(lock));
        }
    }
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

// The home page on in-memory preferences, whose cases make a store of their own.
class PreferencesLockOnHomePage : public home_page_test::HomePageTest {};

// The home page on a preferences file in a folder of its own, whose lock a second process can
// hold.
class PreferencesLockOnHomePageFile : public home_page_test::HomePageOnFileTest {};

// A build whose write waits for another copy's lock is this copy's latest write: once the store
// wrote it, an idle tick or the close does not write it again over a newer build another copy
// stored. Given up after the store's patience, the store keeps it and writes it at its next try.
TEST_F(PreferencesLockOnHomePage,
       ABuildThatWaitedForAnotherCopysLockIsNotWrittenAgainOverANewerOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    auto store = std::make_shared<FilePreferences>(path);
    store->setLockWait(0);
    store->setLockPatience(60000);
    const ScopedStore scoped(store);
    renewPage();
    window.show();
    page->start();
    shell_test::settle();
    const int level = program::state().level();
    program::state().setLevel(90);
    timers->advance(15s);
    ASSERT_EQ(storedLevel(FilePreferences(path).getString(kKey)), 90);

    const auto otherCopysBuild = [&](int otherLevel) {
        ASSERT_TRUE(FilePreferences(path).setString(kKey, recordAtLevel(otherLevel)));
    };
    {
        // Another copy holds the file's lock while this copy's change comes to be written.
        QLockFile other(path + ".lock");
        ASSERT_TRUE(other.tryLock(0));
        program::state().setLevel(70);
        timers->advance(5s);
        ASSERT_TRUE(store->unsaved().waits(kKey));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store->unsaved().waits(kKey); }, 60000));
    EXPECT_EQ(storedLevel(FilePreferences(path).getString(kKey)), 70);
    otherCopysBuild(60);
    timers->advance(10s);
    window.close();
    EXPECT_EQ(storedLevel(FilePreferences(path).getString(kKey)), 60) << "not written again";

    // Given up: the other copy kept the lock past the store's patience.
    window.show();
    store->setLockPatience(0);
    {
        QLockFile other(path + ".lock");
        ASSERT_TRUE(other.tryLock(0));
        program::state().setLevel(50);
        timers->advance(5s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store->unsaved().waits(kKey); }, 60000));
        EXPECT_TRUE(store->unsaved().contains(kKey)) << "kept by the store";
    }
    EXPECT_EQ(storedLevel(FilePreferences(path).getString(kKey)), 60);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return storedLevel(FilePreferences(path).getString(kKey)) == 50; }, 60000))
        << "written again";
    EXPECT_FALSE(store->unsaved().contains(kKey));
    takeSnackTexts();
    program::state().setLevel(level);
}

// The player's last change meets another copy's lock at the close: the window stays, says that it
// saves, and closes by itself once the change is written.
TEST_F(PreferencesLockOnHomePageFile,
       ClosingWhileAnotherCopyHoldsTheLockWaitsUntilTheChangeIsWritten) {
    OtherCopy holder({path_, QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForLine("locked"));
    program::state().setLevel(50);
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(store_->unsaved().waits(kKey));
    EXPECT_EQ(snackText(), kSavingBeforeClose);
    // Closed again meanwhile: it still waits.
    window.close();
    EXPECT_TRUE(window.isVisible());

    holder.release();
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }, 60000));
    EXPECT_EQ(holder.finish(), 0);
    EXPECT_EQ(levelInFile(), 50);
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(takeSnackTexts().contains(kSavingBeforeClose));
}

// The same on the file: another copy's lock that failed a Save Build is let go, and the next
// tick finds it gone, with no other write in between.
TEST_F(PreferencesLockOnHomePageFile, AFailedSaveBuildStopsNamingALockOnceItIsLetGo) {
    auto* footer = new FooterPanel({}, &window);
    const QString notSaved = QStringLiteral("Error: This build could not be saved");
    timers->advance(15s);
    OtherCopy holder({path_, QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForLine("locked"));
    footer->findChild<QPushButton*>(QStringLiteral("saveBuild"))->click();
    shell_test::settle();
    EXPECT_EQ(snackText(), notSaved + "\n" + path_ +
                               " could not be written because another copy of the program kept "
                               "it locked.");
    holder.release();
    EXPECT_EQ(holder.finish(), 0);
    timers->advance(5s);
    EXPECT_TRUE(waitUntil([&] { return snackText() == notSaved; })) << snackText().toStdString();
    EXPECT_FALSE(FilePreferences(path_).contains(QStringLiteral("items")));
    takeSnackTexts();
    delete footer;
}

// A lock file dated ahead of the clock with no id holds the player's change: no other copy is
// known to hold it, so the player is told what is known, the lock file and where it is, also
// while the change waits for that lock again; once it is gone, the change is written.
TEST_F(PreferencesLockOnHomePageFile,
       ALockDatedAheadIsWhatThePlayerIsToldWhileTheChangeWaitsForIt) {
    const QString lock = lockPathOf(path_);
    const QString told = "Your changes are not being saved.\n" + path_ +
                         " could not be written because its lock file " + lock +
                         " is dated ahead of the clock.";
    makeLockFile(lock, {}, -3600);
    store_->setLockPatience(0);
    program::state().setLevel(50);
    page->autosave();
    ASSERT_TRUE(waitUntil([&] { return !store_->unsaved().failed.isEmpty(); }, 60000));
    EXPECT_TRUE(waitUntil([&] { return snackText() == told; })) << snackText().toStdString();

    // Tried again, the change waits for the lock: what holds it is still what is told.
    store_->setLockPatience(60000);
    store_->writeUnsaved();
    ASSERT_TRUE(store_->unsaved().waits(kKey));
    shell_test::settle();
    EXPECT_EQ(snackText(), told);

    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(waitUntil([&] { return levelInFile() == 50; }, 60000));
    takeSnackTexts();
}

// A failed Save Build's reason is the one that holds now: a running copy's lock replaced by a
// lock file dated ahead of the clock still stops the write, and the message names that lock
// file at the next tick; once it is gone, no reason is told.
TEST_F(PreferencesLockOnHomePageFile, AFailedSaveBuildNamesTheReasonThatHoldsNow) {
    auto* footer = new FooterPanel({}, &window);
    const QString notSaved = QStringLiteral("Error: This build could not be saved");
    const QString because = notSaved + "\n" + path_ + " could not be written because ";
    const QString lock = lockPathOf(path_);
    timers->advance(15s);
    OtherCopy holder({path_, QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForLine("locked"));
    footer->findChild<QPushButton*>(QStringLiteral("saveBuild"))->click();
    shell_test::settle();
    EXPECT_EQ(snackText(), because + "another copy of the program kept it locked.");

    holder.release();
    EXPECT_EQ(holder.finish(), 0);
    makeLockFile(lock, {}, -3600);
    timers->advance(5s);
    EXPECT_TRUE(waitUntil([&] {
        return snackText() == because + "its lock file " + lock + " is dated ahead of the clock.";
    })) << snackText().toStdString();

    ASSERT_TRUE(QFile::remove(lock));
    timers->advance(5s);
    EXPECT_TRUE(waitUntil([&] { return snackText() == notSaved; })) << snackText().toStdString();
    EXPECT_FALSE(FilePreferences(path_).contains(QStringLiteral("items")));
    takeSnackTexts();
    delete footer;
}

// A lock file that another program flocks names no copy: the player is told so, with its path,
// by a failed Save Build and by the close that cannot write the last change; once the other
// program lets go, the next tick tells no reason, and the change is written at once.
TEST_F(PreferencesLockOnHomePageFile, ALockFileThatNamesNoCopyIsToldAsSuchUntilLetGo) {
    auto* footer = new FooterPanel({}, &window);
    const QString notSaved = QStringLiteral("Error: This build could not be saved");
    const QString lock = lockPathOf(path_);
    const QString why = path_ + " could not be written because its lock file " + lock +
                        " is held and names no copy of the program.";
    timers->advance(15s);
    makeLockFile(lock, {}, 1);
    OtherProgramsFlock flock(lock);
    footer->findChild<QPushButton*>(QStringLiteral("saveBuild"))->click();
    shell_test::settle();
    EXPECT_EQ(snackText(), notSaved + "\n" + why);
    takeSnackTexts();

    store_->setLockPatience(0);
    program::state().setLevel(50);
    window.close();
    ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }, 60000));
    const QString asked = question()->findChild<QLabel*>("unsavedCloseText")->text();
    EXPECT_TRUE(asked.startsWith("Your latest changes could not be saved.\n" + why))
        << asked.toStdString();
    question()->keepOpenButton()->click();
    ASSERT_TRUE(waitUntil([&] { return question() == nullptr; }, 60000));
    EXPECT_TRUE(waitUntil([&] {
        return snackText() == "Your changes are not being saved.\n" + why;
    })) << snackText().toStdString();

    flock.letGo();
    store_->writeUnsaved();
    EXPECT_EQ(levelInFile(), 50);
    footer->findChild<QPushButton*>(QStringLiteral("saveBuild"))->click();
    shell_test::settle();
    EXPECT_TRUE(FilePreferences(path_).contains(QStringLiteral("items")));
    takeSnackTexts();
    delete footer;
}

}  // namespace
