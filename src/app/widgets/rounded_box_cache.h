// A rounded box kept as a pixmap between paints, for widgets that paint the same box every time.
#pragma once

#include <QPixmap>
#include <QRectF>
#include <QSize>

#include "app/widgets/rounded_box.h"

class QPainter;
class QWidget;

class RoundedBoxCache {
  public:
    // Paints `body` of `widget` in `look`, from the pixmap of the last paint while the widget's
    // size, ratio, body and look stay the same. A box without a shadow shows the pixels
    // paintRoundedBox paints in place; a shadow under an opaque fill is composed in the pixmap
    // before it is blended, and one under a see-through fill is painted in place.
    void paint(QPainter& painter, const QWidget& widget, const QRectF& body,
               const RoundedBoxLook& look);

  private:
    // Whether the box's pixels may come from a pixmap.
    static bool keeps(const RoundedBoxLook& look);

    QPixmap box_;
    QSize size_;
    qreal ratio_ = 0;
    QRectF body_;
    double radius_ = -1;
    QRgb fill_ = 0;
    int shadowSteps_ = 0;
    double shadowSpread_ = 0;
    int shadowAlpha_ = 0;
};
