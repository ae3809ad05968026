/*
 * Hosts the grid layout and watches the enclosing window for resizes, since the tier depends on
 * that window's width rather than the widget's own.
 */
#include "app/widgets/responsive_grid.h"

#include <QEvent>

#include "app/keyboard/reading_order.h"

ResponsiveGrid::ResponsiveGrid(QWidget* parent)
    : QWidget(parent), layout_(new ResponsiveGridLayout(this)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The columns stand in rows that change with the width; Tab reads them as they stand.
    reading_order::follow(this);
}

void ResponsiveGrid::showEvent(QShowEvent* event) {
    QWidget* window = this->window();
    // The window can differ from one show to the next after reparenting, so the filter moves along
    // with it.
    if (window != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window;
        watchedWindow_->installEventFilter(this);
    }
    // Taken afresh, as the window may have changed width while unwatched.
    lastTier_ = layout_->tier();
    QWidget::showEvent(event);
}

bool ResponsiveGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        const layout::GridTier tier = layout_->tier();
        if (tier != lastTier_) {
            lastTier_ = tier;
            layout_->invalidate();
            updateGeometry();
        }
    }
    return QWidget::eventFilter(watched, event);
}
