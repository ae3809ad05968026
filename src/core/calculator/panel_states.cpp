/*
 * Fills a buff panel from a build record, decoded or as text, with the usual-buff key's current
 * state.
 */
#include "calculator/panel_states.h"

#include <nlohmann/json.hpp>

#include "calculator/global_state.h"
#include "components/build_record_reader.h"

void BuffPanelState::setBuild(const nlohmann::json& record) {
    applyBuildRecord(record, *this, global_state::usualBuffKey().currentState());
}

void BuffPanelState::setBuildFromText(std::string_view text) {
    setBuild(parseBuildRecord(text));
}
