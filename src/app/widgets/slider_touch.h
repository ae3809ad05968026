// Sliders as a finger expects them: a press on the track puts the handle under the pointer (and
// goes on as a drag), and while the handle is held a bubble over it shows the value it stands
// for.
#pragma once

#include <QRect>
#include <QString>
#include <functional>

class QLabel;
class QSlider;

// The text the bubble shows for a slider position.
using SliderValueText = std::function<QString(int position)>;

// Gives `slider` the press-to-point track and the value bubble, whose text `valueText` gives
// for the slider's value; lasts as long as the slider.
void enableSliderTouch(QSlider* slider, SliderValueText valueText);

// Where the style draws `slider`'s handle when it rests at `position`, in slider coordinates.
QRect sliderHandleRect(const QSlider* slider, int position);

// The value bubble of a slider given enableSliderTouch(), or null.
QLabel* sliderValueBubble(const QSlider* slider);
// The text the value bubble of a slider given enableSliderTouch() shows for its value now, held
// or not; empty for another slider.
QString sliderValueText(const QSlider* slider);
