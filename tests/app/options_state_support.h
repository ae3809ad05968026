// The record of a fresh build and the build-record reader, for the app tests that apply build
// records to the program's build. Kept apart from shell_test_support.h so that the shell tests do
// not pull in the record reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "process_state.h"

namespace shell_test {

// The record of a fresh build with default variables; the program's variables are put back.
inline nlohmann::ordered_json defaultRecord() {
    const Variables saved = variables;
    variables = Variables{};
    GlobalState fresh([] {});
    nlohmann::ordered_json record = helper::exportdata(fresh, variables);
    variables = saved;
    return record;
}

// The record of `character` with `weapon` in which every number is the largest the reader
// accepts and every switch is on: the reader itself, asked about a number beyond any, says what
// the member may hold. Names (the sets, the enemy type) stay as a fresh build has them.
inline nlohmann::ordered_json largestRecord(const std::string& character,
                                            const std::string& weapon) {
    nlohmann::ordered_json record = defaultRecord();
    record["character"] = character;
    record["weapon"] = weapon;
    const GlobalState fresh([] {});
    for (auto& [key, value] : record.items()) {
        if (value.is_boolean()) {
            value = true;
            continue;
        }
        if (!value.is_number()) continue;
        const nlohmann::ordered_json kept = value;
        if (value.is_number_integer()) {
            value = std::numeric_limits<std::int64_t>::max();
        } else {
            value = std::numeric_limits<double>::max();
        }
        try {
            checkBuildRecord(nlohmann::json(record), fresh);
            // A member the reader takes at any size is left as it was.
            value = kept;
        } catch (const BuildRecordError& error) {
            const Requirement& needs = error.requirement();
            const bool number = needs.kind == Requirement::Kind::range ||
                                needs.kind == Requirement::Kind::fraction ||
                                needs.kind == Requirement::Kind::oneOf;
            if (error.member() != key || !number) {
                value = kept;
                continue;
            }
            double most = needs.oneOf.empty() ? std::stod(needs.high) : 0;
            for (const std::string& one : needs.oneOf) most = std::max(most, std::stod(one));
            if (kept.is_number_integer()) {
                value = static_cast<std::int64_t>(most);
            } else {
                value = most;
            }
        }
    }
    return record;
}

// Puts every text field of `inputs` back to the text of a new build.
inline void resetInputTexts(BuildInputs& inputs) {
    const BuildInputs fresh;
    for (const BuildInputField& field : buildInputFields()) {
        (inputs.*field.controller).setText((fresh.*field.controller).text());
    }
}

// Applies `record` to the program's build as a paste does, but leaves the application's theme
// as it is: the look is given back by the tests' own restorers, and a theme blend started here
// would still run after them.
inline void applyKeepingTheLook(const nlohmann::ordered_json& record) {
    const process_state::ThemeSwitchAside themeLeft;
    applyBuildRecord(nlohmann::json(record), program::state(), variables, program::inputs());
}

// Gives the program's whole build back as it goes, as it was when made: its record, scales and
// buffs, every variable and text field, as the check after each test compares them.
class KeptBuild {
  public:
    KeptBuild() = default;
    ~KeptBuild() { found_.restore(); }
    KeptBuild(const KeptBuild&) = delete;
    KeptBuild& operator=(const KeptBuild&) = delete;

  private:
    process_state::WholeBuild found_ = process_state::WholeBuild::take();
};

}  // namespace shell_test
