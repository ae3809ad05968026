#include "core/pass/buildcalc.h"

#include "core/characters/character_manager.h"
#include "core/formula/helper.h"
#include "core/pass/pass_context.h"
#include "core/state/global_state.h"
#include "core/weapons/weapon_manager.h"

namespace buildcalc {

PassContext::PassContext(GlobalState& gs, Variables& vars, const Character& character,
                         const Weapon& weapon, std::int64_t weaponLv, std::int64_t r)
    : gs(gs),
      vars(vars),
      character(character),
      weapon(weapon),
      weaponLv(weaponLv),
      r(r),
      characterStats(character, gs.level()),
      weaponStats(weapon, weaponLv) {}

void buildcalc(GlobalState& gs, Variables& vars) {
    computeHeadTalentValues(gs, vars);
    helper::calResistance(gs, vars);

    const auto character = CharacterManager::getCharacter(gs.currentCharacter());
    const auto weapon = WeaponManager::getWeapon(gs.weaponSelect());
    const PassContext pass{gs, vars, *character, *weapon, gs.weaponLv(), gs.weaponRef()};

    computeAnyBuffOn(vars);
    computeDefReduction(pass);
    computeBaseStats(pass);
    computeBonuses(pass);
    computeResistanceMultipliers(pass);
    computeTalentMultipliers(pass);
    computeReactions(pass);
    computePrecomputedHits(pass);
}

}  // namespace buildcalc
