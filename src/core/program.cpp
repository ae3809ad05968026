/*
 * Creates the build state and its text fields on first request and keeps both for the whole run.
 * The starting weapon and sets get their switches before the state is handed out.
 */
#include "core/program.h"

#include "core/formula/helper.h"
#include "core/pass/buildcalc.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace program {

void runStartUpSwitches(const GlobalState& gs, Variables& vars) {
    buildcalc::weaponstatcontrol(gs.weaponSelect(), vars);
    helper::artifactstatcontrol("A", gs.artifactSetA(), vars);
    helper::artifactstatcontrol("B", gs.artifactSetB(), vars);
}

GlobalState& state() {
    static GlobalState* const build = [] {
        // The pass first runs on the first change, when `build` is long set.
        auto* created = new GlobalState([] { buildcalc::buildcalc(state(), variables); });
        // Uses created, as calling state() here would re-enter the initialisation of build.
        runStartUpSwitches(*created, variables);
        return created;
    }();
    return *build;
}

BuildInputs& inputs() {
    static BuildInputs* const fields = new BuildInputs;
    return *fields;
}

}  // namespace program
