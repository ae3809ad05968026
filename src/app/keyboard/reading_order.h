// Reading order: Tab walks a container's controls in the order the eye reads them, whatever order
// they were made or filled in, at every depth.
#pragma once

class QWidget;

namespace reading_order {

// From then on, keeps the focus chain of everything inside `container` in reading order: its
// parts (its child widgets) as the eye reads them (of two side by side the left one first, of two
// one above the other the upper one), each part's controls together and, inside the part, in the
// part's own reading order by the same rule, down to the last nested widget; they stand in the
// window's chain after the stop before the first of them, or first in it where no stop comes
// before. Put in order again,
// once the events of a change have run, only where the change (a widget moved, resized, shown or
// hidden, made or taken away) altered the order of the parts that hold controls, and then only
// the links of the chain that differ; a change that alters no such order leaves the chain
// untouched. Calling it again, or for a container inside one that follows, does nothing.
void follow(QWidget* container);

// What every follower together has done so far; a change that moves nothing adds to neither.
struct Work {
    long long orderings = 0;  // times a container's controls were walked to be put in order
    long long links = 0;      // links of the focus chain changed (QWidget::setTabOrder calls
                              // that made the chain go on from one stop to the next)
};
Work workDone();

}  // namespace reading_order
