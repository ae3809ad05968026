// The calculation pass: recomputes every result variable from the build, and the switch that
// sets the weapon-passive flags for the equipped weapon.
#pragma once

#include <string_view>

namespace buildcalc {

// Recomputes every stat total, bonus, resistance, talent multiplier, reaction value and
// precomputed hit of the current build into `variables`. Runs first on every build change.
void buildcalc();

// Sets the weapon-passive flags and stacks for the weapon now selected in the build.
void weaponstatcontrol();
// Switches on the passive flags of weapon `weaponId` at their starting state and switches off
// those of every other weapon; a few stack counts restart with them. Notifies nobody.
void weaponstatcontrol(std::string_view weaponId);

}  // namespace buildcalc
