// A drop-down's open list stays inside the drop-down's window: the list may be wider than the
// drop-down, and the screen around a small window leaves it room the window does not have.
#pragma once

class QWidget;

// Moves, and where needed narrows or shortens, a drop-down's open `list` so that
// it lies inside the window of the drop-down.
void fitPopupIntoWindow(QWidget* list);

// Keeps every drop-down's open list of the program inside its window from then on.
void installPopupFitEverywhere();
// Ends what installPopupFitEverywhere began.
void removePopupFitEverywhere();
