#include "app/pages/close_guard.h"

#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QWidget>

#include "app/dialogs/unsaved_close_dialog.h"
#include "app/l10n/localization.h"
#include "app/platform/preferences.h"
#include "app/platform/save_status.h"
#include "app/widgets/save_notice.h"
#include "core/logging.h"

namespace {

// The fill of the message that the window saves before it closes: no failure, so no red.
const QColor kSavingColor(0x21, 0x96, 0xF3);

}  // namespace

CloseGuard::CloseGuard(QWidget* window, Hooks hooks, QObject* owner)
    : QObject(owner), window_(window), hooks_(std::move(hooks)) {
    window_->installEventFilter(this);
}

bool CloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close && !mayClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool CloseGuard::mayClose() {
    // The player chose to go without what is not written: nothing is handed to the store again.
    if (closeAnyway_) return true;
    if (hooks_.saveNow) hooks_.saveNow();
    // Closed again while the close waits, or asks: it goes on doing so.
    if (following_) {
        if (question_) question_->raise();
        return false;
    }
    if (!unwritten()) return true;
    // Values that failed get one more try now; a lock another copy holds is waited for as long
    // as any write waits for it.
    preferences().writeUnsaved();
    if (!unwritten()) return true;
    // Queued: the store tells in the middle of its own work.
    following_ = connect(&preferences(), &Preferences::unsavedChanged, this, &CloseGuard::follow,
                         Qt::QueuedConnection);
    if (!preferences().unsaved().waiting.isEmpty()) {
        save_notice::tell(
            window_, save_notice::Standing::closingSaves,
            [] { return l10n::t("Saving your changes before the window closes…"); }, kSavingColor);
    } else {
        ask();
    }
    return false;
}

bool CloseGuard::unwritten() const {
    return (hooks_.buildKeptBack && hooks_.buildKeptBack()) || !preferences().unsaved().empty();
}

void CloseGuard::recheck() {
    if (following_) follow();
}

void CloseGuard::follow() {
    if (!following_) return;
    if (!unwritten()) {
        // All is written, also while the player was asked: the close goes through.
        endClose();
        if (window_) window_->close();
        return;
    }
    if (question_ || !preferences().unsaved().waiting.isEmpty()) return;
    if (window_) save_notice::end(window_, save_notice::Standing::closingSaves);
    ask();
}

void CloseGuard::endClose() {
    disconnect(following_);
    following_ = {};
    if (window_) save_notice::end(window_, save_notice::Standing::closingSaves);
    if (QDialog* question = question_) {
        question_ = nullptr;
        question->disconnect(this);
        question->close();
    }
}

QString CloseGuard::reason() const {
    // Nothing in the store: the build is kept back by the file the store could not use.
    if (preferences().unsaved().empty()) {
        if (const std::optional<LoadProblem> problem = preferences().loadProblem()) {
            return loadProblemText(*problem);
        }
    }
    if (const std::optional<WriteFailure> failure = currentWriteFailure()) {
        return writeFailureText(*failure);
    }
    return l10n::t("Your changes are not being saved.");
}

void CloseGuard::ask() {
    if (!window_) return;
    auto* dialog = new UnsavedCloseDialog(reason(), window_);
    question_ = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] {
        logging::logger().error("the window closes without the changes that could not be saved");
        endClose();
        // What could not be written is not written later either, as the player chose.
        preferences().dropUnsaved();
        // Only this close goes through unasked: should it not happen, the next one asks again.
        closeAnyway_ = true;
        if (window_) window_->close();
        closeAnyway_ = false;
        if (hooks_.dropped) hooks_.dropped(!window_ || !window_->isVisible());
    });
    // Kept open: the values stay, and are written at the store's next chance.
    connect(dialog, &QDialog::rejected, this, [this] { endClose(); });
    dialog->open();
}
