#include "core/layout/list_grid.h"

#include <algorithm>
#include <cmath>

namespace layout {

namespace {

// The factor items and gaps grow by to fill `width` with `columns` columns.
double growth(double width, double itemWidth, double spacing, int columns) {
    const double natural = columns * itemWidth + (columns + 1) * spacing;
    return natural > 0 && width > natural ? width / natural : 1.0;
}

}  // namespace

int listGridColumns(double width, double itemWidth, double spacing) {
    if (itemWidth + spacing <= 0) return 1;
    const int fit = int(std::floor((width - spacing) / (itemWidth + spacing)));
    return std::max(1, fit);
}

double listGridGap(double width, double itemWidth, double spacing) {
    const int columns = listGridColumns(width, itemWidth, spacing);
    return spacing * growth(width, itemWidth, spacing, columns);
}

std::vector<CellExtent> listGridExtents(double width, double itemWidth, double spacing) {
    const int columns = listGridColumns(width, itemWidth, spacing);
    const double factor = growth(width, itemWidth, spacing, columns);
    const double gap = spacing * factor;
    // One column too narrow for the item takes what is left between its gaps.
    const double item = std::max(0.0, std::min(itemWidth * factor, width - 2 * gap));
    std::vector<CellExtent> extents;
    extents.reserve(std::size_t(columns));
    for (int i = 0; i < columns; ++i) {
        const double left = gap + i * (item + gap);
        const int x = int(std::lround(left));
        extents.push_back({x, int(std::lround(left + item)) - x});
    }
    return extents;
}

}  // namespace layout
