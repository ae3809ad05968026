// The program's wiring: its one build, the text fields that build carries, and the calculation
// pass registered as the build's first listener. Only this file creates them; everything else is
// handed the state it works on.
#pragma once

class BuildInputs;
class GlobalState;
struct Variables;

namespace program {

// The program's build, created with the default build on first use: the calculation pass over it
// and `variables` is its first listener, and the start-up switches have run for it. Never
// destroyed: panels and the calculation hold on to it for the whole run.
GlobalState& state();
// The text fields of the program's build.
BuildInputs& inputs();

// Sets the weapon-passive and artifact-set switches of `vars` for the weapon and sets of `gs`.
// The switches start as fixed values that describe no particular build, and the default build
// never passes through the weapon or set dialogs, so a passive of a weapon it does not wear
// would otherwise count in its first pass.
void runStartUpSwitches(const GlobalState& gs, Variables& vars);

}  // namespace program
