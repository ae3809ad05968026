// The 12-column responsive grid: which width tier a window is in, and how columns with a span per
// tier break into rows. Pure rules; the widget that places children follows them.
#pragma once

#include <cstddef>
#include <vector>

namespace layout {

inline constexpr int kGridColumns = 12;

// Width tiers by the window's logical width.
enum class GridTier { xs, sm, md, lg, xl };

// xs below 576, sm below 768, md below 992, lg below 1200, xl from 1200 on.
GridTier gridTierForWidth(double windowWidth);

// A column's span out of 12 in each tier.
struct GridSpans {
    int xs = kGridColumns;
    int sm = kGridColumns;
    int md = kGridColumns;
    int lg = kGridColumns;
    int xl = kGridColumns;

    // The span in `tier`, clamped to 1..12 so that every column takes a place in some row.
    int at(GridTier tier) const;
};

// One row of the grid: the indexes of its columns in order, and the empty span that pads it to
// 12 at its end.
struct GridRow {
    std::vector<std::size_t> columns;
    int filler = 0;

    bool operator==(const GridRow&) const = default;
};

// Rows formed in one pass over the columns: a column that would take the running total past 12
// closes the current row and opens the next one.
std::vector<GridRow> breakIntoRows(const std::vector<GridSpans>& columns, GridTier tier);

// The left edge and width of each of `spans` laid side by side in `width` pixels, each in
// proportion to its span out of 12. Edges are rounded once from the exact running sum, so
// neighbours meet without gaps or overlaps.
struct CellExtent {
    int x = 0;
    int width = 0;

    bool operator==(const CellExtent&) const = default;
};
std::vector<CellExtent> cellExtents(const std::vector<int>& spans, int width);

}  // namespace layout
