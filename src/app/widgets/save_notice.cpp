#include "app/widgets/save_notice.h"

#include "app/l10n/localization.h"
#include "app/platform/save_status.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"

namespace save_notice {

void tell(QWidget* from, Standing state, const QString& text, const QColor& background) {
    SnackBarHost::of(from)->showStanding(int(state),
                                         SnackBarContent::untilDismissed(text, background));
}

void end(QWidget* from, Standing state) {
    SnackBarHost::of(from)->endStanding(int(state));
}

void tellActionFailed(QWidget* from, Standing action, const QString& lead) {
    SnackBarContent content =
        SnackBarContent::untilDismissed(l10n::t("Error: ") + lead, kFailureColor);
    if (const auto& failure = SaveStatus::instance().failure()) {
        content.text += QLatin1Char('\n') + writeFailureText(*failure);
    }
    SnackBarHost::of(from)->showStandingNow(int(action), content);
}

}  // namespace save_notice
