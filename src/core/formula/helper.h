// Shared calculation helpers: the enemy resistance step, the artifact-set switch and the damage
// formula that every damage row uses.
#pragma once

#include <string_view>

#include "core/formula/damage_formula.h"

class GlobalState;
struct Variables;

namespace helper {

// Writes the eight enemy resistances (table value minus the shreds of `vars`) into the build
// `gs` without notifying; only the calculation pass calls it. An enemy type missing from the
// enemy table reads enemy type 1.
void calResistance(GlobalState& gs, const Variables& vars);

// Records `setKey` as the set of slot "A" or "B" of `vars` (any other slot records nothing), then
// sets every set's 2-piece and 4-piece flags from the two recorded slots. Notifies nobody.
void artifactstatcontrol(std::string_view slot, std::string_view setKey, Variables& vars);

}  // namespace helper
