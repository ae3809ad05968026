/*
 * Holds what HTTP clients share apart from the network itself: get() and post() build a request
 * and pass it to the virtual send(), and deliver() hands an answer to the callback. The rest turns
 * bodies between bytes and text: charsetOf() takes the charset name out of a content-type,
 * charsetNamed() sorts it into a few cases, and decodeHttpBody(), jsonReplyText() and
 * encodeHttpBody() each pick their own fallback for a missing or unknown name. httpClient() and
 * setHttpClient() share one replaceable client.
 */
#include "app/platform/http_client.h"

#include <QStringDecoder>
#include <exception>

#include "app/platform/app_settings.h"
#include "app/platform/network_http_client.h"
#include "app/platform/service_slot.h"
#include "core/logging.h"

namespace {

enum class Charset { utf8, latin1, ascii, unknown };

// The lists are matched exactly, so the name must already be lower-case, as charsetOf() returns
// it. An empty name ends as unknown, the same as an unfamiliar one.
Charset charsetNamed(const QString& name) {
    static const QStringList utf8 = {QStringLiteral("utf-8"), QStringLiteral("utf8")};
    static const QStringList latin1 = {QStringLiteral("iso-8859-1"),
                                       QStringLiteral("iso_8859-1"),
                                       QStringLiteral("iso_8859-1:1987"),
                                       QStringLiteral("iso-ir-100"),
                                       QStringLiteral("latin1"),
                                       QStringLiteral("latin-1"),
                                       QStringLiteral("l1"),
                                       QStringLiteral("ibm819"),
                                       QStringLiteral("cp819"),
                                       QStringLiteral("csisolatin1")};
    static const QStringList ascii = {
        QStringLiteral("us-ascii"),       QStringLiteral("ascii"),
        QStringLiteral("iso646-us"),      QStringLiteral("ansi_x3.4-1968"),
        QStringLiteral("ansi_x3.4-1986"), QStringLiteral("iso_646.irv:1991"),
        QStringLiteral("iso-ir-6"),       QStringLiteral("us"),
        QStringLiteral("ibm367"),         QStringLiteral("cp367"),
        QStringLiteral("csascii")};
    if (utf8.contains(name)) return Charset::utf8;
    if (latin1.contains(name)) return Charset::latin1;
    if (ascii.contains(name)) return Charset::ascii;
    return Charset::unknown;
}

}  // namespace

std::optional<QString> HttpRequest::header(const QString& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return std::nullopt;
}

void HttpClient::get(const QUrl& url, const HttpHeaders& headers, HttpCallback callback,
                     QObject* context) {
    send(HttpRequest{"GET", url, headers, {}}, std::move(callback), context);
}

void HttpClient::post(const QUrl& url, const QString& body, const HttpHeaders& headers,
                      HttpCallback callback, QObject* context) {
    HttpRequest request{"POST", url, headers, body};
    // header() ignores case, so a caller's "Content-Type" counts and no second one is added.
    if (!request.header(QStringLiteral("content-type"))) {
        request.headers.append(
            {QStringLiteral("content-type"), QStringLiteral("text/plain; charset=utf-8")});
    }
    send(std::move(request), std::move(callback), context);
}

void HttpClient::deliver(const HttpCallback& callback, const HttpReply& reply, bool hasContext,
                         const QPointer<QObject>& context) {
    // A QPointer is null both when no context was given and when the context has been destroyed;
    // hasContext tells the two apart, so a request without a context still gets its answer.
    if (!callback || (hasContext && context.isNull())) return;
    try {
        callback(reply);
    } catch (const std::exception& error) {
        logging::logger().error(std::string("request handling ended: ") + error.what());
    } catch (...) {
        logging::logger().error("request handling ended by an unknown error");
    }
}

QString charsetOf(const QString& contentType) {
    const QStringList parts = contentType.split(QLatin1Char(';'));
    // Part 0 is the media type, so the search starts at 1. For example, text/html; Charset="UTF-8"
    // gives utf-8. The first charset parameter decides, even when its value is empty.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        if (part.left(equals).trimmed().compare(QLatin1String("charset"), Qt::CaseInsensitive) !=
            0) {
            continue;
        }
        QString value = part.mid(equals + 1).trimmed();
        // The size check keeps a single quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"'))) {
            value = value.mid(1, value.size() - 2);
        }
        return value.trimmed().toLower();
    }
    return {};
}

QString decodeHttpBody(const QByteArray& bytes, const QString& contentType) {
    const QString charset = charsetOf(contentType);
    if (charset.isEmpty()) {
        // Our servers send UTF-8 and often say nothing about it; bytes that are no UTF-8 at all
        // are kept one character each rather than turned into replacement characters.
        // Stateless: a sequence cut short at the end is an error too, not one held back.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        // Without a charset, the bytes 63 61 66 E9 end in an unfinished UTF-8 sequence, so the
        // whole body is read again as Latin-1 and gives "café".
        return decoder.hasError() ? QString::fromLatin1(bytes) : text;
    }
    switch (charsetNamed(charset)) {
        // A body that names UTF-8 gets no Latin-1 fallback: invalid bytes become replacement
        // characters.
        case Charset::utf8: {
            QStringDecoder decoder(QStringDecoder::Utf8);
            return decoder.decode(bytes);
        }
        case Charset::ascii:
            // ASCII is the lower half of Latin-1; a stray high byte is kept rather than dropped.
        case Charset::latin1:
        case Charset::unknown:
            return QString::fromLatin1(bytes);
    }
    return QString::fromLatin1(bytes);
}

QString jsonReplyText(const HttpReply& reply) {
    // With a known charset the body was already decoded correctly. Otherwise decodeHttpBody() may
    // have used Latin-1, so the raw bytes are decoded afresh: C3 A9 under an unknown name is "Ã©"
    // in the body but "é" here.
    if (reply.bytes.isEmpty() || charsetNamed(charsetOf(reply.contentType)) != Charset::unknown) {
        return reply.body;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(reply.bytes);
}

QByteArray encodeHttpBody(const QString& body, const QString& contentType) {
    // An unknown name is sent as UTF-8, whereas decodeHttpBody() reads one as Latin-1.
    switch (charsetNamed(charsetOf(contentType))) {
        case Charset::latin1:
        case Charset::ascii:
            return body.toLatin1();
        case Charset::utf8:
        case Charset::unknown:
            return body.toUtf8();
    }
    return body.toUtf8();
}

HttpClient& httpClient() {
    return platform_detail::serviceIn<HttpClient>([] {
        // The settings are read when the client is made; a request's own timeoutMs or
        // maxReplyBytes above 0 takes precedence over these limits.
        const AppSettings& settings = appSettings();
        return std::make_shared<NetworkHttpClient>(
            HttpLimits{settings.httpTimeoutMs, settings.httpMaxReplyBytes});
    });
}

std::shared_ptr<HttpClient> setHttpClient(std::shared_ptr<HttpClient> client) {
    return platform_detail::replaceService<HttpClient>(std::move(client));
}
