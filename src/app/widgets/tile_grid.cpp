/*
 * Places the shown tiles as squares, row by row, from the widget's own width. Adding a tile,
 * changing the column count and resizing each end in relayout(), which also announces the new
 * geometry. heightForWidth() repeats the same arithmetic for a width a layout proposes, so the two
 * must change together.
 */
#include "app/widgets/tile_grid.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/growing_content.h"

TileGrid::TileGrid(QWidget* parent) : QWidget(parent) {
    letHeightFollowWidth(this);
}

void TileGrid::addTile(QWidget* tile) {
    tile->setParent(this);
    tiles_.append(tile);
    relayout();
}

void TileGrid::setColumns(int columns) {
    // Keeps `columns_` at one or more, since the side, row and height calculations divide by it.
    columns = std::max(1, columns);
    if (columns == columns_) return;
    columns_ = columns;
    relayout();
}

int TileGrid::shownCount() const {
    return int(std::count_if(tiles_.begin(), tiles_.end(),
                             [](const QWidget* tile) { return !tile->isHidden(); }));
}

double TileGrid::tileSide() const {
    return double(width()) / columns_;
}

int TileGrid::heightForWidth(int width) const {
    // Rounds up: 7 shown tiles in 3 columns give (7 + 2) / 3 = 3 rows, and no tiles give 0.
    const int rows = (shownCount() + columns_ - 1) / columns_;
    return int(std::lround(rows * double(width) / columns_));
}

QSize TileGrid::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 400;
    return {width, heightForWidth(width)};
}

void TileGrid::relayout() {
    const double side = tileSide();
    int index = 0;
    for (QWidget* tile : tiles_) {
        if (tile->isHidden()) continue;
        const int row = index / columns_;
        const int column = index % columns_;
        // Edges rounded from the exact positions, so neighbours meet without gaps.
        const int left = int(std::lround(column * side));
        const int top = int(std::lround(row * side));
        const int right = int(std::lround((column + 1) * side));
        const int bottom = int(std::lround((row + 1) * side));
        // At width 100 with 3 columns the edges fall at 0, 33, 67 and 100, so the tiles are 33, 34
        // and 33 wide.
        tile->setGeometry(left, top, right - left, bottom - top);
        ++index;
    }
    updateGeometry();
    askScrollArea(this);
}

void TileGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}
