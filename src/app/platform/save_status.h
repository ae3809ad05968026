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

    // A write failed. The first failure after success (or after start) is announced, and so is
    // the first after the store's file changed its state (see below).
    void writeFailed(const WriteFailure& failure);
    // A write reached the disk. The first success after failures is announced.
    void writeSucceeded();
    // How many writes have failed since the program started; only ever grows.
    quint64 failureCount() const { return failureCount_; }
    // The failure of the latest write, while writes fail; nothing while they succeed.
    const std::optional<WriteFailure>& failure() const { return failure_; }

    // A damaged `file` was copied aside as `copy` at last: `startFile` when it is the file the
    // store started on (and could not copy then), not one damaged since.
    void damagedFileKept(const QString& file, const QString& copy, bool startFile);
    // The store found its `file` usable, which it could not use at start (unreadable, no file, or
    // damaged and not copied aside).
    void startProblemOver(const QString& file);

    // Forgets the failure without announcing anything: a new store is installed.
    void reset();

  signals:
    // Writes began to fail, or fail still after the store's file changed its state: the
    // failure's reason may be another now.
    void failingStarted();
    // Writes work again after failing.
    void recovered();
    // See damagedFileKept().
    void keptAside(const QString& file, const QString& copy, bool startFile);
    // See startProblemOver().
    void startProblemEnded(const QString& file);

  private:
    std::optional<WriteFailure> failure_;
    quint64 failureCount_ = 0;
    // The failure was of the file's state before it changed: the next failure is told anew.
    bool stale_ = false;
};

// "<file> could not be written because <reason>." in the current language.
QString writeFailureText(const WriteFailure& failure);
// A load problem of the preferences in the current language, naming the file (and the copy kept).
QString loadProblemText(const LoadProblem& problem);
// That `file`, damaged since the store read it, is kept as `copy`, in the current language.
QString damagedSinceReadText(const QString& file, const QString& copy);
