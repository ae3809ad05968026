// Where the keyboard is: a ring around the control that took the focus from the keyboard.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>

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

// From then on, every control of the program that takes the keyboard focus by Tab, Shift+Tab or
// a shortcut shows a ring around it until the focus leaves it or a mouse button is pressed; so
// does the first focus of a dialog as it opens. A focus the program moves by itself is not
// marked, but a marked focus that a popup or another window borrowed is marked again when it
// comes back. The ring is clipped only by the views the control scrolls in, so a control as wide
// as its parent still shows it.
void installFocusRingEverywhere();
// Ends what installFocusRingEverywhere began: no filter and no ring are left.
void removeFocusRingEverywhere();

// The ring shown now, or null (tests look at it).
QWidget* shownRing();

}  // namespace focus_ring
