// Watches the drags made over a child widget and feeds them to the swipe-pattern detector.
// Drags are observed, never taken: controls inside the child keep their own drags (a drag that a
// slider or an inner scroll area takes is not seen here), and the drag goes on to whatever
// scrolls behind it.
#pragma once

#include <QPointF>
#include <QWidget>

#include "core/gestures/gestures.h"

class CustomGestureDetectorWidget : public QWidget {
    Q_OBJECT
  public:
    // Shows `child` unchanged and reports each drag's outcome through result().
    CustomGestureDetectorWidget(gestures::CustomGestureDetector::Pattern pattern, QWidget* child,
                                QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    const gestures::CustomGestureDetector& detector() const { return detector_; }

  signals:
    // True as soon as the whole pattern is drawn; false when a drag ends unfinished.
    void result(bool completed);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QWidget* child_;
    gestures::CustomGestureDetector detector_;
    bool pressed_ = false;
    bool dragging_ = false;
    // Global positions, so that the area scrolling under a still pointer is no movement.
    QPointF pressPosition_;
    QPointF lastPosition_;
};
