/*
 * Drives the gesture classes with plain numbers and checks the exact distances at which they
 * react. The first half feeds relative movements to single lines: a line starts after 25 along its
 * direction, sums afresh from there, completes past 100 and fails at 40 sideways. The second half
 * strings lines into a detector and records what its callback reports. There a drag runs as
 * dragStart, dragUpdate for each movement, then dragEnd, and gives one result or none.
 */
#include "core/gestures/gestures.h"

#include <gtest/gtest.h>

#include <vector>

using gestures::CustomGestureDetector;
using gestures::Direction;
using gestures::GestureLine;

namespace {

// A unit step along each direction and one across it, in screen coordinates (y grows down).
struct Axis {
    Direction direction;
    double alongX, alongY;
    double acrossX, acrossY;
};
const Axis kAxes[] = {
    {Direction::up, 0, -1, 1, 0},
    {Direction::right, 1, 0, 0, 1},
    {Direction::down, 0, 1, -1, 0},
    {Direction::left, -1, 0, 0, -1},
};

// Turns along and across into x and y, so one test body can run in four directions. For up, along
// 30 and across 10 become update(10, -30).
void move(GestureLine& line, const Axis& axis, double along, double across = 0) {
    line.update(axis.alongX * along + axis.acrossX * across,
                axis.alongY * along + axis.acrossY * across);
}

}  // namespace

TEST(GestureLine, StartsAtExactlyTwentyFiveAlongItsDirection) {
    for (const Axis& axis : kAxes) {
        GestureLine line(axis.direction);
        // 24.5 and 0.5 are exact in binary, so the sum is exactly 25 and reaching the start
        // distance is shown to be enough.
        move(line, axis, 24.5);
        EXPECT_FALSE(line.started);
        move(line, axis, 0.5);
        EXPECT_TRUE(line.started);
        // The movement that starts the line is counted again from zero.
        EXPECT_DOUBLE_EQ(line.gestureX() + line.gestureY(), axis.alongX * 0.5 + axis.alongY * 0.5);

        // Needs a line of its own, since the one above has already started. 60 is well past the
        // start distance, so only the sign keeps this line from starting.
        GestureLine backwards(axis.direction);
        move(backwards, axis, -60);
        EXPECT_FALSE(backwards.started) << "travel against the direction never starts a line";
    }
}

TEST(GestureLine, CompletesOnlyPastOneHundredAfterTheStart) {
    for (const Axis& axis : kAxes) {
        GestureLine line(axis.direction);
        move(line, axis, 25);  // starts and counts 25 again
        // The line now holds 25 + 75 = 100, which is not yet past the limit; the next quarter
        // makes 100.25.
        move(line, axis, 75);  // exactly 100
        EXPECT_FALSE(line.completed);
        move(line, axis, 0.25);
        EXPECT_TRUE(line.completed);
        EXPECT_FALSE(line.failed);
    }
}

TEST(GestureLine, TheStartingMovementCountsTwice) {
    struct Case {
        double second;
        bool completed;
    };
    // The first 60 both starts the line and counts toward its length, so 60 + 40 stops at 100 and
    // 60 + 41 completes with 101. If the starting movement were dropped, neither case would
    // complete.
    for (const Case c : {Case{40, false}, Case{41, true}}) {
        GestureLine line(Direction::right);
        line.update(60, 0);
        EXPECT_DOUBLE_EQ(line.gestureX(), 60);
        line.update(c.second, 0);
        EXPECT_EQ(line.completed, c.completed) << "second movement " << c.second;
    }
}

TEST(GestureLine, FailsAtExactlyFortySidewaysOnceStarted) {
    for (const Axis& axis : kAxes) {
        for (const double across : {39.75, 40.0, -40.0}) {
            GestureLine line(axis.direction);
            // Starts straight, because only a started line is judged sideways. The next step
            // brings the length to 40, far from completing, so failed depends on the sideways sum
            // alone, with either sign.
            move(line, axis, 30);
            move(line, axis, 10, across);
            EXPECT_EQ(line.failed, std::abs(across) >= 40) << "across " << across;
        }
    }
}

TEST(GestureLine, SidewaysTravelBeforeTheStartIsNotJudged) {
    GestureLine line(Direction::right);
    // 100 sideways would fail a started line at once. The start then clears both sums, so gestureY
    // is 0 and 30 + 71 = 101 still completes.
    line.update(0, -100);
    EXPECT_FALSE(line.started);
    EXPECT_FALSE(line.failed);
    line.update(30, 0);
    ASSERT_TRUE(line.started);
    EXPECT_DOUBLE_EQ(line.gestureY(), 0);
    line.update(71, 0);
    EXPECT_TRUE(line.completed);
    EXPECT_FALSE(line.failed);
}

TEST(GestureLine, ACompletedLineCanStillFailAndAFailedLineStopsSumming) {
    GestureLine line(Direction::down);
    line.update(0, 30);
    line.update(0, 80);
    ASSERT_TRUE(line.completed);
    // Completion does not end the judging: 45 sideways sets failed and leaves completed set, so a
    // caller has to look at both flags.
    line.update(45, 0);
    EXPECT_TRUE(line.failed);
    EXPECT_TRUE(line.completed);
    const double x = line.gestureX();
    line.update(5, 5);
    EXPECT_DOUBLE_EQ(line.gestureX(), x);

    line.reset();
    EXPECT_FALSE(line.started || line.completed || line.failed);
    EXPECT_DOUBLE_EQ(line.gestureX(), 0);
    EXPECT_DOUBLE_EQ(line.gestureY(), 0);
}

TEST(GestureLine, KeepsItsDistancesAndDirection) {
    const GestureLine line(Direction::left);
    EXPECT_EQ(line.direction(), Direction::left);
    EXPECT_DOUBLE_EQ(line.distance(), 100);
    EXPECT_DOUBLE_EQ(line.startDistance(), 25);
    EXPECT_DOUBLE_EQ(line.tolerance(), 40);
}

namespace {

// A detector for a pattern of lines that records every result it reports.
struct Recorder {
    std::vector<bool> results;
    CustomGestureDetector detector;

    // The callback keeps a pointer to this Recorder, so the object has to stay in place while the
    // detector is in use. results is declared first and therefore exists before the callback is
    // handed over.
    explicit Recorder(std::initializer_list<Direction> directions)
        : detector(makePattern(directions), [this](bool ok) { results.push_back(ok); }) {}

    static CustomGestureDetector::Pattern makePattern(std::initializer_list<Direction> directions) {
        CustomGestureDetector::Pattern pattern;
        for (Direction d : directions) pattern.push_back(std::make_shared<GestureLine>(d));
        return pattern;
    }
};

}  // namespace

TEST(CustomGestureDetector, DownThenUpReportsTrueDuringTheDragAndNothingAtItsEnd) {
    Recorder r({Direction::down, Direction::up});
    r.detector.dragStart();
    r.detector.dragUpdate(0, 30);
    // 30 + 80 = 110 finishes the down line, and the index moves on within the same update.
    r.detector.dragUpdate(0, 80);
    EXPECT_EQ(r.detector.lineIndex(), 1u);
    r.detector.dragUpdate(0, -30);  // starts the second line and counts twice
    EXPECT_TRUE(r.results.empty());
    r.detector.dragUpdate(0, -71);
    EXPECT_EQ(r.results, std::vector<bool>{true});
    EXPECT_FALSE(r.detector.armed());
    r.detector.dragUpdate(0, -200);
    r.detector.dragEnd();
    EXPECT_EQ(r.results, std::vector<bool>{true});
}

TEST(CustomGestureDetector, ReportsFalseWhenTheDragEndsUnfinished) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> moves;
    };
    // The sideways case needs its last movement: 200 more would complete a healthy line, but a
    // failed one no longer sums.
    const Case cases[] = {
        {"ends before the first line starts", {{0, 10}}},
        {"ends after the first line", {{0, 30}, {0, 80}}},
        {"the current line failed sideways", {{0, 30}, {45, 0}, {0, 200}}},
        {"no movement at all", {}},
    };
    for (const Case& c : cases) {
        Recorder r({Direction::down, Direction::up});
        r.detector.dragStart();
        for (auto [dx, dy] : c.moves) r.detector.dragUpdate(dx, dy);
        EXPECT_TRUE(r.results.empty()) << c.name;
        r.detector.dragEnd();
        EXPECT_EQ(r.results, std::vector<bool>{false}) << c.name;
    }
}

TEST(CustomGestureDetector, DropsTheDragSilentlyWhenTheFinishedLineStraysBeforeTheNextStarts) {
    Recorder r({Direction::down, Direction::up});
    r.detector.dragStart();
    r.detector.dragUpdate(0, 30);
    r.detector.dragUpdate(0, 80);
    r.detector.dragUpdate(39, 0);
    EXPECT_TRUE(r.detector.armed());
    r.detector.dragUpdate(1, 0);  // the down line reaches 40 sideways while up has not started
    EXPECT_FALSE(r.detector.armed());
    // This would be a full up line, yet the detector is disarmed. dragEnd stays silent too, unlike
    // a drag that merely ends unfinished, which reports false.
    r.detector.dragUpdate(0, -300);
    r.detector.dragEnd();
    EXPECT_TRUE(r.results.empty());
}

TEST(CustomGestureDetector, AOneLinePatternCompletesWithItsLine) {
    Recorder r({Direction::left});
    r.detector.dragStart();
    r.detector.dragUpdate(-60, 0);
    EXPECT_TRUE(r.results.empty());
    r.detector.dragUpdate(-41, 0);
    EXPECT_EQ(r.results, std::vector<bool>{true});
}

TEST(CustomGestureDetector, EveryDragStartsAfresh) {
    Recorder r({Direction::down, Direction::up});
    r.detector.dragStart();
    r.detector.dragUpdate(0, 200);
    r.detector.dragEnd();
    r.detector.dragStart();
    EXPECT_EQ(r.detector.lineIndex(), 0u);
    // Lines still marked from the first drag would let the second one begin halfway through the
    // pattern.
    for (const auto& gesture : r.detector.pattern()) {
        EXPECT_FALSE(gesture->started || gesture->completed || gesture->failed);
    }
    r.detector.dragUpdate(0, -200);  // up alone is not the pattern
    r.detector.dragEnd();
    EXPECT_EQ(r.results, (std::vector<bool>{false, false}));
    // Movement outside a drag is ignored.
    r.detector.dragUpdate(0, 300);
    r.detector.dragEnd();
    EXPECT_EQ(r.results.size(), 2u);
}
