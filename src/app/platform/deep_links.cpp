/*
 * Both functions go through the one service slot for DeepLinkSource, so a source set here is what
 * deepLinkSource() then returns.
 */
#include "app/platform/deep_links.h"

#include "app/platform/service_slot.h"

DeepLinkSource& deepLinkSource() {
    return platform_detail::serviceIn<DeepLinkSource>(
        [] { return std::make_shared<DesktopDeepLinkSource>(); });
}

std::shared_ptr<DeepLinkSource> setDeepLinkSource(std::shared_ptr<DeepLinkSource> replacement) {
    return platform_detail::replaceService<DeepLinkSource>(std::move(replacement));
}
