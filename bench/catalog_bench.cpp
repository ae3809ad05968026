// The catalog start-up before the first screen: characters, weapons (every full weapon read run
// at once, as if the event loop had drained them) and the buff registry, from the source tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "calculator/buff.h"
#include "characters/character_manager.h"
#include "logging.h"
#include "util/asset_store.h"
#include "util/deferred.h"
#include "weapons/weapon_manager.h"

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
