/*
 * Answers a review request on the desktop with nothing but a debug line in the log, and gives
 * callers one shared review service that can be replaced.
 */
#include "app/platform/in_app_review.h"

#include "app/platform/service_slot.h"
#include "core/logging.h"

void DesktopInAppReview::requestReview() {
    logging::logger().debug("in-app review: not available in the desktop build");
}

InAppReview& inAppReview() {
    return platform_detail::serviceIn<InAppReview>(
        [] { return std::make_shared<DesktopInAppReview>(); });
}

std::shared_ptr<InAppReview> setInAppReview(std::shared_ptr<InAppReview> replacement) {
    return platform_detail::replaceService<InAppReview>(std::move(replacement));
}
