// Recognises a pattern of straight swipes drawn in one drag and says whether it was completed.
// Pure state machines fed with pointer deltas in logical pixels (x grows right, y grows down);
// the widget that watches a region turns its drag events into calls to CustomGestureDetector.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace gestures {

enum class Direction { up, right, down, left };

// One shape of a pattern; it judges by itself whether it has started, completed or failed.
class Gesture {
  public:
    virtual ~Gesture() = default;

    // Forgets all movement: not started, not completed, not failed.
    virtual void reset() = 0;
    // Feeds one pointer movement since the previous one.
    virtual void update(double dx, double dy) = 0;

    bool started = false;
    bool completed = false;
    bool failed = false;
};

// A straight swipe in one direction.
class GestureLine : public Gesture {
  public:
    // How far the pointer must travel along the direction, after the start, to complete (strict).
    static constexpr double kDistance = 100;
    // How far the pointer must travel along the direction before the line starts (inclusive).
    static constexpr double kStartDistance = 25;
    // How far the pointer may stray across the direction once started; reaching it fails.
    static constexpr double kTolerance = 40;

    explicit GestureLine(Direction direction);

    void reset() override;
    // Before the start only the travel along the direction is judged; the movement that starts
    // the line is counted again as its first movement, and sideways travel is measured from there.
    // A completed line keeps summing and can still fail.
    void update(double dx, double dy) override;

    Direction direction() const { return direction_; }
    double distance() const { return distance_; }
    double startDistance() const { return startDistance_; }
    double tolerance() const { return tolerance_; }
    // Movement summed since the last reset or since the start.
    double gestureX() const { return gestureX_; }
    double gestureY() const { return gestureY_; }

  private:
    // Signed travel along the direction (positive means forwards) and absolute travel across it.
    double along() const;
    double across() const;

    Direction direction_;
    double distance_ = kDistance;
    double startDistance_ = kStartDistance;
    double tolerance_ = kTolerance;
    double gestureX_ = 0;
    double gestureY_ = 0;
};

// Follows drags over a region and reports once per drag whether the whole pattern was drawn.
class CustomGestureDetector {
  public:
    using Pattern = std::vector<std::shared_ptr<Gesture>>;
    using ResultCallback = std::function<void(bool completed)>;

    CustomGestureDetector(Pattern pattern, ResultCallback onResult);

    // Arms the detector and resets every shape of the pattern: nothing carries over between
    // drags.
    void dragStart();
    // Feeds one movement. Calls onResult(true) as soon as the last shape completes, even while
    // the drag goes on. While the next shape has not started, the one just finished keeps being
    // judged; if it fails then, the drag is dropped without a call.
    void dragUpdate(double dx, double dy);
    // Calls onResult(false) when the drag ends while still armed.
    void dragEnd();

    bool armed() const { return armed_; }
    std::size_t lineIndex() const { return lineIndex_; }
    const Pattern& pattern() const { return pattern_; }

  private:
    Pattern pattern_;
    ResultCallback onResult_;
    std::size_t lineIndex_ = 0;
    bool armed_ = false;
};

}  // namespace gestures
