// Reading order: Tab walks a container's parts in the order the eye reads them, whatever order
// they were made or filled in.
#pragma once

class QWidget;

namespace reading_order {

// From then on, keeps the focus chain of `container`'s parts (its child widgets) in reading
// order: row by row from the top, left to right within a row, each part's controls together and
// in the order they have among themselves. Put in place again whenever the parts are placed anew
// (the container or a part laid out, moved, resized, shown or hidden, a part's content made or
// taken away), once the events of that change have run. Calling it again does nothing.
void follow(QWidget* container);

}  // namespace reading_order
