#include "app/pages/save_messages.h"

#include <QWidget>

#include "app/l10n/localization.h"
#include "app/platform/save_status.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"

namespace {

// "Your changes are not being saved." with why, as it holds now.
QString savingFailsText() {
    QString text = l10n::t("Your changes are not being saved.");
    if (const std::optional<WriteFailure> reason = currentWriteFailure()) {
        text += QLatin1Char('\n') + writeFailureText(*reason);
    }
    return text;
}

}  // namespace

SaveMessages::SaveMessages(QWidget* window, QObject* owner) : QObject(owner), window_(window) {
    SaveStatus* status = &SaveStatus::instance();
    // Queued, so that an action whose write failed tells of it first in its own words.
    connect(status, &SaveStatus::failingStarted, this, &SaveMessages::tellSaveFailing,
            Qt::QueuedConnection);
    connect(status, &SaveStatus::recovered, this, &SaveMessages::tellSaveRecovered);
    connect(status, &SaveStatus::keptAside, this, &SaveMessages::tellKeptAside);
    // Queued, so that the write that found the file usable has come to its end: a failure of its
    // own is told then, a success ends every message of the failure.
    connect(status, &SaveStatus::startProblemEnded, this, &SaveMessages::endStartProblem,
            Qt::QueuedConnection);
}

void SaveMessages::start() {
    // The reason told is the one that holds now: the store tells when its unsaved values change.
    connect(&preferences(), &Preferences::unsavedChanged, this, &SaveMessages::retellSaveFailing,
            Qt::QueuedConnection);
}

void SaveMessages::tell(save_notice::Standing state, std::function<QString()> words,
                        const QColor& background) {
    // Its messages go with it, as it alone ends them.
    if (window_) save_notice::tell(window_, state, std::move(words), background, this);
}

void SaveMessages::end(save_notice::Standing state) {
    if (window_) save_notice::end(window_, state);
}

void SaveMessages::tellStartProblem() {
    const std::optional<LoadProblem> problem = preferences().loadProblem();
    if (!problem) return;
    fileProblem_ = problem;
    tell(save_notice::Standing::fileProblem,
         [problem = *problem] { return loadProblemText(problem); });
    // Its message says that nothing is saved: the end of that is told too.
    failureTold_ = fileProblemStopsWrites();
}

void SaveMessages::unsavedDropped() {
    end(save_notice::Standing::savingFails);
    failureTold_ = fileProblemStopsWrites();
}

bool SaveMessages::fileProblemStopsWrites() const {
    return fileProblem_ && fileProblem_->kind != LoadProblem::Kind::keptAside;
}

void SaveMessages::tellSaveFailing() {
    // Over before the event loop came round: nothing to tell.
    if (!SaveStatus::instance().valuesFailing() || !SaveStatus::instance().failure()) return;
    failureTold_ = true;
    // The message of the file that stops every write says already that nothing is saved.
    if (fileProblemStopsWrites()) return;
    tell(save_notice::Standing::savingFails, savingFailsText);
}

void SaveMessages::retellSaveFailing() {
    if (!window_ || !SnackBarHost::of(window_)->holds(int(save_notice::Standing::savingFails))) {
        return;
    }
    tell(save_notice::Standing::savingFails, savingFailsText);
}

bool SaveMessages::failureSeen() const {
    if (!window_) return false;
    const SnackBarHost* host = SnackBarHost::of(window_);
    // The file's message said that nothing is saved while its problem stopped writes.
    return host->seen(int(save_notice::Standing::savingFails)) ||
           host->seen(int(save_notice::Standing::fileProblem));
}

void SaveMessages::tellSaveRecovered() {
    // Only the end of a failure the player saw is told: one that waited behind other messages
    // and is over was never known.
    const bool seen = failureSeen();
    end(save_notice::Standing::savingFails);
    // A write reached the file: whatever stopped writes to it is over.
    if (fileProblemStopsWrites()) {
        fileProblem_.reset();
        end(save_notice::Standing::fileProblem);
    }
    if (std::exchange(failureTold_, false) && seen) tellSavingWorksAgain();
}

void SaveMessages::tellKeptAside(const QString& file, const QString& copy, bool startFile) {
    if (startFile) {
        fileProblem_ = LoadProblem{LoadProblem::Kind::keptAside, file, copy};
        tell(save_notice::Standing::fileProblem,
             [problem = *fileProblem_] { return loadProblemText(problem); });
    } else {
        tell(save_notice::Standing::fileProblem,
             [file, copy] { return damagedSinceReadText(file, copy); });
    }
}

void SaveMessages::endStartProblem() {
    if (!fileProblemStopsWrites()) return;
    const bool seen = failureSeen();
    fileProblem_.reset();
    end(save_notice::Standing::fileProblem);
    // Writes that still fail are told in their own words (tellSaveFailing); else nothing stops
    // them now.
    if (!SaveStatus::instance().valuesFailing() && std::exchange(failureTold_, false) && seen) {
        tellSavingWorksAgain();
    }
}

void SaveMessages::tellSavingWorksAgain() {
    if (!window_) return;
    SnackBarContent notice = SnackBarContent::told([] { return l10n::t("Saving works again."); });
    notice.duration = std::chrono::seconds(6);
    SnackBarHost::of(window_)->showSnackBar(notice);
}
