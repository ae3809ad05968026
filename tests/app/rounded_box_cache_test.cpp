// A rounded box kept as a pixmap paints the pixels of the box painted directly, or for a shadow
// under an opaque fill those of the box composed on transparent first, on whatever lies beneath,
// and follows the widget's size and the box's look.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include "app/widgets/rounded_box.h"
#include "app/widgets/rounded_box_cache.h"

namespace {

// How a box reaches the widget: through the cache, painted in place, or composed on a
// transparent pixmap that is then blended in one piece.
enum class Way { kept, inPlace, composed };

// Paints a busy backdrop and then the box `inset` from its edges, the way it is told.
class Boxed : public QWidget {
  public:
    explicit Boxed(Way way) : way_(way) {}
    RoundedBoxLook look{.radius = 10, .fill = QColor(255, 255, 255, 204)};
    double inset = 10;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient backdrop(0, 0, width(), height());
        backdrop.setColorAt(0, QColor(30, 90, 160));
        backdrop.setColorAt(1, QColor(220, 120, 40));
        painter.fillRect(rect(), backdrop);
        const QRectF body = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        switch (way_) {
            case Way::kept:
                cache_.paint(painter, *this, body, look);
                break;
            case Way::inPlace:
                paintRoundedBox(painter, body, look);
                break;
            case Way::composed: {
                QPixmap box(size() * devicePixelRatioF());
                box.setDevicePixelRatio(devicePixelRatioF());
                box.fill(Qt::transparent);
                QPainter boxPainter(&box);
                paintRoundedBox(boxPainter, body, look);
                boxPainter.end();
                painter.drawPixmap(0, 0, box);
                break;
            }
        }
    }

  private:
    Way way_;
    RoundedBoxCache cache_;
};

TEST(RoundedBoxCache, PaintsTheSamePixelsAsTheBoxPaintedDirectly) {
    struct Step {
        int width;
        int height;
        QColor fill;
        double radius;
        double inset;
        int shadowSteps;
        Way expected;
    };
    const QColor seeThrough(255, 255, 255, 204);
    const QColor opaque(250, 250, 250);
    const Step steps[] = {
        // taller than a band of rows many times over
        {420, 1137, seeThrough, 10, 10, 0, Way::inPlace},
        {300, 200, seeThrough, 10, 10, 0, Way::inPlace},   // a new size
        {420, 1137, seeThrough, 10, 10, 0, Way::inPlace},  // and back
        {420, 1137, QColor(20, 160, 90, 120), 10, 10, 0, Way::inPlace},
        {420, 1137, QColor(20, 160, 90, 120), 16, 10, 0, Way::inPlace},
        {420, 1137, QColor(20, 160, 90, 120), 16, 12.5, 0, Way::inPlace},
        {333, 95, opaque, 12, 4, 0, Way::inPlace},
        {333, 95, seeThrough, 12, 4, 4, Way::inPlace},  // a shadow seen through the fill
        // A shadow under an opaque fill keeps the look of one composed before it is blended,
        // which differs from the shadow painted in place.
        {333, 95, opaque, 12, 4, 4, Way::composed},
        {333, 95, opaque, 12, 4, 8, Way::composed},  // a wider shadow
        {333, 95, QColor(40, 40, 48), 12, 4, 8, Way::composed},
        // A new fill over the kept shadow, after a new size and after a new shadow.
        {333, 96, QColor(200, 30, 30), 12, 4, 8, Way::composed},
        {333, 96, opaque, 12, 4, 8, Way::composed},
        {333, 96, opaque, 12, 4, 4, Way::composed},
        {333, 96, QColor(40, 40, 48), 12, 4, 4, Way::composed},
        {333, 96, QColor(40, 40, 48), 8, 4, 4, Way::composed},
    };
    Boxed kept(Way::kept);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height) + " " +
                     step.fill.name(QColor::HexArgb).toStdString() + " shadow " +
                     std::to_string(step.shadowSteps));
        Boxed expected(step.expected);
        for (Boxed* boxed : {&kept, &expected}) {
            boxed->resize(step.width, step.height);
            boxed->look.fill = step.fill;
            boxed->look.radius = step.radius;
            boxed->look.shadowSteps = step.shadowSteps;
            boxed->inset = step.inset;
        }
        EXPECT_EQ(kept.grab().toImage(), expected.grab().toImage());
    }
}

// The box as it looks filled layer by layer in one piece: its shadow's widening outlines, then
// the fill.
void paintAtOnce(QPainter& painter, const QRectF& body, const RoundedBoxLook& look) {
    painter.setRenderHint(QPainter::Antialiasing);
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

// The box painted one way at `ratio` over a backdrop, the painter moved by `offset`.
QImage boxImage(const QSize& size, qreal ratio, const QPointF& offset, const QRectF& body,
                const RoundedBoxLook& look, bool atOnce) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    QLinearGradient backdrop(0, 0, size.width(), size.height());
    backdrop.setColorAt(0, QColor(30, 90, 160));
    backdrop.setColorAt(1, QColor(220, 120, 40));
    painter.fillRect(QRect(QPoint(0, 0), size), backdrop);
    painter.translate(offset);
    if (atOnce) {
        paintAtOnce(painter, body, look);
    } else {
        paintRoundedBox(painter, body, look);
    }
    return image;
}

}  // namespace

// The box is filled in bands of rows, which keeps the fill on the painting thread; every pixel
// must come out as when the box is filled in one piece.
TEST(RoundedBox, PaintedBandByBandShowsThePixelsOfABoxFilledAtOnce) {
    struct Case {
        QSize size;
        qreal ratio;
        QPointF offset;
        QRectF body;
        RoundedBoxLook look;
    };
    const QColor seeThrough(255, 255, 255, 204);
    const Case cases[] = {
        {{420, 1137},
         1,
         {0, 0},
         {4, 4, 412, 1129},
         {.radius = 12, .fill = seeThrough, .shadowSteps = 8}},
        {{420, 1137},
         2,
         {0, 0},
         {4, 4, 412, 1129},
         {.radius = 12, .fill = seeThrough, .shadowSteps = 4}},
        {{333, 95},
         1,
         {0.5, 3},
         {4.5, 4.25, 320, 80},
         {.radius = 16, .fill = QColor(250, 250, 250), .shadowSteps = 8}},
        {{333, 95},
         1.5,
         {0, 0},
         {10, 10, 313, 75},
         {.radius = 10, .fill = QColor(20, 160, 90, 120)}},
        {{60, 400},
         1,
         {-7, 13},
         {12, 8, 40, 360},
         {.radius = 6, .fill = seeThrough, .shadowSteps = 12, .shadowAlpha = 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()) +
                     " at " + std::to_string(c.ratio) + " shadow " +
                     std::to_string(c.look.shadowSteps));
        EXPECT_EQ(boxImage(c.size, c.ratio, c.offset, c.body, c.look, false),
                  boxImage(c.size, c.ratio, c.offset, c.body, c.look, true));
    }
}

// A repaint of part of a widget fills only the bands that part touches; what it shows there must
// be what a paint of the whole box shows, wherever the box stands on the device.
TEST(RoundedBox, APartlyRepaintedBoxShowsWhatAWholePaintShowsThere) {
    const RoundedBoxLook look{.radius = 12, .fill = QColor(255, 255, 255, 204), .shadowSteps = 8};
    const QRectF body(10, 10, 400, 1117);
    const QPoint offset(13, 7);
    // Within fewer rows than a box filled at once: the bands are what is tested.
    const QRegion parts = QRegion(113, 507, 30, 30) + QRegion(13, 700, 420, 37) +
                          QRegion(16, 307, 10, 300) + QRegion(213, 368, 1, 1);
    const auto paint = [&](bool inPart) {
        QImage image(446, 1150, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(30, 90, 160));
        QPainter painter(&image);
        // As a widget's paint event has it: the part to repaint, in the device's pixels.
        if (inPart) painter.paintEngine()->setSystemClip(parts);
        painter.translate(offset);
        paintRoundedBox(painter, body, look);
        return image;
    };
    const QImage whole = paint(false);
    const QImage part = paint(true);
    for (const QRect& rect : parts) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << "at " << x << "," << y;
            }
        }
    }
}
