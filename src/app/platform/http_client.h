// Asynchronous HTTP on the UI thread: GET and POST, answered through a callback with the status,
// the body decoded to text and an error text.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// Request headers in the order they are sent.
using HttpHeaders = QList<QPair<QString, QString>>;

struct HttpRequest {
    QByteArray method;  // "GET" or "POST"
    QUrl url;
    HttpHeaders headers;
    QString body;  // POST only; sent in the charset its content-type names, UTF-8 otherwise
    // Hands the body back as the bytes received (HttpReply::bytes) rather than as text: pictures.
    bool wantBytes = false;
    // This request's deadline and size limit; 0 keeps the client's own.
    int timeoutMs = 0;
    qint64 maxReplyBytes = 0;

    // The value of the first header of that name (names compare without case), or nothing.
    std::optional<QString> header(const QString& name) const;
};

struct HttpReply {
    // The HTTP status; 0 when no reply came (no connection, timeout, refused address, a reply
    // over the size limit).
    int status = 0;
    // The body decoded by the charset its content-type names (see decodeHttpBody); empty for a
    // request that wanted bytes.
    QString body;
    // Why no reply came; empty whenever status is not 0.
    QString error;
    // The body as received, before decoding (a request that wanted bytes gets only these), and
    // the reply's content-type header.
    QByteArray bytes{};
    QString contentType{};
    // Whether no reply came because the client's deadline ended the request.
    bool timedOut = false;
};

using HttpCallback = std::function<void(const HttpReply&)>;

class HttpClient {
  public:
    virtual ~HttpClient() = default;

    // Sends a GET. The callback runs later on the UI thread, never inside this call; it does not
    // run at all once `context` (when given) has been destroyed.
    void get(const QUrl& url, const HttpHeaders& headers, HttpCallback callback,
             QObject* context = nullptr);
    // Sends a POST with a text body, with the same promises as get(). Without a content-type
    // header the body goes as "text/plain; charset=utf-8".
    void post(const QUrl& url, const QString& body, const HttpHeaders& headers,
              HttpCallback callback, QObject* context = nullptr);

    // The one entry every request goes through.
    virtual void send(HttpRequest request, HttpCallback callback, QObject* context) = 0;

  protected:
    // Runs the callback unless its context is gone. An exception from the callback ends that
    // task only: it is logged and the program goes on.
    static void deliver(const HttpCallback& callback, const HttpReply& reply, bool hasContext,
                        const QPointer<QObject>& context);
};

// Text of a reply body by the "charset" parameter of its content-type: UTF-8, Latin-1 or ASCII
// under any of their usual names. Without a content-type or a charset the body is read as UTF-8,
// or as Latin-1 when it is no valid UTF-8; a charset of an unknown name reads as Latin-1. Latin-1
// maps every byte to one character, so nothing is lost.
QString decodeHttpBody(const QByteArray& bytes, const QString& contentType);

// Text of a JSON reply: by the charset its content-type names (UTF-8, Latin-1 or ASCII), and as
// UTF-8, JSON's own encoding, when it names none or one of an unknown name. A reply without raw
// bytes (a test double's) gives its body as it stands.
QString jsonReplyText(const HttpReply& reply);

// Bytes of a request body: Latin-1 when the content-type names Latin-1 or ASCII, else UTF-8.
QByteArray encodeHttpBody(const QString& body, const QString& contentType);

// The lower-case charset named by a content-type value, or an empty text.
QString charsetOf(const QString& contentType);

// The program's HTTP client; the desktop one on first use.
HttpClient& httpClient();
// Replaces the program's HTTP client (tests); returns the previous one.
std::shared_ptr<HttpClient> setHttpClient(std::shared_ptr<HttpClient> client);
