/*
 * Runs one calculation pass. Two preparatory steps work on the state and variables directly; then
 * a PassContext binds them to the character and weapon for most of the remaining steps, which
 * leave their results in vars. The call order matters because later steps read earlier results:
 * the precomputed hits, for example, need the ATK total and the Physical resistance multiplier.
 */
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

    // The pass only reads them; a shared custom character and weapon spare building them anew on
    // every pass.
    const auto character = CharacterManager::getSharedCharacter(gs.currentCharacter());
    const auto weapon = WeaponManager::getSharedWeapon(gs.weaponSelect());
    // The context keeps plain references, so both shared pointers must stay in scope until the
    // last step returns.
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
