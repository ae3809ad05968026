// The desktop preferences store: one JSON file, rewritten whole and atomically on every change.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <functional>

#include "app/platform/preferences.h"

// What is known about the file and its folder after a write failed, to tell the player why.
struct WriteFacts {
    bool folderExists = true;
    bool folderWritable = true;
    bool pathIsFolder = false;
    bool fileExists = false;
    bool fileReadable = true;
    bool fileWritable = true;
    // Room left on the file's disk, or -1 when unknown.
    qint64 bytesFree = -1;
    // Size of the file that was to be written.
    qint64 bytesNeeded = 0;
};

// The likeliest reason of a failed write given the facts (never "busy", which only the lock
// knows): the first of a folder in the file's place, a missing folder, an unreadable file, a
// read-only file, a read-only folder and a full disk that holds; else "other".
WriteFailureReason classifyWriteFailure(const WriteFacts& facts);

// The facts of `path` as they are now, for a file of `bytesNeeded` bytes.
WriteFacts writeFactsOf(const QString& path, qint64 bytesNeeded);

class FilePreferences : public Preferences {
  public:
    // Reads the file if it exists. A file that cannot be read as a JSON object is kept aside as
    // "<path>.bad" (so a later write cannot destroy what might be recovered) and the store starts
    // empty. A file kept aside before is never replaced: the next one is "<path>.bad.2", and so on.
    // A file that cannot be read at all, or a folder in its place, is left as it is, and the
    // store starts empty (loadProblem() says which). A damaged file that could not be copied
    // aside at start is copied before a write replaces it; loadProblem() then names the copy.
    explicit FilePreferences(QString path);

    // "preferences.json" in the user's configuration folder for this program.
    static QString defaultPath();

    const QString& path() const { return path_; }

    // The getters answer what the file holds now: when another copy of the program has
    // replaced it since this store last looked, it is read again.
    std::optional<QString> getString(const QString& key) const override;
    std::optional<QStringList> getStringList(const QString& key) const override;
    std::optional<qint64> getInt(const QString& key) const override;
    bool contains(const QString& key) const override;
    std::optional<LoadProblem> loadProblem() const override { return loadProblem_; }
    // A file that could not be read at start and is read whole later (its owner or mode
    // mended, a folder in its place replaced by the file) makes this true from then on.
    bool holdsFileValues() const override;

    // Each write replaces the file through a temporary file and a rename, so a crash or a full
    // disk leaves the previous file whole. A write holds the file's lock ("<path>.lock") while it
    // reads the file afresh and changes only its own key in it, so values another copy of the
    // program stored meanwhile are kept; a file that cannot be read is never written over. When
    // the write fails the value in memory is left as it was too, so what the store answers
    // always matches the disk. Storing the values the store already holds leaves the file
    // untouched. Every write tried is reported to SaveStatus.
    bool setString(const QString& key, const QString& value) override;
    bool setStringList(const QString& key, const QStringList& value) override;
    bool setInt(const QString& key, qint64 value) override;
    bool remove(const QString& key) override;
    UpdateResult updateStringList(const QString& key, const ListChange& change) override;

    // Why the latest write failed, or nothing when it succeeded (or none was tried).
    const std::optional<WriteFailure>& lastFailure() const { return lastFailure_; }
    // How long a write waits for another copy of the program to finish its own write.
    void setLockWait(int milliseconds) { lockWaitMs_ = milliseconds; }

    // What identifies one version of the file on disk.
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime changed;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

  private:
    // Changes the values read afresh from the file; false asks for nothing to be written.
    using Change = std::function<bool(QJsonObject&)>;
    // Stores one key's value unless the store holds it already.
    bool put(const QString& key, const QJsonValue& value);
    UpdateResult commit(const Change& change);
    UpdateResult fail(WriteFailure failure);
    // Reads the file again when it changed since this store last looked.
    void refresh() const;
    // Copies the damaged file to the first free "<path>.bad[.n]"; the copy's name, or nothing.
    std::optional<QString> keepAside();
    // The file read whole (or found gone): a start that could not read it, or found no file in
    // its place, is over, which SaveStatus hears once.
    void noteStartProblemOver() const;

    QString path_;
    mutable QJsonObject values_;
    mutable Stamp seen_;
    // The version of the damaged file last kept aside, so that it is kept only once.
    Stamp keptStamp_;
    std::optional<LoadProblem> loadProblem_;
    mutable bool holdsFileValues_ = true;
    mutable bool startProblemOver_ = false;
    std::optional<WriteFailure> lastFailure_;
    int lockWaitMs_ = 3000;
};
