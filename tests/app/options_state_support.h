// Options panel states without a widget, and the record of a fresh build, for the app tests that
// send build records through the options panel. Kept apart from shell_test_support.h so that the
// shell tests do not pull in the calculator's panel states.
#pragma once

#include <nlohmann/json.hpp>

#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"

namespace shell_test {

// An options panel state with no widget to rebuild, e.g. to put the program's build back to its
// defaults through the record reader.
class ScratchOptionsState : public BuffPanelState {
  public:
    using BuffPanelState::BuffPanelState;

  protected:
    void markNeedsBuild() override {}
};

// An options panel state on the program's build, without a widget, registered under the options
// panel's key while it lives: records reaching the panel from outside (a restore, a paste) are
// applied through it as through the real panel.
class RegisteredOptionsState : public BuffPanelState {
  public:
    RegisteredOptionsState() : BuffPanelState(GlobalState::instance()) {
        global_state::buffPanelKey().attach(this);
    }
    ~RegisteredOptionsState() override { global_state::buffPanelKey().detach(this); }

  protected:
    void markNeedsBuild() override {}
};

// The record of a fresh build with default variables; the program's variables are put back.
inline nlohmann::ordered_json defaultRecord() {
    const Variables saved = variables;
    variables = Variables{};
    GlobalState fresh([] {});
    nlohmann::ordered_json record = helper::exportdata(fresh);
    variables = saved;
    return record;
}

}  // namespace shell_test
