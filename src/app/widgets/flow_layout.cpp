#include "app/widgets/flow_layout.h"

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int spacing, Qt::Alignment lineAlignment)
    : FlowLayout(parent, spacing, spacing, lineAlignment) {}

FlowLayout::FlowLayout(QWidget* parent, int spacing, int runSpacing, Qt::Alignment lineAlignment)
    : QLayout(parent), spacing_(spacing), runSpacing_(runSpacing), lineAlignment_(lineAlignment) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    for (QLayoutItem* item : items_) delete item;
}

void FlowLayout::setLineAlignment(Qt::Alignment lineAlignment) {
    if (lineAlignment_ == lineAlignment) return;
    lineAlignment_ = lineAlignment;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
    // One line as wide as its items; the height follows the width given.
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        if (width > 0) width += spacing_;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    return size;
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    // Lines are gathered first so that each can be centred (items vertically centred in it).
    struct Line {
        std::vector<QLayoutItem*> items;
        int width = 0;
        int height = 0;
    };
    std::vector<Line> lines(1);
    // An item wider than a line gets the line's width (an item that can shrink shrinks). An item
    // whose height follows its width takes the height for the width it gets: its wish may be
    // one line high even at that width (a box of fixed width whose caption wraps inside it).
    auto sizeOf = [&rect](QLayoutItem* item) {
        QSize size = item->sizeHint();
        if (size.width() > rect.width()) {
            size.setWidth(std::max(rect.width(), item->minimumSize().width()));
        }
        if (item->hasHeightForWidth()) size.setHeight(item->heightForWidth(size.width()));
        return size;
    };
    std::vector<QSize> sizes;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = sizeOf(item);
        sizes.push_back(hint);
        Line* line = &lines.back();
        const int extra = line->items.empty() ? hint.width() : spacing_ + hint.width();
        if (!line->items.empty() && line->width + extra > rect.width()) {
            lines.emplace_back();
            line = &lines.back();
        }
        line->width += line->items.empty() ? hint.width() : spacing_ + hint.width();
        line->height = std::max(line->height, hint.height());
        line->items.push_back(item);
    }
    int y = rect.y();
    std::size_t next = 0;
    for (const Line& line : lines) {
        if (line.items.empty()) continue;
        int x = rect.x();
        if (lineAlignment_ & Qt::AlignHCenter) x += std::max(0, (rect.width() - line.width) / 2);
        if (lineAlignment_ & Qt::AlignRight) x += std::max(0, rect.width() - line.width);
        for (QLayoutItem* item : line.items) {
            const QSize hint = sizes[next++];
            if (apply) {
                item->setGeometry(QRect(QPoint(x, y + (line.height - hint.height()) / 2), hint));
            }
            x += hint.width() + spacing_;
        }
        y += line.height + runSpacing_;
    }
    return y > rect.y() ? y - rect.y() - runSpacing_ : 0;
}
