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
    // The longest a bar is laid out, in logical pixels: the window system draws no wider widget
    // (X11 places and draws in 16-bit coordinates), and layouts stop placing rows sensibly long
    // before the toolkit's own limit. A longer bar is drawn to this edge.
    static constexpr int kLongest = 32767;

    // `width` as a bar lays it out: rounded up, from 0 to kLongest (not a number counts as 0).
    static int laidOutWidth(double width);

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
    // The colour a layer shows now: its colour, or on the way to it while it glides.
    QColor shownColor(int layer) const { return layers_.at(layer).shownColor; }

    // Whether a new colour glides from the shown one over the same time and curve as the width
    // (the breakdown bars); by default it changes at once.
    void setColorGlides(bool glides) { colorGlides_ = glides; }
    // Whether the bar's own width follows its widest shown layer, so that bars side by side
    // touch while they glide; by default it takes the width its layout gives it.
    void setWidthFollowsLayers(bool follows);
    // Draws every layer `scale` times its width, to squeeze a row of bars into its room; the
    // widths the layers glide to stay as they are. 1 by default.
    void setWidthScale(double scale);
    double widthScale() const { return scale_; }

    // Jumps every layer to its target (used when a row is first built, and by tests).
    void finishAnimations();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, kHeight}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Layer {
        QColor color;
        QColor shownColor;
        double target = 0;
        double shown = 0;
        QVariantAnimation* animation = nullptr;
        QVariantAnimation* colorAnimation = nullptr;
    };
    void followLayers();

    std::vector<Layer> layers_;
    bool colorGlides_ = false;
    bool widthFollows_ = false;
    double scale_ = 1.0;
};

// The ease-in curve of bar animations: slow start, full speed at the end.
QEasingCurve easeInCurve();
