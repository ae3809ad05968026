// The "Artifact" tile of the options panel: the 2-piece and 4-piece effects of the build's two
// artifact sets, the switches of the conditional ones and the stack counts some labels follow.
// The set flags are recomputed by every set choice; the stack counts are written only here.
#pragma once

#include <vector>

#include "core/components/buff_panel/option_control.h"

namespace buff_panel {

// The set parts in screen order. A 2-piece part shows while either slot holds its set, a
// 4-piece part while both do, whatever slot holds which; the gladiator parts also test the
// current character's weapon type. A part without a second row is placed inline (its chips join
// the tile's wrap); a part with one is a column (chips, a gap of 10, the second row), as are the
// marechaussee and golden 2-piece parts (a chip and a gap of 10).
std::vector<Block> artifactOptionBlocks();

}  // namespace buff_panel
