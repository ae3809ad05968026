#include "app/widgets/card.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/theme/theme_switcher.h"

Card::Card(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setPadding(padding_);
    layout_->setSpacing(6);
}

void Card::setPadding(int padding) {
    padding_ = padding;
    const int inset = kMargin + padding;
    layout_->setContentsMargins(inset, inset, inset, inset);
}

void Card::setRadius(int radius) {
    radius_ = radius;
    update();
}

void Card::setElevation(int elevation) {
    elevation_ = elevation;
    update();
}

void Card::setSurfaceColor(const QColor& color) {
    surface_ = color;
    update();
}

QColor Card::surfaceColor() const {
    return surface_.isValid() ? surface_ : theme::cardSurface(palette());
}

void Card::paintEvent(QPaintEvent*) {
    const QColor fill = surfaceColor();
    const QRectF body = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const RoundedBoxLook look{
        .radius = double(radius_), .fill = fill, .shadowSteps = elevation_ * 4};
    if (fill.alpha() < 255) {
        // A see-through fill blended once in the pixmap and again onto the window rounds
        // differently from one blend: such a card is composed in place, as it always looked.
        QPainter painter(this);
        paintRoundedBox(painter, body, look);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (box_.isNull() || boxSize_ != size() || boxRatio_ != ratio || boxRadius_ != radius_ ||
        boxElevation_ != elevation_ || boxFill_ != fill.rgba()) {
        box_ = QPixmap(size() * ratio);
        box_.setDevicePixelRatio(ratio);
        box_.fill(Qt::transparent);
        QPainter boxPainter(&box_);
        paintRoundedBox(boxPainter, body, look);
        boxSize_ = size();
        boxRatio_ = ratio;
        boxRadius_ = radius_;
        boxElevation_ = elevation_;
        boxFill_ = fill.rgba();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, box_);
}

void paintRoundedBox(QPainter& painter, const QRectF& body, const RoundedBoxLook& look) {
    painter.setRenderHint(QPainter::Antialiasing);
    // Outlines rather than a blur effect: cheaper, and crisp at any size.
    for (int i = look.shadowSteps; i >= 1; --i) {
        const double spread = i * look.shadowSpread;
        QPainterPath shadow;
        shadow.addRoundedRect(body.adjusted(-spread, -spread * 0.4, spread, spread * 1.3),
                              look.radius + spread, look.radius + spread);
        painter.fillPath(shadow, QColor(0, 0, 0, look.shadowAlpha));
    }
    QPainterPath path;
    path.addRoundedRect(body, look.radius, look.radius);
    painter.fillPath(path, look.fill);
}
