// A rounded box kept as a pixmap paints the pixels of the box painted directly, on whatever lies
// beneath, and follows the widget's size and the box's look.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include "app/widgets/card.h"
#include "app/widgets/rounded_box_cache.h"

namespace {

// Paints a busy backdrop and then the box `inset` from its edges, kept or painted directly.
class Boxed : public QWidget {
  public:
    explicit Boxed(bool kept) : kept_(kept) {}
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
        if (kept_) {
            cache_.paint(painter, *this, body, look);
        } else {
            paintRoundedBox(painter, body, look);
        }
    }

  private:
    bool kept_;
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
    };
    const QColor seeThrough(255, 255, 255, 204);
    const Step steps[] = {
        {420, 1137, seeThrough, 10, 10, 0},  // taller than a band of rows many times over
        {300, 200, seeThrough, 10, 10, 0},   // a new size
        {420, 1137, seeThrough, 10, 10, 0},  // and back
        {420, 1137, QColor(20, 160, 90, 120), 10, 10, 0},
        {420, 1137, QColor(20, 160, 90, 120), 16, 10, 0},
        {420, 1137, QColor(20, 160, 90, 120), 16, 12.5, 0},
        {333, 95, QColor(250, 250, 250), 12, 4, 0},
        {333, 95, seeThrough, 12, 4, 4},  // with a shadow
    };
    Boxed kept(true);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height) + " " +
                     step.fill.name(QColor::HexArgb).toStdString());
        Boxed direct(false);
        for (Boxed* boxed : {&kept, &direct}) {
            boxed->resize(step.width, step.height);
            boxed->look.fill = step.fill;
            boxed->look.radius = step.radius;
            boxed->look.shadowSteps = step.shadowSteps;
            boxed->inset = step.inset;
        }
        EXPECT_EQ(kept.grab().toImage(), direct.grab().toImage());
    }
}

}  // namespace
