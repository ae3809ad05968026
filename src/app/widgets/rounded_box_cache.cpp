#include "app/widgets/rounded_box_cache.h"

#include <QPainter>
#include <QWidget>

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
        if (placeChanged) shadow_ = QPixmap();
        size_ = widget.size();
        ratio_ = ratio;
        body_ = body;
        look_ = look;
        compose(body, look);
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

void RoundedBoxCache::compose(const QRectF& body, const RoundedBoxLook& look) {
    const auto blank = [this] {
        QPixmap pixmap(size_ * ratio_);
        pixmap.setDevicePixelRatio(ratio_);
        pixmap.fill(Qt::transparent);
        return pixmap;
    };
    if (look.shadowSteps <= 0) {
        box_ = blank();
        QPainter boxPainter(&box_);
        paintRoundedBox(boxPainter, body, look);
        return;
    }
    RoundedBoxLook shadowLook = look;
    shadowLook.fill = QColor();
    if (shadow_.isNull() || !(shadowLook_ == shadowLook)) {
        shadow_ = blank();
        QPainter shadowPainter(&shadow_);
        paintRoundedBox(shadowPainter, body, look, RoundedBoxLayers::shadow);
        shadowLook_ = shadowLook;
    }
    box_ = shadow_.copy();
    box_.setDevicePixelRatio(ratio_);
    QPainter boxPainter(&box_);
    paintRoundedBox(boxPainter, body, look, RoundedBoxLayers::fill);
}
