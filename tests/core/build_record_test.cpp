// The build record: its writer, and its reader applied to the program's own build with the real
// calculation pass and the catalogs of the source tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/characters/character_manager.h"
#include "core/logging.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"
#include "support/pass_fixture.h"

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The build's text fields, remembering the record steps and theme switches they are told.
struct TestInputs : BuildInputs {
    // Both hooks capture this, so the object has to stay where it was built; a copy would still
    // report to the original.
    TestInputs() {
        switchTheme = [this](std::int64_t themeNumber) { themes.push_back(themeNumber); };
        // The count is read at the moment of each step, which turns a mark into a position in the
        // stream of notifications. With no counting function set, the mark is 0.
        recordSteps.addListener(
            [this] { marks.push_back(notificationsSoFar ? notificationsSoFar() : 0); });
    }
    std::vector<std::int64_t> themes;
    // For each record step, how many notifications the build had sent by then.
    std::vector<int> marks;
    // A function rather than a number, because the fixture's counter may be created after these
    // inputs.
    std::function<int()> notificationsSoFar;
};

// Counts the build's notifications while alive.
class NotificationCounter {
  public:
    // Members are initialised in declaration order, so count and gs_ exist before the listener is
    // added as id_.
    explicit NotificationCounter(GlobalState& gs)
        : gs_(gs), id_(gs.addListener([this] { ++count; })) {}
    // The program's state outlives each test, so a listener left behind would write to a count
    // that is gone. The state must outlive this object.
    ~NotificationCounter() { gs_.removeListener(id_); }
    int count = 0;

  private:
    GlobalState& gs_;
    ChangeNotifier::ListenerId id_;
};

// The record of a build with every default, written by a build of its own.
OrderedJson defaultRecord() {
    // exportdata reads both a state and the variables, and the variables are global. They are
    // saved, reset for the export and put back, so calling this in the middle of a test leaves the
    // current build alone.
    const Variables saved = variables;
    variables = Variables{};
    // A state of its own, with a callback that does nothing, so the program's state is neither
    // read nor notified.
    GlobalState fresh([] {});
    OrderedJson record = helper::exportdata(fresh, variables);
    variables = saved;
    return record;
}

// The order is fixed because tests compare the whole list: 11 manual adjustments in the options
// panel's order, 5 multipliers, then 7 team buff fields. Both arguments may be the same object.
std::vector<std::string> controllerTexts(const BuildInputs& panel, const BuildInputs& usual) {
    return {panel.manualatkController.text(),
            panel.manualbasicatkController.text(),
            panel.manualatkpercentController.text(),
            panel.manualhppercentController.text(),
            panel.manualdefpercentController.text(),
            panel.manualERpercentController.text(),
            panel.manualCRpercentController.text(),
            panel.manualCDpercentController.text(),
            panel.manualEMController.text(),
            panel.manualDMGpercentController.text(),
            panel.manualresdebuffController.text(),
            panel.manualnormalatkController.text(),
            panel.manualchargedatkController.text(),
            panel.manualplungeatkController.text(),
            panel.manualelementalskillController.text(),
            panel.manualelementalburstController.text(),
            usual.bennetbasicatkController.text(),
            usual.kujobasicatkController.text(),
            usual.kazuhaemController.text(),
            usual.baizhuhpController.text(),
            usual.shenheatkController.text(),
            usual.yunjindefController.text(),
            usual.faruzanbasicatkController.text()};
}

// A valid record unlike the default build in every member: another character, weapon, sets and
// enemy, every team buff and manual value changed within its range, and pieces with sub-stats.
OrderedJson changedRecord() {
    // Starts from a full record and only assigns to keys it already has, so the member order stays
    // the writer's and the dumped text can be compared directly.
    OrderedJson record = defaultRecord();
    record["character"] = "10000052";
    record["level"] = 90;
    record["normalatklv"] = 10;
    record["eskilllv"] = 13;
    record["eburstlv"] = 1;
    record["Constellation"] = 6;
    record["weapon"] = "13509";
    record["weaponlv"] = 85;
    record["weaponref"] = 5;
    record["artifactAselect"] = "tsuba";
    record["artifactBselect"] = "witch";
    record["enemylv"] = 100;
    record["enemydefinput"] = 35;
    record["enemytype"] = 42;
    // Changes each field according to the kind of its default, because the reader refuses an
    // integer where a real belongs and the other way round.
    for (const VariableField& field : teamAndManualInputs()) {
        OrderedJson& member = record[std::string(field.name)];
        if (member.is_boolean()) {
            member = !member.get<bool>();
        } else if (member.is_number_float()) {
            // 100.0 becomes 112.5, a value that a double holds exactly.
            member = member.get<double>() + 12.5;
        } else {
            // Three outcomes: a level such as bennetqlv goes from 8 to 2, a large value such as
            // bennetbasicatk from 500 to 507, and a manual value from 0 to 7. The name test is
            // there for the last group, whose zeros would otherwise be taken for small counts.
            const std::int64_t old = member.get<std::int64_t>();
            // Levels, refinements and counts have small ranges; 2 differs from every default.
            member = old <= 9 && field.name.substr(0, 6) != "manual" ? (old == 2 ? 3 : 2) : old + 7;
        }
    }
    // These two must follow the loop, which also covers them and would have left 7. For
    // manualCRpercent 99 is the top of its range, since 100 is refused.
    record["manualatk"] = 9999;
    record["manualCRpercent"] = 99;
    record["pstar"] = 4;
    record["slv"] = 16;
    record["artifact3mainstatcat"] = "erPercent";
    record["artifact4mainstatcat"] = "electroDmg";
    record["artifact5mainstatcat"] = "cdPercent";
    record["stat1CRpercentOn"] = true;
    record["stat1CRpercent"] = 3.9;
    record["stat2hpOn"] = true;
    // Written as a real, so that it dumps as 299.0, the form the writer uses.
    record["stat2hp"] = 299.0;
    // Switched on with the value 0.0, which is valid: the switch and the value are separate
    // members.
    record["stat3EMOn"] = true;
    record["stat3EM"] = 0.0;
    record["stat5ERpercentOn"] = true;
    record["stat5ERpercent"] = 11.7;
    return record;
}

// Runs each test on the program's own state and the global variables. Because these outlive the
// test, the fixture brings them to the default build before and after it, and captures the log and
// the hooks in between.
class BuildRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        logging::logger().setOutput([this](const std::string& line) { logLines.push_back(line); });
        // The reader checks ids against the catalogs, so they must be loaded before the first
        // record is applied. A failed assertion in SetUp keeps the test body from running.
        test_support::usePackagedCatalogs();
        ASSERT_FALSE(CharacterManager::initError().has_value());
        ASSERT_FALSE(WeaponManager::initError().has_value());
        restoreDefaultBuild();
        // Applying the default record has logged a line of its own; tests that count lines must
        // start from none.
        logLines.clear();
        // Looks at counter on each call, so it gives 0 until countNotifications is called and the
        // live count afterwards.
        panel.notificationsSoFar = [this] { return counter ? counter->count : 0; };
    }

    void TearDown() override {
        // The counter goes first, so that its listener is removed while everything it uses exists
        // and the restore below is not counted.
        counter.reset();
        restoreDefaultBuild();
        // Comes last because the restore still logs into logLines; after this the logger no longer
        // refers to the fixture.
        logging::logger().setOutput([](const std::string& line) { std::puts(line.c_str()); });
    }

    // The program's build is one per process: every test starts from, and leaves, the default.
    void restoreDefaultBuild() {
        // The record has no say over flags that the switches and the final pass derive, so the
        // variables are reset before applying and once more after it, when the run has set some of
        // them.
        variables = Variables{};
        // Separate inputs take the texts and hooks of the restore, so panel keeps no marks or
        // themes from it.
        BuildInputs scratch;
        applyBuildRecord(Json(defaultRecord()), gs, variables, scratch);
        variables = Variables{};
    }

    std::string written() const { return helper::exportdata(program::state(), variables).dump(); }
    // Starts counting from 0 at this point. Calling it again removes the old listener before
    // adding a new one.
    void countNotifications() { counter.emplace(gs); }
    int notifications() const { return counter ? counter->count : 0; }

    GlobalState& gs = program::state();
    // The text fields the records are applied to: the options panel's and the team panel's.
    TestInputs panel;
    // Both panels' fields live in the same BuildInputs; the second name only shows which panel a
    // test means.
    TestInputs& usual = panel;
    // Empty until a test asks for counting.
    std::optional<NotificationCounter> counter;
    std::vector<std::string> logLines;
};

// ---------------------------------------------------------------------------------------------
// Writer

// The default build's record, composed from the record's definition rather than from the writer.
std::string expectedDefaultText() {
    // Integers stand without a fraction, and only the five multipliers here are reals, so the text
    // also pins the number kinds.
    std::string text =
        R"({"character":"10000037","level":80,"normalatklv":8,"eskilllv":8,"eburstlv":8,)"
        R"("Constellation":0,"weapon":"15502","weaponlv":80,"weaponref":1,)"
        R"("artifactAselect":"blizzard","artifactBselect":"blizzard","enemylv":80,)"
        R"("enemydefinput":0,"enemytype":1,)"
        R"("vsetOn":false,"pyro2On":false,"hydro2On":false,"tena4pOn":false,"nob4pOn":false,)"
        R"("cryo2On":false,"geo2On":false,"dendro2On":false,"dendro2p1On":false,)"
        R"("dendro2p2On":false,"deepwood4On":false,"zhonglieOn":false,"dragonslayerOn":false,)"
        R"("bennetbasicatk":500,"kujobasicatk":869,"bennetqlv":8,"kujoelv":8,"bennetqOn":false,)"
        R"("bennetc1On":false,"kujoeOn":false,"kazuhatOn":false,"kazuhaem":800,)"
        R"("allthingsareoftheearthOn":false,"baizhuhp":50000,"superconductOn":false,)"
        R"("raideneOn":false,"raidenelv":9,"goroue1On":false,"goroue3On":false,)"
        R"("goroutalentOn":false,"gorouelv":8,"shenheepressOn":false,"shenheeholdOn":false,)"
        R"("shenheqOn":false,"shenheatk":2700,"shenheelv":8,"shenheqlv":8,"yunjinqOn":false,)"
        R"("yunjinqlv":8,"yunjindef":2000,"yunjinpartynum":3,"yunjinc2On":false,"monaqlv":8,)"
        R"("monaqOn":false,"elegyfortheendbuffOn":false,"freedomswornbuffOn":false,)"
        R"("elegyfortheendref":1,"freedomswornref":1,"faruzanqlv":8,"faruzanqOn":false,)"
        R"("faruzantalentOn":false,"faruzanbasicatk":761,"faruzanc6On":false,"gorouc6On":false,)"
        R"("kujouc6On":false,"mikascount":4,"mikasOn":false,"mikac6On":false,)"
        R"("nahidaconstellation2On1":false,"nahidaconstellation2On2":false,)"
        R"("manualatkOn":false,"manualatk":0,"manualbasicatkOn":false,"manualbasicatk":0,)"
        R"("manualatkpercentOn":false,"manualatkpercent":0,"manualCRpercentOn":false,)"
        R"("manualCRpercent":0,"manualCDpercentOn":false,"manualCDpercent":0,)"
        R"("manualEMOn":false,"manualEM":0,"manualDMGpercentOn":false,"manualDMGpercent":0,)"
        R"("manualresdebuffOn":false,"manualresdebuff":0,"manualhppercentOn":false,)"
        R"("manualhppercent":0,"manualdefpercentOn":false,"manualdefpercent":0,)"
        R"("manualERpercentOn":false,"manualERpercent":0,)"
        R"("manualnormalatk":100.0,"manualchargedatk":200.0,"manualplungeatk":200.0,)"
        R"("manualelementalskill":300.0,"manualelementalburst":500.0)";
    // The three tables are matched by position: piece 3 has the keys sstar and slv and the default
    // main attribute atkPercent.
    const char* letters[] = {"f", "p", "s", "g", "c"};
    const char* mains[] = {"hp", "atk", "atkPercent", "cryoDmg", "crPercent"};
    // The order matters, since the result is compared as text.
    const char* ks[] = {"atkpercent", "hppercent", "defpercent", "CRpercent", "CDpercent",
                        "EM",         "ERpercent", "hp",         "atk",       "def"};
    for (int n = 1; n <= 5; ++n) {
        const std::string letter = letters[n - 1];
        const std::string number = std::to_string(n);
        text += ",\"" + letter + "star\":5,\"" + letter + "lv\":20,\"artifact" + number +
                "mainstatcat\":\"" + mains[n - 1] + "\"";
        // Each k adds a switch and a value, for example stat1EMOn and stat1EM. Ten pairs and the
        // three members above make 23 members for each piece.
        for (const char* k : ks) {
            text += ",\"stat" + number + k + "On\":false,\"stat" + number + k + "\":0.0";
        }
    }
    return text + "}";
}

TEST_F(BuildRecordTest, WriterGivesTheDefaultBuildAsAllMembersInTheirOrder) {
    const OrderedJson record = helper::exportdata(program::state(), variables);
    // The size is checked separately from the text, so a changed kMemberCount is reported even
    // when the text is right.
    EXPECT_EQ(record.size(), build_record::kMemberCount);
    EXPECT_EQ(record.dump(), expectedDefaultText());
    EXPECT_EQ(helper::exportdata(program::state(), variables).dump(), record.dump())
        << "a second call writes the same";
}

TEST_F(BuildRecordTest, WriterKeepsNumberKindsAndSubStatSwitches) {
    struct Case {
        double multiplier;
        const char* text;
    };
    // Doubles in their shortest round-trip form, with ".0" or an exponent when integral.
    for (const Case& c : {Case{5.0, "5.0"}, Case{0.1, "0.1"}, Case{3.9, "3.9"}, Case{1e21, "1e+21"},
                          Case{-2.5, "-2.5"}, Case{0.0, "0.0"}}) {
        // Set directly on the variable, so only the writer's number form is being tested.
        variables.manualnormalatk = c.multiplier;
        // The search text ends with the comma before the next member, so 5.0 cannot match the
        // start of a longer number.
        EXPECT_NE(written().find(std::string("\"manualnormalatk\":") + c.text + ","),
                  std::string::npos)
            << c.text;
    }

    // A value entered and then switched off is not carried; a switch without value writes 0.0.
    gs.setArtifactAttrOn(ArtifactType::sands, ArtifactAttr::em, true);
    // Sands is piece 3 in the record, goblet 4 and circlet 5, which gives the keys looked for
    // below.
    gs.setArtifactAttrValue(ArtifactType::sands, ArtifactAttr::em, 40.0);
    gs.setArtifactAttrOn(ArtifactType::sands, ArtifactAttr::em, false);
    gs.setArtifactAttrOn(ArtifactType::goblet, ArtifactAttr::def, true);
    gs.setArtifactAttrOn(ArtifactType::circlet, ArtifactAttr::hp, true);
    gs.setArtifactAttrValue(ArtifactType::circlet, ArtifactAttr::hp, 299.0);
    const std::string text = written();
    // The 40.0 entered above must not show up once its switch is off.
    EXPECT_NE(text.find(R"("stat3EMOn":false,"stat3EM":0.0)"), std::string::npos);
    EXPECT_NE(text.find(R"("stat4defOn":true,"stat4def":0.0)"), std::string::npos);
    EXPECT_NE(text.find(R"("stat5hpOn":true,"stat5hp":299.0)"), std::string::npos);

    // Custom character and custom weapon are written as their keys.
    gs.setCurrentCharacter("diy");
    // The custom weapon's key is a weapon type, where a catalog weapon would have its number.
    gs.setWeaponSelect("sword");
    const OrderedJson record = helper::exportdata(program::state(), variables);
    EXPECT_EQ(record["character"], "diy");
    EXPECT_EQ(record["weapon"], "sword");
}

// ---------------------------------------------------------------------------------------------
// Reading back what was written

TEST_F(BuildRecordTest, WritingReadingAndWritingAgainGivesTheSameRecord) {
    // Covers the values that have no catalog entry: the custom character, a custom weapon and an
    // empty set name.
    OrderedJson custom = changedRecord();
    custom["character"] = "diy";
    custom["weapon"] = "catalyst";
    custom["artifactAselect"] = "";  // an imported set the program does not know
    custom["artifactBselect"] = "deepwood";
    const struct {
        const char* name;
        OrderedJson record;
    } builds[] = {{"default build", defaultRecord()},
                  {"every member changed", changedRecord()},
                  {"custom character and weapon", custom}};

    for (const auto& build : builds) {
        SCOPED_TRACE(build.name);
        // Going through text and into a plain Json sorts the keys, so the reader cannot lean on
        // the order of the members. The writer has to bring its own order back.
        applyBuildRecord(Json::parse(build.record.dump()), gs, variables, panel);
        const std::string first = written();
        EXPECT_EQ(first, build.record.dump()) << "the record is the build it describes";
        // Without this, the second application would find the build already in place and would
        // pass even if it did nothing.
        restoreDefaultBuild();
        // The writer's own text is the input this time, which closes the circle: read, write,
        // read, write.
        applyBuildRecord(parseBuildRecord(first), gs, variables, panel);
        EXPECT_EQ(written(), first);
    }
}

TEST_F(BuildRecordTest, ValidRecordFillsTheTextFieldsAndTheVariables) {
    const OrderedJson record = changedRecord();
    applyBuildRecord(Json(record), gs, variables, panel);

    // The character is held twice, in the variables and in the state, and the two must agree.
    EXPECT_EQ(variables.currentcharacter, "10000052");
    EXPECT_EQ(gs.currentCharacter(), "10000052");
    // The values follow from changedRecord: zeros became 7, the multipliers grew by 12.5 and the
    // team values by 7, while 9999 and 99 were set by hand.
    EXPECT_EQ(controllerTexts(panel, usual),
              (std::vector<std::string>{// options panel: manual adjustments in field order
                                        "9999", "7", "7", "7", "7", "7", "99", "7", "7", "7", "7",
                                        // the custom character's multipliers
                                        "112.5", "212.5", "212.5", "312.5", "512.5",
                                        // Usual Buffs
                                        "507", "876", "807", "50007", "2707", "2007", "768"}));
    for (const VariableField& field : teamAndManualInputs()) {
        SCOPED_TRACE(std::string(field.name));
        const OrderedJson& expected = record[std::string(field.name)];
        // A field holds a pointer to a member of Variables, whose type differs between fields. The
        // visit reads the variable through it and compares it with the record as JSON.
        std::visit([&](auto member) { EXPECT_EQ(OrderedJson(variables.*member), expected); },
                   field.member);
    }
    // The weapon and set switches ran for the record's weapon and sets.
    EXPECT_TRUE(variables.engulfinglightning1On);
    // The default build's weapon and set flags must be off again, not just joined by the new ones.
    EXPECT_FALSE(variables.amos1On);
    EXPECT_TRUE(variables.tsuba2On);
    EXPECT_TRUE(variables.witch2On);
    EXPECT_FALSE(variables.blizzard2On);
}

TEST_F(BuildRecordTest, ValidRecordNotifiesOnceForEverySetterAndPassesLastWithItsBuffs) {
    OrderedJson record = defaultRecord();
    // A team buff that changes anybuffOn, which makes the final pass visible from outside.
    record["vsetOn"] = true;
    record["bennetbasicatk"] = 612;
    // If the flag were already on, the probe below could not tell before from after.
    ASSERT_FALSE(variables.anybuffOn);
    std::vector<bool> buffSeenByPasses;
    // Samples the flag at every notification. The lambda refers to a local vector, so the listener
    // is removed before the test ends.
    const auto probe = gs.addListener([&] { buffSeenByPasses.push_back(variables.anybuffOn); });
    // Counting begins with the record itself; the text fields' marks are taken from this same
    // count.
    countNotifications();

    applyBuildRecord(Json(record), gs, variables, panel);
    gs.removeListener(probe);

    // 1 character + 5 head + 1 weapon + 2 weapon level/refinement + 2 sets + 5 x 23 piece
    // members + 3 enemy members.
    EXPECT_EQ(notifications(), 129);
    // The character switch is the first state change, the final pass the second.
    EXPECT_EQ(panel.marks, (std::vector<int>{1, 129}));
    // One switch is expected, to the theme number the catalog gives as the character's order,
    // although this character was already the current one.
    EXPECT_EQ(panel.themes,
              (std::vector<std::int64_t>{CharacterManager::getCharacter("10000037")->order}))
        << "the theme switches even when the character stays";
    // Buff members are stored without notification: only the final pass sees them.
    EXPECT_EQ(buffSeenByPasses, std::vector<bool>(129, false));
    // The flag was false at all 129 notifications and is true now, so it was set after the last of
    // them had reached the probe.
    EXPECT_TRUE(variables.anybuffOn);

    ASSERT_EQ(logLines.size(), 1u) << "only the record's Bennett base ATK is logged";
    // The line starts with a time stamp, so only its end can be compared.
    EXPECT_TRUE(logLines[0].ends_with("[INFO]\t612")) << logLines[0];
}

TEST_F(BuildRecordTest, TeamBuffFieldsFollowTheRecordWhetherOrNotTheirPanelIsShown) {
    // Text that is no number, left from before, must simply be replaced.
    usual.bennetbasicatkController.setText("text before");
    OrderedJson record = defaultRecord();
    record["bennetbasicatk"] = 321;
    record["kazuhaem"] = 950;

    // The build owns the fields, so no panel needs to exist for them to follow the record.
    applyBuildRecord(Json(record), gs, variables, panel);
    EXPECT_EQ(variables.bennetbasicatk, 321);
    EXPECT_EQ(variables.kazuhaem, 950);
    EXPECT_EQ(usual.bennetbasicatkController.text(), "321");

    record["bennetbasicatk"] = 322;
    // The same path entered with text instead of parsed JSON. It must update a field that an
    // earlier record has already filled.
    applyBuildRecordText(record.dump(), gs, variables, panel);
    EXPECT_EQ(usual.bennetbasicatkController.text(), "322");
    // Still 950, because the second record carries that member too.
    EXPECT_EQ(usual.kazuhaemController.text(), "950");
}

// ---------------------------------------------------------------------------------------------
// Members the reader takes in more than one form, and absent members

TEST_F(BuildRecordTest, AcceptedFormsAndAbsentMembers) {
    // A case changes a default record with edit, may prepare the build with before, and looks at
    // the result with check. An empty before means that the default build is used.
    struct Case {
        const char* name;
        std::function<void(OrderedJson&)> edit;
        std::function<void()> before;
        std::function<void()> check;
    };
    // Shortens the checks. The cases that use it capture it by reference, which holds because they
    // run inside this test.
    const auto main = [this](ArtifactType type) { return gs.getArtifactMainAttr(type); };
    const Case cases[] = {
        {"an integer sub-stat value is stored as the equal double",
         [](OrderedJson& r) {
             r["stat1CRpercentOn"] = true;
             // An integer here, yet the writer gives back 3.0: sub-stats are stored as doubles,
             // and the reader accepts either kind of number for them.
             r["stat1CRpercent"] = 3;
         },
         {},
         [this] {
             EXPECT_EQ(gs.getArtifactAttribute(ArtifactType::flower)
                           .getAttrValue(ArtifactAttr::crPercent),
                       3.0);
             EXPECT_NE(written().find(R"("stat1CRpercent":3.0)"), std::string::npos);
         }},
        {"main attributes by position count from 1 in the piece's list",
         [](OrderedJson& r) {
             // The same kind of number means something different for each piece, since every piece
             // has its own list: 1 is hpPercent for the sands, 8 is cryoDmg for the goblet and 7
             // is healingBonus for the circlet.
             r["artifact3mainstatcat"] = 1;
             r["artifact4mainstatcat"] = 8;
             r["artifact5mainstatcat"] = 7;
         },
         [this] { gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::hpPercent); },
         [&] {
             EXPECT_EQ(main(ArtifactType::sands), ArtifactAttr::hpPercent);
             // cryoDmg is also the goblet's default, so the case first sets hpPercent; otherwise
             // this would hold even if position 8 were ignored.
             EXPECT_EQ(main(ArtifactType::goblet), ArtifactAttr::cryoDmg);
             EXPECT_EQ(main(ArtifactType::circlet), ArtifactAttr::healingBonus);
         }},
        {"the last position of the goblet's list",
         [](OrderedJson& r) { r["artifact4mainstatcat"] = 12; },
         {},
         [&] { EXPECT_EQ(main(ArtifactType::goblet), ArtifactAttr::dendroDmg); }},
        {"a main attribute by name need not be in the piece's list",
         [](OrderedJson& r) { r["artifact5mainstatcat"] = "physicalDmg"; },
         {},
         [&] { EXPECT_EQ(main(ArtifactType::circlet), ArtifactAttr::physicalDmg); }},
        {"the flower's and the plume's main members are not read",
         [](OrderedJson& r) {
             // One value that names another attribute and one of a wrong kind: neither changes the
             // piece and neither is a fault.
             r["artifact1mainstatcat"] = "atk";
             r["artifact2mainstatcat"] = Json::array({99});
         },
         {},
         [&] {
             EXPECT_EQ(main(ArtifactType::flower), ArtifactAttr::hp);
             EXPECT_EQ(main(ArtifactType::plume), ArtifactAttr::atk);
         }},
        {"the flower's main member may be absent",
         [](OrderedJson& r) { r.erase("artifact1mainstatcat"); },
         {},
         [&] { EXPECT_EQ(main(ArtifactType::flower), ArtifactAttr::hp); }},
        {"absent enemy members take fixed defaults, not the current values",
         [](OrderedJson& r) {
             r.erase("enemylv");
             r.erase("enemytype");
             // A null member counts as absent, so this one takes its default as the two erased
             // ones do.
             r["enemydefinput"] = nullptr;
         },
         [this] {
             // All three differ from the defaults 80, 1 and 0, so a reader that kept the current
             // values would be noticed.
             gs.setEnemyLevel(90);
             gs.setEnemyType(42);
             gs.setEnemyDefence(20);
         },
         [this] {
             EXPECT_EQ(gs.enemyLevel(), 80);
             EXPECT_EQ(gs.enemyType(), 1);
             EXPECT_EQ(gs.enemyDefence(), 0);
         }},
        {"an absent or null buff member keeps its variable",
         [](OrderedJson& r) {
             r.erase("vsetOn");
             r["mikascount"] = nullptr;
         },
         [] {
             // Both differ from the defaults false and 4, which separates keeping the variable
             // from resetting it.
             variables.vsetOn = true;
             variables.mikascount = 2;
         },
         [] {
             EXPECT_TRUE(variables.vsetOn);
             EXPECT_EQ(variables.mikascount, 2);
         }},
        {"an absent manual EM rewrites its field from the variable, others keep their text",
         [](OrderedJson& r) {
             r.erase("manualEM");
             r.erase("manualatk");
         },
         [this] {
             // The variable and its field disagree on purpose. Afterwards the field shows 33,
             // taken from the variable, while the manualatk field still reads "typed".
             variables.manualEM = 33;
             panel.manualEMController.setText("12");
             panel.manualatkController.setText("typed");
         },
         [this] {
             EXPECT_EQ(variables.manualEM, 33);
             EXPECT_EQ(panel.manualEMController.text(), "33");
             EXPECT_EQ(panel.manualatkController.text(), "typed");
         }},
        {"aliases name catalog ids",
         [](OrderedJson& r) {
             r["character"] = "raiden";
             r["weapon"] = "amos";
         },
         {},
         [this] {
             // The alias is resolved before it is stored, so state and variables hold the catalog
             // id and the writer never sees the alias.
             EXPECT_EQ(gs.currentCharacter(), "10000052");
             EXPECT_EQ(variables.currentcharacter, "10000052");
             EXPECT_EQ(gs.weaponSelect(), "15502");
         }},
        {"absent character and weapon keep the build's own",
         [](OrderedJson& r) {
             r.erase("character");
             r["weapon"] = nullptr;
         },
         [this] {
             // Neither is the default, so keeping them cannot be confused with falling back to it.
             gs.setCurrentCharacter("10000052");
             gs.setWeaponSelect("13509");
         },
         [this] {
             EXPECT_EQ(gs.currentCharacter(), "10000052");
             EXPECT_EQ(variables.currentcharacter, "10000052");
             EXPECT_EQ(gs.weaponSelect(), "13509");
             EXPECT_TRUE(variables.engulfinglightning1On) << "the weapon switch still runs";
         }},
        {"the record's deepwood switch overrides the set switch",
         [](OrderedJson& r) {
             // The same set in both halves turns deepwood4On on, as the next case shows. The
             // record's false wins because its own member is stored after the set switch has run.
             r["artifactAselect"] = "deepwood";
             r["artifactBselect"] = "deepwood";
             r["deepwood4On"] = false;
         },
         {},
         [] { EXPECT_FALSE(variables.deepwood4On); }},
        {"without a deepwood member the set switch decides",
         [](OrderedJson& r) {
             r["artifactAselect"] = "deepwood";
             r["artifactBselect"] = "deepwood";
             // With the member gone nothing overwrites the switch's result.
             r.erase("deepwood4On");
         },
         {},
         [] { EXPECT_TRUE(variables.deepwood4On); }},
        {"the custom character switches to its theme 998",
         [](OrderedJson& r) { r["character"] = "diy"; },
         {},
         [this] { EXPECT_EQ(panel.themes, (std::vector<std::int64_t>{998})); }},
        {"the lowest and highest values each table holds",
         [](OrderedJson& r) {
             // One record holds the ends of many ranges at once. The refused cases further down
             // try values just past several of them, such as talent level 16 or enemy type 151.
             r["level"] = 1;
             r["normalatklv"] = 15;
             r["eskilllv"] = 1;
             r["Constellation"] = 6;
             r["weaponlv"] = 1;
             r["weaponref"] = 5;
             r["fstar"] = 4;
             r["flv"] = 1;
             r["enemylv"] = 1;
             r["enemytype"] = 150;
             r["enemydefinput"] = 100;
             r["bennetqlv"] = 15;
             r["kujoelv"] = 1;
             r["yunjinpartynum"] = 4;
             r["mikascount"] = 5;
             r["freedomswornref"] = 5;
             r["stat1CRpercentOn"] = true;
             // The limit itself is accepted; 46.9 is refused for the same attribute.
             r["stat1CRpercent"] = 46.8;  // twice the editor's maximum
             r["manualplungeatk"] = 0.0;
         },
         {},
         [this] {
             EXPECT_EQ(gs.level(), 1);
             EXPECT_EQ(gs.weaponLv(), 1);
             EXPECT_EQ(gs.getArtifactStar(ArtifactType::flower), 4);
             EXPECT_EQ(gs.enemyType(), 150);
             EXPECT_EQ(variables.bennetqlv, 15);
             EXPECT_EQ(variables.yunjinpartynum, 4);
             EXPECT_EQ(gs.getArtifactAttribute(ArtifactType::flower)
                           .getAttrValue(ArtifactAttr::crPercent),
                       46.8);
             EXPECT_EQ(variables.manualplungeatk, 0.0);
         }},
        {"members the record does not define are ignored, nested or not",
         [](OrderedJson& r) {
             r["junk"] = Json::parse(R"([[{"a":[1,{"b":null}]}],"x"])");
             // Keys are matched by exact case, so this is an unknown member whose wrong kind does
             // not matter, and level stays 80.
             r["Level"] = "eighty";
         },
         {},
         [this] { EXPECT_EQ(gs.level(), 80); }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restoreDefaultBuild();
        // The restore uses its own inputs and adds no theme, but the previous case did, and one
        // case compares the whole list.
        panel.themes.clear();
        // An empty std::function throws when called, so cases without preparation are skipped
        // here.
        if (c.before) c.before();
        // Built after the preparation, which is harmless because defaultRecord puts the variables
        // back as it found them.
        OrderedJson record = defaultRecord();
        c.edit(record);
        applyBuildRecord(Json(record), gs, variables, panel);
        c.check();
    }
}

TEST_F(BuildRecordTest, LogsTheRecordsBennettBaseAtkAndNothingElse) {
    OrderedJson record = defaultRecord();
    record.erase("bennetbasicatk");
    // A value that would be logged if the reader took it from the variable instead of the record.
    variables.bennetbasicatk = 777;
    applyBuildRecord(Json(record), gs, variables, panel);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(logLines[0].ends_with("[INFO]\tnull")) << "the record's value, not the variable";
    EXPECT_EQ(variables.bennetbasicatk, 777);
}

// ---------------------------------------------------------------------------------------------
// Refused records

// Everything a refused record must leave alone.
struct Snapshot {
    std::string record;
    std::vector<std::string> texts;
    std::string currentcharacter;
    bool amos1On;
    bool blizzard2On;
    bool anybuffOn;

    // Compares member by member, so a new member is included in the check without further work.
    bool operator==(const Snapshot&) const = default;
};

// Adds the checks for refusals: the reader must find every fault before its first change, so that
// a refused record leaves no trace.
class RefusedRecordTest : public BuildRecordTest {
  protected:
    // The values are listed in the order of Snapshot's members, which are filled by position.
    Snapshot snapshot() const {
        return {helper::exportdata(program::state(), variables).dump(),
                controllerTexts(panel, usual),
                variables.currentcharacter,
                variables.amos1On,
                variables.blizzard2On,
                variables.anybuffOn};
    }

    // Applies `record` and expects it refused at `member` with nothing changed.
    void expectRefused(const Json& record, const std::string& member) {
        // Taken anew for each record, so the build need not be the default one, only the same
        // before and after.
        const Snapshot before = snapshot();
        try {
            applyBuildRecord(record, gs, variables, panel);
            ADD_FAILURE() << "accepted; expected a fault at \"" << member << "\"";
        } catch (const BuildRecordError& error) {
            // The member is the key to correct; the full message must hold the reason and, in
            // quotes, that key.
            EXPECT_EQ(error.member(), member) << error.what();
            EXPECT_FALSE(error.reason().empty());
            EXPECT_NE(std::string(error.what()).find(error.reason()), std::string::npos);
            // A record refused as a whole has no member to name, so no quoted key is looked for.
            if (!member.empty()) {
                EXPECT_NE(std::string(error.what()).find("\"" + member + "\""), std::string::npos)
                    << error.what();
            }
        }
        EXPECT_EQ(snapshot(), before);
        // Without a counter notifications() is 0 whatever happens, so a test must call
        // countNotifications first for this line to mean anything.
        EXPECT_EQ(notifications(), 0);
        EXPECT_TRUE(panel.marks.empty());
        EXPECT_TRUE(panel.themes.empty());
        // A refusal comes before the line about the base ATK, which an accepted record logs.
        EXPECT_TRUE(logLines.empty());
    }
};

TEST_F(RefusedRecordTest, EveryFaultIsNamedAndChangesNothing) {
    struct Case {
        const char* key;
        std::optional<Json> value;  // nothing: the member is removed
        // In this table it equals the key each time: a fault is reported at the member that holds
        // it.
        const char* member;         // the member the error must name
    };
    // Nested deeply, to show that a value of a quite different shape is refused like any other
    // wrong kind.
    const Json junk = Json::parse(R"({"a":[1,{"b":[[null]]}]})");
    // The first group holds wrong kinds, where 80.0 is refused for level and the integer 100 for
    // manualnormalatk. The second holds right kinds out of range. The 64-bit extremes are there
    // because narrowing could change them: the largest unsigned value read as signed is -1.
    const Case cases[] = {
        // kinds
        {"level", Json(80.0), "level"},
        {"level", Json("80"), "level"},
        {"level", Json(nullptr), "level"},
        {"level", std::nullopt, "level"},
        {"level", junk, "level"},
        {"normalatklv", Json(true), "normalatklv"},
        {"eburstlv", Json(1.5), "eburstlv"},
        {"character", Json(10000037), "character"},
        {"weapon", Json::array({"15502"}), "weapon"},
        {"artifactAselect", Json(3), "artifactAselect"},
        {"artifactBselect", std::nullopt, "artifactBselect"},
        {"fstar", Json(5.0), "fstar"},
        {"artifact3mainstatcat", Json(2.0), "artifact3mainstatcat"},
        {"artifact3mainstatcat", Json(true), "artifact3mainstatcat"},
        {"artifact4mainstatcat", std::nullopt, "artifact4mainstatcat"},
        {"stat1CRpercent", Json("3"), "stat1CRpercent"},
        {"stat3EMOn", Json(1), "stat3EMOn"},
        {"stat5defOn", std::nullopt, "stat5defOn"},
        {"stat5def", Json(nullptr), "stat5def"},
        {"enemylv", Json(80.0), "enemylv"},
        {"enemytype", Json("1"), "enemytype"},
        {"vsetOn", Json(1), "vsetOn"},
        {"vsetOn", Json::array({Json::array({Json::array()})}), "vsetOn"},
        {"manualEMOn", Json("yes"), "manualEMOn"},
        {"bennetbasicatk", Json(500.0), "bennetbasicatk"},
        {"manualatk", Json(1.5), "manualatk"},
        {"manualnormalatk", Json(100), "manualnormalatk"},
        {"manualelementalburst", Json("500.0"), "manualelementalburst"},
        // values outside the catalogs and tables
        {"character", Json("Ganyu"), "character"},
        {"character", Json(""), "character"},
        {"weapon", Json("Amos"), "weapon"},
        {"artifactAselect", Json("nosuchset"), "artifactAselect"},
        {"level", Json(85), "level"},
        {"level", Json(0), "level"},
        {"level", Json(std::numeric_limits<std::uint64_t>::max()), "level"},
        {"level", Json(std::numeric_limits<std::int64_t>::min()), "level"},
        {"normalatklv", Json(16), "normalatklv"},
        {"eskilllv", Json(0), "eskilllv"},
        {"Constellation", Json(7), "Constellation"},
        {"Constellation", Json(-1), "Constellation"},
        {"weaponlv", Json(81), "weaponlv"},
        {"weaponlv", Json(95), "weaponlv"},
        {"weaponref", Json(0), "weaponref"},
        {"weaponref", Json(6), "weaponref"},
        {"pstar", Json(3), "pstar"},
        {"cstar", Json(6), "cstar"},
        {"glv", Json(5), "glv"},
        {"flv", Json(21), "flv"},
        {"artifact3mainstatcat", Json(0), "artifact3mainstatcat"},
        {"artifact3mainstatcat", Json(6), "artifact3mainstatcat"},
        {"artifact4mainstatcat", Json(13), "artifact4mainstatcat"},
        {"artifact5mainstatcat", Json("HP"), "artifact5mainstatcat"},
        {"stat2hp", Json(-5), "stat2hp"},
        {"stat4CDpercent", Json(-0.1), "stat4CDpercent"},
        {"enemylv", Json(0), "enemylv"},
        {"enemylv", Json(101), "enemylv"},
        {"enemytype", Json(0), "enemytype"},
        {"enemytype", Json(151), "enemytype"},
        {"enemydefinput", Json(-1), "enemydefinput"},
        {"enemydefinput", Json(101), "enemydefinput"},
        {"bennetqlv", Json(16), "bennetqlv"},
        {"kujoelv", Json(0), "kujoelv"},
        {"raidenelv", Json(16), "raidenelv"},
        {"gorouelv", Json(16), "gorouelv"},
        {"shenheelv", Json(0), "shenheelv"},
        {"shenheqlv", Json(16), "shenheqlv"},
        {"yunjinqlv", Json(16), "yunjinqlv"},
        {"monaqlv", Json(16), "monaqlv"},
        {"faruzanqlv", Json(0), "faruzanqlv"},
        {"yunjinpartynum", Json(5), "yunjinpartynum"},
        {"elegyfortheendref", Json(6), "elegyfortheendref"},
        {"freedomswornref", Json(0), "freedomswornref"},
        {"mikascount", Json(0), "mikascount"},
        {"bennetbasicatk", Json(10000), "bennetbasicatk"},
        {"kujobasicatk", Json(1000), "kujobasicatk"},
        {"baizhuhp", Json(-1), "baizhuhp"},
        {"faruzanbasicatk", Json(1000), "faruzanbasicatk"},
        {"manualatk", Json(-40), "manualatk"},
        {"manualbasicatk", Json(std::numeric_limits<std::int64_t>::max()), "manualbasicatk"},
        {"manualCRpercent", Json(100), "manualCRpercent"},
        {"manualresdebuff", Json(100), "manualresdebuff"},
        {"manualEM", Json(1000), "manualEM"},
        {"manualchargedatk", Json(-0.5), "manualchargedatk"},
        {"manualelementalburst", Json(1e308), "manualelementalburst"},
        {"manualplungeatk", Json(100000.0), "manualplungeatk"},
        {"stat1EM", Json(1e300), "stat1EM"},
        {"stat3CRpercent", Json(46.9), "stat3CRpercent"},
        {"stat5hp", Json(std::numeric_limits<std::uint64_t>::max()), "stat5hp"},
    };

    // A valid record other than the default build, so anything stored before the fault was found
    // would show in the snapshot.
    const OrderedJson base = changedRecord();
    // One counter serves all cases and has to stay at 0 through the last of them.
    countNotifications();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.value ? c.value->dump() : "absent"));
        // A copy for every case, so that each record has one fault and the named member is
        // unambiguous.
        OrderedJson record = base;
        if (c.value) {
            record[c.key] = *c.value;
        } else {
            // Leaves the key out altogether, which for a required member is a fault like a null
            // value.
            record.erase(c.key);
        }
        expectRefused(Json(record), c.member);
    }
}

TEST_F(RefusedRecordTest, TheFirstFaultInApplicationOrderIsNamed) {
    countNotifications();
    OrderedJson record = changedRecord();
    record["vsetOn"] = "on";
    record["stat5def"] = -1;
    // The third of three faults. The weapon is applied before the buffs and the pieces' sub-stats,
    // so this is the one named, whatever order they were assigned in.
    record["weaponlv"] = 3;
    expectRefused(Json(record), "weaponlv");
    // Added to the other three faults, it takes over as the first one, since the character is
    // applied before the weapon.
    record["character"] = "nobody";
    expectRefused(Json(record), "character");
    // The manual pairs are stored in the options panel's field order: HP % before Crit Rate %.
    record = changedRecord();
    // Both are reals where integers belong. The written record has manualCRpercent ahead of
    // manualhppercent, so naming the latter shows that the order of application decides and not
    // that of the record.
    record["manualCRpercent"] = 1.0;
    record["manualhppercent"] = 1.0;
    expectRefused(Json(record), "manualhppercent");
}

TEST_F(RefusedRecordTest, ALevelOffTheLevelRowsNamesTheLevelsThereAre) {
    // A level without its row would read all-zero base stats, so only the stops are taken.
    for (const auto& [key, value, reason] :
         {std::tuple<const char*, int, const char*>{
              "level", 85, "must be one of 1, 10, 20, 30, 40, 50, 60, 70, 80 or 90, found 85"},
          {"weaponlv", 83,
           "must be one of 1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85 "
           "or 90, found 83"}}) {
        SCOPED_TRACE(key);
        OrderedJson record = changedRecord();
        // Both values lie inside the range but between two rows. The tables differ: 85 is refused
        // for a character and is a valid weapon level.
        record[key] = value;
        try {
            applyBuildRecord(Json(record), gs, variables, panel);
            ADD_FAILURE() << "accepted";
        } catch (const BuildRecordError& error) {
            EXPECT_EQ(error.member(), key);
            // The whole reason is compared, because it lists the levels a user can choose from and
            // repeats the value found.
            EXPECT_EQ(error.reason(), reason);
        }
    }
}

TEST_F(RefusedRecordTest, ARecordThatIsNoObjectIsRefusedAsAWhole) {
    countNotifications();
    // All of these are valid JSON, so the fault is that the record is no object. The empty list
    // must not pass for an empty record.
    for (const char* text : {"[1,2]", R"("text")", "null", "42", "true", "[]"}) {
        SCOPED_TRACE(text);
        expectRefused(Json::parse(text), "");
    }
    // An empty object does count as a record and fails at its first required member. The character
    // comes earlier but may be absent, so level is named.
    expectRefused(Json::object(), "level");
}

TEST_F(RefusedRecordTest, TextThatIsNotJsonChangesNothing) {
    countNotifications();
    // The list below cuts this text in half and also takes off just the closing brace, and adds an
    // empty text, a lone brace, a number too large for a double and single quotes. All have to
    // give the same exception type.
    const std::string full = changedRecord().dump();
    const Snapshot before = snapshot();
    for (const std::string& text :
         {full.substr(0, full.size() / 2), full.substr(0, full.size() - 1), std::string(),
          std::string("{"), std::string(R"({"level":1e400})"), std::string("{'level':80}")}) {
        // Half a record is long, so only its start goes into the trace.
        SCOPED_TRACE(text.substr(0, 60));
        EXPECT_THROW(applyBuildRecordText(text, gs, variables, panel), BuildRecordFormatError);
    }
    // One comparison after the loop is enough, since a change made by any of the texts would still
    // show.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(notifications(), 0);
    EXPECT_TRUE(panel.marks.empty());
}

// ---------------------------------------------------------------------------------------------
// The level stops the reader accepts are those the data files have rows for.

std::vector<std::int64_t> levelsOfFiles(const std::string& folder) {
    // Stays empty and is returned as such when no file has rows.
    std::vector<std::int64_t> levels;
    // A set of whole row lists: files with the same levels in the same order fall together, so
    // more than one element means that files disagree.
    std::set<std::vector<std::int64_t>> distinct;
    // Takes every entry of the folder and parses it, so anything there that is not JSON ends the
    // test with an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        const Json record = Json::parse(in);
        std::vector<std::int64_t> rows;
        // A file without leveldata gives no rows and is left out below instead of counting as a
        // different list.
        for (const Json& row : record.value("leveldata", Json::array())) {
            // The files store the level as text, such as "80", hence the conversion before
            // comparing with the reader's numbers.
            rows.push_back(std::stoll(row.at("level").get<std::string>()));
        }
        if (!rows.empty()) distinct.insert(rows);
    }
    // Also fails when no file had rows, so an empty folder cannot pass unnoticed. The function
    // carries on after a failure and returns the first list.
    EXPECT_EQ(distinct.size(), 1u) << folder << ": every file has the same level rows";
    return distinct.empty() ? levels : *distinct.begin();
}

// Ties the reader's constants to the data: adding or removing a level row in the files without
// changing the constants fails here. It needs no fixture, because it reads the files directly.
TEST(BuildRecordLevels, AreTheLevelRowsOfTheDataFiles) {
    const std::string root = SULDANE_SOURCE_DIR;
    // The vectors are compared in order, so the constants have to be listed as the rows are.
    EXPECT_EQ(levelsOfFiles(root + "/assets/character"),
              std::vector<std::int64_t>(build_record::kCharacterLevels.begin(),
                                        build_record::kCharacterLevels.end()));
    EXPECT_EQ(levelsOfFiles(root + "/assets/weapon"),
              std::vector<std::int64_t>(build_record::kWeaponLevels.begin(),
                                        build_record::kWeaponLevels.end()));
}

}  // namespace
