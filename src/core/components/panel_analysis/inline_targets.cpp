// The analysis targets worked out directly from the results of the last calculation: each card
// lists the common rows over its own crit rate, damage-bonus factor and RES element, plus the
// rows that are its own (a weapon's or a talent's share of the damage base).
#include <algorithm>
#include <functional>
#include <vector>

#include "core/components/panel_analysis/analysis_rows.h"
#include "core/game/talent_tables.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace panel_analysis {

namespace {

using V = Variables;

// Builds the shell shared by the cards here: the title is the prefix key followed by the target,
// and the height starts at 500. The card is returned by value so that a builder can still change
// it, as tartagliaNormal does with image and height and kokomi with an extra title piece.
AnalysisCard frame(std::string_view target, int width, std::vector<AnalysisRow> rows) {
    AnalysisCard card;
    card.image = std::string();
    card.title = {{std::string(kTargetPrefixKey)}, {std::string(target)}};
    card.subtitle = std::string(kSubtitleKey);
    card.rows = std::move(rows);
    card.width = width;
    card.height = 500;
    return card;
}

// 1 + the listed percentages / 100, added in the order given.
double dmgFactor(std::initializer_list<double> percents) {
    // Bonuses add up with each other before they multiply the hit, so 46.6, 20 and 0 give 1.666,
    // not 1.466 * 1.2. An empty list gives 1.
    double factor = 1;
    for (const double p : percents) factor += p / 100;
    return factor;
}

// The flat amount Yun Jin's burst adds to normal attacks while its chip is on; her tables are
// read at the nearest key, as the damage formula reads them.
double yunJinTerm(const V& v) {
    // With the chip off the term is 0, so callers can add it to their damage base without a test
    // of their own.
    if (!v.yunjinqOn) return 0.0;
    // Both table values are percentages of her DEF and are summed first: DEF 2000 with ratios 60
    // and 10 gives 2000 * 70 / 100 = 1400.
    return static_cast<double>(v.yunjindef) *
           (nearestValue(V::yunjinqlvtoratio, v.yunjinqlv) +
            nearestValue(V::yunjinpartynumtoratio, v.yunjinpartynum)) /
           100;
}

// The "echo" 4-piece's average share of a normal attack while the set is on.
double echoTerm(const V& v) {
    // 35.28 is a percentage of total ATK, so 2000 ATK adds 705.6 to the damage base.
    return v.echo4On ? v.totalatk * 35.28 / 100 : 0.0;
}

// A damage base's ATK row: the rise of the ATK term (multiplier `m` % of ATK) when ATK grows by
// a tenth (5.8 %) of base ATK, in percent of the whole base `f`.
AnalysisRow baseAtkRow(const V& v, double m, double f) {
    // The rise is 0.1 * b * m / 100 and the result is a percentage of f, so the two factors of 100
    // cancel. With b = 800, m = 100 and f = 2000 the first value is 80 * 100 / 2000 = 4. Since f
    // is the divisor, it must not be zero.
    const double b = static_cast<double>(v.basicatk);
    return pairedRow("ATK", "+10%", 0.1 * b * m / f, "+5.8%", 0.058 * b * m / f);
}

// The Energy Recharge row is the special part of this card: raised ER can feed ATK through the
// weapon and the damage factor through two bonus terms, so erValue compares whole ATK-times-factor
// products.
AnalysisCard raiden(const V& v, const GlobalState& gs) {
    const double a = v.totalatk;
    const double b = static_cast<double>(v.basicatk);
    // The burst's extra crit rate is added here because both crit rows must start from the rate
    // the hit really uses.
    const double rate = v.totalCRpercent + v.catchburstCRpercent;
    const double er = v.totalERpercent;
    const double r = static_cast<double>(gs.weaponRef());
    const double d = dmgFactor({v.electroDMGpercent, v.elementalburstDMGpercent, v.allDMGpercent});
    // The weapon's ER-to-ATK share stops counting once the raised ER passes its cap.
    const auto erValue = [&](double x) {
        // The test uses ER after the raise, counted above 100. At r = 1 the share is 28 % and the
        // limit 80, so ER 250 raised by 10 gives 160 * 28 / 100 = 44.8 and still counts.
        const bool below = (er + x - 100) * (7 * r + 21) / 100 < 10 * r + 70;
        // ATK gained from x points of ER, taken from base ATK: b = 900, x = 10 and r = 1 give 9 *
        // 10 * 28 / 100 = 25.2.
        const double m = v.engulfinglightning1On && below ? b / 100 * x * (7 * r + 21) / 100 : 0.0;
        // Each point of ER is worth 0.4 points of damage bonus, so 10 points add 0.04 to the
        // factor.
        const double p = 0.4 * x / 100;
        // Parts of the hit that ER leaves alone cancel in the ratio. With m and the set term at 0,
        // d = 2 and x = 10, the result is 2.04 / 2, a gain of 2 %. tsubaTerm is in percent and is
        // divided by 100 to match d.
        return (a + m) * (d + tsubaTerm(er, x, v.tsuba4On) / 100 + p) * 100 / (a * d) - 100;
    };
    return frame("Musounohitotachi", 560,
                 {commonAtkRow(a, b), commonCritRateRow(rate, v.totalCDpercent),
                  commonCritDmgRow(rate, v.totalCDpercent), commonDmgRow(d),
                  resRow(gs, ElementType::electric),
                  pairedRow("Energy Recharge", "+10%", erValue(10), "+6.5%", erValue(6.5))});
}

// HP acts on this hit through ATK, from the weapon and from Paramita, so the HP row is simply the
// relative rise of total ATK.
AnalysisCard huTao(const V& v, const GlobalState& gs) {
    const double a = v.totalatk;
    const double b = static_cast<double>(v.basicatk);
    const double h = static_cast<double>(v.basichp);
    const double r = static_cast<double>(gs.weaponRef());
    // This switch picks the damage bonus and the RES element together; changing one without the
    // other would mix a Pyro hit with physical resistance.
    const bool paramita = v.hutaoparamitaOn;
    const double d = dmgFactor({paramita ? v.pyroDMGpercent : v.physicalDMGpercent,
                                v.chargedatkDMGpercent, v.allDMGpercent});
    const bool homa = gs.weaponSelect() == "13501";
    // Paramita's ATK from HP is capped at four times base ATK; at the cap more HP adds nothing.
    double p = 0.0;
    // p is the percentage of max HP turned into ATK, and it stays 0 outside Paramita so that the
    // table is not read.
    if (paramita) {
        p = talent_tables::row("10000046", "paramita atk increase").atNearest(gs.eskillLv());
    }
    // The cap is tested at the build's present HP. With 30000 HP, p = 6 and base ATK 700, the
    // bonus is 1800 against a cap of 2800, so more HP still counts.
    const bool paramitaGrows = paramita && !(v.totalhp * p / 100 > 4 * b);
    const auto hpValue = [&](double s) {
        // The HP raise is a share s of base HP, not of total HP. With h = 15000, s = 0.1 and r =
        // 1, this is 1500 * 0.8 / 100 = 12 ATK.
        const double w1 = homa ? h * s * (0.6 + 0.2 * r) / 100 : 0.0;
        // The low-HP share comes on top of the first one: the same figures give another 1500 * 1.0
        // / 100 = 15 ATK.
        const double w2 = homa && v.lowhpOn ? h * s * (0.8 + 0.2 * r) / 100 : 0.0;
        const double q = paramitaGrows ? h * s * p / 100 : 0.0;
        // With a = 2000, w1 = 12, w2 = 15 and q = 90, the row shows 2117 * 100 / 2000 - 100 =
        // 5.85.
        return (a + w1 + w2 + q) * 100 / a - 100;
    };
    return frame("Charged Attack Damage", 500,
                 {commonAtkRow(a, b), commonCritRateRow(v.totalCRpercent, v.totalCDpercent),
                  commonCritDmgRow(v.totalCRpercent, v.totalCDpercent), commonDmgRow(d),
                  resRow(gs, paramita ? ElementType::fire : ElementType::physical),
                  amplifyingEmRow(v.totalEM, v.witch4On),
                  pairedRow("HP", "+10%", hpValue(0.1), "+5.8%", hpValue(0.058))});
}

AnalysisCard eula(const V& v, const GlobalState& gs) {
    const double rate = v.totalCRpercent + v.catchburstCRpercent;
    // The 25 points join the same sum as the other bonuses: if those total 50, the factor goes
    // from 1.5 to 1.75, and a further 10 % is then worth less.
    const double d = dmgFactor({v.physicalDMGpercent, v.allDMGpercent, v.elementalburstDMGpercent,
                                v.eulac4On ? 25.0 : 0.0});
    return frame(
        "Lightfall Sword", 500,
        {commonAtkRow(v.totalatk, static_cast<double>(v.basicatk)),
         commonCritRateRow(rate, v.totalCDpercent), commonCritDmgRow(rate, v.totalCDpercent),
         commonDmgRow(d), resRow(gs, ElementType::physical)});
}

// The slash adds DEF terms to its ATK term, so the ATK and DEF rows are measured against the whole
// base f0 and not against one stat.
AnalysisCard itto(const V& v, const GlobalState& gs) {
    const double m = v.ittoAratakiKesagiriComboSlashDMG;
    const double r = static_cast<double>(gs.weaponRef());
    const bool redhorn = gs.weaponSelect() == "12510";
    const bool royal = v.ittoroyaldescentOn;
    // The slash's damage base: its ATK term, Bloodline's 35 % of DEF and the sword's DEF share.
    const auto base = [&](double atk, double def) {
        // Both DEF shares use the DEF passed in, so defValue can rerun the lambda with raised
        // stats. At r = 1 the sword's share is 40 %.
        const double l = v.ittobloodlineOn ? 0.35 * def : 0.0;
        const double w = redhorn ? def * (10 * r + 30) / 100 : 0.0;
        return atk * m / 100 + l + w;
    };
    // The unraised base is the divisor of both the ATK and the DEF row, so it has to come from the
    // same lambda as the raised one.
    const double f0 = base(v.totalatk, v.totaldef);
    const double baseDef = static_cast<double>(v.basicdef);
    // More DEF also raises ATK through Royal Descent.
    const auto defValue = [&](double k) {
        // Royal Descent converts the added DEF alone, because total ATK is used as the starting
        // point: k = 0.1, base DEF 1000 and a 60 % conversion add 60 ATK.
        const double royalAtk = royal ? k * baseDef * v.ittoRoyalDescentDEF2ATK / 100 : 0.0;
        // With ATK 1500, DEF 2000, m = 100, Bloodline on and no sword share, f0 is 2200. The 60
        // ATK and 100 DEF make it 1560 + 735 = 2295, about 4.3 % more.
        return base(v.totalatk + royalAtk, v.totaldef + k * baseDef) * 100 / f0 - 100;
    };
    const double d = dmgFactor(
        {royal ? v.geoDMGpercent : v.physicalDMGpercent, v.chargedatkDMGpercent, v.allDMGpercent});
    return frame("Arataki Kesagiri Combo Slash", 500,
                 {baseAtkRow(v, m, f0), commonCritRateRow(v.totalCRpercent, v.totalCDpercent),
                  commonCritDmgRow(v.totalCRpercent, v.totalCDpercent), commonDmgRow(d),
                  resRow(gs, royal ? ElementType::rock : ElementType::physical),
                  pairedRow("DEF", "+10%", defValue(0.1), "+7.3%", defValue(0.073))});
}

AnalysisCard xiao(const V& v, const GlobalState& gs) {
    // Selects Anemo or physical for the damage bonus and the RES row alike, so the two must follow
    // the same flag.
    const bool bane = v.xiaobaneofallevilOn;
    const double d = dmgFactor(
        {bane ? v.anemoDMGpercent : v.physicalDMGpercent, v.allDMGpercent, v.plungeatkDMGpercent});
    return frame("High Plunge Damage", 500,
                 {commonAtkRow(v.totalatk, static_cast<double>(v.basicatk)),
                  commonCritRateRow(v.totalCRpercent, v.totalCDpercent),
                  commonCritDmgRow(v.totalCRpercent, v.totalCDpercent), commonDmgRow(d),
                  resRow(gs, bane ? ElementType::wind : ElementType::physical)});
}

AnalysisCard yae(const V& v, const GlobalState& gs) {
    const double rate = v.totalCRpercent + v.catchburstCRpercent;
    // The EM row adds to this factor: 100 mastery is 0.15 and 23 mastery is 0.0345. At d = 1.5 the
    // row shows 10 and 2.3.
    const double d = dmgFactor({v.electroDMGpercent, v.elementalskillDMGpercent, v.allDMGpercent});
    // Her skill takes 0.15 % DMG bonus per point of mastery.
    return frame(
        "Yakan Evocation: Sesshou Sakura DMG", 560,
        {commonAtkRow(v.totalatk, static_cast<double>(v.basicatk)),
         commonCritRateRow(rate, v.totalCDpercent), commonCritDmgRow(rate, v.totalCDpercent),
         commonDmgRow(d), resRow(gs, ElementType::electric),
         pairedRow("EM", "+100", (d + 0.15) * 100 / d - 100, "+23",
                   (d + 0.15 * 23 / 100) * 100 / d - 100)});
}

AnalysisCard ayato(const V& v, const GlobalState& gs) {
    const double a = v.totalatk;
    const double t = v.ayatoShunsuiken2hitDMG;
    const double n = v.ayatoNamisenDMGBonus;
    const double s = static_cast<double>(v.ayatonamisenstack);
    const double h = static_cast<double>(v.basichp);
    // The base sums the ATK term, the Namisen HP term for s stacks and the two flat terms. The HP
    // row divides by it: base HP 13000, n = 1, s = 4 and f = 2800 give 1300 * 4 / 2800, about 1.86
    // %. With no stacks that row is 0.
    const double f = a * t / 100 + v.totalhp * n * s / 100 + echoTerm(v) + yunJinTerm(v);
    // The 0.4 is already a factor, equal to 40 percentage points, which is why it is added after
    // dmgFactor and not listed inside it.
    const double d = dmgFactor({v.hydroDMGpercent, v.normalatkDMGpercent, v.allDMGpercent}) +
                     (v.ayatoc1On ? 0.4 : 0.0);
    return frame("Shunsuiken 2-Hit Damage", 500,
                 {baseAtkRow(v, t, f), commonCritRateRow(v.totalCRpercent, v.totalCDpercent),
                  commonCritDmgRow(v.totalCRpercent, v.totalCDpercent), commonDmgRow(d),
                  resRow(gs, ElementType::water),
                  pairedRow("HP", "+10%", 0.1 * h * n * s / f, "+5.8%", 0.058 * h * n * s / f)});
}

AnalysisCard xiangling(const V& v, const GlobalState& gs) {
    // The 15 points her sixth constellation adds to Pyro bonus do not reach Pyronado.
    const double p = v.xianglingc6On ? 15.0 : 0.0;
    // The subtraction assumes the Pyro bonus already contains the 15 points: a total of 61.6
    // counts as 46.6 here.
    const double d = dmgFactor({v.pyroDMGpercent - p, v.elementalburstDMGpercent, v.allDMGpercent});
    return frame("Pyronado Damage", 500,
                 {commonAtkRow(v.totalatk, static_cast<double>(v.basicatk)),
                  commonCritRateRow(v.totalCRpercent, v.totalCDpercent),
                  commonCritDmgRow(v.totalCRpercent, v.totalCDpercent), commonDmgRow(d),
                  resRow(gs, ElementType::fire), amplifyingEmRow(v.totalEM, v.witch4On),
                  commonErRow(d, v.totalERpercent, v.tsuba4On)});
}

AnalysisCard tartagliaMelee(const V& v, const GlobalState& gs) {
    const double d = dmgFactor({v.hydroDMGpercent, v.elementalburstDMGpercent, v.allDMGpercent});
    return frame("Havoc:Obliteration Melee Damage", 500,
                 {commonAtkRow(v.totalatk, static_cast<double>(v.basicatk)),
                  commonCritRateRow(v.totalCRpercent, v.totalCDpercent),
                  commonCritDmgRow(v.totalCRpercent, v.totalCDpercent), commonDmgRow(d),
                  resRow(gs, ElementType::water), amplifyingEmRow(v.totalEM, v.witch4On)});
}

AnalysisCard tartagliaNormal(const V& v, const GlobalState& gs) {
    const double m = v.tartagliaRagingTide1hitDMG;
    // The extra terms enlarge the base but not m, so they lower the ATK row: 2000 ATK at m = 100
    // plus an echo term of 705.6 makes the base 2705.6.
    const double f0 = v.totalatk * m / 100 + echoTerm(v) + yunJinTerm(v);
    const double d = dmgFactor({v.hydroDMGpercent, v.normalatkDMGpercent, v.allDMGpercent});
    AnalysisCard card =
        frame("Raging Tide Normal Attack Damage", 500,
              {baseAtkRow(v, m, f0), commonCritRateRow(v.totalCRpercent, v.totalCDpercent),
               commonCritDmgRow(v.totalCRpercent, v.totalCDpercent), commonDmgRow(d),
               resRow(gs, ElementType::water)});
    // This card follows the melee card of the same character, so it drops the image that frame set
    // and takes a lower height.
    card.image.reset();
    card.height = 300;
    return card;
}

AnalysisCard xingqiu(const V& v, const GlobalState& gs) {
    const double d = dmgFactor({v.hydroDMGpercent, v.elementalburstDMGpercent, v.allDMGpercent});
    return frame("Guhua Sword:Raincutter rain sword Damage", 500,
                 {commonAtkRow(v.totalatk, static_cast<double>(v.basicatk)),
                  commonCritRateRow(v.totalCRpercent, v.totalCDpercent),
                  commonCritDmgRow(v.totalCRpercent, v.totalCDpercent), commonDmgRow(d),
                  resRow(gs, ElementType::water), commonErRow(d, v.totalERpercent, v.tsuba4On)});
}

AnalysisCard yelan(const V& v, const GlobalState& gs) {
    // The hit is treated as scaling with max HP alone, so an HP row stands where other cards have
    // ATK. Base HP 14000 and total HP 35000 give 1400 * 100 / 35000 = 4 % for the first value.
    const double h = static_cast<double>(v.basichp);
    const double d = dmgFactor({v.hydroDMGpercent, v.elementalburstDMGpercent, v.allDMGpercent});
    return frame(
        "Exquisite Throw Damage", 500,
        {pairedRow("HP", "+10%", 0.1 * h * 100 / v.totalhp, "+5.8%", 0.058 * h * 100 / v.totalhp),
         commonCritRateRow(v.totalCRpercent, v.totalCDpercent),
         commonCritDmgRow(v.totalCRpercent, v.totalCDpercent), commonDmgRow(d),
         resRow(gs, ElementType::water), commonErRow(d, v.totalERpercent, v.tsuba4On)});
}

AnalysisCard kokomi(const V& v, const GlobalState& gs) {
    const double m = v.natk1hitDMG;
    const double h = static_cast<double>(v.basichp);
    const double r = static_cast<double>(gs.weaponRef());
    const bool ascension = v.kokominereidsascensionOn;
    const bool moonglow = gs.weaponSelect() == "14506";
    // Both parts are percentages of max HP: a healing bonus of 80 adds 12 points to the talent's
    // own bonus.
    const double q = v.kokomiNereidsAscensionNormalAttackDMGBonus + 0.15 * v.healingbonuspercent;
    const double s = ascension ? q / 100 * v.totalhp : 0.0;
    const double w = moonglow ? v.totalhp * (0.5 + 0.5 * r) / 100 : 0.0;
    // The HP terms are 0 when their switch or weapon is absent, so the same sum serves every
    // state. It divides the ATK, HP and Healing Bonus rows.
    const double f0 = v.totalatk * m / 100 + s + w + echoTerm(v) + yunJinTerm(v);
    // 100 times the rise of the burst's and the weapon's HP terms when max HP grows by share x H.
    const auto hpValue = [&](double share) {
        // Leaving out the division by 100 makes the quotient a percentage. With q = 20, share =
        // 0.1, h = 13000 and f0 = 5200, the result is 26000 / 5200 = 5.
        const double hs = ascension ? q * share * h : 0.0;
        const double ws = moonglow ? share * h * (0.5 + 0.5 * r) : 0.0;
        return (hs + ws) / f0;
    };
    const double d = dmgFactor({v.hydroDMGpercent, v.normalatkDMGpercent, v.allDMGpercent});
    // The card has no crit rows. Ten points of healing bonus add 10 * 0.15 = 1.5 points to q,
    // hence 1.5 * totalhp / f0 in percent, and 0 outside the burst state.
    AnalysisCard card =
        frame("Nereid's Ascension", 500,
              {baseAtkRow(v, m, f0), pairedRow("HP", "+10%", hpValue(0.1), "+5.8%", hpValue(0.058)),
               commonDmgRow(d), resRow(gs, ElementType::water),
               singleRow("Healing Bonus", "+10%", ascension ? 1.5 * v.totalhp / f0 : 0.0)});
    card.title.push_back({"1-Hit Damage"});
    return card;
}

using Builder = AnalysisCard (*)(const V&, const GlobalState&);

// Ties a character id to a builder. Ids may repeat, and the table's order decides the order of the
// cards.
struct InlineTarget {
    std::string_view id;
    Builder build;
};

// In the dialog's order; "10000033" has two cards, one after the other.
constexpr InlineTarget kTargets[] = {
    {"10000052", raiden},         {"10000046", huTao},
    {"10000051", eula},           {"10000057", itto},
    {"10000026", xiao},           {"10000058", yae},
    {"10000066", ayato},          {"10000023", xiangling},
    {"10000033", tartagliaMelee}, {"10000033", tartagliaNormal},
    {"10000025", xingqiu},        {"10000060", yelan},
    {"10000054", kokomi},
};

}  // namespace

std::vector<AnalysisCard> inlineCards(const Variables& v, const GlobalState& gs) {
    std::vector<AnalysisCard> cards;
    // The scan goes on after a match so that an id with two entries yields both cards. An id that
    // is not in the table leaves the result empty.
    for (const InlineTarget& target : kTargets) {
        if (target.id == v.currentcharacter) cards.push_back(target.build(v, gs));
    }
    return cards;
}

}  // namespace panel_analysis
