// Horizontal bars that glide to a new width: one or more layers stacked at the left edge, the
// first layer at the back. Damage and stat rows show their values with them.
#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QWidget>
#include <vector>

class QVariantAnimation;

class AnimatedBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 20;
    static constexpr int kDurationMs = 500;

    // A bar of `layers` layers, all of width 0.
    explicit AnimatedBar(int layers = 1, QWidget* parent = nullptr);

    int layerCount() const { return int(layers_.size()); }
    // Sets a layer's colour at once and starts its width gliding from where it is now to
    // `width` logical pixels (negative widths count as 0); an invalid colour leaves it unpainted.
    void setLayer(int layer, const QColor& color, double width);
    // The width a layer is heading to, and the width it shows now.
    double targetWidth(int layer) const { return layers_.at(layer).target; }
    double shownWidth(int layer) const { return layers_.at(layer).shown; }
    QColor color(int layer) const { return layers_.at(layer).color; }

    // Jumps every layer to its target (used when a row is first built, and by tests).
    void finishAnimations();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, kHeight}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Layer {
        QColor color;
        double target = 0;
        double shown = 0;
        QVariantAnimation* animation = nullptr;
    };
    std::vector<Layer> layers_;
};

// The ease-in curve of bar animations: slow start, full speed at the end.
QEasingCurve easeInCurve();
