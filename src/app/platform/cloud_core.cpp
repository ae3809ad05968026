/*
 * Passes cloud start-up to the installed CloudCore: initializeCloudCore() forwards its options to
 * whatever cloudCore() returns, so setCloudCore() must come first to affect it. The desktop
 * default ignores the options, logs and returns nothing.
 */
#include "app/platform/cloud_core.h"

#include "app/platform/service_slot.h"
#include "core/logging.h"

std::optional<QString> DesktopCloudCore::initialize(const CloudOptions&) {
    logging::logger().debug("cloud core: no cloud SDK in the desktop build");
    return std::nullopt;
}

std::optional<QString> initializeCloudCore(const CloudOptions& options) {
    return cloudCore().initialize(options);
}

CloudCore& cloudCore() {
    return platform_detail::serviceIn<CloudCore>(
        [] { return std::make_shared<DesktopCloudCore>(); });
}

std::shared_ptr<CloudCore> setCloudCore(std::shared_ptr<CloudCore> replacement) {
    return platform_detail::replaceService<CloudCore>(std::move(replacement));
}
