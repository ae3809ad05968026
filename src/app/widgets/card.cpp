/*
 * Draws a rounded, shadowed box behind a column layout: padding goes straight into the layout's
 * margins, while the other setters store a value and ask for the repaint that reads it.
 */
#include "app/widgets/card.h"

#include <QPainter>
#include <QVBoxLayout>

#include "app/theme/theme_switcher.h"

Card::Card(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setPadding(padding_);
    layout_->setSpacing(6);
}

void Card::setPadding(int padding) {
    padding_ = padding;
    // By default 4 + 8 insets the content 12 pixels from each side.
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
    // Elevation 1 asks for 4 shadow steps, 0 for none.
    box_.paint(painter, *this, QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin),
               {.radius = double(radius_), .fill = surfaceColor(), .shadowSteps = elevation_ * 4});
}
