// Feeds arbitrary bytes to the import of a player's showcase: the reply reader, the cards it
// offers and the mapping of every entry, applied to the program's build with the catalogs of the
// source tree. Besides crashes and sanitizer reports it stops on a broken promise: an entry the
// mapping refused that still changed the build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/characters/character_manager.h"
#include "core/components/import/showcase_mapping.h"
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
    showcase::Reply reply;
    try {
        reply = showcase::parseReply(std::string_view(reinterpret_cast<const char*>(data), size));
        (void)showcase::listCharacters(reply);
    } catch (const showcase::ShowcaseFormatError&) {
        return 0;
    }
    const auto list = reply.find("avatarInfoList");
    const std::size_t entries = list != reply.end() && list->is_array() ? list->size() : 0;
    for (std::size_t position = 0; position <= entries; ++position) {
        const std::string before = helper::exportdata(program::state(), variables).dump();
        try {
            (void)showcase::importEntry(reply, position, program::state(), variables);
        } catch (const showcase::ShowcaseFormatError& error) {
            if (helper::exportdata(program::state(), variables).dump() != before) {
                broken("a refused entry changed the build", error.what());
            }
        } catch (const UnknownCharacterError& error) {
            if (helper::exportdata(program::state(), variables).dump() != before) {
                broken("an unknown character changed the build", error.what());
            }
        }
    }
    return 0;
}
