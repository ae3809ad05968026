// The catalog start-up before the first screen: characters, weapons (every full weapon read run
// at once, as if the event loop had drained them) and the buff registry, from the source tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/characters/character_manager.h"
#include "core/logging.h"
#include "core/state/buff.h"
#include "core/util/asset_store.h"
#include "core/util/deferred.h"
#include "core/weapons/weapon_manager.h"

namespace {

void BM_CatalogStartUp(benchmark::State& state) {
    util::setAssetStore(std::make_shared<util::FolderAssetStore>(SULDANE_SOURCE_DIR));
    util::setTaskPoster({});
    // Debug lines are not written, and a file echo that would be dropped is not built either.
    logging::logger().setOutput([](const std::string&) {});
    for (auto _ : state) {
        state.PauseTiming();
        CharacterManager::resetForTests();
        WeaponManager::resetForTests();
        BuffPool::resetForTests();
        state.ResumeTiming();

        CharacterManager::init();
        WeaponManager::init();
        BuffPool::init();
        benchmark::DoNotOptimize(WeaponManager::getWeapons().size());
    }
    if (CharacterManager::getCharacters().size() != 128 ||
        WeaponManager::getWeapons().size() != 77 || !WeaponManager::getWeapon("diy")->loaded) {
        state.SkipWithError("the catalogs did not fill from the packaged assets");
    }
}
BENCHMARK(BM_CatalogStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
