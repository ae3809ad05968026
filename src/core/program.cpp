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

namespace {
GlobalState* programState = nullptr;
}  // namespace

GlobalState& state() {
    static const bool created = [] {
        programState = new GlobalState([] { buildcalc::buildcalc(*programState, variables); });
        runStartUpSwitches(*programState, variables);
        return true;
    }();
    static_cast<void>(created);
    return *programState;
}

BuildInputs& inputs() {
    static BuildInputs* const fields = new BuildInputs;
    return *fields;
}

}  // namespace program
