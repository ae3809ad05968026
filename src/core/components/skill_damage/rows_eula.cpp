// Eula ("10000051"): her physical attack string, the skill's cryo hits and Roiling Rime, and the
// burst's Glacial Illumination and Lightfall Sword, the latter growing with its stacks. Roiling
// Rime and Lightfall Sword take an extra 25 % DMG under her fourth constellation.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kEula = "10000051";

// A physical burst hit of `ratio` % of ATK labelled with the ratio's rounded text. Its bonus list
// always holds one entry: 25 under the fourth constellation, else 0.
SingleHitRow lightfallHit(std::string translationKey, const Value& ratio) {
    SingleHitRow row = atkHit(translationKey, ratio, "physical", AttackKind::burst);
    row.label = roundedLabel(std::move(translationKey), ratio);
    row.bonuses = {Bonus{valueWhile(&V::eulac4On, 25)}};
    return row;
}

}  // namespace

std::vector<CharacterBlock> eulaBlocks() {
    // The 3-Hit and 5-Hit strike twice.
    const Strikes strikes{1, 1, 2, 1, 2};
    const std::vector<Row> charged{
        atkHit("Charged Attack Spinning Damage", &V::natkChargedAttackCyclicDMG, "physical",
               AttackKind::charged),
        atkHit("Charged Attack Final Damage", &V::natkChargedAttackFinalDMG, "physical",
               AttackKind::charged),
    };

    Tile icetide{
        .title = {atkHit("IceTide Vortex(press)", &V::eulaIcetideVortexPressDMG, "cryo",
                         AttackKind::skill)},
        .children = {
            atkHit("IceTide Vortex(hold)", &V::eulaIcetideVortexHoldDMG, "cryo", AttackKind::skill),
            atkHit("Icewhirl Brand", &V::eulaIcewhirlBrandDMG, "cryo", AttackKind::skill)}};
    // Roiling Rime strikes for half of Lightfall Sword's base ratio.
    const Value roilingRime = [](const V& v) { return v.eulaLightfallSwordBaseDMG / 2; };

    // Glacial Illumination's damage uses half its talent value while the label shows the whole
    // value, as the program always has.
    SingleHitRow glacial =
        atkHit("Glacial Illumination", &V::eulaGlacialIlluminationDMG, "cryo", AttackKind::burst);
    glacial.sections = {atk([](const V& v) { return v.eulaGlacialIlluminationDMG / 2; })};
    const Value lightfall = [](const V& v) {
        return v.eulaLightfallSwordBaseDMG +
               v.eulaLightfallSwordPerStackDMG * static_cast<double>(v.eulaglacialstack);
    };

    return {
        {kEula,
         CardSlot::normalAttack,
         {normalAttackTile(perLoopRow(strikes, "physical"), strikes, "physical", charged)}},
        {kEula, CardSlot::skill, {icetide, lightfallHit("Roiling Rime", roilingRime)}},
        {kEula, CardSlot::burst, {glacial, lightfallHit("Lightfall Sword", lightfall)}},
    };
}

}  // namespace skill_damage
