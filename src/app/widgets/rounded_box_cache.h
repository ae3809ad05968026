// A rounded box kept as a pixmap between paints, for widgets that paint the same box every time.
#pragma once

#include <QPixmap>
#include <QRectF>
#include <QSize>

#include "app/widgets/card.h"

class QPainter;
class QWidget;

class RoundedBoxCache {
  public:
    // Paints `body` of `widget` in `look` as paintRoundedBox would, pixel for pixel; a box without
    // a shadow comes from the pixmap of the last paint while the widget's size, ratio, body and
    // look stay the same.
    void paint(QPainter& painter, const QWidget& widget, const QRectF& body,
               const RoundedBoxLook& look);

  private:
    QPixmap box_;
    QSize size_;
    qreal ratio_ = 0;
    QRectF body_;
    double radius_ = -1;
    QRgb fill_ = 0;
};
