#include "app/widgets/rounded_box.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <utility>
#include <vector>

namespace {
// Above this many rows to paint, the workers earn their waking: the box is filled at once.
constexpr int kMostBandedRows = 34 * kSingleThreadRows;
}  // namespace

void paintRoundedBox(QPainter& painter, const QRectF& body, const RoundedBoxLook& look,
                     RoundedBoxLayers which) {
    painter.setRenderHint(QPainter::Antialiasing);
    // Outlines rather than a blur effect: cheaper, and crisp at any size.
    std::vector<std::pair<QPainterPath, QColor>> layers;
    QRectF covered = body;
    const int shadowSteps = which == RoundedBoxLayers::fill ? 0 : look.shadowSteps;
    for (int i = shadowSteps; i >= 1; --i) {
        const double spread = i * look.shadowSpread;
        QPainterPath shadow;
        const QRectF outline = body.adjusted(-spread, -spread * 0.4, spread, spread * 1.3);
        shadow.addRoundedRect(outline, look.radius + spread, look.radius + spread);
        layers.emplace_back(std::move(shadow), QColor(0, 0, 0, look.shadowAlpha));
        covered |= outline;
    }
    if (which != RoundedBoxLayers::shadow) {
        QPainterPath path;
        path.addRoundedRect(body, look.radius, look.radius);
        layers.emplace_back(std::move(path), look.fill);
    }
    // Each pixel takes the layers in the same order, band by band, as it would all at once;
    // bands outside what the paint may change (a repaint of one label, say) are skipped.
    QRect bounds = covered.toAlignedRect().adjusted(-1, -1, 1, 1);
    const QRegion exposed = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    if (!exposed.isEmpty() && painter.deviceTransform().isInvertible()) {
        const QRect shown = painter.deviceTransform()
                                .inverted()
                                .mapRect(QRectF(exposed.boundingRect()))
                                .toAlignedRect();
        bounds &= shown.adjusted(-1, -1, 1, 1);
    }
    const auto fillLayers = [&] {
        for (const auto& [outline, colour] : layers) painter.fillPath(outline, colour);
    };
    if (bounds.height() > kMostBandedRows) {
        fillLayers();
        return;
    }
    for (int y = bounds.top(); y <= bounds.bottom(); y += kSingleThreadRows) {
        painter.save();
        painter.setClipRect(QRect(bounds.left(), y, bounds.width(), kSingleThreadRows),
                            Qt::IntersectClip);
        fillLayers();
        painter.restore();
    }
}
