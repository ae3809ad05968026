// Step 11 of the calculation pass: crit rate and crit damage, shield strength, healing, the DMG
// bonus of each attack kind, the bonus for all damage, the DMG bonus of each element and the
// aimed-shot bonus of one bow. Reads the HP, ER and EM totals of the earlier steps.
//
// Each bonus is a start value plus a table of {condition, amount} rows added in table order.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/game/artifact.h"
#include "core/pass/ascension_tables.h"
#include "core/pass/pass_context.h"
#include "core/pass/stat_terms.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon.h"

namespace buildcalc {
namespace {

// What a term tests: the buffs and results so far in `v`, the refinement and the ids of weapon and
// character.
struct Facts {
    const PassContext& pass;
    Variables& v;
    std::int64_t r;
    std::string_view weaponId;     // a custom weapon's id matches no weapon term
    std::string_view characterId;  // v.currentcharacter

    bool weapon(std::string_view id) const { return weaponId == id; }
    bool character(std::string_view id) const { return characterId == id; }
};
using F = const Facts&;

// ------------------------------------------------------------------------------------------
// Crit rate and crit damage: the labelled term tables of stat_terms.h

void computeCrit(F f) {
    const GlobalState& gs = f.pass.gs;
    const std::string& id = gs.currentCharacter();

    f.v.clevelCRpercent = ascension_tables::critRate.at(id, gs.level());
    f.v.weaponCRpercent = f.pass.weaponStats.critical();
    const row_values::EvalContext context{f.v, gs};
    f.v.bonusCRpercent = stat_terms::sumTerms(
        f.v.weaponCRpercent + gs.getSumMainArtifactAttrValue(ArtifactAttr::crPercent) +
            gs.getSumArtifactAttrValue(ArtifactAttr::crPercent),
        stat_terms::critRateTerms(), context);
    // Not capped at 100 here: the damage formula clamps the rate where it uses it.
    f.v.totalCRpercent = f.v.clevelCRpercent + f.v.bonusCRpercent;
    f.v.catchburstCRpercent = stat_terms::sumTerms(0.0, stat_terms::burstCritRateTerms(), context);

    f.v.clevelCDpercent = ascension_tables::critDamage.at(id, gs.level());
    f.v.weaponCDpercent = f.pass.weaponStats.criticalDamage();
    f.v.bonusCDpercent = stat_terms::sumTerms(
        f.v.weaponCDpercent + gs.getSumMainArtifactAttrValue(ArtifactAttr::cdPercent) +
            gs.getSumArtifactAttrValue(ArtifactAttr::cdPercent),
        stat_terms::critDamageTerms(), context);
    f.v.totalCDpercent = f.v.clevelCDpercent + f.v.bonusCDpercent;
}

// ------------------------------------------------------------------------------------------
// Shield strength and healing

// The labelled terms of stat_terms.h, in their table order.
void computeShieldAndHealing(F f) {
    const GlobalState& gs = f.pass.gs;
    const row_values::EvalContext context{f.v, gs};
    f.v.shieldstrengthpercent =
        stat_terms::sumTerms(0.0, stat_terms::shieldStrengthTerms(), context);

    f.v.clevelhealingpercent = ascension_tables::healingBonus.at(gs.currentCharacter(), gs.level());
    // Healing bonus exists only as a main stat.
    f.v.healingbonuspercent = stat_terms::sumTerms(
        f.v.clevelhealingpercent + gs.getSumMainArtifactAttrValue(ArtifactAttr::healingBonus),
        stat_terms::healingBonusTerms(), context);
    f.v.incominghealingpercent =
        stat_terms::sumTerms(0.0, stat_terms::incomingHealingTerms(), context);
}

// ------------------------------------------------------------------------------------------
// The aimed-shot bonus of one bow

void computeAimedBonus(F f) {
    // The aimed shot gets the stacks the normal and charged bonus lacks to five, at most three.
    // Stacks above five (never offered by the editor) add nothing instead of a negative bonus.
    if (f.v.amos2On) {
        const std::int64_t steps = std::clamp<std::int64_t>(5 - f.v.amosstack, 0, 3);
        f.v.amosDMGpercent = static_cast<double>((2 * f.r + 6) * steps);
    } else {
        f.v.amosDMGpercent = 0.0;
    }
}

// ------------------------------------------------------------------------------------------
// DMG bonus by attack kind, for every hit and by element: the labelled terms of stat_terms.h

// Where a character or weapon part of an element's bonus comes from; no value keeps the part's
// last value (the level tables are empty, so those parts stay at their initial 0.0).
using PartSource = std::optional<double> (*)(F);

struct ElementBonus {
    stat_terms::DamageTotal total;
    ArtifactAttr goblet;  // the main stat that adds to this element
    double Variables::*characterPart;
    PartSource characterSource;
    double Variables::*weaponPart;
    PartSource weaponSource;
};

constexpr std::array<ElementBonus, 8> kElementBonuses{{
    {stat_terms::DamageTotal::physical, ArtifactAttr::physicalDmg,
     &Variables::clevelPhysicalDMGpercent,
     [](F f) { return Variables::cleveltoPhysicalDMGpercent.find(f.pass.gs.level()); },
     &Variables::weaponPhysicalDMGpercent,
     [](F f) -> std::optional<double> { return f.pass.weaponStats.physicalDamage(); }},
    {stat_terms::DamageTotal::pyro, ArtifactAttr::pyroDmg, &Variables::clevelPyroDMGpercent,
     [](F f) { return Variables::cleveltoPyroDMGpercent.find(f.pass.gs.level()); },
     &Variables::weaponPyroDMGpercent,
     [](F f) { return Variables::weapontoPyroDMGpercent.find(f.pass.weaponLv); }},
    {stat_terms::DamageTotal::hydro, ArtifactAttr::hydroDmg, &Variables::clevelHydroDMGpercent,
     [](F f) -> std::optional<double> {
         return ascension_tables::hydroDmg.at(f.pass.gs.currentCharacter(), f.pass.gs.level());
     },
     &Variables::weaponHydroDMGpercent,
     [](F f) { return Variables::weapontoHydroDMGpercent.find(f.pass.weaponLv); }},
    {stat_terms::DamageTotal::cryo, ArtifactAttr::cryoDmg, &Variables::clevelCryoDMGpercent,
     [](F f) { return Variables::cleveltoCryoDMGpercent.find(f.pass.gs.level()); },
     &Variables::weaponCryoDMGpercent,
     [](F f) -> std::optional<double> { return f.pass.weaponStats.iceDamage(); }},
    {stat_terms::DamageTotal::electro, ArtifactAttr::electroDmg,
     &Variables::clevelElectroDMGpercent,
     [](F f) { return Variables::cleveltoElectroDMGpercent.find(f.pass.gs.level()); },
     &Variables::weaponElectroDMGpercent,
     [](F f) { return Variables::weapontoElectroDMGpercent.find(f.pass.weaponLv); }},
    {stat_terms::DamageTotal::anemo, ArtifactAttr::anemoDmg, &Variables::clevelAnemoDMGpercent,
     [](F f) { return Variables::cleveltoAnemoDMGpercent.find(f.pass.gs.level()); },
     &Variables::weaponAnemoDMGpercent,
     [](F f) { return Variables::weapontoAnemoDMGpercent.find(f.pass.weaponLv); }},
    {stat_terms::DamageTotal::geo, ArtifactAttr::geoDmg, &Variables::clevelGeoDMGpercent,
     [](F f) -> std::optional<double> {
         return ascension_tables::geoDmg.at(f.pass.gs.currentCharacter(), f.pass.gs.level());
     },
     &Variables::weaponGeoDMGpercent,
     [](F f) { return Variables::weapontoGeoDMGpercent.find(f.pass.weaponLv); }},
    {stat_terms::DamageTotal::dendro, ArtifactAttr::dendroDmg, &Variables::clevelDendroDMGpercent,
     [](F f) -> std::optional<double> {
         return ascension_tables::dendroDmg.at(f.pass.gs.currentCharacter(), f.pass.gs.level());
     },
     &Variables::weaponDendroDMGpercent,
     [](F f) { return Variables::weapontoDendroDMGpercent.find(f.pass.weaponLv); }},
}};

// The results the totals go to, by stat_terms::DamageTotal.
constexpr std::array<double Variables::*, stat_terms::kDamageTotalCount> kDamageTotalResults{
    &Variables::normalatkDMGpercent,      &Variables::chargedatkDMGpercent,
    &Variables::plungeatkDMGpercent,      &Variables::physicalDMGpercent,
    &Variables::pyroDMGpercent,           &Variables::hydroDMGpercent,
    &Variables::cryoDMGpercent,           &Variables::electroDMGpercent,
    &Variables::anemoDMGpercent,          &Variables::geoDMGpercent,
    &Variables::dendroDMGpercent,         &Variables::elementalskillDMGpercent,
    &Variables::elementalburstDMGpercent, &Variables::allDMGpercent,
};

void computeDamageBonuses(F f) {
    // The attack kinds and the bonus for every hit start at 0, each element at the character's
    // and the weapon's share and the goblet.
    stat_terms::DamageTotals totals{};
    for (const ElementBonus& element : kElementBonuses) {
        if (const std::optional<double> part = element.characterSource(f)) {
            f.v.*element.characterPart = *part;
        }
        if (const std::optional<double> part = element.weaponSource(f)) {
            f.v.*element.weaponPart = *part;
        }
        totals[static_cast<std::size_t>(element.total)] =
            f.v.*element.characterPart + f.v.*element.weaponPart +
            f.pass.gs.getSumMainArtifactAttrValue(element.goblet);
    }
    stat_terms::addDamageTerms(totals, {f.v, f.pass.gs, &f.pass.character});
    for (std::size_t i = 0; i < totals.size(); ++i) f.v.*kDamageTotalResults[i] = totals[i];
}

}  // namespace

void computeBonuses(const PassContext& pass) {
    const Facts facts{pass, pass.vars, pass.r, pass.weapon.entity.id.get(),
                      pass.vars.currentcharacter};
    computeCrit(facts);
    computeShieldAndHealing(facts);
    computeDamageBonuses(facts);
    computeAimedBonus(facts);
}

}  // namespace buildcalc
