// A rounded box kept as a pixmap between paints, for widgets that paint the same box every time.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>

#include "app/widgets/rounded_box.h"

class QPainter;
class QWidget;

class RoundedBoxCache {
  public:
    // With `keepSeeThrough` false, only opaque boxes are kept: a see-through box stays cheap to
    // paint in place, and a large one costs its whole size in memory to keep.
    explicit RoundedBoxCache(bool keepSeeThrough = true) : keepSeeThrough_(keepSeeThrough) {}

    // Paints `body` of `widget` in `look`, from the pixmap of the last paint while the widget's
    // size, ratio, body and look stay the same. A box without a shadow shows the pixels
    // paintRoundedBox paints in place; a shadow under an opaque fill is composed in the pixmap
    // before it is blended, and one under a see-through fill is painted in place.
    void paint(QPainter& painter, const QWidget& widget, const QRectF& body,
               const RoundedBoxLook& look);

  private:
    // Whether the box's pixels may come from a pixmap.
    bool keeps(const RoundedBoxLook& look) const;

    // Paints the box into box_, with `fromShadow` its fill over the kept shadow (made first if
    // the shadow kept is another or none).
    void compose(const QRectF& body, const RoundedBoxLook& look, bool fromShadow);

    bool keepSeeThrough_;
    QPixmap box_;
    QSize size_;
    qreal ratio_ = 0;
    QRectF body_;
    RoundedBoxLook look_;
    // The shadow alone, for the same size, ratio and body: a theme change gives the box a new
    // fill over the same shadow, and painting the fill over a copy of the kept shadow spares
    // painting the shadow's outlines again. Shadows are black, so their alpha is all there is
    // to keep.
    QImage shadow_;
    RoundedBoxLook shadowLook_;
};
