#include "app/widgets/tab_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QDateTime>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "app/keyboard/tab_stops.h"
#include "app/widgets/tab_bar.h"

TabView::TabView(QWidget* parent) : QWidget(parent), slide_(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    slide_->setDuration(250);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        position_ = value.toDouble();
        place();
    });
}

int TabView::addPage(QWidget* page) {
    page->setParent(this);
    pages_.append(page);
    watch(page);
    if (current_ < 0) {
        current_ = 0;
        position_ = 0;
    }
    page->show();
    place();
    return count() - 1;
}

QWidget* TabView::page(int index) const {
    return index >= 0 && index < count() ? pages_[index] : nullptr;
}

void TabView::setCurrentIndex(int index, bool animated) {
    if (index < 0 || index >= count()) return;
    const bool changed = index != current_;
    QWidget* leaving = page(current_);
    current_ = index;
    slide_->stop();
    // The page coming in shows at once, beside the view until it slides in, and takes the focus
    // from the page going before either moves: a control of a hidden page takes no focus, and
    // the focus left in a page that hides is passed on down the window's chain.
    place();
    if (changed) takeFocusAlong(leaving);
    if (animated && isVisible() && std::abs(position_ - index) > 1e-6) {
        slide_->setStartValue(position_);
        slide_->setEndValue(double(index));
        slide_->start();
    } else {
        position_ = index;
        place();
    }
    if (changed) emit currentChanged(index);
}

void TabView::takeFocusAlong(QWidget* leaving) {
    // Left on the page that slides away, the focus would be passed down the window's focus
    // chain once the page hides, far from where the player is; the page coming in takes it on
    // its first control, as a stack of pages does.
    const QWidget* focus = QApplication::focusWidget();
    QWidget* coming = currentPage();
    if (!leaving || !coming || !focus || !leaving->isAncestorOf(focus)) return;
    if (QWidget* first = tab_stops::firstIn(coming)) first->setFocus(Qt::OtherFocusReason);
}

void TabView::finishAnimation() {
    if (slide_->state() != QAbstractAnimation::Running) return;
    slide_->stop();
    position_ = current_;
    place();
}

void TabView::link(TabBar* bar) {
    connect(bar, &TabBar::currentChanged, this, [this](int index) { setCurrentIndex(index); });
    connect(this, &TabView::currentChanged, bar, &TabBar::setCurrentIndex);
    if (current_ >= 0) bar->setCurrentIndex(current_);
}

void TabView::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) watch(child);
    }
}

void TabView::place() {
    const int w = width();
    // Pages wholly out of view are hidden so they cost nothing to paint, but for the current one,
    // which may be sliding in. Those to show first: a page hidden with the focus in it passes the
    // focus on, to a control of a page still hidden never.
    for (const bool shown : {true, false}) {
        for (int i = 0; i < count(); ++i) {
            const int left = int(std::lround((i - position_) * w));
            const bool inView = (left > -w && left < w) || i == current_;
            if (inView != shown) continue;
            pages_[i]->setGeometry(left, 0, w, height());
            pages_[i]->setVisible(shown);
        }
    }
}

void TabView::settle(int index) {
    index = std::clamp(index, 0, std::max(0, count() - 1));
    if (index == current_) {
        // Back to where the drag started.
        slide_->stop();
        slide_->setStartValue(position_);
        slide_->setEndValue(double(current_));
        slide_->start();
        return;
    }
    setCurrentIndex(index);
}

void TabView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

bool TabView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded: {
            // Widgets a page gains later are watched too, so a drag may start anywhere.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) watch(child);
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || count() < 2) break;
            pressed_ = true;
            dragging_ = false;
            pressAt_ = mouse->globalPosition();
            pressPosition_ = position_;
            pressTime_ = QDateTime::currentMSecsSinceEpoch();
            break;
        }
        case QEvent::MouseMove: {
            if (!pressed_) break;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF moved = mouse->globalPosition() - pressAt_;
            if (!dragging_) {
                if (std::abs(moved.x()) < kDragSlop || std::abs(moved.x()) < std::abs(moved.y())) {
                    break;
                }
                dragging_ = true;
                slide_->stop();
                // The button under the press must not take the release as a click.
                if (auto* button = qobject_cast<QAbstractButton*>(watched)) button->setDown(false);
            }
            if (width() > 0) {
                const double limit = count() - 1;
                position_ = std::clamp(pressPosition_ - moved.x() / width(), 0.0, limit);
                place();
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!pressed_) break;
            pressed_ = false;
            if (!dragging_) break;
            dragging_ = false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const double moved = (mouse->globalPosition() - pressAt_).x();
            const qint64 elapsed =
                std::max<qint64>(1, QDateTime::currentMSecsSinceEpoch() - pressTime_);
            // A quick flick turns the page even when it travelled less than half of it.
            const bool flick = std::abs(moved) / elapsed > 0.5 && std::abs(moved) > 3 * kDragSlop;
            int target = int(std::lround(position_));
            if (flick) target = current_ + (moved < 0 ? 1 : -1);
            settle(target);
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
