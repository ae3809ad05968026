// Whether the program's preferences reach the disk. The stores report every write they try and
// what became of a file they could not use; the window tells the player of each state while it
// holds (see save_notice).
#pragma once

#include <QObject>
#include <optional>

#include "app/platform/preferences.h"

class SaveStatus : public QObject {
    Q_OBJECT
  public:
    // The program's one status.
    static SaveStatus& instance();

    // A write failed. `valuesUnsaved`: it leaves values set unsaved, which the store keeps and
    // writes at its next chance; the first such failure while values are all saved is announced,
    // and so is the first after the store's file changed its state (see below). Otherwise only
    // the write's own action failed (a list the player saves), and that action tells of it.
    void writeFailed(const WriteFailure& failure, bool valuesUnsaved);
    // A write reached the disk, or found the disk holding what it was to write; `valuesUnsaved`
    // whether values set earlier are still not written. The first time no value is left unsaved
    // after failures is announced.
    void writeSucceeded(bool valuesUnsaved);
    // Whether values set are left unsaved by a failure and not yet written.
    bool valuesFailing() const { return valuesFailing_; }
    // The failure of the latest write, until a write succeeds with no value left unsaved.
    const std::optional<WriteFailure>& failure() const { return failure_; }

    // A damaged `file` was copied aside as `copy` at last: `startFile` when it is the file the
    // store started on (and could not copy then), not one damaged since.
    void damagedFileKept(const QString& file, const QString& copy, bool startFile);
    // The store found its `file` usable, which it could not use at start (unreadable, no file, or
    // damaged and not copied aside).
    void startProblemOver(const QString& file);

    // The latest write's failure as the store found it looking again: `now` the failure that
    // stands now, whose reason is then the one told, or nothing once no reason does, and an
    // action's failure is told on without one. A failure that leaves values unsaved is theirs,
    // asked again at their own tries.
    void failureLookedAtAgain(const std::optional<WriteFailure>& now);

    // The values left unsaved were dropped, as the player chose: their failure is over, and no
    // recovery is announced.
    void unsavedDropped();
    // Forgets the failure without announcing anything: a new store is installed.
    void reset();

  signals:
    // Values set began to be left unsaved, or still are after the store's file changed its
    // state: the failure's reason may be another now.
    void failingStarted();
    // Every value left unsaved by failures is written now.
    void recovered();
    // See damagedFileKept().
    void keptAside(const QString& file, const QString& copy, bool startFile);
    // See startProblemOver().
    void startProblemEnded(const QString& file);
    // failure() is another now, or none.
    void failureChanged();

  private:
    // Keeps `failure` as the latest write's, telling when it is another.
    void setFailure(const std::optional<WriteFailure>& failure);

    std::optional<WriteFailure> failure_;
    bool valuesFailing_ = false;
    // The failure was of the file's state before it changed: the next failure is told anew.
    bool stale_ = false;
};

// Why what the player set or saved is not in the preferences file now, as far as the store and
// its latest write tell: the failure of the values the store keeps unsaved; what holds the lock
// (another copy's, or a lock file that cannot be read, is dated ahead of the clock or names no
// copy), while
// values that failed wait for it; else the latest write's failure; nothing once a write
// worked with no value left unsaved. Every message of a failed write tells this reason, and
// tells it again when it changes (SaveStatus::failureChanged, Preferences::unsavedChanged).
std::optional<WriteFailure> currentWriteFailure();

// Asks the store what of the latest write's failure stands now, where it leaves no value unsaved
// (see SaveStatus::failureLookedAtAgain): called now and then while a failure stands, so that
// the reason told is the one that holds, and none once none does.
void recheckWriteFailure();

// "<file> could not be written because <reason>." in the current language.
QString writeFailureText(const WriteFailure& failure);
// A load problem of the preferences in the current language, naming the file (and the copy kept).
QString loadProblemText(const LoadProblem& problem);
// That `file`, damaged since the store read it, is kept as `copy`, in the current language.
QString damagedSinceReadText(const QString& file, const QString& copy);
