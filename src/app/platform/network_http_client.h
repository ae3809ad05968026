// The desktop HTTP client on QNetworkAccessManager: TLS certificates are verified (Qt's default,
// never turned off), every request has a deadline, and replies have a size limit.
#pragma once

#include <QNetworkAccessManager>

#include "app/platform/http_client.h"

struct HttpLimits {
    int timeoutMs = 15000;                   // whole request, first byte sent to last received
    qint64 maxReplyBytes = 8 * 1024 * 1024;  // decoded body size beyond which the reply fails
};

class NetworkHttpClient : public HttpClient {
  public:
    explicit NetworkHttpClient(HttpLimits limits = {});
    ~NetworkHttpClient() override;

    const HttpLimits& limits() const { return limits_; }

    // Only http and https addresses are fetched: other schemes Qt would serve (file, qrc, data)
    // could read local files when an address comes from outside. Redirects are followed up to 5
    // times and never from https to http. Requests still running when the client is destroyed
    // are abandoned without calling back.
    void send(HttpRequest request, HttpCallback callback, QObject* context) override;

  private:
    HttpLimits limits_;
    QNetworkAccessManager network_;
};
