// Whether the program's preferences reach the disk. The stores report every write they try; the
// window tells the player when writes begin to fail and, once, when they work again.
#pragma once

#include <QObject>
#include <QStringList>
#include <optional>

#include "app/platform/preferences.h"

class SaveStatus : public QObject {
    Q_OBJECT
  public:
    // The program's one status.
    static SaveStatus& instance();

    // A write failed. The first failure after success (or after start) is announced.
    void writeFailed(const WriteFailure& failure);
    // A write reached the disk. The first success after failures is announced.
    void writeSucceeded();
    // The failure of the latest write, while writes fail; nothing while they succeed.
    const std::optional<WriteFailure>& failure() const { return failure_; }

    // Whether the player was already told of the failure in force.
    bool told() const { return !toldTexts_.isEmpty(); }
    // Notes that the player was told of the failure in force by `text`, so it is not told again
    // and the message can be taken back once saving works again.
    void noteTold(const QString& text);
    // The messages that told of the failure in force, oldest first.
    const QStringList& toldTexts() const { return toldTexts_; }

    // Forgets the failure without announcing anything: a new store is installed.
    void reset();

  signals:
    // Writes began to fail.
    void failingStarted();
    // Writes work again after failing; `toldTexts` are the messages that told of the failure.
    void recovered(const QStringList& toldTexts);

  private:
    std::optional<WriteFailure> failure_;
    QStringList toldTexts_;
};

// "<file> could not be written because <reason>." in the current language.
QString writeFailureText(const WriteFailure& failure);
// A load problem of the preferences in the current language, naming the file (and the copy kept).
QString loadProblemText(const LoadProblem& problem);
