// An options panel state for tests: it has no widget to rebuild.
#pragma once

#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "support/pass_fixture.h"

class TestBuffPanel : public BuffPanelState {
  public:
    using BuffPanelState::BuffPanelState;

  protected:
    void markNeedsBuild() override {}
};

// Fresh variables, a build state that counts the calculations it starts, and a panel over it.
class BuffPanelFixture : public test_support::FreshVariables {
  protected:
    int passes = 0;
    GlobalState gs{[this] { ++passes; }};
    BuildInputs inputs;
    TestBuffPanel panel{gs, inputs};
};
