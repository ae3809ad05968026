// In view and never hidden: the focused control brought whole into view with its focus ring,
// clear of what floats over the page.
#pragma once

class QWidget;

namespace in_view {

// From then on, for every control of the program: a control that Tab, Shift+Tab or the program
// gives the focus is scrolled, with its focus ring, whole into view, and so is a focus the keyboard
// brought that showed as its window was made wider or narrower, once the window is laid out anew.
void installEverywhere();
// Ends what installEverywhere began.
void removeEverywhere();
// Whether installEverywhere's rule is in place.
bool installed();

// Scrolls every scroll area around `widget` until it is in view with its focus ring, the
// innermost first, and clear of what floats over the view (see floatsOverPages).
void scrollIntoView(QWidget* widget);

// `floating` floats over the pages under it, as a button over a page's corner or a message along
// the window's bottom does: while it shows, a control brought into view is kept clear of it, and
// a focus that the keyboard brought stays clear as it comes or moves.
void floatsOverPages(QWidget* floating);

}  // namespace in_view
