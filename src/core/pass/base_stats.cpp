// Steps 1, 4 and 6 to 10 of the calculation pass: the talent values read at its head, the
// any-buff flag, and the totals of Energy Recharge, HP, DEF, Elemental Mastery and ATK.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/characters/character.h"
#include "core/game/artifact.h"
#include "core/game/talent_tables.h"
#include "core/pass/ascension_tables.h"
#include "core/pass/pass_context.h"
#include "core/pass/stat_terms.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon.h"

namespace buildcalc {

namespace {

// k % of an integer base: the double base x k / 100.
double percentOf(std::int64_t base, double k) {
    return static_cast<double>(base) * k / 100;
}

// An artifact amount truncated toward zero (kept as a whole double).
double truncated(double value) {
    return std::trunc(value);
}

// A ByBase sum (percent x base) divided by 100 and truncated toward zero: the artifact
// percentages count once per sum, not per piece.
double percentSum(double sumTimesBase) {
    return std::trunc(sumTimesBase / 100);
}

// round() of the game texts: half away from zero.
std::int64_t roundHalfAway(double value) {
    return static_cast<std::int64_t>(std::round(value));
}

}  // namespace

void computeHeadTalentValues(GlobalState& gs, Variables& v) {
    // Each row is found by name on the first pass and kept, as the tables never change; a lookup
    // that fails is tried again on the next pass.
    static const TalentRow& ittoDef2Atk =
        talent_tables::row("10000057", "Royal Descent:Behold, Itto the Evil DEF2ATK");
    v.ittoRoyalDescentDEF2ATK = ittoDef2Atk.atNearest(gs.eburstLv());
    static const TalentRow& xiaoBane = talent_tables::row("10000026", "Bane of All Evil DMG Bonus");
    v.xiaoBaneofAllEvilDMGBonus = xiaoBane.atNearest(gs.eburstLv());
    static const TalentRow& ayatoNamisen = talent_tables::row("10000066", "Namisen DMG Bonus");
    v.ayatoNamisenDMGBonus = ayatoNamisen.atNearest(gs.eskillLv());
    static const TalentRow& ayatoSuiyuu =
        talent_tables::row("10000066", "Suiyuu NormalATK DMG Bonus");
    v.ayatoSuiyuuNormalATKDMGBonus = ayatoSuiyuu.atNearest(gs.eburstLv());
    static const TalentRow& noelleSweeping =
        talent_tables::row("10000034", "Sweeping Time ATK Bonus");
    v.noelleSweepingTimeATKBonus = noelleSweeping.atNearest(gs.eburstLv());
    static const TalentRow& raidenTranscendence =
        talent_tables::row("10000052", "transcendencebuff");
    v.raidentranscendencebuff = raidenTranscendence.atNearest(gs.eskillLv());
    static const TalentRow& eulaIcetide = talent_tables::row("10000051", "Icetide RES Decrease");
    v.eulaIcetideRESDecrease = eulaIcetide.atNearest(gs.eskillLv());
}

void computeAnyBuffOn(Variables& v) {
    bool any = false;
    for (const BuffSwitch& buffSwitch : anyBuffSwitches()) {
        if (!(v.*buffSwitch.member)) continue;
        // A support's own buff does not count while that support is the character edited.
        if (!buffSwitch.exceptForCharacter.empty() &&
            v.currentCharacterIs(buffSwitch.exceptForCharacter)) {
            continue;
        }
        any = true;
        break;
    }
    v.anybuffOn = any;
}

namespace {

void computeEnergyRecharge(const PassContext& pass) {
    Variables& v = pass.vars;
    const GlobalState& gs = pass.gs;

    v.clevelERpercent = pass.characterStats.chargeEfficiency();
    v.weaponERpercent = pass.weaponStats.chargeEfficiency();

    const double bonus = stat_terms::sumTerms(
        v.weaponERpercent + gs.getSumMainArtifactAttrValue(ArtifactAttr::erPercent) +
            gs.getSumArtifactAttrValue(ArtifactAttr::erPercent),
        stat_terms::energyRechargeTerms(), row_values::EvalContext{v, gs});
    v.bonusERpercent = bonus;
    v.totalERpercent = v.clevelERpercent + v.bonusERpercent;
}

void computeHp(const PassContext& pass) {
    Variables& v = pass.vars;
    const GlobalState& gs = pass.gs;

    v.basichp = pass.characterStats.baseHp();
    const std::int64_t base = v.basichp;
    const double baseD = static_cast<double>(base);
    v.weaponhppercent = pass.weaponStats.hpPercent();
    v.weaponpercenthp = baseD * v.weaponhppercent / 100;
    v.clevelhppercent = ascension_tables::hpPercent.at(gs.currentCharacter(), gs.level());

    double bonus = v.weaponpercenthp + percentOf(base, v.clevelhppercent) +
                   truncated(gs.getSumArtifactAttrValue(ArtifactAttr::hp)) +
                   truncated(gs.getSumMainArtifactAttrValue(ArtifactAttr::hp)) +
                   percentSum(gs.getSumArtifactAttrValueByBase(ArtifactAttr::hpPercent, baseD)) +
                   percentSum(gs.getSumMainArtifactAttrValueByBase(ArtifactAttr::hpPercent, baseD));
    // The labelled terms of stat_terms.h, in their table order.
    bonus = stat_terms::sumTerms(bonus, stat_terms::hpTerms(), row_values::EvalContext{v, gs});

    v.bonushp = bonus;
    v.totalhp = baseD + v.bonushp;
}

void computeDef(const PassContext& pass) {
    Variables& v = pass.vars;
    const GlobalState& gs = pass.gs;

    v.basicdef = pass.characterStats.baseDef();
    const std::int64_t base = v.basicdef;
    const double baseD = static_cast<double>(base);
    v.cleveldefpercent = ascension_tables::defPercent.at(gs.currentCharacter(), gs.level());
    v.weapondefpercent = pass.weaponStats.defPercent();
    v.weaponpercentdef = baseD * v.weapondefpercent / 100;

    // No piece has flat DEF as its main stat.
    double bonus =
        percentOf(base, v.cleveldefpercent) + v.weaponpercentdef +
        truncated(gs.getSumArtifactAttrValue(ArtifactAttr::def)) +
        percentSum(gs.getSumArtifactAttrValueByBase(ArtifactAttr::defPercent, baseD)) +
        percentSum(gs.getSumMainArtifactAttrValueByBase(ArtifactAttr::defPercent, baseD));
    // The labelled terms of stat_terms.h, in their table order.
    bonus = stat_terms::sumTerms(bonus, stat_terms::defTerms(), row_values::EvalContext{v, gs});

    v.bonusdef = bonus;
    v.totaldef = baseD + v.bonusdef;
}

void computeElementalMastery(const PassContext& pass) {
    Variables& v = pass.vars;
    const GlobalState& gs = pass.gs;

    v.weaponEM = pass.weaponStats.elementMastery();
    v.basicEM =
        ascension_tables::elementalMastery.at(gs.currentCharacter(), gs.level()) + v.weaponEM;

    std::int64_t bonus =
        static_cast<std::int64_t>(truncated(gs.getSumArtifactAttrValue(ArtifactAttr::em))) +
        static_cast<std::int64_t>(truncated(gs.getSumMainArtifactAttrValue(ArtifactAttr::em)));
    // The labelled terms of stat_terms.h, in their table order.
    bonus = stat_terms::sumWholeTerms(bonus, stat_terms::elementalMasteryTerms(),
                                      row_values::EvalContext{v, gs});
    v.bonusEM = bonus;

    v.nahidahighestEM = v.nahidaEMhighestOn ? v.basicEM + v.bonusEM : v.partyhighestEM;
    if (v.currentCharacterIs("10000073") && v.nahidaillusoryheartOn && v.nahidacompassionOn) {
        v.nahidacompassionEM = std::min<std::int64_t>(
            roundHalfAway(0.25 * static_cast<double>(v.nahidahighestEM)), 250);
    } else {
        v.nahidacompassionEM = 0;
    }
    v.totalEM = v.basicEM + v.bonusEM + v.nahidacompassionEM;
}

void computeAtk(const PassContext& pass) {
    Variables& v = pass.vars;
    const GlobalState& gs = pass.gs;

    v.charbasicatk = pass.characterStats.baseAtk();
    v.weaponbasicatk = pass.weaponStats.atk();
    v.basicatk =
        stat_terms::sumWholeTerms(v.charbasicatk + v.weaponbasicatk, stat_terms::baseAtkTerms(),
                                  row_values::EvalContext{v, gs});
    const std::int64_t base = v.basicatk;
    const double baseD = static_cast<double>(base);
    v.weaponatkpercent = pass.weaponStats.atkPercent();
    v.clevelatkpercent = pass.characterStats.atkPercent();
    v.weaponpercentatk = baseD * v.weaponatkpercent / 100;

    double bonus =
        v.weaponpercentatk + truncated(gs.getSumArtifactAttrValue(ArtifactAttr::atk)) +
        truncated(gs.getSumMainArtifactAttrValue(ArtifactAttr::atk)) +
        percentSum(gs.getSumArtifactAttrValueByBase(ArtifactAttr::atkPercent, baseD)) +
        percentSum(gs.getSumMainArtifactAttrValueByBase(ArtifactAttr::atkPercent, baseD)) +
        percentOf(base, v.clevelatkpercent);
    // The labelled terms of stat_terms.h, in their table order.
    bonus = stat_terms::sumTerms(bonus, stat_terms::atkTerms(), row_values::EvalContext{v, gs});

    v.bonusatk = bonus;
    v.totalatk = baseD + v.bonusatk;
}

}  // namespace

void computeBaseStats(const PassContext& pass) {
    // EM reads the total HP; ATK reads the totals of HP, DEF, ER and EM.
    computeEnergyRecharge(pass);
    computeHp(pass);
    computeDef(pass);
    computeElementalMastery(pass);
    computeAtk(pass);
}

}  // namespace buildcalc
