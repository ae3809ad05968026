#include "app/widgets/image_component.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

QPixmap ImageSource::assetPixmap() const {
    if (kind != util::ImageSourceKind::asset) return {};
    return QPixmap(QStringLiteral(":/") + path);
}

CoverImage::CoverImage(ImageSource source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    if (source_.kind == util::ImageSourceKind::asset) {
        pixmap_ = source_.assetPixmap();
        return;
    }
    QNetworkReply* reply = ui::imageNetwork().get(QNetworkRequest(QUrl(source_.path)));
    QPointer<CoverImage> self(this);
    connect(reply, &QNetworkReply::finished, reply, [self, reply] {
        reply->deleteLater();
        if (!self || reply->error() != QNetworkReply::NoError) return;
        QPixmap loaded;
        if (loaded.loadFromData(reply->readAll())) {
            self->pixmap_ = loaded;
            self->update();
        }
    });
}

void CoverImage::setCornerRadius(int radius) {
    cornerRadius_ = radius;
    update();
}

void CoverImage::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) return;
    QPainter painter(this);
    if (cornerRadius_ > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath corners;
        corners.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
        painter.setClipPath(corners);
    }
    // Packaged art is drawn smoothly; web images keep the cheaper default filtering.
    const bool smooth = source_.kind == util::ImageSourceKind::asset;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    ui::drawCovering(painter, QRectF(QPointF(0, 0), QSizeF(size())), pixmap_);
}

namespace ui {

ImageSource getImageSource(const QString& path) {
    return {util::imageSourceKind(path.toStdString()), path};
}

CoverImage* getImageComponent(const QString& path, QWidget* parent) {
    return new CoverImage(getImageSource(path), parent);
}

QIcon assetIcon(const QString& path, int size) {
    const QPixmap pixmap = getImageSource(path).assetPixmap();
    if (pixmap.isNull()) return {};
    return QIcon(pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QNetworkAccessManager& imageNetwork() {
    static QNetworkAccessManager* manager = new QNetworkAccessManager();
    return *manager;
}

void drawCovering(QPainter& painter, const QRectF& box, const QPixmap& pixmap) {
    if (pixmap.isNull()) return;
    // The larger of the two scales fills the box; the other side overflows and is cut evenly.
    const QSizeF image = pixmap.size();
    const double scale = std::max(box.width() / image.width(), box.height() / image.height());
    const QSizeF shown = box.size() / scale;
    const QRectF sourceRect((image.width() - shown.width()) / 2,
                            (image.height() - shown.height()) / 2, shown.width(), shown.height());
    painter.drawPixmap(box, pixmap, sourceRect);
}

}  // namespace ui
