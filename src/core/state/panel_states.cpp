/*
 * Applies a build record, given as JSON or as text parsed first, together with whatever state
 * usualBuffKey holds, possibly null.
 */
#include "core/state/panel_states.h"

#include <nlohmann/json.hpp>

#include "core/record/build_record_reader.h"
#include "core/state/global_state.h"

void BuffPanelState::setBuild(const nlohmann::json& record) {
    applyBuildRecord(record, *this, global_state::usualBuffKey().currentState());
}

void BuffPanelState::setBuildFromText(std::string_view text) {
    setBuild(parseBuildRecord(text));
}
