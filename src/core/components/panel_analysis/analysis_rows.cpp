/*
 * Turns stat bonuses into percentages of damage growth and packs them into card rows. Most rows
 * evaluate one damage factor before and after the bonus and keep the ratio, so factors the bonus
 * leaves alone cancel out. The functions hold no state; only one RES overload reads the build, and
 * the rest work on the numbers passed in.
 */
#include "core/components/panel_analysis/analysis_rows.h"

#include <algorithm>

#include "core/state/global_state.h"
#include "core/util/number_text.h"

namespace panel_analysis {

AnalysisRow singleRow(std::string_view statKey, std::string_view bonus, double value) {
    return {{{std::string(statKey), std::string(bonus), value, PairTone::plain}}};
}

AnalysisRow pairedRow(std::string_view statKey, std::string_view bonus, double value,
                      std::string_view roll, double rollValue) {
    return {{{std::string(statKey), std::string(bonus), value, PairTone::plain},
             {std::string(statKey), std::string(roll), rollValue, PairTone::roll}}};
}

// The pieces meet at their borders: 0 gives 1 from either side, and 75 gives 0.25 by the linear
// form just as 1 / (4 * 0.75 + 1) would.
double enemyresvtores(std::int64_t resistance) {
    const double r = static_cast<double>(resistance);
    if (resistance < 0) return 1 - r / 2 / 100;
    if (resistance <= 75) return 1 - r / 100;
    if (resistance < 800) return 1 / (4 * r / 100 + 1);
    return 0.0;
}

std::string valueText(double value, std::string_view dmgWord) {
    return std::string(dmgWord) + "+" + util::fixedText(value, 1) + "%";
}

AnalysisRow resRow(std::int64_t resistance) {
    // Immune resistances divide by 0 and show the quotient as it comes (Infinity or NaN).
    return singleRow("RES debuff", "+10%",
                     enemyresvtores(resistance - 10) / enemyresvtores(resistance) * 100 - 100);
}

AnalysisRow resRow(const GlobalState& gs, ElementType element) {
    return resRow(gs.getEnemyResistance(element));
}

double amplifyingEmTerm(std::int64_t em) {
    return static_cast<double>(25 * em) / static_cast<double>(9 * (em + 1400));
}

// With 0 EM and no set, +100 gives 2500 / 13500, a growth of about 18.5 %.
AnalysisRow amplifyingEmRow(std::int64_t em, bool witch4) {
    const double w = witch4 ? 0.15 : 0.0;
    const double before = amplifyingEmTerm(em) + w + 1;
    return pairedRow("EM", "+100", (amplifyingEmTerm(em + 100) + w + 1) / before * 100 - 100, "+23",
                     (amplifyingEmTerm(em + 23) + w + 1) / before * 100 - 100);
}

double critFactor(double rate, double critDmg) {
    return 1 + critDmg / 100 * std::min(rate, 100.0) / 100;
}

// ATK enters linearly, so the added share is already the growth: base 800 in a total of 2000 gives
// 4 % for +10%. `atk` must not be 0.
AnalysisRow commonAtkRow(double atk, double baseAtk) {
    return pairedRow("ATK", "+10%", 0.1 * baseAtk * 100 / atk, "+5.8%",
                     0.058 * baseAtk * 100 / atk);
}

AnalysisRow commonCritRateRow(double rate, double critDmg) {
    const double before = critFactor(rate, critDmg);
    return pairedRow("Crit Rate", "+10%", critFactor(rate + 10, critDmg) * 100 / before - 100,
                     "+3.9%", critFactor(rate + 3.9, critDmg) * 100 / before - 100);
}

AnalysisRow commonCritDmgRow(double rate, double critDmg) {
    const double before = critFactor(rate, critDmg);
    return pairedRow("Crit Damage", "+10%", critFactor(rate, critDmg + 10) * 100 / before - 100,
                     "+7.8%", critFactor(rate, critDmg + 7.8) * 100 / before - 100);
}

AnalysisRow commonDmgRow(double dmgFactor) {
    return singleRow("Damage Bonus", "+10%", (dmgFactor + 0.1) * 100 / dmgFactor - 100);
}

// The limit is strict: at 290 ER a roll of 10 reaches exactly 75 and yields 0, while 6.5 still
// yields 1.625.
double tsubaTerm(double er, double roll, bool tsuba4) {
    if (!tsuba4 || !((er + roll) / 4 < 75)) return 0.0;
    return roll / 4;
}

AnalysisRow commonErRow(double dmgFactor, double er, bool tsuba4) {
    const auto value = [&](double roll) {
        // The term is in percent points, the factor a fraction, hence the division by 100.
        return (dmgFactor + tsubaTerm(er, roll, tsuba4) / 100) * 100 / dmgFactor - 100;
    };
    return pairedRow("Energy Recharge", "+10%", value(10), "+6.5%", value(6.5));
}

}  // namespace panel_analysis
