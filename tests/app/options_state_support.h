// The record of a fresh build and the build-record reader, for the app tests that apply build
// records to the program's build. Kept apart from shell_test_support.h so that the shell tests do
// not pull in the record reader.
#pragma once

#include <nlohmann/json.hpp>

#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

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

// Puts every text field of `inputs` back to the text of a new build.
inline void resetInputTexts(BuildInputs& inputs) {
    const BuildInputs fresh;
    for (const BuildInputField& field : buildInputFields()) {
        (inputs.*field.controller).setText((fresh.*field.controller).text());
    }
}

}  // namespace shell_test
