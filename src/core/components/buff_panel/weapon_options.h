// The "Weapon" tile of the options panel: for the build's weapon, the bonuses of its passive at
// the current refinement, and the controls of the parts that depend on the fight (a condition met
// or not, a number of stacks). The values the controls store are read by the calculation; none
// of them is part of the build record.
#pragma once

#include <vector>

#include "core/components/buff_panel/option_control.h"

namespace buff_panel {

// The weapon blocks in screen order, each named after its weapon's short name. A block shows
// while its weapon is selected; four show while their weapon's passive flag is on instead, which
// every weapon choice sets to whether the weapon is selected. Each group of chips is a row with
// a gap of 10 after it.
std::vector<Block> weaponOptionBlocks();

}  // namespace buff_panel
