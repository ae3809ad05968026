// Where the keyboard is: a ring around the control that took the focus from the keyboard.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>

class QDialog;
class QWidget;

namespace focus_ring {

// The ring's width, and the width of the thin line of a contrasting colour (white by a dark ring,
// black by a light one) inside it, which keeps the ring seen where it crosses a colour close to
// its own.
inline constexpr int kWidth = 2;
inline constexpr int kLining = 1;
// The least contrast the ring keeps against what it is drawn over, as non-text marks need.
inline constexpr double kLeastContrast = 3.0;

// The ring's colour over `behind` (the pixels the ring covers): `preferred` (the theme's
// primary) where it stands out from nearly all of them by kLeastContrast, else black or white,
// whichever stands out more.
QColor colorOver(const QImage& behind, const QColor& preferred);

// From then on, every control of the program that the keyboard brings the focus to shows a ring
// around it until the focus leaves it or a mouse button is pressed. The keyboard brings the
// focus by Tab, Shift+Tab or a shortcut (but a focus Qt passes on from a control that hid or
// went off after a click is not the keyboard's), and to the first focus of a dialog that opened
// while the keyboard was in use, a key pressed since the last mouse button (Enter or Space on
// the dialog's opener, a shortcut): a dialog opened with the mouse marks nothing until the
// keyboard moves its focus. A focus the program moves by itself is not marked, but a marked focus
// that a popup or another window borrowed is marked again when it comes back. The ring is
// clipped only by the views the control scrolls in, so a control as wide as its parent still
// shows it. The windows' Qt::WA_KeyboardFocusChange follows the same answer, so that the style's
// own focus marks show and go with the ring.
void installFocusRingEverywhere();
// Ends what installFocusRingEverywhere began: no filter and no ring are left.
void removeFocusRingEverywhere();

// Whether `widget` has the focus and the keyboard brought it there, by the rule above: the one
// answer for the ring and for every control that draws its own focus mark. False while the
// rings are not installed.
bool keyboardBroughtFocus(const QWidget* widget);

// Marks the first focus of `dialog` as it opens, whatever opened it: for a question where Enter
// acts at once, whose player must see where before pressing it.
void markFirstFocusAlways(QDialog* dialog);

// The ring shown now, or null (tests look at it).
QWidget* shownRing();

}  // namespace focus_ring
