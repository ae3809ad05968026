// The damage card's signature lines of the 29 characters on the program's own build after a real
// calculation pass, with each character's flags off and then switched on. Each expected line is
// written out here (label, hits, element, kind, factor, extras) and its values come from the
// damage formula called directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/components/damage_card/signature_lines.h"
#include "core/components/skill_damage/palette.h"
#include "core/formula/damage_formula.h"
#include "core/formula/helper.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"
#include "support/pass_fixture.h"

namespace {

using namespace damage_card;
using helper::BaseSectionItem;
using skill_damage::labelString;
using V = Variables;

// A position in this array is also the position in the card's values, value texts and strip
// widths: 0 non-crit, 1 expected, 2 crit. Reordering it would compare the wrong numbers with each
// other.
constexpr std::array<std::string_view, 3> kModes{"nc", "exp", "c"};

// Talent ratios in labels go through this text form, while damage values and reaction percentages
// use the one-decimal form below. Labels are compared as exact strings, so the two are not
// interchangeable.
std::string num(double value) {
    return util::shortestText(value);
}
std::string r1(double value) {
    return util::oneDecimalText(value);
}

// The inputs of one calcDMG call. A section pairs a ratio in percent with the stat it scales from,
// so one hit can draw on attack and HP together; the bonuses go to the formula as a separate list.
struct Hit {
    std::vector<BaseSectionItem> sections;
    std::vector<double> bonuses{};
    // Multiplied onto the formula's result outside calcDMG, so it scales non-crit, expected and
    // crit alike and leaves their proportions unchanged.
    double factor = 1.0;
    bool ignoreReaction = false;
    double alonebonusCD = 0.0;
    double alonebonusCR = 0.0;
    double ignoreDef = 0.0;
};

// A damage line, or (with `bar`) a title over a bar, or (with neither label nor hits) a gap.
struct Line {
    // Compared as an exact string with the card's title, so spaces, multiplication signs and the
    // apostrophe character all count.
    std::string label;
    std::string element{};
    std::string kind{};
    std::vector<Hit> hits{};
    // When this is set, expectLines checks the title, the gap and the bar, requires the card line
    // to have no values, and looks at nothing else.
    std::optional<Bar> bar{};
    // Stands in for the hits when the three values do not come from calcDMG; valuesOf is then not
    // called.
    std::optional<std::array<double, 3>> precomputed{};
    // Compared on bar and gap lines too, so a case that expects another distance has to set it.
    double gapAfter = 10;
};

// The ratio is in percent of the "allatk" stat. Hits that scale from further stats start here and
// append to sections; hits with no attack part are built directly.
Hit atk(double ratio, std::vector<double> bonuses = {}) {
    return {{BaseSectionItem(ratio, "allatk")}, std::move(bonuses)};
}

// A default Line: empty label, no hits, no bar, a gap of 10. The card returns such spacers as
// entries of their own, so they count towards the expected size.
Line gap() {
    return {};
}

// Adds up the hits separately for each mode, applying a hit's own factor before the sum, so one
// line can mix reacting and plain hits. It reads the global variables and state, so it must run
// while they still hold what the card was evaluated from.
std::array<double, 3> valuesOf(const Line& line) {
    // The braces zero the sums before anything is added; without them the += below would start
    // from indeterminate values.
    std::array<double, 3> values{};
    for (std::size_t m = 0; m < 3; ++m) {
        for (const Hit& h : line.hits) {
            values[m] += helper::calcDMG(variables, program::state(), h.sections, h.bonuses,
                                         line.element, line.kind, kModes[m],
                                         {.alonebonusCD = h.alonebonusCD,
                                          .alonebonusCR = h.alonebonusCR,
                                          .ignoreDef = h.ignoreDef,
                                          .ignorereaction = h.ignoreReaction}) *
                         h.factor;
        }
    }
    return values;
}

// The ASSERT checks leave only this function, not the test that called it, so after a mismatch the
// remaining characters are still checked.
void expectLines(const std::vector<CardLine>& got, const std::vector<Line>& want) {
    // Has to be fatal: the loop runs over want's size and indexes got with the same counter.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Adds the position and expected label to failure messages, since one run goes through
        // many lines of many characters.
        SCOPED_TRACE("line " + std::to_string(i) + " " + want[i].label);
        const Line& w = want[i];
        const CardLine& g = got[i];
        EXPECT_EQ(labelString(g.title), w.label);
        EXPECT_EQ(g.gapAfter, w.gapAfter);
        // Must come before the test for empty hits. A bar line has no hits either, and in that
        // branch it would fail the demand that there is no bar.
        if (w.bar) {
            ASSERT_TRUE(g.bar.has_value());
            EXPECT_FALSE(g.values.has_value());
            EXPECT_EQ(g.bar->width, w.bar->width);
            EXPECT_EQ(g.bar->height, w.bar->height);
            EXPECT_EQ(g.bar->colour, w.bar->colour);
            continue;
        }
        // A spacer: neither values nor a bar may be present. Lines with precomputed values also
        // have no hits, hence the second condition.
        if (w.hits.empty() && !w.precomputed) {
            EXPECT_FALSE(g.values.has_value());
            EXPECT_FALSE(g.bar.has_value());
            continue;
        }
        ASSERT_TRUE(g.values.has_value());
        const std::array<double, 3> values = w.precomputed ? *w.precomputed : valuesOf(w);
        for (std::size_t m = 0; m < 3; ++m) {
            // Tolerates a few units in the last place, because the card may multiply and add in
            // another order than valuesOf. The text on the next line is still compared exactly.
            EXPECT_DOUBLE_EQ((*g.values)[m], values[m]) << kModes[m];
            EXPECT_EQ(g.valueTexts[m], r1(values[m]));
        }
        // The widths below divide by the non-crit value, so it must be above zero. This also stops
        // a line from passing merely because both sides came out as zero.
        EXPECT_GT(values[0], 0);
        ASSERT_TRUE(g.strip.has_value());
        EXPECT_DOUBLE_EQ(g.strip->widths[0], 400);
        // With values 1000, 1500 and 2000 the widths are 400, 600 and 800.
        EXPECT_DOUBLE_EQ(g.strip->widths[1], values[1] / values[0] * 400);
        EXPECT_DOUBLE_EQ(g.strip->widths[2], values[2] / values[0] * 400);
        // Precomputed lines leave their element empty, so the shade is named here. The one case
        // that uses them, the bloom line, is drawn in dendro colours.
        const std::string element = w.precomputed ? "dendro" : w.element;
        EXPECT_EQ(g.strip->colours, skill_damage::elementShades(element)->asArray());
    }
}

// One character's id with its expectations. The lines function reads the flags from the Variables
// it is given, so the same function describes the card both before and after switchOn.
struct Case {
    const char* id;
    // Switches the character's flags and stacks on (the second run of each case).
    std::function<void(V&)> switchOn;
    // Returns the lines in card order, because expectLines pairs them by index.
    std::function<std::vector<Line>(const V&)> lines;
};

// Both lines sum the arrow and its bloom. amosDMGpercent is a bonus of the bloom alone, so the
// arrow's value must not move when that field is switched on.
std::vector<Line> ganyu(const V& v) {
    // The multiplier is held in percent: at 100 the factor is 1.5 and the label shows 1.5 * 100 =
    // 150.
    const double f = 1.5 * v.meltmultiplier / 100;
    Hit arrow = atk(v.ganyuFrostflakeArrowDMG);
    Hit bloom = atk(v.ganyuFrostflakeArrowBloomDMG, {v.amosDMGpercent});
    Line plain{"Frostflake Arrow All:", "cryo", "charged", {arrow, bloom}};
    // The plain line above has already copied both hits, so setting the factor now affects only
    // the melted line. Moving this up would scale both lines.
    arrow.factor = bloom.factor = f;
    Line melted{"Frostflake Arrow AllMelt:(" + r1(1.5 * v.meltmultiplier) + "%)",
                "cryo",
                "charged",
                {arrow, bloom}};
    return {plain, melted};
}

// Compares the same seven hits twice, once plain and once with some of them vaporized. The bonus
// is folded into the ratio instead of being passed as a damage bonus: 151.7 becomes a multiplier
// of 1.517 on the talent ratio.
std::vector<Line> yoimiya(const V& v) {
    const double b = v.yoimiyaTeikaFireDanceBonus / 100;
    // Seven hits from five ratios: the first and the fourth are listed twice.
    const double ratios[] = {v.natk1hitDMG, v.natk1hitDMG, v.natk2hitDMG, v.natk3hitDMG,
                             v.natk4hitDMG, v.natk4hitDMG, v.natk5hitDMG};
    Line plain{"Teika Fire Dance/per loop:", "pyro", "normal", {}};
    Line vaporized{"Teika Fire Dance/per loopVaporize:147Type", "pyro", "normal", {}};
    for (int i = 0; i < 7; ++i) {
        plain.hits.push_back(atk(ratios[i] * b));
        Hit hit = atk(ratios[i] * b);
        // Indexes 0, 3 and 6 are hits 1, 4 and 7, the "147" in the label. The other four keep a
        // factor of 1.
        if (i == 0 || i == 3 || i == 6) hit.factor = 1.5 * v.vaporizemultiplier / 100;
        vaporized.hits.push_back(hit);
    }
    return {plain, vaporized};
}

// Wraps the usual case of one hit per line. The arguments are taken by value and moved, so callers
// can pass temporaries or copies.
Line single(std::string label, std::string element, std::string kind, Hit hit) {
    return {std::move(label), std::move(element), std::move(kind), {std::move(hit)}};
}

// The end argument replaces the whole closing part, percent sign and bracket included. With "%
// ×3)" the result reads key:(ratio% ×3), and "%) " leaves a space for text appended after it.
std::string ratioLabel(const std::string& key, double ratio, const std::string& end = "%)") {
    return key + ":(" + num(ratio) + end;
}

// The list is built on the first call and kept. Its functions capture nothing and get the build as
// a parameter, so no values of an earlier character are stored in it.
const std::vector<Case>& cases() {
    static const std::vector<Case> list = {
        {"10000037", [](V& v) { v.amosDMGpercent = 24; }, ganyu},
        {"10000049", [](V& v) { v.yoimiyaTeikaFireDanceBonus = 151.7; }, yoimiya},
        {"10000002", [](V& v) { v.ayakacryoinfusionOn = true; },
         [](const V& v) {
             // The flag changes the element of the charged line alone; the burst stays cryo. The
             // ×3 is label text: the expected value is that of a single hit.
             return std::vector<Line>{
                 single(ratioLabel("Charged Attack Damage", v.natkChargedAttackDMG, "% ×3)"),
                        v.ayakacryoinfusionOn ? "cryo" : "physical", "charged",
                        atk(v.natkChargedAttackDMG)),
                 single(ratioLabel("Soumetsu(Cutting)", v.ayakaSoumetsuCuttingDMG), "cryo", "burst",
                        atk(v.ayakaSoumetsuCuttingDMG))};
         }},
        {"10000052",
         [](V& v) {
             v.raidenresolvestack = 60;
             v.raidenc2On = true;
         },
         [](const V& v) {
             // The stacks raise the talent ratio itself, before the formula, and are not a damage
             // bonus. A bonus of 7 per stack would add 60 * 7 = 420 points at 60 stacks. The label
             // shows the base ratio and this addition separately.
             const double resolve = v.raidenResolveBonusInit * double(v.raidenresolvestack);
             Hit hit = atk(v.raidenMusounohitotachiDMG + resolve);
             // Goes to the formula as its ignoreDef option, so the label stays the same when the
             // flag is switched on.
             hit.ignoreDef = v.raidenc2On ? 60 : 0;
             return std::vector<Line>{
                 single("Musounohitotachi:(" + num(v.raidenMusounohitotachiDMG) +
                            "%) + Resolve Bonus:(" + util::fixedText(resolve, 2) + "%)",
                        "electro", "burst", hit)};
         }},
        {"10000051",
         [](V& v) {
             v.eulaglacialstack = 30;
             v.eulac4On = true;
         },
         [](const V& v) {
             // The stacks add to the base ratio here as well, but the label shows the sum: a base
             // of 700 and 30 stacks of 150 give 5200. The eulac4On flag adds its 25 as a damage
             // bonus, outside this sum.
             const double ratio = v.eulaLightfallSwordBaseDMG +
                                  v.eulaLightfallSwordPerStackDMG * double(v.eulaglacialstack);
             return std::vector<Line>{
                 single("Lightfall Sword:(" + util::twoDecimalRoundedText(ratio) + "%)", "physical",
                        "burst", atk(ratio, {v.eulac4On ? 25.0 : 0.0}))};
         }},
        {"10000046", [](V& v) { v.lowhpOn = true; },
         [](const V& v) {
             const std::string vap = "Vaporize:(" + r1(1.5 * v.vaporizemultiplier) + "%)";
             Hit charged = atk(v.natkChargedAttackDMG);
             charged.factor = 1.5 * v.vaporizemultiplier / 100;
             // The low HP flag picks the ratio once, for both the label and the value, so the two
             // cannot disagree. The charged line does not depend on the flag.
             const double soother =
                 v.lowhpOn ? v.hutaoSpiritSootherLowHPDMG : v.hutaoSpiritSootherDMG;
             Hit burst = atk(soother);
             // Both lines use the same vaporize factor, matching the percentage text they share.
             burst.factor = charged.factor;
             return std::vector<Line>{
                 single(ratioLabel("Charged Attack Damage", v.natkChargedAttackDMG, "%) ") + vap,
                        "pyro", "charged", charged),
                 single(ratioLabel("Spirit Soother DMG", soother) + vap, "pyro", "burst", burst)};
         }},
        {"10000057",
         [](V& v) {
             v.ittobloodlineOn = true;
             v.ittoroyaldescentOn = true;
         },
         [](const V& v) {
             Hit hit = atk(v.ittoAratakiKesagiriComboSlashDMG);
             // The two flags act on different parts of the line: this one adds a defence section
             // of 35, the other turns the element from physical to geo. With the flag off the
             // section stays in the list with a ratio of 0.
             hit.sections.emplace_back(v.ittobloodlineOn ? 35.0 : 0.0, "alldef");
             return std::vector<Line>{single(
                 ratioLabel("Arataki Kesagiri Combo Slash", v.ittoAratakiKesagiriComboSlashDMG),
                 v.ittoroyaldescentOn ? "geo" : "physical", "charged", hit)};
         }},
        {"10000026", [](V& v) { v.xiaobaneofallevilOn = true; },
         [](const V& v) {
             // Only the plunge line reacts to the flag, through its element. The second title
             // takes its ratio from the two-decimal rounded text instead of the shortest form.
             return std::vector<Line>{
                 single(ratioLabel("High Plunge Damage", v.natkHPlungeDMG),
                        v.xiaobaneofallevilOn ? "anemo" : "physical", "plunge",
                        atk(v.natkHPlungeDMG)),
                 single("Lemniscatic Wind Cycling DMG:(" +
                            util::twoDecimalRoundedText(v.xiaoLemniscaticWindCyclingDMG) + "%)",
                        "anemo", "skill", atk(v.xiaoLemniscaticWindCyclingDMG))};
         }},
        {"10000030", [](V&) {},
         [](const V& v) {
             Hit hit = atk(v.zhongliPlanetBefallDMG);
             // A fixed HP share of 33 that belongs to the hit in both runs and is not mentioned in
             // the label.
             hit.sections.emplace_back(33.0, "allHP");
             return std::vector<Line>{single(
                 ratioLabel("Planet Befall DMG", v.zhongliPlanetBefallDMG), "geo", "burst", hit)};
         }},
        {"10000058", [](V& v) { v.yaec6On = true; },
         [](const V& v) {
             Hit sakura = atk(v.yaeSesshouSakuraDMG);
             // Applies to the sakura hit; the thunderbolt line must come out the same with the
             // flag on or off.
             sakura.ignoreDef = v.yaec6On ? 60 : 0;
             return std::vector<Line>{
                 single(ratioLabel("Yakan Evocation: Sesshou Sakura DMG", v.yaeSesshouSakuraDMG),
                        "electro", "skill", sakura),
                 single(ratioLabel("Tenko Thunderbolt DMG", v.yaeTenkoThunderboltDMG), "electro",
                        "burst", atk(v.yaeTenkoThunderboltDMG))};
         }},
        {"10000066",
         [](V& v) {
             v.ayatoc1On = true;
             v.ayatonamisenstack = 2;
         },
         [](const V& v) {
             Hit hit = atk(v.ayatoShunsuiken1hitDMG, {v.ayatoc1On ? 40.0 : 0.0});
             // The stacks scale from HP, not attack: two stacks at a ratio of 1 add an HP section
             // of 2. The bonus of 40 on the line above depends on the other flag and goes through
             // the bonus list.
             hit.sections.emplace_back(v.ayatoNamisenDMGBonus * double(v.ayatonamisenstack),
                                       "allHP");
             return std::vector<Line>{
                 single(ratioLabel("Shunsuiken 1-Hit Damage", v.ayatoShunsuiken1hitDMG), "hydro",
                        "normal", hit)};
         }},
        {"10000025", [](V&) {},
         [](const V& v) {
             return std::vector<Line>{single(
                 ratioLabel("Guhua Sword:Raincutter rain sword Damage", v.xingqiuRaincutterDMG),
                 "hydro", "burst", atk(v.xingqiuRaincutterDMG))};
         }},
        {"10000023", [](V&) {},
         [](const V& v) {
             Hit hit = atk(v.xianglingPyronadoDMG);
             // The pyro lines of this list vaporize with 1.5 times the multiplier, the hydro ones
             // with 2 times. The label repeats the same product in percent.
             hit.factor = 1.5 * v.vaporizemultiplier / 100;
             return std::vector<Line>{
                 single(ratioLabel("Pyronado Damage", v.xianglingPyronadoDMG, "%) ") +
                            "Vaporize:(" + r1(1.5 * v.vaporizemultiplier) + "%)",
                        "pyro", "burst", hit)};
         }},
        {"10000060", [](V&) {},
         [](const V& v) {
             // Built without atk() because both hits scale from HP alone; atk() would put an
             // attack section in front.
             Hit lifeline{{BaseSectionItem(v.yelanLingeringLifelineDMG, "allHP")}};
             // Only the lifeline is vaporized. The thrown hit keeps a factor of 1, and its "× 3"
             // is label text, so one throw is what gets compared.
             lifeline.factor = 2 * v.vaporizemultiplier / 100;
             Hit thrown{{BaseSectionItem(v.yelanExquisiteThrowDMG, "allHP")}};
             return std::vector<Line>{
                 single(ratioLabel("Lingering Lifeline Damage", v.yelanLingeringLifelineDMG) +
                            "Vaporize:(" + r1(2 * v.vaporizemultiplier) + "%)",
                        "hydro", "skill", lifeline),
                 single(ratioLabel("Exquisite Throw Damage", v.yelanExquisiteThrowDMG, "% × 3)"),
                        "hydro", "burst", thrown)};
         }},
        {"10000033", [](V&) {},
         [](const V& v) {
             Hit hit = atk(v.tartagliaHavocObliterationMeleeDMG);
             // Twice the multiplier for this hydro hit: at 100 the factor is 2 and the label's
             // percentage is 200.
             hit.factor = 2 * v.vaporizemultiplier / 100;
             return std::vector<Line>{
                 single(ratioLabel("Havoc:Obliteration Melee Damage",
                                   v.tartagliaHavocObliterationMeleeDMG, "%) ") +
                            "Vaporize:(" + r1(2 * v.vaporizemultiplier) + "%)",
                        "hydro", "burst", hit)};
         }},
        {"10000054", [](V& v) { v.kokominereidsascensionOn = true; },
         [](const V& v) {
             Hit hit = atk(v.natkChargedAttackDMG);
             // While the flag is on, 15% of the healing bonus is added to the HP ratio, so a
             // healing bonus of 100 gives 15 points more. Off, the whole HP part is 0, including
             // the talent's own bonus.
             hit.sections.emplace_back(
                 v.kokominereidsascensionOn
                     ? v.kokomiNereidsAscensionChargedAttackDMGBonus + 0.15 * v.healingbonuspercent
                     : 0.0,
                 "allHP");
             Line heal{"Bake Kurage Regeneration:(" + util::fixedText(v.kokomiKurageHealing, 1) +
                       ")"};
             // A healing line has no crit values: the number stands in the title, and a bar of
             // fixed size is expected under it.
             heal.bar = Bar{400, 10, skill_damage::colours::greenAccent400};
             return std::vector<Line>{
                 single(ratioLabel("Charged Attack Damage", v.natkChargedAttackDMG), "hydro",
                        "charged", hit),
                 heal};
         }},
        {"10000069", [](V& v) { v.tighnaric1On = true; },
         [](const V& v) {
             Hit hit = atk(v.tighnariClusterbloomArrowDMG);
             // Raises the crit rate of this hit alone, so the expected value moves while the
             // non-crit and crit values stay. The ×4 in the label does not multiply anything.
             hit.alonebonusCR = v.tighnaric1On ? 15 : 0;
             return std::vector<Line>{single(
                 ratioLabel("Clusterbloom Arrow DMG", v.tighnariClusterbloomArrowDMG, "%) ×4"),
                 "dendro", "charged", hit)};
         }},
        {"10000071",
         [](V& v) {
             v.cynowolfswiftnessOn = true;
             v.cynoninebowsOn = true;
         },
         [](const V& v) {
             Line loop{"Normal Attack Damage/per loop:",
                       v.cynowolfswiftnessOn ? "electro" : "physical",
                       "normal",
                       {}};
             // The flag changes the shape of the loop, not just its element: six hits with the
             // fourth ratio listed twice, against five hits with the third listed twice.
             if (v.cynowolfswiftnessOn) {
                 // The second member says whether the hit ignores reactions. The first hit and the
                 // first of the two fourth hits may react; the other four may not.
                 const std::pair<double, bool> hits[] = {
                     {v.natk1hitDMG, false}, {v.natk2hitDMG, true}, {v.natk3hitDMG, true},
                     {v.natk4hitDMG, false}, {v.natk4hitDMG, true}, {v.natk5hitDMG, true}};
                 for (const auto& [ratio, ignore] : hits) {
                     Hit hit = atk(ratio);
                     // The elemental mastery section is added inside this branch alone, so
                     // cynoninebowsOn has no effect on the physical loop.
                     if (v.cynoninebowsOn) hit.sections.emplace_back(150.0, "allEM");
                     hit.ignoreReaction = ignore;
                     loop.hits.push_back(hit);
                 }
             } else {
                 for (double ratio :
                      {v.natk1hitDMG, v.natk2hitDMG, v.natk3hitDMG, v.natk3hitDMG, v.natk4hitDMG}) {
                     Hit hit = atk(ratio);
                     // In the physical loop no hit takes a reaction into account.
                     hit.ignoreReaction = true;
                     loop.hits.push_back(hit);
                 }
             }
             return std::vector<Line>{loop};
         }},
        {"10000070", [](V& v) { v.nahidaconstellation2On2 = true; },
         [](const V& v) {
             const double b = v.bountifulcoreDMG;
             Line bloom{"Bountiful Cores Bloom:(" +
                        util::fixedText(4 * v.bountifulcoremultiplier, 1) + "%) DMG:" + r1(b)};
             // The flag decides what stands under the title: three values derived from the core's
             // damage, or a plain bar 800 wide. The title is the same in both runs.
             if (v.nahidaconstellation2On2) {
                 // The expected value is 1.2 times and the crit value 2 times the base, so 10000
                 // gives 12000 and 20000. calcDMG takes no part in it.
                 bloom.precomputed = std::array<double, 3>{b, 1.2 * b, 2 * b};
                 bloom.gapAfter = 0;
             } else {
                 bloom.bar = Bar{800, 10, skill_damage::colours::green500};
             }
             return std::vector<Line>{bloom};
         }},
        {"10000073",
         [](V& v) {
             v.nahidaillusoryheartOn = true;
             v.nahidapyronum = 2;
         },
         [](const V& v) {
             Hit hit = atk(v.nahidaTriKarmaPurificationATKDMG);
             hit.sections.emplace_back(v.nahidaTriKarmaPurificationEMDMG, "allEM");
             // Pyro counts of 1 and 2 each have their own bonus, and the larger does not include
             // the smaller. With another count, or with the flag off, nothing is added.
             if (v.nahidaillusoryheartOn && v.nahidapyronum == 2)
                 hit.bonuses.push_back(v.nahidaIllusoryHeart2PyroDMGBonus);
             if (v.nahidaillusoryheartOn && v.nahidapyronum == 1)
                 hit.bonuses.push_back(v.nahidaIllusoryHeart1PyroDMGBonus);
             const double em = double(v.totalEM);
             // Mastery above 200 gives 0.1 damage bonus and 0.03 crit rate per point. At 600 that
             // is 40 and 12; at 1000 both caps, 80 and 24, are reached together. The crit rate
             // goes through the hit's own option and leaves the build's total alone.
             if (em > 200) {
                 hit.bonuses.push_back(std::min((em - 200) * 0.1, 80.0));
                 hit.alonebonusCR = std::min((em - 200) * 0.03, 24.0);
             }
             return std::vector<Line>{single("Tri-Karma Purification DMG", "dendro", "skill", hit)};
         }},
        {"10000042", [](V&) {},
         [](const V& v) {
             Line burst{"Starward Sword whole DMG:", "electro", "burst", {}};
             for (int i = 1; i <= 10; ++i) {
                 // Ten hits: the first and the last have their own ratios, and the eight between
                 // share the consecutive slash ratio.
                 const double ratio = i == 1    ? v.keqingStarwardSwordFirstAttackDMG
                                      : i == 10 ? v.keqingStarwardSwordLastAttackDMG
                                                : v.keqingStarwardSwordConsecutiveSlashDMG;
                 Hit hit = atk(ratio);
                 // Hits 1, 4, 7 and 10 may react, the other six ignore reactions. The loop counts
                 // from 1 so that these numbers can be read directly.
                 hit.ignoreReaction = !(i == 1 || i == 4 || i == 7 || i == 10);
                 burst.hits.push_back(hit);
             }
             return std::vector<Line>{
                 single(ratioLabel("Stellar Restoration Slashing DMG",
                                   v.keqingStellarRestorationSlashingDMG),
                        "electro", "skill", atk(v.keqingStellarRestorationSlashingDMG)),
                 burst};
         }},
        {"10000031", [](V&) {},
         [](const V& v) {
             // The label contains a typographic apostrophe. A plain one would make the title
             // comparison fail.
             return std::vector<Line>{single(ratioLabel("Oz’s ATK DMG", v.fischlOzATKDMG),
                                             "electro", "skill", atk(v.fischlOzATKDMG))};
         }},
        {"10000075",
         [](V& v) {
             v.wandererc2On = true;
             v.wandererc2stack = 3;
         },
         [](const V& v) {
             std::vector<double> kyougenBonuses;
             // Three stacks give a bonus of 12 to the burst line. With the flag off the stacks
             // count for nothing, whatever their number.
             if (v.wandererc2On) kyougenBonuses.push_back(4.0 * double(v.wandererc2stack));
             // The first line's ratio is a percentage of another percentage: a first-hit ratio of
             // 70 and a multiplier of 150 give 105. The label shows the multiplier alone, and the
             // ×5 of the second line is again only text.
             return std::vector<Line>{
                 single("Kuugo: Fushoudan 1-Hit DMG:(" + num(v.wandererKuugoFushoudanDMG) +
                            "%1-Hit Damage)",
                        "anemo", "normal", atk(v.natk1hitDMG * v.wandererKuugoFushoudanDMG / 100)),
                 single(ratioLabel("Kyougen: Five Ceremonial Plays DMG",
                                   v.wandererKyougenFiveCeremonialPlaysDMG, "% ×5)"),
                        "anemo", "burst",
                        atk(v.wandererKyougenFiveCeremonialPlaysDMG, kyougenBonuses))};
         }},
        {"10000078", [](V&) {},
         [](const V& v) {
             Hit rush = atk(v.alhaithamRushATKDMG);
             rush.sections.emplace_back(v.alhaithamRushEMDMG, "allEM");
             // A tenth of the total elemental mastery as damage bonus, capped at 100, which is
             // reached at a mastery of 1000. The rush line above does not get it.
             Hit field =
                 atk(v.alhaithamParticularFieldATKDMG, {std::min(double(v.totalEM) * 0.1, 100.0)});
             field.sections.emplace_back(v.alhaithamParticularFieldEMDMG, "allEM");
             // The two titles close differently, "%EM)" and "%)", and both are compared literally.
             return std::vector<Line>{
                 single("Universality: An Elaboration on Form Rush DMG:(" +
                            num(v.alhaithamRushATKDMG) + "%ATK + " + num(v.alhaithamRushEMDMG) +
                            "%EM)",
                        "dendro", "skill", rush),
                 gap(),
                 single("Particular Field: Fetters of Phenomena Single Instance DMG:(" +
                            num(v.alhaithamParticularFieldATKDMG) + "%ATK + " +
                            num(v.alhaithamParticularFieldEMDMG) + "%)",
                        "dendro", "burst", field)};
         }},
        {"10000079",
         [](V& v) {
             v.dehyac1On = v.dehyac2On = v.dehyac6On = true;
             v.dehyac6stack = 4;
         },
         [](const V& v) {
             Hit field = atk(v.dehyaFieldATKDMG, {v.dehyac2On ? 50.0 : 0.0});
             field.sections.emplace_back(v.dehyaFieldHPBonus, "allHP");
             // The dehyac1On share is a second HP section beside the talent's own, so the label
             // can go on showing the talent ratio alone. The fist below is built the same way with
             // 6.
             field.sections.emplace_back(v.dehyac1On ? 3.6 : 0.0, "allHP");
             Hit fist = atk(v.dehyaFlameManesFistATKDMG);
             fist.sections.emplace_back(v.dehyaFlameManesFistHPBonus, "allHP");
             fist.sections.emplace_back(v.dehyac1On ? 6.0 : 0.0, "allHP");
             fist.alonebonusCR = v.dehyac6On ? 10 : 0;
             // Four stacks give 15 * 4 = 60 crit damage. Like the crit rate above it, this belongs
             // to the fist and must not reach the field line.
             fist.alonebonusCD = v.dehyac6On ? 15.0 * double(v.dehyac6stack) : 0;
             return std::vector<Line>{
                 single("Molten Inferno:Field DMG:(" + num(v.dehyaFieldATKDMG) + "%ATK + " +
                            num(v.dehyaFieldHPBonus) + "%HP)",
                        "pyro", "skill", field),
                 gap(),
                 single("The Lioness' Bite: Flame-Mane's Fist DMG:(" +
                            num(v.dehyaFlameManesFistATKDMG) + "%ATK + " +
                            num(v.dehyaFlameManesFistHPBonus) + "%HP)",
                        "pyro", "burst", fist)};
         }},
        {"10000082", [](V& v) { v.baizhuc6On = true; },
         [](const V& v) {
             Hit hit = atk(v.baizhuSpiritveinDMG);
             hit.sections.emplace_back(v.baizhuc6On ? 8.0 : 0.0, "allHP");
             // The HP share and the flat part are added first, then scaled by the sum of the two
             // healing percentages. With 2% of 20000 HP, a flat 100 and percentages of 10 and 0,
             // this is (400 + 100) * 1.1 = 550.
             const double h = (v.baizhuSeamlessShieldHealing * v.totalhp / 100 +
                               v.baizhuSeamlessShieldHealingFix) *
                              (1 + v.healingbonuspercent / 100 + v.incominghealingpercent / 100);
             Line heal{"Seamless Shield Healing:" + util::fixedText(h, 2) + "(" +
                       num(v.baizhuSeamlessShieldHealing) + "%HP+" +
                       num(v.baizhuSeamlessShieldHealingFix) + ")"};
             // Twice as high as the other healing bar and with no gap after it; expectLines
             // compares both.
             heal.bar = Bar{400, 20, skill_damage::colours::greenAccent400};
             heal.gapAfter = 0;
             return std::vector<Line>{single("Spiritvein DMG:(" + num(v.baizhuSpiritveinDMG) + "%" +
                                                 (v.baizhuc6On ? "+8%HP" : "") + ")",
                                             "dendro", "burst", hit),
                                      heal};
         }},
        {"10000003", [](V& v) { v.jeanc1On = true; },
         [](const V& v) {
             // The flag's bonus of 40 belongs to the skill line; the burst must stay unchanged
             // when it is switched on.
             return std::vector<Line>{
                 single(ratioLabel("Gale Blade DMG", v.jeanGaleBladeDMG), "anemo", "skill",
                        atk(v.jeanGaleBladeDMG, {v.jeanc1On ? 40.0 : 0.0})),
                 single(ratioLabel("Dandelion Breeze Burst DMG", v.jeanDandelionBreezeBurstDMG),
                        "anemo", "burst", atk(v.jeanDandelionBreezeBurstDMG))};
         }},
        {"10000084",
         [](V& v) {
             v.lyneyconclusiveovationOn = true;
             v.lyneypyronum = 2;
         },
         [](const V& v) {
             // 60 plus 20 for each pyro count, so the second run's count of 2 gives 100. With the
             // flag off it is 0 whatever the count. Both lines receive the same bonus.
             const double ovation =
                 v.lyneyconclusiveovationOn ? 60 + 20 * double(v.lyneypyronum) : 0.0;
             return std::vector<Line>{
                 single(ratioLabel("Prop Arrow DMG", v.lyneyPropArrowDMG), "pyro", "charged",
                        atk(v.lyneyPropArrowDMG, {ovation})),
                 single(ratioLabel("Explosive Firework DMG", v.lyneyExplosiveFireworkDMG), "pyro",
                        "burst", atk(v.lyneyExplosiveFireworkDMG, {ovation}))};
         }},
        {"10000034", [](V& v) { v.noellesweepingtimeOn = true; },
         [](const V& v) {
             // One element for both lines, so the flag turns the single fourth hit and the whole
             // loop to geo together.
             const std::string element = v.noellesweepingtimeOn ? "geo" : "physical";
             return std::vector<Line>{single(ratioLabel("4-Hit Damage", v.natk4hitDMG), element,
                                             "normal", atk(v.natk4hitDMG)),
                                      Line{"Normal Attack Damage/per loop:",
                                           element,
                                           "normal",
                                           {atk(v.natk1hitDMG), atk(v.natk2hitDMG),
                                            atk(v.natk3hitDMG), atk(v.natk4hitDMG)}}};
         }},
    };
    return list;
}

// The program's build is one per process: each test puts back what it changed.
class DamageCardLines : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite. The packaged catalogs are chosen first, and
    // the buff pool, reached through static calls, is reset before it is initialised.
    static void SetUpTestSuite() {
        test_support::usePackagedCatalogs();
        BuffPool::resetForTests();
        BuffPool::init();
    }

    // Remembers the two settings that TearDown writes back. The variables are not saved, because
    // TearDown returns them to their defaults.
    void SetUp() override {
        character_ = program::state().currentCharacter();
        level_ = program::state().level();
    }

    // Also runs after a failed ASSERT, so a broken test does not leave its character behind.
    // Assigning fresh Variables wipes the character id, which is why it is written back afterwards
    // and not before.
    void TearDown() override {
        GlobalState& gs = program::state();
        gs.setLevel(level_);
        variables = Variables{};
        variables.currentcharacter = character_;
        gs.setCurrentCharacter(character_);
    }

    // Starts from default variables so that flags and stacks of the previous character cannot
    // carry over. The id has to be set after that reset, and in both places: the variables and the
    // global state.
    static void useCharacter(const std::string& id) {
        variables = Variables{};
        program::runStartUpSwitches(program::state(), variables);
        variables.currentcharacter = id;
        program::state().setCurrentCharacter(id);
    }

    // Evaluates the card from the globals as they stand at the call. Tests can therefore overwrite
    // one field and call it again without switching the character.
    static std::vector<CardLine> lines() { return signatureLines({variables, program::state()}); }

    std::string character_;
    std::int64_t level_ = 0;
};

TEST_F(DamageCardLines, EveryCharacterWithItsFlagsOffAndOn) {
    // Guards the list itself: without it, a case dropped by accident would go unnoticed.
    ASSERT_EQ(cases().size(), 29U);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.id);
        useCharacter(c.id);
        expectLines(lines(), c.lines(variables));
        // The second run builds on the first without a reset. updateBuff must come after the
        // switches and before both the card and the expectations are worked out, so that the two
        // see the same totals.
        c.switchOn(variables);
        program::state().updateBuff();
        expectLines(lines(), c.lines(variables));
    }
}

// Changes the id in the variables alone and leaves the global state's character as it was. An
// empty list is expected for the custom id, for an unknown number and for an empty id.
TEST_F(DamageCardLines, TheCustomCharacterAndUnknownIdsHaveNone) {
    for (const char* id : {"diy", "10000099", ""}) {
        variables.currentcharacter = id;
        EXPECT_TRUE(lines().empty()) << id;
    }
}

TEST_F(DamageCardLines, NahidasBonusesStartAbove200ElementalMasteryAndStopAt1000) {
    useCharacter("10000073");
    // The expectations are written as plain numbers, so the thresholds are not checked with the
    // same expression that the case list uses. 201 is the first step above the limit; at 1400 the
    // uncapped results would be 120 and 36.
    const struct {
        std::int64_t em;
        std::vector<double> bonuses;
        double cr;
    } cases[] = {
        {200, {}, 0}, {201, {0.1}, 0.03}, {600, {40}, 12}, {1000, {80}, 24}, {1400, {80}, 24}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.em);
        // Set directly on the variables, and nothing is recalculated before the card is read, so
        // the mastery is exactly the number in the table.
        variables.totalEM = k.em;
        Hit hit = atk(variables.nahidaTriKarmaPurificationATKDMG, k.bonuses);
        hit.sections.emplace_back(variables.nahidaTriKarmaPurificationEMDMG, "allEM");
        hit.alonebonusCR = k.cr;
        expectLines(lines(), {single("Tri-Karma Purification DMG", "dendro", "skill", hit)});
    }
}

// Checks the bonus at both ends: 60 with a count of 0, and 60 + 2 * 20 = 100 with a count of 2.
TEST_F(DamageCardLines, LyneysOvationBonusGrowsWithThePyroCount) {
    useCharacter("10000084");
    variables.lyneyconclusiveovationOn = true;
    for (const auto& [count, bonus] : {std::pair{0, 60.0}, std::pair{2, 100.0}}) {
        variables.lyneypyronum = count;
        const auto got = lines();
        ASSERT_EQ(got.size(), 2U);
        // The label can stay empty because valuesOf reads the element, the kind and the hits, not
        // the title.
        const Line prop = single("", "pyro", "charged", atk(variables.lyneyPropArrowDMG, {bonus}));
        const Line firework =
            single("", "pyro", "burst", atk(variables.lyneyExplosiveFireworkDMG, {bonus}));
        EXPECT_DOUBLE_EQ((*got[0].values)[2], valuesOf(prop)[2]) << count;
        EXPECT_DOUBLE_EQ((*got[1].values)[2], valuesOf(firework)[2]) << count;
    }
}

// With no stacks the title still shows the bonus part, with two decimals, and the value must equal
// that of the bare talent ratio.
TEST_F(DamageCardLines, RaidenWithoutResolveShowsABonusOfZero) {
    useCharacter("10000052");
    const auto got = lines();
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(labelString(got[0].title), "Musounohitotachi:(" +
                                             num(variables.raidenMusounohitotachiDMG) +
                                             "%) + Resolve Bonus:(0.00%)");
    const Line plain = single("", "electro", "burst", atk(variables.raidenMusounohitotachiDMG));
    EXPECT_DOUBLE_EQ((*got[0].values)[1], valuesOf(plain)[1]);
}

TEST_F(DamageCardLines, NilousFlagSwapsTheGreenBarForTheBloomValues) {
    useCharacter("10000070");
    // The third pass switches the flag off again, to check that the values disappear and the bar
    // comes back.
    for (bool on : {false, true, false}) {
        variables.nahidaconstellation2On2 = on;
        const auto got = lines();
        ASSERT_EQ(got.size(), 1U);
        EXPECT_EQ(got[0].bar.has_value(), !on);
        EXPECT_EQ(got[0].values.has_value(), on);
        if (on) {
            const double b = variables.bountifulcoreDMG;
            // A positive base is needed for the strip asserted below, whose widths are proportions
            // of it: 1.2 * 400 = 480 and 2 * 400 = 800.
            ASSERT_GT(b, 0);
            EXPECT_EQ(got[0].valueTexts,
                      (std::array<std::string, 3>{r1(b), r1(1.2 * b), r1(2 * b)}));
            EXPECT_EQ(got[0].gapBeforeValues, 10);
            ASSERT_TRUE(got[0].strip.has_value());
            EXPECT_DOUBLE_EQ(got[0].strip->widths[1], 480);
            EXPECT_DOUBLE_EQ(got[0].strip->widths[2], 800);
        }
    }
}

// A line evaluated on hand-set totals: the strip is 400 wide for the non-crit value and the
// expected and crit parts extend it in proportion; a factor scales the values only.
TEST_F(DamageCardLines, TheStripFollowsTheCritRatiosAndIgnoresTheFactor) {
    useCharacter("10000037");
    // With a crit rate of 50 and crit damage of 100, the expected value is 1 + 0.5 * 1 = 1.5 times
    // the non-crit one and the crit value 2 times, hence the widths 600 and 800.
    variables.totalCRpercent = 50;
    variables.totalCDpercent = 100;
    using namespace skill_damage;
    // The section helper is qualified on purpose: a plain atk would find this file's own function
    // first, which returns a Hit and not a section.
    SingleHitRow row{.label = {text("hit")},
                     .sections = {skill_damage::atk(100)},
                     .element = "cryo",
                     .attack = helper::AttackKind::skill};
    const CardLine base = evaluateSignatureRow({.row = row}, {variables, program::state()});
    ASSERT_TRUE(base.strip.has_value());
    EXPECT_DOUBLE_EQ(base.strip->widths[0], 400);
    EXPECT_DOUBLE_EQ(base.strip->widths[1], 600);
    EXPECT_DOUBLE_EQ(base.strip->widths[2], 800);

    // The same row with only the factor changed: the values must grow by half while the widths
    // stay equal, since the factor cancels out in the proportions.
    row.factor = 1.5;
    const CardLine scaled = evaluateSignatureRow({.row = row}, {variables, program::state()});
    for (std::size_t m = 0; m < 3; ++m) {
        EXPECT_DOUBLE_EQ((*scaled.values)[m], 1.5 * (*base.values)[m]);
        EXPECT_DOUBLE_EQ(scaled.strip->widths[m], base.strip->widths[m]);
    }

    // No non-crit value, no strip; an element outside the table keeps its values, unfilled.
    row.factor = 0.0;
    EXPECT_FALSE(evaluateSignatureRow({.row = row}, {variables, program::state()}).strip);
    row.factor = 1.0;
    row.element = "diy";
    const CardLine unknown = evaluateSignatureRow({.row = row}, {variables, program::state()});
    EXPECT_TRUE(unknown.values.has_value());
    // A non-crit value that is not a number must give no strip, just like a zero one.
    EXPECT_FALSE(stripFor({std::nan(""), 1, 2}, std::nullopt).has_value());
    // The widths do not depend on the colours: 4 / 2 * 400 = 800 even though no shade is given.
    const auto unfilled = stripFor({2, 3, 4}, std::nullopt);
    ASSERT_TRUE(unfilled.has_value());
    EXPECT_FALSE(unfilled->colours.has_value());
    EXPECT_DOUBLE_EQ(unfilled->widths[2], 800);
}

}  // namespace
