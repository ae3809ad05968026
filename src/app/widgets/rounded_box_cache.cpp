#include "app/widgets/rounded_box_cache.h"

#include <QPainter>
#include <QWidget>

void RoundedBoxCache::paint(QPainter& painter, const QWidget& widget, const QRectF& body,
                            const RoundedBoxLook& look) {
    if (look.shadowSteps > 0) {
        // Layers blended onto each other in the pixmap and then onto the window round
        // differently from blending each onto the window: a box with a shadow is composed in
        // place.
        paintRoundedBox(painter, body, look);
        return;
    }
    // One layer drawn on transparent holds exactly the premultiplied colour the fill would blend
    // in, so blending the pixmap gives the same pixels; rasterising the antialiased outline and
    // blending the colour span by span is what costs on every paint.
    const qreal ratio = widget.devicePixelRatioF();
    if (box_.isNull() || size_ != widget.size() || ratio_ != ratio || body_ != body ||
        radius_ != look.radius || fill_ != look.fill.rgba()) {
        box_ = QPixmap(widget.size() * ratio);
        box_.setDevicePixelRatio(ratio);
        box_.fill(Qt::transparent);
        QPainter boxPainter(&box_);
        paintRoundedBox(boxPainter, body, look);
        size_ = widget.size();
        ratio_ = ratio;
        body_ = body;
        radius_ = look.radius;
        fill_ = look.fill.rgba();
    }
    if (ratio != 1) {
        painter.drawPixmap(0, 0, box_);
        return;
    }
    // Qt hands a large blit to its worker threads, and waking them costs more than blending a
    // panel; bands small enough to stay on this thread blend the same pixels.
    constexpr int kBand = 24;
    for (int y = 0; y < box_.height(); y += kBand) {
        painter.drawPixmap(QPoint(0, y), box_, QRect(0, y, box_.width(), kBand));
    }
}
