#include "app/widgets/slider_steps.h"

#include <QAbstractSlider>
#include <algorithm>

namespace {

// 1 for a press that steps the slider up, -1 for one that steps it down, 0 for any other action.
int stepDirection(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderPageStepAdd:
            return 1;
        case QAbstractSlider::SliderSingleStepSub:
        case QAbstractSlider::SliderPageStepSub:
            return -1;
        default:
            return 0;
    }
}

// The nearest position past `at` towards `direction` that lies a whole number of single steps
// above the minimum, or the end there: a handle resting between two stops steps to the stop
// beside it, not a stop further on. `at` itself where it is the end.
int nextOnGrid(const QAbstractSlider* slider, int at, int direction) {
    const qint64 step = std::max(1, slider->singleStep());
    const qint64 offset = qint64(at) - slider->minimum();
    qint64 steps = offset / step;
    if (direction > 0) {
        ++steps;
    } else if (offset % step == 0) {
        --steps;
    }
    return int(
        std::clamp<qint64>(slider->minimum() + steps * step, slider->minimum(), slider->maximum()));
}

// Takes the position the slider's own step gave for `action` on, a single step at a time,
// until it shows another value than the slider's value does.
void stepPastTheShownValue(QAbstractSlider* slider, const ShownValue& shown, int action) {
    const int direction = stepDirection(action);
    if (direction == 0) return;
    const int from = slider->value();
    const double before = shown(from);
    // A page goes as far as the slider's own page step first; an arrow starts from the value,
    // so that a handle resting between stops goes to the one beside it.
    const bool page = action == QAbstractSlider::SliderPageStepAdd ||
                      action == QAbstractSlider::SliderPageStepSub;
    int at = page ? slider->sliderPosition() : from;
    while (shown(at) == before) {
        const int next = nextOnGrid(slider, at, direction);
        if (next == at) {
            at = from;
            break;
        }
        at = next;
    }
    slider->setSliderPosition(at);
}

}  // namespace

void stepByShownValue(QAbstractSlider* slider, ShownValue shown) {
    // The slider has moved its position for the action but not yet its value, and takes a new
    // position here before the value follows.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider,
                     [slider, shown = std::move(shown)](int action) {
                         stepPastTheShownValue(slider, shown, action);
                     });
}
