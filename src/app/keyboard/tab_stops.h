// Where the focus goes among the stops Tab walks: on from a control, into a part of a window, and
// on from a part that goes while it holds the focus.
#pragma once

class QWidget;

namespace tab_stops {

// The stop Tab (`forward`) or Shift+Tab moves the focus to from `from`: the next one along its
// window's focus chain that is shown, enabled and takes the focus from Tab itself; null where
// there is none but `from`.
QWidget* next(const QWidget* from, bool forward);

// The first stop inside `part` in reading order, where Tab coming into it stops first: of its
// stops (shown within `part`, which itself may still be hidden), the one the focus chain, kept in
// reading order (reading_order.h), brings from outside it; null where it holds none.
QWidget* firstIn(const QWidget* part);

// To call before `leaving` is hidden or taken away, where `taker` now stands in the place of the
// control that has the focus: when the focus is inside `leaving`, `taker` takes it. Where the
// keyboard brought that focus, `taker`'s is marked and brought into view; after a click it is
// not, and the page stays where the pointer left it.
void handTo(QWidget* taker, const QWidget* leaving);

// To call before `leaving` is hidden or taken away where nothing takes its place: when the focus
// is inside it, it goes to the stop beside it inside `within`, one that shows (never a widget of
// no height or width): the first that Tab reaches after `leaving`'s stops or, where none follows
// inside `within`, the last before them; marked or not as handTo has it. Where `within` holds no
// other stop, the focus stays where it is.
void handOn(const QWidget* leaving, const QWidget* within);

}  // namespace tab_stops
