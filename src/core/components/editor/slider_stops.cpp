#include "components/editor/slider_stops.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {
int clampStop(const SliderSpec& spec, int stop) {
    return std::clamp(stop, 0, std::max(spec.divisions, 0));
}
}  // namespace

double reportedValue(const SliderSpec& spec, int stop) {
    if (spec.divisions <= 0) return spec.min;
    const int k = clampStop(spec, stop);
    return spec.min + static_cast<double>(k) * (spec.max - spec.min) / spec.divisions;
}

std::int64_t storedValue(const SliderSpec& spec, int stop) {
    if (spec.divisions <= 0) return spec.min;
    const std::int64_t k = clampStop(spec, stop);
    // (a·n + k(b − a)) / n with integer division truncates toward zero exactly as the reported
    // real number would be truncated.
    const std::int64_t numerator =
        static_cast<std::int64_t>(spec.min) * spec.divisions + k * (spec.max - spec.min);
    return numerator / spec.divisions;
}

std::vector<std::int64_t> storedStops(const SliderSpec& spec) {
    std::vector<std::int64_t> stops;
    for (int k = 0; k <= std::max(spec.divisions, 0); ++k) stops.push_back(storedValue(spec, k));
    return stops;
}

double stopPosition(const SliderSpec& spec, double value) {
    if (spec.divisions <= 0 || spec.max == spec.min || std::isnan(value)) return 0.0;
    const double position = (value - spec.min) * spec.divisions / (spec.max - spec.min);
    return std::clamp(position, 0.0, static_cast<double>(spec.divisions));
}

int nearestStop(const SliderSpec& spec, double position) {
    if (std::isnan(position)) return 0;
    return clampStop(spec, static_cast<int>(std::lround(std::clamp(
                               position, -1.0, static_cast<double>(spec.divisions) + 1))));
}

std::int64_t continuousStoredValue(const SliderSpec& spec, int position) {
    const std::int64_t clamped = std::clamp<std::int64_t>(
        position, 0, static_cast<std::int64_t>(spec.max - spec.min) * kContinuousResolution);
    return (static_cast<std::int64_t>(spec.min) * kContinuousResolution + clamped) /
           kContinuousResolution;
}

}  // namespace editor
