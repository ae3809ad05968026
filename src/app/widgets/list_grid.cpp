/*
 * Lays child widgets out in rows of equal-height cells, taking columns and gap from the layout
 * functions for a given width. One routine both measures and places, so the height reported to a
 * parent matches what the children fill. A resize only places the rows again; a new item or a
 * child's layout request also announces the new size to the parent and the scroll area.
 */
#include "app/widgets/list_grid.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

#include "app/widgets/growing_content.h"
#include "core/layout/list_grid.h"

ListGrid::ListGrid(int itemWidth, int spacing, QWidget* parent)
    : QWidget(parent), itemWidth_(itemWidth), spacing_(spacing) {
    letHeightFollowWidth(this);
}

void ListGrid::addItem(QWidget* item) {
    // setParent() hides the widget, even one that was visible, so show() has to follow.
    item->setParent(this);
    items_.append(item);
    item->show();
    updateGeometry();
    askScrollArea(this);
    arrange(width(), true);
}

int ListGrid::columns() const {
    return layout::listGridColumns(width(), itemWidth_, spacing_);
}

// Each row is measured before it is placed, since its cells all take the highest item's height.
// Rows of 100 and 80 with a gap of 10 start at 10 and 120 and return 210, the outer gaps included.
int ListGrid::arrange(int width, bool apply) const {
    const std::vector<layout::CellExtent> extents =
        layout::listGridExtents(width, itemWidth_, spacing_);
    const int gap = int(std::lround(layout::listGridGap(width, itemWidth_, spacing_)));
    const int columns = int(extents.size());
    int top = gap;
    // The step is the column count, so the layout must give at least one column at every width for
    // the loop to advance.
    for (int first = 0; first < items_.size(); first += columns) {
        int rowHeight = 0;
        const int last = std::min<int>(first + columns, int(items_.size()));
        for (int i = first; i < last; ++i) {
            const QWidget* item = items_[i];
            const int w = extents[std::size_t(i - first)].width;
            rowHeight = std::max(rowHeight, item->hasHeightForWidth() ? item->heightForWidth(w)
                                                                      : item->sizeHint().height());
        }
        if (apply) {
            for (int i = first; i < last; ++i) {
                const layout::CellExtent& cell = extents[std::size_t(i - first)];
                items_[i]->setGeometry(cell.x, top, cell.width, rowHeight);
            }
        }
        top += rowHeight + gap;
    }
    return items_.isEmpty() ? 0 : top;
}

int ListGrid::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize ListGrid::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : itemWidth_ + 2 * spacing_;
    return {width, heightForWidth(width)};
}

QSize ListGrid::minimumSizeHint() const {
    return {0, 0};
}

void ListGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

bool ListGrid::event(QEvent* event) {
    // An item asked for another size (its picture arrived): the rows move.
    if (event->type() == QEvent::LayoutRequest) {
        arrange(width(), true);
        updateGeometry();
        askScrollArea(this);
    }
    return QWidget::event(event);
}
