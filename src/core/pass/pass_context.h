// What every step of the calculation pass shares: the build, the current character and weapon.
// The steps run in a fixed order; each reads inputs and the results of earlier steps only.
#pragma once

#include <cstdint>

#include "core/characters/character.h"
#include "core/weapons/weapon.h"

class GlobalState;
struct Variables;

namespace buildcalc {

struct PassContext {
    // The steps' view of one pass over `gs` and `vars`, the character at the build's level and
    // the weapon at `weaponLv`.
    PassContext(GlobalState& gs, Variables& vars, const Character& character, const Weapon& weapon,
                std::int64_t weaponLv, std::int64_t r);

    GlobalState& gs;
    Variables& vars;             // the results the steps write, and the buffs they read
    const Character& character;  // catalog character of GlobalState.currentCharacter
    const Weapon& weapon;        // catalog weapon of GlobalState.weaponSelect
    std::int64_t weaponLv;
    std::int64_t r;  // weapon refinement 1..5
    // The character at the build's level and the weapon at weaponLv, each row found once.
    CharacterLevelStats characterStats;
    WeaponLevelStats weaponStats;
};

// Step 1: the talent values that totals and resistances read, for every character.
void computeHeadTalentValues(GlobalState& gs, Variables& vars);
// Step 4: whether any team, set or manual buff switch is on.
void computeAnyBuffOn(Variables& vars);
// Steps 6 to 10: Energy Recharge, HP, DEF, Elemental Mastery and ATK totals.
void computeBaseStats(const PassContext& pass);
// Step 11: crit, shield, healing and DMG bonuses.
void computeBonuses(const PassContext& pass);
// Step 5: the enemy DEF reduction.
void computeDefReduction(const PassContext& pass);
// Step 12: the damage multipliers of the eight element resistances.
void computeResistanceMultipliers(const PassContext& pass);
// Step 13: the talent multipliers of the current character.
void computeTalentMultipliers(const PassContext& pass);
// Step 14: reaction multipliers and damage.
void computeReactions(const PassContext& pass);
// Step 15: character specials and weapon-passive hits.
void computePrecomputedHits(const PassContext& pass);

}  // namespace buildcalc
