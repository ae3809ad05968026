// A raised material surface with rounded corners and a soft shadow, holding a column of content.
#pragma once

#include <QColor>
#include <QWidget>

#include "app/widgets/rounded_box_cache.h"

class QVBoxLayout;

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
    // The box and its shadow as last painted: composing the antialiased outlines again on every
    // paint costs more than the rest of a card. Only an opaque box is kept, as cards always have:
    // the see-through cards of the skill damage panel would hold megabytes for little gain.
    RoundedBoxCache box_{false};
};
