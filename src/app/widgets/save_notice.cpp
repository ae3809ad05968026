#include "app/widgets/save_notice.h"

#include "app/l10n/localization.h"
#include "app/platform/save_status.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"

namespace save_notice {

void tellWriteFailed(QWidget* from, const QString& lead) {
    SaveStatus& status = SaveStatus::instance();
    QString text = l10n::t("Error: ") + lead;
    if (const auto& failure = status.failure()) {
        text += QLatin1Char('\n') + writeFailureText(*failure);
        status.noteTold(text);
    }
    SnackBarHost::of(from)->showSnackBar(
        SnackBarContent::standingUntilDismissed(text, kFailureColor));
}

}  // namespace save_notice
