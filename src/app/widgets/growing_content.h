// A widget whose height follows its width, shown inside a scroll area: the grids that place their
// children themselves share how they ask for that height.
#pragma once

class QWidget;

// Gives `content` a preferred size whose height follows its width.
void letHeightFollowWidth(QWidget* content);

// Tells the scroll area that shows `content`, if any, that the content wants another height: the
// area resizes its content only when asked, and a child's own request stops at the viewport.
void askScrollArea(QWidget* content);
