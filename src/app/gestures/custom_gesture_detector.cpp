/*
 * Turns left-button mouse events into dragStart, dragUpdate and dragEnd calls on the detector,
 * whose callback is passed on as result(). A press arms the tracking, a move of at least the
 * platform's drag distance starts the drag, and the release ends it; a plain click never reaches
 * the detector. The handlers ignore their events so that these travel on to the parent widget.
 */
#include "app/gestures/custom_gesture_detector.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

CustomGestureDetectorWidget::CustomGestureDetectorWidget(
    gestures::CustomGestureDetector::Pattern pattern, QWidget* child, QWidget* parent)
    : QWidget(parent),
      child_(child),
      detector_(std::move(pattern), [this](bool completed) { emit result(completed); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child_);
}

void CustomGestureDetectorWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        dragging_ = false;
        pressPosition_ = lastPosition_ = event->globalPosition();
    }
    event->ignore();
}

void CustomGestureDetectorWidget::mouseMoveEvent(QMouseEvent* event) {
    event->ignore();
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF position = event->globalPosition();
    if (!dragging_) {
        // A press becomes a drag once the pointer has really moved; the whole way from the press
        // then counts as the drag's first movement, so no distance is lost to the threshold.
        if ((position - pressPosition_).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        dragging_ = true;
        detector_.dragStart();
        lastPosition_ = pressPosition_;
    }
    // Each update carries only the step since the last one. With a start distance of 10, a press
    // at x 100 followed by moves to 104, 115 and 118 sends nothing, then 15, then 3.
    const QPointF delta = position - lastPosition_;
    lastPosition_ = position;
    detector_.dragUpdate(delta.x(), delta.y());
}

void CustomGestureDetectorWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->ignore();
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        detector_.dragEnd();
    }
}
