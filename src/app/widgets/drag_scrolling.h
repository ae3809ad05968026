// Drag-scrolling with the mouse and touch, as on a phone: a press that no control inside a scroll
// area takes starts a drag that moves the content with the pointer. Stylus and touchpad drags do
// not scroll this way.
#pragma once

class QAbstractScrollArea;

// Lets the area's content be dragged.
void enableDragScrolling(QAbstractScrollArea* area);

// Makes every scroll area of widgets (QScrollArea) draggable as it is first shown.
void installDragScrollingEverywhere();
// Ends what installDragScrollingEverywhere began; areas already made draggable stay so.
void removeDragScrollingEverywhere();
