// Reaction values of the pass: the Elemental Mastery bonuses, one multiplier per reaction, the
// flat Aggravate and Spread additions and the transformative reaction damages.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/pass/pass_context.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace buildcalc {
namespace {

constexpr const char* kBaizhuId = "10000082";

// Which Elemental Mastery bonus a reaction multiplier starts from.
enum class EmBonus { amplifying, transformative, catalyze };

// Which of Baizhu's terms a multiplier carries: none, his own or the party one (whichever
// applies), or the party one alone.
enum class BaizhuShare { none, ownOrParty, partyOnly };

struct MultiplierRow {
    double Variables::*multiplier;
    EmBonus emBonus;
    double thunderbird;  // added while the "thunderbird" 4-piece is on
    double witch;        // added while the "witch" 4-piece is on
    bool nilou;          // Nilou's Bountiful Core bonus
    bool flower;         // the "flower" 4-piece bonus
    BaizhuShare baizhu;  // in the catalyze form for catalyze rows, else the transformative form
};

using V = Variables;
constexpr auto kAmp = EmBonus::amplifying;
constexpr auto kTra = EmBonus::transformative;
constexpr auto kCat = EmBonus::catalyze;
constexpr auto kNoB = BaizhuShare::none;
constexpr auto kOwn = BaizhuShare::ownOrParty;
constexpr auto kParty = BaizhuShare::partyOnly;

// Every bonus sum is added in the order EM bonus, Nilou, thunderbird, witch, flower, Baizhu; no
// row carries terms in another order, and a term that does not apply adds an exact 0.
constexpr std::array<MultiplierRow, 14> kMultipliers{{
    {&V::aggravatemultiplier, kCat, 0.2, 0, false, false, kOwn},
    {&V::spreadmultiplier, kCat, 0, 0, false, false, kOwn},
    {&V::superconductmultiplier, kTra, 0.4, 0, false, false, kNoB},
    {&V::overloadedmultiplier, kTra, 0.4, 0.4, false, false, kNoB},
    {&V::bloommultiplier, kTra, 0, 0, false, true, kOwn},
    {&V::bountifulcoremultiplier, kTra, 0, 0, true, true, kParty},
    {&V::hyperbloommultiplier, kTra, 0.4, 0, false, true, kOwn},
    {&V::burgeonmultiplier, kTra, 0, 0.4, false, true, kOwn},
    {&V::burningmultiplier, kTra, 0, 0.4, false, false, kOwn},
    {&V::electrochargedmultiplier, kTra, 0.4, 0, false, false, kNoB},
    {&V::shatteredmultiplier, kTra, 0, 0, false, false, kNoB},
    {&V::vaporizemultiplier, kAmp, 0, 0.15, false, false, kNoB},
    {&V::meltmultiplier, kAmp, 0, 0.15, false, false, kNoB},
    {&V::swirlmultiplier, kTra, 0, 0, false, false, kNoB},
}};

// Damage = level base x coefficient x multiplier / 100 x the enemy's resistance multiplier.
struct DamageRow {
    double Variables::*damage;
    double coefficient;
    double Variables::*multiplier;
    double Variables::*resMultiplier;
};

constexpr std::array<DamageRow, 13> kDamages{{
    {&V::superconductDMG, 1, &V::superconductmultiplier, &V::cryoresmultiplier},
    {&V::overloadedDMG, 4, &V::overloadedmultiplier, &V::pyroresmultiplier},
    {&V::bloomDMG, 4, &V::bloommultiplier, &V::dendroresmultiplier},
    {&V::bountifulcoreDMG, 4, &V::bountifulcoremultiplier, &V::dendroresmultiplier},
    {&V::hyperbloomDMG, 6, &V::hyperbloommultiplier, &V::dendroresmultiplier},
    {&V::burgeonDMG, 6, &V::burgeonmultiplier, &V::dendroresmultiplier},
    {&V::burningDMG, 0.5, &V::burningmultiplier, &V::pyroresmultiplier},
    {&V::electrochargedDMG, 2.4, &V::electrochargedmultiplier, &V::electroresmultiplier},
    {&V::shatteredDMG, 3, &V::shatteredmultiplier, &V::physicalresmultiplier},
    {&V::swirlhydroDMG, 1.2, &V::swirlmultiplier, &V::hydroresmultiplier},
    {&V::swirlpyroDMG, 1.2, &V::swirlmultiplier, &V::pyroresmultiplier},
    {&V::swirlelectroDMG, 1.2, &V::swirlmultiplier, &V::electroresmultiplier},
    {&V::swirlcryoDMG, 1.2, &V::swirlmultiplier, &V::cryoresmultiplier},
}};

// The integer quotients num / den of the bonus formulas, as a real division. Negative mastery
// counts as 0: below 0 the denominators reach 0 (inf or NaN) and the bonuses change sign, and
// only a pasted manual value can make the total negative. The products are done in doubles so
// that a pasted extreme value cannot overflow; below 2^53 / 25 they are the exact integers.
double amplifyingBonus(double em) {
    return 25 * em / (9 * (em + 1400));
}
double transformativeBonus(double em) {
    return 16 * em / (em + 2000);
}
double catalyzeBonus(double em) {
    return 5 * em / (em + 1200);
}

// Baizhu's bonus for maximum HP h, capped from 50000 HP on. The doubling of h is exact in
// doubles, so it equals the integer product 2 x h the party term is defined with.
double baizhuCatalyze(double h) {
    return h >= 50000 ? 0.4 : h * 0.8 / 100000;
}
double baizhuTransformative(double h) {
    return h >= 50000 ? 1.0 : h * 2 / 100000;
}

}  // namespace

void computeReactions(const PassContext& pass) {
    Variables& v = pass.vars;
    const double em = static_cast<double>(std::max<std::int64_t>(v.totalEM, 0));
    v.amplifyingEMbonus = amplifyingBonus(em);
    v.transformativeEMbonus = transformativeBonus(em);
    v.catalyzeEMbonus = catalyzeBonus(em);

    const double flower = v.flower4On ? 0.4 + 0.1 * static_cast<double>(v.flowerstack) : 0.0;
    double nilou = 0.0;
    if (v.niloudreamydanceOn && v.totalhp - 30000 > 0) {
        nilou = std::min((v.totalhp - 30000) * 0.00009, 4.0);
    }
    // Baizhu's own passive counts his own HP; a party Baizhu counts the HP entered for him.
    const bool baizhuCurrent = v.currentcharacter == kBaizhuId;
    const bool ownBaizhu = v.allthingsareoftheearthOn && baizhuCurrent;
    const bool partyBaizhu = v.allthingsareoftheearthOn && !baizhuCurrent;
    const double partyHp = static_cast<double>(v.baizhuhp);
    const double baizhuCat = ownBaizhu     ? baizhuCatalyze(v.totalhp)
                             : partyBaizhu ? baizhuCatalyze(partyHp)
                                           : 0.0;
    const double baizhuTra = ownBaizhu     ? baizhuTransformative(v.totalhp)
                             : partyBaizhu ? baizhuTransformative(partyHp)
                                           : 0.0;
    const double baizhuTraParty = partyBaizhu ? baizhuTransformative(partyHp) : 0.0;

    for (const MultiplierRow& row : kMultipliers) {
        double sum = row.emBonus == EmBonus::amplifying       ? v.amplifyingEMbonus
                     : row.emBonus == EmBonus::transformative ? v.transformativeEMbonus
                                                              : v.catalyzeEMbonus;
        if (row.nilou) sum += nilou;
        if (v.thunderbird4On) sum += row.thunderbird;
        if (v.witch4On) sum += row.witch;
        if (row.flower) sum += flower;
        if (row.baizhu == BaizhuShare::ownOrParty) {
            sum += row.emBonus == EmBonus::catalyze ? baizhuCat : baizhuTra;
        } else if (row.baizhu == BaizhuShare::partyOnly) {
            sum += baizhuTraParty;
        }
        v.*row.multiplier = 100 * (1 + sum);
    }

    // A level outside the table (only a pasted record carries one) reads the nearest level.
    const double base = Variables::electroReactionBaseBYlv.nearest(pass.gs.level());
    // The damage formula's stat comparisons put these in place of the plain flat value, as if
    // the build had 100 or 23 more Elemental Mastery.
    const double catalyze100 = catalyzeBonus(em + 100);
    const double catalyze23 = catalyzeBonus(em + 23);
    const double thunderbird = v.thunderbird4On ? 0.2 : 0.0;
    if (v.aggravateOn) {
        v.aggravateflatDMG = base * 2 * 1.15 * v.aggravatemultiplier / 100;
        v.aggravateflatDMGem100 = base * 2 * 1.15 * (1 + catalyze100 + thunderbird + baizhuCat);
        v.aggravateflatDMGem23 = base * 2 * 1.15 * (1 + catalyze23 + thunderbird + baizhuCat);
    } else {
        v.aggravateflatDMG = v.aggravateflatDMGem100 = v.aggravateflatDMGem23 = 0.0;
    }
    if (v.spreadOn) {
        v.spreadflatDMG = base * 2 * 1.25 * v.spreadmultiplier / 100;
        v.spreadflatDMGem100 = base * 2 * 1.25 * (1 + catalyze100 + baizhuCat);
        v.spreadflatDMGem23 = base * 2 * 1.25 * (1 + catalyze23 + baizhuCat);
    } else {
        v.spreadflatDMG = v.spreadflatDMGem100 = v.spreadflatDMGem23 = 0.0;
    }

    for (const DamageRow& row : kDamages) {
        v.*row.damage = base * row.coefficient * (v.*row.multiplier) / 100 * (v.*row.resMultiplier);
    }
    // Sea-Dyed Foam keeps its last value while the set is off.
    if (v.oceanhued4On) v.seadyedfoamDMG = 27000 * v.physicalresmultiplier;
}

}  // namespace buildcalc
