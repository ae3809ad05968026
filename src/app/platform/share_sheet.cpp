/*
 * Answers share requests where there is no sheet to show: files and texts are ignored, and the
 * callback gets "unavailable" from the event loop. The accessors at the end share one slot, so a
 * replacement serves later callers.
 */
#include "app/platform/share_sheet.h"

#include <QTimer>

#include "app/platform/service_slot.h"

QString shareStatusName(ShareStatus status) {
    switch (status) {
        case ShareStatus::success:
            return QStringLiteral("success");
        case ShareStatus::dismissed:
            return QStringLiteral("dismissed");
        case ShareStatus::unavailable:
            return QStringLiteral("unavailable");
    }
    return QStringLiteral("unavailable");
}

void DesktopShareSheet::shareFiles(const QList<ShareFile>&, const QString&, const QString&,
                                   ShareCallback done) {
    // A zero timer fires only after shareFiles has returned; with lifetime_ as its context,
    // destroying the sheet cancels answers still waiting.
    QTimer::singleShot(0, &lifetime_, [done = std::move(done)] {
        if (done) done(ShareResult{ShareStatus::unavailable, {}});
    });
}

ShareSheet& shareSheet() {
    return platform_detail::serviceIn<ShareSheet>(
        [] { return std::make_shared<DesktopShareSheet>(); });
}

std::shared_ptr<ShareSheet> setShareSheet(std::shared_ptr<ShareSheet> replacement) {
    return platform_detail::replaceService<ShareSheet>(std::move(replacement));
}
