/*
 * Converts between slider stops, widget positions and the whole numbers the editor stores. Stepped
 * sliders use storedValue and continuous ones continuousStoredValue, both in integer arithmetic;
 * input outside the slider is clamped to its ends.
 */
#include "core/components/editor/slider_stops.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {
// The inner max keeps the upper bound at 0 or more, since std::clamp is undefined when its bounds
// are reversed.
int clampStop(const SliderRange& range, int stop) {
    return std::clamp(stop, 0, std::max(range.divisions, 0));
}
}  // namespace

double reportedValue(const SliderRange& range, int stop) {
    if (range.divisions <= 0) return range.min;
    const int k = clampStop(range, stop);
    return range.min + static_cast<double>(k) * (range.max - range.min) / range.divisions;
}

std::int64_t storedValue(const SliderRange& range, int stop) {
    if (range.divisions <= 0) return range.min;
    const std::int64_t k = clampStop(range, stop);
    // (a·n + k(b − a)) / n with integer division truncates toward zero exactly as the reported
    // real number would be truncated.
    const std::int64_t numerator =
        static_cast<std::int64_t>(range.min) * range.divisions + k * (range.max - range.min);
    return numerator / range.divisions;
}

std::vector<std::int64_t> storedStops(const SliderRange& range) {
    std::vector<std::int64_t> stops;
    for (int k = 0; k <= std::max(range.divisions, 0); ++k) stops.push_back(storedValue(range, k));
    return stops;
}

// Level 35 on the 1 to 90 slider sits at 34*9/89, about 3.44.
double stopPosition(const SliderRange& range, double value) {
    if (range.divisions <= 0 || range.max == range.min || std::isnan(value)) return 0.0;
    const double position = (value - range.min) * range.divisions / (range.max - range.min);
    return std::clamp(position, 0.0, static_cast<double>(range.divisions));
}

int nearestStop(const SliderRange& range, double position) {
    if (std::isnan(position)) return 0;
    // Clamping before rounding keeps a huge position within what lround and int can hold;
    // clampStop then removes the spare stop at each end.
    return clampStop(range, static_cast<int>(std::lround(std::clamp(
                                position, -1.0, static_cast<double>(range.divisions) + 1))));
}

std::int64_t continuousStoredValue(const SliderRange& range, int position) {
    const std::int64_t clamped = std::clamp<std::int64_t>(
        position, 0, static_cast<std::int64_t>(range.max - range.min) * kContinuousResolution);
    return (static_cast<std::int64_t>(range.min) * kContinuousResolution + clamped) /
           kContinuousResolution;
}

}  // namespace editor
