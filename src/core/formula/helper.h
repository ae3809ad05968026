// Shared calculation helpers: the enemy resistance step, the artifact-set switch and the damage
// formula that every damage row uses.
#pragma once

#include <string_view>

#include "core/formula/damage_formula.h"

class GlobalState;

namespace helper {

// Writes the eight enemy resistances (table value minus the build's shreds) into the build
// state without notifying; only the calculation pass calls it.
void calResistance();
// The same for the build `gs`. An enemy type missing from the enemy table reads enemy type 1.
void calResistance(GlobalState& gs);

// As the two-argument form with the set the program's build holds in slot "A" or "B".
void artifactstatcontrol(std::string_view slot);
// Records `setKey` as the set of slot "A" or "B" (any other slot records nothing), then sets
// every set's 2-piece and 4-piece flags from the two recorded slots. Notifies nobody.
void artifactstatcontrol(std::string_view slot, std::string_view setKey);

}  // namespace helper
