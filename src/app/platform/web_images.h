// Pictures from the web: every web image of the program (video covers, the toolbox's pictures,
// record images given as addresses) comes through loadWebImage, on the program's HTTP client
// with a deadline and a size limit of its own, and is decoded only up to a pixel limit, so a
// slow, huge or hostile picture costs little and never the program.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

struct WebImageLimits {
    int timeoutMs = 10000;              // whole request
    qint64 maxBytes = 5 * 1024 * 1024;  // encoded size
    qint64 maxPixels = 4096LL * 4096;   // width times height once decoded
};

// The limits in force.
const WebImageLimits& webImageLimits();
// Replaces the limits (tests); returns the ones before.
WebImageLimits setWebImageLimits(const WebImageLimits& limits);

// The picture in `bytes`, or a null image with `error` set: unreadable data, or a picture of more
// than `maxPixels` pixels (refused before its pixels are read).
QImage decodeWebImage(const QByteArray& bytes, qint64 maxPixels, QString* error = nullptr);

// Receives the loaded picture, or a null one and why it is missing.
using WebImageCallback = std::function<void(const QImage& image, const QString& error)>;

// Fetches and decodes the picture at `url` (http or https only). `done` runs later on the UI
// thread, never inside this call, and not at all once `context` is gone.
void loadWebImage(const QUrl& url, WebImageCallback done, QObject* context);
