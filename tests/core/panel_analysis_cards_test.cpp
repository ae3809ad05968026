// Every analysis card at the default build of its character and at a changed build, after a real
// calculation pass. Formula cards are checked against the damage formula called here with and
// without the comparison word; the other cards against their factor ratios written out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/components/panel_analysis/analysis_card.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/formula/damage_formula.h"
#include "core/formula/helper.h"
#include "core/game/talent_tables.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "support/pass_fixture.h"

namespace {

using helper::BaseSectionItem;
using panel_analysis::AnalysisCard;
using panel_analysis::PairTone;

// One expected bonus of a row. The plain tone marks the round bonus and the roll tone the smaller
// second one, such as +10% and +5.8%.
struct Pair {
    std::string key;
    std::string bonus;
    double value;
    PairTone tone;
};
using Row = std::vector<Pair>;

// The key is needed by both pairs and is therefore copied, while the other strings are moved.
Row two(std::string key, std::string bonus, double value, std::string roll, double rollValue) {
    return {{key, std::move(bonus), value, PairTone::plain},
            {key, std::move(roll), rollValue, PairTone::roll}};
}
Row one(std::string key, std::string bonus, double value) {
    return {{std::move(key), std::move(bonus), value, PairTone::plain}};
}

// The defaults fit a card of 500 by 500 with an image; cards that differ list their height, or all
// three values, after the rows.
struct ExpectedCard {
    std::vector<std::string> target;  // title pieces after "Analysis Target:"
    std::vector<Row> rows;
    int width = 500;
    int height = 500;
    bool image = true;
};

// Equal to the last few bits: the test's arithmetic may group a product differently.
void expectValue(double actual, double expected, const std::string& where) {
    // NaN is not near anything, itself included, so an expected NaN has to be matched by a check
    // of its own.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << where;
        return;
    }
    // The tolerance is relative for large values and absolute below 1: an expected 20 allows 2e-8,
    // an expected 0.3 allows 1e-9.
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << where;
}

void expectCard(const AnalysisCard& card, const ExpectedCard& expected, const std::string& id) {
    // Has to end the function on a mismatch, because the loops below index the card's rows by the
    // expected count.
    ASSERT_EQ(card.rows.size(), expected.rows.size()) << id;
    EXPECT_EQ(card.width, expected.width) << id;
    EXPECT_EQ(card.height, expected.height) << id;
    EXPECT_EQ(card.image.has_value(), expected.image) << id;
    ASSERT_FALSE(card.title.empty());
    EXPECT_EQ(card.title.front().text, "Analysis Target:");
    std::vector<std::string> target;
    // The first title piece is the fixed heading checked above, so the target starts at index 1.
    for (std::size_t i = 1; i < card.title.size(); ++i) target.push_back(card.title[i].text);
    EXPECT_EQ(target, expected.target) << id;
    EXPECT_EQ(card.subtitle, "DMG EXP plus when getting following bonus");
    for (std::size_t r = 0; r < expected.rows.size(); ++r) {
        const auto& pairs = card.rows[r].pairs;
        ASSERT_EQ(pairs.size(), expected.rows[r].size()) << id << " row " << r;
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            const Pair& e = expected.rows[r][p];
            const std::string where = id + " row " + std::to_string(r) + " " + e.key + e.bonus;
            EXPECT_EQ(pairs[p].statKey, e.key) << where;
            EXPECT_EQ(pairs[p].bonus, e.bonus) << where;
            EXPECT_EQ(pairs[p].tone, e.tone) << where;
            expectValue(pairs[p].value, e.value, where);
        }
    }
}

// A const view, so that working out an expected row cannot change the build that the next row is
// computed from.
const Variables& V() {
    return variables;
}
GlobalState& G() {
    return program::state();
}

// ---- Expected rows through the damage formula ----

struct Hit {
    std::vector<BaseSectionItem> sections;
    std::string element;
    std::string kind;
};

// An empty word gives the damage of the build as it stands; a word such as "atk10" gives it with
// that bonus added. `cr` is extra crit rate that belongs to this hit alone.
double expDamage(const Hit& h, const std::vector<double>& bonuses, double cr,
                 const std::string& word) {
    helper::DamageOptions o;
    o.alonebonusCR = cr;
    o.bonusstring = word;
    return helper::calcDMG(V(), G(), h.sections, bonuses, h.element, h.kind, "exp", o);
}

// Gain in percent: a damage ratio of 1.08 gives 8. Both calls get the same bonuses and crit rate,
// so the word is the sole difference between them.
double wordGain(const Hit& h, const std::vector<double>& bonuses, double cr,
                const std::string& word) {
    return expDamage(h, bonuses, cr, word) / expDamage(h, bonuses, cr, "") * 100 - 100;
}

// ATK, Crit Rate, Crit Damage and Damage Bonus rows of a hit.
std::vector<Row> builderRows(const Hit& h, const std::vector<double>& bonuses, double cr = 0) {
    // Binds the hit and its own bonuses, leaving just the comparison word to vary from row to row.
    const auto g = [&](const char* w) { return wordGain(h, bonuses, cr, w); };
    return {two("ATK", "+10%", g("atk10"), "+5.8%", g("atk58")),
            two("Crit Rate", "+10%", g("cr10"), "+3.9%", g("cr39")),
            two("Crit Damage", "+10%", g("cd10"), "+7.8%", g("cd78")),
            one("Damage Bonus", "+10%", g("dmg10"))};
}

// Resistance in percent to damage factor, in four pieces: -10 gives 1.05, 10 gives 0.9, 75 gives
// 0.25 and 80 gives 1 / 4.2, about 0.238. From 800 on nothing gets through.
double resMultiplier(double r) {
    if (r < 0) return 1 - r / 200;
    if (r <= 75) return 1 - r / 100;
    if (r < 800) return 1 / (4 * r / 100 + 1);
    return 0;
}
Row res(ElementType element) {
    // Both resistances go through the whole curve because ten points may cross into another piece:
    // from 5 to -5 the gain is 1.025 / 0.95, about 7.9 percent.
    const double r = static_cast<double>(G().getEnemyResistance(element));
    return one("RES debuff", "+10%", resMultiplier(r - 10) / resMultiplier(r) * 100 - 100);
}

// Reaction bonus as a fraction of the mastery: 0 gives 0, and 100 gives 2500 / 13500, about 0.185.
// The growth slows as the mastery rises.
double g(std::int64_t e) {
    return (25.0 * static_cast<double>(e)) / (9.0 * (static_cast<double>(e) + 1400));
}
Row amplifyingEm() {
    const std::int64_t e = V().totalEM;
    // The set bonus adds to the mastery bonus inside the same factor, so it makes the row smaller.
    // From a mastery of 0, +100 gains 18.5 percent without it and 16.1 percent with it.
    const double w = V().witch4On ? 0.15 : 0;
    return two("EM", "+100", (1 + g(e + 100) + w) / (1 + g(e) + w) * 100 - 100, "+23",
               (1 + g(e + 23) + w) / (1 + g(e) + w) * 100 - 100);
}

// Takes the rows by value, so the caller's list is extended as a copy, and the order of the
// arguments is the order on the card.
std::vector<Row> plus(std::vector<Row> rows, std::initializer_list<Row> more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// The hit has no bonuses of its own, hence the empty list. The resistance and EM rows are worked
// out by hand because they are simple ratios of factors.
ExpectedCard ganyu() {
    const Hit h{{BaseSectionItem(V().ganyuFrostflakeArrowDMG, "allatk")}, "cryo", "charged"};
    return {{"Frostflake Arrow All"},
            plus(builderRows(h, {}), {res(ElementType::ice), amplifyingEm()})};
}
ExpectedCard yoimiya() {
    // Both numbers are percentages, so their product is divided by 100 to stay one: 60 with 150
    // gives 90.
    const Hit h{{BaseSectionItem(V().natk1hitDMG * V().yoimiyaTeikaFireDanceBonus / 100, "allatk")},
                "pyro",
                "normal"};
    return {{"Teika Fire Dance", "/", "per loop"},
            plus(builderRows(h, {}), {res(ElementType::fire)})};
}
ExpectedCard ayaka() {
    const Hit h{{BaseSectionItem(V().ayakaSoumetsuCuttingDMG, "allatk")}, "cryo", "burst"};
    return {{"Soumetsu(Cutting)"},
            plus(builderRows(h, {}), {res(ElementType::ice), amplifyingEm()})};
}

// The mastery is a parameter and not read from the build, so the same rules can be applied to a
// raised mastery. The first two entries exclude each other, as they ask for different counts.
std::vector<double> nahidaBonuses(std::int64_t e) {
    std::vector<double> list;
    const Variables& v = V();
    if (v.nahidaillusoryheartOn && v.nahidapyronum == 1) {
        list.push_back(v.nahidaIllusoryHeart1PyroDMGBonus);
    }
    if (v.nahidaillusoryheartOn && v.nahidapyronum == 2) {
        list.push_back(v.nahidaIllusoryHeart2PyroDMGBonus);
    }
    // Counts the mastery above 200, one point for every ten, up to 80: 500 gives 30, and 1000
    // reaches the cap.
    if (e > 200) list.push_back(std::min((static_cast<double>(e) - 200) / 10, 80.0));
    return list;
}
// The same threshold with 0.03 crit rate per point of mastery: 500 gives 9, and the cap of 24 is
// also reached at 1000.
double nahidaCr(std::int64_t e) {
    return e > 200 ? std::min((static_cast<double>(e) - 200) * 3 / 100, 24.0) : 0.0;
}
ExpectedCard nahida() {
    const Hit h{{BaseSectionItem(V().nahidaTriKarmaPurificationATKDMG, "allatk"),
                 BaseSectionItem(V().nahidaTriKarmaPurificationEMDMG, "allEM")},
                "dendro",
                "skill"};
    const std::int64_t e = V().totalEM;
    // Mastery acts twice on this hit, through the formula and through the bonuses derived from it.
    // So the upper call takes both the word and the bonuses at e + b, while the lower one uses the
    // present mastery for everything. wordGain would hold the bonuses fixed and miss the second
    // part.
    const auto own = [&](std::int64_t b, const char* w) {
        return expDamage(h, nahidaBonuses(e + b), nahidaCr(e + b), w) /
                   expDamage(h, nahidaBonuses(e), nahidaCr(e), "") * 100 -
               100;
    };
    return {{"Tri-Karma Purification DMG"},
            plus(builderRows(h, nahidaBonuses(e), nahidaCr(e)),
                 {res(ElementType::grass),
                  two("EM", "+100", own(100, "em100"), "+23", own(23, "em23"))}),
            560};
}

// The EM row of a hit whose bonuses do not follow the mastery.
Row plainEm(const Hit& h, const std::vector<double>& bonuses) {
    // The bonus list is the same with and without the extra mastery, so the word alone carries the
    // gain.
    return two("EM", "+100", wordGain(h, bonuses, 0, "em100"), "+23",
               wordGain(h, bonuses, 0, "em23"));
}
ExpectedCard keqing() {
    const Hit h{
        {BaseSectionItem(V().keqingStarwardSwordLastAttackDMG, "allatk")}, "electro", "burst"};
    return {{"Starward Sword Last Attack DMG"},
            plus(builderRows(h, {}), {res(ElementType::electric), plainEm(h, {})}),
            560};
}
ExpectedCard alhaitham() {
    const Hit h{{BaseSectionItem(V().alhaithamParticularFieldATKDMG, "allatk"),
                 BaseSectionItem(V().alhaithamParticularFieldEMDMG, "allEM")},
                "dendro",
                "burst"};
    // A tenth of a point per mastery, capped at 100. From a mastery of 950, +100 therefore raises
    // this bonus by 5 and not by 10.
    const auto entry = [](std::int64_t e) {
        return std::vector{std::min(0.1 * static_cast<double>(e), 100.0)};
    };
    const std::int64_t e = V().totalEM;
    // As on the nahida card, the bonus list is rebuilt at the raised mastery for the upper call.
    const auto em = [&](std::int64_t b, const char* w) {
        return expDamage(h, entry(e + b), 0, w) / expDamage(h, entry(e), 0, "") * 100 - 100;
    };
    return {
        {"Particular Field: Fetters of Phenomena Single Instance DMG"},
        plus(builderRows(h, entry(e)),
             {res(ElementType::grass), two("EM", "+100", em(100, "em100"), "+23", em(23, "em23"))}),
        560};
}
ExpectedCard fischl() {
    const Hit h{{BaseSectionItem(V().fischlOzATKDMG, "allatk")}, "electro", "skill"};
    return {{"Oz\u2019s ATK DMG"},
            plus(builderRows(h, {}), {res(ElementType::electric), plainEm(h, {})}),
            560};
}
ExpectedCard wanderer() {
    // The hit's multiplier is scaled by a second percentage, so the division by 100 brings the
    // product back to percent.
    const Hit h{{BaseSectionItem(V().natk1hitDMG * V().wandererKuugoFushoudanDMG / 100, "allatk")},
                "anemo",
                "normal"};
    return {
        {"Kuugo: Fushoudan 1-Hit DMG"}, plus(builderRows(h, {}), {res(ElementType::wind)}), 560};
}
ExpectedCard lyney() {
    const Hit h{{BaseSectionItem(V().lyneyPropArrowDMG, "allatk")}, "pyro", "charged"};
    // With the switch on and a count of 2 the entry is 60 + 40 = 100. With it off a zero stays in
    // the list, which adds nothing.
    const double entry =
        V().lyneyconclusiveovationOn ? 60.0 + 20.0 * static_cast<double>(V().lyneypyronum) : 0.0;
    return {{"Prop Arrow DMG"}, plus(builderRows(h, {entry}), {res(ElementType::fire)})};
}

// ---- Expected rows worked out from the results ----

double K(double c, double d) {
    return 1 + d / 100 * std::min(c, 100.0) / 100;
}
// The rate is a parameter because some hits have crit rate beyond the panel's total. With a rate
// of 50 and a damage of 100, +10% rate gives 1.6 / 1.5, a gain of about 6.7.
std::vector<Row> critRows(double R) {
    const double C = V().totalCDpercent;
    return {two("Crit Rate", "+10%", K(R + 10, C) * 100 / K(R, C) - 100, "+3.9%",
                K(R + 3.9, C) * 100 / K(R, C) - 100),
            two("Crit Damage", "+10%", K(R, C + 10) * 100 / K(R, C) - 100, "+7.8%",
                K(R, C + 7.8) * 100 / K(R, C) - 100)};
}
// The bonus scales the basic attack but is measured against the total: a basic 800 in a total of
// 2000 gains 80, which is 4 percent. This holds for hits that scale with attack alone.
Row atkRow() {
    const double A = V().totalatk;
    const double B = static_cast<double>(V().basicatk);
    return two("ATK", "+10%", 0.1 * B * 100 / A, "+5.8%", 0.058 * B * 100 / A);
}
// `D` is the whole bonus factor, 1 plus the sum of the bonuses as fractions. At 1.5 another 0.1 is
// worth about 6.7 percent, so the row shrinks as bonuses pile up.
Row dmgRow(double D) {
    return one("Damage Bonus", "+10%", (D + 0.1) * 100 / D - 100);
}
Row erRow(double D) {
    const double ER = V().totalERpercent;
    // The set turns a quarter of the recharge into damage bonus, so 10 gives 2.5 points and 6.5
    // gives 1.625. A step counts in full while the recharge after it stays below 300, and as 0
    // otherwise; without the set the row is 0.
    const auto T = [&](double x, double term) {
        return V().tsuba4On && (ER + x) / 4 < 75 ? term : 0.0;
    };
    return two("Energy Recharge", "+10%", (D + T(10, 2.5) / 100) * 100 / D - 100, "+6.5%",
               (D + T(6.5, 1.625) / 100) * 100 / D - 100);
}
// Atk row, crit rows, DMG row and RES row in the common order.
std::vector<Row> common(double R, double D, ElementType resElement) {
    std::vector<Row> rows{atkRow()};
    for (Row& row : critRows(R)) rows.push_back(row);
    rows.push_back(dmgRow(D));
    rows.push_back(res(resElement));
    return rows;
}

double yunJin() {
    const Variables& v = V();
    if (!v.yunjinqOn) return 0;
    // Level and party size are clamped to the tables' ranges, which keeps both indexes inside the
    // arrays. A level of 20 is read as 15, so with a party of 4 and a defence of 1000 the result
    // is 1000 * (76.38 + 11.5) / 100 = 878.8.
    const std::int64_t lv = std::clamp<std::int64_t>(v.yunjinqlv, 1, 15);
    const std::int64_t n = std::clamp<std::int64_t>(v.yunjinpartynum, 1, 4);
    const double byLevel[] = {32.16, 34.57, 36.98, 40.2,  42.61, 45.02, 48.24, 51.46,
                              54.67, 57.89, 61.1,  64.32, 68.34, 72.36, 76.38};
    const double byParty[] = {2.5, 5, 7.5, 11.5};
    return static_cast<double>(v.yunjindef) * (byLevel[lv - 1] + byParty[n - 1]) / 100;
}
// A flat addition to the hit's base damage: with the set on, an attack of 2000 gives 705.6.
double echo() {
    return V().echo4On ? V().totalatk * 35.28 / 100 : 0;
}

ExpectedCard raiden() {
    const Variables& v = V();
    const double A = v.totalatk, B = static_cast<double>(v.basicatk), ER = v.totalERpercent;
    const double r = static_cast<double>(G().weaponRef());
    const double D =
        1 + v.electroDMGpercent / 100 + v.elementalburstDMGpercent / 100 + v.allDMGpercent / 100;
    // Recharge raises two factors at once, attack and damage bonus, so the gain is the ratio of
    // their products and not a sum of two gains. `x` is the recharge added and `t` the set's share
    // of it in points.
    const auto line = [&](double x, double t) {
        // Attack gained from the recharge, based on the basic attack: refinement 5 converts at 56
        // percent, so a basic 900 and 10 recharge give 50.4. It is 0 once the converted total,
        // counted above 100 recharge, reaches 10r + 70.
        const double M =
            v.engulfinglightning1On && (ER + x - 100) * (7 * r + 21) / 100 < 10 * r + 70
                ? B / 100 * x * (7 * r + 21) / 100
                : 0;
        const double T = v.tsuba4On && (ER + x) / 4 < 75 ? t : 0;
        return (A + M) * (D + T / 100 + 0.4 * x / 100) * 100 / (A * D) - 100;
    };
    return {{"Musounohitotachi"},
            plus(common(v.totalCRpercent + v.catchburstCRpercent, D, ElementType::electric),
                 {two("Energy Recharge", "+10%", line(10, 2.5), "+6.5%", line(6.5, 1.625))}),
            560};
}
ExpectedCard huTao() {
    const Variables& v = V();
    const bool on = v.hutaoparamitaOn;
    const double A = v.totalatk, H = static_cast<double>(v.basichp);
    const double r = static_cast<double>(G().weaponRef());
    // The switch selects the element of the hit, and with it both the damage bonus here and the
    // resistance row below.
    const double D = 1 + (on ? v.pyroDMGpercent : v.physicalDMGpercent) / 100 +
                     v.chargedatkDMGpercent / 100 + v.allDMGpercent / 100;
    const bool homa = G().weaponSelect() == "13501";
    // The rate follows the skill level, which the changed build also moves, so it has to be read
    // when the card is worked out.
    const double p = talent_tables::value("10000046", "paramita atk increase", G().eskillLv());
    // `s` is a fraction of the basic HP, 0.1 for the +10% pair. The HP gained turns into attack up
    // to three times: by the weapon, by the weapon again at low HP, and by the skill. With a basic
    // HP of 15000 and refinement 5 the weapon terms are 24 and 27.
    const auto line = [&](double s) {
        const double w1 = homa ? H * s * (0.6 + 0.2 * r) / 100 : 0;
        const double w2 = homa && v.lowhpOn ? H * s * (0.8 + 0.2 * r) / 100 : 0;
        // The skill's share counts while the attack it already gives is no more than four times
        // the basic attack; past that, more HP adds nothing here.
        const double q =
            on && v.totalhp * p / 100 <= 4 * static_cast<double>(v.basicatk) ? H * s * p / 100 : 0;
        return (A + w1 + w2 + q) * 100 / A - 100;
    };
    return {{"Charged Attack Damage"},
            plus(common(v.totalCRpercent, D, on ? ElementType::fire : ElementType::physical),
                 {amplifyingEm(), two("HP", "+10%", line(0.1), "+5.8%", line(0.058))})};
}
ExpectedCard eula() {
    const Variables& v = V();
    const double D = 1 + v.physicalDMGpercent / 100 + v.allDMGpercent / 100 +
                     v.elementalburstDMGpercent / 100 + (v.eulac4On ? 25.0 : 0.0) / 100;
    // No special rows: the common five make up the whole card.
    return {{"Lightfall Sword"},
            common(v.totalCRpercent + v.catchburstCRpercent, D, ElementType::physical)};
}
ExpectedCard itto() {
    const Variables& v = V();
    const double M = v.ittoAratakiKesagiriComboSlashDMG;
    const double r = static_cast<double>(G().weaponRef());
    // Base damage as a function of attack and defence, because the DEF row moves both. Defence
    // enters directly through the switch at 35 percent and through the weapon at 10r + 30 percent,
    // which is 80 at refinement 5.
    const auto F = [&](double a, double d) {
        return a * M / 100 + (v.ittobloodlineOn ? 0.35 * d : 0) +
               (G().weaponSelect() == "12510" ? d * (10 * r + 30) / 100 : 0);
    };
    const double F0 = F(v.totalatk, v.totaldef);
    const double B = static_cast<double>(v.basicatk), bd = static_cast<double>(v.basicdef);
    const bool royal = v.ittoroyaldescentOn;
    // `k` is a fraction of the basic defence. With the stance on, part of the added defence also
    // becomes attack, so the row calls `F` with both values raised and compares with the unchanged
    // `F0`.
    const auto def = [&](double k) {
        const double extra = royal ? k * bd * v.ittoRoyalDescentDEF2ATK / 100 : 0;
        return F(v.totalatk + extra, v.totaldef + k * bd) * 100 / F0 - 100;
    };
    const double D = 1 + (royal ? v.geoDMGpercent : v.physicalDMGpercent) / 100 +
                     v.chargedatkDMGpercent / 100 + v.allDMGpercent / 100;
    // The multiplier is a percentage and the gain is too, so the two hundreds cancel. Dividing by
    // `F0` and not by the attack share keeps the defence terms in the total.
    std::vector<Row> rows{two("ATK", "+10%", 0.1 * B * M / F0, "+5.8%", 0.058 * B * M / F0)};
    for (Row& row : critRows(v.totalCRpercent)) rows.push_back(row);
    return {{"Arataki Kesagiri Combo Slash"},
            plus(rows, {dmgRow(D), res(royal ? ElementType::rock : ElementType::physical),
                        two("DEF", "+10%", def(0.1), "+7.3%", def(0.073))})};
}
ExpectedCard xiao() {
    // The switch changes both the damage bonus and the resistance that the hit is measured with.
    const Variables& v = V();
    const bool bane = v.xiaobaneofallevilOn;
    const double D = 1 + (bane ? v.anemoDMGpercent : v.physicalDMGpercent) / 100 +
                     v.allDMGpercent / 100 + v.plungeatkDMGpercent / 100;
    return {{"High Plunge Damage"},
            common(v.totalCRpercent, D, bane ? ElementType::wind : ElementType::physical)};
}
ExpectedCard yae() {
    const Variables& v = V();
    const double D =
        1 + v.electroDMGpercent / 100 + v.elementalskillDMGpercent / 100 + v.allDMGpercent / 100;
    return {
        {"Yakan Evocation: Sesshou Sakura DMG"},
        plus(common(v.totalCRpercent + v.catchburstCRpercent, D, ElementType::electric),
             {two("EM", "+100", (D + 0.15) * 100 / D - 100, "+23", (D + 0.0345) * 100 / D - 100)}),
        560};
}
ExpectedCard ayato() {
    const Variables& v = V();
    const double A = v.totalatk, B = static_cast<double>(v.basicatk);
    const double t = v.ayatoShunsuiken2hitDMG, n = v.ayatoNamisenDMGBonus;
    const double s = static_cast<double>(v.ayatonamisenstack), H = static_cast<double>(v.basichp);
    // Base damage is a sum of attack, HP and flat shares. Each row divides its own share's growth
    // by this whole sum, so the flat terms make the ATK and HP rows smaller.
    const double F = A * t / 100 + v.totalhp * n * s / 100 + echo() + yunJin();
    const double D = 1 + v.hydroDMGpercent / 100 + v.normalatkDMGpercent / 100 +
                     v.allDMGpercent / 100 + (v.ayatoc1On ? 0.4 : 0);
    std::vector<Row> rows{two("ATK", "+10%", 0.1 * B * t / F, "+5.8%", 0.058 * B * t / F)};
    for (Row& row : critRows(v.totalCRpercent)) rows.push_back(row);
    // The HP row grows with the number of stacks and is 0 when there are none.
    return {{"Shunsuiken 2-Hit Damage"},
            plus(rows, {dmgRow(D), res(ElementType::water),
                        two("HP", "+10%", 0.1 * H * n * s / F, "+5.8%", 0.058 * H * n * s / F)})};
}
ExpectedCard xiangling() {
    const Variables& v = V();
    // The 15 points are taken out of the panel's bonus first, so they do not count for this hit.
    const double D = 1 + (v.pyroDMGpercent - (v.xianglingc6On ? 15 : 0)) / 100 +
                     v.elementalburstDMGpercent / 100 + v.allDMGpercent / 100;
    return {{"Pyronado Damage"},
            plus(common(v.totalCRpercent, D, ElementType::fire), {amplifyingEm(), erRow(D)})};
}
ExpectedCard tartagliaMelee() {
    const Variables& v = V();
    const double D =
        1 + v.hydroDMGpercent / 100 + v.elementalburstDMGpercent / 100 + v.allDMGpercent / 100;
    // Unlike the second card of this character, this hit has an EM row, and its ATK row comes
    // straight from the attack ratio.
    return {{"Havoc:Obliteration Melee Damage"},
            plus(common(v.totalCRpercent, D, ElementType::water), {amplifyingEm()})};
}
ExpectedCard tartagliaNormal() {
    const Variables& v = V();
    const double M = v.tartagliaRagingTide1hitDMG, B = static_cast<double>(v.basicatk);
    // The two flat terms are 0 in the default build and are switched on in the changed one, so the
    // ATK row is checked with and without them.
    const double F0 = v.totalatk * M / 100 + echo() + yunJin();
    const double D =
        1 + v.hydroDMGpercent / 100 + v.normalatkDMGpercent / 100 + v.allDMGpercent / 100;
    std::vector<Row> rows{two("ATK", "+10%", 0.1 * B * M / F0, "+5.8%", 0.058 * B * M / F0)};
    for (Row& row : critRows(v.totalCRpercent)) rows.push_back(row);
    return {{"Raging Tide Normal Attack Damage"},
            plus(rows, {dmgRow(D), res(ElementType::water)}),
            500,
            300,
            false};
}
ExpectedCard xingqiu() {
    const Variables& v = V();
    const double D =
        1 + v.hydroDMGpercent / 100 + v.elementalburstDMGpercent / 100 + v.allDMGpercent / 100;
    // The recharge row uses the same bonus factor as the damage row, as the set's bonus adds to
    // it.
    return {{"Guhua Sword:Raincutter rain sword Damage"},
            plus(common(v.totalCRpercent, D, ElementType::water), {erRow(D)})};
}
ExpectedCard yelan() {
    const Variables& v = V();
    const double H = static_cast<double>(v.basichp);
    const double D =
        1 + v.hydroDMGpercent / 100 + v.elementalburstDMGpercent / 100 + v.allDMGpercent / 100;
    // This hit scales with HP, so the HP row takes the place of the ATK row and has the same form:
    // growth of the basic value over the total.
    std::vector<Row> rows{
        two("HP", "+10%", 0.1 * H * 100 / v.totalhp, "+5.8%", 0.058 * H * 100 / v.totalhp)};
    for (Row& row : critRows(v.totalCRpercent)) rows.push_back(row);
    return {{"Exquisite Throw Damage"}, plus(rows, {dmgRow(D), res(ElementType::water), erRow(D)})};
}
ExpectedCard kokomi() {
    const Variables& v = V();
    const bool on = v.kokominereidsascensionOn;
    const bool moon = G().weaponSelect() == "14506";
    const double r = static_cast<double>(G().weaponRef());
    const double M = v.natk1hitDMG, B = static_cast<double>(v.basicatk);
    const double H = static_cast<double>(v.basichp);
    // The HP multiplier in percent. The healing bonus feeds into it at 0.15 per point, which the
    // last row builds on.
    const double Q = v.kokomiNereidsAscensionNormalAttackDMGBonus + 0.15 * v.healingbonuspercent;
    const double F0 = v.totalatk * M / 100 + (on ? Q / 100 * v.totalhp : 0) +
                      (moon ? v.totalhp * (0.5 + 0.5 * r) / 100 : 0) + echo() + yunJin();
    // The HP gain as a fraction of the base damage, in percent. Both multipliers are percentages,
    // so no division by 100 is left. With the switch and the weapon both absent the row is 0.
    const auto hp = [&](double s) {
        return ((on ? Q * s * H : 0) + (moon ? s * H * (0.5 + 0.5 * r) : 0)) / F0;
    };
    const double D =
        1 + v.hydroDMGpercent / 100 + v.normalatkDMGpercent / 100 + v.allDMGpercent / 100;
    // No crit rows on this card. Ten points of healing bonus raise the HP multiplier by 1.5
    // points, hence 1.5 * totalhp / F0, or 0 while the switch is off.
    return {{"Nereid's Ascension", "1-Hit Damage"},
            {two("ATK", "+10%", 0.1 * B * M / F0, "+5.8%", 0.058 * B * M / F0),
             two("HP", "+10%", hp(0.1), "+5.8%", hp(0.058)), dmgRow(D), res(ElementType::water),
             one("Healing Bonus", "+10%", on ? 1.5 * v.totalhp / F0 : 0)}};
}

// ---- The cases ----

struct Case {
    const char* name;
    const char* id;
    // Functions and not finished cards: each case is checked at two builds, and the expected
    // numbers have to be worked out from the build in force at that moment.
    std::vector<std::function<ExpectedCard()>> cards;
    // What the changed build switches on for this character, besides the common changes.
    std::function<void(Variables&, GlobalState&)> change;
};

void nothing(Variables&, GlobalState&) {}

// The list is built once and stays for the whole run, so references to its entries remain valid.
// The position of an entry is the test parameter.
const std::vector<Case>& cases() {
    static const std::vector<Case> list{
        {"Ganyu", "10000037", {ganyu}, [](Variables& v, GlobalState&) { v.witch4On = true; }},
        {"Yoimiya", "10000049", {yoimiya}, nothing},
        {"Ayaka", "10000002", {ayaka}, nothing},
        {"Raiden",
         "10000052",
         {raiden},
         [](Variables& v, GlobalState& gs) {
             gs.setWeaponSelect("13509");
             buildcalc::weaponstatcontrol("13509", v);
             v.tsuba4On = true;
         }},
        {"HuTao",
         "10000046",
         {huTao},
         [](Variables& v, GlobalState& gs) {
             gs.setWeaponSelect("13501");
             v.hutaoparamitaOn = true;
             v.lowhpOn = true;
         }},
        {"Eula",
         "10000051",
         {eula},
         [](Variables& v, GlobalState& gs) {
             gs.setWeaponSelect("13415");
             v.eulac4On = true;
         }},
        {"Itto",
         "10000057",
         {itto},
         [](Variables& v, GlobalState&) {
             v.ittoroyaldescentOn = true;
             v.ittobloodlineOn = true;
         }},
        {"Xiao",
         "10000026",
         {xiao},
         [](Variables& v, GlobalState&) { v.xiaobaneofallevilOn = true; }},
        {"Yae",
         "10000058",
         {yae},
         [](Variables&, GlobalState& gs) { gs.setWeaponSelect("13415"); }},
        {"Nahida", "10000073", {nahida}, [](Variables& v, GlobalState&) { v.nahidapyronum = 2; }},
        {"Keqing", "10000042", {keqing}, [](Variables& v, GlobalState&) { v.aggravateOn = true; }},
        {"Alhaitham",
         "10000078",
         {alhaitham},
         [](Variables& v, GlobalState&) { v.spreadOn = true; }},
        {"Fischl", "10000031", {fischl}, [](Variables& v, GlobalState&) { v.aggravateOn = true; }},
        {"Wanderer", "10000075", {wanderer}, nothing},
        {"Ayato",
         "10000066",
         {ayato},
         [](Variables& v, GlobalState&) {
             v.ayatoc1On = true;
             v.echo4On = true;
             v.yunjinqOn = true;
         }},
        {"Xiangling",
         "10000023",
         {xiangling},
         [](Variables& v, GlobalState&) {
             v.tsuba4On = true;
             v.witch4On = true;
         }},
        {"Tartaglia",
         "10000033",
         {tartagliaMelee, tartagliaNormal},
         [](Variables& v, GlobalState&) {
             v.echo4On = true;
             v.yunjinqOn = true;
             v.yunjinqlv = 20;  // past the table: read at its last level
         }},
        {"Lyney",
         "10000084",
         {lyney},
         [](Variables& v, GlobalState&) {
             v.lyneyconclusiveovationOn = true;
             v.lyneypyronum = 2;
         }},
        {"Xingqiu", "10000025", {xingqiu}, [](Variables& v, GlobalState&) { v.tsuba4On = true; }},
        {"Yelan", "10000060", {yelan}, [](Variables& v, GlobalState&) { v.tsuba4On = true; }},
        {"Kokomi",
         "10000054",
         {kokomi},
         [](Variables& v, GlobalState& gs) {
             gs.setWeaponSelect("14506");
             v.kokominereidsascensionOn = true;
             v.echo4On = true;
             v.yunjinqOn = true;
         }},
    };
    return list;
}

// The program's build is one per process: each case puts back what it changed.
class AnalysisCards : public ::testing::TestWithParam<std::size_t> {
  protected:
    static void SetUpTestSuite() {
        test_support::usePackagedCatalogs();
        BuffPool::resetForTests();
        BuffPool::init();
    }
    void SetUp() override {
        GlobalState& gs = G();
        // The values are listed in the order of the members of `Saved`; five of them share a type,
        // so a swap would compile and restore the wrong fields.
        saved_ = {gs.currentCharacter(),
                  gs.weaponSelect(),
                  gs.level(),
                  gs.natkLv(),
                  gs.eskillLv(),
                  gs.eburstLv(),
                  gs.weaponRef(),
                  gs.getArtifactAttribute(ArtifactType::flower)};
        variables = Variables{};
    }
    void TearDown() override {
        GlobalState& gs = G();
        gs.getArtifactAttribute(ArtifactType::flower) = saved_.flower;
        gs.setLevel(saved_.level);
        gs.setNatkLv(saved_.natkLv);
        gs.setEskillLv(saved_.eskillLv);
        gs.setEburstLv(saved_.eburstLv);
        gs.setWeaponRef(saved_.weaponRef);
        gs.setWeaponSelect(saved_.weapon);
        variables = Variables{};
        // The reset in the line above clears the character as well, so it is put back after it.
        variables.currentcharacter = saved_.character;
        gs.setCurrentCharacter(saved_.character);
    }

    // Higher levels and talents, refinement 5, and sub-stats that move every row.
    static void changeBuild(const Case& c) {
        GlobalState& gs = G();
        // The case's own changes come first because they may choose another weapon, and the next
        // call works on the weapon selected by then.
        c.change(variables, gs);
        buildcalc::weaponstatcontrol(gs.weaponSelect(), variables);
        gs.setLevel(90);
        gs.setNatkLv(10);
        gs.setEskillLv(9);
        gs.setEburstLv(10);
        gs.setWeaponRef(5);
        const ArtifactType flower = ArtifactType::flower;
        for (const auto& [attr, value] :
             {std::pair{ArtifactAttr::em, 187.0}, std::pair{ArtifactAttr::crPercent, 21.0},
              std::pair{ArtifactAttr::erPercent, 42.5}, std::pair{ArtifactAttr::hpPercent, 30.0},
              std::pair{ArtifactAttr::defPercent, 25.0}}) {
            // Each sub-stat is switched on as well as given its value. Together they touch
            // mastery, crit rate, recharge, HP and defence.
            gs.setArtifactAttrOn(flower, attr, true);
            gs.setArtifactAttrValue(flower, attr, value);
        }
        // Comes last, after every input is set: the cards are compared with the results left in
        // the variables, not with the inputs.
        gs.updateBuff();
    }

    static void expectCards(const Case& c) {
        const std::vector<AnalysisCard> cards = panel_analysis::analysisCards(variables, G());
        // The cards are matched by position, so a differing count has to stop before the expected
        // list is indexed.
        ASSERT_EQ(cards.size(), c.cards.size()) << c.name;
        for (std::size_t i = 0; i < cards.size(); ++i) expectCard(cards[i], c.cards[i](), c.name);
    }

    struct Saved {
        std::string character, weapon;
        std::int64_t level, natkLv, eskillLv, eburstLv, weaponRef;
        ArtifactAttribute flower;
    };
    // Placeholder values that SetUp overwrites before each case.
    Saved saved_{"", "", 0, 0, 0, 0, 0, ArtifactAttribute(ArtifactAttr::hp)};
};

TEST_P(AnalysisCards, EveryRowAtTheDefaultBuildAndAtAChangedBuild) {
    const Case& c = cases()[GetParam()];
    side_panel::switchCharacter(c.id, G(), variables, {});
    // Many expected rows divide by the total attack, so a pass that left it at 0 would make them
    // meaningless.
    ASSERT_GT(variables.totalatk, 0) << c.name;
    {
        SCOPED_TRACE("default build");
        expectCards(c);
    }
    const double atkBefore = variables.totalatk;
    changeBuild(c);
    // Proves that the change reached the results; otherwise the second round would repeat the
    // first one unnoticed.
    ASSERT_NE(variables.totalatk, atkBefore) << c.name;
    {
        SCOPED_TRACE("changed build");
        expectCards(c);
    }
}

// The end of the range is exclusive, so the indexes run from 0 to 20. A case added to the table
// also needs a larger end here, and the count test below fails until its numbers are updated.
INSTANTIATE_TEST_SUITE_P(AllCards, AnalysisCards, ::testing::Range<std::size_t>(0, 21),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // The name becomes part of the test's name, so it has to be unique
                             // and made of letters and digits.
                             return std::string(cases()[info.param].name);
                         });

TEST(AnalysisCardsCount, TheCaseTableHoldsTwentyTwoCards) {
    std::size_t cards = 0;
    for (const Case& c : cases()) cards += c.cards.size();
    // One more card than cases, because Tartaglia has two.
    EXPECT_EQ(cards, 22u);
    EXPECT_EQ(cases().size(), 21u);
}

}  // namespace
