// Feeds arbitrary bytes, as the stored text of the autosaved build, to the start-up restore,
// applied to the program's build with the catalogs of the source tree. Besides crashes, escaping
// exceptions and sanitizer reports it stops on broken promises: a failed restore without a reason
// or one that changed the build, and a restored build whose own record does not read back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/characters/character_manager.h"
#include "core/components/home/restore_saved_build.h"
#include "core/logging.h"
#include "core/program.h"
#include "core/record/record_writer.h"
#include "core/state/variables.h"
#include "core/util/asset_store.h"
#include "core/weapons/weapon_manager.h"

namespace {

[[noreturn]] void broken(const char* promise, const std::string& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

std::string buildText() {
    return helper::exportdata(program::state(), variables).dump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::logger().setOutput([](const std::string&) {});
    util::setAssetStore(std::make_shared<util::FolderAssetStore>(SULDANE_SOURCE_DIR));
    CharacterManager::init();
    WeaponManager::init();
    if (CharacterManager::initError() || WeaponManager::initError()) {
        std::fprintf(stderr, "the catalogs did not load from %s\n", SULDANE_SOURCE_DIR);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string stored(reinterpret_cast<const char*>(data), size);
    const std::string before = buildText();
    const home::RestoreOutcome outcome =
        home::restoreSavedBuild(stored, program::state(), variables, program::inputs());
    using Kind = home::RestoreOutcome::Kind;
    if (outcome.kind == Kind::failed) {
        if (outcome.problem.empty()) broken("a failed restore without a reason", stored);
        if (buildText() != before) broken("a failed restore changed the build", stored);
        return 0;
    }
    if (outcome.kind == Kind::defaults) {
        if (!stored.empty() && stored.front() == '{')
            broken("a record taken for nothing saved", stored);
        return 0;
    }
    // What was restored is what the autosave writes next; it must restore to the same build.
    const std::string written = buildText();
    const home::RestoreOutcome again =
        home::restoreSavedBuild(written, program::state(), variables, program::inputs());
    if (again.kind != Kind::restored)
        broken("the autosave of a restored build is refused", written + "\n" + again.problem);
    if (buildText() != written) broken("a restored build does not restore again", written);
    return 0;
}
