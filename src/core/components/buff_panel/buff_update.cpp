// The buff update of the options panel's and the two buff tiles' states, kept beside the
// controls that end with it.
#include "core/state/global_state.h"
#include "core/state/panel_states.h"

void BuffPanelState::changeBuff(const std::function<void()>& change) {
    change();
    globalState.updateBuff();
}

void CharacterBuffState::changeBuff(const std::function<void()>& change) {
    change();
    globalState.updateBuff();
}

void UsualBuffState::changeBuff(const std::function<void()>& change) {
    change();
    globalState.updateBuff();
}
