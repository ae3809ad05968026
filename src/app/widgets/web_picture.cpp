/*
 * Shows one image fetched from a URL and keeps the widget's height in step with its shape. The
 * constructor starts the load; its callback stores the result, and both the size hints and
 * paintEvent() then work from `image_`. While that is null, aspect() answers with the
 * placeholder's shape and the placeholder is painted.
 */
#include "app/widgets/web_picture.h"

#include <QPainter>
#include <cmath>

#include "app/platform/web_images.h"
#include "app/theme/theme_switcher.h"

WebPicture::WebPicture(const QUrl& url, double placeholderAspect, QWidget* parent)
    : QWidget(parent), url_(url), placeholderAspect_(placeholderAspect) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    loadWebImage(
        url_,
        [this](const QImage& image, const QString&) {
            image_ = image;
            // A null image is the only sign of failure used here; the callback's text is ignored.
            state_ = image_.isNull() ? WebPictureState::failed : WebPictureState::loaded;
            // Drops the cached pixmap, as paintEvent() compares only sizes and could otherwise
            // keep an outdated picture.
            scaled_ = QPixmap();
            updateGeometry();
            update();
            // Emitted last, so listeners already see the new state, image and aspect.
            emit settled();
        },
        this);
}

double WebPicture::aspect() const {
    if (image_.isNull() || image_.width() == 0) return placeholderAspect_;
    // The cast prevents integer division: 900 / 1600 must give 0.5625, not 0.
    return double(image_.height()) / image_.width();
}

void WebPicture::setPreferredWidth(int width) {
    preferredWidth_ = std::max(0, width);
    updateGeometry();
}

int WebPicture::heightForWidth(int width) const {
    return int(std::lround(width * aspect()));
}

QSize WebPicture::sizeHint() const {
    const int width = preferredWidth_ > 0 ? preferredWidth_ : 320;
    return {width, heightForWidth(width)};
}

QSize WebPicture::minimumSizeHint() const {
    return {0, 0};
}

void WebPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.isNull()) {
        ui::drawPicturePlaceholder(painter, QRectF(rect()), theme::primary(palette()));
        return;
    }
    // The whole picture, as large as the box allows, centred.
    const QSize target = image_.size().scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatio);
    // `target` is in device pixels: a 1600x900 picture in a 320x320 widget at ratio 2 gives
    // 640x360. A repaint with the same target reuses the pixmap.
    if (scaled_.size() != target) {
        scaled_ = QPixmap::fromImage(
            image_.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // Makes the size below come out in widget units: 640x360 becomes 320x180, drawn 70 down.
        scaled_.setDevicePixelRatio(devicePixelRatioF());
    }
    const QSizeF shown = scaled_.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                       scaled_);
}
