// The quick actions of the floating button: the entries per window width, Reset Buffs, and the
// artifact-score request's query and reply.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/components/quick_actions/artifact_score.h"
#include "core/components/quick_actions/quick_actions.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

using quick_actions::QuickAction;

// A build of its own that counts its calculation passes, with fresh variables.
struct ScoreBuild : ::testing::Test {
    // Declared before gs, whose callback increments it: members are initialised in order of
    // declaration, so the counter is already 0 when gs is built. The callback keeps the fixture's
    // address.
    int passes = 0;
    GlobalState gs{[this] { ++passes; }};
    Variables vars{};
};

// The value sent for `key`, or "(absent)".
std::string valueOf(const artifact_score::Query& query, const std::string& key) {
    // The first match wins. The query test below checks that no key occurs twice, so there is no
    // second value to miss.
    for (const auto& [k, v] : query) {
        if (k == key) return v;
    }
    return "(absent)";
}

// Finds a switch by its name in teamAndManualInputs() and returns a reference into `vars`, so
// callers can set it. An unknown name throws here, and a name whose field is not a bool makes
// std::get throw, so a wrong entry in kResetList fails the test either way.
bool& flag(Variables& vars, std::string_view name) {
    for (const VariableField& field : teamAndManualInputs()) {
        if (field.name == name) return vars.*std::get<bool Variables::*>(field.member);
    }
    throw std::logic_error("no flag " + std::string(name));
}

// The team-buff and manual-adjustment switches a build record carries, as players know them.
const std::vector<std::string> kResetList{"vsetOn",
                                          "pyro2On",
                                          "hydro2On",
                                          "tena4pOn",
                                          "nob4pOn",
                                          "cryo2On",
                                          "geo2On",
                                          "dendro2On",
                                          "dendro2p1On",
                                          "dendro2p2On",
                                          "deepwood4On",
                                          "zhonglieOn",
                                          "dragonslayerOn",
                                          "bennetqOn",
                                          "bennetc1On",
                                          "kujoeOn",
                                          "kazuhatOn",
                                          "allthingsareoftheearthOn",
                                          "superconductOn",
                                          "raideneOn",
                                          "goroue1On",
                                          "goroue3On",
                                          "goroutalentOn",
                                          "shenheepressOn",
                                          "shenheeholdOn",
                                          "shenheqOn",
                                          "yunjinqOn",
                                          "yunjinc2On",
                                          "monaqOn",
                                          "elegyfortheendbuffOn",
                                          "freedomswornbuffOn",
                                          "faruzanqOn",
                                          "mikasOn",
                                          "mikac6On",
                                          "faruzantalentOn",
                                          "faruzanc6On",
                                          "gorouc6On",
                                          "kujouc6On",
                                          "nahidaconstellation2On1",
                                          "nahidaconstellation2On2",
                                          "manualatkOn",
                                          "manualbasicatkOn",
                                          "manualatkpercentOn",
                                          "manualhppercentOn",
                                          "manualdefpercentOn",
                                          "manualCRpercentOn",
                                          "manualCDpercentOn",
                                          "manualERpercentOn",
                                          "manualEMOn",
                                          "manualDMGpercentOn",
                                          "manualresdebuffOn"};

}  // namespace

// Widths 1200 and 1199 sit on the two sides of the switch: 1200 still gets the short list, 1199 is
// the widest window with the panel shortcuts. The vectors are compared whole, so order and count
// matter as well as the entries.
TEST(QuickActionEntries, NarrowWindowsAddThePanelShortcutsBeforeTheImport) {
    const std::vector<QuickAction> wide{QuickAction::damageCard, QuickAction::resetBuffs,
                                        QuickAction::panelAnalysis, QuickAction::pasteBuild,
                                        QuickAction::importFromUid};
    const std::vector<QuickAction> narrow{QuickAction::damageCard,     QuickAction::resetBuffs,
                                          QuickAction::panelAnalysis,  QuickAction::pasteBuild,
                                          QuickAction::moreFunctions,  QuickAction::dmgPanel,
                                          QuickAction::optionsPanel,   QuickAction::basicPanel,
                                          QuickAction::characterStats, QuickAction::importFromUid};
    const struct {
        int width;
        // A reference to one of the two vectors above, which have to outlive the cases.
        const std::vector<QuickAction>& expected;
    } cases[] = {{1920, wide}, {1200, wide}, {1199, narrow}, {420, narrow}};
    for (const auto& c : cases) {
        std::vector<QuickAction> actions;
        for (const auto& entry : quick_actions::entriesFor(c.width))
            actions.push_back(entry.action);
        EXPECT_EQ(actions, c.expected) << c.width;
    }
    std::vector<std::string> labels;
    // The narrow list holds every entry of the wide one too, so this one width covers all the
    // labels.
    for (const auto& entry : quick_actions::entriesFor(1199)) labels.emplace_back(entry.labelKey);
    EXPECT_EQ(labels, (std::vector<std::string>{"Character Damage Card", "Reset Buffs",
                                                "Panel Analysis", "Paste Build", "More functions",
                                                "DMG Panel", "Options Panel", "Basic Panel",
                                                "Character Stats", "Import from uid"}));
}

TEST_F(ScoreBuild, ResetBuffsSwitchesOffExactlyTheRecordsTeamAndManualSwitches) {
    // With everything already off it still notifies once, so the calculation runs again.
    quick_actions::resetBuffs(gs, vars);
    // One pass even though no switch changed: the reset must not skip its notification when there
    // is nothing to switch off.
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(gs.buffUpdates(), 1);

    // Turns on each listed switch, so that one the reset misses is still on afterwards.
    for (const std::string& name : kResetList) flag(vars, name) = true;
    // Numbers that go with switches in the list. The reset turns the switches off but must leave
    // the values, so that turning one on again brings back what the player entered.
    vars.yunjinqlv = 11;
    vars.manualatk = 250;
    vars.xianglingc6On = true;  // the character's own chip: not carried by the team list
    // These two, like the one before them, are absent from kResetList and have to survive the
    // reset.
    vars.aggravateOn = true;
    vars.witch4On = true;
    gs.setLevel(90);
    // Drops whatever the setup above counted, so the next check sees the reset's own pass only.
    passes = 0;

    quick_actions::resetBuffs(gs, vars);
    // A single pass for the whole list, not one for each switch.
    EXPECT_EQ(passes, 1);
    std::set<std::string> stillOn;
    std::size_t switches = 0;
    for (const VariableField& field : teamAndManualInputs()) {
        // Gives null for the fields that are not bools, such as levels and amounts, so only
        // switches are counted.
        if (const auto* member = std::get_if<bool Variables::*>(&field.member)) {
            ++switches;
            // `member` points at a member pointer: the right-hand * fetches that pointer, then .*
            // reads the flag from `vars`.
            if (vars.**member) stillOn.insert(std::string(field.name));
        }
    }
    // Since flag() already threw for any name the table lacks, equal counts mean that the list and
    // the table hold the same switches. A new bool in teamAndManualInputs() fails here until
    // kResetList names it too.
    EXPECT_EQ(switches, kResetList.size());
    EXPECT_TRUE(stillOn.empty());
    EXPECT_FALSE(vars.allthingsareoftheearthOn);
    EXPECT_FALSE(vars.nahidaconstellation2On1);
    EXPECT_FALSE(vars.nahidaconstellation2On2);
    EXPECT_EQ(vars.yunjinqlv, 11);
    EXPECT_EQ(vars.manualatk, 250);
    EXPECT_TRUE(vars.xianglingc6On);
    EXPECT_TRUE(vars.aggravateOn);
    EXPECT_TRUE(vars.witch4On);
    EXPECT_EQ(gs.level(), 90);
}

TEST_F(ScoreBuild, TheQueryDescribesEachPieceInTheRecordsKeys) {
    const artifact_score::Query query = artifact_score::scoreQuery(gs, vars);
    // The character id, then five pieces of 23 entries: star, level and main attribute, followed
    // by ten sub-stats of two entries each. That is 1 + 5 x (3 + 20) = 116. This has to be an
    // ASSERT because the loop below indexes up to the last entry.
    ASSERT_EQ(query.size(), 116u);
    // Values of a fresh build, encoded in query order. The text runs past the flower's main
    // attribute into its first sub-stat, so it also fixes how a switch and a number are written.
    const std::string start =
        "cid=10000037&fstar=5&flv=20&artifact1mainstatcat=hp&stat1atkpercentOn=false&"
        "stat1atkpercent=0.0&";
    EXPECT_EQ(artifact_score::encodeQuery(query).substr(0, start.size()), start);
    std::set<std::string> keys;
    for (const auto& [key, value] : query) keys.insert(key);
    EXPECT_EQ(keys.size(), query.size()) << "every key once";

    // Each piece: star, level, main attribute, then ten switch-value pairs.
    const char letters[] = {'f', 'p', 's', 'g', 'c'};
    // The main attributes of a fresh GlobalState, in the same piece order as the letters. They are
    // values, spelled "atkPercent" and "crPercent", unlike the "atkpercent" and "CRpercent" in the
    // sub-stat keys.
    const char* mains[] = {"hp", "atk", "atkPercent", "cryoDmg", "crPercent"};
    // The order counts, since the checks below go by position.
    const char* subs[] = {"atkpercent", "hppercent", "defpercent", "CRpercent", "CDpercent",
                          "EM",         "ERpercent", "hp",         "atk",       "def"};
    for (int piece = 0; piece < 5; ++piece) {
        // Skips the character id and the pieces before this one. For the sands, piece 2, it is 1 +
        // 2 x 23 = 47: "sstar" at 47, the main attribute at 49, and "stat3EM" with k = 5 has its
        // switch at 60 and its value at 61.
        const std::size_t start = 1 + std::size_t(piece) * 23;
        const std::string n = std::to_string(piece + 1);
        EXPECT_EQ(query[start].first, std::string(1, letters[piece]) + "star");
        EXPECT_EQ(query[start + 1].first, std::string(1, letters[piece]) + "lv");
        EXPECT_EQ(query[start + 2], (std::pair<std::string, std::string>{
                                        "artifact" + n + "mainstatcat", mains[piece]}));
        // A piece without sub-stats sends "false" and "0.0" ten times.
        for (int k = 0; k < 10; ++k) {
            const std::string key = "stat" + n + subs[k];
            EXPECT_EQ(query[start + 3 + 2 * k],
                      (std::pair<std::string, std::string>{key + "On", "false"}));
            EXPECT_EQ(query[start + 4 + 2 * k], (std::pair<std::string, std::string>{key, "0.0"}));
        }
    }
}

TEST_F(ScoreBuild, ASubStatSendsItsValueOnlyWhileSwitchedOn) {
    // The sands case holds 42 but is switched off, so 0.0 goes out and the stored number stays
    // behind. The goblet case is on with a value of 0, so the switch must be sent as it is and not
    // worked out from the value. 21.0 shows that whole numbers keep their decimal.
    const struct {
        ArtifactType piece;
        ArtifactAttr attr;
        double value;
        bool on;
        const char* key;
        const char* sentOn;
        const char* sentValue;
    } cases[] = {
        {ArtifactType::flower, ArtifactAttr::crPercent, 5.8, true, "stat1CRpercent", "true", "5.8"},
        {ArtifactType::plume, ArtifactAttr::cdPercent, 21.0, true, "stat2CDpercent", "true",
         "21.0"},
        {ArtifactType::sands, ArtifactAttr::em, 42.0, false, "stat3EM", "false", "0.0"},
        {ArtifactType::goblet, ArtifactAttr::atk, 0.0, true, "stat4atk", "true", "0.0"},
        {ArtifactType::circlet, ArtifactAttr::erPercent, 11.7, true, "stat5ERpercent", "true",
         "11.7"},
    };
    // All five go into the same build before the one query, so a value that lands on another
    // piece's key shows up too.
    for (const auto& c : cases) {
        gs.setArtifactAttrValue(c.piece, c.attr, c.value);
        gs.setArtifactAttrOn(c.piece, c.attr, c.on);
    }
    // Different from the star 5 and level 20 a fresh flower sends, so a default sent in their
    // place would be noticed.
    gs.setArtifactStar(ArtifactType::goblet, 4);
    gs.setArtifactLevel(ArtifactType::goblet, 16);
    // An id that is not a number has to reach the query unchanged.
    vars.currentcharacter = "diy";
    const artifact_score::Query query = artifact_score::scoreQuery(gs, vars);
    for (const auto& c : cases) {
        EXPECT_EQ(valueOf(query, std::string(c.key) + "On"), c.sentOn) << c.key;
        EXPECT_EQ(valueOf(query, c.key), c.sentValue) << c.key;
    }
    EXPECT_EQ(valueOf(query, "cid"), "diy");
    EXPECT_EQ(valueOf(query, "gstar"), "4");
    EXPECT_EQ(valueOf(query, "glv"), "16");
}

TEST(ArtifactScoreReply, AGoodReplyGivesWholePointsAndTheGrade) {
    // The reply mixes whole and fractional numbers and carries an unknown key, none of which may
    // make it fail.
    const artifact_score::ScoreOutcome outcome = artifact_score::readScoreReply(
        200,
        R"({"allpt": 123.5, "stat1pt": 20, "stat2pt": 2.5, "stat3pt": 31.45, "stat4pt": 0.4,
            "stat5pt": 69.5, "result": "B", "extra": [1]})");
    // The message is built only when the check fails, which is the only time there is a failure to
    // dereference.
    ASSERT_TRUE(outcome.ok()) << request_failure::logText(*outcome.failure);
    // Halves go away from zero: 2.5 is 3, not the even 2.
    EXPECT_EQ(outcome.points, (std::array<std::string, 6>{"124", "20", "3", "31", "0", "70"}));
    EXPECT_EQ(outcome.grade, "B");

    Variables vars{};
    // Spreads the array over the named fields: entry 0 goes to rankallpt and entries 1 to 5 to the
    // pieces.
    artifact_score::storeScore(outcome, vars);
    EXPECT_EQ(vars.rankallpt, "124");
    EXPECT_EQ(vars.rankstat1pt, "20");
    EXPECT_EQ(vars.rankstat5pt, "70");
    EXPECT_EQ(vars.rankresult, "B");
}

TEST(ArtifactScoreReply, EveryFailureGivesZeroPointsDashAndItsReason) {
    using request_failure::Reason;
    // The cases follow a reply through its stages: no status at all, a status other than 200, a
    // body that is not JSON, JSON that is not an object, and an object with a field missing or of
    // the wrong kind. The 404 has a readable JSON body, yet it is the status that gets reported.
    // "124" in quotes does not count as a number, nor 5 as a text.
    const struct {
        int status;
        const char* body;
        // What the connection reported when no reply came; empty when the service answered.
        const char* transport;
        // Tells the two cases with status 0 apart: a timeout or some other missing reply. Both
        // keep the transport's words in the log text.
        bool timedOut;
        Reason reason;
        const char* log;  // the failure as the log tells it
    } cases[] = {
        {404, R"({"error": "Not Found"})", "", false, Reason::answered, "the service answered 404"},
        {0, "", "no reply within 300 ms", true, Reason::timedOut,
         "no reply came in time (no reply within 300 ms)"},
        {0, "", "Connection refused", false, Reason::noReply, "no reply came (Connection refused)"},
        {200, R"({"data": {"attributes": {"version": "3.)", "", false, Reason::unreadable,
         "the reply could not be read (the reply is not JSON)"},
        {200, "[1, 2]", "", false, Reason::unreadable,
         "the reply could not be read (the reply is not a JSON object)"},
        {200,
         R"({"allpt": 1, "stat1pt": 1, "stat2pt": 1, "stat4pt": 1, "stat5pt": 1,
             "result": "D"})",
         "", false, Reason::unreadable,
         "the reply could not be read (the reply has no number \"stat3pt\")"},
        {200,
         R"({"allpt": "124", "stat1pt": 1, "stat2pt": 1, "stat3pt": 1, "stat4pt": 1,
             "stat5pt": 1, "result": "D"})",
         "", false, Reason::unreadable,
         "the reply could not be read (the reply has no number \"allpt\")"},
        {200,
         R"({"allpt": 1, "stat1pt": 1, "stat2pt": 1, "stat3pt": 1, "stat4pt": 1,
             "stat5pt": 1, "result": 5})",
         "", false, Reason::unreadable,
         "the reply could not be read (the reply has no text \"result\")"},
    };
    for (const auto& c : cases) {
        // A earlier success must not leave its piece points beside the failure's dash.
        Variables vars{};
        // Fills every score field with real values first, so the empty texts checked below can
        // only come from the failure being stored.
        artifact_score::storeScore(
            artifact_score::readScoreReply(
                200, R"({"allpt": 90, "stat1pt": 18, "stat2pt": 18, "stat3pt": 18,
                         "stat4pt": 18, "stat5pt": 18, "result": "C"})"),
            vars);
        const artifact_score::ScoreOutcome outcome =
            artifact_score::readScoreReply(c.status, c.body, c.transport, c.timedOut);
        // Stops the test before the lines below dereference a failure that is not there.
        ASSERT_FALSE(outcome.ok()) << c.body;
        EXPECT_EQ(outcome.failure->reason, c.reason) << c.body;
        EXPECT_EQ(request_failure::logText(*outcome.failure), c.log) << c.body;
        artifact_score::storeScore(outcome, vars);
        EXPECT_EQ(vars.rankresult, "-") << c.body;
        // Pointers to the total and the five pieces let one loop check them all. After a failure
        // each must be empty, and only the grade shows the dash.
        for (const std::string* text : {&vars.rankallpt, &vars.rankstat1pt, &vars.rankstat2pt,
                                        &vars.rankstat3pt, &vars.rankstat4pt, &vars.rankstat5pt}) {
            EXPECT_EQ(*text, "") << c.body << ": an unknown score is no 0";
        }
    }
}
