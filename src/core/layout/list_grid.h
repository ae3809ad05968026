// The list form of the responsive grid: items of a desired width in as many columns as fit, with
// a least gap between and beside them, the width left over shared among items and gaps.
#pragma once

#include <vector>

#include "core/layout/responsive_grid.h"

namespace layout {

// How many columns of at least `itemWidth` fit `width` with `spacing` between and beside them;
// at least one.
int listGridColumns(double width, double itemWidth, double spacing);

// The left edge and width of each column. Items and gaps grow by the same factor until they fill
// `width`; a single column narrower than the item fills the width less its two gaps. Edges are
// rounded once from the exact positions, so the gaps never drift.
std::vector<CellExtent> listGridExtents(double width, double itemWidth, double spacing);

// The gap between rows and around the grid once the gaps have grown with the width.
double listGridGap(double width, double itemWidth, double spacing);

}  // namespace layout
