/*
 * Runs the start-up loads against the real character, weapon and buff catalogs, first with the
 * packaged data and then with an empty in-memory store. Each test empties the catalogs beforehand,
 * so what it finds was loaded by its own run. The second loads again at the end, so later tests
 * find filled catalogs.
 */
#include "app/startup_loads.h"

#include <gtest/gtest.h>

#include "app/platform/resource_asset_store.h"
#include "core/characters/character_manager.h"
#include "core/state/buff.h"
#include "core/weapons/weapon_manager.h"

namespace {
void resetCatalogs() {
    CharacterManager::resetForTests();
    WeaponManager::resetForTests();
    BuffPool::resetForTests();
}
}  // namespace

TEST(StartupLoads, ThePackagedDataLoadsWithoutFailures) {
    resetCatalogs();
    EXPECT_TRUE(runStartupLoads().isEmpty());
    EXPECT_EQ(CharacterManager::getCharacters().size(), 128u);
    EXPECT_EQ(CharacterManager::getSortedCharacters().size(), 30u);
    EXPECT_FALSE(BuffPool::getSelfConstellationBuff("10000037").empty());
}

TEST(StartupLoads, MissingDataIsReportedNotThrown) {
    resetCatalogs();
    auto previous = util::setAssetStore(std::make_shared<util::MemoryAssetStore>());
    const QStringList failures = runStartupLoads();
    // The store is put back before the first ASSERT, which leaves the test on failure and would
    // keep the empty store in place.
    util::setAssetStore(previous);
    ASSERT_EQ(failures.size(), 3);
    EXPECT_TRUE(failures[0].startsWith("Characters: ")) << failures[0].toStdString();
    EXPECT_TRUE(failures[1].startsWith("Weapons: ")) << failures[1].toStdString();
    EXPECT_TRUE(failures[2].startsWith("Buffs: ")) << failures[2].toStdString();
    EXPECT_TRUE(startupProblemText(failures).contains("could not be loaded"));
    resetCatalogs();
    runStartupLoads();
}
