#include "app/platform/preferences_lock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "app/platform/file_preferences.h"
#include "app/platform/non_file.h"
#include "core/logging.h"

namespace preferences_lock {

namespace {

// The longest pause between two looks at a lock another copy holds, within the lock wait.
constexpr int kLockPollMs = 20;

std::function<void()>& flockHook() {
    static std::function<void()> hook;
    return hook;
}

#ifdef Q_OS_UNIX

// Whether process `pid` of this host runs; where that cannot be told, it is taken to run.
bool processRunning(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Closes a descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Whether the file was last changed longer than `staleMs` ago. A time ahead of the clock (another
// machine's clock, on a network file system) is never old: how far ahead it is tells nothing of
// how long ago its copy wrote it, and that copy may be writing it still.
bool olderThan(const struct stat& status, qint64 staleMs) {
    const qint64 modified =
        qint64(status.st_mtim.tv_sec) * 1000 + qint64(status.st_mtim.tv_nsec) / 1000000;
    return QDateTime::currentMSecsSinceEpoch() - modified > staleMs;
}

// Whether the file's time is ahead of the clock.
bool aheadOfClock(const struct stat& status) {
    const qint64 modified =
        qint64(status.st_mtim.tv_sec) * 1000 + qint64(status.st_mtim.tv_nsec) / 1000000;
    return modified > QDateTime::currentMSecsSinceEpoch();
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One version of a file: which file, and a time that any change of it moves on.
struct Version {
    dev_t device = 0;
    ino_t inode = 0;
    timespec time{};

    bool operator==(const Version& other) const {
        return device == other.device && inode == other.inode && time.tv_sec == other.time.tv_sec &&
               time.tv_nsec == other.time.tv_nsec;
    }
};

// The file as it was last written to (its id, or the time set on it).
Version writtenVersion(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_mtim};
}

// The file as it is now in every respect: a file made anew in the place and number of one
// removed has another, whatever time is set on it.
Version wholeVersion(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_ctim};
}

// Versions of lock files kept in mind, each once. A write meets one lock file at a time, and a
// few at most while it waits, so only the latest few dozen are kept.
class Versions {
  public:
    // Whether `version` was kept already; it is kept from now on.
    bool keep(const Version& version) {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (std::find(kept_.begin(), kept_.end(), version) != kept_.end()) return true;
        kept_.push_back(version);
        if (kept_.size() > kKept) kept_.pop_front();
        return false;
    }
    bool holds(const Version& version) const {
        const std::lock_guard<std::mutex> guard(mutex_);
        return std::find(kept_.begin(), kept_.end(), version) != kept_.end();
    }

  private:
    static constexpr std::size_t kKept = 64;
    mutable std::mutex mutex_;
    std::deque<Version> kept_;
};

// The lock files the log told held for what they are.
Versions& toldHeld() {
    static Versions versions;
    return versions;
}

// The lock files the log told a write waits for.
Versions& toldWaiting() {
    static Versions versions;
    return versions;
}

// The lock files with no id that a look saw flocked.
Versions& seenFlocked() {
    static Versions versions;
    return versions;
}

// Whether any process flocks the file, as the system's list of locks tells without the look
// taking the flock itself (which would take it from a copy about to flock the file it has just
// made); nothing where the list cannot be read.
std::optional<bool> flockedByAny(const struct stat& status) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return std::nullopt;
    // As the system names a file in the list: its device's numbers and its inode.
    const QByteArray file =
        QString::asprintf("%02x:%02x:%llu", major(status.st_dev), minor(status.st_dev),
                          static_cast<unsigned long long>(status.st_ino))
            .toLatin1();
    for (QByteArray line = locks.readLine(); !line.isEmpty(); line = locks.readLine()) {
        // "1: FLOCK  ADVISORY  WRITE <pid> <device>:<inode> 0 EOF"; a line with "->" is a
        // process waiting for the flock, which another holds on its own line.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields.at(1) == "FLOCK" && fields.at(5) == file) return true;
    }
    return false;
}

// Whether the lock file with no id was seen flocked by a look and no process flocks it now:
// whatever flocked it let go. A copy writes its id before it lets go of its flock, so that was
// no copy at work, or one that ended before it wrote its id. One flocked now is kept in mind.
bool letGoSinceSeenFlocked(const struct stat& status) {
    const std::optional<bool> flocked = flockedByAny(status);
    if (!flocked) return false;
    if (*flocked) {
        seenFlocked().keep(wholeVersion(status));
        return false;
    }
    return seenFlocked().holds(wholeVersion(status));
}

// The id a copy writes into its lock file, a line each: its pid, its name and its host.
struct LockId {
    qint64 pid = 0;
    QString name;
    QString host;
};

// The name of the program file that process `pid` runs, or nothing where it cannot be read
// (another user's process, one that has ended).
std::optional<QString> programFileName(const QByteArray& proc) {
    char target[4096];
    const ssize_t length = ::readlink((proc + "/exe").constData(), target, sizeof target);
    if (length <= 0) return std::nullopt;
    QByteArray program(target, length);
    // A program file replaced while it runs (an update) is still the program.
    static constexpr char kDeleted[] = " (deleted)";
    if (program.endsWith(kDeleted)) program.chop(qsizetype(sizeof kDeleted) - 1);
    return QFileInfo(QFile::decodeName(program)).fileName();
}

// Whether the running process `pid` is another program than the one named `name` in a lock id:
// its pid was used again after the copy that wrote the id ended. As QLockFile tells it, by the
// name of the process's program file; where that cannot be read (another user's process), by
// the name the system keeps for the process, which is that file's name cut to 15 bytes. A
// process whose name cannot be read at all is taken to be the one named. With no name in the id
// there is none to compare: only a process of this program's own name can be the copy that
// wrote it, and any other holds a pid used again.
bool runsAnotherProgram(qint64 pid, const QString& name) {
    const QString expected = name.isEmpty() ? programFileName("/proc/self").value_or(QString())
                                            : QFileInfo(name).fileName();
    if (expected.isEmpty()) return false;
    const QByteArray proc = "/proc/" + QByteArray::number(pid);
    if (const std::optional<QString> program = programFileName(proc)) {
        return *program != expected;
    }
    QFile comm(QFile::decodeName(proc + "/comm"));
    if (!comm.open(QIODevice::ReadOnly)) return false;
    QByteArray kept = comm.readAll();
    if (kept.endsWith('\n')) kept.chop(1);
    constexpr qsizetype kKeptLength = 15;
    return !kept.isEmpty() && kept != QFile::encodeName(expected).left(kKeptLength);
}

std::optional<LockId> lockIdIn(int fd) {
    QByteArray content;
    char buffer[1024];
    for (ssize_t got = 0; content.size() < 4096;) {
        got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        content.append(buffer, got);
    }
    const QList<QByteArray> lines = content.split('\n');
    bool number = false;
    const qint64 pid = lines.value(0).toLongLong(&number);
    if (!number || pid <= 0) return std::nullopt;
    return LockId{pid, QString::fromUtf8(lines.value(1)), QString::fromUtf8(lines.value(2))};
}

// Whether an id tells nothing this host can check: none, or another host's.
bool unverifiable(const std::optional<LockId>& id) {
    return !id || (!id->host.isEmpty() && id->host != QSysInfo::machineHostName());
}

// Whether the id and the age of a lock file call it stale, before anything locks it.
bool staleByIdAndAge(const std::optional<LockId>& id, const struct stat& status, qint64 staleMs) {
    // QLockFile itself removes a lock with no id, or another host's, once it is that old.
    if (unverifiable(id)) return olderThan(status, staleMs);
    return !processRunning(id->pid) || runsAnotherProgram(id->pid, id->name);
}

#endif

// A lock file as one look found it.
struct Sight {
    Look look = Look::held;
    // Held: what is known of the file besides that a copy may hold it.
    bool unreadable = false;    // it could not be opened to read its id
    bool unverifiable = false;  // its id is none, or another host's
    bool noId = false;          // it names no copy: it holds no id
    bool ahead = false;         // its time is ahead of the clock
#ifdef Q_OS_UNIX
    // Which file it was, as it was then.
    std::optional<struct stat> status;
#endif

    // Whether it is held for what the file is rather than for a copy it names.
    bool heldByTheFile() const {
        return look == Look::held && (unreadable || (unverifiable && ahead));
    }
};

// The look of lookAtLock, with what it found besides.
Sight lookAt(const QString& lockPath, qint64 staleMs, int* unlinkError) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(lockPath);
    Sight sight;
    const auto seen = [&](Look found) {
        sight.look = found;
        return sight;
    };
    const auto stale = [&] {
        if (unlinkError) {
            // Gone already is as good as removed.
            *unlinkError = ::unlink(name.constData()) == 0 || errno == ENOENT ? 0 : errno;
        }
        return seen(Look::stale);
    };
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0) {
        return seen(errno == ENOENT ? Look::gone : Look::held);
    }
    sight.status = entry;
    sight.ahead = aheadOfClock(entry);
    // Non-blocking, should a fifo have taken its place meanwhile.
    Descriptor file{::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT) return seen(Look::gone);
        // Only a file the user may not read is judged without its id; any other failure (no
        // descriptor left, say) tells nothing of the lock.
        if (errno != EACCES && errno != EPERM) return seen(Look::held);
        sight.unreadable = true;
        // Its holder cannot be told: only an age no copy's write comes near makes it stale, and
        // only while it is still the file looked at, unchanged.
        if (!olderThan(entry, staleMs)) return seen(Look::held);
        struct stat again {};
        if (::lstat(name.constData(), &again) != 0) {
            return seen(errno == ENOENT ? Look::gone : Look::held);
        }
        const bool unchanged = sameFile(entry, again) &&
                               again.st_mtim.tv_sec == entry.st_mtim.tv_sec &&
                               again.st_mtim.tv_nsec == entry.st_mtim.tv_nsec;
        return unchanged ? stale() : seen(Look::held);
    }
    struct stat opened {};
    if (::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !sameFile(entry, opened)) {
        return seen(Look::held);
    }
    const std::optional<LockId> id = lockIdIn(file.fd);
    sight.unverifiable = unverifiable(id);
    sight.noId = !id;
    const bool letGo = !id && letGoSinceSeenFlocked(opened);
    if (!letGo && !staleByIdAndAge(id, opened, staleMs)) return seen(Look::held);
    // Locked only now that it looks stale: a copy makes its lock file and flocks it a moment
    // later, and goes on without its flock when that fails, so a flock taken by a look in
    // between would leave a running copy's lock looking free to the next look.
    const bool locked = ::flock(file.fd, LOCK_EX | LOCK_NB) == 0;
    if (!locked && errno == EWOULDBLOCK) return seen(Look::held);
    // Where the file system takes no flocks, the id and the age are all there is to go by.
    if (locked && flockHook()) flockHook()();
    // Looked at again under the flock: a file made anew in its place is another copy's.
    if (::lstat(name.constData(), &entry) != 0) {
        return seen(errno == ENOENT ? Look::gone : Look::held);
    }
    if (!sameFile(entry, opened)) return seen(Look::held);
    return stale();
#else
    // QLockFile's own takeover is all there is here.
    Q_UNUSED(lockPath);
    Q_UNUSED(staleMs);
    Q_UNUSED(unlinkError);
    return {};
#endif
}

// What a write that found the lock held all its wait long fails with.
WriteFailure heldFailure(const QString& path, const Sight& sight) {
    const QString lockPath = lockPathOf(path);
    if (sight.unreadable) {
        return {path, WriteFailureReason::lockUnreadable,
                QStringLiteral("the lock file cannot be read: ") + lockPath};
    }
    if (sight.unverifiable && sight.ahead) {
        return {path, WriteFailureReason::lockAhead,
                QStringLiteral("the lock file is dated ahead of the clock: ") + lockPath};
    }
    // Left by a copy that ended before it wrote its id, or held by another program: no copy is
    // known to hold it.
    if (sight.noId) {
        return {path, WriteFailureReason::lockNamesNoCopy,
                QStringLiteral("the lock file is held and names no copy: ") + lockPath};
    }
    return {path, WriteFailureReason::busy,
            QStringLiteral("another copy of the program holds the lock")};
}

// Logs, once for each lock file (and each time set on it), that it is held for what it is: a
// write that waits for it looks at it again and again.
void tellHeldByTheFile(const QString& lockPath, const Sight& sight, qint64 staleMs) {
#ifdef Q_OS_UNIX
    if (!sight.heldByTheFile() || !sight.status) return;
    const struct stat& status = *sight.status;
    if (toldHeld().keep(writtenVersion(status))) return;
    const QString time = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec).toString(Qt::ISODate);
    QString what = sight.unreadable ? QStringLiteral("cannot be read") : QString();
    if (sight.ahead) {
        if (!what.isEmpty()) what += QStringLiteral(" and ");
        what += QStringLiteral("is dated ") + time + QStringLiteral(", ahead of the clock");
    }
    logging::logger().info("preferences: the lock file " + lockPath.toStdString() + " " +
                           what.toStdString() +
                           ", so whether a copy holds it cannot be told; it is " +
                           "left alone until it is " + std::to_string(staleMs / 1000) + " s old");
#else
    Q_UNUSED(lockPath);
    Q_UNUSED(sight);
    Q_UNUSED(staleMs);
#endif
}

// Whether anything is at `lockPath`: QLockFile's own look is asked only where nothing is.
bool lockFileThere(const QString& lockPath) {
#ifdef Q_OS_UNIX
    struct stat entry {};
    return ::lstat(QFile::encodeName(lockPath).constData(), &entry) == 0;
#else
    Q_UNUSED(lockPath);
    return false;
#endif
}

}  // namespace

void setFlockHookForTests(std::function<void()> hook) {
    flockHook() = std::move(hook);
}

Look lookAtLock(const QString& lockPath, qint64 staleMs, int* unlinkError) {
    return lookAt(lockPath, staleMs, unlinkError).look;
}

namespace {

// Removes the stale lock file at `lockPath`, whoever owns it: under the "<lock>.rmlock" that
// QLockFile's own removal takes, so that no two copies remove at once, and only once it is
// looked at again. 0 once removed, the system's error when it cannot be, or nothing when it is
// no longer stale or another copy is removing it.
std::optional<int> removeStaleLock(const QString& lockPath, qint64 staleMs) {
    QLockFile removal(lockPath + QStringLiteral(".rmlock"));
    if (!removal.tryLock(std::chrono::milliseconds(0)) &&
        removal.error() == QLockFile::LockFailedError) {
        return std::nullopt;
    }
    // Where that lock cannot be made, no copy can make the file's lock either: the second look
    // is guard enough.
    int error = 0;
    if (lookAtLock(lockPath, staleMs, &error) != Look::stale) return std::nullopt;
    return error;
}

}  // namespace

Try take(QLockFile& lock, const QString& path, int waitMs, WriteFailure& failure) {
    const QString lockPath = lockPathOf(path);
    // QLockFile's stale time is how long a lock with no id, another host's or one that cannot be
    // opened is held: a copy can be stopped that long between making its lock file and writing
    // its id. A shorter one would not have QLockFile take a running copy's lock (it flocks the
    // file before it removes it), but the look below decides what is stale: QLockFile's own look
    // would remove a lock dated further ahead of the clock than that time, which no copy's lock
    // is old for, and says so at every try. So QLockFile is asked only where no lock file is
    // there, and with no stale time of its own for one made in that moment.
    const int staleMs = lock.staleLockTime();
    lock.setStaleLockTime(0);
    // The caller's QLockFile keeps its own stale time for any other use of it.
    const auto giveBack = qScopeGuard([&lock, staleMs] { lock.setStaleLockTime(staleMs); });
    const QDeadlineTimer deadline(waitMs);
    for (int pauseMs = 1;; pauseMs = std::min(2 * pauseMs, kLockPollMs)) {
        // No copy makes anything else, and nothing else is ever let go.
        if (const std::optional<NonFile> inPlace = nonFileAt(lockPath)) {
            failure = {path, WriteFailureReason::lockNotAFile,
                       QStringLiteral("not a file: ") + lockPath + QStringLiteral(" is ") +
                           describeNonFile(*inPlace),
                       *inPlace};
            return Try::failed;
        }
        if (!lockFileThere(lockPath)) {
            if (lock.tryLock(std::chrono::milliseconds(0))) return Try::taken;
            if (lock.error() != QLockFile::LockFailedError) return Try::notMade;
            // Made by another copy meanwhile: looked at as any lock that is there.
        }
        const Sight sight = lookAt(lockPath, staleMs, nullptr);
        if (sight.look == Look::gone) continue;
        if (sight.look == Look::stale) {
            const std::optional<int> error = removeStaleLock(lockPath, staleMs);
            if (error && *error == 0) continue;
            if (error) {
                failure = {path, WriteFailureReason::strayLock,
                           QStringLiteral("no running copy holds the lock, which cannot be "
                                          "removed: ") +
                               lockPath + QStringLiteral(": ") +
                               QString::fromLocal8Bit(std::strerror(*error))};
                return Try::failed;
            }
        }
        tellHeldByTheFile(lockPath, sight, staleMs);
        if (deadline.hasExpired()) {
            failure = heldFailure(path, sight);
            return Try::held;
        }
        QThread::msleep(ulong(std::min<qint64>(pauseMs, deadline.remainingTime())));
    }
}

void tellWaiting(const QString& path) {
    const QString lockPath = lockPathOf(path);
#ifdef Q_OS_UNIX
    // A lock file gone meanwhile is no reason to say nothing: the write waits all the same.
    struct stat entry {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &entry) == 0 &&
        toldWaiting().keep(writtenVersion(entry))) {
        return;
    }
#endif
    logging::logger().info("preferences: waiting for the lock file " + lockPath.toStdString() +
                           " to be let go to write " + path.toStdString());
}

std::optional<WriteFailure> heldNow(const QString& path) {
    const QString lockPath = lockPathOf(path);
    const Sight sight = lookAt(lockPath, QLockFile(lockPath).staleLockTime(), nullptr);
    if (sight.look != Look::held) return std::nullopt;
    return heldFailure(path, sight);
}

}  // namespace preferences_lock
