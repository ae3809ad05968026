// Work a widget must not do inside the layout pass that asked for it, but that the next paint
// should show: a box fitting its content to a new width (a font changed while a parent's layout
// is worked out can corrupt a selectable label's text), a row of bars squeezed into new room
// (their widths would feed back into the pass placing them).
#pragma once

#include <functional>

class QObject;

// Runs `work` on a later turn of the event loop, or earlier through runDeferredWorkNow, whichever
// comes first, and once only; never once `owner` is gone.
void deferWork(QObject* owner, std::function<void()> work);

// Runs the work deferred so far, in the order it was asked for; what that work defers in turn
// waits for the next call or the event loop. False when nothing ran. For a window about to
// paint, outside any layout pass.
bool runDeferredWorkNow();
