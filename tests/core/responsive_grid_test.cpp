/*
 * Checks a twelve-column layout from window width to cell positions. A width selects a tier, the
 * tier selects each column's span, the spans are broken into rows of at most twelve, and the cells
 * of a row then get their share of the width in pixels.
 */
#include "core/layout/responsive_grid.h"

#include <gtest/gtest.h>

using layout::breakIntoRows;
using layout::CellExtent;
using layout::GridRow;
using layout::GridSpans;
using layout::GridTier;

TEST(ResponsiveGrid, TierBoundariesBelongToTheWiderTier) {
    struct Case {
        double width;
        GridTier tier;
    };
    const Case cases[] = {
        {0, GridTier::xs},      {575.9, GridTier::xs}, {576, GridTier::sm},  {767, GridTier::sm},
        {768, GridTier::md},    {991, GridTier::md},   {992, GridTier::lg},  {1199, GridTier::lg},
        {1199.5, GridTier::lg}, {1200, GridTier::xl},  {3840, GridTier::xl},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout::gridTierForWidth(c.width), c.tier) << "width " << c.width;
    }
}

TEST(ResponsiveGrid, SpansAreReadPerTierAndClampedIntoTheGrid) {
    // Out-of-range spans are corrected when read: 0 becomes 1 and 13 becomes 12, so a column
    // cannot vanish or exceed a row.
    const GridSpans spans{.xs = 1, .sm = 2, .md = 0, .lg = 13, .xl = 5};
    EXPECT_EQ(spans.at(GridTier::xs), 1);
    EXPECT_EQ(spans.at(GridTier::sm), 2);
    EXPECT_EQ(spans.at(GridTier::md), 1);
    EXPECT_EQ(spans.at(GridTier::lg), 12);
    EXPECT_EQ(spans.at(GridTier::xl), 5);
}

TEST(ResponsiveGrid, AColumnThatWouldPassTwelveOpensANewRowAndShortRowsArePadded) {
    auto uniform = [](int span) { return GridSpans{span, span, span, span, span}; };
    struct Case {
        const char* name;
        std::vector<int> spans;
        std::vector<GridRow> rows;
    };
    // A GridRow holds column indices and the padding that fills it to twelve. For {5, 5, 5} the
    // third column would reach 15, so it opens a row of its own, and the paddings are 12 - 10 = 2
    // and 12 - 5 = 7.
    const Case cases[] = {
        {"exactly twelve", {4, 4, 4}, {{{0, 1, 2}, 0}}},
        {"overflow moves the column down", {5, 5, 5}, {{{0, 1}, 2}, {{2}, 7}}},
        {"a full row then a short one", {12, 3}, {{{0}, 0}, {{1}, 9}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<GridSpans> columns;
        for (int span : c.spans) columns.push_back(uniform(span));
        EXPECT_EQ(breakIntoRows(columns, GridTier::xl), c.rows) << c.name;
    }
}

TEST(ResponsiveGrid, CellsShareTheWidthInProportionWithoutGaps) {
    EXPECT_EQ(layout::cellExtents({3, 3, 3, 3}, 1000),
              (std::vector<CellExtent>{{0, 250}, {250, 250}, {500, 250}, {750, 250}}));
    // 1001 does not divide evenly by twelve, so the checks compare edges rather than widths.
    // Shares are taken of twelve, not of the sum of the spans.
    const auto cells = layout::cellExtents({5, 5, 2}, 1001);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].x, 0);
    EXPECT_EQ(cells[1].x, cells[0].x + cells[0].width);
    EXPECT_EQ(cells[2].x, cells[1].x + cells[1].width);
    EXPECT_EQ(cells[2].x + cells[2].width, 1001);
    // A row padded with an empty span leaves that share free at its end.
    EXPECT_EQ(layout::cellExtents({6}, 1000), (std::vector<CellExtent>{{0, 500}}));
}
