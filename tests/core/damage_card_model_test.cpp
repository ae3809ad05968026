// The damage card's model on the program's own build: the texts of every block, the artifact
// boxes, the buff chips and the footer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/components/damage_card/card_model.h"
#include "core/components/quick_actions/artifact_score.h"
#include "core/formula/helper.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "support/pass_fixture.h"

namespace {

using namespace damage_card;
using skill_damage::labelString;

std::string str(const Text& text) {
    return labelString(text);
}

// Keeps the chips in the model's order, so comparing the result with a vector checks the order and
// the count as well as the words.
std::vector<std::string> chipTexts(const CardModel& card) {
    std::vector<std::string> texts;
    for (const Chip& chip : card.buffChips) texts.push_back(str(chip.label));
    return texts;
}

// The tests here work on the program's own globals, program::state() and variables, not on copies.
// SetUp saves the artifacts and the current character and TearDown puts them back. A test that
// changes something else in the global state has to restore it itself.
class DamageCardModel : public ::testing::Test {
  protected:
    // Runs once before the suite's first test. The catalogs are chosen first and the buff pool is
    // then reset and filled, so that a pool from an earlier suite in the same process does not
    // carry over.
    static void SetUpTestSuite() {
        test_support::usePackagedCatalogs();
        BuffPool::resetForTests();
        BuffPool::init();
    }

    // Saves first, then starts from a clean set of variables. The reset drops currentcharacter, so
    // the id is written back after it; updateBuff comes last, when the character and the switches
    // are in place.
    void SetUp() override {
        GlobalState& gs = program::state();
        // gtest makes a new fixture object for each test, so saved_ starts empty and its index i
        // belongs to kPieces[i]. TearDown relies on that pairing.
        for (ArtifactType piece : test_support::kPieces)
            saved_.push_back(gs.getArtifactAttribute(piece));
        character_ = gs.currentCharacter();
        variables = Variables{};
        program::runStartUpSwitches(gs, variables);
        variables.currentcharacter = character_;
        gs.updateBuff();
    }

    // Writes the artifacts back through the reference that getArtifactAttribute returns. variables
    // is reset, not restored, so what it held before the test is gone apart from the character.
    void TearDown() override {
        GlobalState& gs = program::state();
        for (std::size_t i = 0; i < saved_.size(); ++i)
            gs.getArtifactAttribute(test_support::kPieces[i]) = saved_[i];
        variables = Variables{};
        variables.currentcharacter = character_;
        gs.setCurrentCharacter(character_);
    }

    static CardModel card(std::string_view language = "en") {
        return buildCardModel({variables, program::state()}, language);
    }

    std::vector<ArtifactAttribute> saved_;
    std::string character_;
};

// A score the service did not give is unknown on the card: no grade of 0 and no "0+0+0+0+0".
TEST_F(DamageCardModel, AFailedScoreShowsAsUnknownNotAsZero) {
    // A reply with status 200 and real zeros has to count as a known score. It is stored first so
    // that the failed reply below has something to replace.
    artifact_score::storeScore(
        artifact_score::readScoreReply(200, R"({"allpt": 0, "stat1pt": 0, "stat2pt": 0,
            "stat3pt": 0, "stat4pt": 0, "stat5pt": 0, "result": "D"})"),
        variables);
    const Grade zero = card().grade;
    EXPECT_TRUE(zero.known) << "a real score of 0 is a score";
    EXPECT_EQ(zero.total, "0");
    EXPECT_EQ(zero.pieces, "0+0+0+0+0");

    // After a 503 the zeros stored above must not survive: known turns false and the rank becomes
    // a dash, so a failure cannot be mistaken for a score of 0.
    artifact_score::storeScore(artifact_score::readScoreReply(503, ""), variables);
    const Grade failed = card().grade;
    EXPECT_FALSE(failed.known);
    EXPECT_EQ(failed.rank, "-");
    EXPECT_EQ(failed.total, "");
    EXPECT_EQ(failed.pieces, "");
}

TEST_F(DamageCardModel, TheDefaultBuildShowsItsLevelsPiecesAndNoBuffs) {
    const CardModel c = card();
    EXPECT_EQ(c.constellation, "C0");
    EXPECT_EQ(c.level, "Lv 80");
    EXPECT_EQ(c.refinement, "R1");
    EXPECT_EQ(c.weaponLevel, "LV 80");
    // The extra parentheses keep the commas of the template arguments and of the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(c.talents, (std::array<std::string, 3>{"8", "8", "8"}));
    EXPECT_TRUE(c.buffChips.empty());
    EXPECT_TRUE(c.noBuffs);
    EXPECT_TRUE(c.note.empty());

    // Rows follow the order of c.artifacts: flower, plume, sands, goblet, circlet. Main values
    // carry one decimal and no unit, so 46.6 % reads "46.6", whereas the crit rate sub stat in the
    // next test ends in a percent sign.
    const struct {
        const char* label;
        const char* value;
        const char* background;
    } pieces[] = {{"HP", "4780.0", "images/Icon_Flower_of_Life.png"},
                  {"ATK", "311.0", "images/Icon_Plume_of_Death.png"},
                  {"ATK", "46.6", "images/Icon_Sands_of_Eon.png"},
                  {"Cryo Damage", "46.6", "images/Icon_Goblet_of_Eonothem.png"},
                  {"Critical Rate", "31.1", "images/Icon_Circlet_of_Logos.png"}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(str(c.artifacts[i].main.label), pieces[i].label);
        EXPECT_EQ(c.artifacts[i].main.value, pieces[i].value);
        EXPECT_EQ(c.artifacts[i].backgroundImage, pieces[i].background);
        EXPECT_TRUE(c.artifacts[i].subs.empty());
    }
    EXPECT_EQ(str(c.enemyChips[1].label), "EnemyLv: 80");
    EXPECT_EQ(c.grade.pieces, "0+0+0+0+0");
    EXPECT_EQ(str(c.footerTitle), "Character Damage Card Made by title ver Ganyu3.0");
    EXPECT_EQ(str(c.footerSearch), "\"title Suldane\"");
}

TEST_F(DamageCardModel, StatsShowTheirFormsAndSubStatsTheirUnits) {
    GlobalState& gs = program::state();
    gs.setArtifactAttrOn(ArtifactType::flower, ArtifactAttr::crPercent, true);
    gs.setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::crPercent, 3.9);
    gs.setArtifactAttrOn(ArtifactType::flower, ArtifactAttr::em, true);
    gs.setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::em, 19);
    CardModel c = card();
    ASSERT_EQ(c.artifacts[0].subs.size(), 2U);
    // Attribute order: Crit Rate comes before Elemental Mastery.
    EXPECT_EQ(str(c.artifacts[0].subs[0].label), "Critical Rate");
    EXPECT_EQ(c.artifacts[0].subs[0].value, "3.9%");
    EXPECT_EQ(str(c.artifacts[0].subs[1].label), "Elemental Mastery");
    EXPECT_EQ(c.artifacts[0].subs[1].value, "19.0");

    // ATK and EM show no decimals, energy recharge shows one and a percent sign. Halves round up:
    // 1000.5 gives "1001", where rounding to even would give "1000". 99.95 gives "100.0%".
    const struct {
        double atk, er, em;
        const char *atkText, *erText, *emText;
    } cases[] = {{834.6, 100, 0, "835", "100.0%", "0"},
                 {834.4, 120.04, 187, "834", "120.0%", "187"},
                 {1000.5, 99.95, 12, "1001", "100.0%", "12"}};
    for (const auto& k : cases) {
        variables.totalatk = k.atk;
        variables.totalERpercent = k.er;
        variables.totalEM = static_cast<std::int64_t>(k.em);
        c = card();
        EXPECT_EQ(c.stats[0].value, k.atkText);
        EXPECT_EQ(c.stats[3].value, k.erText);
        EXPECT_EQ(c.stats[6].value, k.emText);
    }
    // The detail comes from basicatk and bonusatk, not from totalatk, which still holds 1000.5
    // from the last row. The bonus of 48.5 rounds up to 49.
    variables.basicatk = 786;
    variables.bonusatk = 48.5;
    EXPECT_EQ(card().stats[0].detail, "786 + 49");
}

TEST_F(DamageCardModel, ChipsFollowTheirFlagsInTableOrder) {
    variables.dendro2On = variables.dendro2p1On = variables.dendro2p2On = true;
    auto texts = chipTexts(card());
    EXPECT_EQ(texts, (std::vector<std::string>{"2 Dendro: EM + 50", "2 Dendro: EM + 20",
                                               "2 Dendro: EM + 30"}));
    EXPECT_FALSE(card().noBuffs);

    // Drops the Dendro flags so that the count of three below is exact. The reset also clears the
    // character, so an id is set again for whom Bennet's burst is a teammate's buff.
    variables = Variables{};
    variables.currentcharacter = "10000037";
    variables.pyro2On = true;
    variables.bennetqOn = true;
    variables.manualCRpercentOn = true;
    variables.manualCRpercent = 12;
    const CardModel c = card();
    ASSERT_EQ(c.buffChips.size(), 3U);
    EXPECT_EQ(str(c.buffChips[0].label), "2 Pyro: ATK + 25%");
    EXPECT_TRUE(c.buffChips[0].translateJoined);
    // The expected text takes its numbers from variables, so it does not depend on the default ATK
    // and level. The parts of the label follow each other with no separator.
    EXPECT_EQ(str(c.buffChips[1].label),
              "Bennet(burst)Bennet Basic atk:" + std::to_string(variables.bennetbasicatk) +
                  "Bennet Burst lv:" + std::to_string(variables.bennetqlv));
    EXPECT_EQ(str(c.buffChips[2].label), "Bonus Crit Rate:12%");
}

// Runs each flag twice, once with the buff's owner as the current character and once with someone
// else. The flag stays on between the two, so the id alone decides whether a chip appears.
TEST_F(DamageCardModel, ACharactersOwnBuffIsNoTeamChip) {
    const struct {
        const char* character;
        bool Variables::*flag;
        const char* label;
    } cases[] = {{"10000082", &Variables::allthingsareoftheearthOn, "Baizhu(talent)"},
                 {"10000052", &Variables::raideneOn, "Raiden(skill)"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.character);
        // Clears the previous row's flag; left on, the Baizhu chip would still show in the Raiden
        // row and break both counts.
        variables = Variables{};
        variables.*k.flag = true;
        variables.currentcharacter = k.character;
        CardModel c = card();
        EXPECT_TRUE(c.buffChips.empty());
        EXPECT_TRUE(c.noBuffs);
        // On anyone else the same flag is a teammate's buff.
        variables.currentcharacter = "10000037";
        c = card();
        ASSERT_EQ(c.buffChips.size(), 1U);
        EXPECT_TRUE(str(c.buffChips[0].label).starts_with(k.label));
    }
}

// Turns on one flag per chip and counts the result. A character's own buff gives no chip, so 51
// also needs a current character who owns none of the listed buffs. A new chip needs its flag in
// this list and a new count.
TEST_F(DamageCardModel, EveryFlagOnShowsAllFiftyOneChips) {
    Variables& v = variables;
    for (bool Variables::*flag : {&Variables::pyro2On,
                                  &Variables::hydro2On,
                                  &Variables::cryo2On,
                                  &Variables::geo2On,
                                  &Variables::dendro2On,
                                  &Variables::dendro2p1On,
                                  &Variables::dendro2p2On,
                                  &Variables::zhonglieOn,
                                  &Variables::vsetOn,
                                  &Variables::deepwood4On,
                                  &Variables::superconductOn,
                                  &Variables::tena4pOn,
                                  &Variables::nob4pOn,
                                  &Variables::nahidaconstellation2On2,
                                  &Variables::nahidaconstellation2On1,
                                  &Variables::bennetqOn,
                                  &Variables::bennetc1On,
                                  &Variables::kujoeOn,
                                  &Variables::kujouc6On,
                                  &Variables::kazuhatOn,
                                  &Variables::allthingsareoftheearthOn,
                                  &Variables::monaqOn,
                                  &Variables::raideneOn,
                                  &Variables::goroue1On,
                                  &Variables::goroue3On,
                                  &Variables::goroutalentOn,
                                  &Variables::gorouc6On,
                                  &Variables::yunjinqOn,
                                  &Variables::yunjinc2On,
                                  &Variables::shenheepressOn,
                                  &Variables::shenheeholdOn,
                                  &Variables::shenheqOn,
                                  &Variables::faruzanqOn,
                                  &Variables::faruzantalentOn,
                                  &Variables::faruzanc6On,
                                  &Variables::mikasOn,
                                  &Variables::mikac6On,
                                  &Variables::dragonslayerOn,
                                  &Variables::elegyfortheendbuffOn,
                                  &Variables::freedomswornbuffOn,
                                  &Variables::manualatkOn,
                                  &Variables::manualCRpercentOn,
                                  &Variables::manualatkpercentOn,
                                  &Variables::manualCDpercentOn,
                                  &Variables::manualEMOn,
                                  &Variables::manualDMGpercentOn,
                                  &Variables::manualresdebuffOn,
                                  &Variables::manualbasicatkOn,
                                  &Variables::manualhppercentOn,
                                  &Variables::manualdefpercentOn,
                                  &Variables::manualERpercentOn}) {
        v.*flag = true;
    }
    const auto texts = chipTexts(card());
    // Guards the fixed indexes below. They count from 0 and match the flag list: entry 20 is
    // allthingsareoftheearthOn and entry 27 is yunjinqOn.
    ASSERT_EQ(texts.size(), 51U);
    EXPECT_EQ(texts.front(), "2 Pyro: ATK + 25%");
    EXPECT_EQ(texts[20], "Baizhu(talent)Baizhu HP:" + std::to_string(v.baizhuhp));
    EXPECT_EQ(texts[27], "Yun Jin(burst)Yun Jin def:" + std::to_string(v.yunjindef) +
                             "Yun Jin Burst lv:" + std::to_string(v.yunjinqlv) +
                             "Party Elemental Types:" + std::to_string(v.yunjinpartynum));
    EXPECT_EQ(texts.back(), "Bonus ER:" + std::to_string(v.manualERpercent) + "%");
}

// The "Note:" prefix is added only when there is a note; after clear() the text is empty rather
// than a bare prefix.
TEST_F(DamageCardModel, TheNoteAndTheFooterNameFollowTheirInputs) {
    variables.cardnote = "rotation with Bennett";
    EXPECT_EQ(str(card().note), "Note:rotation with Bennett");
    variables.cardnote.clear();
    EXPECT_TRUE(card().note.empty());

    const struct {
        const char* language;
        const char* ending;
    } cases[] = {
        {"en", " ver Ganyu3.0"}, {"zh", " ver 甘雨3.0"}, {"fr", " ver 3.0"}, {"", " ver 3.0"}};
    for (const auto& k : cases) {
        const std::string footer = str(card(k.language).footerTitle);
        EXPECT_TRUE(footer.ends_with(k.ending)) << k.language << ": " << footer;
    }
}

// Year in four digits and the other five fields in two each make fourteen. Single digits get a
// leading zero: 9, 5 and 7 become 090507. The first argument goes in front unchanged, whether it
// is a number or a word.
TEST(DamageCardImageName, TheCharacterIdThenTheLocalTimeInFourteenDigits) {
    EXPECT_EQ(cardImageName("10000037", {2024, 1, 31, 9, 5, 7}), "1000003720240131090507");
    EXPECT_EQ(cardImageName("diy", {2023, 12, 1, 23, 59, 0}), "diy20231201235900");
}

}  // namespace
