#include "app/widgets/image_component.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/platform/web_images.h"
#include "app/theme/theme_switcher.h"

QPixmap ImageSource::assetPixmap() const {
    if (kind != util::ImageSourceKind::asset) return {};
    return QPixmap(QStringLiteral(":/") + path);
}

namespace {

// A decoded packaged image and how many views show it.
struct AssetInUse {
    QPixmap pixmap;
    int users = 0;
};

// The packaged images some view shows now, by path. A row of cards repeats the same art, and a
// copy decoded for each view cost a megabyte or more a card; an image goes with its last view,
// so that a page's pictures leave with the page.
QHash<QString, AssetInUse>& assetsInUse() {
    static QHash<QString, AssetInUse> assets;
    return assets;
}

QPixmap borrowAsset(const ImageSource& source) {
    AssetInUse& asset = assetsInUse()[source.path];
    if (asset.users == 0) asset.pixmap = source.assetPixmap();
    ++asset.users;
    return asset.pixmap;
}

void returnAsset(const QString& path) {
    const auto found = assetsInUse().find(path);
    if (found == assetsInUse().end()) return;
    if (--found->users == 0) assetsInUse().erase(found);
}

}  // namespace

CoverImage::CoverImage(ImageSource source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    if (source_.kind == util::ImageSourceKind::asset) {
        pixmap_ = borrowAsset(source_);
        borrowed_ = true;
        state_ = pixmap_.isNull() ? WebPictureState::failed : WebPictureState::loaded;
        return;
    }
    loadWebImage(
        QUrl(source_.path),
        [this](const QImage& image, const QString&) {
            pixmap_ = QPixmap::fromImage(image);
            state_ = pixmap_.isNull() ? WebPictureState::failed : WebPictureState::loaded;
            update();
            emit settled();
        },
        this);
}

CoverImage::~CoverImage() {
    if (borrowed_) returnAsset(source_.path);
}

void CoverImage::setCornerRadius(int radius) {
    cornerRadius_ = radius;
    update();
}

void CoverImage::setWhole(bool whole, int smallest) {
    whole_ = whole;
    smallest_ = smallest;
    update();
}

QRect CoverImage::pictureRect() const {
    if (!whole_ || pixmap_.isNull()) return rect();
    const QSizeF image = pixmap_.deviceIndependentSize();
    const double scale = std::min(width() / image.width(), height() / image.height());
    const QSize shown = (image * scale).toSize();
    if (shown.height() < std::max(1, smallest_) || shown.width() < 1) return {};
    return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void CoverImage::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) {
        // A missing packaged image leaves its box empty, as before; a web one shows where it
        // will stand.
        if (source_.kind == util::ImageSourceKind::network) {
            QPainter painter(this);
            ui::drawPicturePlaceholder(painter, QRectF(rect()), theme::primary(palette()));
        }
        return;
    }
    const QRect place = pictureRect();
    if (place.isEmpty()) return;
    QPainter painter(this);
    if (cornerRadius_ > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath corners;
        corners.addRoundedRect(QRectF(place), cornerRadius_, cornerRadius_);
        painter.setClipPath(corners);
    }
    // Packaged art is drawn smoothly; web images keep the cheaper default filtering.
    const bool smooth = source_.kind == util::ImageSourceKind::asset;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    ui::drawCovering(painter, QRectF(place), pixmap_);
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

void drawPicturePlaceholder(QPainter& painter, const QRectF& box, const QColor& tint) {
    painter.save();
    QColor fill = tint;
    fill.setAlphaF(0.18f);
    painter.fillRect(box, fill);
    // A small landscape sign in the middle: a sun over two hills.
    const double side = std::min({box.width(), box.height(), 64.0}) * 0.6;
    if (side >= 8) {
        QColor sign = tint;
        sign.setAlphaF(0.45f);
        const QRectF frame(box.center().x() - side / 2, box.center().y() - side * 0.4, side,
                           side * 0.8);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(sign, std::max(1.5, side / 20)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, side / 10, side / 10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(sign);
        painter.drawEllipse(QPointF(frame.left() + side * 0.7, frame.top() + side * 0.25),
                            side * 0.08, side * 0.08);
        QPainterPath hills;
        hills.moveTo(frame.left() + side * 0.1, frame.bottom() - side * 0.1);
        hills.lineTo(frame.left() + side * 0.38, frame.top() + side * 0.35);
        hills.lineTo(frame.left() + side * 0.6, frame.bottom() - side * 0.25);
        hills.lineTo(frame.left() + side * 0.72, frame.top() + side * 0.48);
        hills.lineTo(frame.right() - side * 0.1, frame.bottom() - side * 0.1);
        hills.closeSubpath();
        painter.drawPath(hills);
    }
    painter.restore();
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
