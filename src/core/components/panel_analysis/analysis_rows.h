// The row forms the analysis cards share: the RES row, the amplifying-reaction EM row and the
// common rows that the directly computed cards work out from the results (ATK, crit, DMG bonus,
// Energy Recharge), as pure functions of the numbers they read.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/components/panel_analysis/analysis_card.h"
#include "core/game/element_type.h"

namespace panel_analysis {

// A row of one pair.
AnalysisRow singleRow(std::string_view statKey, std::string_view bonus, double value);
// A row of a plain bonus pair and a roll pair of the same stat.
AnalysisRow pairedRow(std::string_view statKey, std::string_view bonus, double value,
                      std::string_view roll, double rollValue);

// "RES debuff" +10%: the gain when the resistance drops by 10 points.
AnalysisRow resRow(std::int64_t resistance);
// The RES row of the enemy's resistance to `element` in the build.
AnalysisRow resRow(const GlobalState& gs, ElementType element);

// The Elemental Mastery term of the amplifying reactions, 25e / (9(e + 1400)), both products
// taken in integers so no build's EM can round them.
double amplifyingEmTerm(std::int64_t em);
// "EM" +100 / +23 through the amplifying-reaction multiplier, the "witch" 4-piece adding 0.15 to
// it on both sides.
AnalysisRow amplifyingEmRow(std::int64_t em, bool witch4);

// The expected crit factor 1 + d/100 x min(c, 100)/100: a rate past 100 crits no more often.
double critFactor(double rate, double critDmg);
// "ATK" +10% / +5.8%: the share a tenth (or 5.8 %) of base ATK adds to the total ATK.
AnalysisRow commonAtkRow(double atk, double baseAtk);
// "Crit Rate" +10% / +3.9% on the expected crit factor.
AnalysisRow commonCritRateRow(double rate, double critDmg);
// "Crit Damage" +10% / +7.8% on the expected crit factor.
AnalysisRow commonCritDmgRow(double rate, double critDmg);
// "Damage Bonus" +10% on the damage-bonus factor `dmgFactor` (1 + bonuses / 100).
AnalysisRow commonDmgRow(double dmgFactor);
// The "tsuba" 4-piece term of an Energy Recharge roll `roll` (10 or 6.5): a quarter of the roll
// while the set is on and the raised ER keeps its bonus below the 75 % cap, else 0.
double tsubaTerm(double er, double roll, bool tsuba4);
// "Energy Recharge" +10% / +6.5% through the "tsuba" 4-piece term only.
AnalysisRow commonErRow(double dmgFactor, double er, bool tsuba4);

// The card of a character whose rows go through the damage formula, or nothing for an id that
// has none. The image is asked for with an empty path; the caller fills it in.
std::optional<AnalysisCard> formulaCard(const Variables& vars, const GlobalState& gs);
// The cards of a character whose rows are worked out from the results directly (two for
// "10000033"), or none. Images as formulaCard.
std::vector<AnalysisCard> inlineCards(const Variables& vars, const GlobalState& gs);

}  // namespace panel_analysis
