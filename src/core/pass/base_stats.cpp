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

// A talent row's value at the nearest level 1 to 15 (only a pasted build record carries others);
// a missing row is a data fault and still throws TalentTableError.
double talentValue(std::string_view characterId, std::string_view rowName, std::int64_t level) {
    return talent_tables::row(characterId, rowName).atNearest(level);
}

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
    v.ittoRoyalDescentDEF2ATK =
        talentValue("10000057", "Royal Descent:Behold, Itto the Evil DEF2ATK", gs.eburstLv());
    v.xiaoBaneofAllEvilDMGBonus =
        talentValue("10000026", "Bane of All Evil DMG Bonus", gs.eburstLv());
    v.ayatoNamisenDMGBonus = talentValue("10000066", "Namisen DMG Bonus", gs.eskillLv());
    v.ayatoSuiyuuNormalATKDMGBonus =
        talentValue("10000066", "Suiyuu NormalATK DMG Bonus", gs.eburstLv());
    v.noelleSweepingTimeATKBonus =
        talentValue("10000034", "Sweeping Time ATK Bonus", gs.eburstLv());
    v.raidentranscendencebuff = talentValue("10000052", "transcendencebuff", gs.eskillLv());
    v.eulaIcetideRESDecrease = talentValue("10000051", "Icetide RES Decrease", gs.eskillLv());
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
    const std::int64_t r = pass.r;

    v.clevelERpercent = pass.character.getChargeEfficiency(gs.level());
    v.weaponERpercent = pass.weapon.getChargeEfficiency(pass.weaponLv);

    double bonus = v.weaponERpercent + gs.getSumMainArtifactAttrValue(ArtifactAttr::erPercent) +
                   gs.getSumArtifactAttrValue(ArtifactAttr::erPercent);
    if (v.tsuba2On) bonus += 20;
    if (v.manualERpercentOn) bonus += static_cast<double>(v.manualERpercent);
    if (v.engulfinglightning2On) bonus += static_cast<double>(5 * r + 25);
    if (v.currentCharacterIs("10000042") && v.keqingaristocraticdignityOn) bonus += 15;

    v.bonusERpercent = bonus;
    v.totalERpercent = v.clevelERpercent + v.bonusERpercent;
}

void computeHp(const PassContext& pass, std::string_view weaponId) {
    Variables& v = pass.vars;
    const GlobalState& gs = pass.gs;
    const std::int64_t r = pass.r;

    v.basichp = pass.character.getBaseHp(gs.level());
    const std::int64_t base = v.basichp;
    const double baseD = static_cast<double>(base);
    v.weaponhppercent = pass.weapon.getHpPercent(pass.weaponLv);
    v.weaponpercenthp = baseD * v.weaponhppercent / 100;
    v.clevelhppercent = ascension_tables::hpPercent.at(gs.currentCharacter(), gs.level());

    double bonus = v.weaponpercenthp + percentOf(base, v.clevelhppercent) +
                   truncated(gs.getSumArtifactAttrValue(ArtifactAttr::hp)) +
                   truncated(gs.getSumMainArtifactAttrValue(ArtifactAttr::hp)) +
                   percentSum(gs.getSumArtifactAttrValueByBase(ArtifactAttr::hpPercent, baseD)) +
                   percentSum(gs.getSumMainArtifactAttrValueByBase(ArtifactAttr::hpPercent, baseD));
    auto addPercent = [&](double k) { bonus += percentOf(base, k); };

    if (v.jadecutterOn) addPercent(5 * r + 15);
    if (v.tenacity2On) addPercent(20);
    if (v.glow2On) addPercent(20);
    if (weaponId == "13501") addPercent(5 * r + 15);
    if (v.currentCharacterIs("10000066") && v.ayatoc2On && v.ayatonamisenstack >= 3) addPercent(50);
    if (weaponId == "15508") addPercent(4 * r + 12);
    if (v.currentCharacterIs("10000060") && v.yelanpartynum < 4) {
        addPercent(static_cast<double>(6 * v.yelanpartynum));
    }
    if (v.currentCharacterIs("10000060") && v.yelanpartynum == 4) addPercent(30);
    if (v.currentCharacterIs("10000060") && v.yelanc4On)
        addPercent(static_cast<double>(10 * v.yelanc4stack));
    if (v.hydro2On) addPercent(25);
    if (weaponId == "11511") addPercent(5 * r + 15);
    if (weaponId == "12511" && v.reedsea3On) addPercent(8 * r + 24);
    if (v.currentCharacterIs("10000079") && v.dehyac1On) addPercent(20);
    if (v.manualhppercentOn) addPercent(static_cast<double>(v.manualhppercent));

    v.bonushp = bonus;
    v.totalhp = baseD + v.bonushp;
}

void computeDef(const PassContext& pass, std::string_view weaponId) {
    Variables& v = pass.vars;
    const GlobalState& gs = pass.gs;
    const std::int64_t r = pass.r;

    v.basicdef = pass.character.getBaseDef(gs.level());
    const std::int64_t base = v.basicdef;
    const double baseD = static_cast<double>(base);
    v.cleveldefpercent = ascension_tables::defPercent.at(gs.currentCharacter(), gs.level());
    v.weapondefpercent = pass.weapon.getDefPercent(pass.weaponLv);
    v.weaponpercentdef = baseD * v.weapondefpercent / 100;

    // No piece has flat DEF as its main stat.
    double bonus =
        percentOf(base, v.cleveldefpercent) + v.weaponpercentdef +
        truncated(gs.getSumArtifactAttrValue(ArtifactAttr::def)) +
        percentSum(gs.getSumArtifactAttrValueByBase(ArtifactAttr::defPercent, baseD)) +
        percentSum(gs.getSumMainArtifactAttrValueByBase(ArtifactAttr::defPercent, baseD));
    auto addPercent = [&](double k) { bonus += percentOf(base, k); };

    if (v.deathmatch1On) addPercent(4 * r + 12);
    if (weaponId == "12510") addPercent(7 * r + 21);
    if (weaponId == "12407") addPercent((4.5 + 1.5 * r) * v.whiteblindstack);
    if (v.husk2On) addPercent(30);
    if (v.husk4On) addPercent(static_cast<double>(6 * v.huskstack));
    // Whatever the current character: the chip belongs to the build, not to Eula.
    if (v.eulagrimheart2On) addPercent(static_cast<double>(30 * v.eulagrimheartstack));
    if (v.goroue1On) bonus += nearestValue(Variables::gorouelvtodef, v.gorouelv);
    if (v.goroutalentOn) addPercent(25);
    if (v.manualdefpercentOn) addPercent(static_cast<double>(v.manualdefpercent));

    v.bonusdef = bonus;
    v.totaldef = baseD + v.bonusdef;
}

void computeElementalMastery(const PassContext& pass) {
    Variables& v = pass.vars;
    const GlobalState& gs = pass.gs;

    v.weaponEM = pass.weapon.getElementMastery(pass.weaponLv);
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

void computeAtk(const PassContext& pass, std::string_view weaponId) {
    Variables& v = pass.vars;
    const GlobalState& gs = pass.gs;
    const std::int64_t r = pass.r;
    const double rD = static_cast<double>(r);

    v.charbasicatk = pass.character.getBaseAtk(gs.level());
    v.weaponbasicatk = pass.weapon.getAtk(pass.weaponLv);
    v.basicatk = v.charbasicatk + v.weaponbasicatk + (v.manualbasicatkOn ? v.manualbasicatk : 0);
    const std::int64_t base = v.basicatk;
    const double baseD = static_cast<double>(base);
    v.weaponatkpercent = pass.weapon.getAtkPercent(pass.weaponLv);
    v.clevelatkpercent = pass.character.getAtkPercent(gs.level());
    v.weaponpercentatk = baseD * v.weaponatkpercent / 100;

    double bonus =
        v.weaponpercentatk + truncated(gs.getSumArtifactAttrValue(ArtifactAttr::atk)) +
        truncated(gs.getSumMainArtifactAttrValue(ArtifactAttr::atk)) +
        percentSum(gs.getSumArtifactAttrValueByBase(ArtifactAttr::atkPercent, baseD)) +
        percentSum(gs.getSumMainArtifactAttrValueByBase(ArtifactAttr::atkPercent, baseD)) +
        percentOf(base, v.clevelatkpercent);
    auto addPercent = [&](double k) { bonus += percentOf(base, k); };
    auto addFlat = [&](double amount) { bonus += amount; };

    // In the order of the Part's table.
    if (v.prototypecrescentOn) addPercent(9 * r + 27);
    if (v.deathmatch1On) addPercent(4 * r + 12);
    if (v.deathmatch2On) addPercent(6 * r + 18);
    if (v.pyro2On) addPercent(25);
    if (v.tena4pOn) addPercent(20);
    if (v.nob4pOn) addPercent(20);
    if (v.gladiator2On) addPercent(18);
    if (v.reminiscenceofshime2On) addPercent(18);
    if (v.echo2On) addPercent(18);
    if (v.vermillion2On) addPercent(18);
    if (v.vermillion4On) addPercent(static_cast<double>(10 * v.vermillionstack + 8));
    if (weaponId == "12407") addPercent((4.5 + 1.5 * rD) * static_cast<double>(v.whiteblindstack));
    if (v.royal4On) addPercent(20);
    if (v.dragonslayerOn) addPercent(48);
    if (v.bennetqOn) {
        const double ratio =
            nearestValue(Variables::bennetqlvtoratio, v.bennetqlv) + (v.bennetc1On ? 20 : 0);
        addFlat(static_cast<double>(v.bennetbasicatk) * ratio / 100);
    }
    if (v.kujoeOn) {
        addFlat(static_cast<double>(v.kujobasicatk) *
                nearestValue(Variables::kujoelvtoratio, v.kujoelv) / 100);
    }
    if (v.manualatkOn) addFlat(static_cast<double>(v.manualatk));
    if (v.manualatkpercentOn) addPercent(static_cast<double>(v.manualatkpercent));
    if (v.blackclifflongswordOn) {
        addPercent(static_cast<double>((3 * r + 9) * v.blackclifflongswordstack));
    }
    if (v.primordialjadewingedspearOn) {
        addPercent((2.5 + 0.7 * rD) * static_cast<double>(v.primordialjadewingedspearstack));
    }
    if (v.thunderingpulse1On) addPercent(5 * r + 15);
    if (v.jadecutterOn) addFlat(v.totalhp * (0.9 + 0.3 * rD) / 100);
    if (weaponId == "13501") addFlat(v.totalhp * (0.6 + 0.2 * rD) / 100);
    if (weaponId == "13501" && v.lowhpOn) addFlat(v.totalhp * (0.8 + 0.2 * rD) / 100);
    if (weaponId == "14402" && v.widsithsong == 1) addPercent(15 * r + 45);
    if (v.currentCharacterIs("10000046") && v.hutaoparamitaOn) {
        const double p = talentValue("10000046", "paramita atk increase", gs.eskillLv());
        addFlat(std::min(v.totalhp * p / 100, 4 * baseD));
    }
    if (v.engulfinglightning1On) {
        const double share =
            std::min((v.totalERpercent - 100) * static_cast<double>(7 * r + 21) / 100,
                     static_cast<double>(10 * r + 70));
        addFlat(baseD / 100 * share);
    }
    if (weaponId == "12503") addPercent(4 * r + 12);
    if (v.brokenpinesOn) addPercent(5 * r + 15);
    if (v.pale4On) addPercent(static_cast<double>(9 * v.palestack));
    if (weaponId == "12502") addPercent(5 * r + 15);
    if (weaponId == "12502" && v.wolfOn) addPercent(10 * r + 30);
    if (weaponId == "12504" || weaponId == "14504") {
        addPercent(static_cast<double>((r + 3) * v.unforgedstack * (v.unforgedshieldOn ? 2 : 1)));
    }
    if (weaponId == "13504") {
        addPercent(static_cast<double>((r + 3) * v.vortexstack * (v.vortexshieldOn ? 2 : 1)));
    }
    if (weaponId == "15507") {
        if (v.polarstarstack == 4) {
            addPercent(12 * r + 36);
        } else {
            addPercent((7.5 + 2.5 * rD) * static_cast<double>(v.polarstarstack));
        }
    }
    if (v.currentCharacterIs("10000057") && v.ittoroyaldescentOn) {
        addFlat(v.totaldef * v.ittoRoyalDescentDEF2ATK / 100);
    }
    if (v.currentCharacterIs("10000023") && v.xianglingsuperhotOn) addPercent(10);
    if (v.elegyfortheendbuffOn || v.freedomswornbuffOn) {
        std::int64_t refinement = 0;
        if (v.elegyfortheendbuffOn) refinement = v.elegyfortheendref;
        if (v.freedomswornbuffOn) refinement = std::max(refinement, v.freedomswornref);
        addPercent(static_cast<double>(5 * refinement + 15));
    }
    if (v.glideddream4On) addPercent(static_cast<double>(14 * v.glideddreamstack));
    if (weaponId == "13511") {
        const std::int64_t sum =
            (13 * r + 39) * v.totalEM + (7 * r + 21) * v.totalEM * v.scarletsandstack;
        addFlat(static_cast<double>(sum) / 100);
    }
    if (weaponId == "14416") addFlat(static_cast<double>((6 * r + 18) * v.totalEM) / 100);
    if (v.currentCharacterIs("10000042") && v.keqingc4On) addPercent(25);
    if (v.currentCharacterIs("10000075") && v.wandererpyroOn) addPercent(30);
    if (weaponId == "12511" && v.reedsea1On) addPercent(5 * r + 15);
    if (weaponId == "12511" && v.reedsea2On) addPercent(5 * r + 15);
    if (v.nymph4On) {
        switch (v.nymphstack) {
            case 1:
                addPercent(7);
                break;
            case 2:
                addPercent(16);
                break;
            case 3:
                addPercent(25);
                break;
            default:
                break;
        }
    }
    if (v.currentCharacterIs("10000034") && v.noellesweepingtimeOn) {
        addFlat((v.noelleSweepingTimeATKBonus + (v.noellec6On ? 50 : 0)) * v.totaldef / 100);
    }
    if (weaponId == "15512" && v.thefirstgreatmagicstack == 1) addPercent(4 * r + 12);
    if (weaponId == "15512" && v.thefirstgreatmagicstack == 2) addPercent(8 * r + 24);
    if (weaponId == "15512" && v.thefirstgreatmagicstack >= 3) addPercent(12 * r + 36);

    v.bonusatk = bonus;
    v.totalatk = baseD + v.bonusatk;
}

}  // namespace

void computeBaseStats(const PassContext& pass) {
    // A custom weapon's id matches none of the weapon ids the tables test.
    const std::string& weaponId = pass.weapon.entity.id.get();
    // EM reads the total HP; ATK reads the totals of HP, DEF, ER and EM.
    computeEnergyRecharge(pass);
    computeHp(pass, weaponId);
    computeDef(pass, weaponId);
    computeElementalMastery(pass);
    computeAtk(pass, weaponId);
}

}  // namespace buildcalc
