#include "app/widgets/open_link.h"

#include <QUrl>

#include "app/l10n/localization.h"
#include "app/platform/url_opener.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"

namespace {
const QColor kErrorRed(0xF4, 0x43, 0x36);
}  // namespace

bool openLinkOrSay(QWidget* from, const QUrl& url) {
    if (urlOpener().canOpen(url) && urlOpener().open(url)) return true;
    // Without a word the button would seem broken; the opener has logged why.
    if (from) {
        SnackBarContent content = SnackBarContent::told(
            [] { return l10n::t("No browser could be started to open the link"); });
        content.background = kErrorRed;
        SnackBarHost::of(from)->showSnackBar(content);
    }
    return false;
}
