// The two tiles of the options panel where the user types numbers: the manual adjustments of the
// totals and the custom character's talent multipliers. Their fields keep their texts in the
// controllers of the options panel's state, so the tables are made for that state.
#pragma once

#include "core/components/buff_panel/option_control.h"

class BuffPanelState;

namespace buff_panel {

// The body of "Manual Adjusts": eleven rows of a toggle chip on an adjustment's switch and a
// whole-number field of its amount, two to a line. The amount is stored whether or not the
// switch is on; the calculation counts it only while the switch is on.
Block manualAdjustBlock(BuffPanelState& panel);

// The body of "diy": one line per attack type of the custom character, an info chip naming it
// and a decimal field of its multiplier in percent of ATK.
Block customMultiplierBlock(BuffPanelState& panel);

}  // namespace buff_panel
