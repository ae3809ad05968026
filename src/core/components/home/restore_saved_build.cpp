#include "core/components/home/restore_saved_build.h"

#include <exception>

#include "core/characters/character_manager.h"
#include "core/components/home/home_start.h"
#include "core/logging.h"
#include "core/record/build_record_reader.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/weapons/weapon_manager.h"

namespace home {

namespace {

RestoreOutcome loadDefaults(GlobalState& gs) {
    try {
        const CharacterPtr character =
            CharacterManager::loadFromRemote(CharacterManager::getCharacter(gs.currentCharacter()));
        WeaponManager::loadFromRemote(WeaponManager::getWeapon(character->defaultWeaponId));
        gs.setCurrentCharacter(character->entity.id.get());
    } catch (const std::exception& error) {
        // Nothing saved is at stake; the catalog load already logged the file fault.
        logging::logger().error(std::string("loading the default build failed: ") + error.what());
    }
    return {RestoreOutcome::Kind::defaults, {}};
}

}  // namespace

void startFromDefaultBuild(GlobalState& gs, BuildInputs& inputs) {
    loadDefaults(gs);
    const CharacterPtr character = CharacterManager::findCharacter(gs.currentCharacter());
    if (character && inputs.switchTheme) inputs.switchTheme(character->order);
}

RestoreOutcome restoreSavedBuild(const std::optional<std::string>& stored, GlobalState& gs,
                                 Variables& vars, BuildInputs& inputs) {
    const RestorePlan plan = planRestore(stored);
    switch (plan.kind) {
        case RestorePlan::Kind::defaults:
            return loadDefaults(gs);
        case RestorePlan::Kind::broken:
            return {RestoreOutcome::Kind::failed, plan.problem};
        case RestorePlan::Kind::saved:
            break;
    }
    logging::logger().debug("restoring saved build: " + logging::quoted(*stored));
    try {
        // The full records are read first; they fill the catalogs only. The reader checks the
        // whole record before it sets anything, so a refused record never leaves the build half
        // switched to its character or weapon.
        CharacterManager::loadFromRemote(CharacterManager::getCharacter(plan.character));
        WeaponManager::loadFromRemote(WeaponManager::getWeapon(plan.weapon));
        applyBuildRecord(plan.record, gs, vars, inputs);
    } catch (const std::exception& error) {
        return {RestoreOutcome::Kind::failed, error.what()};
    }
    return {RestoreOutcome::Kind::restored, {}};
}

}  // namespace home
