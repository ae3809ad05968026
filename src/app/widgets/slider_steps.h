// The keys step what a slider shows: Left, Right, Up and Down, Page Up and Page Down, and every
// repeat of one held, move the handle at least one step of the value the slider shows, so that
// no press leaves the number where it was unless the handle stands at its end. A slider finer
// than its number (hundredths under a value kept to one decimal) or with stops that store one
// number (stacks spread over more divisions than they count) would otherwise take presses that
// change nothing.
#pragma once

#include <functional>

class QAbstractSlider;

// The value a slider shows with its handle at a position: where the handle rests, what it shows
// now; elsewhere, what it would show with the handle moved there.
using ShownValue = std::function<double(int position)>;

// Makes each arrow press on `slider` move its handle to the nearest position that shows another
// value, searching from its value a single step at a time (along the steps counted from the
// minimum, so that a handle resting between two stops goes to the one beside it), and each page
// press go on from the slider's own page the same way; where no position that way shows another
// value, the handle stays. The single and page steps, Home, End and the wheel stay the slider's.
void stepByShownValue(QAbstractSlider* slider, ShownValue shown);
