// The control that opened a dialog or a picker, to which the focus goes back as it closes.
#pragma once

class QWidget;

namespace opener {

// From then on, the program follows the control each input of the player acts on (see of()),
// and a picker that pops up over a window (Qt::Popup) gives the focus back to the control that
// opened it as it closes, as every BackdropDialog does.
void installEverywhere();
// Ends what installEverywhere began.
void removeEverywhere();
// Whether installEverywhere's rule is in place.
bool installed();

// The control of `window` that the player's last input acted on, which is what opens a dialog or
// a picker: the Tab stop a mouse button or a touch pressed (also one a click gives no focus, as a
// tool button), or the focus where a key was pressed. The window's focus where that input was
// not in `window`, pressed no Tab stop, or its control is gone, hidden or disabled.
QWidget* of(const QWidget* window);

}  // namespace opener
