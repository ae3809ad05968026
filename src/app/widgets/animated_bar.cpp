#include "app/widgets/animated_bar.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

QEasingCurve easeInCurve() {
    // The cubic (0.42, 0, 1, 1) of the material motion tables.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    return curve;
}

AnimatedBar::AnimatedBar(int layers, QWidget* parent) : QWidget(parent) {
    layers_.resize(std::max(1, layers));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(kDurationMs);
        animation->setEasingCurve(easeInCurve());
        connect(animation, &QVariantAnimation::valueChanged, this, [this, i](const QVariant& v) {
            layers_[i].shown = v.toDouble();
            update();
        });
        layers_[i].animation = animation;
    }
}

void AnimatedBar::setLayer(int layer, const QColor& color, double width) {
    Layer& l = layers_.at(layer);
    l.color = color;
    width = std::max(0.0, width);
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
        l.shown = l.target;
    }
    update();
}

QSize AnimatedBar::sizeHint() const {
    double widest = 0;
    for (const Layer& l : layers_) widest = std::max(widest, l.target);
    return {int(std::ceil(widest)), kHeight};
}

void AnimatedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Layer& l : layers_) {
        if (!l.color.isValid() || l.shown <= 0) continue;
        painter.fillRect(QRectF(0, 0, l.shown, height()), l.color);
    }
}
