#include "app/widgets/tap_anchor.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "app/widgets/app_wide_filter.h"

TapAnchor::TapAnchor(QScrollArea* area) : QObject(area), area_(area) {
    // A press lands on the deepest widget under the pointer, never on the view itself; the
    // application's filter sees it there, and the content's own events as well.
    AppWideFilters::install(this);
    // A widget tells of its end before it deletes its children, this anchor among them; the
    // events of that deletion must not reach an area that is no longer one.
    connect(area_, &QObject::destroyed, this, [this] {
        AppWideFilters::remove(this);
        area_ = nullptr;
    });
    // Only a move the user makes lets go of the anchor; the moves made here keep it.
    connect(area_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { pressed_ = nullptr; });
}

int TapAnchor::shownTop() const {
    return pressed_->mapTo(area_->viewport(), QPoint(0, 0)).y();
}

bool TapAnchor::eventFilter(QObject* watched, QEvent* event) {
    if (!area_) return false;
    QWidget* content = area_->widget();
    switch (event->type()) {
        case QEvent::Wheel:
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && area_->isAncestorOf(widget)) {
                pressed_ = nullptr;
            }
            break;
        case QEvent::MouseButtonPress: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget) break;
            const auto* press = static_cast<QMouseEvent*>(event);
            // An unhandled press travels up to the parents: the first widget it reached counts.
            const bool samePress =
                pressed_ && press->timestamp() == pressTime_ && widget->isAncestorOf(pressed_);
            if (samePress) break;
            pressTime_ = press->timestamp();
            pressed_ = content && content->isAncestorOf(widget) ? widget : nullptr;
            if (pressed_) top_ = shownTop();
            break;
        }
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            // The children take their places once the content's layout has run: look then.
            if (watched == content && pressed_ && !queued_) {
                queued_ = true;
                QMetaObject::invokeMethod(this, &TapAnchor::holdInPlace, Qt::QueuedConnection);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void TapAnchor::holdInPlace() {
    queued_ = false;
    if (!area_ || !pressed_ || !pressed_->isVisible()) return;
    QScrollBar* bar = area_->verticalScrollBar();
    const int shift = shownTop() - top_;
    if (shift != 0) bar->setValue(bar->value() + shift);
}
