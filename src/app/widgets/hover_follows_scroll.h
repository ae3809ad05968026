// The hover of a scrolling list follows the content that moves under a still pointer.
#pragma once

class QAbstractScrollArea;

// After `area` scrolls under a pointer that stays where it is (a wheel turn, a key), the widget
// now under the pointer is hovered and the one that moved away is not: the window system sends
// no pointer event while the pointer rests, so without this the row that was under it would stay
// lit.
void hoverFollowsScroll(QAbstractScrollArea* area);
