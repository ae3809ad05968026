/*
 * Takes a window from its width to pixel cells: a width picks a tier, the tier picks each column's
 * span, breakIntoRows groups the spans into rows, and cellExtents turns spans into edges. No state
 * is shared. A GridRow holds column indexes rather than spans, so the spans must be read again
 * through GridSpans::at, with the same tier, before cellExtents can place them.
 */
#include "core/layout/responsive_grid.h"

#include <algorithm>
#include <cmath>

namespace layout {

GridTier gridTierForWidth(double windowWidth) {
    if (windowWidth < 576) return GridTier::xs;
    if (windowWidth < 768) return GridTier::sm;
    if (windowWidth < 992) return GridTier::md;
    if (windowWidth < 1200) return GridTier::lg;
    return GridTier::xl;
}

int GridSpans::at(GridTier tier) const {
    int span = xl;
    switch (tier) {
        case GridTier::xs:
            span = xs;
            break;
        case GridTier::sm:
            span = sm;
            break;
        case GridTier::md:
            span = md;
            break;
        case GridTier::lg:
            span = lg;
            break;
        case GridTier::xl:
            span = xl;
            break;
    }
    return std::clamp(span, 1, kGridColumns);
}

std::vector<GridRow> breakIntoRows(const std::vector<GridSpans>& columns, GridTier tier) {
    std::vector<GridRow> rows;
    GridRow current;
    int total = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int span = columns[i].at(tier);
        // Reaching exactly 12 still fits: spans 6, 6, 4 give a row with filler 0, then one with
        // filler 8. As at() never exceeds 12, no row is closed empty.
        if (total + span > kGridColumns) {
            current.filler = kGridColumns - total;
            rows.push_back(std::move(current));
            current = GridRow{};
            total = 0;
        }
        current.columns.push_back(i);
        total += span;
    }
    if (!current.columns.empty()) {
        current.filler = kGridColumns - total;
        rows.push_back(std::move(current));
    }
    return rows;
}

std::vector<CellExtent> cellExtents(const std::vector<int>& spans, int width) {
    std::vector<CellExtent> extents;
    extents.reserve(spans.size());
    int spanSum = 0;
    int left = 0;
    for (int span : spans) {
        spanSum += span;
        // Width 100 with spans 4, 4, 4 puts the right edges at 33, 67 and 100, so the widths are
        // 33, 34 and 33.
        const int right = static_cast<int>(std::lround(double(width) * spanSum / kGridColumns));
        extents.push_back({left, right - left});
        left = right;
    }
    return extents;
}

}  // namespace layout
