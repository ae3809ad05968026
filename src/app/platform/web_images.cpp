/*
 * Fetches a picture over HTTP and turns it into an image or an error text. loadWebImage turns away
 * other addresses, sends the request under the limits of that moment and hands a successful
 * reply's bytes to decodeWebImage, which checks the pixel count before and after decoding.
 * Failures reach the callback as a null image with the reason.
 */
#include "app/platform/web_images.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/platform/http_client.h"
#include "app/platform/url_opener.h"
#include "core/logging.h"

namespace {

WebImageLimits& limitsInForce() {
    static WebImageLimits limits;
    return limits;
}

}  // namespace

const WebImageLimits& webImageLimits() {
    return limitsInForce();
}

WebImageLimits setWebImageLimits(const WebImageLimits& limits) {
    return std::exchange(limitsInForce(), limits);
}

QImage decodeWebImage(const QByteArray& bytes, qint64 maxPixels, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return QImage();
    };
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader's own ceiling backs up the size check below for formats that cannot tell their
    // size before decoding. It is process-wide, and no packaged picture comes near it.
    const qint64 megabytes = (maxPixels * 4 + (1 << 20) - 1) >> 20;
    // Four bytes a pixel, rounded up to whole megabytes: 4096 x 4096 pixels give 64. The lower
    // bound is 1 because Qt takes 0 as no limit.
    QImageReader::setAllocationLimit(int(std::clamp<qint64>(megabytes, 1, 1 << 20)));
    if (!reader.canRead()) return fail(QStringLiteral("not a picture"));
    const QSize size = reader.size();
    // Widened to 64 bits before multiplying, since 50000 x 50000 overflows an int.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels) {
        return fail(QStringLiteral("picture of %1 x %2 pixels is too large")
                        .arg(size.width())
                        .arg(size.height()));
    }
    QImage image;
    if (!reader.read(&image)) return fail(reader.errorString());
    // A reader that gave no valid size skipped the first check, so the decoded image is measured
    // too.
    if (qint64(image.width()) * image.height() > maxPixels) {
        return fail(QStringLiteral("picture is too large"));
    }
    return image;
}

void loadWebImage(const QUrl& url, WebImageCallback done, QObject* context) {
    // A QPointer made from null looks like one whose object died; this flag keeps the answer
    // coming for callers that gave no context.
    const bool hasContext = context != nullptr;
    const QPointer<QObject> guard(context);
    if (!isWebAddress(url)) {
        // Not even asked for: an address from outside may name a local file.
        QTimer::singleShot(0, [done = std::move(done), hasContext, guard] {
            if (!hasContext || guard) done({}, QStringLiteral("only http and https pictures load"));
        });
        return;
    }
    // A copy, so setWebImageLimits does not alter a request already under way.
    const WebImageLimits limits = webImageLimits();
    HttpRequest request{"GET", url, {}, {}};
    request.wantBytes = true;
    request.timeoutMs = limits.timeoutMs;
    request.maxReplyBytes = limits.maxBytes;
    httpClient().send(
        std::move(request),
        [done = std::move(done), maxPixels = limits.maxPixels,
         host = url.host()](const HttpReply& reply) {
            QString error;
            QImage image;
            if (reply.status == 200) {
                image = decodeWebImage(reply.bytes, maxPixels, &error);
            } else {
                // Status 0 passes on the reply's own error text; 404 becomes "status 404".
                error =
                    reply.status == 0 ? reply.error : QStringLiteral("status %1").arg(reply.status);
            }
            if (image.isNull()) {
                logging::logger().info("web picture from " + host.toStdString() +
                                       " not shown: " + error.toStdString());
            }
            done(image, error);
        },
        context);
}
