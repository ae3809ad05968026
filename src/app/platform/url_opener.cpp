#include "app/platform/url_opener.h"

#include <QDesktopServices>

#include "app/platform/service_slot.h"
#include "core/logging.h"

bool isWebAddress(const QUrl& url) {
    // QUrl keeps the scheme in lower case, so "HTTPS://" passes as well.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

bool DesktopUrlOpener::open(const QUrl& url) {
    if (!isWebAddress(url)) {
        // The address itself stays out of the log: it may carry a query meant for one site only.
        const QString scheme = url.scheme().isEmpty() ? QStringLiteral("(none)") : url.scheme();
        logging::logger().error("url opener: refused an address with the scheme " +
                                scheme.toStdString());
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        logging::logger().error("url opener: the system could not open an address on " +
                                url.host().toStdString());
        return false;
    }
    return true;
}

UrlOpener& urlOpener() {
    return platform_detail::serviceIn<UrlOpener>(
        [] { return std::make_shared<DesktopUrlOpener>(); });
}

std::shared_ptr<UrlOpener> setUrlOpener(std::shared_ptr<UrlOpener> replacement) {
    return platform_detail::replaceService<UrlOpener>(std::move(replacement));
}
