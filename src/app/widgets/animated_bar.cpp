/*
 * Paints stacked bars from two sets of values per layer: the target a caller sets and the value
 * shown at the moment. setLayer records the target and starts an animation, whose ticks write the
 * shown value and request a repaint. Painting reads only shown values, while the size hint reads
 * targets, so a layout can reserve the final room from the start. The scale is applied when
 * measuring and painting, never to the stored widths.
 */
#include "app/widgets/animated_bar.h"

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

QEasingCurve easeInCurve() {
    // The cubic (0.42, 0, 1, 1) of the material motion tables.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The second control point coincides with the end point, so the curve does not slow down
    // before it arrives.
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    return curve;
}

int AnimatedBar::laidOutWidth(double width) {
    // Negated so that NaN, which fails every comparison, also gives 0.
    if (!(width > 0)) return 0;
    // The limit is tested before the cast, as converting a double beyond int's range is undefined.
    // 12.2 gives 13.
    return width >= kLongest ? kLongest : int(std::ceil(width));
}

AnimatedBar::AnimatedBar(int layers, QWidget* parent) : QWidget(parent) {
    layers_.resize(std::max(1, layers));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(kDurationMs);
        animation->setEasingCurve(easeInCurve());
        // Captures the index, which stays valid because layers_ is sized once, above.
        connect(animation, &QVariantAnimation::valueChanged, this, [this, i](const QVariant& v) {
            layers_[i].shown = v.toDouble();
            followLayers();
            update();
        });
        layers_[i].animation = animation;
        auto* colorAnimation = new QVariantAnimation(this);
        colorAnimation->setDuration(kDurationMs);
        colorAnimation->setEasingCurve(easeInCurve());
        connect(colorAnimation, &QVariantAnimation::valueChanged, this,
                [this, i](const QVariant& v) {
                    layers_[i].shownColor = v.value<QColor>();
                    update();
                });
        layers_[i].colorAnimation = colorAnimation;
    }
}

void AnimatedBar::setLayer(int layer, const QColor& color, double width) {
    // at() throws for a layer that does not exist.
    Layer& l = layers_.at(layer);
    const bool glide =
        colorGlides_ && l.shownColor.isValid() && color.isValid() && color != l.color;
    l.color = color;
    if (glide) {
        l.colorAnimation->stop();
        l.colorAnimation->setStartValue(l.shownColor);
        l.colorAnimation->setEndValue(color);
        l.colorAnimation->start();
    } else if (l.colorAnimation->state() != QAbstractAnimation::Running || !color.isValid()) {
        // Repeating the current colour mid-glide skips this branch, so the glide runs on
        // undisturbed.
        l.colorAnimation->stop();
        l.shownColor = color;
    }
    // Not a number draws nothing, like a negative width.
    if (!(width > 0)) width = 0;
    // Compared with the target, not the shown width, so repeating a value does not restart the
    // glide.
    const bool widthChanged = width != l.target;
    l.target = width;
    if (widthChanged) {
        l.animation->stop();
        l.animation->setStartValue(l.shown);
        l.animation->setEndValue(width);
        l.animation->start();
        updateGeometry();
    }
    update();
}

void AnimatedBar::finishAnimations() {
    for (Layer& l : layers_) {
        l.animation->stop();
        // Stopping an animation leaves it where it was, so the end value is written by hand.
        l.shown = l.target;
        l.colorAnimation->stop();
        l.shownColor = l.color;
    }
    followLayers();
    update();
}

void AnimatedBar::setWidthFollowsLayers(bool follows) {
    widthFollows_ = follows;
    if (follows) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        followLayers();
    }
}

void AnimatedBar::setWidthScale(double scale) {
    if (!(scale > 0) || scale == scale_) return;
    scale_ = scale;
    followLayers();
    updateGeometry();
    update();
}

void AnimatedBar::followLayers() {
    if (!widthFollows_) return;
    double widest = 0;
    for (const Layer& l : layers_) widest = std::max(widest, l.shown);
    const int width = int(std::lround(std::min(widest * scale_, double(kLongest))));
    // The minimum is checked too: a layout may have given this width without it being fixed.
    if (width != this->width() || minimumWidth() != width) setFixedWidth(width);
}

QSize AnimatedBar::sizeHint() const {
    double widest = 0;
    for (const Layer& l : layers_) widest = std::max(widest, l.target);
    return {laidOutWidth(widest * scale_), kHeight};
}

void AnimatedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Layer& l : layers_) {
        if (!l.shownColor.isValid() || l.shown <= 0) continue;
        // Drawn no further than the bar's own box.
        painter.fillRect(QRectF(0, 0, std::min(l.shown * scale_, double(width())), height()),
                         l.shownColor);
    }
}
