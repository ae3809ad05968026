#include "app/widgets/rounded_box.h"

#include <QPainter>
#include <QPainterPath>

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
