// Feeds arbitrary bytes to the build-record reader, applied to the program's build with the real
// calculation pass and the catalogs of the source tree. Besides crashes and sanitizer reports it
// stops on two broken promises: a refused record that changed the build or a text field, and an
// accepted build whose own record does not read back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/characters/character_manager.h"
#include "core/logging.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/asset_store.h"
#include "core/weapons/weapon_manager.h"

namespace {

// The text fields of the program's build: both the options panel's and the team panel's.
BuildInputs* panel = nullptr;
// Points at the same object as panel once LLVMFuzzerInitialize has run; both are null until then,
// so fieldTexts must not be called earlier.
BuildInputs* usual = nullptr;

// Copies the text of the listed fields in a fixed order, so two results are equal only when each
// field holds the same text at the same position. The list is kept by hand: a change to a field
// that is not in it goes unnoticed by the comparison after a refusal.
std::vector<std::string> fieldTexts() {
    std::vector<std::string> texts;
    for (const TextController* field : {&panel->manualatkController,
                                        &panel->manualbasicatkController,
                                        &panel->manualatkpercentController,
                                        &panel->manualhppercentController,
                                        &panel->manualdefpercentController,
                                        &panel->manualERpercentController,
                                        &panel->manualCRpercentController,
                                        &panel->manualCDpercentController,
                                        &panel->manualEMController,
                                        &panel->manualDMGpercentController,
                                        &panel->manualresdebuffController,
                                        &panel->manualnormalatkController,
                                        &panel->manualchargedatkController,
                                        &panel->manualplungeatkController,
                                        &panel->manualelementalskillController,
                                        &panel->manualelementalburstController,
                                        &usual->bennetbasicatkController,
                                        &usual->kujobasicatkController,
                                        &usual->kazuhaemController,
                                        &usual->baizhuhpController,
                                        &usual->shenheatkController,
                                        &usual->yunjindefController,
                                        &usual->faruzanbasicatkController}) {
        texts.push_back(field->text());
    }
    return texts;
}

// Ends the process with abort, which libFuzzer reports as a crash and for which it saves the
// current input. The detail goes to stderr first, since nothing runs afterwards.
[[noreturn]] void broken(const char* promise, const std::string& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

}  // namespace

// libFuzzer calls this once before the first input, so the catalogs are loaded a single time and
// shared by the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::logger().setOutput([](const std::string&) {});
    // The asset store is set before the two managers are initialised, so that the source tree is
    // in place when they load their catalogs.
    util::setAssetStore(std::make_shared<util::FolderAssetStore>(SULDANE_SOURCE_DIR));
    CharacterManager::init();
    WeaponManager::init();
    // A failed load stops the run here, so a wrong source directory is not mistaken for a finding
    // about some input.
    if (CharacterManager::initError() || WeaponManager::initError()) {
        std::fprintf(stderr, "the catalogs did not load from %s\n", SULDANE_SOURCE_DIR);
        std::abort();
    }
    panel = &program::inputs();
    usual = panel;
    return 0;
}

// The build is not reset between calls: a record accepted in one call is the starting state of the
// next, so a failure can depend on earlier inputs as well as on the current one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json record;
    try {
        record = parseBuildRecord(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const BuildRecordFormatError&) {
        // Input that is not a well-formed record ends here, before the build is touched. Other
        // exception types are not caught and surface as a crash.
        return 0;
    }

    // The three snapshots are copies taken before the apply, so they still hold the old values
    // when a refusal is checked.
    const std::string buildBefore = helper::exportdata(program::state(), variables).dump();
    const std::vector<std::string> textsBefore = fieldTexts();
    const std::string characterBefore = variables.currentcharacter;
    try {
        // Only BuildRecordError counts as a refusal; anything else thrown here leaves the function
        // and stops the fuzzer.
        applyBuildRecord(record, program::state(), variables, *panel);
    } catch (const BuildRecordError& error) {
        if (helper::exportdata(program::state(), variables).dump() != buildBefore)
            broken("refused record kept", error.what());
        if (fieldTexts() != textsBefore) broken("refused record wrote a field", error.what());
        if (variables.currentcharacter != characterBefore) {
            broken("refused record switched the character", error.what());
        }
        return 0;
    }

    // Whatever the reader accepts, the writer describes, and that description reads back as is.
    const std::string written = helper::exportdata(program::state(), variables).dump();
    try {
        // The written record is applied on top of the build it came from, through the same parse
        // and apply steps as the input.
        applyBuildRecord(parseBuildRecord(written), program::state(), variables, *panel);
    } catch (const std::exception& error) {
        // The catch is wider than the ones above because this text came from the writer: a format
        // error is as much a failure here as a refusal.
        broken("the record of an accepted build is refused", written + "\n" + error.what());
    }
    // Compares the writer's output with its own earlier output, not with the input, which may
    // describe the same build with different spacing.
    if (helper::exportdata(program::state(), variables).dump() != written)
        broken("the record does not read back", written);
    return 0;
}
