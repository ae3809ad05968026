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

#include "app/platform/file_preferences.h"
#include "app/platform/save_status.h"
#include "app/platform/service_slot.h"
#include "core/logging.h"
#include "core/util/json_depth.h"

Preferences& preferences() {
    return platform_detail::serviceIn<Preferences>(
        [] { return std::make_shared<FilePreferences>(FilePreferences::defaultPath()); });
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

void logError(const std::string& text) {
    logging::logger().error("preferences: " + text);
}

FilePreferences::Stamp stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

// The file as it is on disk.
struct Read {
    enum class Kind { absent, object, unreadable, notAFile, damaged };
    Kind kind = Kind::absent;
    QJsonObject object;
    QString error;
};

Read readFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return {};
    if (!info.isFile()) return {Read::Kind::notAFile, {}, QStringLiteral("not a file")};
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
            return !facts.pathIsFolder;
        case LoadProblem::Kind::unreadable:
            return !facts.fileExists || facts.fileReadable;
        case LoadProblem::Kind::keptAside:
        case LoadProblem::Kind::notKeptAside:
            break;
    }
    return false;
}

}  // namespace

WriteFailureReason classifyWriteFailure(const WriteFacts& facts) {
    if (facts.pathIsFolder) return WriteFailureReason::notAFile;
    if (!facts.folderExists) return WriteFailureReason::folderNotMade;
    if (facts.fileExists && !facts.fileReadable) return WriteFailureReason::unreadable;
    if (facts.fileExists && !facts.fileWritable) return WriteFailureReason::fileReadOnly;
    if (!facts.folderWritable) return WriteFailureReason::folderReadOnly;
    if (facts.bytesFree >= 0 && facts.bytesFree < facts.bytesNeeded + kSpareBytes) {
        return WriteFailureReason::diskFull;
    }
    return WriteFailureReason::other;
}

WriteFacts writeFactsOf(const QString& path, qint64 bytesNeeded) {
    WriteFacts facts;
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    facts.folderExists = folder.isDir();
    facts.folderWritable = folder.isWritable();
    facts.pathIsFolder = file.isDir();
    facts.fileExists = file.exists();
    facts.fileReadable = file.isReadable();
    facts.fileWritable = file.isWritable();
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
            logError(path_.toStdString() + " is not a file; starting empty");
            loadProblem_ = LoadProblem{LoadProblem::Kind::notAFile, path_, {}};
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
    if (kind != LoadProblem::Kind::unreadable && kind != LoadProblem::Kind::notAFile) return;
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

}  // namespace

std::optional<QStringList> FilePreferences::getStringList(const QString& key) const {
    refresh();
    return stringList(values_.value(key));
}

std::optional<qint64> FilePreferences::getInt(const QString& key) const {
    refresh();
    const QJsonValue value = values_.value(key);
    if (!value.isDouble()) return std::nullopt;
    // A number with a fraction was not written by setInt, so it is another type.
    const double asDouble = value.toDouble();
    const qint64 asInteger = value.toInteger(std::numeric_limits<qint64>::min());
    if (asInteger == std::numeric_limits<qint64>::min() && asDouble != double(asInteger)) {
        return std::nullopt;
    }
    return asInteger;
}

bool FilePreferences::contains(const QString& key) const {
    refresh();
    return values_.contains(key);
}

bool FilePreferences::put(const QString& key, const QJsonValue& value) {
    refresh();
    // The autosave stores the same values every few seconds; the file already holds them.
    if (values_.contains(key) && values_.value(key) == value) return true;
    return commit([&](QJsonObject& values) {
               values.insert(key, value);
               return true;
           }) != UpdateResult::failed;
}

bool FilePreferences::setString(const QString& key, const QString& value) {
    return put(key, value);
}

bool FilePreferences::setStringList(const QString& key, const QStringList& value) {
    return put(key, QJsonArray::fromStringList(value));
}

bool FilePreferences::setInt(const QString& key, qint64 value) {
    return put(key, value);
}

bool FilePreferences::remove(const QString& key) {
    refresh();
    if (!values_.contains(key)) return true;
    return commit([&](QJsonObject& values) {
               values.remove(key);
               return true;
           }) != UpdateResult::failed;
}

UpdateResult FilePreferences::updateStringList(const QString& key, const ListChange& change) {
    return commit([&](QJsonObject& values) {
        const QJsonValue stored = values.value(key);
        const std::optional<QStringList> next = change(stringList(stored), values.contains(key));
        if (!next) return false;
        values.insert(key, QJsonArray::fromStringList(*next));
        return true;
    });
}

UpdateResult FilePreferences::fail(WriteFailure failure) {
    // Only the path and the reason are logged: values can be private to the user.
    logError("cannot write " + path_.toStdString() + ": " + failure.detail.toStdString());
    lastFailure_ = failure;
    SaveStatus::instance().writeFailed(failure);
    return UpdateResult::failed;
}

UpdateResult FilePreferences::commit(const Change& change) {
    const QFileInfo info(path_);
    // The reason the file and its folder show; `known` where they show none but the program
    // knows what failed, so that only the system's own words are ever shown as they are.
    const auto failWithFacts = [&](qint64 bytesNeeded, const QString& detail,
                                   WriteFailureReason known = WriteFailureReason::other) {
        const WriteFacts facts = writeFactsOf(path_, bytesNeeded);
        // A write that fails before it reads the file may still see that the start's problem
        // with it is gone, and the failure then has another reason.
        if (loadProblem_ && startProblemGone(loadProblem_->kind, facts)) noteStartProblemOver();
        const WriteFailureReason seen = classifyWriteFailure(facts);
        return fail({path_, seen == WriteFailureReason::other ? known : seen, detail});
    };
    if (!QDir().mkpath(info.absolutePath())) {
        return failWithFacts(0, QStringLiteral("cannot create the folder ") + info.absolutePath(),
                             WriteFailureReason::folderNotMade);
    }
    // Held from the read to the rename, so another copy's write cannot fall between them.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs_)) {
        if (lock.error() == QLockFile::LockFailedError) {
            return fail({path_, WriteFailureReason::busy,
                         QStringLiteral("another copy of the program holds the lock")});
        }
        return failWithFacts(0, QStringLiteral("cannot lock the file"),
                             WriteFailureReason::lockNotMade);
    }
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
            return fail({path_, WriteFailureReason::unreadable, read.error});
        case Read::Kind::notAFile:
            return fail({path_, WriteFailureReason::notAFile, read.error});
        case Read::Kind::damaged: {
            // The damaged file the store started on is kept aside already.
            const Stamp damaged = stampOf(path_);
            if (damaged != keptStamp_) {
                const std::optional<QString> aside = keepAside();
                if (!aside) {
                    return failWithFacts(0, QStringLiteral("cannot keep the damaged file aside"),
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
                SaveStatus::instance().damagedFileKept(path_, *aside, startFile);
            }
            next = values_;
            break;
        }
    }
    const QJsonObject onDisk = next;
    const bool wanted = change(next);
    if (!wanted || next == onDisk) {
        // Nothing to write; the store now knows what the file holds.
        if (read.kind == Read::Kind::object) {
            values_ = onDisk;
            seen_ = stampOf(path_);
            holdsFileValues_ = true;
        }
        return wanted ? UpdateResult::written : UpdateResult::declined;
    }
    QSaveFile file(path_);
    const QByteArray bytes = QJsonDocument(next).toJson(QJsonDocument::Indented);
    // Unbuffered, so a failed write is seen by QSaveFile itself: a buffered write that fails
    // only when commit() flushes would otherwise be renamed over the previous file half-written.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(bytes) == bytes.size() && file.commit();
    if (!written) return failWithFacts(bytes.size(), file.errorString());
    values_ = next;
    seen_ = stampOf(path_);
    holdsFileValues_ = true;
    lastFailure_.reset();
    SaveStatus::instance().writeSucceeded();
    return UpdateResult::written;
}
