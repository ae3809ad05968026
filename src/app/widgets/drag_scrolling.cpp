/*
 * Turns presses on a scroll area's viewport into drags that move its scroll bars.
 * enableDragScrolling puts a DragScroller on one viewport; the app-wide ShowWatcher calls it for
 * each QScrollArea that gets a show event. A DragScroller goes from press to drag to release, and
 * the later events count only after a press it accepted.
 */
#include "app/widgets/drag_scrolling.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "app/widgets/app_wide_filter.h"

namespace {

// Marks an area that already has its scroller, so repeated calls don't add a second filter.
constexpr char kEnabledProperty[] = "_dragScrolling";

bool isDragDevice(const QMouseEvent* event) {
    const QInputDevice* device = event->device();
    // An event that names no device counts as draggable.
    if (!device) return true;
    const auto type = device->type();
    return type == QInputDevice::DeviceType::Mouse || type == QInputDevice::DeviceType::TouchScreen;
}

// Follows one scroll area's viewport; presses arrive here only when nothing inside took them.
class DragScroller : public QObject {
  public:
    explicit DragScroller(QAbstractScrollArea* area) : QObject(area), area_(area) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() != Qt::LeftButton || !isDragDevice(mouse) || !canScroll()) {
                    // Leaves the press to others, and with pressed_ unset the moves and release
                    // that follow pass through too.
                    return false;
                }
                pressed_ = true;
                dragging_ = false;
                press_ = mouse->globalPosition();
                startX_ = area_->horizontalScrollBar()->value();
                startY_ = area_->verticalScrollBar()->value();
                return true;
            }
            case QEvent::MouseMove: {
                if (!pressed_) return false;
                auto* mouse = static_cast<QMouseEvent*>(event);
                const QPointF delta = mouse->globalPosition() - press_;
                // Small movements are swallowed without scrolling until the platform's drag
                // distance is reached, so a shaky press doesn't move the content.
                if (!dragging_ && delta.manhattanLength() < QApplication::startDragDistance()) {
                    return true;
                }
                dragging_ = true;
                // Counted from the values at the press rather than the last move, so rounding
                // doesn't add up: from 100, dragging 30 pixels down gives 70. The bar keeps the
                // value within its range.
                area_->horizontalScrollBar()->setValue(startX_ - qRound(delta.x()));
                area_->verticalScrollBar()->setValue(startY_ - qRound(delta.y()));
                return true;
            }
            case QEvent::MouseButtonRelease: {
                if (!pressed_) return false;
                pressed_ = false;
                dragging_ = false;
                return true;
            }
            default:
                return false;
        }
    }

  private:
    bool canScroll() const {
        // A bar whose range is empty has nothing to scroll; one usable direction is enough.
        return area_->verticalScrollBar()->maximum() > area_->verticalScrollBar()->minimum() ||
               area_->horizontalScrollBar()->maximum() > area_->horizontalScrollBar()->minimum();
    }

    QPointer<QAbstractScrollArea> area_;
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF press_;
    int startX_ = 0;
    int startY_ = 0;
};

// Enables drag-scrolling on each scroll area of widgets when it is first shown. Item views and
// text editors are left alone: their viewport is itself the surface one clicks and selects on.
class ShowWatcher : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* area = qobject_cast<QScrollArea*>(watched)) enableDragScrolling(area);
        }
        // Only observes: the show event goes on to the area. Showing it again changes nothing, as
        // it is already marked.
        return false;
    }
};

}  // namespace

void enableDragScrolling(QAbstractScrollArea* area) {
    if (!area || area->property(kEnabledProperty).toBool()) return;
    area->setProperty(kEnabledProperty, true);
    // The scroller is the area's child and is destroyed with it.
    area->viewport()->installEventFilter(new DragScroller(area));
}

void installDragScrollingEverywhere() {
    AppWideFilter<ShowWatcher>::install();
}

void removeDragScrollingEverywhere() {
    AppWideFilter<ShowWatcher>::remove();
}
