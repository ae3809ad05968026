// The desktop preferences store: one JSON file, rewritten whole and atomically on every change.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QMap>
#include <functional>
#include <memory>
#include <optional>

#include "app/platform/preferences.h"

// What is known about the file and its folder after a write failed, to tell the player why.
struct WriteFacts {
    bool folderExists = true;
    bool folderWritable = true;
    // What stands in the file's place when that is no file.
    std::optional<NonFile> inPlace;
    bool fileExists = false;
    bool fileReadable = true;
    bool fileWritable = true;
    // Room left on the file's disk, or -1 when unknown.
    qint64 bytesFree = -1;
    // Size of the file that was to be written.
    qint64 bytesNeeded = 0;
};

// The likeliest reason of a failed write given the facts (never "busy", which only the lock
// knows): the first of something that is no file in the file's place, a missing folder, an
// unreadable file, a read-only file, a read-only folder and a full disk that holds; else "other".
WriteFailureReason classifyWriteFailure(const WriteFacts& facts);

// The facts of `path` as they are now, for a file of `bytesNeeded` bytes.
WriteFacts writeFactsOf(const QString& path, qint64 bytesNeeded);

// The lock file beside the preferences file at `path`.
QString lockPathOf(const QString& path);

class QTimer;

class FilePreferences : public Preferences {
  public:
    // Reads the file if it exists. A file that cannot be read as a JSON object is kept aside as
    // "<path>.bad" (so a later write cannot destroy what might be recovered) and the store starts
    // empty. A file kept aside before is never replaced: the next one is "<path>.bad.2", and so on.
    // A file that cannot be read at all (its folder not searchable included), or anything that
    // is no file in its place (a folder, a link that leads nowhere, to a device or round in a
    // loop, a fifo), is left as it is, and the store starts empty (loadProblem() says which and
    // what stands there); a link to a file is read and written through. A damaged
    // file that could not be copied aside at start is copied before a write replaces it;
    // loadProblem() then names the copy.
    explicit FilePreferences(QString path);
    // Values not yet written get one last short try; what still cannot be written is logged.
    ~FilePreferences() override;
    FilePreferences(const FilePreferences&) = delete;
    FilePreferences& operator=(const FilePreferences&) = delete;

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
    // program stored meanwhile are kept; a file that cannot be read is never written over. What
    // the getters answer is always what the file holds. Storing the values the file already
    // holds leaves it untouched. Every write tried is reported to SaveStatus, after the lock is
    // let go.
    //
    // A value set (or removed) that is not written keeps its place in the store until a later
    // value of the key replaces it; the setter answers false and unsaved() names it. When a
    // running copy holds the lock beyond the lock wait, the value waits: the event loop writes
    // it as soon as the lock is let go, or reports the write failed as busy (or as held by a lock
    // file that cannot be read, is dated ahead of the clock or names no copy, where that is what
    // holds it) when that takes longer than the lock patience. A value whose write failed (or
    // whose wait ended so) is written with the store's next write, and tried again every few
    // seconds meanwhile.
    //
    // A lock that no running copy holds is taken over, whoever owns its file: one whose id names
    // a process of this host that has ended (or runs another program) at once, one with no id,
    // of another host or that cannot be opened to tell once it is older than QLockFile's stale
    // time (never while dated ahead of the clock), and never one that any process flocks or
    // whose id names a running process of this host (see
    // preferences_lock::lookAtLock). Anything that is no file in the lock's place, or a stray
    // lock that cannot be removed (its folder takes no changes), fails the write at once and is
    // named.
    bool setString(const QString& key, const QString& value) override;
    bool setStringList(const QString& key, const QStringList& value) override;
    bool setInt(const QString& key, qint64 value) override;
    bool remove(const QString& key) override;
    // The times are compared under the file's lock, with the file as it is then: a value that
    // waits or is tried again is compared anew at each try, and dropped once a later change is
    // found in the file.
    bool setStringIfLater(const QString& key, const QString& value, const QString& changedKey,
                          qint64 changedAtMs) override;
    // A list update needs the file as it is now and an answer at once, so it does not wait
    // beyond the lock wait: it fails as busy while a running copy holds the lock.
    UpdateResult updateStringList(const QString& key, const ListChange& change) override;

    // Why the latest write failed, or nothing when it succeeded (or none was tried).
    const std::optional<WriteFailure>& lastFailure() const { return lastFailure_; }
    // How long a write waits on the calling thread for another copy of the program to finish
    // its own write; a store used on the window's thread keeps this very short.
    void setLockWait(int milliseconds) { lockWaitMs_ = milliseconds; }
    // How long values set wait on the event loop for the lock in all before they fail as busy.
    void setLockPatience(int milliseconds) { lockPatienceMs_ = milliseconds; }
    Unsaved unsaved() const override;
    void writeUnsaved() override;
    void dropUnsaved() override;
    // Looks again at everything a write meets, as it meets it: the folder, the lock, then the
    // file; the first reason that stands is the failure now, whatever `failure` named. Where none
    // does, a reason told by the system's own words alone (other), a lock that could not be made
    // for no reason the facts show, or a damaged file that could not be copied aside, is taken
    // to hold. Nothing is written, the lock and its file included.
    std::optional<WriteFailure> failureNow(const WriteFailure& failure) const override;

    // What identifies one version of the file on disk.
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime changed;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

  private:
    // The time of a change, stored under `key` beside the value it made.
    struct ChangeTime {
        QString key;
        qint64 atMs = 0;
    };
    // Changes the values read afresh from the file; false asks for nothing to be written.
    using Change = std::function<bool(QJsonObject&)>;
    // What one try to write came to, before anything is reported.
    struct Attempt {
        enum class Kind { done, declined, held, failed };
        Kind kind = Kind::done;
        // Whether the file was replaced (with the waiting values at least).
        bool wrote = false;
        std::optional<WriteFailure> failure;
        // A damaged file this attempt copied aside before writing over it.
        struct KeptAside {
            QString copy;
            bool startFile = false;  // the file the store could not use at start
        };
        std::optional<KeptAside> kept{};
    };
    // Stores one key's value (nothing removes the key) unless the file holds it already; with
    // `changed`, only unless the file holds a later change (see setStringIfLater).
    bool put(const QString& key, const std::optional<QJsonValue>& value,
             const std::optional<ChangeTime>& changed = std::nullopt);
    // Takes the lock within `waitMs`, reads the file afresh, applies the waiting values and
    // `change`, and writes the result; the lock is let go before it returns.
    Attempt attempt(const Change& change, int waitMs);
    // Tells SaveStatus what an attempt that was not held came to.
    UpdateResult report(const Attempt& attempt);
    UpdateResult fail(WriteFailure failure);
    // Tries to write the values not yet written within `waitMs`, and reports what came of it.
    UpdateResult writePending(int waitMs);
    // The values not yet written wait for the running copy that holds the lock to let go.
    void waitForLock();
    // Their write failed: they are tried again now and then, and with every write.
    void markFailed();
    // The event loop's try to write the values not yet written.
    void retryPending();
    // Whether a value whose write failed is not yet written.
    bool anyFailed() const;
    // Whether a value waits for another copy to let go of the lock.
    bool anyWaiting() const;
    // Emits unsavedChanged() when unsaved() is no longer what it was last told to be.
    void tellUnsaved();
    // Tells what became of the unsaved values once an operation is over, whichever way it ends.
    struct TellUnsavedAtEnd {
        FilePreferences& store;
        ~TellUnsavedAtEnd() { store.tellUnsaved(); }
    };
    // The timer of the tries of values not yet written, made on first use.
    QTimer& retryTimer();
    // What held the lock, as the latest try that found it held tells: another copy (busy), or a
    // lock file that cannot be read, is dated ahead of the clock or names no copy.
    WriteFailure lockHeldFailure() const;
    // Reads the file again when it changed since this store last looked.
    void refresh() const;
    // Copies the damaged file to the first free "<path>.bad[.n]"; the copy's name, or nothing.
    std::optional<QString> keepAside();
    // The file read whole (or found gone): a start that could not read it, found no file in its
    // place, or could not copy its damaged file aside, is over, which SaveStatus hears once.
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
    // What held the lock at the latest try that found it held.
    std::optional<WriteFailure> held_;
    int lockWaitMs_ = 3000;
    int lockPatienceMs_ = 10000;
    // A value set but not yet written; nothing stands for a removal.
    struct Pending {
        std::optional<QJsonValue> value;
        // Its write failed; else it waits for another copy's lock.
        bool failed = false;
        // Written only over an older change (setStringIfLater).
        std::optional<ChangeTime> changed;
    };
    QMap<QString, Pending> pending_;
    // Why the values whose write failed are not written, as the latest try found.
    std::optional<WriteFailure> unsavedFailure_;
    // What unsavedChanged() last told of.
    Unsaved toldUnsaved_;
    QElapsedTimer waitingSince_;
    std::unique_ptr<QTimer> retry_;
};
