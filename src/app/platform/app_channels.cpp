/*
 * Answers the app's channel calls when there is no native side: each override packs its channel,
 * method and showable argument into a ChannelCall, and record() logs it and adds it to the list
 * that calls() returns.
 */
#include "app/platform/app_channels.h"

#include "app/platform/service_slot.h"
#include "core/logging.h"

void DesktopAppChannels::changeIcon(const QString& iconName) {
    record({kAppIconChannel, kChangeIcon, iconName});
}

// The cookie is redacted before the ChannelCall exists, so neither the log nor calls_ receives its
// text.
void DesktopAppChannels::setAppWidgetCookie(const Secret& cookie) {
    record({kAppWidgetChannel, kSetAppWidgetCookie, cookie.redacted()});
}

void DesktopAppChannels::setAppWidgetServer(const QString& serverId) {
    record({kAppWidgetChannel, kSetAppWidgetServer, serverId});
}

void DesktopAppChannels::record(ChannelCall call) {
    logging::logger().debug((call.channel + QStringLiteral(".") + call.method +
                             QStringLiteral("(") + call.shownArgument +
                             QStringLiteral("): no native side in the desktop build"))
                                .toStdString());
    // Moved only after the log line has read its strings.
    calls_.append(std::move(call));
}

AppChannels& appChannels() {
    return platform_detail::serviceIn<AppChannels>(
        [] { return std::make_shared<DesktopAppChannels>(); });
}

std::shared_ptr<AppChannels> setAppChannels(std::shared_ptr<AppChannels> replacement) {
    return platform_detail::replaceService<AppChannels>(std::move(replacement));
}
