#include "core/util/request_failure.h"

#include <utility>

namespace request_failure {

std::string_view reasonKey(Reason reason) {
    return kReasonKeys[static_cast<std::size_t>(reason)];
}

Failure noReply(bool timedOut, std::string detail) {
    return {timedOut ? Reason::timedOut : Reason::noReply, 0, std::move(detail)};
}

Failure answered(int status, std::string detail) {
    return {Reason::answered, status, std::move(detail)};
}

Failure unreadable(std::string detail) {
    return {Reason::unreadable, 0, std::move(detail)};
}

std::string logText(const Failure& failure) {
    std::string text = shownText(failure, [](std::string_view key) { return std::string(key); });
    if (!failure.detail.empty()) text += " (" + failure.detail + ")";
    return text;
}

}  // namespace request_failure
