// The look every tile of the options panel shares.
#pragma once

class ExpansionTile;

namespace buff_panel_widgets {

// The pixel size of a tile's title: that of the panel's own headings.
inline constexpr int kTileTitlePixels = 15;

// Gives `tile` the options panel's look: no padding of its own, so that its header and content
// line up with the panel's card, and a black, selectable title the size of the panel's headings.
void styleOptionsTile(ExpansionTile* tile);

}  // namespace buff_panel_widgets
