// The analysis targets whose rows go through the damage formula: one table row per character
// (target text, the hit's sections, extra bonuses and crit rate, element, kind, rows, RES element,
// width), read by one small interpreter. A row's value compares the expected hit computed with a
// comparison word against the same hit without it.
#include <algorithm>
#include <array>
#include <vector>

#include "core/components/panel_analysis/analysis_rows.h"
#include "core/formula/damage_formula.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace panel_analysis {

namespace {

using helper::BaseSectionItem;

enum class FormulaRow { atk, critRate, critDmg, dmg, res, amplifyingEm, em, ownEm };

// One analysis target. The bonuses and the crit rate are functions of an Elemental Mastery so
// that the EM rows can take them at the raised mastery.
struct FormulaTarget {
    std::string_view id;
    std::vector<TitlePiece> target;
    std::vector<BaseSectionItem> (*sections)(const Variables&);
    std::vector<double> (*bonuses)(const Variables&, std::int64_t em);
    double (*critRate)(const Variables&, std::int64_t em);
    std::string_view element;
    std::string_view kind;
    std::vector<FormulaRow> rows;
    ElementType resElement;
    int width;
};

std::vector<double> noBonuses(const Variables&, std::int64_t) {
    return {};
}
double noCritRate(const Variables&, std::int64_t) {
    return 0.0;
}

// Illusory Heart's Pyro-count bonus (absent without the chip or without Pyro members), then
// Awakening Elucidated's share of the mastery above 200 (absent up to 200).
std::vector<double> nahidaBonuses(const Variables& v, std::int64_t em) {
    std::vector<double> bonuses;
    if (v.nahidaillusoryheartOn && v.nahidapyronum == 1) {
        bonuses.push_back(v.nahidaIllusoryHeart1PyroDMGBonus);
    }
    if (v.nahidaillusoryheartOn && v.nahidapyronum == 2) {
        bonuses.push_back(v.nahidaIllusoryHeart2PyroDMGBonus);
    }
    if (em > 200) bonuses.push_back(std::min(static_cast<double>(em - 200) * 0.1, 80.0));
    return bonuses;
}
double nahidaCritRate(const Variables&, std::int64_t em) {
    return em > 200 ? std::min(static_cast<double>(em - 200) * 0.03, 24.0) : 0.0;
}

const std::vector<FormulaTarget>& targets() {
    using R = FormulaRow;
    static const std::vector<FormulaTarget> table{
        {"10000037",
         {{"Frostflake Arrow All"}},
         [](const Variables& v) {
             return std::vector{BaseSectionItem(v.ganyuFrostflakeArrowDMG, "allatk")};
         },
         noBonuses,
         noCritRate,
         "cryo",
         "charged",
         {R::atk, R::critRate, R::critDmg, R::dmg, R::res, R::amplifyingEm},
         ElementType::ice,
         500},
        {"10000049",
         {{"Teika Fire Dance"}, {"/", false}, {"per loop"}},
         [](const Variables& v) {
             return std::vector{
                 BaseSectionItem(v.natk1hitDMG * v.yoimiyaTeikaFireDanceBonus / 100, "allatk")};
         },
         noBonuses,
         noCritRate,
         "pyro",
         "normal",
         {R::atk, R::critRate, R::critDmg, R::dmg, R::res},
         ElementType::fire,
         500},
        {"10000002",
         {{"Soumetsu(Cutting)"}},
         [](const Variables& v) {
             return std::vector{BaseSectionItem(v.ayakaSoumetsuCuttingDMG, "allatk")};
         },
         noBonuses,
         noCritRate,
         "cryo",
         "burst",
         {R::atk, R::critRate, R::critDmg, R::dmg, R::res, R::amplifyingEm},
         ElementType::ice,
         500},
        {"10000073",
         {{"Tri-Karma Purification DMG"}},
         [](const Variables& v) {
             return std::vector{BaseSectionItem(v.nahidaTriKarmaPurificationATKDMG, "allatk"),
                                BaseSectionItem(v.nahidaTriKarmaPurificationEMDMG, "allEM")};
         },
         nahidaBonuses,
         nahidaCritRate,
         "dendro",
         "skill",
         {R::atk, R::critRate, R::critDmg, R::dmg, R::res, R::ownEm},
         ElementType::grass,
         560},
        {"10000042",
         {{"Starward Sword Last Attack DMG"}},
         [](const Variables& v) {
             return std::vector{BaseSectionItem(v.keqingStarwardSwordLastAttackDMG, "allatk")};
         },
         noBonuses,
         noCritRate,
         "electro",
         "burst",
         {R::atk, R::critRate, R::critDmg, R::dmg, R::res, R::em},
         ElementType::electric,
         560},
        {"10000078",
         {{"Particular Field: Fetters of Phenomena Single Instance DMG"}},
         [](const Variables& v) {
             return std::vector{BaseSectionItem(v.alhaithamParticularFieldATKDMG, "allatk"),
                                BaseSectionItem(v.alhaithamParticularFieldEMDMG, "allEM")};
         },
         // Mysteries Laid Bare: a tenth of the mastery, up to 100.
         [](const Variables&, std::int64_t em) {
             return std::vector{std::min(static_cast<double>(em) * 0.1, 100.0)};
         },
         noCritRate,
         "dendro",
         "burst",
         {R::atk, R::critRate, R::critDmg, R::dmg, R::res, R::em},
         ElementType::grass,
         560},
        {"10000031",
         {{"Oz\u2019s ATK DMG"}},
         [](const Variables& v) {
             return std::vector{BaseSectionItem(v.fischlOzATKDMG, "allatk")};
         },
         noBonuses,
         noCritRate,
         "electro",
         "skill",
         {R::atk, R::critRate, R::critDmg, R::dmg, R::res, R::em},
         ElementType::electric,
         560},
        {"10000075",
         {{"Kuugo: Fushoudan 1-Hit DMG"}},
         [](const Variables& v) {
             return std::vector{
                 BaseSectionItem(v.natk1hitDMG * v.wandererKuugoFushoudanDMG / 100, "allatk")};
         },
         noBonuses,
         noCritRate,
         "anemo",
         "normal",
         {R::atk, R::critRate, R::critDmg, R::dmg, R::res},
         ElementType::wind,
         560},
        {"10000084",
         {{"Prop Arrow DMG"}},
         [](const Variables& v) {
             return std::vector{BaseSectionItem(v.lyneyPropArrowDMG, "allatk")};
         },
         // Conclusive Ovation: always one entry, 0 while the chip is off.
         [](const Variables& v, std::int64_t) {
             return std::vector{
                 v.lyneyconclusiveovationOn ? static_cast<double>(60 + 20 * v.lyneypyronum) : 0.0};
         },
         noCritRate,
         "pyro",
         "charged",
         {R::atk, R::critRate, R::critDmg, R::dmg, R::res},
         ElementType::fire,
         500},
    };
    return table;
}

// The target's hit at one Elemental Mastery for its bonuses and crit rate.
class TargetHit {
  public:
    TargetHit(const FormulaTarget& target, const Variables& v, const GlobalState& gs)
        : target_(target), v_(v), gs_(gs), sections_(target.sections(v)) {}

    // The expected hit with the bonuses and crit rate taken at `em` and `word` applied.
    double damage(std::int64_t em, double critRate, std::string_view word) const {
        const std::vector<double> bonuses = target_.bonuses(v_, em);
        helper::DamageOptions options;
        options.alonebonusCR = critRate;
        options.bonusstring = word;
        return helper::calcDMG(v_, gs_, sections_, bonuses, target_.element, target_.kind, "exp",
                               options);
    }

    // Percent the word adds, everything else as the build stands.
    double gain(std::string_view word) const {
        const std::int64_t em = v_.totalEM;
        const double rate = target_.critRate(v_, em);
        return damage(em, rate, word) / damage(em, rate, "") * 100 - 100;
    }

    // Percent the mastery word (b = 100 or 23) adds. The plain EM row takes no crit rate and
    // keeps the bonuses of the build, except that the Mysteries Laid Bare entry follows the raised
    // mastery; the target's own EM row takes bonuses and crit rate at the raised mastery.
    double emGain(std::string_view word, std::int64_t b, bool own) const {
        const std::int64_t em = v_.totalEM;
        if (own) {
            return damage(em + b, target_.critRate(v_, em + b), word) /
                       damage(em, target_.critRate(v_, em), "") * 100 -
                   100;
        }
        const bool raisedEntry = v_.currentcharacter == "10000078";
        return damage(raisedEntry ? em + b : em, 0.0, word) / damage(em, 0.0, "") * 100 - 100;
    }

  private:
    const FormulaTarget& target_;
    const Variables& v_;
    const GlobalState& gs_;
    std::vector<BaseSectionItem> sections_;
};

AnalysisRow formulaRow(FormulaRow row, const FormulaTarget& target, const TargetHit& hit,
                       const Variables& v, const GlobalState& gs) {
    switch (row) {
        case FormulaRow::atk:
            return pairedRow("ATK", "+10%", hit.gain("atk10"), "+5.8%", hit.gain("atk58"));
        case FormulaRow::critRate:
            return pairedRow("Crit Rate", "+10%", hit.gain("cr10"), "+3.9%", hit.gain("cr39"));
        case FormulaRow::critDmg:
            return pairedRow("Crit Damage", "+10%", hit.gain("cd10"), "+7.8%", hit.gain("cd78"));
        case FormulaRow::dmg:
            return singleRow("Damage Bonus", "+10%", hit.gain("dmg10"));
        case FormulaRow::res:
            return resRow(gs, target.resElement);
        case FormulaRow::amplifyingEm:
            return amplifyingEmRow(v.totalEM, v.witch4On);
        case FormulaRow::em:
        case FormulaRow::ownEm: {
            const bool own = row == FormulaRow::ownEm;
            return pairedRow("EM", "+100", hit.emGain("em100", 100, own), "+23",
                             hit.emGain("em23", 23, own));
        }
    }
    return {};
}

}  // namespace

std::optional<AnalysisCard> formulaCard(const Variables& v, const GlobalState& gs) {
    const auto& table = targets();
    const auto found = std::find_if(table.begin(), table.end(), [&](const FormulaTarget& t) {
        return t.id == v.currentcharacter;
    });
    if (found == table.end()) return std::nullopt;
    const TargetHit hit(*found, v, gs);
    AnalysisCard card;
    card.image = std::string();
    card.title.push_back({std::string(kTargetPrefixKey)});
    card.title.insert(card.title.end(), found->target.begin(), found->target.end());
    card.subtitle = std::string(kSubtitleKey);
    for (const FormulaRow row : found->rows) {
        card.rows.push_back(formulaRow(row, *found, hit, v, gs));
    }
    card.width = found->width;
    card.height = 500;
    return card;
}

}  // namespace panel_analysis
