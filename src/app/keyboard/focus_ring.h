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

// From then on, the control that has the focus shows a ring around it while the keyboard is the
// input in use, as a browser's :focus-visible has it: once a key (not a modifier alone; also one
// a shortcut takes) is pressed, every focus that follows is marked, whoever moved it (Tab, a
// shortcut, or the program after a key: a page turned, a drawer opened, a dialog's first focus),
// and so is the focus a shortcut leaves where it was, until the next mouse button or touch; after
// one, nothing is marked until a key moves the focus (Tab, Shift+Tab, a shortcut, or the program
// acting on a key). A focus Qt passes on from a control that hid or went off after a click is not
// the keyboard's. A dialog marked with markFirstFocusAlways marks its first focus whatever opened
// it. A marked focus that a popup or another window borrowed is marked again when it comes back.
// The ring is clipped only by the views the control scrolls in, so a control as wide as its parent
// still shows it; a control of which nothing shows there (of no height or width, or scrolled
// wholly out of view) shows none. The windows' Qt::WA_KeyboardFocusChange follows the same
// answer as the mark, so that the style's own focus marks show and go with the ring.
void installFocusRingEverywhere();
// Ends what installFocusRingEverywhere began: no filter and no ring are left.
void removeFocusRingEverywhere();
// Whether installFocusRingEverywhere's rule is in place.
bool installed();

// Whether `widget` has the focus and the keyboard brought it there, by the rule above: the one
// answer for the ring and for every control that draws its own focus mark. False while the
// rings are not installed.
bool keyboardBroughtFocus(const QWidget* widget);

// Marks the first focus of `dialog` as it opens, whatever opened it: for a question that a
// single key answers, whose player must see where that key acts before pressing it.
void markFirstFocusAlways(QDialog* dialog);

// Forgets that the keyboard was in use, as a mouse press does: nothing is marked until a key
// moves the focus, as at the program's start.
void forgetKeyboard();

// The ring shown now, or null (tests look at it).
QWidget* shownRing();

}  // namespace focus_ring
