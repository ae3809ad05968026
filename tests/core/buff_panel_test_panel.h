// An options panel state for tests: it has no widget to rebuild.
#pragma once

#include <memory>

#include "core/characters/character_manager.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/util/asset_store.h"
#include "core/weapons/weapon_manager.h"
#include "support/pass_fixture.h"

class TestBuffPanel : public BuffPanelState {
  public:
    using BuffPanelState::BuffPanelState;

  protected:
    void markNeedsBuild() override {}
};

// Fresh variables, a build state that counts the calculations it starts, and a panel over it.
class BuffPanelFixture : public test_support::FreshVariables {
  protected:
    int passes = 0;
    GlobalState gs{[this] { ++passes; }};
    BuildInputs inputs;
    TestBuffPanel panel{gs, inputs};
};

// The packaged catalogs, loaded once for a suite that runs the real calculation on the program's
// build; the catalogs and asset store go back afterwards.
class PackagedCatalogsSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { previousStore_ = test_support::usePackagedCatalogs(); }
    static void TearDownTestSuite() {
        CharacterManager::resetForTests();
        WeaponManager::resetForTests();
        util::setAssetStore(previousStore_);
    }

  private:
    static inline std::shared_ptr<util::AssetStore> previousStore_;
};
