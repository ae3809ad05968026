// An HTTP client for tests: records every request and answers from canned replies, either on the
// next turn of the event loop or when the test releases the answer.
#pragma once

#include <QObject>
#include <optional>

#include "app/platform/http_client.h"

class FakeHttpClient : public HttpClient {
  public:
    FakeHttpClient();
    ~FakeHttpClient() override;

    // The reply to every request of that method and exact address.
    void setReply(const QByteArray& method, const QUrl& url, HttpReply reply);
    // Answers requests that no setReply() matched; returning nothing falls through to
    // `unmatched`.
    void setHandler(std::function<std::optional<HttpReply>(const HttpRequest&)> handler);
    // The answer when nothing else matched: a failed connection, so a forgotten reply shows.
    HttpReply unmatched{0, {}, QStringLiteral("no canned reply")};

    // When true, answers wait for deliver()/deliverAll() instead of the next event-loop turn, so
    // tests can answer out of order or check what happens while a request is open.
    bool holdReplies = false;

    // Every request sent, oldest first.
    const QList<HttpRequest>& requests() const { return requests_; }
    // The most recent request; throws std::logic_error when there is none.
    const HttpRequest& lastRequest() const;
    void clearRequests() { requests_.clear(); }

    // Answers still held back (only with holdReplies).
    int pendingCount() const { return int(pending_.size()); }
    // Delivers the held answer at that index now (0 is the oldest) and returns its request;
    // throws std::logic_error when there is no such answer.
    HttpRequest deliver(int index = 0);
    // Delivers every held answer, oldest first.
    void deliverAll();

    void send(HttpRequest request, HttpCallback callback, QObject* context) override;

  private:
    struct Pending {
        HttpRequest request;
        HttpReply reply;
        HttpCallback callback;
        bool hasContext;
        QPointer<QObject> context;
    };

    HttpReply answerFor(const HttpRequest& request) const;

    QList<QPair<HttpRequest, HttpReply>> canned_;
    std::function<std::optional<HttpReply>(const HttpRequest&)> handler_;
    QList<HttpRequest> requests_;
    QList<Pending> pending_;
    // Parent of the queued deliveries, so none fires after this client is gone.
    QObject lifetime_;
};
