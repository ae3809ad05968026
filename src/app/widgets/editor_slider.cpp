#include "app/widgets/editor_slider.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "app/widgets/slider_steps.h"
#include "app/widgets/slider_touch.h"

namespace {
// Handle positions per stop of a stepped slider: fine enough to rest a value between stops.
constexpr int kStopResolution = 100;
}  // namespace

EditorSlider::EditorSlider(editor::SliderRange range, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), range_(range) {
    applyRange();
    connect(this, &QSlider::valueChanged, this, &EditorSlider::onValueChanged);
    // A key moves to the next number the build stores: several stops may store one (stacks
    // spread over more divisions than they count).
    stepByShownValue(this, [this](int position) { return shownAt(position); });
    // After the snapping above, so that the bubble shows the stop the handle went to.
    enableSliderTouch(this, [this](int position) { return valueText(position); });
}

void EditorSlider::applyRange() {
    const bool wasShowing = showing_;
    // Moving the handle into a new range is the panel's doing, never the user's.
    showing_ = true;
    if (range_.divisions > 0) {
        setRange(0, range_.divisions * kStopResolution);
        setSingleStep(kStopResolution);
        setPageStep(kStopResolution);
        setTickInterval(kStopResolution);
        setTickPosition(QSlider::TicksBelow);
    } else {
        setRange(0, (range_.max - range_.min) * editor::kContinuousResolution);
        setSingleStep(editor::kContinuousResolution);
        setPageStep(10 * editor::kContinuousResolution);
        setTickPosition(QSlider::NoTicks);
    }
    showing_ = wasShowing;
}

void EditorSlider::setStops(editor::SliderRange range) {
    if (range == range_) return;
    range_ = range;
    applyRange();
}

void EditorSlider::setBubbleText(const QString& text) {
    bubbleText_ = text;
}

QString EditorSlider::valueText(int position) const {
    if (!bubbleText_.isEmpty()) return bubbleText_;
    return QString::number(shownAt(position));
}

double EditorSlider::shownAt(int position) const {
    if (position == restPosition_) return restValue_;
    if (range_.divisions <= 0) return double(editor::continuousStoredValue(range_, position));
    const int stop = editor::nearestStop(range_, double(position) / kStopResolution);
    return double(editor::storedValue(range_, stop));
}

void EditorSlider::showValue(double value) {
    int position = 0;
    if (range_.divisions > 0) {
        position = int(std::lround(editor::stopPosition(range_, value) * kStopResolution));
    } else if (!std::isnan(value)) {
        const double clamped = std::clamp(value, double(range_.min), double(range_.max));
        position = int(std::lround((clamped - range_.min) * editor::kContinuousResolution));
    }
    if (!std::isnan(value)) {
        restValue_ = value;
        restPosition_ = position;
    } else {
        restPosition_ = -1;
    }
    if (position == this->value()) return;
    showing_ = true;
    setValue(position);
    showing_ = false;
}

void EditorSlider::onValueChanged(int position) {
    if (showing_) return;
    restPosition_ = -1;
    if (range_.divisions <= 0) {
        emit positionChosen(position);
        return;
    }
    const int stop = editor::nearestStop(range_, double(position) / kStopResolution);
    if (position != stop * kStopResolution) {
        // Snap the handle onto the stop the build now holds.
        showing_ = true;
        setValue(stop * kStopResolution);
        showing_ = false;
    }
    emit stopChosen(stop);
}
