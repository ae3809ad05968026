// Why a request to an outside service brought nothing usable, told in a player's words: each
// reason is a translation key, and the status code of an unwanted answer follows its key. The
// transport's or the reader's own account stays with the failure for the log.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace request_failure {

enum class Reason {
    noReply,     // refused, unreachable, cut off or too large: nothing usable came back
    timedOut,    // the client's deadline ended the request
    answered,    // the service answered with a status other than the one expected
    unreadable,  // a reply came but is not what the program can read
};

// The translation keys of the reasons, in Reason order.
inline constexpr std::array<std::string_view, 4> kReasonKeys{
    "no reply came", "no reply came in time", "the service answered ",
    "the reply could not be read"};

struct Failure {
    Reason reason = Reason::noReply;
    int status = 0;      // the answer's status code (Reason::answered)
    std::string detail;  // for the log only: it speaks of internals, in English
};

// The translation key of `reason`.
std::string_view reasonKey(Reason reason);

// A request that got no reply; `timedOut` when the client gave up waiting.
Failure noReply(bool timedOut, std::string detail);
// An answer with an unexpected status code, with what the reader made of its body.
Failure answered(int status, std::string detail = {});
// A reply the program cannot read, with what the reader found wrong.
Failure unreadable(std::string detail);

// The failure as a player reads it: the reason through `translate`, then the status code of an
// answer.
template <typename Translate>
auto shownText(const Failure& failure, Translate&& translate) {
    auto text = translate(reasonKey(failure.reason));
    if (failure.reason == Reason::answered) text += std::to_string(failure.status).c_str();
    return text;
}

// The failure for the log: the reason's English words and the detail after them.
std::string logText(const Failure& failure);

}  // namespace request_failure
