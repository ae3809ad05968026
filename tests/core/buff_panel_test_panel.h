// An options panel state for tests: it has no widget to rebuild.
#pragma once

#include "calculator/panel_states.h"

class TestBuffPanel : public BuffPanelState {
  public:
    using BuffPanelState::BuffPanelState;

  protected:
    void markNeedsBuild() override {}
};
