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
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon.h"

namespace buildcalc {
namespace {

// What a term tests besides `variables`: the refinement and the ids of weapon and character.
struct Facts {
    const PassContext& pass;
    std::int64_t r;
    std::string_view weaponId;     // a custom weapon's id matches no weapon term
    std::string_view characterId;  // variables.currentcharacter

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
// Crit rate and crit damage

constexpr Term kCritRateTerms[] = {
    {[](F f) { return f.character("10000037") && variables.ganyuundividedheartOn; },
     [](F) { return 20.0; }},
    {[](F) { return variables.skywardblade1On; }, [](F f) -> double { return f.r + 3; }},
    {[](F) { return variables.skywardspine1On; }, [](F f) -> double { return 2 * f.r + 6; }},
    {[](F) { return variables.blizzard4cryoOn; }, [](F) { return 20.0; }},
    {[](F) { return variables.blizzard4frozenOn; }, [](F) { return 20.0; }},
    {[](F) { return variables.cryo2On; }, [](F) { return 15.0; }},
    {[](F) { return variables.manualCRpercentOn; },
     [](F) -> double { return variables.manualCRpercent; }},
    // The constellation switch counts whoever is current.
    {[](F) { return variables.hutaoc6On; }, [](F) { return 100.0; }},
    {[](F f) { return f.weapon("11302"); }, [](F f) { return 10.5 + 3.5 * f.r; }},
    // This character cannot land crits at all; the total may go negative.
    {[](F f) { return f.character("10000054"); }, [](F) { return -100.0; }},
    {[](F f) { return f.character("10000070") && variables.nilouc6On; },
     [](F) { return std::min(variables.totalhp * 0.0006, 30.0); }},
    {[](F f) { return f.character("10000042") && variables.keqingaristocraticdignityOn; },
     [](F) { return 15.0; }},
    {[](F f) { return f.character("10000075") && variables.wanderercryoOn; },
     [](F) { return 20.0; }},
    {[](F f) { return f.weapon("11512"); }, [](F f) -> double { return f.r + 3; }},
    {[](F f) { return f.character("10000078") && variables.alhaithamc6On; },
     [](F) { return 10.0; }},
    {[](F) { return variables.marechaussee4On; },
     [](F) -> double { return 12 * variables.marechausseestack; }},
};

constexpr Term kCritDamageTerms[] = {
    {[](F) { return variables.skywardharpOn; }, [](F f) -> double { return 5 * f.r + 15; }},
    {[](F) { return variables.kujouc6On; }, [](F) { return 60.0; }},
    {[](F) { return variables.gorouc6On && variables.goroue1On; }, [](F) { return 10.0; }},
    {[](F) { return variables.gorouc6On && variables.goroue3On; }, [](F) { return 30.0; }},
    {[](F) { return variables.faruzanc6On; }, [](F) { return 40.0; }},
    {[](F f) { return f.character("10000070") && variables.nilouc6On; },
     [](F) { return std::min(variables.totalhp * 0.0012, 60.0); }},
    {[](F) { return variables.manualCDpercentOn; },
     [](F) -> double { return variables.manualCDpercent; }},
    {[](F f) { return f.character("10000078") && variables.alhaithamc6On; },
     [](F) { return 70.0; }},
    {[](F f) { return f.character("10000084") && variables.lyneyc2On; },
     [](F) -> double { return 20 * variables.lyneyc2stack; }},
};

void computeCrit(F f) {
    const GlobalState& gs = f.pass.gs;
    const std::string& id = gs.currentCharacter();

    variables.clevelCRpercent = ascension_tables::critRate.at(id, gs.level());
    variables.weaponCRpercent = f.pass.weapon.getCritical(f.pass.weaponLv);
    variables.bonusCRpercent = addTerms(
        variables.weaponCRpercent + gs.getSumMainArtifactAttrValue(ArtifactAttr::crPercent) +
            gs.getSumArtifactAttrValue(ArtifactAttr::crPercent),
        kCritRateTerms, f);
    // Not capped at 100 here: the damage formula clamps the rate where it uses it.
    variables.totalCRpercent = variables.clevelCRpercent + variables.bonusCRpercent;
    variables.catchburstCRpercent = f.weapon("13415") ? 4.5 + 1.5 * f.r : 0.0;

    variables.clevelCDpercent = ascension_tables::critDamage.at(id, gs.level());
    variables.weaponCDpercent = f.pass.weapon.getCriticalDamage(f.pass.weaponLv);
    variables.bonusCDpercent = addTerms(
        variables.weaponCDpercent + gs.getSumMainArtifactAttrValue(ArtifactAttr::cdPercent) +
            gs.getSumArtifactAttrValue(ArtifactAttr::cdPercent),
        kCritDamageTerms, f);
    variables.totalCDpercent = variables.clevelCDpercent + variables.bonusCDpercent;
}

// ------------------------------------------------------------------------------------------
// Shield strength and healing

constexpr Term kShieldStrengthTerms[] = {
    {[](F) { return variables.geo2On; }, [](F) { return 15.0; }},
    {[](F) { return variables.tenacity4On; }, [](F) { return 30.0; }},
    {[](F) { return variables.bolide2On; }, [](F) { return 35.0; }},
    {[](F f) { return f.weapon("13504"); }, [](F f) -> double { return 5 * f.r + 15; }},
    {[](F f) { return f.character("10000030") && variables.zhonglieOn; },
     [](F) -> double { return 5 * variables.zhongliresonantwavesstack; }},
};

constexpr Term kHealingBonusTerms[] = {
    {[](F f) { return f.character("10000054"); }, [](F) { return 25.0; }},
    {[](F) { return variables.oceanhued2On; }, [](F) { return 15.0; }},
    {[](F f) { return f.weapon("14506"); }, [](F f) { return 7.5 + 2.5 * f.r; }},
    {[](F) { return variables.maiden2On; }, [](F) { return 15.0; }},
    {[](F f) { return f.character("10000082") && variables.baizhufivefortunes1On; },
     [](F) { return 20.0; }},
};

void computeShieldAndHealing(F f) {
    const GlobalState& gs = f.pass.gs;
    variables.shieldstrengthpercent = addTerms(0.0, kShieldStrengthTerms, f);

    variables.clevelhealingpercent =
        ascension_tables::healingBonus.at(gs.currentCharacter(), gs.level());
    // Healing bonus exists only as a main stat.
    variables.healingbonuspercent = addTerms(
        variables.clevelhealingpercent + gs.getSumMainArtifactAttrValue(ArtifactAttr::healingBonus),
        kHealingBonusTerms, f);
    variables.incominghealingpercent = variables.maiden4On ? 20.0 : 0.0;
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
    {[](F) { return variables.amos1On; },
     [](F f) {
         const double v = 3 * f.r + 9;
         return AttackKindBonus{.normal = v, .charged = v};
     }},
    {[](F) { return variables.amos2On; },
     [](F f) {
         const double v = (2 * f.r + 6) * variables.amosstack;
         return AttackKindBonus{.normal = v, .charged = v};
     }},
    {[](F) { return variables.rustOn; },
     [](F f) {
         const double normal = 10 * f.r + 30;
         return AttackKindBonus{.normal = normal, .charged = -10.0};
     }},
    {[](F) { return variables.reminiscenceofshime4On; },
     [](F) { return AttackKindBonus{.normal = 50.0, .charged = 50.0, .plunge = 50.0}; }},
    {[](F) { return variables.desert4On; },
     [](F) { return AttackKindBonus{.normal = 40.0, .charged = 40.0, .plunge = 40.0}; }},
    {[](F f) { return f.character("10000002") && variables.ayakaamatsumiOn; },
     [](F) { return AttackKindBonus{.normal = 30.0, .charged = 30.0}; }},
    {[](F f) { return f.character("10000002") && variables.ayakac6On; },
     [](F) { return AttackKindBonus{.charged = 298.0}; }},
    // The set's attack bonus is for melee weapons only.
    {[](F f) { return variables.gladiator4On && !wieldsBowOrCatalyst(f); },
     [](F) { return AttackKindBonus{.normal = 35.0}; }},
    {[](F) { return variables.troupe4On; }, [](F) { return AttackKindBonus{.charged = 35.0}; }},
    {[](F) { return variables.thunderingpulse2On; },
     [](F f) {
         const std::int64_t stack = variables.thunderingpulsestack;
         const double v = stack == 1 ? 3 * f.r + 9 : stack == 2 ? 6 * f.r + 18 : 10 * f.r + 30;
         return AttackKindBonus{.normal = v};
     }},
    {[](F) { return variables.theblackswordOn; },
     [](F f) {
         const double v = 5 * f.r + 15;
         return AttackKindBonus{.normal = v, .charged = v};
     }},
    {[](F) { return variables.shenheeholdOn; },
     [](F) { return AttackKindBonus{.normal = 15.0, .charged = 15.0, .plunge = 15.0}; }},
    {[](F) { return variables.shenheepressOn; },
     [](F) { return AttackKindBonus{.skill = 15.0, .burst = 15.0}; }},
    {[](F) { return variables.yunjinc2On; }, [](F) { return AttackKindBonus{.normal = 15.0}; }},
    {[](F) { return variables.bolide4On; },
     [](F) { return AttackKindBonus{.normal = 40.0, .charged = 40.0}; }},
    {[](F) { return variables.heartofdepth4On; },
     [](F) { return AttackKindBonus{.normal = 30.0, .charged = 30.0}; }},
    {[](F f) { return f.character("10000026") && variables.xiaobaneofallevilOn; },
     [](F) {
         const double v = variables.xiaoBaneofAllEvilDMGBonus;
         return AttackKindBonus{.normal = v, .charged = v, .plunge = v};
     }},
    {[](F f) { return f.weapon("15414"); },
     [](F f) {
         const bool on = variables.hamayumiOn;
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
         const double v = (5 * f.r + 15) * variables.haranstack;
         return AttackKindBonus{.normal = v};
     }},
    {[](F f) { return f.character("10000066") && variables.ayatosuiyuuOn; },
     [](F) { return AttackKindBonus{.normal = variables.ayatoSuiyuuNormalATKDMGBonus}; }},
    {[](F) { return variables.freedomswornbuffOn; },
     [](F) {
         const double v = 4 * variables.freedomswornref + 12;
         return AttackKindBonus{.normal = v, .charged = v, .plunge = v};
     }},
    {[](F f) { return f.character("10000069"); },
     [](F) {
         const double v = std::min(variables.totalEM * 0.06, 60.0);
         return AttackKindBonus{.charged = v, .burst = v};
     }},
    {[](F f) { return f.weapon("15304"); },
     [](F f) {
         const double v = 6 * f.r + 30;
         return AttackKindBonus{.normal = v, .charged = v};
     }},
    {[](F f) { return f.weapon("14512"); },
     [](F f) { return AttackKindBonus{.normal = (3.6 + 1.2 * f.r) * variables.tulaytullahstack}; }},
    {[](F f) { return f.character("10000034") && variables.noellec2On; },
     [](F) { return AttackKindBonus{.charged = 15.0}; }},
    {[](F) { return variables.marechaussee2On; },
     [](F) { return AttackKindBonus{.normal = 15.0, .charged = 15.0}; }},
    {[](F f) { return f.weapon("15512"); },
     [](F f) {
         const double v = 4 * f.r + 12;
         return AttackKindBonus{.charged = v};
     }},
    {[](F f) { return f.character("10000058"); },
     [](F) { return AttackKindBonus{.skill = variables.totalEM * 0.15}; }},
    {[](F f) { return f.weapon("15507"); },
     [](F f) {
         const double v = 3 * f.r + 9;
         return AttackKindBonus{.skill = v, .burst = v};
     }},
    {[](F f) { return f.character("10000026"); },
     [](F) {
         const double v = variables.xiaodissolutioneonDMGpercent;
         return AttackKindBonus{.skill = v};
     }},
    {[](F f) { return f.weapon("14509"); },
     [](F f) {
         const double v = (3 * f.r + 9) * variables.kagurastack;
         return AttackKindBonus{.skill = v};
     }},
    {[](F f) { return f.weapon("15402"); },
     [](F f) {
         const double v = 6 * f.r + 18;
         return AttackKindBonus{.skill = v, .burst = v};
     }},
    {[](F) { return variables.glow4On; },
     [](F) {
         const double v = 8 * variables.glowstack + 10;
         return AttackKindBonus{.skill = v, .burst = v};
     }},
    {[](F) { return variables.golden2On; }, [](F) { return AttackKindBonus{.skill = 20.0}; }},
    {[](F) { return variables.golden4On; }, [](F) { return AttackKindBonus{.skill = 25.0}; }},
    {[](F) { return variables.golden4On && variables.golden4offfieldOn; },
     [](F) { return AttackKindBonus{.skill = 25.0}; }},
    {[](F) { return variables.royal2On; }, [](F) { return AttackKindBonus{.burst = 20.0}; }},
    {[](F) { return variables.tsuba4On; },
     [](F) { return AttackKindBonus{.burst = std::min(variables.totalERpercent / 4, 75.0)}; }},
    {[](F f) { return f.weapon("13415"); },
     [](F f) {
         const double v = 4 * f.r + 12;
         return AttackKindBonus{.burst = v};
     }},
    {[](F f) { return f.character("10000052"); },
     [](F) { return AttackKindBonus{.burst = 90 * variables.raidentranscendencebuff}; }},
    // The supporting character's buff does not stack with her own passive while she is current.
    {[](F f) { return variables.raideneOn && !f.character("10000052"); },
     [](F f) {
         const double ratio = Variables::raidenelvtoratio.nearest(variables.raidenelv);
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
    variables.normalatkDMGpercent = sum.normal;
    variables.chargedatkDMGpercent = sum.charged;
    variables.plungeatkDMGpercent = sum.plunge;
    variables.elementalskillDMGpercent = sum.skill;
    variables.elementalburstDMGpercent = sum.burst;
}

// ------------------------------------------------------------------------------------------
// DMG bonus for every attack, and the aimed-shot bonus

constexpr Term kAllDamageTerms[] = {
    {[](F) { return variables.monaqOn; },
     [](F) -> double { return Variables::monaqlvtoratio.nearest(variables.monaqlv); }},
    {[](F) { return variables.thundersoother4On; }, [](F) { return 35.0; }},
    {[](F) { return variables.manualDMGpercentOn; },
     [](F) -> double { return variables.manualDMGpercent; }},
    {[](F f) { return f.weapon("14502"); },
     [](F f) -> double { return (2 * f.r + 6) * variables.lostprayerstack; }},
    {[](F f) { return f.weapon("12409"); },
     [](F f) -> double { return (f.r + 5) * variables.serpentstack; }},
    {[](F) { return variables.primordialjadewingedspearmaxOn; },
     [](F f) -> double { return 3 * f.r + 9; }},
    {[](F) { return variables.dragonsbaneOn; }, [](F f) -> double { return 4 * f.r + 16; }},
    {[](F f) { return f.weapon("12501"); }, [](F f) -> double { return 2 * f.r + 6; }},
    {[](F f) { return f.weapon("14501"); }, [](F f) -> double { return 3 * f.r + 9; }},
    {[](F) { return variables.geo2On; }, [](F) { return 15.0; }},
    {[](F f) { return f.character("10000026") && variables.xiaobaneofallevilOn; },
     [](F) -> double { return variables.xiaoconquerorDMGpercent; }},
    {[](F f) { return f.weapon("14509") && variables.kagurastack == 3; },
     [](F f) -> double { return 3 * f.r + 9; }},
    {[](F f) { return f.weapon("14402") && variables.widsithsong == 2; },
     [](F f) -> double { return 12 * f.r + 36; }},
    {[](F f) { return f.weapon("15508"); }, [](F f) -> double { return 5 * f.r + 15; }},
    {[](F f) { return f.character("10000060") && variables.yelanadaptwitheaseOn; },
     [](F) { return variables.yelanadaptDMGpercent; }},
    {[](F f) { return f.weapon("11503"); }, [](F f) { return 7.5 + 2.5 * f.r; }},
    {[](F f) { return f.weapon("11407"); },
     [](F f) { return (4.5 + 1.5 * f.r) * variables.ironstingstack; }},
    {[](F f) { return f.weapon("14511"); },
     [](F f) -> double { return (4 * f.r + 6) * (4 - variables.atfdnum); }},
    {[](F) { return variables.magicguideOn; }, [](F f) -> double { return 3 * f.r + 9; }},
    {[](F f) { return f.weapon("11405"); }, [](F f) -> double { return 4 * f.r + 16; }},
    {[](F f) { return f.weapon("14505"); },
     [](F f) {
         const double cap = 8 * f.r + 4;
         return std::min(variables.totalhp / 1000 * (0.1 + 0.2 * f.r), cap);
     }},
};

void computeAllAndAimedBonuses(F f) {
    variables.allDMGpercent = addTerms(0.0, kAllDamageTerms, f);

    // The aimed shot gets the stacks the normal and charged bonus lacks to five, at most three.
    // Stacks above five (never offered by the editor) add nothing instead of a negative bonus.
    if (variables.amos2On) {
        const std::int64_t steps = std::clamp<std::int64_t>(5 - variables.amosstack, 0, 3);
        variables.amosDMGpercent = static_cast<double>((2 * f.r + 6) * steps);
    } else {
        variables.amosDMGpercent = 0.0;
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
    {[](F, ElementType) { return variables.mistsplitterreforged1On; },
     [](F f) -> double { return 3 * f.r + 9; }},
    {[](F f, ElementType) { return f.weapon("11510"); }, [](F f) -> double { return 3 * f.r + 9; }},
    // The emblem stacks raise only the wielder's own element.
    {[](F f, ElementType e) {
         return variables.mistsplitterreforged2On && f.pass.character.elementType == e;
     },
     [](F f) -> double {
         const std::int64_t stack = variables.mistsplitterreforgedstack;
         return stack == 1 ? 2 * f.r + 6 : stack == 2 ? 4 * f.r + 12 : 7 * f.r + 21;
     }},
    {[](F f, ElementType) { return f.weapon("15511"); }, [](F f) -> double { return 3 * f.r + 9; }},
    // Swirl can only carry these four elements.
    {[](F, ElementType e) { return variables.kazuhatOn && isPyroHydroCryoOrElectro(e); },
     [](F) { return variables.kazuhaem * 0.04; }},
};

struct OneElementTerm {
    ElementType element;
    bool (*applies)(F);
    double (*amount)(F);
};

constexpr OneElementTerm kOneElementTerms[] = {
    {ElementType::physical, [](F) { return variables.pale2On; },
     [](F) { return variables.pale4On && variables.palestack == 2 ? 50.0 : 25.0; }},
    {ElementType::physical, [](F f) { return f.character("10000051") && variables.eulac1On; },
     [](F) { return 30.0; }},
    {ElementType::physical, [](F) { return variables.blood2On; }, [](F) { return 25.0; }},
    {ElementType::physical, [](F) { return variables.mikasOn; },
     [](F) -> double { return 10 * variables.mikascount; }},

    {ElementType::fire, [](F f) { return f.character("10000049"); },
     [](F) -> double { return 2 * variables.yoimiyatricksstack; }},
    {ElementType::fire, [](F f) { return f.character("10000049") && variables.yoimiyabonfiresOn; },
     [](F) { return 25.0; }},
    {ElementType::fire, [](F) { return variables.witch2On; },
     [](F) { return 15.0 + (variables.witch4On ? 7.5 * variables.witchstack : 0.0); }},
    {ElementType::fire, [](F f) { return f.character("10000046") && variables.lowhpOn; },
     [](F) { return 33.0; }},
    {ElementType::fire, [](F f) { return f.character("10000023") && variables.xianglingc6On; },
     [](F) { return 15.0; }},

    {ElementType::water, [](F) { return variables.heartofdepth2On; }, [](F) { return 15.0; }},
    {ElementType::water, [](F) { return variables.nymph2On; }, [](F) { return 15.0; }},
    {ElementType::water, [](F) { return variables.nymph4On; },
     [](F) {
         switch (variables.nymphstack) {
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
    {ElementType::water,
     [](F f) { return f.character("10000025") && variables.xingqiuraindropsOn; },
     [](F) { return 20.0; }},
    {ElementType::water, [](F f) { return f.character("10000054") && variables.kokomic6On; },
     [](F) { return 40.0; }},

    {ElementType::ice, [](F) { return variables.blizzard2On; }, [](F) { return 15.0; }},
    {ElementType::ice, [](F f) { return f.character("10000037") && variables.ganyuharmonyOn; },
     [](F) { return 20.0; }},
    {ElementType::ice, [](F f) { return f.character("10000002") && variables.ayakakantenOn; },
     [](F) { return 18.0; }},
    {ElementType::ice, [](F) { return variables.shenheqOn; }, [](F) { return 15.0; }},

    {ElementType::electric, [](F) { return variables.thunderbird2On; }, [](F) { return 15.0; }},
    {ElementType::electric, [](F f) { return f.character("10000052"); },
     [](F) { return (variables.totalERpercent - 100) * 0.4; }},
    {ElementType::electric, [](F f) { return variables.yaec4On && f.character("10000058"); },
     [](F) { return 20.0; }},
    {ElementType::electric, [](F f) { return f.character("10000071") && variables.cynoc2On; },
     [](F) -> double { return 10 * variables.cynoc2stack; }},
    {ElementType::electric, [](F f) { return f.character("10000042") && variables.keqingc6On; },
     [](F) -> double { return 6 * variables.keqingc6stack; }},

    {ElementType::wind, [](F) { return variables.viridescent2On; }, [](F) { return 15.0; }},
    {ElementType::wind, [](F) { return variables.desert2On; }, [](F) { return 15.0; }},
    {ElementType::wind, [](F) { return variables.faruzanqOn; },
     [](F) { return Variables::faruzanqlvtoratio.nearest(variables.faruzanqlv).toDouble(); }},

    {ElementType::rock, [](F) { return variables.husk4On; },
     [](F) -> double { return 6 * variables.huskstack; }},
    {ElementType::rock, [](F) { return variables.goroue3On; }, [](F) { return 15.0; }},
    {ElementType::rock, [](F) { return variables.archaic2On; }, [](F) { return 15.0; }},

    {ElementType::grass, [](F) { return variables.deepwood2On; }, [](F) { return 15.0; }},
    {ElementType::grass, [](F) { return variables.tighnaric2On; }, [](F) { return 20.0; }},
    {ElementType::grass, [](F f) { return f.character("10000078") && variables.alhaithamc4On; },
     [](F) -> double { return 10 * variables.alhaithamc4stack; }},
    {ElementType::grass,
     [](F f) { return f.character("10000082") && variables.baizhufivefortunes2On; },
     [](F) { return 25.0; }},
};

void computeElementBonuses(F f) {
    for (const ElementBonus& element : kElementBonuses) {
        if (const std::optional<double> part = element.characterSource(f)) {
            variables.*element.characterPart = *part;
        }
        if (const std::optional<double> part = element.weaponSource(f)) {
            variables.*element.weaponPart = *part;
        }
        double total = variables.*element.characterPart + variables.*element.weaponPart +
                       f.pass.gs.getSumMainArtifactAttrValue(element.goblet);
        if (element.element != ElementType::physical) {
            for (const EveryElementTerm& term : kEveryElementTerms) {
                if (term.applies(f, element.element)) total += term.amount(f);
            }
        }
        for (const OneElementTerm& term : kOneElementTerms) {
            if (term.element == element.element && term.applies(f)) total += term.amount(f);
        }
        variables.*element.total = total;
    }
}

}  // namespace

void computeBonuses(const PassContext& pass) {
    const Facts facts{pass, pass.r, pass.weapon.entity.id.get(), variables.currentcharacter};
    computeCrit(facts);
    computeShieldAndHealing(facts);
    computeAttackKindBonuses(facts);
    computeAllAndAimedBonuses(facts);
    computeElementBonuses(facts);
}

}  // namespace buildcalc
