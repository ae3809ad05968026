// The calculation pass: recomputes every result variable from the build, and the switch that
// sets the weapon-passive flags for the equipped weapon.
#pragma once

#include <string_view>

class GlobalState;
struct Variables;

namespace buildcalc {

// Recomputes every stat total, bonus, resistance, talent multiplier, reaction value and
// precomputed hit of the build `gs` into `vars`. The program runs it first on every build change.
void buildcalc(GlobalState& gs, Variables& vars);

// Switches on the passive flags of weapon `weaponId` in `vars` at their starting state and
// switches off those of every other weapon; a few stack counts restart with them. Notifies
// nobody.
void weaponstatcontrol(std::string_view weaponId, Variables& vars);

}  // namespace buildcalc
