// The key-value store that survives restarts: "savedstate", "items", "uid", the widget settings,
// the review date, and the theme and language choices.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/platform/later_change.h"

// Why a write of a preferences file failed, as far as the program can tell.
enum class WriteFailureReason {
    folderNotMade,        // the file's folder is missing and could not be made
    folderReadOnly,       // the folder takes no new files
    fileReadOnly,         // the file may not be replaced
    notAFile,             // something that is no file stands where the file belongs (inPlace)
    unreadable,           // the file is there but cannot be read, so it is not written over
    diskFull,             // less room is left than the file needs
    busy,                 // another copy of the program held the file's lock too long
    lockNotMade,          // the file's lock could not be made, for no reason the facts show
    lockNotAFile,         // something that is no file stands where the file's lock belongs
    strayLock,            // a lock file that no running copy holds cannot be removed
    lockUnreadable,       // a lock file that cannot be read held the file's lock too long
    lockAhead,            // a lock file dated ahead, its id none or another host's, held the lock
    lockNamesNoCopy,      // a lock file that names no copy of the program held the lock
    damagedNotKeptAside,  // the file is damaged and no copy of it could be kept, so it is left
    other,                // anything else; the detail has the system's own words (stays last)
};

// What stands where a file belongs when it is no file.
struct NonFile {
    enum class Kind {
        folder,
        danglingLink,   // a symbolic link to `target`, which does not exist
        loopingLink,    // a symbolic link that leads back to itself
        linkToNonFile,  // a symbolic link to `target`, which is no file (a folder, a device)
        other,          // anything else that is no file: a fifo, a device, a socket (stays last)
    };
    Kind kind = Kind::folder;
    // Where a link points, as an absolute path.
    QString target;

    friend bool operator==(const NonFile&, const NonFile&) = default;
};

struct WriteFailure {
    QString file;
    WriteFailureReason reason = WriteFailureReason::other;
    // The system's account, for the log and for the reason "other".
    QString detail;
    // What stands in the file's place (notAFile) or in its lock's (lockNotAFile).
    NonFile inPlace{};

    friend bool operator==(const WriteFailure&, const WriteFailure&) = default;
};

// Why a store started without the values of its file.
struct LoadProblem {
    enum class Kind {
        keptAside,     // the file was no JSON object; it was copied to keptAs
        unreadable,    // the file could not be read; it is left as it is
        notAFile,      // something that is no file stands where the file belongs (inPlace)
        notKeptAside,  // the file was no JSON object and could not be copied aside; it is left
    };
    Kind kind = Kind::unreadable;
    QString file;
    QString keptAs;
    // What stands in the file's place (notAFile).
    NonFile inPlace{};

    friend bool operator==(const LoadProblem&, const LoadProblem&) = default;
};

// What an update of a stored value came to.
enum class UpdateResult {
    written,   // the new value is stored
    declined,  // the change asked for nothing to be written; nothing was
    failed,    // the write failed; the stored value is as it was
};

// What a store keeps that is not in its file yet: each value set that could not be written stays
// with the store, as a settings store keeps its pending changes, and goes with its next write
// until written or replaced by a later value of the key.
struct Unsaved {
    // Keys whose values wait for another copy of the program to let go of the file's lock: the
    // store writes them by itself as soon as it may, or counts them failed as busy once its
    // patience is over.
    QStringList waiting;
    // Keys whose write failed; the store tries them again with its next write and now and then.
    QStringList failed;
    // Why the failed ones are not written, as the store's latest try found; nothing while none
    // failed.
    std::optional<WriteFailure> failure;
    // What holds the lock that the waiting ones wait for, as the store's latest look found
    // (another copy, or a lock file that cannot be read or is dated ahead of the clock); nothing
    // while none waits, or where the store cannot tell.
    std::optional<WriteFailure> held;

    bool empty() const { return waiting.isEmpty() && failed.isEmpty(); }
    bool contains(const QString& key) const { return waits(key) || failed.contains(key); }
    bool waits(const QString& key) const { return waiting.contains(key); }
    friend bool operator==(const Unsaved&, const Unsaved&) = default;
};

class Preferences : public QObject {
    Q_OBJECT
  public:
    ~Preferences() override = default;

    // The stored value of that type, or nothing when the key is absent or holds another type.
    // While a newer value of the key is kept unsaved (see unsaved()), the getters answer the
    // value stored, not the newer one.
    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<QStringList> getStringList(const QString& key) const = 0;
    virtual std::optional<qint64> getInt(const QString& key) const = 0;
    // Whether anything is stored under the key, of whatever type: a value the getters answer
    // nothing for may still be there, and must not be written over as if it were absent.
    virtual bool contains(const QString& key) const = 0;
    // Why the store started without its file's values, or nothing when it read them (or there
    // was no file).
    virtual std::optional<LoadProblem> loadProblem() const { return std::nullopt; }
    // Where a store file that could not be read was kept aside when this store started, or
    // nothing when there was none; values that were in it are not in the store.
    std::optional<QString> keptAsideFile() const {
        const std::optional<LoadProblem> problem = loadProblem();
        if (problem && problem->kind == LoadProblem::Kind::keptAside) return problem->keptAs;
        return std::nullopt;
    }
    // Whether the values answered are those of the store's file: false from a start without
    // them (see loadProblem()) until the store reads its file whole or writes it.
    virtual bool holdsFileValues() const { return true; }

    // The values set that are not in the store's file yet, and why; unsavedChanged() tells when
    // this changes.
    virtual Unsaved unsaved() const { return {}; }
    // Tries at once to write the values not yet written; a lock another copy holds is waited for
    // on the event loop, as for any value set.
    virtual void writeUnsaved() {}
    // Forgets the values not yet written: the player chose to go without them. Their failure is
    // over with them (SaveStatus hears so); the stored values stay as they are.
    virtual void dropUnsaved() {}
    // What would stop a write now of `failure`, which a write of this store met, as far as the
    // store can tell without writing: a failure holds while any reason of failure stands, and the
    // one answered names the reason that stands now (`failure` itself while its own reason does);
    // nothing once none does. A reason the store cannot look at again is taken to hold.
    virtual std::optional<WriteFailure> failureNow(const WriteFailure& failure) const {
        return failure;
    }

    // Stores the value durably before returning; false when the store does not hold it on
    // return: the write failed, or (a file store) it waits for another copy's write to end.
    virtual bool setString(const QString& key, const QString& value) = 0;
    virtual bool setStringList(const QString& key, const QStringList& value) = 0;
    virtual bool setInt(const QString& key, qint64 value) = 0;
    virtual bool remove(const QString& key) = 0;

    // Stores `value` under `key` as the change made at `changedAtMs` (ms since the epoch), whose
    // time goes under `changedKey` beside it, unless the store holds a later change there (see
    // laterChangeStored): that one stays, and this value counts as settled (true), never written.
    // The times are compared with the stored values as they are when this value is written, also
    // when it waits for another copy's lock or is tried again after a failure; otherwise it
    // answers and is kept as setString. The value and its time are written together or not at
    // all: a value stored without its time would be judged by the time of the change it
    // replaced. Each store does so in its one write, so there is no default made of setString
    // and setInt.
    virtual bool setStringIfLater(const QString& key, const QString& value,
                                  const QString& changedKey, qint64 changedAtMs) = 0;

    // The change of a list that must see the stored value as it is now: `stored` is the list
    // (nothing when absent or not a list of texts), `present` whether anything is stored under
    // the key; the change returns the list to store, or nothing to write nothing.
    using ListChange = std::function<std::optional<QStringList>(
        const std::optional<QStringList>& stored, bool present)>;
    // Reads the list afresh and stores what `change` makes of it, with no other writer of the
    // store (another copy of the program included) coming in between.
    virtual UpdateResult updateStringList(const QString& key, const ListChange& change) {
        const std::optional<QStringList> next = change(getStringList(key), contains(key));
        if (!next) return UpdateResult::declined;
        return setStringList(key, *next) ? UpdateResult::written : UpdateResult::failed;
    }

  signals:
    // What unsaved() answers changed: a value was kept, written, dropped, or its reason changed.
    void unsavedChanged();
};

// The program's preferences; tests install an in-memory store.
Preferences& preferences();
// Replaces the program's preferences (the previous one is returned).
std::shared_ptr<Preferences> setPreferences(std::shared_ptr<Preferences> store);
