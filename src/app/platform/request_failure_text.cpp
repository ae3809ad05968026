/*
 * Builds a failure from a reply's timeout flag and error text, and words failures by lending
 * shownText the translator as callback.
 */
#include "app/platform/request_failure_text.h"

#include "app/l10n/localization.h"
#include "app/platform/http_client.h"

request_failure::Failure transportFailure(const HttpReply& reply) {
    return request_failure::noReply(reply.timedOut, reply.error.toStdString());
}

QString failureText(const request_failure::Failure& failure) {
    return request_failure::shownText(failure, [](std::string_view key) { return l10n::t(key); });
}
