// Keyboard reach: a list of options that the arrow keys walk, buttons that Return presses as
// Space does, the focus starting on a dialog's option in force, and the focus kept in place when
// the widget holding it goes.
#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

namespace keyboard_reach {

// Down and Right move the focus to the next of `options`, Up and Left to the one before, each
// scrolled into view.
void walkWithArrows(const QList<QAbstractButton*>& options);

// A dialog's list of options to pick from: walked with the arrows as above, the focus starting
// on `inForce` (on the first option when none is in force) each time the dialog shows.
void pickFrom(const QList<QAbstractButton*>& options, QAbstractButton* inForce = nullptr);

// From then on, for every control of the program: a press of a key that is down already is taken
// as its repeat, also where the window system does not mark it so; the repeats of a held Space,
// Return or Enter reach only the control its press went to, not one the focus moved to meanwhile;
// Return, Enter and Esc act once a hold, as does every shortcut, their repeats reaching no
// control, dialog or shortcut (save Return and Enter in a field of several lines, which make a
// line at each); and Return and Enter do on a button what Space does (in a dialog too, where the
// focused button acts rather than the default one; a button that took the press takes the key's
// repeats and its release, whatever the modifiers).
void installEverywhere();
// Ends what installEverywhere began.
void removeEverywhere();
// Whether installEverywhere's rules are in place.
bool installed();

// Each time `widget`'s window is shown, the focus starts on `widget`, scrolled into view; it is
// marked where the window was opened from the keyboard (see focus_ring). Called once `widget`
// stands in the window it will be shown in.
void startFocusOn(QWidget* widget);

// To call before `leaving` is hidden or taken away: when the focus is inside it, `holder` takes
// it. Otherwise the focus would pass on down the window's focus chain, and a scroll area around
// would scroll the widget it lands on into view, far from where the player was.
void holdFocus(QWidget* holder, const QWidget* leaving);

}  // namespace keyboard_reach
