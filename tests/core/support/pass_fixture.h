// Helpers shared by the core tests: small fixture records, the artifact pieces, fixtures that
// start from fresh variables (and, for the calculation steps, a build whose calculation does
// nothing), the packaged catalogs and a capture of the debug console.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/characters/character.h"
#include "core/game/artifact.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/asset_store.h"
#include "core/weapons/weapon.h"

namespace test_support {

// The five artifact pieces in slot order.
inline constexpr ArtifactType kPieces[] = {ArtifactType::flower, ArtifactType::plume,
                                           ArtifactType::sands, ArtifactType::goblet,
                                           ArtifactType::circlet};

// Gives every piece `star` stars.
void setEveryStar(GlobalState& gs, std::int64_t star);

// A 5-star level-20 main stat on `piece`.
void setMainStat(GlobalState& gs, ArtifactType piece, ArtifactAttr attr);

// A sub-stat of `value` on `piece`, switched on.
void setSubStat(GlobalState& gs, ArtifactType piece, ArtifactAttr attr, double value);

// A 5-star character record named "Fixture" with the given level rows.
Character fixtureCharacter(std::string_view id, std::string_view element,
                           std::string_view weaponType, nlohmann::json levelRows);

// A bow record named "Fixture" with the given level rows.
Weapon fixtureWeapon(std::string_view id, nlohmann::json levelRows);

// A weapon with no record behind it but its id.
Weapon emptyWeapon(std::string id = {});

// Loads the character and weapon catalogs from the source tree's assets into empty catalogs and
// returns the asset store it replaced.
std::shared_ptr<util::AssetStore> usePackagedCatalogs();

// Every case starts and ends with the initial variables.
class FreshVariables : public ::testing::Test {
  protected:
    void SetUp() override { variables = Variables{}; }
    void TearDown() override { variables = Variables{}; }
};

// Fresh variables and a build whose calculation does nothing: the empty custom character and a
// weapon without record, on a build state that reports to no one.
class EmptyBuildPass : public FreshVariables {
  protected:
    GlobalState gs{[] {}};
    Character character = Character::getEmptyDiyCharacter();
    Weapon weapon = emptyWeapon();
};

// Collects the debug console lines written while a case runs.
class DebugConsoleCapture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> lines;
};

}  // namespace test_support
