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
    QPainter painter(this);
    const QRectF body = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    paintRoundedBox(
        painter, body,
        {.radius = double(radius_), .fill = surfaceColor(), .shadowSteps = elevation_ * 4});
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
