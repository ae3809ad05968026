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
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // A shadow of a few widening translucent outlines, offset downwards like a light from above;
    // cheaper than a blur effect and crisp at any size.
    for (int i = elevation_ * 4; i >= 1; --i) {
        const double spread = i * 0.7;
        QPainterPath shadow;
        shadow.addRoundedRect(body.adjusted(-spread, -spread * 0.4, spread, spread * 1.3),
                              radius_ + spread, radius_ + spread);
        painter.fillPath(shadow, QColor(0, 0, 0, 7));
    }
    QPainterPath path;
    path.addRoundedRect(body, radius_, radius_);
    painter.fillPath(path, surfaceColor());
}
