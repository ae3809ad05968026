// Every row of Ganyu, Yoimiya, Kamisato Ayaka, Raiden Shogun, Hu Tao, Arataki Itto, Eula,
// Zhongli, Yae Miko, Xiao, Kamisato Ayato and the custom character on the program's own build
// after a real calculation pass, at the default build and at a changed one.
// The expected rows are written out here from the characters' row tables (sections, bonuses,
// element, kind, factor), and their values come from the damage formula called directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/characters/character_manager.h"
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/skill_damage_model.h"
#include "core/formula/damage_formula.h"
#include "core/formula/helper.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"
#include "core/weapons/weapon_manager.h"
#include "support/pass_fixture.h"
#include "support/skill_damage_cards.h"

namespace {

using namespace skill_damage_cards;

std::string oneDecimal(double value) {
    return util::oneDecimalText(value);
}

// The same hits with every (or the flagged) factor replaced by k x multiplier / 100, in red.
ExpRow amplified(const ExpRow& parent, std::string label, double k, double multiplier,
                 std::vector<bool> scaled = {}) {
    // Works on a copy, so element, kind, sections and bonuses stay those of the parent and only
    // label, colour and factor differ. A reaction row is thereby the same hit times a number.
    ExpRow row = parent;
    row.label = std::move(label);
    row.labelColour = colours::red500;
    // The factor is set, not multiplied onto the old one: k 1.5 with a multiplier of 120 gives
    // 1.8. A non-empty `scaled` is indexed by hit without a bounds check, so it needs one flag for
    // each hit; hits flagged false keep the factor they came with.
    for (std::size_t i = 0; i < row.hits.size(); ++i) {
        if (scaled.empty() || scaled[i]) row.hits[i].factor = k * multiplier / 100;
    }
    return row;
}

// `variables` is read at the call, so expected rows have to be built after the pass whose results
// the model shows. Label and factor carry the same product: a multiplier of 120 with k 1.5 gives
// "Melt:(180.0%)" and 1.8. The default k suits cryo hits; pyro hits pass 2.
ExpRow melt(const ExpRow& parent, double k = 1.5) {
    const double m = variables.meltmultiplier;
    return amplified(parent, "Melt:(" + oneDecimal(m * k) + "%)", k, m);
}
// There is no default k here because both coefficients are in use: pyro rows pass 1.5 and hydro
// rows 2.
ExpRow vaporize(const ExpRow& parent, double k) {
    const double m = variables.vaporizemultiplier;
    return amplified(parent, "Vaporize:(" + oneDecimal(m * k) + "%)", k, m);
}

// Checks the card line by line; a damage row of a positive ratio on an element of its own must
// come out above 0 (the custom character's "diy" rows and rows of no ratio may not).
void expectCard(const Card& card, const std::vector<Expected>& expected) {
    // A row is judged by the first section of its first hit. A loop row therefore counts as
    // positive when its first strike does, and a custom multiplier of 0 does not trip the check.
    expectCardLines(card, expected, [](const ExpRow& want) {
        return want.hits.front().sections.front().ratio() > 0 && want.element != "diy";
    });
}

class SkillDamageCharacters : public CharacterCardsTest {
  protected:
    // Higher levels and talents, a refined bow and Elemental Mastery for the amplifiers.
    static void changeBuild() {
        // Callers read `variables` right after this returns, with no pass of their own in between,
        // and expect the new numbers there; GanyuAtAChangedBuild asserts as much. The Elemental
        // Mastery makes the reaction multipliers move along with the talents.
        raiseBuild();
        GlobalState& gs = program::state();
        gs.setArtifactAttrOn(ArtifactType::flower, ArtifactAttr::em, true);
        gs.setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::em, 187);
    }
};

std::vector<Expected> ganyuNormal() {
    const Variables& v = variables;
    const ExpRow charged = hit("Charged Aim Shoot Damage:(" + num(v.ganyuChargedAimShootDMG) + "%)",
                               "cryo", "charged", v.ganyuChargedAimShootDMG);
    const ExpRow arrow = hit("Frostflake Arrow:(" + num(v.ganyuFrostflakeArrowDMG) + "%)", "cryo",
                             "charged", v.ganyuFrostflakeArrowDMG);
    // Only the bloom passes the Amos bonus; the arrow above goes without it. A card that gave the
    // bonus to both hits, or to neither, would miss one of the two expected values.
    const ExpRow bloom = hit("Frostflake Bloom:(" + num(v.ganyuFrostflakeArrowBloomDMG) + "%)",
                             "cryo", "charged", v.ganyuFrostflakeArrowBloomDMG, {v.amosDMGpercent});
    // One row of two hits whose damages add up. The bonus belongs to the second hit, so it does
    // not raise the arrow's part of the sum.
    const ExpRow all{"Frostflake Arrow All:",
                     "cryo",
                     "charged",
                     {atkHit(v.ganyuFrostflakeArrowDMG),
                      atkHit(v.ganyuFrostflakeArrowBloomDMG, {v.amosDMGpercent})},
                     colours::black,
                     true};
    // The ratio is used twice, in the label and in the hit, so a row that shows one talent but
    // computes with another fails on one of the two.
    const auto plain = [&](const char* key, double ratio, const char* kind) {
        return hit(std::string(key) + ":(" + num(ratio) + "%)", "physical", kind, ratio);
    };
    Lines lines;
    // The Melt row comes straight after the row it amplifies, ahead of the physical hits. Order
    // counts, because expectCard compares the card line by line.
    lines.tile()
        .title(charged)
        .child(melt(charged))
        .child(plain("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "normal"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "normal"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, "normal"))
        .child(plain("6-Hit Damage", v.natk6hitDMG, "normal"))
        .child(plain("Aim Shoot Damage", v.natkAimShootDMG, "normal"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "plunge"));
    // Each Frostflake row gets a tile of its own with its own Melt row. For the combined row
    // `amplified` puts the factor on both hits, since melt passes no flags.
    lines.tile().title(arrow).child(melt(arrow));
    lines.tile().title(bloom).child(melt(bloom));
    lines.tile().title(all).child(melt(all));
    lines.gap();
    return lines.list;
}

std::vector<Expected> ganyuSkillAfterHpLine() {
    const Variables& v = variables;
    const ExpRow qilin = hit("Trail of the Qilin DMG:(" + num(v.ganyuTrailoftheQilinDMG) + "%)",
                             "cryo", "skill", v.ganyuTrailoftheQilinDMG);
    // What remains of the skill card once expectGanyu has removed the two HP entries, so the list
    // begins at the gap behind them.
    Lines lines;
    lines.gap().tile().title(qilin).child(melt(qilin)).gap();
    return lines.list;
}

std::vector<Expected> ganyuBurst() {
    const Variables& v = variables;
    const ExpRow shower =
        hit("Celestial Shower/per Ice Shard:(" + num(v.ganyuCelestialShowerDMG) + "%)", "cryo",
            "burst", v.ganyuCelestialShowerDMG);
    Lines lines;
    lines.tile().title(shower).child(melt(shower));
    return lines.list;
}

void expectGanyu() {
    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    // A failed ASSERT leaves only this helper, not the test that called it. The fourth card, next
    // to normal, skill and burst, is counted but not compared.
    ASSERT_EQ(model.cards.size(), 4U);
    expectCard(cardNamed(model, "normal"), ganyuNormal());
    expectCard(cardNamed(model, "burst"), ganyuBurst());

    // The skill card opens with the construct's HP: a text line, then its bar of HP / 500.
    const Card& skill = cardNamed(model, "skill");
    // Entries 0 and 1 are read by index below, so their existence has to be certain first.
    ASSERT_GE(skill.entries.size(), 2U);
    const double hp = variables.ganyuTrailoftheQilinHPvalue;
    EXPECT_GT(hp, 0);
    // Text and bar are two entries: the first has a label and no bar, the second a bar and no
    // label. At 10000 HP the label ends in "(10000.0)" and the bar is 20 wide. std::get throws if
    // either entry is not a row.
    const auto& text = std::get<EvaluatedRow>(skill.entries[0]);
    EXPECT_EQ(labelString(text.label), "Trail of the Qilin HP:(" + util::fixedText(hp, 1) + ")");
    EXPECT_FALSE(text.bar.has_value());
    const auto& bar = std::get<EvaluatedRow>(skill.entries[1]);
    EXPECT_TRUE(bar.label.empty());
    ASSERT_TRUE(bar.bar.has_value());
    EXPECT_DOUBLE_EQ(bar.bar->width, hp / 500);
    EXPECT_EQ(bar.bar->colour, colours::grey900);
    // The model is const, so the two HP entries are cut from a copy; what follows them is then
    // compared like any other card.
    Card rest = skill;
    rest.entries.erase(rest.entries.begin(), rest.entries.begin() + 2);
    expectCard(rest, ganyuSkillAfterHpLine());
}

TEST_F(SkillDamageCharacters, GanyuAtTheDefaultBuild) {
    useCharacter("10000037");
    // With a bonus of 0 the bloom would come out the same with or without it, and the question of
    // which hit receives the Amos bonus would stay open.
    ASSERT_GT(variables.amosDMGpercent, 0);
    expectGanyu();
}

TEST_F(SkillDamageCharacters, GanyuAtAChangedBuild) {
    useCharacter("10000037");
    // Noted before the change to prove that the new build reaches the rows. If these numbers
    // stayed the same, the comparison at the end would only repeat the one at the default build.
    const double meltBefore = variables.meltmultiplier;
    const double chargedBefore = variables.ganyuChargedAimShootDMG;
    changeBuild();
    EXPECT_NE(variables.meltmultiplier, meltBefore);
    EXPECT_NE(variables.ganyuChargedAimShootDMG, chargedBefore);
    expectGanyu();
}

void expectYoimiya() {
    const Variables& v = variables;
    // A percentage that scales the normal-attack talents during the skill: a talent of 60 with a
    // bonus of 150 strikes for 90 % of ATK.
    const double t = v.yoimiyaTeikaFireDanceBonus;
    // `end` changes the label only. With "% ×2)" the player reads that the hit lands twice, while
    // the row's damage stays that of a single strike.
    const auto plain = [&](const char* key, double ratio, const char* kind,
                           const char* end = "%)") {
        return hit(std::string(key) + ":(" + num(ratio) + end, "physical", kind, ratio);
    };
    const ExpRow charged =
        hit("Charged Aim Shoot Damage:(" + num(v.yoimiyaChargedAimShootDMG) + "%)", "pyro",
            "charged", v.yoimiyaChargedAimShootDMG);
    Lines normal;
    // The charged title is pyro, yet no Vaporize or Melt row is expected below it; the physical
    // hits follow at once.
    normal.tile()
        .title(charged)
        .child(plain("1-Hit Damage", v.natk1hitDMG, "normal", "% ×2)"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "normal"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "normal", "% ×2)"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, "normal"))
        .child(plain("Aim Shoot Damage", v.natkAimShootDMG, "normal"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "plunge"));
    // Kindling Arrow is a bare row outside the tile, with a gap on either side. Its ×3 is label
    // text; the hit has the ratio of one arrow.
    normal.gap().row(hit("Kindling Arrow:(" + num(v.yoimiyaKindlingArrowDMG) + "% ×3)", "pyro",
                         "charged", v.yoimiyaKindlingArrowDMG));
    normal.gap();

    const auto teika = [&](double multiplier) { return multiplier * t / 100; };
    ExpRow loop{"Teika Fire Dance/per loop:", "pyro", "normal", {}, colours::black, true};
    // The 1-Hit and the 4-Hit are listed twice because they strike twice, which makes seven hits
    // in the order 1, 1, 2, 3, 4, 4, 5. The flags of the Vaporize row below depend on this order.
    for (double multiplier : {v.natk1hitDMG, v.natk1hitDMG, v.natk2hitDMG, v.natk3hitDMG,
                              v.natk4hitDMG, v.natk4hitDMG, v.natk5hitDMG}) {
        loop.hits.push_back(atkHit(teika(multiplier)));
    }
    // The flags pick strikes 1, 4 and 7, that is the first 1-Hit, the 3-Hit and the 5-Hit. These
    // get 1.5 × multiplier / 100 while the other four keep their factor, so the row totals a loop
    // in which three strikes of seven react.
    ExpRow loopVaporize = amplified(loop, "Vaporize:147Type", 1.5, v.vaporizemultiplier,
                                    {true, false, false, true, false, false, true});
    // `amplified` has just set red500. This row is expected in the darker red instead, so the
    // override has to come after that call.
    loopVaporize.labelColour = colours::red900;
    // The label shows talent and bonus side by side, unmultiplied, while the hit uses their
    // product over 100. A talent of 62.5 and a bonus of 150.5 give a ratio of 94.0625 that appears
    // nowhere in the text.
    const auto skillHit = [&](const char* key, double multiplier, const char* end) {
        return hit(std::string(key) + ":(" + num(multiplier) + "%*" + num(t) + end, "pyro",
                   "normal", teika(multiplier));
    };
    Lines skill;
    skill.gap()
        .tile()
        .title(loop)
        .child(loopVaporize)
        .child(skillHit("1-Hit Damage", v.natk1hitDMG, "% ×2)"))
        .child(skillHit("2-Hit Damage", v.natk2hitDMG, "%)"))
        .child(skillHit("3-Hit Damage", v.natk3hitDMG, "%)"))
        .child(skillHit("4-Hit Damage", v.natk4hitDMG, "% ×2)"))
        .child(skillHit("5-Hit Damage", v.natk5hitDMG, "%)"));
    skill.gap();

    const ExpRow ryukin = hit("Ryukin Saxifrage:(" + num(v.yoimiyaRyukinSaxifrageDMG) + "%)",
                              "pyro", "burst", v.yoimiyaRyukinSaxifrageDMG);
    const ExpRow aurous = hit("Aurous Blaze:(" + num(v.yoimiyaAurousBlazeDMG) + "%)", "pyro",
                              "burst", v.yoimiyaAurousBlazeDMG);
    Lines burst;
    // On pyro hits Vaporize takes 1.5 and Melt 2. The Melt default of 1.5 is meant for cryo, so
    // the 2 has to be passed here.
    burst.tile().title(ryukin).child(vaporize(ryukin, 1.5)).child(melt(ryukin, 2));
    burst.tile().title(aurous).child(vaporize(aurous, 1.5)).child(melt(aurous, 2));

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
    expectCard(cardNamed(model, "burst"), burst.list);
}

TEST_F(SkillDamageCharacters, YoimiyaAtTheDefaultBuild) {
    useCharacter("10000049");
    // At 0 every row of the skill tile would expect a ratio of 0, and the damage could no longer
    // show which talent a row uses.
    ASSERT_GT(variables.yoimiyaTeikaFireDanceBonus, 0);
    expectYoimiya();
}

TEST_F(SkillDamageCharacters, YoimiyaAtAChangedBuild) {
    useCharacter("10000049");
    changeBuild();
    expectYoimiya();
}

// The element comes from the test and is not derived from the infusion switch. If the switch had
// no effect on the cards, the changed-build test would still expect cryo and fail.
void expectAyaka(const char* infusedElement) {
    const Variables& v = variables;
    const auto plain = [&](const char* key, double ratio, const char* kind,
                           const char* end = "%)") {
        return hit(std::string(key) + ":(" + num(ratio) + end, infusedElement, kind, ratio);
    };
    Lines normal;
    // The charged attack heads the tile, with ×3 in its label and the ratio of one strike. No Melt
    // rows are expected here even when the infusion turns the rows cryo; they stand on the skill
    // and burst cards only.
    normal.tile()
        .title(plain("Charged Attack Damage", v.natkChargedAttackDMG, "charged", "% ×3)"))
        .child(plain("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "normal", "% ×3)"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "normal"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, "normal"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "plunge"));
    normal.gap();

    // Hyouka and Soumetsu are cryo by themselves, so the element passed in does not reach the
    // skill and burst cards.
    const ExpRow hyouka =
        hit("Hyouka:(" + num(v.ayakaHyoukaDMG) + "%)", "cryo", "skill", v.ayakaHyoukaDMG);
    Lines skill;
    skill.gap().tile().title(hyouka).child(melt(hyouka)).gap();

    const ExpRow cutting = hit("Soumetsu(Cutting):(" + num(v.ayakaSoumetsuCuttingDMG) + "%)",
                               "cryo", "burst", v.ayakaSoumetsuCuttingDMG);
    const ExpRow bloom = hit("Soumetsu(Bloom):(" + num(v.ayakaSoumetsuBloomDMG) + "%)", "cryo",
                             "burst", v.ayakaSoumetsuBloomDMG);
    Lines burst;
    burst.tile().title(cutting).child(melt(cutting));
    burst.tile().title(bloom).child(melt(bloom));

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
    expectCard(cardNamed(model, "burst"), burst.list);
}

TEST_F(SkillDamageCharacters, KamisatoAyakaAtTheDefaultBuild) {
    useCharacter("10000002");
    expectAyaka("physical");
}

TEST_F(SkillDamageCharacters, KamisatoAyakaWithHerInfusionAtAChangedBuild) {
    useCharacter("10000002");
    changeBuild();
    // The switch is written first and updateBuff runs after it, the order that the other switch
    // tests follow too. The rows are then compared with what this last pass left behind.
    variables.ayakacryoinfusionOn = true;
    program::state().updateBuff();
    expectAyaka("cryo");
}

// Raiden Shogun's cards as the program shows them for the current Resolve stacks and her second
// constellation's switch.
void expectRaiden() {
    const Variables& v = variables;
    const auto plain = [&](const char* key, double ratio, const char* kind,
                           const char* end = "%)") {
        return hit(std::string(key) + ":(" + num(ratio) + end, "physical", kind, ratio);
    };
    // Six hits in the order 1, 2, 3, 4, 4, 5, since the 4-Hit strikes twice. The loop counts both
    // strikes, whereas the 4-Hit's own row, labelled ×2, is computed once.
    ExpRow loop{"Normal Attack Damage/per loop:", "physical", "normal", {}, colours::black, true};
    for (double multiplier : {v.natk1hitDMG, v.natk2hitDMG, v.natk3hitDMG, v.natk4hitDMG,
                              v.natk4hitDMG, v.natk5hitDMG}) {
        loop.hits.push_back(atkHit(multiplier));
    }
    Lines normal;
    // The charged attack's label is rounded to two decimals, but its hit takes the unrounded
    // talent. The rows made by `plain` show the ratio as `num` writes it.
    normal.tile()
        .title(loop)
        .child(plain("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "normal"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "normal", "% ×2)"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, "normal"))
        .child(hit(
            "Charged Attack Damage:(" + util::twoDecimalRoundedText(v.natkChargedAttackDMG) + "%)",
            "physical", "charged", v.natkChargedAttackDMG))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "plunge"));
    normal.gap();

    Lines skill;
    // Two bare rows between gaps, without a tile and without reaction rows. Each uses a talent of
    // its own, one for the cast and one for the coordinated attack.
    skill.gap()
        .row(hit("Transcendence: Baleful Omen:(" + num(v.raidentranscendence) + "%)", "electro",
                 "skill", v.raidentranscendence))
        .row(hit(
            "Transcendence: Baleful Omen Coordinated Atk:(" + num(v.raidentranscendenceco) + "%)",
            "electro", "skill", v.raidentranscendenceco))
        .gap();

    const double n = static_cast<double>(v.raidenresolvestack);
    // The label keeps talent and stack bonus apart, the hit adds them up. A talent of 100 with 1.5
    // per stack and 37 stacks shows a bonus of 55.50 and strikes at 155.5. With `strikes` at 2 the
    // stack part enters twice and the ratio is 211, while the label still shows 55.50.
    const auto resolve = [&](const char* key, double talent, double perStack, int strikes = 1,
                             const char* end = "%)") {
        ExpRow row = hit(std::string(key) + ":(" + num(talent) + "%) + Resolve Bonus:(" +
                             util::fixedText(perStack * n, 2) + end,
                         "electro", "burst", talent + strikes * (perStack * n));
        // The second constellation changes neither label nor ratio. It shows only through the DEF
        // that the hit ignores, for every row this lambda builds.
        row.hits.front().ignoreDef = v.raidenc2On ? 60 : 0;
        return row;
    };
    const double bonus = v.raidenResolveBonus;
    Lines burst;
    // The title grows by the initial per-stack bonus, the rows below it by the other one. Once
    // there are stacks, a mix-up of the two shows in both label and damage.
    burst.tile()
        .title(resolve("Musounohitotachi", v.raidenMusounohitotachiDMG, v.raidenResolveBonusInit))
        .child(resolve("1-Hit Damage", v.raidenMusoushinsetsu1hitDMG, bonus))
        .child(resolve("2-Hit Damage", v.raidenMusoushinsetsu2hitDMG, bonus))
        .child(resolve("3-Hit Damage", v.raidenMusoushinsetsu3hitDMG, bonus))
        .child(resolve("4-Hit Damage", v.raidenMusoushinsetsu4hitDMG, bonus))
        .child(resolve("5-Hit Damage", v.raidenMusoushinsetsu5hitDMG, bonus))
        .child(resolve("Charged Attack Damage", v.raidenMusoushinsetsuChargedAttackDMG, bonus, 2,
                       "% ×2)"))
        .child(resolve("Plunge Damage", v.raidenMusoushinsetsuPlungeDMG, bonus))
        .child(resolve("Low Plunge Damage", v.raidenMusoushinsetsuLPlungeDMG, bonus))
        .child(resolve("High Plunge Damage", v.raidenMusoushinsetsuHPlungeDMG, bonus));

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
    expectCard(cardNamed(model, "burst"), burst.list);
}

TEST_F(SkillDamageCharacters, RaidenShogunAtTheDefaultBuild) {
    useCharacter("10000052");
    // Without stacks the bonus part is 0 in each burst row, so this test covers the bare talents;
    // the stacks and the ignored DEF come with the next one.
    ASSERT_EQ(variables.raidenresolvestack, 0);
    ASSERT_FALSE(variables.raidenc2On);
    ASSERT_GT(variables.raidenResolveBonus, 0);
    expectRaiden();
}

TEST_F(SkillDamageCharacters, RaidenShogunWithResolveStacksAndHerSecondConstellation) {
    useCharacter("10000052");
    changeBuild();
    variables.raidenresolvestack = 37;
    variables.raidenc2On = true;
    program::state().updateBuff();
    // expectRaiden builds its expectation from these same variables. If the pass had reset them,
    // card and expectation would agree on a state without stacks, and the test would pass without
    // having tested them.
    ASSERT_EQ(variables.raidenresolvestack, 37);
    ASSERT_TRUE(variables.raidenc2On);
    expectRaiden();
}

// The burst card's labels show the stacks' bonus with two decimals; the charged hit takes the
// per-stack part twice but shows it once.
TEST_F(SkillDamageCharacters, RaidenShogunResolveLabelsAtNoAndAtFullStacks) {
    useCharacter("10000052");
    struct Case {
        std::int64_t stacks;
        std::string titleBonus;
        std::string chargedBonus;
        double chargedGrowth;  // how much the charged ratio exceeds its talent value
    };
    // A copy of the variables after the pass. The model works from what it is handed, so the
    // stacks can be varied here without another pass and without leaving traces in the shared
    // `variables`.
    Variables fixture = variables;
    const double bonus = fixture.raidenResolveBonus;
    const double init = fixture.raidenResolveBonusInit;
    ASSERT_GT(bonus, 0);
    ASSERT_GT(init, 0);
    // At 60 stacks the charged label shows 60 × bonus while the ratio grows by 120 × bonus,
    // because both strikes take it. At no stacks the bonus is still printed, as 0.00.
    const std::vector<Case> cases{
        {0, "0.00", "0.00", 0.0},
        {60, util::fixedText(60 * init, 2), util::fixedText(60 * bonus, 2), 120 * bonus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stacks);
        fixture.raidenresolvestack = c.stacks;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        // The burst card opens with its tile and has no gap in front, hence entry 0.
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "burst").entries.at(0));
        EXPECT_EQ(labelString(tile.title.at(0).label),
                  "Musounohitotachi:(" + num(fixture.raidenMusounohitotachiDMG) +
                      "%) + Resolve Bonus:(" + c.titleBonus + "%)");
        // Children alternate with their gaps; the charged row is the sixth child.
        const auto& charged = std::get<EvaluatedRow>(tile.children.at(10));
        const double talent = fixture.raidenMusoushinsetsuChargedAttackDMG;
        EXPECT_EQ(labelString(charged.label), "Charged Attack Damage:(" + num(talent) +
                                                  "%) + Resolve Bonus:(" + c.chargedBonus +
                                                  "% ×2)");
        // Index 1 of `values` is the "exp" result, so the direct call uses that mode. Its empty
        // options fit because the second-constellation switch is off after the default pass, so no
        // DEF is ignored.
        const std::vector<BaseSectionItem> grown{
            BaseSectionItem(talent + c.chargedGrowth, "allatk")};
        EXPECT_DOUBLE_EQ(
            charged.damage->values[1],
            helper::calcDMG(fixture, program::state(), grown, {}, "electro", "burst", "exp", {}));
    }
}

// Hu Tao's cards for the current Paramita, second-constellation and low-HP switches.
void expectHuTao() {
    const Variables& v = variables;
    // One switch decides the element of the whole first tile. The rows of the skill and burst
    // cards are pyro with Paramita on or off.
    const char* element = v.hutaoparamitaOn ? "pyro" : "physical";
    const auto plain = [&](const char* key, double ratio, const char* kind,
                           const char* end = "%)") {
        return hit(std::string(key) + ":(" + num(ratio) + end, element, kind, ratio);
    };
    const ExpRow charged = plain("Charged Attack Damage", v.natkChargedAttackDMG, "charged");
    Lines normal;
    // The tile stays open across statements, so `child` can go on filling it. The chain is split
    // here because the two reaction rows have to stand before the 1-Hit, and exist only while
    // Paramita makes the charged hit pyro; a physical hit neither vaporizes nor melts.
    normal.gap().tile().title(charged);
    if (v.hutaoparamitaOn) normal.child(vaporize(charged, 1.5)).child(melt(charged, 2));
    normal.child(plain("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "normal", "% ×2)"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "normal", "% ×2)"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, "normal", "% ×2)"))
        .child(plain("6-Hit Damage", v.natk6hitDMG, "normal", "% ×2)"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "plunge"));

    // The HP term stays in the hit at 0 % while the constellation is off.
    const ExpRow bloodBlossom{"Blood Blossom DMG:(" + num(v.hutaoBloodBlossomDMG) + "%)",
                              "pyro",
                              "skill",
                              {ExpHit{{BaseSectionItem(v.hutaoBloodBlossomDMG, "allatk"),
                                       BaseSectionItem(v.hutaoc2On ? 10.0 : 0.0, "allHP")}}}};
    // A single row whose hit has two terms: the talent's share of ATK and, under the second
    // constellation, 10 % of max HP. The label shows the first term only, so the constellation can
    // be seen in the damage alone.
    Lines skill;
    skill.gap().row(bloodBlossom).gap();

    // Low HP swaps in another talent value for label and hit alike; it is not a factor on the
    // usual one. The Vaporize and Melt rows follow, being copies of this row.
    const double r = v.lowhpOn ? v.hutaoSpiritSootherLowHPDMG : v.hutaoSpiritSootherDMG;
    const ExpRow soother = hit("Spirit Soother DMG:(" + num(r) + "%)", "pyro", "burst", r);
    Lines burst;
    burst.tile().title(soother).child(vaporize(soother, 1.5)).child(melt(soother, 2));

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
    expectCard(cardNamed(model, "burst"), burst.list);
}

TEST_F(SkillDamageCharacters, HuTaoAtTheDefaultBuild) {
    useCharacter("10000046");
    // With all three off, the first card is physical, Blood Blossom has no HP share and the
    // Soother uses its full-HP value. The next test turns on the same three.
    ASSERT_FALSE(variables.hutaoparamitaOn);
    ASSERT_FALSE(variables.hutaoc2On);
    ASSERT_FALSE(variables.lowhpOn);
    expectHuTao();
}

TEST_F(SkillDamageCharacters, HuTaoWithParamitaHerSecondConstellationAndLowHp) {
    useCharacter("10000046");
    const double sootherAtFullHp = variables.hutaoSpiritSootherDMG;
    changeBuild();
    variables.hutaoparamitaOn = true;
    variables.hutaoc2On = true;
    variables.lowhpOn = true;
    program::state().updateBuff();
    // Makes sure that the value about to be expected is not the full-HP number noted at the start.
    ASSERT_NE(variables.hutaoSpiritSootherLowHPDMG, sootherAtFullHp);
    expectHuTao();
}

// Paramita turns every row of the first card pyro and gives the charged attack a Vaporize and a
// Melt row at the top of its tile, computed as charged hits.
TEST_F(SkillDamageCharacters, HuTaoParamitaTurnsTheFirstCardPyroAndAddsChargedVariants) {
    useCharacter("10000046");
    struct Case {
        bool paramita;
        std::string element;
        std::vector<std::string> variantLabels;
    };
    Variables fixture = variables;
    // Both labels are made once, since only the switch changes between the cases and the
    // multipliers stay. On a pyro hit Vaporize takes 1.5 and Melt 2.
    const std::string vaporizeLabel =
        "Vaporize:(" + oneDecimal(fixture.vaporizemultiplier * 1.5) + "%)";
    const std::string meltLabel = "Melt:(" + oneDecimal(fixture.meltmultiplier * 2) + "%)";
    const std::vector<Case> cases{{false, "physical", {}},
                                  {true, "pyro", {vaporizeLabel, meltLabel}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paramita);
        fixture.hutaoparamitaOn = c.paramita;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const Card& normal = cardNamed(model, "normal");
        // Entry 0 is the gap that opens this card, entry 1 the tile.
        const auto& tile = std::get<EvaluatedTile>(normal.entries.at(1));
        // The tile is split by label colour: red rows are the reaction variants, the rest, with
        // the title in front, are the ordinary rows. The gaps between the children hold no row and
        // are skipped.
        std::vector<const EvaluatedRow*> rows{&tile.title.at(0)};
        std::vector<std::string> variantLabels;
        for (const EvaluatedTileChild& child : tile.children) {
            const auto* row = std::get_if<EvaluatedRow>(&child);
            if (!row) continue;
            if (row->labelColour == colours::red500) {
                variantLabels.push_back(labelString(row->label));
            } else {
                rows.push_back(row);
            }
        }
        EXPECT_EQ(variantLabels, c.variantLabels);
        // The title, six hits and three plunges. The number is the same in both cases, so Paramita
        // may add variants but must not add or remove an ordinary row.
        EXPECT_EQ(rows.size(), 10U);
        for (const EvaluatedRow* row : rows) EXPECT_EQ(row->element, c.element);
        if (!c.paramita) continue;
        const std::vector<BaseSectionItem> chargedHit{
            BaseSectionItem(fixture.natkChargedAttackDMG, "allatk")};
        const std::vector<double> noBonus;
        // The variants are checked against the charged hit's own damage times the factor. The kind
        // "charged" matters: a variant computed as a normal attack would miss whenever the bonuses
        // of the two kinds differ.
        const double chargedExp = helper::calcDMG(fixture, program::state(), chargedHit, noBonus,
                                                  "pyro", "charged", "exp", {});
        // Children alternate with gaps, so the first two rows stand at 0 and 2: Vaporize first,
        // then Melt.
        const auto& vaporizeRow = std::get<EvaluatedRow>(tile.children.at(0));
        const auto& meltRow = std::get<EvaluatedRow>(tile.children.at(2));
        EXPECT_DOUBLE_EQ(vaporizeRow.damage->values[1],
                         chargedExp * 1.5 * fixture.vaporizemultiplier / 100);
        EXPECT_DOUBLE_EQ(meltRow.damage->values[1], chargedExp * 2 * fixture.meltmultiplier / 100);
    }
}

// Arataki Itto's cards for the current Royal Descent, Bloodline and sixth-constellation switches.
void expectItto() {
    const Variables& v = variables;
    // Royal Descent turns the rows of the first card geo. The Akaushi row on the skill card is geo
    // either way.
    const char* element = v.ittoroyaldescentOn ? "geo" : "physical";
    const auto plain = [&](const char* key, double ratio, const char* kind,
                           const char* end = "%)") {
        return hit(std::string(key) + ":(" + num(ratio) + end, element, kind, ratio);
    };
    // The DEF term and the crit bonus stay in the three charged hits at 0 while switched off.
    const auto slash = [&](const char* key, double ratio) {
        // Starts from the plain row, so the label shows the ATK ratio alone. The share of DEF, 35
        // % with Bloodline, and the crit bonus of 70 from the sixth constellation are put into the
        // hit afterwards; rows that come from `plain` directly stay without them.
        ExpRow row = plain(key, ratio, "charged");
        ExpHit& h = row.hits.front();
        h.sections.emplace_back(v.ittobloodlineOn ? 35.0 : 0.0, "alldef");
        h.alonebonusCD = v.ittoc6On ? 70 : 0;
        return row;
    };
    Lines normal;
    // This tile has two titles, the combo and the final slash, and the third charged hit,
    // Saichimonji Slash, is the first child.
    normal.gap()
        .tile()
        .title(slash("Arataki Kesagiri Combo Slash", v.ittoAratakiKesagiriComboSlashDMG))
        .title(slash("Arataki Kesagiri Final Slash", v.ittoAratakiKesagiriFinalSlashDMG))
        .child(slash("Saichimonji Slash", v.ittoSaichimonjiSlashDMG))
        .child(plain("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "normal", "% ×2)"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "normal", "% ×2)"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "plunge"));

    Lines skill;
    // The HP line is one entry holding both text and bar, unlike Ganyu's construct HP, which takes
    // two entries.
    skill.gap()
        .row(hit("Masatsu Zetsugi: Akaushi Burst DMG:(" + num(v.ittoAkaushiBurstDMG) + "%)", "geo",
                 "skill", v.ittoAkaushiBurstDMG))
        .line({"Masatsu Zetsugi: Akaushi Burst HP:(" + num(v.totalhp) + ")", v.totalhp / 500})
        .gap();

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    // The keys are compared as a whole list, which fixes their order and shows that there is no
    // burst card. The reactions card is only named here; its rows are not read.
    std::vector<std::string> cardKeys;
    for (const Card& card : model.cards) cardKeys.push_back(card.key);
    EXPECT_EQ(cardKeys, (std::vector<std::string>{"normal", "skill", "reactions"}));
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
}

TEST_F(SkillDamageCharacters, AratakiIttoAtTheDefaultBuild) {
    useCharacter("10000057");
    ASSERT_FALSE(variables.ittoroyaldescentOn);
    ASSERT_FALSE(variables.ittobloodlineOn);
    ASSERT_FALSE(variables.ittoc6On);
    // With no HP the line would show 0 over a bar of no width, and a line that had lost its value
    // would look the same.
    ASSERT_GT(variables.totalhp, 0);
    expectItto();
}

TEST_F(SkillDamageCharacters, AratakiIttoWithRoyalDescentBloodlineAndHisSixthConstellation) {
    useCharacter("10000057");
    changeBuild();
    variables.ittoroyaldescentOn = true;
    variables.ittobloodlineOn = true;
    variables.ittoc6On = true;
    program::state().updateBuff();
    // expectItto reads the same flags. If the pass had switched one off, card and expectation
    // would agree on the wrong state, so the flags are checked before the cards.
    ASSERT_TRUE(variables.ittoroyaldescentOn);
    ASSERT_TRUE(variables.ittobloodlineOn);
    ASSERT_TRUE(variables.ittoc6On);
    expectItto();
}

// The HP line shows the total HP's unrounded text over a bar of HP / 500, whatever the damage
// scale.
TEST_F(SkillDamageCharacters, AratakiIttoHpLineShowsTheTotalHpOverABarOfAFiveHundredth) {
    useCharacter("10000057");
    struct Case {
        double totalhp;
        std::int64_t dmgScale;
        std::string shown;
        double width;
    };
    // 50000 / 500 is 100 at scale 10 and at scale 3 alike, so the scale has no say here. 23456.789
    // keeps its three decimals in the label and gives a width of 46.913578.
    const std::vector<Case> cases{
        {50000.0, 10, "50000.0", 100.0},
        {50000.0, 3, "50000.0", 100.0},
        {23456.789, 10, "23456.789", 46.913578},
        {0.0, 10, "0.0", 0.0},
    };
    Variables fixture = variables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown + " at scale " + std::to_string(c.dmgScale));
        fixture.totalhp = c.totalhp;
        program::state().setDmgScale(c.dmgScale);
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        // Behind the gap and the Akaushi damage row, the HP line is the third entry.
        const auto& line = std::get<EvaluatedRow>(cardNamed(model, "skill").entries.at(2));
        EXPECT_EQ(labelString(line.label), "Masatsu Zetsugi: Akaushi Burst HP:(" + c.shown + ")");
        ASSERT_TRUE(line.bar.has_value());
        EXPECT_DOUBLE_EQ(line.bar->width, c.width);
    }
}

// Eula's cards for the current fourth-constellation switch and Lightfall Sword stacks.
void expectEula() {
    const Variables& v = variables;
    const auto plain = [&](const char* key, double ratio, const char* kind,
                           const char* end = "%)") {
        return hit(std::string(key) + ":(" + num(ratio) + end, "physical", kind, ratio);
    };
    // Seven hits in the order 1, 2, 3, 3, 4, 5, 5, since the 3-Hit and the 5-Hit strike twice.
    ExpRow loop{"Normal Attack Damage/per loop:", "physical", "normal", {}, colours::black, true};
    for (double multiplier : {v.natk1hitDMG, v.natk2hitDMG, v.natk3hitDMG, v.natk3hitDMG,
                              v.natk4hitDMG, v.natk5hitDMG, v.natk5hitDMG}) {
        loop.hits.push_back(atkHit(multiplier));
    }
    Lines normal;
    normal.gap()
        .tile()
        .title(loop)
        .child(plain("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "normal", "% ×2)"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "normal"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, "normal", "% ×2)"))
        .child(plain("Charged Attack Spinning Damage", v.natkChargedAttackCyclicDMG, "charged"))
        .child(plain("Charged Attack Final Damage", v.natkChargedAttackFinalDMG, "charged"))
        .child(plain("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "plunge"));

    // Roiling Rime and Lightfall Sword always pass one bonus: 25 under C4, else 0.
    const double c4 = v.eulac4On ? 25.0 : 0.0;
    // The rounding is for ratios that are computed, such as half a value or a sum over stacks:
    // 123.456 is shown as 123.46 but strikes at 123.456.
    const auto rounded = [&](const char* key, double ratio) {
        return hit(std::string(key) + ":(" + util::twoDecimalRoundedText(ratio) + "%)", "physical",
                   "burst", ratio, {c4});
    };
    const auto cryo = [&](const char* key, double ratio) {
        return hit(std::string(key) + ":(" + num(ratio) + "%)", "cryo", "skill", ratio);
    };
    Lines skill;
    // The three cryo hits share a tile and have no Melt rows. Roiling Rime, added after them,
    // stands outside the tile and is a physical hit of the kind "burst", although it is on the
    // skill card.
    skill.gap()
        .tile()
        .title(cryo("IceTide Vortex(press)", v.eulaIcetideVortexPressDMG))
        .child(cryo("IceTide Vortex(hold)", v.eulaIcetideVortexHoldDMG))
        .child(cryo("Icewhirl Brand", v.eulaIcewhirlBrandDMG));
    // Half of Lightfall Sword's base value, with no part of the stacks: a base of 400 gives 200.
    skill.row(rounded("Roiling Rime", v.eulaLightfallSwordBaseDMG / 2)).gap();

    // Glacial Illumination's label shows the talent value; its damage uses half of it.
    const double glacial = v.eulaGlacialIlluminationDMG;
    const double stacks = static_cast<double>(v.eulaglacialstack);
    Lines burst;
    // The stacks raise the ratio before the damage is worked out: a base of 400 with 80 per stack
    // and 13 stacks makes 1440. The label of Lightfall Sword shows this sum, while Glacial
    // Illumination's label and hit differ by a factor of two.
    burst.row(hit("Glacial Illumination:(" + num(glacial) + "%)", "cryo", "burst", glacial / 2))
        .row(rounded("Lightfall Sword",
                     v.eulaLightfallSwordBaseDMG + v.eulaLightfallSwordPerStackDMG * stacks));

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
    expectCard(cardNamed(model, "burst"), burst.list);
}

TEST_F(SkillDamageCharacters, EulaAtTheDefaultBuild) {
    useCharacter("10000051");
    ASSERT_FALSE(variables.eulac4On);
    ASSERT_EQ(variables.eulaglacialstack, 0);
    // If a stack were worth 0, no number of stacks could change the card, and the stacks in the
    // next test would prove nothing.
    ASSERT_GT(variables.eulaLightfallSwordPerStackDMG, 0);
    expectEula();
}

TEST_F(SkillDamageCharacters, EulaWithHerFourthConstellationAndLightfallStacks) {
    useCharacter("10000051");
    changeBuild();
    variables.eulac4On = true;
    variables.eulaglacialstack = 13;
    program::state().updateBuff();
    ASSERT_TRUE(variables.eulac4On);
    ASSERT_EQ(variables.eulaglacialstack, 13);
    expectEula();
}

// The description of one of Eula's rows: item `item` of her block in `slot`.
const SingleHitRow& eulaRow(CardSlot slot, std::size_t item) {
    // Items are counted within the block, without the gap that opens the finished card, so an
    // item's number can differ from its entry's. A wrong number throws from `at`, and an item that
    // is no single-hit row throws from std::get. The reference points into the block list and is
    // valid only as long as that is.
    for (const CharacterBlock& block : allCharacterBlocks()) {
        if (block.characterId == "10000051" && block.slot == slot) {
            return std::get<SingleHitRow>(std::get<Row>(block.items.at(item)));
        }
    }
    // Reached when no block matches; there is nothing a reference could be bound to, so the test
    // fails with this exception.
    throw std::out_of_range("no block of Eula in this slot");
}

// Roiling Rime and Lightfall Sword pass a bonus list of one entry, 0 while the fourth
// constellation is off (never an empty list); the stacks raise Lightfall Sword's ratio only.
TEST_F(SkillDamageCharacters, EulaConstellationBonusIsAlwaysOneEntryAndStacksRaiseLightfall) {
    useCharacter("10000051");
    struct Case {
        bool c4;
        std::int64_t stacks;
        double bonus;
    };
    // Both states of the switch are run with and without stacks, so a bonus that depended on the
    // stacks would show.
    const std::vector<Case> cases{
        {false, 0, 0.0}, {true, 0, 25.0}, {false, 30, 0.0}, {true, 30, 25.0}};
    Variables fixture = variables;
    const double base = fixture.eulaLightfallSwordBaseDMG;
    const double perStack = fixture.eulaLightfallSwordPerStackDMG;
    ASSERT_GT(base, 0);
    // Item 0 of the skill block is the cryo tile and item 1 Roiling Rime. On the finished card the
    // same row is entry 2, behind the opening gap.
    const SingleHitRow& roilingRime = eulaRow(CardSlot::skill, 1);
    const SingleHitRow& lightfall = eulaRow(CardSlot::burst, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.c4) + " " + std::to_string(c.stacks));
        fixture.eulac4On = c.c4;
        fixture.eulaglacialstack = c.stacks;
        const EvalContext context{fixture, program::state()};
        for (const SingleHitRow* row : {&roilingRime, &lightfall}) {
            // Looks at the row's description, where an entry of 0 and a missing entry can be told
            // apart; the finished row shows only the resulting damage.
            ASSERT_EQ(row->bonuses.size(), 1U);
            EXPECT_TRUE(row->bonuses[0].present(context));
            EXPECT_EQ(row->bonuses[0].value(context), c.bonus);
        }
        const double ratio = base + perStack * static_cast<double>(c.stacks);
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const auto& shown = std::get<EvaluatedRow>(cardNamed(model, "burst").entries.at(1));
        EXPECT_EQ(labelString(shown.label),
                  "Lightfall Sword:(" + util::twoDecimalRoundedText(ratio) + "%)");
        const std::vector<BaseSectionItem> sections{BaseSectionItem(ratio, "allatk")};
        const std::vector<double> bonuses{c.bonus};
        EXPECT_DOUBLE_EQ(shown.damage->values[1],
                         helper::calcDMG(fixture, program::state(), sections, bonuses, "physical",
                                         "burst", "exp", {}));
        // Roiling Rime's label is compared with half the base alone, so stacks that leaked into
        // its ratio would show in the cases with 30 of them.
        const auto& rime = std::get<EvaluatedRow>(cardNamed(model, "skill").entries.at(2));
        EXPECT_EQ(labelString(rime.label),
                  "Roiling Rime:(" + util::twoDecimalRoundedText(base / 2) + "%)");
    }
}

// One attack type's tile: every element's hit of M % of ATK, the amplifiers after their rows.
void addCustomTile(Lines& lines, const std::string& typeKey, double m, const char* kind) {
    const Variables& v = variables;
    // Element key and type key are joined without a space, which gives labels such as
    // "PhysicalNormal Attack Damage:(100.0%)".
    const auto row = [&](const char* elementKey, const char* element) {
        return hit(std::string(elementKey) + typeKey + ":(" + num(m) + "%)", element, kind, m);
    };
    // The label starts with the element key, as in "CryoMelt" or "PyroMelt", because one tile
    // holds Melt rows of both elements and their coefficients differ.
    const auto amplifiedRow = [&](const ExpRow& parent, const char* elementKey,
                                  const char* reaction, double k, double multiplier) {
        return amplified(
            parent, std::string(elementKey) + reaction + ":(" + oneDecimal(multiplier * k) + "%)",
            k, multiplier);
    };
    // These three get names because each is used more than once: as a row of its own and as the
    // parent of the amplified rows after it.
    const ExpRow cryo = row("Cryo", "cryo");
    const ExpRow pyro = row("Pyro", "pyro");
    const ExpRow hydro = row("Hydro", "hydro");
    // Cryo melts at 1.5, pyro vaporizes at 1.5 and melts at 2, and hydro vaporizes at 2. The
    // physical title and the other elements have a plain row only.
    lines.tile()
        .title(row("Physical", "physical"))
        .child(cryo)
        .child(amplifiedRow(cryo, "Cryo", "Melt", 1.5, v.meltmultiplier))
        .child(pyro)
        .child(amplifiedRow(pyro, "Pyro", "Vaporize", 1.5, v.vaporizemultiplier))
        .child(amplifiedRow(pyro, "Pyro", "Melt", 2, v.meltmultiplier))
        .child(row("Anemo", "anemo"))
        .child(row("Electro", "electro"))
        .child(row("Geo", "geo"))
        .child(hydro)
        .child(amplifiedRow(hydro, "Hydro", "Vaporize", 2, v.vaporizemultiplier))
        .child(row("Dendro", "dendro"));
}

void expectCustomCharacter() {
    const Variables& v = variables;
    Lines normal;
    // One gap, then three tiles in a row with none between them. Each has its own multiplier and
    // kind, so two tiles that swapped theirs would show as soon as the values differ.
    normal.gap();
    addCustomTile(normal, "Normal Attack Damage", v.manualnormalatk, "normal");
    addCustomTile(normal, "Charged Attack Damage", v.manualchargedatk, "charged");
    addCustomTile(normal, "Plunge Damage", v.manualplungeatk, "plunge");
    Lines skill;
    // This card opens with two gaps, while the burst card below has none.
    skill.gap().gap();
    addCustomTile(skill, "Elemental Skill Damage", v.manualelementalskill, "skill");
    Lines burst;
    addCustomTile(burst, "Elemental Burst Damage", v.manualelementalburst, "burst");

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
    expectCard(cardNamed(model, "burst"), burst.list);
}

TEST_F(SkillDamageCharacters, CustomCharacterAtItsStartingMultipliers) {
    useCharacter("diy");
    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    std::vector<std::string> titles;
    for (const char* key : {"normal", "skill", "burst"}) {
        // Gaps and bare rows are passed over, and of each tile only the first title is taken. The
        // order of the card keys fixes the order of the five expected titles.
        for (const EvaluatedEntry& entry : cardNamed(model, key).entries) {
            if (const auto* tile = std::get_if<EvaluatedTile>(&entry)) {
                titles.push_back(labelString(tile->title.front().label));
            }
        }
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{
                  "PhysicalNormal Attack Damage:(100.0%)", "PhysicalCharged Attack Damage:(200.0%)",
                  "PhysicalPlunge Damage:(200.0%)", "PhysicalElemental Skill Damage:(300.0%)",
                  "PhysicalElemental Burst Damage:(500.0%)"}));
    expectCustomCharacter();
}

TEST_F(SkillDamageCharacters, CustomCharacterFollowsTypedMultipliersAtAChangedBuild) {
    useCharacter("diy");
    changeBuild();
    // The typed values include decimals, a large whole number and a 0. With 0 the charged tile
    // expects rows of no ratio, which the check for positive damage in expectCard leaves out.
    variables.manualnormalatk = 150.25;
    variables.manualchargedatk = 0.0;
    variables.manualplungeatk = 62.72;
    variables.manualelementalskill = 333.3;
    variables.manualelementalburst = 1000.0;
    program::state().updateBuff();
    // At 0 the Melt rows would expect no damage whatever the hit is, so their coefficients would
    // go untested.
    ASSERT_GT(variables.meltmultiplier, 0);
    expectCustomCharacter();
}

TEST_F(SkillDamageCharacters, WeaponRowsShowTheHitsThePassWorkedOut) {
    useCharacter("10000037");
    GlobalState& gs = program::state();
    // Noted so that the end of the test can go back to it by the same three steps, in the same
    // order: select the weapon, run weaponstatcontrol for it, set its ref to 1.
    const std::string weapon = gs.weaponSelect();
    gs.setWeaponSelect("13409");
    buildcalc::weaponstatcontrol(program::state().weaponSelect(), variables);
    gs.setWeaponRef(1);

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    const auto& entries = cardNamed(model, "normal").entries;
    // The weapon's rows close the card: a damage row, a gap and the cryo row. Counting from the
    // end makes the test independent of the character's own rows, but it needs at least three
    // entries.
    ASSERT_GE(entries.size(), 3U);
    const auto& spine = std::get<EvaluatedRow>(entries[entries.size() - 3]);
    const auto& gap = std::get<EvaluatedGap>(entries[entries.size() - 2]);
    const auto& cryo = std::get<EvaluatedRow>(entries[entries.size() - 1]);
    EXPECT_EQ(labelString(spine.label), "Dragon Spine:(80%)");
    EXPECT_EQ(gap.height, 10);
    EXPECT_EQ(labelString(cryo.label), "Dragon SpineCryo:(200%)");
    // Without this, a row of zeros would equal a pass that had worked out nothing.
    EXPECT_GT(variables.dragonspinedmgnc, 0);
    // Compared for exact equality: the row has to carry the numbers that the pass stored, in the
    // order nc, exp, c, and not a result computed anew.
    EXPECT_EQ(spine.damage->values,
              (std::array<double, 3>{variables.dragonspinedmgnc, variables.dragonspinedmgexp,
                                     variables.dragonspinedmgc}));
    EXPECT_EQ(cryo.damage->values, (std::array<double, 3>{variables.dragonspinecryodmgnc,
                                                          variables.dragonspinecryodmgexp,
                                                          variables.dragonspinecryodmgc}));

    gs.setWeaponSelect(weapon);
    buildcalc::weaponstatcontrol(program::state().weaponSelect(), variables);
    gs.setWeaponRef(1);
}

}  // namespace

// Zhongli: one hit of `ratio` % of ATK plus `share` % of max HP.
ExpRow atkAndHp(std::string label, std::string element, std::string kind, double ratio,
                double share) {
    // Both terms are sections of one hit and not two hits, so they make up a single damage.
    // Bonuses, factor and colour keep their defaults.
    return {std::move(label),
            std::move(element),
            std::move(kind),
            {ExpHit{{BaseSectionItem(ratio, "allatk"), BaseSectionItem(share, "allHP")}}}};
}

// Zhongli's Jade Shield line: its absorption with one decimal, over an unrounded bar.
void expectJadeShield(const EvaluatedRow& row, double absorption) {
    EXPECT_EQ(row.kind, RowKind::statBar);
    EXPECT_EQ(labelString(row.label), "Jade Shield Absorption:(" + oneDecimal(absorption) + ")");
    EXPECT_EQ(row.labelColour, colours::black);
    ASSERT_TRUE(row.bar.has_value());
    // Unlike Itto's HP bar, this one follows the damage scale, which goes into helper::barWidth.
    // The row must also be free of damage values, as the last check of this function demands.
    EXPECT_DOUBLE_EQ(row.bar->width, helper::barWidth(absorption, program::state().dmgScale()));
    EXPECT_EQ(row.bar->colour, colours::grey900);
    EXPECT_FALSE(row.damage.has_value());
}

// Zhongli's cards: every attack adds 1.39 % of max HP, the skill's hits 1.9 % and the burst 33 %.
void expectZhongli() {
    const Variables& v = variables;
    // The label names the talent's ratio only. The HP share has no place in the text, so it takes
    // the damage to show whether the row includes it.
    const auto attack = [&](const char* key, double ratio, const char* kind,
                            const char* end = "%)") {
        return atkAndHp(std::string(key) + ":(" + num(ratio) + end, "physical", kind, ratio, 1.39);
    };
    ExpRow loop{"Normal Attack Damage/per loop:", "physical", "normal", {}, colours::black, true};
    // Nine hits: 1, 2, 3, 4, four times 5, then 6. Each has an HP term of its own, so one loop
    // adds 9 × 1.39 = 12.51 % of max HP to the talents.
    for (double multiplier :
         {v.natk1hitDMG, v.natk2hitDMG, v.natk3hitDMG, v.natk4hitDMG, v.natk5hitDMG, v.natk5hitDMG,
          v.natk5hitDMG, v.natk5hitDMG, v.natk6hitDMG}) {
        loop.hits.push_back(
            ExpHit{{BaseSectionItem(multiplier, "allatk"), BaseSectionItem(1.39, "allHP")}});
    }
    Lines normal;
    normal.gap()
        .tile()
        .title(loop)
        .child(attack("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(attack("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(attack("3-Hit Damage", v.natk3hitDMG, "normal"))
        .child(attack("4-Hit Damage", v.natk4hitDMG, "normal"))
        .child(attack("5-Hit Damage", v.natk5hitDMG, "normal", "% ×4)"))
        .child(attack("6-Hit Damage", v.natk6hitDMG, "normal"))
        .child(attack("Charged Attack Damage", v.natkChargedAttackDMG, "charged"))
        .child(attack("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(attack("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(attack("High Plunge Damage", v.natkHPlungeDMG, "plunge"));

    const auto skillHit = [&](const char* key, double ratio) {
        return atkAndHp(std::string(key) + ":(" + num(ratio) + "%)", "geo", "skill", ratio, 1.9);
    };
    Lines skill;
    skill.gap()
        .row(skillHit("Stone Stele Press DMG", v.zhongliStoneStelePressDMG))
        .row(skillHit("Stone Stele Hold DMG", v.zhongliStoneSteleHoldDMG))
        .row(skillHit("Resonance DMG", v.zhongliResonanceDMG))
        .gap();

    Lines burst;
    burst.row(atkAndHp("Planet Befall DMG:(" + num(v.zhongliPlanetBefallDMG) + "%)", "geo", "burst",
                       v.zhongliPlanetBefallDMG, 33));

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "burst"), burst.list);

    // The shield's stat bar closes the block, before the common gap.
    Card skillCard = cardNamed(model, "skill");
    ASSERT_EQ(skillCard.entries.size(), 6U);
    EXPECT_GT(v.zhongliShieldAbsorption, 0);
    expectJadeShield(std::get<EvaluatedRow>(skillCard.entries[4]), v.zhongliShieldAbsorption);
    skillCard.entries.erase(skillCard.entries.begin() + 4);
    expectCard(skillCard, skill.list);
}

TEST_F(SkillDamageCharacters, ZhongliAtTheDefaultBuild) {
    useCharacter("10000030");
    expectZhongli();
}

TEST_F(SkillDamageCharacters, ZhongliAtAChangedBuild) {
    useCharacter("10000030");
    // A shield value and a talent ratio are both noted, so the test shows that the changed build
    // moves the stat bar as well as the damage rows.
    const double shieldBefore = variables.zhongliShieldAbsorption;
    const double pressBefore = variables.zhongliStoneStelePressDMG;
    changeBuild();
    EXPECT_NE(variables.zhongliShieldAbsorption, shieldBefore);
    EXPECT_NE(variables.zhongliStoneStelePressDMG, pressBefore);
    expectZhongli();
}

// With no talent multiplier every attack row still deals its 1.39 % of max HP; the loop counts
// the 5-Hit four times while its own row computes it once. The shield's label rounds its value
// but its bar does not.
TEST_F(SkillDamageCharacters, ZhongliAttacksKeepTheirHpShareAtTalentZero) {
    useCharacter("10000030");
    struct Case {
        double fiveHit;
        double shield;
        std::string shieldText;
    };
    // The first case has every attack talent at 0, the second the 5-Hit alone at 100. 1234.56 is
    // shown as 1234.6, and 0.25, which lies exactly halfway, is expected to round up to 0.3.
    const std::vector<Case> cases{{0.0, 1234.56, "1234.6"}, {100.0, 0.25, "0.3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fiveHit);
        Variables fixture = variables;
        // The member pointers clear the other attack talents in one loop. The 5-Hit is not among
        // them and gets its value from the case below.
        for (double Variables::*talent :
             {&Variables::natk1hitDMG, &Variables::natk2hitDMG, &Variables::natk3hitDMG,
              &Variables::natk4hitDMG, &Variables::natk6hitDMG, &Variables::natkChargedAttackDMG,
              &Variables::natkPlungeDMG, &Variables::natkLPlungeDMG, &Variables::natkHPlungeDMG}) {
            fixture.*talent = 0.0;
        }
        fixture.natk5hitDMG = c.fiveHit;
        fixture.zhongliShieldAbsorption = c.shield;
        // The same two sections written out by hand and computed in "exp" mode, to match index 1
        // of a row's `values`.
        const auto expected = [&](double ratio, const char* kind) {
            const std::vector<BaseSectionItem> sections{BaseSectionItem(ratio, "allatk"),
                                                        BaseSectionItem(1.39, "allHP")};
            return helper::calcDMG(fixture, program::state(), sections, {}, "physical", kind, "exp",
                                   {});
        };
        const double hpOnly = expected(0.0, "normal");
        ASSERT_GT(hpOnly, 0);

        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "normal").entries.at(1));
        // Of the nine strikes, five (1, 2, 3, 4 and 6) have nothing but the HP share, and four are
        // the 5-Hit. In the first case the total is thus nine times the HP share.
        EXPECT_DOUBLE_EQ(tile.title.at(0).damage->values[1],
                         5 * hpOnly + 4 * expected(c.fiveHit, "normal"));
        // Children alternate with their gaps: the 5-Hit is the fifth child.
        const auto& fiveHit = std::get<EvaluatedRow>(tile.children.at(8));
        EXPECT_EQ(labelString(fiveHit.label), "5-Hit Damage:(" + num(c.fiveHit) + "% ×4)");
        EXPECT_DOUBLE_EQ(fiveHit.damage->values[1], expected(c.fiveHit, "normal"));
        // Child number n stands at index 2 × (n - 1). Index 8, the 5-Hit, is left out because it
        // was checked above; 10 is the 6-Hit, 12 the charged attack and 14 to 18 the plunges.
        const std::vector<std::pair<std::size_t, const char*>> zeroRows{
            {0, "normal"},   {2, "normal"},  {4, "normal"},  {6, "normal"}, {10, "normal"},
            {12, "charged"}, {14, "plunge"}, {16, "plunge"}, {18, "plunge"}};
        for (const auto& [index, kind] : zeroRows) {
            const auto& row = std::get<EvaluatedRow>(tile.children.at(index));
            EXPECT_DOUBLE_EQ(row.damage->values[1], expected(0.0, kind)) << labelString(row.label);
            EXPECT_GT(row.damage->values[1], 0) << labelString(row.label);
        }

        const auto& shield = std::get<EvaluatedRow>(cardNamed(model, "skill").entries.at(4));
        EXPECT_EQ(labelString(shield.label), "Jade Shield Absorption:(" + c.shieldText + ")");
        EXPECT_DOUBLE_EQ(shield.bar->width,
                         helper::barWidth(c.shield, program::state().dmgScale()));
    }
}

// Yae Miko's cards for the current switch of her sixth constellation.
void expectYae() {
    const Variables& v = variables;
    // All of her rows are electro, so the element is fixed here, and no Vaporize or Melt rows are
    // expected on her cards.
    const auto electro = [&](const char* key, double ratio, const char* kind) {
        return hit(std::string(key) + ":(" + num(ratio) + "%)", "electro", kind, ratio);
    };
    Lines normal;
    normal.gap()
        .tile()
        .title(electro("Charged Attack Damage", v.natkChargedAttackDMG, "charged"))
        .child(electro("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(electro("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(electro("3-Hit Damage", v.natk3hitDMG, "normal"))
        .child(electro("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(electro("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(electro("High Plunge Damage", v.natkHPlungeDMG, "plunge"));

    ExpRow sakura = electro("Yakan Evocation: Sesshou Sakura DMG", v.yaeSesshouSakuraDMG, "skill");
    // Set on the hit after the row is built. The label is the same with and without the
    // constellation, so only the damage can tell the two apart.
    sakura.hits.front().ignoreDef = v.yaec6On ? 60 : 0;
    Lines skill;
    skill.gap().row(sakura).gap();

    Lines burst;
    burst.row(electro("Great Secret Art:Tenko Kenshin DMG", v.yaeTenkoKenshinDMG, "burst"))
        .row(electro("Tenko Thunderbolt DMG", v.yaeTenkoThunderboltDMG, "burst"));

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
    expectCard(cardNamed(model, "burst"), burst.list);
}

TEST_F(SkillDamageCharacters, YaeMikoAtTheDefaultBuild) {
    useCharacter("10000058");
    ASSERT_FALSE(variables.yaec6On);
    expectYae();
}

TEST_F(SkillDamageCharacters, YaeMikoWithHerSixthConstellationAtAChangedBuild) {
    useCharacter("10000058");
    const double sakuraBefore = variables.yaeSesshouSakuraDMG;
    changeBuild();
    variables.yaec6On = true;
    program::state().updateBuff();
    ASSERT_TRUE(variables.yaec6On);
    EXPECT_NE(variables.yaeSesshouSakuraDMG, sakuraBefore);
    expectYae();
}

// Only the Sesshou Sakura row ignores DEF, and only while the sixth constellation is on: its
// values rise with the switch while the burst's stay.
TEST_F(SkillDamageCharacters, YaeMikoIgnoresDefOnHerSkillRowOnly) {
    useCharacter("10000058");
    struct Case {
        bool c6;
        double ignoreDef;
    };
    const std::vector<Case> cases{{false, 0.0}, {true, 60.0}};
    Variables fixture = variables;
    std::vector<double> sakuraValues;
    std::vector<double> kenshinValues;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c6);
        fixture.yaec6On = c.c6;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const auto& sakura = std::get<EvaluatedRow>(cardNamed(model, "skill").entries.at(1));
        const std::vector<BaseSectionItem> sakuraHit{
            BaseSectionItem(fixture.yaeSesshouSakuraDMG, "allatk")};
        // The ignored DEF goes in through the options and is not folded into the ratio, so the ATK
        // section is the same in both cases.
        EXPECT_DOUBLE_EQ(sakura.damage->values[1],
                         helper::calcDMG(fixture, program::state(), sakuraHit, {}, "electro",
                                         "skill", "exp", {.ignoreDef = c.ignoreDef}));
        sakuraValues.push_back(sakura.damage->values[1]);
        const auto& kenshin = std::get<EvaluatedRow>(cardNamed(model, "burst").entries.at(0));
        kenshinValues.push_back(kenshin.damage->values[1]);
    }
    // Index 0 is the case without the constellation, index 1 the one with it. The skill row has to
    // gain and the burst row has to stay equal, which catches an effect spread over all of her
    // rows.
    EXPECT_GT(sakuraValues[1], sakuraValues[0]);
    EXPECT_DOUBLE_EQ(kenshinValues[1], kenshinValues[0]);
}

// Xiao's two cards for the current switch of Bane of All Evil.
void expectXiao() {
    const Variables& v = variables;
    // Bane of All Evil turns the first card anemo. The skill's row is anemo with or without it.
    const char* element = v.xiaobaneofallevilOn ? "anemo" : "physical";
    const auto attack = [&](const char* key, double ratio, const char* kind,
                            const char* end = "%)") {
        return hit(std::string(key) + ":(" + num(ratio) + end, element, kind, ratio);
    };
    Lines normal;
    // The high plunge heads this tile instead of closing it, so only two plunges are left among
    // the children.
    normal.gap()
        .tile()
        .title(attack("High Plunge Damage", v.natkHPlungeDMG, "plunge"))
        .child(attack("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(attack("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(attack("3-Hit Damage", v.natk3hitDMG, "normal", "% ×2)"))
        .child(attack("4-Hit Damage", v.natk4hitDMG, "normal", "% ×2)"))
        .child(attack("5-Hit Damage", v.natk5hitDMG, "normal", "% ×2)"))
        .child(attack("6-Hit Damage", v.natk6hitDMG, "normal", "% ×2)"))
        .child(hit(
            "Charged Attack Damage:(" + util::twoDecimalRoundedText(v.natkChargedAttackDMG) + "%)",
            element, "charged", v.natkChargedAttackDMG))
        .child(attack("Plunge Damage", v.natkPlungeDMG, "plunge"))
        .child(attack("Low Plunge Damage", v.natkLPlungeDMG, "plunge"));

    Lines skill;
    skill.gap()
        .row(hit("Lemniscatic Wind Cycling DMG:(" +
                     util::twoDecimalRoundedText(v.xiaoLemniscaticWindCyclingDMG) + "%)",
                 "anemo", "skill", v.xiaoLemniscaticWindCyclingDMG))
        .gap();

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    // Three cards in all, and the loop makes sure that none of them is the burst, so only two
    // cards are compared below.
    ASSERT_EQ(model.cards.size(), 3U);
    for (const Card& card : model.cards) EXPECT_NE(card.key, "burst");
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
}

TEST_F(SkillDamageCharacters, XiaoAtTheDefaultBuild) {
    useCharacter("10000026");
    ASSERT_FALSE(variables.xiaobaneofallevilOn);
    expectXiao();
}

TEST_F(SkillDamageCharacters, XiaoWithBaneOfAllEvilAtAChangedBuild) {
    useCharacter("10000026");
    const double skillBefore = variables.xiaoLemniscaticWindCyclingDMG;
    changeBuild();
    variables.xiaobaneofallevilOn = true;
    program::state().updateBuff();
    ASSERT_TRUE(variables.xiaobaneofallevilOn);
    EXPECT_NE(variables.xiaoLemniscaticWindCyclingDMG, skillBefore);
    expectXiao();
}

// Ayato's Shunsuiken hits: the talent's ATK term, the Namisen stacks' share of max HP and one
// bonus entry, 40 or 0.
ExpRow shunsuiken(std::string label, double ratio, double hpShare, double bonus) {
    // A share or a bonus of 0 stays in the hit as an entry of 0 instead of being dropped, so the
    // shape of the row does not depend on stacks or constellations.
    return {
        std::move(label),
        "hydro",
        "normal",
        {ExpHit{{BaseSectionItem(ratio, "allatk"), BaseSectionItem(hpShare, "allHP")}, {bonus}}}};
}

// Kamisato Ayato's cards for the current Namisen stacks and his first and sixth constellations.
void expectAyato() {
    const Variables& v = variables;
    const auto plain = [&](const std::string& key, double ratio, const char* kind,
                           const char* end = "%)") {
        return hit(key + ":(" + num(ratio) + end, "physical", kind, ratio);
    };
    // Six hits in the order 1, 2, 3, 4, 4, 5; the 4-Hit's own row, labelled ×2, is computed for
    // one strike.
    ExpRow loop{"Normal Attack Damage/per loop:", "physical", "normal", {}, colours::black, true};
    for (double multiplier : {v.natk1hitDMG, v.natk2hitDMG, v.natk3hitDMG, v.natk4hitDMG,
                              v.natk4hitDMG, v.natk5hitDMG}) {
        loop.hits.push_back(atkHit(multiplier));
    }
    Lines normal;
    // The first plunge has the key "PhysicalPlunge Damage" here. Labels are compared as text, so
    // it cannot be replaced by the "Plunge Damage" that Xiao's card shows.
    normal.gap()
        .tile()
        .title(loop)
        .child(plain("1-Hit Damage", v.natk1hitDMG, "normal"))
        .child(plain("2-Hit Damage", v.natk2hitDMG, "normal"))
        .child(plain("3-Hit Damage", v.natk3hitDMG, "normal"))
        .child(plain("4-Hit Damage", v.natk4hitDMG, "normal", "% ×2)"))
        .child(plain("5-Hit Damage", v.natk5hitDMG, "normal"))
        .child(hit(
            "Charged Attack Damage:(" + util::twoDecimalRoundedText(v.natkChargedAttackDMG) + "%)",
            "physical", "charged", v.natkChargedAttackDMG))
        .child(plain("PhysicalPlunge Damage", v.natkPlungeDMG, "plunge"))
        .child(plain("Low Plunge Damage", v.natkLPlungeDMG, "plunge"))
        .child(plain("High Plunge Damage", v.natkHPlungeDMG, "plunge"));

    // In percent of max HP: 0.5 per stack at 4 stacks adds 2 %. The share goes into the three
    // numbered Shunsuiken rows and nowhere else.
    const double h = v.ayatoNamisenDMGBonus * static_cast<double>(v.ayatonamisenstack);
    const double bonus = v.ayatoc1On ? 40 : 0;
    const auto shunsuikenRow = [&](const char* key, double ratio) {
        return shunsuiken(std::string(key) + ":(" + num(ratio) + "%)", ratio, h, bonus);
    };
    const auto hydro = [&](const char* key, double ratio, const char* kind) {
        return hit(std::string(key) + ":(" + num(ratio) + "%)", "hydro", kind, ratio);
    };
    // The rows are gathered in display order first, because one of them depends on a
    // constellation. It has to be added between the third Shunsuiken row and WaterIllusion, since
    // the tiles come out in the order of this list.
    std::vector<ExpRow> skillTiles{
        shunsuikenRow("Shunsuiken 1-Hit Damage", v.ayatoShunsuiken1hitDMG),
        shunsuikenRow("Shunsuiken 2-Hit Damage", v.ayatoShunsuiken2hitDMG),
        shunsuikenRow("Shunsuiken 3-Hit Damage", v.ayatoShunsuiken3hitDMG)};
    // A fixed ratio with no talent behind it; the "× 2" is label text and the hit is computed
    // once. It takes the first constellation's bonus but no HP share.
    if (v.ayatoc6On)
        skillTiles.push_back(
            hit("Shunsuiken Extra Damage:(450% × 2)", "hydro", "normal", 450, {bonus}));
    skillTiles.push_back(hydro("WaterIllusion Damage", v.ayatoWaterIllusionDMG, "skill"));
    Lines skill;
    skill.gap();
    // Each row gets its own tile with a Vaporize row at the hydro coefficient 2. The Vaporize row
    // is a copy, so the HP share and the bonus enter the reaction damage too.
    for (const ExpRow& row : skillTiles) skill.tile().title(row).child(vaporize(row, 2));
    skill.gap();

    const ExpRow bloomwater = hydro("Bloomwater Blade DMG", v.ayatoBloomwaterBladeDMG, "burst");
    Lines burst;
    burst.tile().title(bloomwater).child(vaporize(bloomwater, 2));

    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
    expectCard(cardNamed(model, "burst"), burst.list);
}

TEST_F(SkillDamageCharacters, KamisatoAyatoAtTheDefaultBuild) {
    useCharacter("10000066");
    // The default build already has 4 stacks, so this test covers the HP share. The bonus and the
    // extra tile come with the constellations in the next one.
    ASSERT_EQ(variables.ayatonamisenstack, 4);
    ASSERT_FALSE(variables.ayatoc1On);
    ASSERT_FALSE(variables.ayatoc6On);
    ASSERT_GT(variables.ayatoNamisenDMGBonus, 0);
    expectAyato();
}

TEST_F(SkillDamageCharacters, KamisatoAyatoWithStacksAndHisConstellationsAtAChangedBuild) {
    useCharacter("10000066");
    const double namisenBefore = variables.ayatoNamisenDMGBonus;
    changeBuild();
    variables.ayatonamisenstack = 3;
    variables.ayatoc1On = true;
    variables.ayatoc6On = true;
    program::state().updateBuff();
    ASSERT_EQ(variables.ayatonamisenstack, 3);
    ASSERT_TRUE(variables.ayatoc1On);
    ASSERT_TRUE(variables.ayatoc6On);
    EXPECT_NE(variables.ayatoNamisenDMGBonus, namisenBefore);
    expectAyato();
}

// The Shunsuiken rows always pass an HP term and one bonus entry, 0 while their source is off;
// the sixth constellation's tile stands between the third Shunsuiken tile and WaterIllusion.
TEST_F(SkillDamageCharacters, KamisatoAyatoSkillCardAtNoStacksAndEachConstellation) {
    useCharacter("10000066");
    struct Case {
        std::int64_t stacks;
        bool c1;
        bool c6;
        double hpShare;  // % of max HP per Shunsuiken hit
        double bonus;
        std::vector<std::string> tileKeys;
    };
    Variables fixture = variables;
    const double perStack = fixture.ayatoNamisenDMGBonus;
    ASSERT_GT(perStack, 0);
    const std::vector<std::string> four{"Shunsuiken 1-Hit Damage", "Shunsuiken 2-Hit Damage",
                                        "Shunsuiken 3-Hit Damage", "WaterIllusion Damage"};
    const std::vector<std::string> five{"Shunsuiken 1-Hit Damage", "Shunsuiken 2-Hit Damage",
                                        "Shunsuiken 3-Hit Damage", "Shunsuiken Extra Damage",
                                        "WaterIllusion Damage"};
    // Stacks and constellations vary independently. No stacks leave the share at 0 even when the
    // first constellation gives its 40, and the fifth tile depends on the sixth constellation
    // alone.
    const std::vector<Case> cases{
        {0, false, false, 0.0, 0.0, four},
        {0, true, true, 0.0, 40.0, five},
        {5, false, true, 5 * perStack, 0.0, five},
        {2, true, false, 2 * perStack, 40.0, four},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stacks) + (c.c1 ? " c1" : "") + (c.c6 ? " c6" : ""));
        fixture.ayatonamisenstack = c.stacks;
        fixture.ayatoc1On = c.c1;
        fixture.ayatoc6On = c.c6;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const Card& skill = cardNamed(model, "skill");
        std::vector<std::string> tileKeys;
        for (const EvaluatedEntry& entry : skill.entries) {
            if (const auto* tile = std::get_if<EvaluatedTile>(&entry)) {
                // The first piece of a label is its key without the numbers, so this list shows
                // which tiles there are and in what order, whatever their ratios.
                tileKeys.push_back(tile->title.at(0).label.at(0).text);
            }
        }
        EXPECT_EQ(tileKeys, c.tileKeys);

        const auto& first = std::get<EvaluatedTile>(skill.entries.at(1)).title.at(0);
        const std::vector<BaseSectionItem> sections{
            BaseSectionItem(fixture.ayatoShunsuiken1hitDMG, "allatk"),
            BaseSectionItem(c.hpShare, "allHP")};
        const std::vector<double> bonuses{c.bonus};
        // kModes and `values` share one order, so all three results can be compared by index. A
        // check of "exp" alone would miss a swap of the other two.
        for (std::size_t m = 0; m < 3; ++m) {
            EXPECT_DOUBLE_EQ(first.damage->values[m],
                             helper::calcDMG(fixture, program::state(), sections, bonuses, "hydro",
                                             "normal", kModes[m], {}));
        }
        // The descriptions pass the terms even where they add nothing.
        const EvalContext context{fixture, program::state()};
        const auto& blocks = allCharacterBlocks();
        // From here on the block's items are read and not the card's entries. The opening gap is
        // no item, so the first Shunsuiken tile is item 0 although it is entry 1 on the card.
        const auto block = std::find_if(blocks.begin(), blocks.end(), [](const CharacterBlock& b) {
            return b.characterId == "10000066" && b.slot == CardSlot::skill;
        });
        ASSERT_NE(block, blocks.end());
        // Items 0 to 3 are the numbered Shunsuiken tiles and the extra one. The extra tile is in
        // the description with the sixth constellation off as well; it is only left out of the
        // finished card.
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const auto& row =
                std::get<SingleHitRow>(std::get<Tile>(block->items.at(i)).title.at(0));
            ASSERT_EQ(row.bonuses.size(), 1U);
            EXPECT_TRUE(row.bonuses[0].present(context));
            EXPECT_EQ(row.bonuses[0].value(context), c.bonus);
            // The extra hit has a fixed ratio and no HP section, so the checks below do not apply
            // to it.
            if (i == 3) continue;
            ASSERT_EQ(row.sections.size(), 2U);
            EXPECT_EQ(row.sections[1].stat, helper::SectionStat::allHP);
            EXPECT_TRUE(row.sections[1].present(context));
            EXPECT_DOUBLE_EQ(row.sections[1].ratio(context), c.hpShare);
        }

        if (!c.c6) continue;
        // The gap and the three numbered tiles come first, which puts the extra one at entry 4.
        // Its bonus follows the first constellation like theirs, so the same `bonuses` list is
        // used.
        const auto& extra = std::get<EvaluatedTile>(skill.entries.at(4)).title.at(0);
        EXPECT_EQ(labelString(extra.label), "Shunsuiken Extra Damage:(450% × 2)");
        const std::vector<BaseSectionItem> fixedRatio{BaseSectionItem(450, "allatk")};
        EXPECT_DOUBLE_EQ(extra.damage->values[1],
                         helper::calcDMG(fixture, program::state(), fixedRatio, bonuses, "hydro",
                                         "normal", "exp", {}));
    }
}

namespace {

// A row labelled with its key, ":(", the ratio's shortest text and `end`, of `ratio` % of ATK.
ExpRow talentRow(const std::string& key, double ratio, const char* element, const char* kind,
                 const char* end = "%)") {
    return hit(key + ":(" + num(ratio) + end, element, kind, ratio);
}

// One hit of `ratio` % of max HP.
ExpRow hpRow(std::string label, const char* element, const char* kind, double ratio,
             std::vector<double> bonuses = {}) {
    // Without `bonuses` the list stays empty, which is not the same shape as a list holding a 0;
    // Nilou's rows use both.
    return {std::move(label),
            element,
            kind,
            {ExpHit{{BaseSectionItem(ratio, "allHP")}, std::move(bonuses)}}};
}

// The three plunges of a normal-attack tile.
void addPlunges(Lines& lines, const char* element) {
    const Variables& v = variables;
    // Adds to the tile that is open in `lines`, so it has to be called after `tile()` and exactly
    // where the plunges should stand. Further children can follow.
    lines.child(talentRow("Plunge Damage", v.natkPlungeDMG, element, "plunge"))
        .child(talentRow("Low Plunge Damage", v.natkLPlungeDMG, element, "plunge"))
        .child(talentRow("High Plunge Damage", v.natkHPlungeDMG, element, "plunge"));
}

ExpRow roundedCharged(const char* element) {
    const double ratio = variables.natkChargedAttackDMG;
    return hit("Charged Attack Damage:(" + util::twoDecimalRoundedText(ratio) + "%)", element,
               "charged", ratio);
}

ExpRow physicalLoop(const std::vector<double>& multipliers) {
    ExpRow loop{"Normal Attack Damage/per loop:", "physical", "normal", {}, colours::black, true};
    // There is no count for strikes: a hit that lands twice has to be listed twice by the caller.
    for (double multiplier : multipliers) loop.hits.push_back(atkHit(multiplier));
    return loop;
}

void expectThreeCards(const Lines& normal, const Lines& skill, const Lines& burst) {
    // The model is built here, after the caller has prepared its expected lines. Both read
    // `variables`, so nothing may change them in between.
    const SkillDamageModel model = buildSkillDamageModel({variables, program::state()});
    expectCard(cardNamed(model, "normal"), normal.list);
    expectCard(cardNamed(model, "skill"), skill.list);
    expectCard(cardNamed(model, "burst"), burst.list);
}

// The visible label texts of a tile's rows, title first, in order.
std::vector<std::string> tileLabels(const EvaluatedTile& tile) {
    std::vector<std::string> labels;
    // The gaps among the children carry no label and are left out, so the result can be compared
    // with a plain list of rows.
    for (const EvaluatedRow& title : tile.title) labels.push_back(labelString(title.label));
    for (const EvaluatedTileChild& child : tile.children) {
        if (const auto* row = std::get_if<EvaluatedRow>(&child)) {
            labels.push_back(labelString(row->label));
        }
    }
    return labels;
}

// The description of a row among a character's items: item `item`, or title `title` of that tile.
const Row& describedRow(const char* character, CardSlot slot, std::size_t item) {
    for (const CharacterBlock& block : allCharacterBlocks()) {
        if (block.characterId != character || block.slot != slot) continue;
        // A tile is represented by its first title; any other item has to be a row, or std::get
        // throws. Items are counted without the card's opening gaps, and the reference points into
        // the block list, not into a copy.
        if (const auto* tile = std::get_if<Tile>(&block.items.at(item))) return tile->title.at(0);
        return std::get<Row>(block.items.at(item));
    }
    throw std::out_of_range("no such block");
}

double expectedValue(const Variables& vars, const std::vector<BaseSectionItem>& sections,
                     const std::vector<double>& bonuses, const char* element, const char* kind,
                     const char* mode = "exp", double alonebonusCR = 0.0) {
    // Of the options only the crit rate bonus can be passed. A row that ignores DEF needs a direct
    // call of calcDMG, as in Yae Miko's test.
    return helper::calcDMG(vars, program::state(), sections, bonuses, element, kind, mode,
                           {.alonebonusCR = alonebonusCR});
}

// Xiangling's cards for the current switch of her second constellation.
void expectXiangling() {
    const Variables& v = variables;
    Lines normal;
    // The loop has nine hits, with the 3-Hit listed twice and the 4-Hit four times. Their own rows
    // show ×2 and ×4 but are computed for one strike.
    normal.gap()
        .tile()
        .title(
            physicalLoop({v.natk1hitDMG, v.natk2hitDMG, v.natk3hitDMG, v.natk3hitDMG, v.natk4hitDMG,
                          v.natk4hitDMG, v.natk4hitDMG, v.natk4hitDMG, v.natk5hitDMG}))
        .child(talentRow("1-Hit Damage", v.natk1hitDMG, "physical", "normal"))
        .child(talentRow("2-Hit Damage", v.natk2hitDMG, "physical", "normal"))
        .child(talentRow("3-Hit Damage", v.natk3hitDMG, "physical", "normal", "% ×2)"))
        .child(talentRow("4-Hit Damage", v.natk4hitDMG, "physical", "normal", "% ×4)"))
        .child(talentRow("5-Hit Damage", v.natk5hitDMG, "physical", "normal"))
        .child(roundedCharged("physical"));
    addPlunges(normal, "physical");
    // The tile is still open after the plunges, so both rows become its last children. The kind
    // "other" keeps the hit apart from normal and charged attacks, although it stands in their
    // tile.
    if (v.xianglingc2On) {
        const ExpRow oil = hit("Oil Meets Fire Damage:(75%)", "pyro", "other", 75);
        normal.child(oil).child(vaporize(oil, 1.5));
    }

    const ExpRow guoba =
        talentRow("Guoba Attack Damage", v.xianglingGuobaAttackDMG, "pyro", "skill");
    Lines skill;
    skill.gap().tile().title(guoba).child(vaporize(guoba, 1.5)).gap();

    const ExpRow pyronado = talentRow("Pyronado Damage", v.xianglingPyronadoDMG, "pyro", "burst");
    Lines burst;
    burst.tile().title(pyronado).child(vaporize(pyronado, 1.5));
    // Each swing is followed at once by its own Vaporize row, and all of them belong to the
    // Pyronado tile opened above.
    for (const auto& [key, ratio] : std::vector<std::pair<std::string, double>>{
             {"Pyronado 1hit Swing Damage", v.xianglingPyronado1hitSwingDMG},
             {"Pyronado 2hit Swing Damage", v.xianglingPyronado2hitSwingDMG},
             {"Pyronado 3hit Swing Damage", v.xianglingPyronado3hitSwingDMG}}) {
        const ExpRow swing = talentRow(key, ratio, "pyro", "burst");
        burst.child(swing).child(vaporize(swing, 1.5));
    }
    expectThreeCards(normal, skill, burst);
}

TEST_F(SkillDamageCharacters,
       XianglingAtTheDefaultAndAtAChangedBuildWithoutHerSecondConstellation) {
    useCharacter("10000023");
    // Her second constellation is on from the start, so the first comparison includes Oil Meets
    // Fire and the changed build takes it away, the reverse of Yelan's test.
    ASSERT_TRUE(variables.xianglingc2On);
    ASSERT_GT(variables.xianglingGuobaAttackDMG, 0);
    expectXiangling();

    const double guobaBefore = variables.xianglingGuobaAttackDMG;
    changeBuild();
    variables.xianglingc2On = false;
    program::state().updateBuff();
    ASSERT_FALSE(variables.xianglingc2On);
    EXPECT_NE(variables.xianglingGuobaAttackDMG, guobaBefore);
    expectXiangling();
}

// Oil Meets Fire follows the plunges only under the second constellation, at a whole 75 % of ATK
// that no attack kind's bonus raises; the loop counts the 3-Hit twice and the 4-Hit four times.
TEST_F(SkillDamageCharacters, XianglingOilMeetsFireAndHerLoop) {
    useCharacter("10000023");
    struct Case {
        bool c2;
        double normalBonus;
    };
    Variables fixture = variables;
    // The labels are taken once, before the loop, because no case changes a talent; only the oil
    // rows come and go.
    const std::vector<std::string> stringLabels{
        "Normal Attack Damage/per loop:",
        "1-Hit Damage:(" + num(fixture.natk1hitDMG) + "%)",
        "2-Hit Damage:(" + num(fixture.natk2hitDMG) + "%)",
        "3-Hit Damage:(" + num(fixture.natk3hitDMG) + "% ×2)",
        "4-Hit Damage:(" + num(fixture.natk4hitDMG) + "% ×4)",
        "5-Hit Damage:(" + num(fixture.natk5hitDMG) + "%)",
        "Charged Attack Damage:(" + util::twoDecimalRoundedText(fixture.natkChargedAttackDMG) +
            "%)",
        "Plunge Damage:(" + num(fixture.natkPlungeDMG) + "%)",
        "Low Plunge Damage:(" + num(fixture.natkLPlungeDMG) + "%)",
        "High Plunge Damage:(" + num(fixture.natkHPlungeDMG) + "%)"};
    const std::vector<BaseSectionItem> oilHit{BaseSectionItem(75, "allatk")};
    // Worked out before a case raises the normal attack bonus. The oil row has to equal this very
    // number in the last case too, where that bonus is 40, which shows that the hit does not count
    // as a normal attack.
    const double oilAlone = expectedValue(fixture, oilHit, {}, "pyro", "other");
    ASSERT_GT(oilAlone, 0);
    const double vaporizeFactor = 1.5 * fixture.vaporizemultiplier / 100;
    for (const Case& c : {Case{false, 0}, Case{true, 0}, Case{true, 40}}) {
        SCOPED_TRACE(std::to_string(c.c2) + " " + num(c.normalBonus));
        fixture.xianglingc2On = c.c2;
        fixture.normalatkDMGpercent = c.normalBonus;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "normal").entries.at(1));
        std::vector<std::string> want = stringLabels;
        if (c.c2) {
            want.push_back("Oil Meets Fire Damage:(75%)");
            want.push_back("Vaporize:(" + oneDecimal(fixture.vaporizemultiplier * 1.5) + "%)");
        }
        EXPECT_EQ(tileLabels(tile), want);
        if (!c.c2) continue;
        // A gap follows the last child as well, so the last two rows stand at size - 4 and size -
        // 2: the oil hit and its Vaporize row.
        const auto& oil = std::get<EvaluatedRow>(tile.children.at(tile.children.size() - 4));
        const auto& oilVaporize =
            std::get<EvaluatedRow>(tile.children.at(tile.children.size() - 2));
        EXPECT_DOUBLE_EQ(oil.damage->values[1], oilAlone);
        EXPECT_DOUBLE_EQ(oilVaporize.damage->values[1], oilAlone * vaporizeFactor);
        EXPECT_EQ(oilVaporize.element, "pyro");
    }

    struct LoopCase {
        double Variables::*hit;
        int strikes;
    };
    for (const LoopCase& c :
         {LoopCase{&Variables::natk1hitDMG, 1}, LoopCase{&Variables::natk3hitDMG, 2},
          LoopCase{&Variables::natk4hitDMG, 4}}) {
        // With one talent at 100 and the others at 0, the loop's total is the number of strikes
        // times one hit, so the count can be read off the damage.
        Variables only = variables;
        for (double Variables::*talent :
             {&Variables::natk1hitDMG, &Variables::natk2hitDMG, &Variables::natk3hitDMG,
              &Variables::natk4hitDMG, &Variables::natk5hitDMG}) {
            only.*talent = 0.0;
        }
        // `.` binds more tightly than `.*`, so this sets the member of `only` that c.hit points
        // to; no brackets are needed.
        only.*c.hit = 100.0;
        SCOPED_TRACE(c.strikes);
        const SkillDamageModel model = buildSkillDamageModel({only, program::state()});
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "normal").entries.at(1));
        const std::vector<BaseSectionItem> oneHit{BaseSectionItem(100, "allatk")};
        EXPECT_DOUBLE_EQ(tile.title.at(0).damage->values[1],
                         c.strikes * expectedValue(only, oneHit, {}, "physical", "normal"));
    }
}

// Xingqiu's cards for the current switch of his fourth constellation.
void expectXingqiu() {
    const Variables& v = variables;
    Lines normal;
    // The loop has seven hits, with the 3-Hit and the 5-Hit listed twice.
    normal.gap()
        .tile()
        .title(physicalLoop({v.natk1hitDMG, v.natk2hitDMG, v.natk3hitDMG, v.natk3hitDMG,
                             v.natk4hitDMG, v.natk5hitDMG, v.natk5hitDMG}))
        .child(talentRow("1-Hit Damage", v.natk1hitDMG, "physical", "normal"))
        .child(talentRow("2-Hit Damage", v.natk2hitDMG, "physical", "normal"))
        .child(talentRow("3-Hit Damage", v.natk3hitDMG, "physical", "normal", "% ×2)"))
        .child(talentRow("4-Hit Damage", v.natk4hitDMG, "physical", "normal"))
        .child(talentRow("5-Hit Damage", v.natk5hitDMG, "physical", "normal", "% ×2)"))
        .child(roundedCharged("physical"));
    addPlunges(normal, "physical");

    // Goes into the hit and not into the label: a talent of 200 strikes at 300 % of ATK and is
    // still shown as 200. The two Rainscreen rows use it, Raincutter does not.
    const double c = v.xingqiuc4On ? 1.5 : 1.0;
    Lines skill;
    skill.gap();
    for (const auto& [key, talent] : std::vector<std::pair<std::string, double>>{
             {"Guhua Sword:Fatal Rainscreen 1hit Damage", v.xingqiuFatalRainscreen1hitDMG},
             {"Guhua Sword:Fatal Rainscreen 2hit Damage", v.xingqiuFatalRainscreen2hitDMG}}) {
        const ExpRow row = hit(key + ":(" + num(talent) + "%)", "hydro", "skill", talent * c);
        // The Vaporize row copies the raised ratio, so the constellation's 1.5 and the reaction's
        // coefficient of 2 both count.
        skill.tile().title(row).child(vaporize(row, 2));
    }
    skill.gap();

    const ExpRow raincutter = talentRow("Guhua Sword:Raincutter rain sword Damage",
                                        v.xingqiuRaincutterDMG, "hydro", "burst");
    Lines burst;
    burst.tile().title(raincutter).child(vaporize(raincutter, 2));
    expectThreeCards(normal, skill, burst);
}

TEST_F(SkillDamageCharacters, XingqiuAtTheDefaultAndAtAChangedBuildWithoutHisFourthConstellation) {
    useCharacter("10000025");
    // On from the start, so the default build covers the raised hits and the changed build, which
    // turns it off, the plain ones.
    ASSERT_TRUE(variables.xingqiuc4On);
    expectXingqiu();

    const double rainscreenBefore = variables.xingqiuFatalRainscreen1hitDMG;
    changeBuild();
    variables.xingqiuc4On = false;
    program::state().updateBuff();
    ASSERT_FALSE(variables.xingqiuc4On);
    EXPECT_NE(variables.xingqiuFatalRainscreen1hitDMG, rainscreenBefore);
    expectXingqiu();
}

// Fatal Rainscreen strikes for 1.5 times its talent value under the fourth constellation, else
// for the value itself, while its label always shows the value; the variant follows alike.
TEST_F(SkillDamageCharacters, XingqiuFourthConstellationRaisesRainscreenBehindItsLabel) {
    useCharacter("10000025");
    Variables fixture = variables;
    const double talent = fixture.xingqiuFatalRainscreen1hitDMG;
    ASSERT_GT(talent, 0);
    // Pairs the switch with the ratio it should produce. The label is checked against `talent` in
    // both cases and the damage against `ratio`, so a factor in the wrong place fails.
    for (const auto& [c4, ratio] :
         std::vector<std::pair<bool, double>>{{true, talent * 1.5}, {false, talent}}) {
        SCOPED_TRACE(c4);
        fixture.xingqiuc4On = c4;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "skill").entries.at(1));
        EXPECT_EQ(labelString(tile.title.at(0).label),
                  "Guhua Sword:Fatal Rainscreen 1hit Damage:(" + num(talent) + "%)");
        const std::vector<BaseSectionItem> sections{BaseSectionItem(ratio, "allatk")};
        const double expected = expectedValue(fixture, sections, {}, "hydro", "skill");
        EXPECT_DOUBLE_EQ(tile.title.at(0).damage->values[1], expected);
        // Child 0 is the Vaporize row: the expected hit times 2 × multiplier / 100, with no
        // rounding from the label.
        EXPECT_DOUBLE_EQ(std::get<EvaluatedRow>(tile.children.at(0)).damage->values[1],
                         expected * 2 * fixture.vaporizemultiplier / 100);
    }
}

// Yelan's cards for the current switches of her second and sixth constellations.
void expectYelan() {
    const Variables& v = variables;
    const auto hydroHp = [](const std::string& key, double ratio, const char* kind,
                            const char* end = "%)") {
        return hpRow(key + ":(" + num(ratio) + end, "hydro", kind, ratio);
    };
    // Both are charged hydro hits, but the barb takes its ratio from max HP and the charged aim
    // from ATK, so each needs its own builder.
    const ExpRow barb = hydroHp("Breakthrough Barb Damage", v.yelanBreakthroughBarbDMG, "charged");
    const ExpRow chargedAim =
        talentRow("Charged Aim Shoot Damage", v.yelanChargedAimShootDMG, "hydro", "charged");
    Lines normal;
    normal.gap()
        .tile()
        .title(barb)
        .child(vaporize(barb, 2))
        .child(talentRow("1-Hit Damage", v.natk1hitDMG, "physical", "normal"))
        .child(talentRow("2-Hit Damage", v.natk2hitDMG, "physical", "normal"))
        .child(talentRow("3-Hit Damage", v.natk3hitDMG, "physical", "normal"))
        .child(talentRow("4-Hit Damage", v.natk4hitDMG, "physical", "normal"))
        .child(talentRow("Aim Shoot Damage", v.natkAimShootDMG, "physical", "normal"));
    addPlunges(normal, "physical");
    // The charged aim does not lead the tile as it does for the other bows here; it stands behind
    // the plunges, followed by its Vaporize row.
    normal.child(chargedAim).child(vaporize(chargedAim, 2));
    // `tile()` opens a second tile, so the special barb does not become a child of the first. A
    // barb of 20 strikes at 31.2 % of max HP, while the label leaves the product with 156 %
    // unsolved.
    if (v.yelanc6On) {
        const ExpRow special = hpRow(
            "Special Breakthrough Barb Damage:(" + num(v.yelanBreakthroughBarbDMG) + "% * 156%)",
            "hydro", "charged", 1.56 * v.yelanBreakthroughBarbDMG);
        normal.tile().title(special).child(vaporize(special, 2));
    }

    const ExpRow lifeline =
        hydroHp("Lingering Lifeline Damage", v.yelanLingeringLifelineDMG, "skill");
    Lines skill;
    skill.gap().tile().title(lifeline).child(vaporize(lifeline, 2)).gap();

    std::vector<ExpRow> burstTiles{
        hydroHp("Depth-Clarion Dice Damage", v.yelanDepthClarionDiceDMG, "burst"),
        hydroHp("Exquisite Throw Damage", v.yelanExquisiteThrowDMG, "burst", "% × 3)")};
    // A fixed 14 % of max HP with no talent behind it, added last so that its tile closes the
    // card.
    if (v.yelanc2On) {
        burstTiles.push_back(hpRow("Addtional Exquisite Throw Damage:(14%)", "hydro", "burst", 14));
    }
    Lines burst;
    for (const ExpRow& row : burstTiles) burst.tile().title(row).child(vaporize(row, 2));
    expectThreeCards(normal, skill, burst);
}

TEST_F(SkillDamageCharacters, YelanAtTheDefaultAndAtAChangedBuildWithHerConstellations) {
    useCharacter("10000060");
    ASSERT_FALSE(variables.yelanc2On);
    ASSERT_FALSE(variables.yelanc6On);
    ASSERT_GT(variables.yelanBreakthroughBarbDMG, 0);
    expectYelan();

    const double barbBefore = variables.yelanBreakthroughBarbDMG;
    changeBuild();
    variables.yelanc2On = true;
    variables.yelanc6On = true;
    program::state().updateBuff();
    ASSERT_TRUE(variables.yelanc2On);
    ASSERT_TRUE(variables.yelanc6On);
    EXPECT_NE(variables.yelanBreakthroughBarbDMG, barbBefore);
    expectYelan();
}

// The sixth constellation's barb strikes for 1.56 times the barb's share of max HP, the second
// constellation's throw for a fixed 14 %; each tile shows only under its constellation.
TEST_F(SkillDamageCharacters, YelanConstellationTilesScaleOnMaxHp) {
    useCharacter("10000060");
    struct Case {
        const char* card;
        bool Variables::*flag;
        std::size_t entry;  // the tile's place in its card while shown
        std::size_t tilesWithout;
        const char* kind;
        double ratio;
    };
    Variables fixture = variables;
    const double barb = fixture.yelanBreakthroughBarbDMG;
    ASSERT_GT(barb, 0);
    // Entry 2 is right for both: on the normal card a gap and one tile come first, on the burst
    // card two tiles and no gap.
    for (const Case& c : {Case{"normal", &Variables::yelanc6On, 2, 1, "charged", 1.56 * barb},
                          Case{"burst", &Variables::yelanc2On, 2, 2, "burst", 14.0}}) {
        SCOPED_TRACE(c.card);
        const auto tiles = [&](const Card& card) {
            return std::count_if(card.entries.begin(), card.entries.end(), [](const auto& entry) {
                return std::holds_alternative<EvaluatedTile>(entry);
            });
        };
        // `.` binds more tightly than `.*`, so this is the fixture's flag that the case names. It
        // is cleared again at the end of the loop, so the two constellations are never on
        // together.
        fixture.*c.flag = false;
        const SkillDamageModel without = buildSkillDamageModel({fixture, program::state()});
        // count_if returns a signed number, hence the cast of the expected count.
        EXPECT_EQ(tiles(cardNamed(without, c.card)), static_cast<long>(c.tilesWithout));
        fixture.*c.flag = true;
        const SkillDamageModel with = buildSkillDamageModel({fixture, program::state()});
        const Card& card = cardNamed(with, c.card);
        EXPECT_EQ(tiles(card), static_cast<long>(c.tilesWithout + 1));
        const auto& tile = std::get<EvaluatedTile>(card.entries.at(c.entry));
        const std::vector<BaseSectionItem> sections{BaseSectionItem(c.ratio, "allHP")};
        // For calcDMG each mode is copied into a std::string to get a terminated text. That
        // temporary lives until the whole expression ends, which covers the call.
        for (std::size_t m = 0; m < 3; ++m) {
            EXPECT_DOUBLE_EQ(tile.title.at(0).damage->values[m],
                             expectedValue(fixture, sections, {}, "hydro", c.kind,
                                           std::string(kModes[m]).c_str()));
        }
        fixture.*c.flag = false;
    }
}

// Tartaglia's three cards; no flag changes them.
void expectTartaglia() {
    const Variables& v = variables;
    Lines normal;
    normal.gap()
        .tile()
        .title(talentRow("Charged Aim Shoot Damage", v.tartagliaChargedAimShootDMG, "hydro",
                         "charged"))
        .child(talentRow("1-Hit Damage", v.natk1hitDMG, "physical", "normal"))
        .child(talentRow("2-Hit Damage", v.natk2hitDMG, "physical", "normal"))
        .child(talentRow("3-Hit Damage", v.natk3hitDMG, "physical", "normal"))
        .child(talentRow("4-Hit Damage", v.natk4hitDMG, "physical", "normal"))
        .child(talentRow("5-Hit Damage", v.natk5hitDMG, "physical", "normal"))
        .child(talentRow("6-Hit Damage", v.natk6hitDMG, "physical", "normal"))
        .child(talentRow("Aim Shoot Damage", v.natkAimShootDMG, "physical", "normal"));
    addPlunges(normal, "physical");
    // The two Riptide rows stand behind the plunges in the same tile. They are hydro but count as
    // normal attacks, and the × 3 is in the label only.
    normal
        .child(talentRow("Riptide Flash Damage", v.tartagliaRiptideFlashDMG, "hydro", "normal",
                         "% × 3)"))
        .child(talentRow("Riptide Burst Damage", v.tartagliaRiptideBurstDMG, "hydro", "normal"));

    // One list feeds both the loop and the numbered rows, so the two cannot drift apart in order:
    // position i is the strike shown as (i + 1)-Hit.
    const std::vector<double> ragingTide{
        v.tartagliaRagingTide1hitDMG, v.tartagliaRagingTide2hitDMG, v.tartagliaRagingTide3hitDMG,
        v.tartagliaRagingTide4hitDMG, v.tartagliaRagingTide5hitDMG, v.tartagliaRagingTide6hitDMG};
    ExpRow loop{
        "Raging Tide Normal Attack Damage/per loop:", "hydro", "normal", {}, colours::black, true};
    for (double multiplier : ragingTide) loop.hits.push_back(atkHit(multiplier));
    Lines skill;
    // Two gaps open this card. The stance change comes right below the loop and is of the kind
    // "skill", while the numbered hits after it are normal attacks.
    skill.gap().gap().tile().title(loop).child(talentRow("Raging Tide Stance Change Damage",
                                                         v.tartagliaRagingTideStanceChangeDMG,
                                                         "hydro", "skill"));
    for (std::size_t i = 0; i < ragingTide.size(); ++i) {
        skill.child(
            talentRow(std::to_string(i + 1) + "-Hit Damage", ragingTide[i], "hydro", "normal"));
    }
    // The kind changes again within the tile, to "charged" and then to "skill". Labels do not show
    // it, so only the damage can tell when a row uses the wrong one.
    skill
        .child(talentRow("Charged Attack Damage", v.tartagliaRagingTideChargedAttackDMG, "hydro",
                         "charged"))
        .child(talentRow("Riptide Slash Damage", v.tartagliaRiptideSlashDMG, "hydro", "skill"));

    Lines burst;
    // These are his only rows with a reaction variant: each burst hit gets a tile with a Vaporize
    // row at the hydro coefficient 2, whereas the hydro hits on the other two cards stand alone.
    for (const auto& [key, ratio] : std::vector<std::pair<std::string, double>>{
             {"Havoc:Obliteration Melee Damage", v.tartagliaHavocObliterationMeleeDMG},
             {"Havoc:Obliteration Ranged Damage", v.tartagliaHavocObliterationRangedDMG},
             {"Riptide Blast Damage", v.tartagliaRiptideBlastDMG}}) {
        const ExpRow row = talentRow(key, ratio, "hydro", "burst");
        burst.tile().title(row).child(vaporize(row, 2));
    }
    expectThreeCards(normal, skill, burst);
}

TEST_F(SkillDamageCharacters, TartagliaAtTheDefaultAndAtAChangedBuild) {
    useCharacter("10000033");
    ASSERT_GT(variables.tartagliaRagingTide1hitDMG, 0);
    expectTartaglia();

    const double meleeBefore = variables.tartagliaHavocObliterationMeleeDMG;
    changeBuild();
    EXPECT_NE(variables.tartagliaHavocObliterationMeleeDMG, meleeBefore);
    expectTartaglia();
}

// A hit of `ratio` % of ATK plus `share` % of max HP.
ExpRow atkPlusHp(std::string label, const char* element, const char* kind, double ratio,
                 double share) {
    return {std::move(label),
            element,
            kind,
            {ExpHit{{BaseSectionItem(ratio, "allatk"), BaseSectionItem(share, "allHP")}}}};
}

// A heal line: its value with one decimal, over a green bar as wide as a damage bar.
ExpBar healLine(const std::string& key, double heal) {
    // The width is heal / 50 × scale / 10, so a heal of 500 is 10 wide at scale 10 and 5 at scale
    // 5. The scale is read at the call and does not touch the text.
    return {key + ":(" + util::fixedText(heal, 1) + ")",
            heal / 50 * static_cast<double>(program::state().dmgScale()) / 10,
            colours::greenAccent400};
}

// Sangonomiya Kokomi's cards for the current switches of Nereid's Ascension and her first
// constellation.
void expectKokomi() {
    const Variables& v = variables;
    const bool burst = v.kokominereidsascensionOn;
    // 15 % of the Healing Bonus, in points of max HP: a bonus of 20 gives 3. It is added to the
    // charged and the normal share below, but not to Bake Kurage's.
    const double healing = 0.15 * v.healingbonuspercent;
    const double a = burst ? v.kokomiNereidsAscensionChargedAttackDMGBonus + healing : 0.0;
    const double b = burst ? v.kokomiNereidsAscensionNormalAttackDMGBonus + healing : 0.0;
    const double k = burst ? v.kokomiNereidsAscensionKurageDMGBonus : 0.0;
    const auto attack = [&](const std::string& key, double ratio, const char* kind, double share) {
        return atkPlusHp(key + ":(" + num(ratio) + "%)", "hydro", kind, ratio, share);
    };
    Lines normal;
    // Outside Nereid's Ascension the shares are 0 and the HP section stays in the hit all the
    // same. The charged attack and the normal hits each have a share of their own.
    normal.gap()
        .tile()
        .title(attack("Charged Attack Damage", v.natkChargedAttackDMG, "charged", a))
        .child(attack("1-Hit Damage", v.natk1hitDMG, "normal", b))
        .child(attack("2-Hit Damage", v.natk2hitDMG, "normal", b))
        .child(attack("3-Hit Damage", v.natk3hitDMG, "normal", b));
    // The plunges get no HP share, during the burst or outside it, because addPlunges builds rows
    // on ATK alone.
    addPlunges(normal, "hydro");
    // A fixed 30 % of max HP, added as the last child of the attack tile. Its kind is "other", so
    // it counts as neither a normal nor a charged attack.
    if (v.kokomic1On) normal.child(hpRow("Swimming Fish Damage:(30%HP)", "hydro", "other", 30));

    Lines skill;
    // Two gaps lead this card and nothing follows the heal line, so Bake Kurage's hit is entry 2
    // and its regeneration entry 3.
    skill.gap()
        .gap()
        .row(attack("Bake Kurage Damage", v.kokomiKurageDMG, "skill", k))
        .line(healLine("Bake Kurage Regeneration", v.kokomiKurageHealing));

    Lines burstCard;
    burstCard
        .row(hpRow("Nereid's Ascension:(" + num(v.kokomiNereidsAscensionDMG) + "%)", "hydro",
                   "burst", v.kokomiNereidsAscensionDMG))
        .line(healLine("HP Regeneration Per Hit", v.kokomiNereidsAscensionHealing));
    expectThreeCards(normal, skill, burstCard);
}

TEST_F(SkillDamageCharacters, SangonomiyaKokomiAtTheDefaultAndAtAChangedBuildDuringHerBurst) {
    useCharacter("10000054");
    ASSERT_FALSE(variables.kokominereidsascensionOn);
    ASSERT_FALSE(variables.kokomic1On);
    ASSERT_GT(variables.kokomiKurageHealing, 0);
    expectKokomi();

    const double healBefore = variables.kokomiKurageHealing;
    changeBuild();
    variables.kokominereidsascensionOn = true;
    variables.kokomic1On = true;
    program::state().updateBuff();
    ASSERT_TRUE(variables.kokominereidsascensionOn);
    ASSERT_TRUE(variables.kokomic1On);
    EXPECT_NE(variables.kokomiKurageHealing, healBefore);
    expectKokomi();
}

// During the burst her attacks add their max-HP share and 15 % of the Healing Bonus (3 points at
// 20 %), Bake Kurage its share alone; outside it every share is 0.
TEST_F(SkillDamageCharacters, SangonomiyaKokomiHealingBonusEntersHerAttacksOnly) {
    useCharacter("10000054");
    struct Case {
        bool burst;
        double healingBonus;
        double extra;  // points of max HP the Healing Bonus adds to an attack
    };
    Variables fixture = variables;
    const double chargedShare = fixture.kokomiNereidsAscensionChargedAttackDMGBonus;
    const double hitShare = fixture.kokomiNereidsAscensionNormalAttackDMGBonus;
    const double kurageShare = fixture.kokomiNereidsAscensionKurageDMGBonus;
    // With a share of 0 a row would look the same during the burst and outside it, so each of the
    // three is checked first.
    ASSERT_GT(chargedShare, 0);
    ASSERT_GT(hitShare, 0);
    ASSERT_GT(kurageShare, 0);
    // Outside the burst a Healing Bonus of 20 must not count. During it, 0 shows the bare shares
    // and 20 adds 0.15 × 20 = 3 points to the attacks.
    for (const Case& c : {Case{false, 20, 0}, Case{true, 0, 0}, Case{true, 20, 3}}) {
        SCOPED_TRACE(std::to_string(c.burst) + " " + num(c.healingBonus));
        fixture.kokominereidsascensionOn = c.burst;
        fixture.healingbonuspercent = c.healingBonus;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "normal").entries.at(1));
        const auto& kurage = std::get<EvaluatedRow>(cardNamed(model, "skill").entries.at(2));
        // Both sections are passed even when the share is 0, the same shape that expectKokomi
        // gives these rows. The lambda reads the fixture by reference and so uses the values of
        // the current case.
        const auto expectHit = [&](const EvaluatedRow& row, double ratio, double share,
                                   const char* kind) {
            const std::vector<BaseSectionItem> sections{BaseSectionItem(ratio, "allatk"),
                                                        BaseSectionItem(share, "allHP")};
            EXPECT_DOUBLE_EQ(row.damage->values[1],
                             expectedValue(fixture, sections, {}, "hydro", kind))
                << labelString(row.label);
        };
        expectHit(tile.title.at(0), fixture.natkChargedAttackDMG,
                  c.burst ? chargedShare + c.extra : 0.0, "charged");
        expectHit(std::get<EvaluatedRow>(tile.children.at(0)), fixture.natk1hitDMG,
                  c.burst ? hitShare + c.extra : 0.0, "normal");
        // No `extra` is added here, so a Healing Bonus that also reached the skill row would fail
        // in the case of 20 during the burst.
        expectHit(kurage, fixture.kokomiKurageDMG, c.burst ? kurageShare : 0.0, "skill");
    }
}

// A heal line keeps one decimal whatever the value; its bar is value / 50 at damage scale 10 and
// follows the scale.
TEST_F(SkillDamageCharacters, SangonomiyaKokomiHealLinesFollowTheDamageScale) {
    useCharacter("10000054");
    struct Case {
        double heal;
        std::int64_t scale;
        std::string text;
        double width;
    };
    Variables fixture = variables;
    // 1234.56 / 50 is 24.6912 at scale 10 and half of that, 12.3456, at scale 5, while the text
    // stays 1234.6. A heal of 0 keeps its line, with a bar of no width.
    for (const Case& c : {Case{1234.56, 10, "1234.6", 24.6912}, Case{1234.56, 5, "1234.6", 12.3456},
                          Case{500.0, 10, "500.0", 10.0}, Case{0.0, 10, "0.0", 0.0}}) {
        SCOPED_TRACE(c.text + " at scale " + std::to_string(c.scale));
        fixture.kokomiKurageHealing = c.heal;
        fixture.kokomiNereidsAscensionHealing = c.heal;
        // The scale belongs to the shared state and not to the fixture, so it has to be set there
        // before the model is built.
        program::state().setDmgScale(c.scale);
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const auto& kurage = std::get<EvaluatedRow>(cardNamed(model, "skill").entries.at(3));
        const auto& perHit = std::get<EvaluatedRow>(cardNamed(model, "burst").entries.at(1));
        // The two heal lines stand on different cards but share one formula, so both go through
        // the same checks.
        for (const auto& [row, key] : {std::pair{&kurage, "Bake Kurage Regeneration"},
                                       std::pair{&perHit, "HP Regeneration Per Hit"}}) {
            EXPECT_EQ(labelString(row->label), std::string(key) + ":(" + c.text + ")");
            ASSERT_TRUE(row->bar.has_value());
            EXPECT_DOUBLE_EQ(row->bar->width, c.width);
            EXPECT_EQ(row->bar->colour, colours::greenAccent400);
        }
    }
}

// Tighnari's cards for the current switches of his first and sixth constellations.
void expectTighnari() {
    const Variables& v = variables;
    const double cr = v.tighnaric1On ? 15.0 : 0.0;
    // The crit rate bonus is attached to the hit and does not show in the label. The charged title
    // and the arrows go through here; rows made by talentRow stay without it.
    const auto dendroShot = [&](std::string label, double ratio) {
        ExpRow row = hit(std::move(label), "dendro", "charged", ratio);
        row.hits.front().alonebonusCR = cr;
        return row;
    };
    Lines normal;
    normal.gap()
        .tile()
        .title(dendroShot("Charged Aim Shoot Damage:(" + num(v.tighnariChargedAimShootDMG) + "%)",
                          v.tighnariChargedAimShootDMG))
        .child(talentRow("1-Hit Damage", v.natk1hitDMG, "physical", "normal"))
        .child(talentRow("2-Hit Damage", v.natk2hitDMG, "physical", "normal"))
        .child(talentRow("3-Hit Damage", v.natk3hitDMG, "physical", "normal", "% ×2)"))
        .child(talentRow("4-Hit Damage", v.natk4hitDMG, "physical", "normal"))
        .child(talentRow("Aim Shoot Damage", v.natkAimShootDMG, "physical", "normal"));
    addPlunges(normal, "physical");
    // These arrows are rows behind the tile, not children of it. The "×4" stands after the bracket
    // here, and like the other counts it is text only.
    normal
        .row(dendroShot("Wreath Arrow DMG:(" + num(v.tighnariWreathArrowDMG) + "%)",
                        v.tighnariWreathArrowDMG))
        .row(dendroShot("Clusterbloom Arrow DMG:(" + num(v.tighnariClusterbloomArrowDMG) + "%) ×4",
                        v.tighnariClusterbloomArrowDMG));
    // A fixed 150 % arrow with the same name as the row before it, so the rest of the label is all
    // that tells the two apart.
    if (v.tighnaric6On) normal.row(dendroShot("Clusterbloom Arrow DMG:(150%)", 150));

    Lines skill;
    skill.gap().gap().row(
        talentRow("Vijnana-Phala Mine DMG", v.tighnariVijnanaPhalaMineDMG, "dendro", "skill"));
    Lines burst;
    // The "* 6" is part of the label; the hit is that of a single shaft, and neither row takes the
    // crit bonus.
    burst
        .row(talentRow("Tanglevine Shaft DMG", v.tighnariTanglevineShaftDMG, "dendro", "burst",
                       "% * 6)"))
        .row(talentRow("Secondary Tanglevine Shaft DMG", v.tighnariSecondaryTanglevineShaftDMG,
                       "dendro", "burst", "% * 6)"));
    expectThreeCards(normal, skill, burst);
}

TEST_F(SkillDamageCharacters, TighnariAtTheDefaultAndAtAChangedBuildWithHisConstellations) {
    useCharacter("10000069");
    ASSERT_FALSE(variables.tighnaric1On);
    ASSERT_FALSE(variables.tighnaric6On);
    expectTighnari();

    const double wreathBefore = variables.tighnariWreathArrowDMG;
    changeBuild();
    variables.tighnaric1On = true;
    variables.tighnaric6On = true;
    program::state().updateBuff();
    ASSERT_TRUE(variables.tighnaric1On);
    ASSERT_TRUE(variables.tighnaric6On);
    EXPECT_NE(variables.tighnariWreathArrowDMG, wreathBefore);
    expectTighnari();
}

// His dendro charged shots, the sixth constellation's arrow included, crit 15 % more often under
// the first constellation and pass 0 without it; his physical, skill and burst rows never do.
TEST_F(SkillDamageCharacters, TighnariFirstConstellationRaisesOnlyHisDendroChargedShots) {
    useCharacter("10000069");
    struct Case {
        bool c1;
        bool c6;
        double cr;
    };
    Variables fixture = variables;
    // The first case shows the extra arrow without the bonus, the second both together, and the
    // third the bonus without the extra arrow, so neither switch can stand in for the other.
    for (const Case& c : {Case{false, true, 0}, Case{true, true, 15}, Case{true, false, 15}}) {
        SCOPED_TRACE(std::to_string(c.c1) + " " + std::to_string(c.c6));
        fixture.tighnaric1On = c.c1;
        fixture.tighnaric6On = c.c6;
        const SkillDamageModel model = buildSkillDamageModel({fixture, program::state()});
        const Card& normal = cardNamed(model, "normal");
        const auto& tile = std::get<EvaluatedTile>(normal.entries.at(1));
        // `row` points into the model of the current case, so the list must not outlive the loop
        // body that holds the model.
        struct Shown {
            const EvaluatedRow* row;
            double ratio;
            const char* element;
            const char* kind;
            double cr;
        };
        // The charged dendro rows expect the bonus of the case and the others a fixed 0, so a
        // bonus that spread to a physical, skill or burst row would be caught.
        std::vector<Shown> shown{
            {&tile.title.at(0), fixture.tighnariChargedAimShootDMG, "dendro", "charged", c.cr},
            {&std::get<EvaluatedRow>(tile.children.at(0)), fixture.natk1hitDMG, "physical",
             "normal", 0},
            {&std::get<EvaluatedRow>(normal.entries.at(2)), fixture.tighnariWreathArrowDMG,
             "dendro", "charged", c.cr},
            {&std::get<EvaluatedRow>(normal.entries.at(3)), fixture.tighnariClusterbloomArrowDMG,
             "dendro", "charged", c.cr},
            {&std::get<EvaluatedRow>(cardNamed(model, "skill").entries.at(2)),
             fixture.tighnariVijnanaPhalaMineDMG, "dendro", "skill", 0},
            {&std::get<EvaluatedRow>(cardNamed(model, "burst").entries.at(0)),
             fixture.tighnariTanglevineShaftDMG, "dendro", "burst", 0}};
        // The gap, the tile and the two regular arrows come first, which makes this entry 4. It
        // joins the list so that the check below covers its damage as well.
        if (c.c6) {
            const auto& extra = std::get<EvaluatedRow>(normal.entries.at(4));
            EXPECT_EQ(labelString(extra.label), "Clusterbloom Arrow DMG:(150%)");
            shown.push_back({&extra, 150, "dendro", "charged", c.cr});
        }
        // Counting by the full label finds the extra arrow at any place on the card, so one that
        // remained with the constellation off is caught too. The regular arrow's label ends
        // differently and is not counted.
        EXPECT_EQ(std::count_if(normal.entries.begin(), normal.entries.end(),
                                [](const EvaluatedEntry& entry) {
                                    const auto* row = std::get_if<EvaluatedRow>(&entry);
                                    return row && labelString(row->label) ==
                                                      "Clusterbloom Arrow DMG:(150%)";
                                }),
                  c.c6 ? 1 : 0);
        // Each row is compared with the direct formula for its own element, kind and crit bonus;
        // the label in the message tells which row failed.
        for (const Shown& s : shown) {
            const std::vector<BaseSectionItem> sections{BaseSectionItem(s.ratio, "allatk")};
            EXPECT_DOUBLE_EQ(s.row->damage->values[1],
                             expectedValue(fixture, sections, {}, s.element, s.kind, "exp", s.cr))
                << labelString(s.row->label);
        }
    }
}

// Nilou's cards for the current switches of her first and fourth constellations.
void expectNilou() {
    const Variables& v = variables;
    Lines normal;
    // The first plunge has the key "PhysicalPlunge Damage" here, so addPlunges does not fit and
    // the three rows are written out.
    normal.gap()
        .tile()
        .title(roundedCharged("physical"))
        .child(talentRow("1-Hit Damage", v.natk1hitDMG, "physical", "normal"))
        .child(talentRow("2-Hit Damage", v.natk2hitDMG, "physical", "normal"))
        .child(talentRow("3-Hit Damage", v.natk3hitDMG, "physical", "normal"))
        .child(talentRow("PhysicalPlunge Damage", v.natkPlungeDMG, "physical", "plunge"))
        .child(talentRow("Low Plunge Damage", v.natkLPlungeDMG, "physical", "plunge"))
        .child(talentRow("High Plunge Damage", v.natkHPlungeDMG, "physical", "plunge"));

    // The label ends in "%HP" because the ratio is one of max HP. The bonus list stays empty
    // unless the caller gives one.
    const auto hydroHp = [](const std::string& key, double ratio, const char* kind,
                            std::vector<double> bonuses = {}) {
        return hpRow(key + ":(" + num(ratio) + "%HP)", "hydro", kind, ratio, std::move(bonuses));
    };
    Lines skill;
    // Sword Dance and Whirling Steps alternate by hit number. Of the seven rows only Luminous
    // Illusion passes a bonus entry, 65 with the first constellation and 0 without.
    skill.gap()
        .gap()
        .row(hydroHp("Dance of Haftkarsvar DMG", v.nilouDanceofHaftkarsvarDMG, "skill"))
        .row(hydroHp("Sword Dance 1Hit DMG", v.nilouSwordDance1HitDMG, "skill"))
        .row(hydroHp("Whirling Steps 1Hit DMG", v.nilouWhirlingSteps1HitDMG, "skill"))
        .row(hydroHp("Sword Dance 2Hit DMG", v.nilouSwordDance2HitDMG, "skill"))
        .row(hydroHp("Whirling Steps 2Hit DMG", v.nilouWhirlingSteps2HitDMG, "skill"))
        .row(hydroHp("Luminous Illusion DMG", v.nilouLuminousIllusionDMG, "skill",
                     {v.nilouc1On ? 65.0 : 0.0}))
        .row(hydroHp("Water Wheel DMG", v.nilouWaterWheelDMG, "skill"));

    const double c4 = v.nilouc4On ? 50.0 : 0.0;
    Lines burst;
    // Both burst hits carry the same bonus entry, and their Vaporize rows inherit it because
    // `amplified` copies the hit.
    for (const ExpRow& row :
         {hydroHp("Dance of Abzendegi DMG", v.nilouDanceofAbzendegiDMG, "burst", {c4}),
          hydroHp("Lingering Aeon DMG", v.nilouLingeringAeonDMG, "burst", {c4})}) {
        burst.tile().title(row).child(vaporize(row, 2));
    }
    expectThreeCards(normal, skill, burst);
}

TEST_F(SkillDamageCharacters, NilouAtTheDefaultAndAtAChangedBuildWithHerConstellations) {
    useCharacter("10000070");
    ASSERT_FALSE(variables.nilouc1On);
    ASSERT_FALSE(variables.nilouc4On);
    expectNilou();

    const double aeonBefore = variables.nilouLingeringAeonDMG;
    changeBuild();
    variables.nilouc1On = true;
    variables.nilouc4On = true;
    program::state().updateBuff();
    ASSERT_TRUE(variables.nilouc1On);
    ASSERT_TRUE(variables.nilouc4On);
    EXPECT_NE(variables.nilouLingeringAeonDMG, aeonBefore);
    expectNilou();
}

// Luminous Illusion and the two burst hits always pass one bonus entry, 0 while its
// constellation is off, never an empty list.
TEST_F(SkillDamageCharacters, NilouConstellationBonusesAreAlwaysOneEntry) {
    useCharacter("10000070");
    struct Case {
        bool c1;
        bool c4;
        double illusion;
        double burst;
    };
    Variables fixture = variables;
    // These pointers stay good for all cases, since they lead into the block descriptions and not
    // into the model, which is built anew each time. Both burst items are tiles, so describedRow
    // hands back their titles.
    const std::vector<const Row*> burstRows{&describedRow("10000070", CardSlot::burst, 0),
                                            &describedRow("10000070", CardSlot::burst, 1)};
    // Luminous Illusion is the sixth row of the skill block, item 5; the two gaps that open the
    // finished card are not counted.
    const Row& illusion = describedRow("10000070", CardSlot::skill, 5);
    // Each constellation is turned on alone, so a bonus tied to the wrong switch would turn up in
    // the wrong row.
    for (const Case& c :
         {Case{false, false, 0, 0}, Case{true, false, 65, 0}, Case{false, true, 0, 50}}) {
        SCOPED_TRACE(std::to_string(c.c1) + " " + std::to_string(c.c4));
        fixture.nilouc1On = c.c1;
        fixture.nilouc4On = c.c4;
        const EvalContext context{fixture, program::state()};
        // The size check guards the access to bonuses[0]. When it fails, ASSERT leaves only this
        // lambda, and the test goes on with the next row.
        const auto expectOneEntry = [&](const Row& row, double value) {
            const auto& bonuses = std::get<SingleHitRow>(row).bonuses;
            ASSERT_EQ(bonuses.size(), 1U);
            EXPECT_TRUE(bonuses[0].present(context));
            EXPECT_EQ(bonuses[0].value(context), value);
        };
        expectOneEntry(illusion, c.illusion);
        for (const Row* row : burstRows) expectOneEntry(*row, c.burst);

        // The Vaporize row passes the burst hit's bonus too.
        const SkillDamageModel model = buildSkillDamageModel(context);
        // The burst card opens with its tile, whose child 0 is the Vaporize row. The bonus belongs
        // to the hit itself: the damage is worked out with 50 in the list and only then multiplied
        // by 2 × multiplier / 100.
        const auto& tile = std::get<EvaluatedTile>(cardNamed(model, "burst").entries.at(0));
        const std::vector<BaseSectionItem> sections{
            BaseSectionItem(fixture.nilouDanceofAbzendegiDMG, "allHP")};
        EXPECT_DOUBLE_EQ(std::get<EvaluatedRow>(tile.children.at(0)).damage->values[1],
                         expectedValue(fixture, sections, {c.burst}, "hydro", "burst") * 2 *
                             fixture.vaporizemultiplier / 100);
    }
}

}  // namespace
