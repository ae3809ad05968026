// The mouse wheel scrolls the page: a value control (slider, drop-down, number field) takes the
// wheel only while it has the keyboard focus, so scrolling past one never changes the build; a
// strip that scrolls only sideways (a wide damage row) takes only a sideways or shift+wheel turn,
// unless nothing around it scrolls up or down, when it takes every turn sideways.
#pragma once

class QObject;
class QEvent;

// Whether a wheel `event` sent to `receiver` belongs to the page rather than the control: the
// receiver is a slider, drop-down or number field without the focus, or an up-or-down turn
// without shift over a sideways-only strip (its area, viewport or horizontal bar) in a page that
// scrolls up or down.
bool wheelBelongsToPage(const QObject* receiver, const QEvent* event);

// Guards every value control of the program from then on: a wheel over an unfocused one goes to
// the widget under it instead, and the wheel no longer gives such a control the focus.
void installWheelGuardEverywhere();
// Ends what installWheelGuardEverywhere began.
void removeWheelGuardEverywhere();
