// A raised material surface with rounded corners and a soft shadow, holding a column of content.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainter;
class QRectF;
class QVBoxLayout;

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
};

// Paints `body` as an antialiased box with rounded corners in `look`, its shadow first.
void paintRoundedBox(QPainter& painter, const QRectF& body, const RoundedBoxLook& look);

class Card : public QWidget {
    Q_OBJECT
  public:
    // The outer margin the shadow is drawn in; content starts inside it plus the padding.
    static constexpr int kMargin = 4;

    explicit Card(QWidget* parent = nullptr);

    // The column the card's content goes into.
    QVBoxLayout* contentLayout() const { return layout_; }
    // Space between the card's edge and its content (8 by default).
    void setPadding(int padding);

    int radius() const { return radius_; }
    void setRadius(int radius);
    // 0 draws no shadow; higher values a wider, softer one.
    int elevation() const { return elevation_; }
    void setElevation(int elevation);
    // The card's fill; an invalid colour (the default) takes the theme's card surface.
    void setSurfaceColor(const QColor& color);
    QColor surfaceColor() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QVBoxLayout* layout_;
    int radius_ = 12;
    int elevation_ = 1;
    int padding_ = 8;
    QColor surface_;
    // The box and its shadow as last painted, with what they were painted for: composing the
    // antialiased outlines again on every paint costs more than the rest of a card.
    QPixmap box_;
    QSize boxSize_;
    qreal boxRatio_ = 0;
    int boxRadius_ = -1;
    int boxElevation_ = -1;
    QRgb boxFill_ = 0;
};
