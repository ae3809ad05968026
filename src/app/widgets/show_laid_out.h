// Shows new widgets in a shown panel before the window is next painted.
#pragma once

class QWidget;

// Shows at once the widgets under `root` that a layout took into a shown parent and that were
// never hidden on purpose. Qt shows them on a later turn, after the window may already have
// painted the panel without them and must paint it again.
void showLaidOutNow(QWidget* root);
