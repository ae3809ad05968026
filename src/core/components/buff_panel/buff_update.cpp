// The buff update of the options panel's and the two buff tiles' states, kept beside the
// controls that end with it.
#include <string>

#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"

void BuffPanelState::changeBuff(const std::function<void()>& change) {
    change();
    globalState.updateBuff();
}

CharacterBuffState::CharacterBuffState(GlobalState& state)
    : globalState(state), partyHighestEMText(std::to_string(variables.partyhighestEM)) {}

void CharacterBuffState::changeBuff(const std::function<void()>& change) {
    change();
    globalState.updateBuff();
}

void UsualBuffState::changeBuff(const std::function<void()>& change) {
    change();
    globalState.updateBuff();
}
