/*
 * Turns pointer deltas into a verdict on a sequence of swipes. dragStart must come first;
 * dragUpdate then feeds the current shape and moves on when it completes, and dragEnd reports a
 * pattern left unfinished. The detector disarms itself before it reports, so a drag gives at most
 * one result.
 */
#include "core/gestures/gestures.h"

#include <cmath>
#include <utility>

namespace gestures {

GestureLine::GestureLine(Direction direction) : direction_(direction) {
    reset();
}

void GestureLine::reset() {
    gestureX_ = 0;
    gestureY_ = 0;
    started = false;
    completed = false;
    failed = false;
}

double GestureLine::along() const {
    switch (direction_) {
        case Direction::up:
            // y grows downwards, so upward travel is negated to count as forwards.
            return -gestureY_;
        case Direction::right:
            return gestureX_;
        case Direction::down:
            return gestureY_;
        case Direction::left:
            return -gestureX_;
    }
    return 0;
}

double GestureLine::across() const {
    const bool horizontal = direction_ == Direction::left || direction_ == Direction::right;
    return std::abs(horizontal ? gestureY_ : gestureX_);
}

void GestureLine::update(double dx, double dy) {
    if (!started) {
        gestureX_ += dx;
        gestureY_ += dy;
        // Backward travel counts against the start: after 30 the wrong way, 55 forwards are needed
        // to reach 25.
        if (along() < startDistance_) return;
        started = true;
        gestureX_ = 0;
        gestureY_ = 0;
    }
    if (failed) return;
    gestureX_ += dx;
    gestureY_ += dy;
    if (across() >= tolerance_) {
        failed = true;
        return;
    }
    if (along() > distance_) completed = true;
}

CustomGestureDetector::CustomGestureDetector(Pattern pattern, ResultCallback onResult)
    : pattern_(std::move(pattern)), onResult_(std::move(onResult)) {}

void CustomGestureDetector::dragStart() {
    armed_ = true;
    lineIndex_ = 0;
    for (const auto& gesture : pattern_) gesture->reset();
}

void CustomGestureDetector::dragUpdate(double dx, double dy) {
    if (!armed_ || lineIndex_ >= pattern_.size()) return;
    Gesture& current = *pattern_[lineIndex_];
    current.update(dx, dy);
    if (!current.started) {
        if (lineIndex_ > 0) {
            Gesture& previous = *pattern_[lineIndex_ - 1];
            previous.update(dx, dy);
            if (previous.failed) armed_ = false;
        }
        return;
    }
    // A current shape that has failed also ends up here: it can no longer complete, so the
    // detector stays armed and dragEnd reports false.
    if (!current.completed) return;
    ++lineIndex_;
    if (lineIndex_ == pattern_.size()) {
        // Disarming before the callback keeps dragEnd from adding a false, and lets the callback
        // call dragStart without being undone.
        armed_ = false;
        if (onResult_) onResult_(true);
    }
}

void CustomGestureDetector::dragEnd() {
    if (!armed_) return;
    armed_ = false;
    if (onResult_) onResult_(false);
}

}  // namespace gestures
