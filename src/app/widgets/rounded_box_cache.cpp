#include "app/widgets/rounded_box_cache.h"

#include <QPainter>
#include <QWidget>
#include <utility>

bool RoundedBoxCache::keeps(const RoundedBoxLook& look) const {
    if (!keepSeeThrough_ && look.fill.alpha() != 255) return false;
    // One layer drawn on transparent holds exactly the premultiplied colour the fill would blend
    // in, so blending the pixmap gives the same pixels. Shadow layers blended onto each other in
    // the pixmap and then onto the window round differently from blending each onto the window:
    // an opaque fill covers all but the shadow's rim, and cards have always shown that rim
    // composed in a pixmap; a see-through fill would show the difference across the whole box.
    return look.shadowSteps <= 0 || look.fill.alpha() == 255;
}

void RoundedBoxCache::paint(QPainter& painter, const QWidget& widget, const QRectF& body,
                            const RoundedBoxLook& look) {
    if (!keeps(look)) {
        paintRoundedBox(painter, body, look);
        return;
    }
    // Rasterising the antialiased outlines and blending the colour span by span is what costs on
    // every paint; a blit of the kept pixmap does not.
    const qreal ratio = widget.devicePixelRatioF();
    const bool placeChanged = size_ != widget.size() || ratio_ != ratio || body_ != body;
    if (box_.isNull() || placeChanged || !(look_ == look)) {
        // Only a box that has changed its fill in place keeps its shadow apart: most boxes never
        // do, and would hold the shadow for nothing.
        if (placeChanged) shadow_ = QImage();
        const bool newFill = !box_.isNull() && !placeChanged && look_.fill != look.fill;
        const bool fromShadow = look.shadowSteps > 0 && (newFill || !shadow_.isNull());
        size_ = widget.size();
        ratio_ = ratio;
        body_ = body;
        look_ = look;
        compose(body, look, fromShadow);
    }
    if (ratio != 1) {
        painter.drawPixmap(0, 0, box_);
        return;
    }
    // A blit in bands stays on this thread (see kSingleThreadRows).
    for (int y = 0; y < box_.height(); y += kSingleThreadRows) {
        painter.drawPixmap(QPoint(0, y), box_, QRect(0, y, box_.width(), kSingleThreadRows));
    }
}

void RoundedBoxCache::compose(const QRectF& body, const RoundedBoxLook& look, bool fromShadow) {
    const auto blank = [this] {
        QImage image(size_ * ratio_, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio_);
        image.fill(Qt::transparent);
        return image;
    };
    QImage box;
    if (!fromShadow) {
        box = blank();
    } else {
        RoundedBoxLook shadowLook = look;
        shadowLook.fill = QColor();
        if (shadow_.isNull() || !(shadowLook_ == shadowLook)) {
            QImage shadow = blank();
            QPainter shadowPainter(&shadow);
            paintRoundedBox(shadowPainter, body, look, RoundedBoxLayers::shadow);
            shadowPainter.end();
            shadow_ = shadow.convertToFormat(QImage::Format_Alpha8);
            shadowLook_ = shadowLook;
        }
        box = shadow_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        box.setDevicePixelRatio(ratio_);
    }
    QPainter boxPainter(&box);
    paintRoundedBox(boxPainter, body, look,
                    fromShadow ? RoundedBoxLayers::fill : RoundedBoxLayers::all);
    boxPainter.end();
    box_ = QPixmap::fromImage(std::move(box));
}
