// The arithmetic of the editor's sliders: a slider with n divisions between a and b reports
// a + k(b - a)/n and the editor stores that number truncated toward zero. Stored values are
// worked out in integers so that no rounding error of a double can turn a whole 29 into 28.
#pragma once

#include <cstdint>
#include <vector>

namespace editor {

// One slider of the editor: whole-number ends and a number of divisions, 0 for a continuous one.
struct SliderRange {
    int min = 0;
    int max = 1;
    int divisions = 0;
    friend constexpr bool operator==(const SliderRange&, const SliderRange&) = default;
};

inline constexpr SliderRange kCharacterLevelSlider{1, 90, 9};
inline constexpr SliderRange kTalentLevelSlider{1, 15, 14};
inline constexpr SliderRange kConstellationSlider{0, 6, 6};
inline constexpr SliderRange kWeaponLevelSlider{1, 90, 18};
inline constexpr SliderRange kRefinementSlider{1, 5, 4};
inline constexpr SliderRange kArtifactStarSlider{4, 5, 1};
inline constexpr SliderRange kArtifactLevelSlider{1, 20, 5};
inline constexpr SliderRange kEnemyLevelSlider{1, 100, 0};
inline constexpr SliderRange kEnemyDefenceSlider{0, 100, 0};

// Positions per unit of a continuous slider: its widget moves in hundredths.
inline constexpr int kContinuousResolution = 100;

// The number the slider reports at stop k (clamped to 0..divisions) of a stepped slider.
double reportedValue(const SliderRange& range, int stop);
// The reported number at stop k truncated toward zero, computed exactly.
std::int64_t storedValue(const SliderRange& range, int stop);
// The stored values of all stops, first to last.
std::vector<std::int64_t> storedStops(const SliderRange& range);
// Where `value` sits, measured in stops (fractional between stops), clamped to the slider's
// ends so that an out-of-range value from a pasted record rests at the nearest end.
double stopPosition(const SliderRange& range, double value);
// The stop nearest a fractional stop position, clamped to 0..divisions.
int nearestStop(const SliderRange& range, double position);
// The whole number a continuous slider stores at widget position `position` (hundredths above
// the minimum), truncated toward zero without going through a double.
std::int64_t continuousStoredValue(const SliderRange& range, int position);

}  // namespace editor
