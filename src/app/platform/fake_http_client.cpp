/*
 * Answers requests without a network: send() records the request and picks its reply at once, then
 * queues the delivery on the event loop or holds it until deliver() releases it. A reply set after
 * send() does not change that request's answer.
 */
#include "app/platform/fake_http_client.h"

#include <QTimer>
#include <stdexcept>

FakeHttpClient::FakeHttpClient() = default;
FakeHttpClient::~FakeHttpClient() = default;

void FakeHttpClient::setReply(const QByteArray& method, const QUrl& url, HttpReply reply) {
    for (auto& [request, answer] : canned_) {
        if (request.method == method && request.url == url) {
            answer = std::move(reply);
            return;
        }
    }
    canned_.append({HttpRequest{method, url, {}, {}}, std::move(reply)});
}

void FakeHttpClient::setHandler(
    std::function<std::optional<HttpReply>(const HttpRequest&)> handler) {
    handler_ = std::move(handler);
}

const HttpRequest& FakeHttpClient::lastRequest() const {
    if (requests_.isEmpty()) throw std::logic_error("FakeHttpClient: no request was sent");
    return requests_.constLast();
}

// Canned replies win over the handler, whichever was set first.
HttpReply FakeHttpClient::answerFor(const HttpRequest& request) const {
    for (const auto& [canned, answer] : canned_) {
        if (canned.method == request.method && canned.url == request.url) return answer;
    }
    if (handler_) {
        if (auto answer = handler_(request)) return *answer;
    }
    return unmatched;
}

void FakeHttpClient::send(HttpRequest request, HttpCallback callback, QObject* context) {
    requests_.append(request);
    // The QPointer turns null when its object dies, so the flag still tells a dead context from
    // none given.
    Pending pending{request, answerFor(request), std::move(callback), context != nullptr, context};
    if (holdReplies) {
        pending_.append(std::move(pending));
        return;
    }
    QTimer::singleShot(0, &lifetime_, [pending = std::move(pending)] {
        HttpClient::deliver(pending.callback, pending.reply, pending.hasContext, pending.context);
    });
}

HttpRequest FakeHttpClient::deliver(int index) {
    if (index < 0 || index >= pending_.size()) {
        throw std::logic_error("FakeHttpClient: no held answer at that index");
    }
    // Taken out before the callback runs, as the callback may itself send and change pending_.
    const Pending pending = pending_.takeAt(index);
    HttpClient::deliver(pending.callback, pending.reply, pending.hasContext, pending.context);
    return pending.request;
}

// Requests that callbacks send while holdReplies is set are delivered in this loop too.
void FakeHttpClient::deliverAll() {
    while (!pending_.isEmpty()) deliver(0);
}
