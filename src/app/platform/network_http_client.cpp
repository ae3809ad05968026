#include "app/platform/network_http_client.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>

namespace {

// What one request is waiting for; shared by the reply's handlers.
struct InFlight {
    QByteArray received;
    QString failure;  // set when this client gave up on the reply (deadline, size)
    bool timedOut = false;
};

// Up to `wanted` bytes of what `reply` holds now. Reading by the size wanted alone would set aside
// a buffer of the whole reply limit for every chunk, however small the chunk.
QByteArray readAvailable(QNetworkReply* reply, qint64 wanted) {
    return reply->read(std::min(wanted, reply->bytesAvailable()));
}

// Whether the exchange itself broke (connection, TLS, redirects, a body cut short), as opposed to
// the server answering with an error status, which is a reply like any other.
bool transportFailed(QNetworkReply::NetworkError error) {
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

QNetworkReply* start(QNetworkAccessManager& network, const QNetworkRequest& outgoing,
                     const HttpRequest& request) {
    if (request.method == "GET") return network.get(outgoing);
    if (request.method == "POST") {
        const QString type = request.header(QStringLiteral("content-type")).value_or(QString());
        return network.post(outgoing, encodeHttpBody(request.body, type));
    }
    return network.sendCustomRequest(outgoing, request.method);
}

}  // namespace

NetworkHttpClient::NetworkHttpClient(HttpLimits limits) : limits_(limits) {
    network_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

NetworkHttpClient::~NetworkHttpClient() {
    // Replies are children of the manager; dropping their handlers first keeps an abort during
    // destruction from calling back into code that may be going away too.
    for (QNetworkReply* reply : network_.findChildren<QNetworkReply*>()) {
        reply->disconnect();
        reply->abort();
    }
}

void NetworkHttpClient::send(HttpRequest request, HttpCallback callback, QObject* context) {
    const bool hasContext = context != nullptr;
    const QPointer<QObject> guard(context);
    const QString scheme = request.url.scheme();
    if (!request.url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        const HttpReply refused{0, {}, QStringLiteral("only http and https addresses are fetched")};
        QTimer::singleShot(0, &network_,
                           [callback = std::move(callback), refused, hasContext, guard] {
                               deliver(callback, refused, hasContext, guard);
                           });
        return;
    }

    QNetworkRequest outgoing(request.url);
    outgoing.setMaximumRedirectsAllowed(5);
    for (const auto& [name, value] : request.headers) {
        outgoing.setRawHeader(name.toLatin1(), value.toUtf8());
    }
    QNetworkReply* reply = start(network_, outgoing, request);

    auto state = std::make_shared<InFlight>();
    const qint64 limit = request.maxReplyBytes > 0 ? request.maxReplyBytes : limits_.maxReplyBytes;
    const int timeoutMs = request.timeoutMs > 0 ? request.timeoutMs : limits_.timeoutMs;
    const bool wantBytes = request.wantBytes;
    const auto giveUp = [reply, state](QString why) {
        if (!state->failure.isEmpty()) return;
        state->failure = std::move(why);
        reply->abort();
    };

    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [giveUp, state, ms = timeoutMs] {
        if (state->failure.isEmpty()) state->timedOut = true;
        giveUp(QStringLiteral("no reply within %1 ms").arg(ms));
    });
    deadline->start(timeoutMs);

    const QString tooLarge = QStringLiteral("reply larger than %1 bytes").arg(limit);
    QObject::connect(
        reply, &QNetworkReply::metaDataChanged, reply, [reply, giveUp, limit, tooLarge] {
            // Refuse early when the server announces the size; the count below catches the rest.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > limit) giveUp(tooLarge);
        });
    QObject::connect(
        reply, &QNetworkReply::readyRead, reply, [reply, state, giveUp, limit, tooLarge] {
            if (!state->failure.isEmpty()) return;
            state->received += readAvailable(reply, limit + 1 - state->received.size());
            if (state->received.size() > limit) giveUp(tooLarge);
        });
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, state, deadline, limit, tooLarge, wantBytes, callback = std::move(callback),
         hasContext, guard] {
            deadline->stop();
            reply->deleteLater();
            if (state->failure.isEmpty()) {
                state->received += readAvailable(reply, limit + 1 - state->received.size());
                if (state->received.size() > limit || reply->bytesAvailable() > 0) {
                    state->failure = tooLarge;
                }
            }
            HttpReply answer;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!state->failure.isEmpty()) {
                answer.error = state->failure;
                answer.timedOut = state->timedOut;
            } else if (transportFailed(reply->error()) || !status.isValid() ||
                       status.toInt() <= 0) {
                answer.error = reply->errorString();
            } else if (wantBytes) {
                answer.status = status.toInt();
                answer.contentType = QString::fromLatin1(reply->rawHeader("Content-Type"));
                answer.bytes = std::move(state->received);
            } else {
                answer.status = status.toInt();
                answer.contentType = QString::fromLatin1(reply->rawHeader("Content-Type"));
                answer.body = decodeHttpBody(state->received, answer.contentType);
                answer.bytes = std::move(state->received);
            }
            deliver(callback, answer, hasContext, guard);
        });
}
