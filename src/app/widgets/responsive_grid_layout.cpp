/*
 * Places widgets in rows whose breaks come from the spans of the current window tier. One routine,
 * arrange, serves both measuring and placing, so the height reported to the parent and the
 * geometry applied agree. Measured heights are cached until invalidate, which each change to the
 * column list must call. The layout owns the items, while the widgets belong to the parent widget.
 */
#include "app/widgets/responsive_grid_layout.h"

#include <QWidgetItem>
#include <algorithm>

ResponsiveGridLayout::ResponsiveGridLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

ResponsiveGridLayout::~ResponsiveGridLayout() {
    for (Column& column : columns_) delete column.item;
}

void ResponsiveGridLayout::addColumn(QWidget* widget, const layout::GridSpans& spans) {
    addChildWidget(widget);
    columns_.push_back({new QWidgetItemV2(widget), spans});
    invalidate();
}

void ResponsiveGridLayout::replaceColumn(int index, QWidget* widget) {
    Column& column = columns_.at(std::size_t(index));
    QWidget* old = column.item->widget();
    // This frees only the item; the old widget is still needed below.
    delete column.item;
    addChildWidget(widget);
    column.item = new QWidgetItemV2(widget);
    if (old && old != widget) {
        // Deletion waits for the event loop, so the widget is hidden at once to keep it from
        // showing over its successor.
        old->hide();
        old->deleteLater();
    }
    invalidate();
}

QWidget* ResponsiveGridLayout::columnWidget(int index) const {
    return columns_.at(std::size_t(index)).item->widget();
}

void ResponsiveGridLayout::addItem(QLayoutItem* item) {
    // Items added without spans take the full width in every tier.
    columns_.push_back({item, layout::GridSpans{}});
    invalidate();
}

QLayoutItem* ResponsiveGridLayout::itemAt(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return columns_[std::size_t(index)].item;
}

QLayoutItem* ResponsiveGridLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = columns_[std::size_t(index)].item;
    columns_.erase(columns_.begin() + index);
    invalidate();
    // Ownership of the item passes to the caller.
    return item;
}

layout::GridTier ResponsiveGridLayout::tier() const {
    const QWidget* owner = parentWidget();
    return layout::gridTierForWidth(owner ? owner->window()->width() : 0);
}

std::vector<layout::GridSpans> ResponsiveGridLayout::spans() const {
    std::vector<layout::GridSpans> all;
    all.reserve(columns_.size());
    for (const Column& column : columns_) all.push_back(column.spans);
    return all;
}

std::vector<layout::GridRow> ResponsiveGridLayout::rows() const {
    return layout::breakIntoRows(spans(), tier());
}

int ResponsiveGridLayout::arrange(const QRect& rect, bool apply) const {
    const layout::GridTier current = tier();
    int y = rect.y();
    for (const layout::GridRow& row : layout::breakIntoRows(spans(), current)) {
        std::vector<int> rowSpans;
        for (std::size_t index : row.columns) rowSpans.push_back(columns_[index].spans.at(current));
        const auto cells = layout::cellExtents(rowSpans, rect.width());
        int rowHeight = 0;
        for (std::size_t i = 0; i < row.columns.size(); ++i) {
            QLayoutItem* item = columns_[row.columns[i]].item;
            // A hidden column gets no geometry and adds no height, but its span still holds its
            // share of the row.
            if (item->isEmpty()) continue;
            const int width = cells[i].width;
            int height =
                item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
            // The upper bound is raised to at least the minimum, because std::clamp needs ordered
            // bounds: a minimum of 120 with a maximum of 80 gives 120.
            height =
                std::clamp(height, item->minimumSize().height(),
                           std::max(item->minimumSize().height(), item->maximumSize().height()));
            if (apply) item->setGeometry(QRect(rect.x() + cells[i].x, y, width, height));
            rowHeight = std::max(rowHeight, height);
        }
        y += rowHeight;
    }
    // Rows of 200 and 150 give 350, whatever the rect's top.
    return y - rect.y();
}

int ResponsiveGridLayout::heightForWidth(int width) const {
    const layout::GridTier current = tier();
    // The tier is part of the match because the window can change tier while this width stays the
    // same.
    for (const Measured& m : measured_) {
        if (m.tier == current && m.width == width) return m.height;
    }
    const int height = arrange(QRect(0, 0, width, 0), false);
    // A few widths are enough: a relayout asks for the column's width and its neighbours'.
    constexpr std::size_t kKept = 4;
    if (measured_.size() == kKept) measured_.erase(measured_.begin());
    measured_.push_back({current, width, height});
    return height;
}

void ResponsiveGridLayout::invalidate() {
    measured_.clear();
    QLayout::invalidate();
}

QSize ResponsiveGridLayout::sizeHint() const {
    const QWidget* owner = parentWidget();
    // Before the widget has a width, 1200 serves as the assumed one.
    const int width = owner && owner->width() > 0 ? owner->width() : 1200;
    return {width, heightForWidth(width)};
}

QSize ResponsiveGridLayout::minimumSize() const {
    // A zero minimum keeps the columns from limiting how far the window can shrink.
    return {0, 0};
}

void ResponsiveGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}
