/*
 * Maps a horizontal slider's whole-number handle positions to the values of a slider spec and
 * back. A value shown from outside moves the handle silently, while other moves are reported as a
 * stop or, without divisions, as a raw position. Both directions share showing_, which mutes the
 * valueChanged handler while this class moves the handle itself.
 */
#include "components/editor_slider.h"

#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace {
// Handle positions per stop of a stepped slider: fine enough to rest a value between stops.
constexpr int kStopResolution = 100;
}  // namespace

EditorSlider::EditorSlider(editor::SliderSpec spec, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), spec_(spec) {
    if (spec_.divisions > 0) {
        setRange(0, spec_.divisions * kStopResolution);
        setSingleStep(kStopResolution);
        setPageStep(kStopResolution);
        setTickInterval(kStopResolution);
        setTickPosition(QSlider::TicksBelow);
    } else {
        setRange(0, (spec_.max - spec_.min) * editor::kContinuousResolution);
        setSingleStep(editor::kContinuousResolution);
        setPageStep(10 * editor::kContinuousResolution);
    }
    connect(this, &QSlider::valueChanged, this, &EditorSlider::onValueChanged);
}

void EditorSlider::showValue(double value) {
    int position = 0;
    if (spec_.divisions > 0) {
        position = int(std::lround(editor::stopPosition(spec_, value) * kStopResolution));
    } else if (!std::isnan(value)) {
        // NaN never gets here and leaves the handle at 0; clamping would not remove it, and
        // rounding it gives no usable position.
        const double clamped = std::clamp(value, double(spec_.min), double(spec_.max));
        position = int(std::lround((clamped - spec_.min) * editor::kContinuousResolution));
    }
    if (position == this->value()) return;
    showing_ = true;
    setValue(position);
    showing_ = false;
}

void EditorSlider::onValueChanged(int position) {
    if (showing_) return;
    if (spec_.divisions <= 0) {
        emit positionChosen(position);
        return;
    }
    // Position 340 is 3.4 stops; if stop 3 is nearest, the handle moves to 300 and stopChosen(3)
    // is emitted once.
    const int stop = editor::nearestStop(spec_, double(position) / kStopResolution);
    if (position != stop * kStopResolution) {
        // Snap the handle onto the stop the build now holds.
        showing_ = true;
        setValue(stop * kStopResolution);
        showing_ = false;
    }
    emit stopChosen(stop);
}
