/*
 * Turns a state that holds, or an action whose write failed, into a standing message on the snack
 * bar host found from a widget. The state's number is the key throughout, so a message is ended
 * with the same state it was told under.
 */
#include "app/widgets/save_notice.h"

#include "app/l10n/localization.h"
#include "app/platform/save_status.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"

namespace save_notice {

void tell(QWidget* from, Standing state, std::function<QString()> words, const QColor& background,
          QObject* teller) {
    SnackBarContent content = SnackBarContent::untilDismissed(std::move(words), background);
    content.teller = teller;
    SnackBarHost::of(from)->showStanding(int(state), content);
}

void end(QWidget* from, Standing state) {
    SnackBarHost::of(from)->endStanding(int(state));
}

void tellActionFailed(QWidget* from, Standing action, const char* leadKey) {
    // Why, as it holds whenever the words are asked: a reason that no longer holds is not told.
    const SnackBarContent content = SnackBarContent::untilDismissed(
        [leadKey] {
            // `leadKey` is captured as a bare pointer and read again whenever the words are asked,
            // so it must outlive the message, as a string literal does. With no current write
            // failure, this first line is the whole text.
            QString text = l10n::t("Error: ") + l10n::t(leadKey);
            if (const std::optional<WriteFailure> failure = currentWriteFailure()) {
                text += QLatin1Char('\n') + writeFailureText(*failure);
            }
            return text;
        },
        kFailureColor);
    SnackBarHost* host = SnackBarHost::of(from);
    // Queued: the store tells in the middle of its own work.
    QObject::connect(&SaveStatus::instance(), &SaveStatus::failureChanged, host,
                     &SnackBarHost::retell,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    // Both connections are unique because every failed action passes here: without that, a second
    // failure on the same host would make each signal call retell twice.
    QObject::connect(&preferences(), &Preferences::unsavedChanged, host, &SnackBarHost::retell,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    host->showStandingNow(int(action), content);
}

}  // namespace save_notice
