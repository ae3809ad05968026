/*
 * Checks the window-level rules of the main frame: the logged mode switch, how five panels break
 * into rows, the panel height and the version text. The layout cases sit on both sides of each
 * width or height at which the result changes. The first test works on the process-wide variables
 * and logger, so it resets both around its checks.
 */
#include "core/frame/main_frame_model.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/logging.h"
#include "core/state/variables.h"

using layout::GridRow;

TEST(MainFrameModel, ACompletedSwipeSwitchesTheUnreleasedModeOnAndLogsIt) {
    variables = Variables{};
    std::vector<std::string> lines;
    logging::logger().setOutput([&lines](const std::string& line) { lines.push_back(line); });
    main_frame::switchOnSpoilerMode();
    EXPECT_TRUE(variables.spoilermode);
    // Switching on again keeps it on and logs again.
    main_frame::switchOnSpoilerMode();
    EXPECT_TRUE(variables.spoilermode);
    // The logger is shared by the process and its output refers to the local `lines`, so a lasting
    // output has to be installed before the test returns.
    logging::logger().setOutput([](const std::string& line) { std::puts(line.c_str()); });
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        // The clock is the real one here, so the line is searched for its level and message
        // instead of being compared whole.
        EXPECT_NE(line.find("\t[INFO]\tspoilermode:true"), std::string::npos) << line;
    }
    variables = Variables{};
}

TEST(MainFrameModel, PanelRowsFollowTheWindowWidth) {
    struct Case {
        double width;
        std::vector<GridRow> rows;
    };
    const Case cases[] = {
        {1200, {{{0, 1, 2, 3}, 0}, {{4}, 0}}},
        {1199, {{{0, 1}, 0}, {{2, 3}, 0}, {{4}, 0}}},
        {992, {{{0, 1}, 0}, {{2, 3}, 0}, {{4}, 0}}},
        {991, {{{0}, 0}, {{1}, 0}, {{2}, 0}, {{3}, 0}, {{4}, 0}}},
        {400, {{{0}, 0}, {{1}, 0}, {{2}, 0}, {{3}, 0}, {{4}, 0}}},
    };
    for (const Case& c : cases) {
        // The lower bounds belong to the wider layout: 1200 still puts four panels in a row and
        // 992 still puts two.
        EXPECT_EQ(breakIntoRows(main_frame::columnSpans(), layout::gridTierForWidth(c.width)),
                  c.rows)
            << "width " << c.width;
    }
}

TEST(MainFrameModel, PanelHeightIsTheWindowLessTwoHundredButAtLeastEightHundred) {
    struct Case {
        double windowHeight;
        double panelHeight;
    };
    // The height is max(800, window - 200): 1000 gives exactly 800, 1001 gives 801, and a window
    // of 0 still gets 800.
    for (const Case c :
         {Case{950, 800}, Case{1000, 800}, Case{1001, 801}, Case{1440, 1240}, Case{0, 800}}) {
        EXPECT_DOUBLE_EQ(main_frame::panelHeight(c.windowHeight), c.panelHeight)
            << "height " << c.windowHeight;
    }
}

TEST(MainFrameModel, TheWeaponColumnIsHeldToThePanelHeightOnlyAboveTwelveHundred) {
    // The bound is strict here, so at exactly 1200 the four panels share a row but the column is
    // not yet held.
    EXPECT_FALSE(main_frame::boundToPanelHeight(1199));
    EXPECT_FALSE(main_frame::boundToPanelHeight(1200));
    EXPECT_TRUE(main_frame::boundToPanelHeight(1201));
}

TEST(MainFrameModel, VersionBoxJoinsWithoutSeparators) {
    EXPECT_EQ(main_frame::versionBoxText("Ganyu"), "ver Ganyu3.0");
    EXPECT_EQ(main_frame::versionBoxText("甘雨"), "ver 甘雨3.0");
    EXPECT_EQ(main_frame::versionBoxText(""), "ver 3.0");
}
