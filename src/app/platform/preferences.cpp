#include "app/platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/platform/file_preferences.h"
#include "app/platform/non_file.h"
#include "app/platform/preferences_lock.h"
#include "app/platform/save_status.h"
#include "app/platform/service_slot.h"
#include "core/logging.h"
#include "core/util/json_depth.h"

namespace {

// How long the window's store waits on the window's thread for another copy's write, which
// takes a few milliseconds on an idle disk.
constexpr int kWindowLockWaitMs = 50;
// How often values waiting for the lock try it again.
constexpr int kRetryMs = 20;
// How often values whose write failed are tried again: a full disk or a read-only folder is
// mended by hand, and each try reads the file.
constexpr int kRetryFailedMs = 5000;

}  // namespace

Preferences& preferences() {
    return platform_detail::serviceIn<Preferences>([] {
        auto store = std::make_shared<FilePreferences>(FilePreferences::defaultPath());
        // The window's thread only tries the lock; a running copy's write is waited for on the
        // event loop.
        store->setLockWait(kWindowLockWaitMs);
        return store;
    });
}

std::shared_ptr<Preferences> setPreferences(std::shared_ptr<Preferences> store) {
    // What the old store failed to write says nothing about the new one.
    SaveStatus::instance().reset();
    return platform_detail::replaceService<Preferences>(std::move(store));
}

namespace {

// Room beyond the file's own size that a write needs: the file system's blocks and the
// temporary file's name.
constexpr qint64 kSpareBytes = 64 * 1024;

// Whether the disk has less room left than a write of the file needs.
bool tooLittleRoom(const WriteFacts& facts) {
    return facts.bytesFree >= 0 && facts.bytesFree < facts.bytesNeeded + kSpareBytes;
}

void logError(const std::string& text) {
    logging::logger().error("preferences: " + text);
}

// Whether the missing `folder` can be made: the nearest folder above it that is there takes new
// entries from the user.
bool folderCanBeMade(const QString& folder) {
    QFileInfo above(folder);
    while (!above.exists() && !above.isSymLink() && !above.isRoot()) {
        above = QFileInfo(above.absolutePath());
    }
    return above.isDir() && above.isWritable() && above.isExecutable();
}

// Whether the user may remove the file at `path` from `folder`, which holds it: the folder takes
// changes from the user, and a sticky folder only of the file's owner or the folder's.
bool removableFrom(const QString& path, const QString& folder) {
#ifdef Q_OS_UNIX
    const QByteArray folderName = QFile::encodeName(folder);
    if (::access(folderName.constData(), W_OK | X_OK) != 0) return false;
    struct stat folderStatus {};
    struct stat fileStatus {};
    if (::stat(folderName.constData(), &folderStatus) != 0 ||
        ::lstat(QFile::encodeName(path).constData(), &fileStatus) != 0) {
        // Gone meanwhile, or not to be told: a write finds out.
        return true;
    }
    const uid_t user = ::geteuid();
    return (folderStatus.st_mode & S_ISVTX) == 0 || user == 0 || fileStatus.st_uid == user ||
           folderStatus.st_uid == user;
#else
    Q_UNUSED(path);
    return QFileInfo(folder).isWritable();
#endif
}

FilePreferences::Stamp stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

// Why the file at `path`, which does not show as existing, cannot be seen, or nothing when it
// is absent. A file in a folder that cannot be searched (mode 000, another user's) does not
// show either, yet may be there: it is never taken for absent, so that nothing replaces it.
std::optional<QString> unseenReason(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0) return std::nullopt;
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return QString::fromLocal8Bit(std::strerror(errno));
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

// The file as it is on disk.
struct Read {
    enum class Kind { absent, object, unreadable, notAFile, damaged };
    Kind kind = Kind::absent;
    QJsonObject object;
    QString error;
    // What stands in the file's place (notAFile).
    NonFile inPlace{};
};

Read readFile(const QString& path) {
    // Nothing is read through a link that leads to no file: only a file is the store's.
    if (const std::optional<NonFile> inPlace = nonFileAt(path)) {
        return {Read::Kind::notAFile,
                {},
                QStringLiteral("not a file: ") + describeNonFile(*inPlace),
                *inPlace};
    }
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        if (const std::optional<QString> reason = unseenReason(path)) {
            return {Read::Kind::unreadable, {}, *reason};
        }
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {Read::Kind::unreadable, {}, file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {Read::Kind::unreadable, {}, file.errorString()};
    }
    // Text nested too deeply counts as damaged, like any other text that is no JSON object.
    if (util::nestedDeeperThan(std::string_view(bytes.constData(), bytes.size()))) {
        return {Read::Kind::damaged, {}, QStringLiteral("nested too deeply")};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        return {Read::Kind::object, document.object(), {}};
    }
    return {Read::Kind::damaged, {}, error.errorString()};
}

// Whether the facts show that the file is no longer what it was at start (`kind`).
bool startProblemGone(LoadProblem::Kind kind, const WriteFacts& facts) {
    switch (kind) {
        case LoadProblem::Kind::notAFile:
            return !facts.inPlace;
        case LoadProblem::Kind::unreadable:
            return !facts.fileExists || facts.fileReadable;
        case LoadProblem::Kind::keptAside:
        case LoadProblem::Kind::notKeptAside:
            break;
    }
    return false;
}

}  // namespace

QString lockPathOf(const QString& path) {
    return path + QStringLiteral(".lock");
}

WriteFailureReason classifyWriteFailure(const WriteFacts& facts) {
    if (facts.inPlace) return WriteFailureReason::notAFile;
    if (!facts.folderExists) return WriteFailureReason::folderNotMade;
    if (facts.fileExists && !facts.fileReadable) return WriteFailureReason::unreadable;
    if (facts.fileExists && !facts.fileWritable) return WriteFailureReason::fileReadOnly;
    if (!facts.folderWritable) return WriteFailureReason::folderReadOnly;
    if (tooLittleRoom(facts)) return WriteFailureReason::diskFull;
    return WriteFailureReason::other;
}

WriteFacts writeFactsOf(const QString& path, qint64 bytesNeeded) {
    WriteFacts facts;
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    facts.folderExists = folder.isDir();
    facts.folderWritable = folder.isWritable();
    facts.inPlace = nonFileAt(path);
    facts.fileExists = file.exists();
    facts.fileReadable = file.isReadable();
    facts.fileWritable = file.isWritable();
    // A file that cannot be seen may be there, and cannot be read.
    if (!facts.fileExists && !facts.inPlace && unseenReason(path)) {
        facts.fileExists = true;
        facts.fileReadable = false;
    }
    if (facts.folderExists) {
        const QStorageInfo storage(folder.absoluteFilePath());
        if (storage.isValid()) facts.bytesFree = storage.bytesAvailable();
    }
    facts.bytesNeeded = bytesNeeded;
    return facts;
}

FilePreferences::FilePreferences(QString path) : path_(std::move(path)) {
    seen_ = stampOf(path_);
    const Read read = readFile(path_);
    switch (read.kind) {
        case Read::Kind::absent:
            return;
        case Read::Kind::object:
            values_ = read.object;
            return;
        case Read::Kind::unreadable:
            logError("cannot read " + path_.toStdString() + ": " + read.error.toStdString() +
                     "; starting empty and leaving the file as it is");
            loadProblem_ = LoadProblem{LoadProblem::Kind::unreadable, path_, {}};
            holdsFileValues_ = false;
            return;
        case Read::Kind::notAFile:
            logError(path_.toStdString() + " is " + describeNonFile(read.inPlace).toStdString() +
                     ", not a file; starting empty");
            loadProblem_ = LoadProblem{LoadProblem::Kind::notAFile, path_, {}, read.inPlace};
            holdsFileValues_ = false;
            return;
        case Read::Kind::damaged:
            break;
    }
    holdsFileValues_ = false;
    const std::optional<QString> aside = keepAside();
    if (!aside) {
        // Not copied: each write tries again before it replaces the file, and fails without.
        loadProblem_ = LoadProblem{LoadProblem::Kind::notKeptAside, path_, {}};
        return;
    }
    keptStamp_ = seen_;
    loadProblem_ = LoadProblem{LoadProblem::Kind::keptAside, path_, *aside};
    logError(path_.toStdString() +
             " is not a JSON object, starting empty; the old file is kept as " +
             aside->toStdString());
}

std::optional<QString> FilePreferences::keepAside() {
    // An older damaged file may hold what the player still hopes to recover: never replace it.
    QString aside = path_ + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = path_ + QStringLiteral(".bad.") + QString::number(n);
    }
    if (!QFile::copy(path_, aside)) {
        logError("cannot keep " + path_.toStdString() + " aside as " + aside.toStdString());
        return std::nullopt;
    }
    return aside;
}

QString FilePreferences::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.json");
}

void FilePreferences::refresh() const {
    const Stamp now = stampOf(path_);
    if (now == seen_) return;
    seen_ = now;
    // Only a whole object replaces what the store knows: a file gone, damaged or unreadable
    // meanwhile leaves the values as they were, and the next write settles what the file holds.
    Read read = readFile(path_);
    if (read.kind == Read::Kind::absent && !holdsFileValues_) {
        // What stood in the file's place is gone: no value of it can be lost now.
        holdsFileValues_ = true;
        noteStartProblemOver();
        return;
    }
    if (read.kind != Read::Kind::object) return;
    values_ = std::move(read.object);
    holdsFileValues_ = true;
    noteStartProblemOver();
}

bool FilePreferences::holdsFileValues() const {
    refresh();
    return holdsFileValues_;
}

void FilePreferences::noteStartProblemOver() const {
    if (!loadProblem_ || startProblemOver_) return;
    const LoadProblem::Kind kind = loadProblem_->kind;
    // A damaged file kept aside stops no write; one that could not be copied aside does, until
    // it is read whole (or found gone) like any other.
    if (kind == LoadProblem::Kind::keptAside) return;
    startProblemOver_ = true;
    SaveStatus::instance().startProblemOver(path_);
}

std::optional<QString> FilePreferences::getString(const QString& key) const {
    refresh();
    const QJsonValue value = values_.value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

namespace {

std::optional<QStringList> stringList(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString()) return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

// The integer under `key`, or nothing when absent or of another type.
std::optional<qint64> storedInt(const QJsonObject& values, const QString& key) {
    const QJsonValue value = values.value(key);
    if (!value.isDouble()) return std::nullopt;
    // A number with a fraction was not written by setInt, so it is another type.
    const double asDouble = value.toDouble();
    const qint64 asInteger = value.toInteger(std::numeric_limits<qint64>::min());
    if (asInteger == std::numeric_limits<qint64>::min() && asDouble != double(asInteger)) {
        return std::nullopt;
    }
    return asInteger;
}

}  // namespace

std::optional<QStringList> FilePreferences::getStringList(const QString& key) const {
    refresh();
    return stringList(values_.value(key));
}

std::optional<qint64> FilePreferences::getInt(const QString& key) const {
    refresh();
    return storedInt(values_, key);
}

bool FilePreferences::contains(const QString& key) const {
    refresh();
    return values_.contains(key);
}

bool FilePreferences::put(const QString& key, const std::optional<QJsonValue>& value,
                          const std::optional<ChangeTime>& changed) {
    const TellUnsavedAtEnd tell{*this};
    refresh();
    // While values wait, the lock is only tried: the window has waited its moment already.
    const int waitMs = anyWaiting() ? 0 : lockWaitMs_;
    // This value replaces one not yet written, whatever the file holds.
    const bool replaced = pending_.remove(key) > 0;
    // The autosave stores the same values every few seconds; the file already holds them.
    const bool stored =
        (value ? values_.contains(key) && values_.value(key) == *value : !values_.contains(key)) &&
        (!changed || values_.value(changed->key) == QJsonValue(changed->atMs));
    if (stored) {
        // The value it replaces may have been the last one left unsaved.
        if (replaced) {
            if (pending_.isEmpty() && retry_) retry_->stop();
            // Values that wait for the lock may have failed before: they are not saved yet.
            SaveStatus::instance().writeSucceeded(!pending_.isEmpty());
        }
        return true;
    }
    pending_.insert(key, Pending{value, false, changed});
    return writePending(waitMs) != UpdateResult::failed && !pending_.contains(key);
}

UpdateResult FilePreferences::writePending(int waitMs) {
    const Attempt tried = attempt([](QJsonObject&) { return false; }, waitMs);
    if (tried.kind == Attempt::Kind::held) {
        waitForLock();
        return UpdateResult::declined;
    }
    return report(tried);
}

void FilePreferences::writeUnsaved() {
    if (pending_.isEmpty()) return;
    const TellUnsavedAtEnd tell{*this};
    writePending(anyWaiting() ? 0 : lockWaitMs_);
}

void FilePreferences::dropUnsaved() {
    if (pending_.isEmpty()) return;
    logError("the values not written to " + path_.toStdString() + " are dropped");
    pending_.clear();
    unsavedFailure_.reset();
    if (retry_) retry_->stop();
    SaveStatus::instance().unsavedDropped();
    tellUnsaved();
}

Unsaved FilePreferences::unsaved() const {
    Unsaved now;
    for (auto entry = pending_.cbegin(); entry != pending_.cend(); ++entry) {
        (entry->failed ? now.failed : now.waiting).append(entry.key());
    }
    if (!now.failed.isEmpty()) now.failure = unsavedFailure_;
    if (!now.waiting.isEmpty()) now.held = held_;
    return now;
}

void FilePreferences::tellUnsaved() {
    Unsaved now = unsaved();
    if (now == toldUnsaved_) return;
    toldUnsaved_ = std::move(now);
    emit unsavedChanged();
}

bool FilePreferences::anyWaiting() const {
    return std::any_of(pending_.cbegin(), pending_.cend(),
                       [](const Pending& pending) { return !pending.failed; });
}

bool FilePreferences::anyFailed() const {
    return std::any_of(pending_.cbegin(), pending_.cend(),
                       [](const Pending& pending) { return pending.failed; });
}

bool FilePreferences::setString(const QString& key, const QString& value) {
    return put(key, QJsonValue(value));
}

bool FilePreferences::setStringList(const QString& key, const QStringList& value) {
    return put(key, QJsonValue(QJsonArray::fromStringList(value)));
}

bool FilePreferences::setInt(const QString& key, qint64 value) {
    return put(key, QJsonValue(value));
}

bool FilePreferences::remove(const QString& key) {
    return put(key, std::nullopt);
}

bool FilePreferences::setStringIfLater(const QString& key, const QString& value,
                                       const QString& changedKey, qint64 changedAtMs) {
    return put(key, QJsonValue(value), ChangeTime{changedKey, changedAtMs});
}

UpdateResult FilePreferences::updateStringList(const QString& key, const ListChange& change) {
    const TellUnsavedAtEnd tell{*this};
    const Attempt tried = attempt(
        [&](QJsonObject& values) {
            const QJsonValue stored = values.value(key);
            const std::optional<QStringList> next =
                change(stringList(stored), values.contains(key));
            if (!next) return false;
            values.insert(key, QJsonArray::fromStringList(*next));
            return true;
        },
        lockWaitMs_);
    // Held by a running copy: reported as busy, as the list cannot wait.
    return report(tried);
}

FilePreferences::~FilePreferences() {
    if (pending_.isEmpty()) return;
    // The program ends: the window no longer needs its thread, and nothing is left to tell.
    constexpr int kLastWaitMs = 1000;
    const Attempt tried = attempt([](QJsonObject&) { return false; }, kLastWaitMs);
    if (tried.kind == Attempt::Kind::held || tried.kind == Attempt::Kind::failed) {
        logError("cannot write " + path_.toStdString() + " at exit: " +
                 (tried.failure ? tried.failure->detail : lockHeldFailure().detail).toStdString());
    }
}

WriteFailure FilePreferences::lockHeldFailure() const {
    if (held_) return *held_;
    return {path_, WriteFailureReason::busy,
            QStringLiteral("another copy of the program holds the lock")};
}

std::optional<WriteFailure> FilePreferences::failureNow(const WriteFailure& failure) const {
    // The same reason, still standing, is the same failure; another is told as it is now.
    const auto standing = [&](WriteFailure now) {
        if (now.reason == failure.reason && now.inPlace == failure.inPlace) return failure;
        return now;
    };
    // What a write meets, in the order it meets it: the folder, the lock, then the file.
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QFileInfo(folder).isDir() && !folderCanBeMade(folder)) {
        return standing({path_, WriteFailureReason::folderNotMade,
                         QStringLiteral("cannot create the folder ") + folder});
    }
    const QString lockPath = lockPathOf(path_);
    if (const std::optional<NonFile> inPlace = nonFileAt(lockPath)) {
        return standing({path_, WriteFailureReason::lockNotAFile,
                         QStringLiteral("not a file: ") + lockPath + QStringLiteral(" is ") +
                             describeNonFile(*inPlace),
                         *inPlace});
    }
    if (std::optional<WriteFailure> held = preferences_lock::heldNow(path_)) {
        return standing(std::move(*held));
    }
    // No running copy holds a lock file that is there: a write removes it, where it may.
    if (QFileInfo::exists(lockPath) && !removableFrom(lockPath, folder)) {
        return standing({path_, WriteFailureReason::strayLock,
                         QStringLiteral("no running copy holds the lock, which cannot be "
                                        "removed: ") +
                             lockPath});
    }
    // The room a write of the file as it is now needs.
    const WriteFacts facts = writeFactsOf(path_, QFileInfo(path_).size());
    const WriteFailureReason seen = classifyWriteFailure(facts);
    // A missing folder that can be made is made by the write.
    if (seen != WriteFailureReason::other && seen != WriteFailureReason::folderNotMade) {
        return standing({path_, seen, {}, facts.inPlace.value_or(NonFile{})});
    }
    switch (failure.reason) {
        case WriteFailureReason::lockNotMade:
        case WriteFailureReason::damagedNotKeptAside:
        case WriteFailureReason::other:
            // Nothing the store can look at tells whether these still hold.
            return failure;
        default:
            return std::nullopt;
    }
}

void FilePreferences::waitForLock() {
    // Values that failed before wait with the others now: the lock is the only thing in the way.
    for (Pending& pending : pending_) pending.failed = false;
    QTimer& retry = retryTimer();
    // Waiting already: the patience runs from the first wait.
    if (retry.isActive() && retry.interval() == kRetryMs) return;
    preferences_lock::tellWaiting(path_);
    waitingSince_.start();
    retry.start(kRetryMs);
}

QTimer& FilePreferences::retryTimer() {
    if (!retry_) {
        retry_ = std::make_unique<QTimer>();
        QObject::connect(retry_.get(), &QTimer::timeout, [this] { retryPending(); });
    }
    return *retry_;
}

void FilePreferences::markFailed() {
    for (Pending& pending : pending_) pending.failed = true;
    if (pending_.isEmpty()) {
        if (retry_) retry_->stop();
        return;
    }
    QTimer& retry = retryTimer();
    if (retry.isActive() && retry.interval() == kRetryFailedMs) return;
    retry.start(kRetryFailedMs);
}

void FilePreferences::retryPending() {
    if (pending_.isEmpty()) {
        retry_->stop();
        return;
    }
    const TellUnsavedAtEnd tell{*this};
    const bool waiting = anyWaiting();
    const Attempt tried = attempt([](QJsonObject&) { return false; }, 0);
    if (tried.kind == Attempt::Kind::held) {
        // Values that failed for another reason now wait for the lock: that is what stands in
        // their way now, and their reason says so.
        if (!waiting) {
            waitForLock();
            return;
        }
        if (!waitingSince_.hasExpired(lockPatienceMs_)) return;
        markFailed();
        fail(lockHeldFailure());
        return;
    }
    report(tried);
}

UpdateResult FilePreferences::report(const Attempt& attempt) {
    if (attempt.kept) {
        SaveStatus::instance().damagedFileKept(path_, attempt.kept->copy, attempt.kept->startFile);
    }
    if (attempt.wrote) lastFailure_.reset();
    switch (attempt.kind) {
        case Attempt::Kind::done:
        case Attempt::Kind::declined:
            // Every value not yet written was written with this write (or found in the file).
            if (retry_) retry_->stop();
            SaveStatus::instance().writeSucceeded(!pending_.isEmpty());
            return attempt.kind == Attempt::Kind::done ? UpdateResult::written
                                                       : UpdateResult::declined;
        case Attempt::Kind::held:
            return fail(lockHeldFailure());
        case Attempt::Kind::failed:
            break;
    }
    markFailed();
    return fail(*attempt.failure);
}

UpdateResult FilePreferences::fail(WriteFailure failure) {
    // Only the path and the reason are logged: values can be private to the user. A value tried
    // again every few seconds logs its failure once, not at every try.
    if (failure != lastFailure_) {
        logError("cannot write " + path_.toStdString() + ": " + failure.detail.toStdString());
    }
    lastFailure_ = failure;
    if (anyFailed()) unsavedFailure_ = failure;
    SaveStatus::instance().writeFailed(failure, anyFailed());
    return UpdateResult::failed;
}

FilePreferences::Attempt FilePreferences::attempt(const Change& change, int waitMs) {
    const QFileInfo info(path_);
    // The values not yet written stay in the store: report() marks them failed.
    const auto failed = [](WriteFailure failure) {
        return Attempt{Attempt::Kind::failed, false, std::move(failure)};
    };
    // A write that fails before it reads the file may still see that the start's problem with
    // it is gone, and the failure then has another reason.
    const auto noteIfStartProblemGone = [this](const WriteFacts& facts) {
        if (loadProblem_ && startProblemGone(loadProblem_->kind, facts)) noteStartProblemOver();
    };
    // The reason the file and its folder show; `known` where they show none but the program
    // knows what failed, so that only the system's own words are ever shown as they are.
    const auto failedWithFacts = [&](qint64 bytesNeeded, const QString& detail,
                                     WriteFailureReason known = WriteFailureReason::other) {
        const WriteFacts facts = writeFactsOf(path_, bytesNeeded);
        noteIfStartProblemGone(facts);
        const WriteFailureReason seen = classifyWriteFailure(facts);
        return failed({path_, seen == WriteFailureReason::other ? known : seen, detail,
                       facts.inPlace.value_or(NonFile{})});
    };
    // The values not yet written go with this write.
    const auto withPending = [this](QJsonObject& values) {
        for (auto entry = pending_.cbegin(); entry != pending_.cend(); ++entry) {
            if (entry->changed) {
                // A later change in the file stays: this value is settled without being written.
                if (laterChangeStored(storedInt(values, entry->changed->key),
                                      entry->changed->atMs)) {
                    continue;
                }
                values.insert(entry->changed->key, entry->changed->atMs);
            }
            if (entry->value) {
                values.insert(entry.key(), *entry->value);
            } else {
                values.remove(entry.key());
            }
        }
    };
    if (!QDir().mkpath(info.absolutePath())) {
        return failedWithFacts(0, QStringLiteral("cannot create the folder ") + info.absolutePath(),
                               WriteFailureReason::folderNotMade);
    }
    // Held from the read to the rename, so another copy's write cannot fall between them.
    QLockFile lock(lockPathOf(path_));
    WriteFailure lockFailure;
    switch (preferences_lock::take(lock, path_, waitMs, lockFailure)) {
        case preferences_lock::Try::taken:
            break;
        case preferences_lock::Try::held:
            held_ = lockFailure;
            return {Attempt::Kind::held, false, std::move(lockFailure)};
        case preferences_lock::Try::notMade:
            return failedWithFacts(0, QStringLiteral("cannot lock the file"),
                                   WriteFailureReason::lockNotMade);
        case preferences_lock::Try::failed:
            noteIfStartProblemGone(writeFactsOf(path_, 0));
            return failed(std::move(lockFailure));
    }
    std::optional<Attempt::KeptAside> kept;
    Read read = readFile(path_);
    QJsonObject next;
    switch (read.kind) {
        case Read::Kind::object:
            noteStartProblemOver();
            next = std::move(read.object);
            break;
        case Read::Kind::absent:
            noteStartProblemOver();
            // Gone since the store last looked: written again from what the store knows.
            next = values_;
            break;
        case Read::Kind::unreadable:
            return failed({path_, WriteFailureReason::unreadable, read.error});
        case Read::Kind::notAFile:
            return failed({path_, WriteFailureReason::notAFile, read.error, read.inPlace});
        case Read::Kind::damaged: {
            // The damaged file the store started on is kept aside already.
            const Stamp damaged = stampOf(path_);
            if (damaged != keptStamp_) {
                const std::optional<QString> aside = keepAside();
                if (!aside) {
                    return failedWithFacts(0, QStringLiteral("cannot keep the damaged file aside"),
                                           WriteFailureReason::damagedNotKeptAside);
                }
                keptStamp_ = damaged;
                // The file the store could not use at start is kept at last: what the store
                // started without is in that copy.
                const bool startFile = loadProblem_ &&
                                       loadProblem_->kind != LoadProblem::Kind::keptAside &&
                                       !startProblemOver_;
                if (startFile) {
                    loadProblem_ = LoadProblem{LoadProblem::Kind::keptAside, path_, *aside};
                    startProblemOver_ = true;
                    logError(path_.toStdString() + " is kept as " + aside->toStdString() +
                             " at last");
                } else {
                    logError(path_.toStdString() +
                             " was damaged since it was read; it is kept as " +
                             aside->toStdString());
                }
                // Told once the lock is let go, with what the attempt came to.
                kept = Attempt::KeptAside{*aside, startFile};
            }
            next = values_;
            break;
        }
    }
    const QJsonObject onDisk = next;
    withPending(next);
    const QJsonObject withPendingValues = next;
    const bool wanted = change(next);
    if (!wanted) next = withPendingValues;
    if (next == onDisk) {
        // Nothing to write; the store now knows what the file holds.
        if (read.kind == Read::Kind::object) {
            values_ = onDisk;
            seen_ = stampOf(path_);
            holdsFileValues_ = true;
        }
        // The file holds every value not yet written already.
        pending_.clear();
        return {wanted ? Attempt::Kind::done : Attempt::Kind::declined, false, {}, kept};
    }
    QSaveFile file(path_);
    const QByteArray bytes = QJsonDocument(next).toJson(QJsonDocument::Indented);
    // Unbuffered, so a failed write is seen by QSaveFile itself: a buffered write that fails
    // only when commit() flushes would otherwise be renamed over the previous file half-written.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        Attempt failure = failedWithFacts(bytes.size(), file.errorString());
        failure.kept = kept;
        return failure;
    }
    values_ = next;
    seen_ = stampOf(path_);
    holdsFileValues_ = true;
    pending_.clear();
    // A change that asked for nothing still wrote the values not yet written.
    return {wanted ? Attempt::Kind::done : Attempt::Kind::declined, true, {}, kept};
}
