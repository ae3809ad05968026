// Alhaitham ("10000078"): his attacks are dendro while he has a mirror and physical without one;
// his skill and burst scale on ATK and Elemental Mastery, the mirror hits and the burst taking a
// bonus from his mastery, and the burst's whole damage counting two strikes per mirror. Dendro and
// physical hits cannot amplify, so no row has a variant.
#include <algorithm>

#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kAlhaitham = "10000078";

bool hasMirror(const V& v) {
    return v.alhaithammirrornum > 0;
}

// The mirror bonus m: a tenth of his Elemental Mastery, at most 100; always one entry.
std::vector<Bonus> mirrorBonus() {
    return {
        Bonus{[](const V& v) { return std::min(static_cast<double>(v.totalEM) * 0.1, 100.0); }}};
}

// A hit of the burst's ATK and EM terms with the mirror bonus.
std::vector<Section> fieldSections() {
    return {atk(&V::alhaithamParticularFieldATKDMG), em(&V::alhaithamParticularFieldEMDMG)};
}

// The burst's whole damage: four strikes, two more per mirror (up to three), of which the 1st,
// 4th, 7th and 10th take the reaction's bonus. Shown only for a count of 0 to 3.
SummedRow wholeFieldRow() {
    SummedRow row{
        .label = {key("Particular Field: Fetters of Phenomena whole DMG"), text(":")},
        .element = "dendro",
        .attack = AttackKind::burst,
        .when = [](const V& v) { return v.alhaithammirrornum >= 0 && v.alhaithammirrornum <= 3; }};
    for (std::int64_t strike = 0; strike < 10; ++strike) {
        row.hits.push_back(
            Hit{.sections = fieldSections(),
                .bonuses = mirrorBonus(),
                .ignoreReaction = strike % 3 != 0,
                .present = [strike](const V& v) { return strike < 4 + 2 * v.alhaithammirrornum; }});
    }
    return row;
}

}  // namespace

std::vector<CharacterBlock> alhaithamBlocks() {
    const ElementChoice mirror = elementWhen(hasMirror, "dendro", "physical");
    SingleHitRow charged = chargedAttackRow(mirror);
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG, "% ×2)");

    const SingleHitRow rush{
        .label = twoStatLabel("Universality: An Elaboration on Form Rush DMG",
                              &V::alhaithamRushATKDMG, "%ATK + ", &V::alhaithamRushEMDMG, "%EM)"),
        .sections = {atk(&V::alhaithamRushATKDMG), em(&V::alhaithamRushEMDMG)},
        .element = "dendro",
        .attack = AttackKind::skill};
    // One projection; the label counts the mirrors that fire it.
    SingleHitRow projection{
        .label = twoStatLabel("Mirror Projection DMG", &V::alhaithamMirrorProjectionATKDMG,
                              "%ATK + ", &V::alhaithamMirrorProjectionEMDMG, "%EM)×"),
        .sections = {atk(&V::alhaithamMirrorProjectionATKDMG),
                     em(&V::alhaithamMirrorProjectionEMDMG)},
        .bonuses = mirrorBonus(),
        .element = "dendro",
        .attack = AttackKind::skill,
        .when = hasMirror};
    projection.label.push_back(number(&V::alhaithammirrornum, NumberForm::whole));

    const SingleHitRow single{
        .label = twoStatLabel("Particular Field: Fetters of Phenomena Single Instance DMG",
                              &V::alhaithamParticularFieldATKDMG, "%ATK + ",
                              &V::alhaithamParticularFieldEMDMG, "%)"),
        .sections = fieldSections(),
        .bonuses = mirrorBonus(),
        .element = "dendro",
        .attack = AttackKind::burst};

    return {
        {kAlhaitham,
         CardSlot::normalAttack,
         {normalAttackTile(charged, Strikes{1, 1, 2, 1, 1}, mirror)}},
        {kAlhaitham, CardSlot::skill, {rush, projection}},
        {kAlhaitham, CardSlot::burst, {single, wholeFieldRow()}},
    };
}

}  // namespace skill_damage
