// Over many builds, each shown section of the Basic, Crit, Damageplus and Reaction panels lists
// sources whose numbers add up to the total its header ends with: the panels show exactly what the
// pass sums.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/components/breakdown/breakdown_model.h"
#include "core/formula/helper.h"
#include "core/game/constant_tables.h"
#include "core/pass/buildcalc.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"
#include "support/pass_fixture.h"

namespace {

using namespace breakdown;

// The switches of the characters' own buffs that the panels list.
constexpr bool Variables::*kCharacterChips[] = {
    &Variables::ganyuundividedheartOn,
    &Variables::keqingaristocraticdignityOn,
    &Variables::wanderercryoOn,
    &Variables::alhaithamc6On,
    &Variables::lyneyc2On,
    &Variables::nilouc6On,
    &Variables::niloudancingpetalsOn,
    &Variables::tighnarikeensightOn,
    &Variables::tighnaric4p1On,
    &Variables::tighnaric4p2On,
    &Variables::tighnaric2On,
    &Variables::cynowolfswiftnessOn,
    &Variables::nahidaillusoryheartOn,
    &Variables::nahidacompassionOn,
    &Variables::nahidac4On,
    &Variables::alhaithamc2On,
    &Variables::baizhuc4On,
    &Variables::allthingsareoftheearthOn,
    &Variables::hutaoc6On,
    &Variables::gorouc6On,
    &Variables::goroue1On,
    &Variables::goroue3On,
    &Variables::kujouc6On,
    &Variables::faruzanc6On,
    &Variables::niloudreamydanceOn,
    &Variables::nahidaEMhighestOn,
    &Variables::hutaoparamitaOn,
    &Variables::ittoroyaldescentOn,
    &Variables::xianglingsuperhotOn,
    &Variables::keqingc4On,
    &Variables::wandererpyroOn,
    &Variables::noellesweepingtimeOn,
    &Variables::noellec6On,
    &Variables::ayatoc2On,
    &Variables::yelanc4On,
    &Variables::dehyac1On,
    &Variables::baizhufivefortunes1On,
    &Variables::ayakaamatsumiOn,
    &Variables::ayakac6On,
    &Variables::ayakakantenOn,
    &Variables::xiaobaneofallevilOn,
    &Variables::ayatosuiyuuOn,
    &Variables::noellec2On,
    &Variables::eulac1On,
    &Variables::yoimiyabonfiresOn,
    &Variables::lowhpOn,
    &Variables::xianglingc6On,
    &Variables::xingqiuraindropsOn,
    &Variables::kokomic6On,
    &Variables::ganyuharmonyOn,
    &Variables::yaec4On,
    &Variables::cynoc2On,
    &Variables::keqingc6On,
    &Variables::alhaithamc4On,
    &Variables::baizhufivefortunes2On,
    &Variables::yelanadaptwitheaseOn,
};

class BreakdownSums : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test_support::usePackagedCatalogs(); }
    // variables is global, so it is reset before and after the test. gs and the counter belong to
    // the fixture and start fresh with it.
    void SetUp() override { variables = Variables{}; }
    void TearDown() override { variables = Variables{}; }

    // Sub-stats with fractions, so that the pass's truncation of each group shows.
    void dressArtifacts() {
        test_support::setSubStat(gs, ArtifactType::flower, ArtifactAttr::crPercent, 3.9);
        test_support::setSubStat(gs, ArtifactType::plume, ArtifactAttr::cdPercent, 7.8);
        // The three amounts add up to 59.3, which truncates to 59, while truncating them one by
        // one would give 16 + 19 + 23 = 58. A sum taken the wrong way therefore misses the total
        // by a whole point.
        test_support::setSubStat(gs, ArtifactType::flower, ArtifactAttr::em, 16.3);
        test_support::setSubStat(gs, ArtifactType::plume, ArtifactAttr::em, 19.6);
        test_support::setSubStat(gs, ArtifactType::circlet, ArtifactAttr::em, 23.4);
        test_support::setSubStat(gs, ArtifactType::circlet, ArtifactAttr::crPercent, 2.7);
        gs.setArtifactMainAttr(ArtifactType::sands, ArtifactAttr::em);
        gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::em);
        // The same trap for ATK: 18.7 + 16.4 = 35.1 gives 35 as a group but 34 piece by piece.
        test_support::setSubStat(gs, ArtifactType::flower, ArtifactAttr::atk, 18.7);
        test_support::setSubStat(gs, ArtifactType::circlet, ArtifactAttr::atk, 16.4);
        test_support::setSubStat(gs, ArtifactType::flower, ArtifactAttr::atkPercent, 4.1);
        test_support::setSubStat(gs, ArtifactType::goblet, ArtifactAttr::atkPercent, 5.3);
        test_support::setSubStat(gs, ArtifactType::plume, ArtifactAttr::hp, 239.2);
        test_support::setSubStat(gs, ArtifactType::circlet, ArtifactAttr::hp, 209.1);
        test_support::setSubStat(gs, ArtifactType::plume, ArtifactAttr::hpPercent, 5.8);
        test_support::setSubStat(gs, ArtifactType::sands, ArtifactAttr::hpPercent, 4.7);
        test_support::setSubStat(gs, ArtifactType::sands, ArtifactAttr::def, 19.3);
        test_support::setSubStat(gs, ArtifactType::goblet, ArtifactAttr::defPercent, 6.6);
        test_support::setSubStat(gs, ArtifactType::flower, ArtifactAttr::defPercent, 7.3);
        test_support::setSubStat(gs, ArtifactType::circlet, ArtifactAttr::erPercent, 5.2);
        test_support::setSubStat(gs, ArtifactType::plume, ArtifactAttr::erPercent, 6.5);
    }

    // The main stats that the Basic panel's main rows show, with the mastery ones above gone.
    void dressMainStats() {
        gs.setArtifactMainAttr(ArtifactType::sands, ArtifactAttr::atkPercent);
        gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::hpPercent);
        gs.setArtifactMainAttr(ArtifactType::circlet, ArtifactAttr::healingBonus);
    }

    void use(const std::string& id) {
        // Written before the setter, which recalculates. expectSums() also reads this id to decide
        // on the exceptions for Tighnari.
        variables.currentcharacter = id;
        gs.setCurrentCharacter(id);
    }

    // Every section's legend against its header's last number.
    void expectSums(const std::string& build) {
        // Callers change variables directly, so the pass is run here before any panel is read.
        buildcalc::buildcalc(gs, variables);
        for (const Panel* panel : {&basicAttributePanel(), &criticalPanel(), &elementDamagePanel(),
                                   &elementMasterPanel()}) {
            const EvaluatedPanel shown = evaluatePanel(*panel, {variables, gs}, "en");
            for (const EvaluatedSection& section : shown.sections) {
                // back() on an empty list is undefined, so the check stops here. It leaves this
                // function alone; the calling test goes on with its next build.
                ASSERT_FALSE(section.headerNumbers.empty()) << section.key;
                // A section without its header shows no rows either (Shield, Healing).
                if (panel == &basicAttributePanel() && !section.headerShown) {
                    EXPECT_TRUE(section.legend.empty()) << build << ": " << section.key;
                    continue;
                }
                // The last number is the total whether the header is a single value or a sum such
                // as 5 + -100 = -95.
                double total = section.headerNumbers.back();
                // Left out as the panel prints it: Tighnari's fourth constellation is shown for
                // him only, while the pass counts its switches for anyone.
                if (section.key == "em" && variables.currentcharacter != "10000069") {
                    // Each switch is worth 60, so with both on the legend must fall 120 short of
                    // the pass's total.
                    total -=
                        (variables.tighnaric4p1On ? 60 : 0) + (variables.tighnaric4p2On ? 60 : 0);
                }
                // So is his second constellation, which the pass adds to Dendro for anyone.
                if (section.key == "dendro" && variables.currentcharacter != "10000069" &&
                    variables.tighnaric2On) {
                    total -= 20;
                }
                // The tolerance covers floating-point error alone; a misplaced truncation or
                // rounding is off by far more and fails.
                EXPECT_NEAR(legendSum(section, baseShare(section)), total, 1e-9)
                    << build << ": " << section.key << " " << itemsText(section);
                // Counts the sections really compared, leaving out those skipped above for a
                // hidden header.
                ++checked;
            }
        }
    }

    // What the pass's base is to the live base the artifact ATK % rows take: they leave out
    // manual base ATK, which the pass counts.
    static double baseShare(const EvaluatedSection& section) {
        if (section.key != "atk" || !variables.manualbasicatkOn) return 1;
        return static_cast<double>(variables.basicatk) /
               static_cast<double>(variables.basicatk - variables.manualbasicatk);
    }

    // The legend's numbers added as the pass adds them: Elemental Mastery, ATK, HP and DEF
    // truncate each group of artifact amounts (sub-stats, main stats, and each as percentages),
    // Elemental Mastery rounds each Khaj-Nisut amount.
    static double legendSum(const EvaluatedSection& section, double percentShare) {
        const bool truncates = section.key == "em" || section.key == "atk" || section.key == "hp" ||
                               section.key == "def";
        double sum = 0;
        std::map<std::string, double> groups;
        for (const LegendItem& item : section.legend) {
            // Drops the section name and the slash, so "em/a1sub" becomes "a1sub".
            const std::string id = item.key.substr(section.key.size() + 1);
            // Artifact ids are an a, a digit and a suffix. The digit keeps out other ids that
            // merely begin with an a, and the length test comes first so that both positions
            // exist.
            const bool artifact = id.size() > 2 && id[0] == 'a' && std::isdigit(id[1]) != 0;
            if (truncates && artifact) {
                // Cutting off the piece leaves the kind, so "a1sub" and "a5sub" both add to "sub".
                // Percentage groups alone are scaled, because flat amounts do not depend on the
                // base.
                const std::string group = id.substr(2);
                groups[group] += group.ends_with("pct") ? item.value * percentShare : item.value;
            } else if (section.key == "em" && id.starts_with("khaj")) {
                // Rounds each amount by itself: 72.4 and 40.3 count as 72 + 40 = 112, where
                // rounding their sum would give 113.
                sum += std::round(item.value);
            } else {
                sum += item.value;
            }
        }
        // Truncation waits until all rows are collected, since it applies to the group and not to
        // its members.
        for (const auto& [group, amount] : groups) sum += std::trunc(amount);
        return sum;
    }

    // Used in failure messages, which gtest builds only when an expectation fails. It prints the
    // displayed texts, so they may be rounder than the numbers summed.
    static std::string itemsText(const EvaluatedSection& section) {
        std::string text;
        for (const LegendItem& item : section.legend) text += item.key + "=" + item.valueText + " ";
        return text;
    }

    GlobalState gs{[this] { buildcalc::buildcalc(gs, variables); }};
    int checked = 0;
};

// The builds run one after another on the same gs and variables, so later ones inherit what
// earlier loops leave behind. The artifacts dressed first stay on until the main stats change at
// the end.
TEST_F(BreakdownSums, EverySectionAddsUpToItsTotal) {
    dressArtifacts();
    use("10000037");
    expectSums("default");

    for (const auto& [id, weapon] : WeaponManager::getWeapons()) {
        // Tries a low and a high refinement, so that a row which ignores the refinement shows up
        // as a wrong sum.
        for (const std::int64_t refinement : {1, 5}) {
            buildcalc::weaponstatcontrol(id, variables);
            gs.setWeaponRef(refinement);
            gs.setWeaponSelect(id);
            expectSums("weapon " + id + " R" + std::to_string(refinement));
        }
    }
    // Settles on one weapon, so the loops below vary a single thing at a time.
    buildcalc::weaponstatcontrol("15502", variables);
    gs.setWeaponSelect("15502");

    for (const ArtifactSetImage& set : artifactSetImages()) {
        // Both slots get the same set, and the next turn of the loop replaces both.
        helper::artifactstatcontrol("A", set.setName, variables);
        helper::artifactstatcontrol("B", set.setName, variables);
        expectSums("set " + std::string(set.setName));
    }
    helper::artifactstatcontrol("A", "", variables);
    helper::artifactstatcontrol("B", "", variables);

    for (const VariableField& field : teamAndManualInputs()) {
        // The inputs hold members of several types; get_if returns null for those that are not
        // switches, and they are skipped.
        const auto* flag = std::get_if<bool Variables::*>(&field.member);
        if (flag == nullptr) continue;
        variables.*(*flag) = true;
        expectSums("team chip " + std::string(field.name));
        // Turned off again so that the next chip is tried without this one.
        variables.*(*flag) = false;
    }

    for (const CharacterInfo& info : characterInfo()) {
        // Everyone gets all the switches, including those of other characters, which is why
        // expectSums() has to correct for Tighnari. They stay on for the builds after this loop.
        for (bool Variables::*chip : kCharacterChips) variables.*chip = true;
        // Non-zero stacks and a typed percentage make the rows that depend on them contribute to
        // the sums.
        variables.lyneyc2stack = 3;
        variables.khajstack = 2;
        variables.yoimiyatricksstack = 7;
        variables.xiaodissolutioneonDMGpercent = 45;
        variables.cynoc2stack = 3;
        variables.keqingc6stack = 2;
        variables.alhaithamc4stack = 2;
        use(std::string(info.id));
        expectSums("character " + std::string(info.id));
    }

    // Makes baseShare() differ from 1 for the ATK section. It stays on for the main stat builds
    // too.
    variables.manualbasicatkOn = true;
    variables.manualbasicatk = 120;
    expectSums("manual base ATK");

    // Comes last because it replaces the mastery main stats that the builds above rely on.
    dressMainStats();
    for (const std::string id : {"10000037", "10000054", "10000082"}) {
        use(id);
        expectSums("main stats on " + id);
    }
    // Guards against a run that passes because a catalog was empty and its loop compared nothing.
    EXPECT_GT(checked, 1000);
}

}  // namespace
