// The buff update of the options panel's state, kept beside the controls that end with it.
#include "calculator/global_state.h"
#include "calculator/panel_states.h"

void BuffPanelState::changeBuff(const std::function<void()>& change) {
    change();
    globalState.updateBuff();
}
