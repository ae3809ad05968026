// The home page's messages about saving the preferences: what went wrong with their file at
// start, a damaged file kept aside, writes that fail, and their end. Each state is told in a
// standing message of the window's, told and ended here alone, and goes with this unit.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "app/platform/preferences.h"
#include "app/widgets/save_notice.h"

class QWidget;

class SaveMessages : public QObject {
    Q_OBJECT
  public:
    // Tells in the snack bars of `window` (may be null: nothing is told) for as long as `owner`
    // lives.
    SaveMessages(QWidget* window, QObject* owner);

    // Follows the store installed now: the failing writes' message tells the reason that holds.
    void start();
    // Tells of the preferences file the store could not use at start (a lasting message naming
    // it); nothing when it could.
    void tellStartProblem();
    // The player chose to close without what is not written, which the store dropped: nothing is
    // left unsaved, so nothing is told of it, nor of its end.
    void unsavedDropped();
    // Says, briefly, that the build is being saved again.
    void tellSavingWorksAgain();
    // Tells the window's standing `state` in `words`, asked again at each change of language.
    void tell(save_notice::Standing state, std::function<QString()> words,
              const QColor& background = save_notice::kFailureColor);
    void end(save_notice::Standing state);

  private:
    // Writes to the preferences fail: tells the player, unless the file's problem at start,
    // which stops every write, says so already.
    void tellSaveFailing();
    // The failing writes' message again, with the reason that holds now, while it stands.
    void retellSaveFailing();
    // Whether the player has seen the message of the failure (or of the file's problem that
    // stops writes).
    bool failureSeen() const;
    // Writes work again: takes back the messages of the failure and says so once, when the
    // player saw it.
    void tellSaveRecovered();
    // The store kept a damaged file aside: names the copy in place of what was said of the file.
    void tellKeptAside(const QString& file, const QString& copy, bool startFile);
    // The file the store could not use at start is usable: what was said of it no longer holds.
    void endStartProblem();
    // Whether the file's problem told at start stops every write.
    bool fileProblemStopsWrites() const;

    QPointer<QWidget> window_;
    // The preferences file's problem the window tells of, while it holds.
    std::optional<LoadProblem> fileProblem_;
    // Whether the player was told that writes fail (by the file's problem or on its own), so
    // that their end is told too.
    bool failureTold_ = false;
};
