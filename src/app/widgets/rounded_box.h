// The rounded box that cards and panels stand on: a fill over a soft shadow.
#pragma once

#include <QColor>

class QPainter;
class QRectF;

// How a rounded box is painted: its fill over a shadow of widening translucent outlines, offset
// downwards like a light from above.
struct RoundedBoxLook {
    double radius = 12;
    QColor fill;
    // How many outlines the shadow has (0 for no shadow), how much wider each is than the one
    // inside it, and the black each adds.
    int shadowSteps = 0;
    double shadowSpread = 0.7;
    int shadowAlpha = 7;

    bool operator==(const RoundedBoxLook&) const = default;
};

// Qt hands a fill or blit that covers many scanlines to its worker threads, and waking them
// costs more than the work itself; a band of this many rows stays on the painting thread and
// gives the same pixels.
inline constexpr int kSingleThreadRows = 24;

// Which layers of a box are painted: painting the shadow and then the fill, on one device, gives
// the pixels of painting both at once.
enum class RoundedBoxLayers { all, shadow, fill };

// Paints `body` as an antialiased box with rounded corners in `look`, its shadow first.
void paintRoundedBox(QPainter& painter, const QRectF& body, const RoundedBoxLook& look,
                     RoundedBoxLayers which = RoundedBoxLayers::all);
