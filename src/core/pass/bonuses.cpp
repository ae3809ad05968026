// Step 11 of the calculation pass: crit rate and crit damage, shield strength, healing, the DMG
// bonus of each attack kind, the bonus for all damage, the aimed-shot bonus of one bow and the
// DMG bonus of each element. Reads the HP, ER and EM totals of the earlier steps.
//
// Each bonus is a start value plus a table of {condition, amount} rows added in table order.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/characters/character.h"
#include "core/game/artifact.h"
#include "core/game/constant_tables.h"
#include "core/game/element_type.h"
#include "core/game/weapon_type.h"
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

struct Term {
    bool (*applies)(F);
    double (*amount)(F);
};

// `start` plus the amount of every applying term, added one by one in table order.
double addTerms(double start, std::span<const Term> terms, F facts) {
    double sum = start;
    for (const Term& term : terms) {
        if (term.applies(facts)) sum += term.amount(facts);
    }
    return sum;
}

// Whether the current character fights with a bow or a catalyst. A character missing from the
// constant character facts (only a pasted record can select one) goes by its own record.
bool wieldsBowOrCatalyst(F f) {
    if (const CharacterInfo* info = findCharacterInfo(f.characterId)) {
        return info->wtype == "bow" || info->wtype == "catalyst";
    }
    const WeaponType type = f.pass.character.weaponType;
    return type == WeaponType::bow || type == WeaponType::catalyst;
}

// The current character's burst energy cost; 0 for a character missing from the constant
// character facts, so a buff scaled by it adds nothing rather than a guessed amount.
std::int64_t burstEnergy(F f) {
    const CharacterInfo* info = findCharacterInfo(f.characterId);
    return info == nullptr ? 0 : info->energy;
}

// ------------------------------------------------------------------------------------------
// Crit rate and crit damage: the labelled term tables of stat_terms.h

void computeCrit(F f) {
    const GlobalState& gs = f.pass.gs;
    const std::string& id = gs.currentCharacter();

    f.v.clevelCRpercent = ascension_tables::critRate.at(id, gs.level());
    f.v.weaponCRpercent = f.pass.weapon.getCritical(f.pass.weaponLv);
    const row_values::EvalContext context{f.v, gs};
    f.v.bonusCRpercent = stat_terms::sumTerms(
        f.v.weaponCRpercent + gs.getSumMainArtifactAttrValue(ArtifactAttr::crPercent) +
            gs.getSumArtifactAttrValue(ArtifactAttr::crPercent),
        stat_terms::critRateTerms(), context);
    // Not capped at 100 here: the damage formula clamps the rate where it uses it.
    f.v.totalCRpercent = f.v.clevelCRpercent + f.v.bonusCRpercent;
    f.v.catchburstCRpercent = stat_terms::sumTerms(0.0, stat_terms::burstCritRateTerms(), context);

    f.v.clevelCDpercent = ascension_tables::critDamage.at(id, gs.level());
    f.v.weaponCDpercent = f.pass.weapon.getCriticalDamage(f.pass.weaponLv);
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
// DMG bonus by attack kind

// What one row adds to each attack kind; a kind the row does not name gets 0.
struct AttackKindBonus {
    double normal = 0.0;
    double charged = 0.0;
    double plunge = 0.0;
    double skill = 0.0;
    double burst = 0.0;
};

struct AttackKindTerm {
    bool (*applies)(F);
    AttackKindBonus (*amounts)(F);
};

constexpr AttackKindTerm kAttackKindTerms[] = {
    {[](F f) { return f.v.amos1On; },
     [](F f) {
         const double v = 3 * f.r + 9;
         return AttackKindBonus{.normal = v, .charged = v};
     }},
    {[](F f) { return f.v.amos2On; },
     [](F f) {
         const double v = (2 * f.r + 6) * f.v.amosstack;
         return AttackKindBonus{.normal = v, .charged = v};
     }},
    {[](F f) { return f.v.rustOn; },
     [](F f) {
         const double normal = 10 * f.r + 30;
         return AttackKindBonus{.normal = normal, .charged = -10.0};
     }},
    {[](F f) { return f.v.reminiscenceofshime4On; },
     [](F) { return AttackKindBonus{.normal = 50.0, .charged = 50.0, .plunge = 50.0}; }},
    {[](F f) { return f.v.desert4On; },
     [](F) { return AttackKindBonus{.normal = 40.0, .charged = 40.0, .plunge = 40.0}; }},
    {[](F f) { return f.character("10000002") && f.v.ayakaamatsumiOn; },
     [](F) { return AttackKindBonus{.normal = 30.0, .charged = 30.0}; }},
    {[](F f) { return f.character("10000002") && f.v.ayakac6On; },
     [](F) { return AttackKindBonus{.charged = 298.0}; }},
    // The set's attack bonus is for melee weapons only.
    {[](F f) { return f.v.gladiator4On && !wieldsBowOrCatalyst(f); },
     [](F) { return AttackKindBonus{.normal = 35.0}; }},
    {[](F f) { return f.v.troupe4On; }, [](F) { return AttackKindBonus{.charged = 35.0}; }},
    {[](F f) { return f.v.thunderingpulse2On; },
     [](F f) {
         const std::int64_t stack = f.v.thunderingpulsestack;
         const double v = stack == 1 ? 3 * f.r + 9 : stack == 2 ? 6 * f.r + 18 : 10 * f.r + 30;
         return AttackKindBonus{.normal = v};
     }},
    {[](F f) { return f.v.theblackswordOn; },
     [](F f) {
         const double v = 5 * f.r + 15;
         return AttackKindBonus{.normal = v, .charged = v};
     }},
    {[](F f) { return f.v.shenheeholdOn; },
     [](F) { return AttackKindBonus{.normal = 15.0, .charged = 15.0, .plunge = 15.0}; }},
    {[](F f) { return f.v.shenheepressOn; },
     [](F) { return AttackKindBonus{.skill = 15.0, .burst = 15.0}; }},
    {[](F f) { return f.v.yunjinc2On; }, [](F) { return AttackKindBonus{.normal = 15.0}; }},
    {[](F f) { return f.v.bolide4On; },
     [](F) { return AttackKindBonus{.normal = 40.0, .charged = 40.0}; }},
    {[](F f) { return f.v.heartofdepth4On; },
     [](F) { return AttackKindBonus{.normal = 30.0, .charged = 30.0}; }},
    {[](F f) { return f.character("10000026") && f.v.xiaobaneofallevilOn; },
     [](F f) {
         const double v = f.v.xiaoBaneofAllEvilDMGBonus;
         return AttackKindBonus{.normal = v, .charged = v, .plunge = v};
     }},
    {[](F f) { return f.weapon("15414"); },
     [](F f) {
         const bool on = f.v.hamayumiOn;
         const double normal = on ? 8 * f.r + 24 : 4 * f.r + 12;
         const double charged = on ? 6 * f.r + 18 : 3 * f.r + 9;
         return AttackKindBonus{.normal = normal, .charged = charged};
     }},
    {[](F f) { return f.weapon("13301"); },
     [](F f) {
         const double v = 6 * f.r + 18;
         return AttackKindBonus{.normal = v};
     }},
    {[](F f) { return f.weapon("11510"); },
     [](F f) {
         const double v = (5 * f.r + 15) * f.v.haranstack;
         return AttackKindBonus{.normal = v};
     }},
    {[](F f) { return f.character("10000066") && f.v.ayatosuiyuuOn; },
     [](F f) { return AttackKindBonus{.normal = f.v.ayatoSuiyuuNormalATKDMGBonus}; }},
    {[](F f) { return f.v.freedomswornbuffOn; },
     [](F f) {
         const double v = 4 * f.v.freedomswornref + 12;
         return AttackKindBonus{.normal = v, .charged = v, .plunge = v};
     }},
    {[](F f) { return f.character("10000069"); },
     [](F f) {
         const double v = std::min(f.v.totalEM * 0.06, 60.0);
         return AttackKindBonus{.charged = v, .burst = v};
     }},
    {[](F f) { return f.weapon("15304"); },
     [](F f) {
         const double v = 6 * f.r + 30;
         return AttackKindBonus{.normal = v, .charged = v};
     }},
    {[](F f) { return f.weapon("14512"); },
     [](F f) { return AttackKindBonus{.normal = (3.6 + 1.2 * f.r) * f.v.tulaytullahstack}; }},
    {[](F f) { return f.character("10000034") && f.v.noellec2On; },
     [](F) { return AttackKindBonus{.charged = 15.0}; }},
    {[](F f) { return f.v.marechaussee2On; },
     [](F) { return AttackKindBonus{.normal = 15.0, .charged = 15.0}; }},
    {[](F f) { return f.weapon("15512"); },
     [](F f) {
         const double v = 4 * f.r + 12;
         return AttackKindBonus{.charged = v};
     }},
    {[](F f) { return f.character("10000058"); },
     [](F f) { return AttackKindBonus{.skill = f.v.totalEM * 0.15}; }},
    {[](F f) { return f.weapon("15507"); },
     [](F f) {
         const double v = 3 * f.r + 9;
         return AttackKindBonus{.skill = v, .burst = v};
     }},
    {[](F f) { return f.character("10000026"); },
     [](F f) {
         const double v = f.v.xiaodissolutioneonDMGpercent;
         return AttackKindBonus{.skill = v};
     }},
    {[](F f) { return f.weapon("14509"); },
     [](F f) {
         const double v = (3 * f.r + 9) * f.v.kagurastack;
         return AttackKindBonus{.skill = v};
     }},
    {[](F f) { return f.weapon("15402"); },
     [](F f) {
         const double v = 6 * f.r + 18;
         return AttackKindBonus{.skill = v, .burst = v};
     }},
    {[](F f) { return f.v.glow4On; },
     [](F f) {
         const double v = 8 * f.v.glowstack + 10;
         return AttackKindBonus{.skill = v, .burst = v};
     }},
    {[](F f) { return f.v.golden2On; }, [](F) { return AttackKindBonus{.skill = 20.0}; }},
    {[](F f) { return f.v.golden4On; }, [](F) { return AttackKindBonus{.skill = 25.0}; }},
    {[](F f) { return f.v.golden4On && f.v.golden4offfieldOn; },
     [](F) { return AttackKindBonus{.skill = 25.0}; }},
    {[](F f) { return f.v.royal2On; }, [](F) { return AttackKindBonus{.burst = 20.0}; }},
    {[](F f) { return f.v.tsuba4On; },
     [](F f) { return AttackKindBonus{.burst = std::min(f.v.totalERpercent / 4, 75.0)}; }},
    {[](F f) { return f.weapon("13415"); },
     [](F f) {
         const double v = 4 * f.r + 12;
         return AttackKindBonus{.burst = v};
     }},
    {[](F f) { return f.character("10000052"); },
     [](F f) { return AttackKindBonus{.burst = 90 * f.v.raidentranscendencebuff}; }},
    // The supporting character's buff does not stack with her own passive while she is current.
    {[](F f) { return f.v.raideneOn && !f.character("10000052"); },
     [](F f) {
         const double ratio = Variables::raidenelvtoratio.nearest(f.v.raidenelv);
         return AttackKindBonus{.burst = static_cast<double>(burstEnergy(f)) * ratio};
     }},
    {[](F f) { return f.weapon("12412"); },
     [](F f) {
         const double v = 3 * f.r + 9;
         return AttackKindBonus{.burst = v};
     }},
};

void computeAttackKindBonuses(F f) {
    AttackKindBonus sum;
    for (const AttackKindTerm& term : kAttackKindTerms) {
        if (!term.applies(f)) continue;
        const AttackKindBonus add = term.amounts(f);
        sum.normal += add.normal;
        sum.charged += add.charged;
        sum.plunge += add.plunge;
        sum.skill += add.skill;
        sum.burst += add.burst;
    }
    f.v.normalatkDMGpercent = sum.normal;
    f.v.chargedatkDMGpercent = sum.charged;
    f.v.plungeatkDMGpercent = sum.plunge;
    f.v.elementalskillDMGpercent = sum.skill;
    f.v.elementalburstDMGpercent = sum.burst;
}

// ------------------------------------------------------------------------------------------
// DMG bonus for every attack, and the aimed-shot bonus

constexpr Term kAllDamageTerms[] = {
    {[](F f) { return f.v.monaqOn; },
     [](F f) -> double { return Variables::monaqlvtoratio.nearest(f.v.monaqlv); }},
    {[](F f) { return f.v.thundersoother4On; }, [](F) { return 35.0; }},
    {[](F f) { return f.v.manualDMGpercentOn; },
     [](F f) -> double { return f.v.manualDMGpercent; }},
    {[](F f) { return f.weapon("14502"); },
     [](F f) -> double { return (2 * f.r + 6) * f.v.lostprayerstack; }},
    {[](F f) { return f.weapon("12409"); },
     [](F f) -> double { return (f.r + 5) * f.v.serpentstack; }},
    {[](F f) { return f.v.primordialjadewingedspearmaxOn; },
     [](F f) -> double { return 3 * f.r + 9; }},
    {[](F f) { return f.v.dragonsbaneOn; }, [](F f) -> double { return 4 * f.r + 16; }},
    {[](F f) { return f.weapon("12501"); }, [](F f) -> double { return 2 * f.r + 6; }},
    {[](F f) { return f.weapon("14501"); }, [](F f) -> double { return 3 * f.r + 9; }},
    {[](F f) { return f.v.geo2On; }, [](F) { return 15.0; }},
    {[](F f) { return f.character("10000026") && f.v.xiaobaneofallevilOn; },
     [](F f) -> double { return f.v.xiaoconquerorDMGpercent; }},
    {[](F f) { return f.weapon("14509") && f.v.kagurastack == 3; },
     [](F f) -> double { return 3 * f.r + 9; }},
    {[](F f) { return f.weapon("14402") && f.v.widsithsong == 2; },
     [](F f) -> double { return 12 * f.r + 36; }},
    {[](F f) { return f.weapon("15508"); }, [](F f) -> double { return 5 * f.r + 15; }},
    {[](F f) { return f.character("10000060") && f.v.yelanadaptwitheaseOn; },
     [](F f) { return f.v.yelanadaptDMGpercent; }},
    {[](F f) { return f.weapon("11503"); }, [](F f) { return 7.5 + 2.5 * f.r; }},
    {[](F f) { return f.weapon("11407"); },
     [](F f) { return (4.5 + 1.5 * f.r) * f.v.ironstingstack; }},
    {[](F f) { return f.weapon("14511"); },
     [](F f) -> double { return (4 * f.r + 6) * (4 - f.v.atfdnum); }},
    {[](F f) { return f.v.magicguideOn; }, [](F f) -> double { return 3 * f.r + 9; }},
    {[](F f) { return f.weapon("11405"); }, [](F f) -> double { return 4 * f.r + 16; }},
    {[](F f) { return f.weapon("14505"); },
     [](F f) {
         const double cap = 8 * f.r + 4;
         return std::min(f.v.totalhp / 1000 * (0.1 + 0.2 * f.r), cap);
     }},
};

void computeAllAndAimedBonuses(F f) {
    f.v.allDMGpercent = addTerms(0.0, kAllDamageTerms, f);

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
// DMG bonus by element

// Where a character or weapon part of an element's bonus comes from; no value keeps the part's
// last value (the level tables are empty, so those parts stay at their initial 0.0).
using PartSource = std::optional<double> (*)(F);

struct ElementBonus {
    ElementType element;
    ArtifactAttr goblet;  // the main stat that adds to this element
    double Variables::*characterPart;
    PartSource characterSource;
    double Variables::*weaponPart;
    PartSource weaponSource;
    double Variables::*total;
};

constexpr std::array<ElementBonus, 8> kElementBonuses{{
    {ElementType::physical, ArtifactAttr::physicalDmg, &Variables::clevelPhysicalDMGpercent,
     [](F f) { return Variables::cleveltoPhysicalDMGpercent.find(f.pass.gs.level()); },
     &Variables::weaponPhysicalDMGpercent,
     [](F f) -> std::optional<double> { return f.pass.weapon.getPhysicalDamage(f.pass.weaponLv); },
     &Variables::physicalDMGpercent},
    {ElementType::fire, ArtifactAttr::pyroDmg, &Variables::clevelPyroDMGpercent,
     [](F f) { return Variables::cleveltoPyroDMGpercent.find(f.pass.gs.level()); },
     &Variables::weaponPyroDMGpercent,
     [](F f) { return Variables::weapontoPyroDMGpercent.find(f.pass.weaponLv); },
     &Variables::pyroDMGpercent},
    {ElementType::water, ArtifactAttr::hydroDmg, &Variables::clevelHydroDMGpercent,
     [](F f) -> std::optional<double> {
         return ascension_tables::hydroDmg.at(f.pass.gs.currentCharacter(), f.pass.gs.level());
     },
     &Variables::weaponHydroDMGpercent,
     [](F f) { return Variables::weapontoHydroDMGpercent.find(f.pass.weaponLv); },
     &Variables::hydroDMGpercent},
    {ElementType::ice, ArtifactAttr::cryoDmg, &Variables::clevelCryoDMGpercent,
     [](F f) { return Variables::cleveltoCryoDMGpercent.find(f.pass.gs.level()); },
     &Variables::weaponCryoDMGpercent,
     [](F f) -> std::optional<double> { return f.pass.weapon.getIceDamage(f.pass.weaponLv); },
     &Variables::cryoDMGpercent},
    {ElementType::electric, ArtifactAttr::electroDmg, &Variables::clevelElectroDMGpercent,
     [](F f) { return Variables::cleveltoElectroDMGpercent.find(f.pass.gs.level()); },
     &Variables::weaponElectroDMGpercent,
     [](F f) { return Variables::weapontoElectroDMGpercent.find(f.pass.weaponLv); },
     &Variables::electroDMGpercent},
    {ElementType::wind, ArtifactAttr::anemoDmg, &Variables::clevelAnemoDMGpercent,
     [](F f) { return Variables::cleveltoAnemoDMGpercent.find(f.pass.gs.level()); },
     &Variables::weaponAnemoDMGpercent,
     [](F f) { return Variables::weapontoAnemoDMGpercent.find(f.pass.weaponLv); },
     &Variables::anemoDMGpercent},
    {ElementType::rock, ArtifactAttr::geoDmg, &Variables::clevelGeoDMGpercent,
     [](F f) -> std::optional<double> {
         return ascension_tables::geoDmg.at(f.pass.gs.currentCharacter(), f.pass.gs.level());
     },
     &Variables::weaponGeoDMGpercent,
     [](F f) { return Variables::weapontoGeoDMGpercent.find(f.pass.weaponLv); },
     &Variables::geoDMGpercent},
    {ElementType::grass, ArtifactAttr::dendroDmg, &Variables::clevelDendroDMGpercent,
     [](F f) -> std::optional<double> {
         return ascension_tables::dendroDmg.at(f.pass.gs.currentCharacter(), f.pass.gs.level());
     },
     &Variables::weaponDendroDMGpercent,
     [](F f) { return Variables::weapontoDendroDMGpercent.find(f.pass.weaponLv); },
     &Variables::dendroDMGpercent},
}};

// A term of the bonus of every element except Physical; it may depend on the element.
struct EveryElementTerm {
    bool (*applies)(F, ElementType);
    double (*amount)(F);
};

constexpr bool isPyroHydroCryoOrElectro(ElementType e) {
    return e == ElementType::fire || e == ElementType::water || e == ElementType::ice ||
           e == ElementType::electric;
}

constexpr EveryElementTerm kEveryElementTerms[] = {
    {[](F f, ElementType) { return f.v.mistsplitterreforged1On; },
     [](F f) -> double { return 3 * f.r + 9; }},
    {[](F f, ElementType) { return f.weapon("11510"); }, [](F f) -> double { return 3 * f.r + 9; }},
    // The emblem stacks raise only the wielder's own element.
    {[](F f, ElementType e) {
         return f.v.mistsplitterreforged2On && f.pass.character.elementType == e;
     },
     [](F f) -> double {
         const std::int64_t stack = f.v.mistsplitterreforgedstack;
         return stack == 1 ? 2 * f.r + 6 : stack == 2 ? 4 * f.r + 12 : 7 * f.r + 21;
     }},
    {[](F f, ElementType) { return f.weapon("15511"); }, [](F f) -> double { return 3 * f.r + 9; }},
    // Swirl can only carry these four elements.
    {[](F f, ElementType e) { return f.v.kazuhatOn && isPyroHydroCryoOrElectro(e); },
     [](F f) { return f.v.kazuhaem * 0.04; }},
};

struct OneElementTerm {
    ElementType element;
    bool (*applies)(F);
    double (*amount)(F);
};

constexpr OneElementTerm kOneElementTerms[] = {
    {ElementType::physical, [](F f) { return f.v.pale2On; },
     [](F f) { return f.v.pale4On && f.v.palestack == 2 ? 50.0 : 25.0; }},
    {ElementType::physical, [](F f) { return f.character("10000051") && f.v.eulac1On; },
     [](F) { return 30.0; }},
    {ElementType::physical, [](F f) { return f.v.blood2On; }, [](F) { return 25.0; }},
    {ElementType::physical, [](F f) { return f.v.mikasOn; },
     [](F f) -> double { return 10 * f.v.mikascount; }},

    {ElementType::fire, [](F f) { return f.character("10000049"); },
     [](F f) -> double { return 2 * f.v.yoimiyatricksstack; }},
    {ElementType::fire, [](F f) { return f.character("10000049") && f.v.yoimiyabonfiresOn; },
     [](F) { return 25.0; }},
    {ElementType::fire, [](F f) { return f.v.witch2On; },
     [](F f) { return 15.0 + (f.v.witch4On ? 7.5 * f.v.witchstack : 0.0); }},
    {ElementType::fire, [](F f) { return f.character("10000046") && f.v.lowhpOn; },
     [](F) { return 33.0; }},
    {ElementType::fire, [](F f) { return f.character("10000023") && f.v.xianglingc6On; },
     [](F) { return 15.0; }},

    {ElementType::water, [](F f) { return f.v.heartofdepth2On; }, [](F) { return 15.0; }},
    {ElementType::water, [](F f) { return f.v.nymph2On; }, [](F) { return 15.0; }},
    {ElementType::water, [](F f) { return f.v.nymph4On; },
     [](F f) {
         switch (f.v.nymphstack) {
             case 1:
                 return 4.0;
             case 2:
                 return 9.0;
             case 3:
                 return 15.0;
             default:
                 return 0.0;
         }
     }},
    {ElementType::water, [](F f) { return f.character("10000025") && f.v.xingqiuraindropsOn; },
     [](F) { return 20.0; }},
    {ElementType::water, [](F f) { return f.character("10000054") && f.v.kokomic6On; },
     [](F) { return 40.0; }},

    {ElementType::ice, [](F f) { return f.v.blizzard2On; }, [](F) { return 15.0; }},
    {ElementType::ice, [](F f) { return f.character("10000037") && f.v.ganyuharmonyOn; },
     [](F) { return 20.0; }},
    {ElementType::ice, [](F f) { return f.character("10000002") && f.v.ayakakantenOn; },
     [](F) { return 18.0; }},
    {ElementType::ice, [](F f) { return f.v.shenheqOn; }, [](F) { return 15.0; }},

    {ElementType::electric, [](F f) { return f.v.thunderbird2On; }, [](F) { return 15.0; }},
    {ElementType::electric, [](F f) { return f.character("10000052"); },
     [](F f) { return (f.v.totalERpercent - 100) * 0.4; }},
    {ElementType::electric, [](F f) { return f.v.yaec4On && f.character("10000058"); },
     [](F) { return 20.0; }},
    {ElementType::electric, [](F f) { return f.character("10000071") && f.v.cynoc2On; },
     [](F f) -> double { return 10 * f.v.cynoc2stack; }},
    {ElementType::electric, [](F f) { return f.character("10000042") && f.v.keqingc6On; },
     [](F f) -> double { return 6 * f.v.keqingc6stack; }},

    {ElementType::wind, [](F f) { return f.v.viridescent2On; }, [](F) { return 15.0; }},
    {ElementType::wind, [](F f) { return f.v.desert2On; }, [](F) { return 15.0; }},
    {ElementType::wind, [](F f) { return f.v.faruzanqOn; },
     [](F f) { return Variables::faruzanqlvtoratio.nearest(f.v.faruzanqlv).toDouble(); }},

    {ElementType::rock, [](F f) { return f.v.husk4On; },
     [](F f) -> double { return 6 * f.v.huskstack; }},
    {ElementType::rock, [](F f) { return f.v.goroue3On; }, [](F) { return 15.0; }},
    {ElementType::rock, [](F f) { return f.v.archaic2On; }, [](F) { return 15.0; }},

    {ElementType::grass, [](F f) { return f.v.deepwood2On; }, [](F) { return 15.0; }},
    {ElementType::grass, [](F f) { return f.v.tighnaric2On; }, [](F) { return 20.0; }},
    {ElementType::grass, [](F f) { return f.character("10000078") && f.v.alhaithamc4On; },
     [](F f) -> double { return 10 * f.v.alhaithamc4stack; }},
    {ElementType::grass, [](F f) { return f.character("10000082") && f.v.baizhufivefortunes2On; },
     [](F) { return 25.0; }},
};

void computeElementBonuses(F f) {
    for (const ElementBonus& element : kElementBonuses) {
        if (const std::optional<double> part = element.characterSource(f)) {
            f.v.*element.characterPart = *part;
        }
        if (const std::optional<double> part = element.weaponSource(f)) {
            f.v.*element.weaponPart = *part;
        }
        double total = f.v.*element.characterPart + f.v.*element.weaponPart +
                       f.pass.gs.getSumMainArtifactAttrValue(element.goblet);
        if (element.element != ElementType::physical) {
            for (const EveryElementTerm& term : kEveryElementTerms) {
                if (term.applies(f, element.element)) total += term.amount(f);
            }
        }
        for (const OneElementTerm& term : kOneElementTerms) {
            if (term.element == element.element && term.applies(f)) total += term.amount(f);
        }
        f.v.*element.total = total;
    }
}

}  // namespace

void computeBonuses(const PassContext& pass) {
    const Facts facts{pass, pass.vars, pass.r, pass.weapon.entity.id.get(),
                      pass.vars.currentcharacter};
    computeCrit(facts);
    computeShieldAndHealing(facts);
    computeAttackKindBonuses(facts);
    computeAllAndAimedBonuses(facts);
    computeElementBonuses(facts);
}

}  // namespace buildcalc
