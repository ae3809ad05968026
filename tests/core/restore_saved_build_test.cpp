// The start-up restore of the saved build, on a build of its own with the real calculation pass,
// and the start-up switches of the program's build.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/characters/character_manager.h"
#include "core/components/home/restore_saved_build.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "support/pass_fixture.h"

namespace {

using Json = nlohmann::json;

// The weapon-passive switches and stacks that follow the equipped weapon.
struct PassiveState {
    bool amos1On, amos2On, hunterOn, khajOn, engulfinglightning1On, primordialjadewingedspearOn;
    std::int64_t khajstack, thefirstgreatmagicstack;

    // Copies the switches by value, so that a snapshot taken before a restore stays as it was
    // while vars changes.
    static PassiveState of(const Variables& v) {
        return {v.amos1On,
                v.amos2On,
                v.hunterOn,
                v.khajOn,
                v.engulfinglightning1On,
                v.primordialjadewingedspearOn,
                v.khajstack,
                v.thefirstgreatmagicstack};
    }
    bool operator==(const PassiveState&) const = default;
};

class RestoreSavedBuild : public ::testing::Test {
  protected:
    // Leaves the fixture on a computed build with known inputs. The start-up switches run first,
    // for the default weapon, and the record is applied on top of them.
    void SetUp() override {
        test_support::usePackagedCatalogs();
        program::runStartUpSwitches(gs, vars);
        // A build that is not the default one, so that a half-applied record would show.
        Json start = helper::exportdata(gs, vars);
        // The record accepts this name, while the build afterwards reports the character as
        // 10000052, which the refusal test relies on.
        start["character"] = "raiden";
        start["weapon"] = "13509";
        start["level"] = 70;
        start["manualatk"] = 55;
        applyBuildRecord(start, gs, vars, inputs);
        // Reset last, because applying the start record may itself notify. From here on the count
        // belongs to the test alone.
        notifications = 0;
    }

    // A saved build of another character and weapon than the build's, for faults to be put in.
    Json savedRecord() const {
        // Starting from an export of the current build gives a record with all its members. Only
        // four are then changed, each to a value that differs from the build set up above.
        Json record = helper::exportdata(gs, vars);
        record["character"] = "10000046";
        record["weapon"] = "13501";
        record["level"] = 90;
        record["manualatk"] = 77;
        return record;
    }

    Variables vars;
    GlobalState gs{[this] {
        ++notifications;
        // The full calculation runs on a notification, so an unwanted one during a refused restore
        // could show in the totals as well as in the count.
        buildcalc::buildcalc(gs, vars);
    }};
    BuildInputs inputs;
    int notifications = 0;
};

TEST_F(RestoreSavedBuild, ARefusedSavedBuildChangesNothingAtAll) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
    };
    std::vector<Case> cases;
    // Puts a single fault into an otherwise acceptable record, so a refusal can only come from
    // that member. The other changed members would show if they had been applied before the fault
    // was found.
    const auto withMember = [this](const char* key, Json value) {
        Json record = savedRecord();
        record[key] = std::move(value);
        return record.dump();
    };
    cases.push_back({"level off the level stops", withMember("level", 85)});
    cases.push_back({"weapon level off the stops", withMember("weaponlv", 83)});
    cases.push_back({"unknown weapon", withMember("weapon", "nosuchweapon")});
    cases.push_back({"unknown character", withMember("character", "nobody")});
    cases.push_back({"bad kind", withMember("eskilllv", "8")});
    // A number, but a fractional one where the record holds an integer, so it is refused rather
    // than cut to 12.
    cases.push_back({"bad kind of a team buff", withMember("manualatk", 12.5)});
    Json missing = savedRecord();
    missing.erase("Constellation");
    cases.push_back({"missing member", missing.dump()});
    // The text breaks off after the colon and does not parse as JSON, so this case fails before
    // any member is looked at.
    cases.push_back({"not a build record", std::string("{\"character\":")});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = helper::exportdata(gs, vars).dump();
        const PassiveState passivesBefore = PassiveState::of(vars);
        // The text of an input field is kept apart from the value in vars, so it needs its own
        // check.
        const std::string atkText = inputs.manualatkController.text();
        const double totalAtk = vars.totalatk;

        const home::RestoreOutcome outcome = home::restoreSavedBuild(c.stored, gs, vars, inputs);

        EXPECT_EQ(outcome.kind, home::RestoreOutcome::Kind::failed);
        EXPECT_FALSE(outcome.problem.empty());
        EXPECT_EQ(gs.currentCharacter(), vars.currentcharacter);
        EXPECT_EQ(gs.currentCharacter(), "10000052");
        // Runs the weapon switches on a copy. If vars already matches the weapon worn, the run
        // changes nothing and both snapshots are equal.
        Variables switched = vars;
        buildcalc::weaponstatcontrol(gs.weaponSelect(), switched);
        EXPECT_EQ(PassiveState::of(vars), PassiveState::of(switched))
            << "the passive switches belong to the weapon worn";
        EXPECT_EQ(PassiveState::of(vars), passivesBefore);
        EXPECT_EQ(helper::exportdata(gs, vars).dump(), before);
        EXPECT_EQ(inputs.manualatkController.text(), atkText);
        EXPECT_EQ(vars.totalatk, totalAtk);
        // No notification means that no calculation was started, not even one that would give the
        // same totals.
        EXPECT_EQ(notifications, 0);
    }
}

TEST_F(RestoreSavedBuild, ASavedBuildBecomesTheBuildWithItsWeaponsPassive) {
    const home::RestoreOutcome outcome =
        home::restoreSavedBuild(savedRecord().dump(), gs, vars, inputs);

    ASSERT_EQ(outcome.kind, home::RestoreOutcome::Kind::restored) << outcome.problem;
    EXPECT_EQ(gs.currentCharacter(), "10000046");
    EXPECT_EQ(vars.currentcharacter, "10000046");
    EXPECT_EQ(gs.weaponSelect(), "13501");
    EXPECT_EQ(gs.level(), 90);
    // The value has to reach the input field too, or the field would go on showing the 55 of the
    // start record.
    EXPECT_EQ(inputs.manualatkController.text(), "77");
    EXPECT_FALSE(vars.engulfinglightning1On) << "the passive of the weapon taken off is off";
    EXPECT_EQ(Json(helper::exportdata(gs, vars)), savedRecord());
}

TEST_F(RestoreSavedBuild, NothingSavedKeepsTheBuild) {
    const std::string before = helper::exportdata(gs, vars).dump();
    // An absent value and the stored text 999 both count as nothing saved. The outcome is then
    // defaults and not failed, and the build is left alone.
    for (const std::optional<std::string>& stored :
         {std::optional<std::string>(), std::optional<std::string>("999")}) {
        EXPECT_EQ(home::restoreSavedBuild(stored, gs, vars, inputs).kind,
                  home::RestoreOutcome::Kind::defaults);
        EXPECT_EQ(helper::exportdata(gs, vars).dump(), before);
    }
}

TEST(StartUpSwitches, KeepThePassivesOfWeaponsNotWornOff) {
    Variables vars;
    // The switches start as fixed values that describe no build...
    EXPECT_TRUE(vars.hunterOn);
    EXPECT_TRUE(vars.khajOn);
    EXPECT_EQ(vars.thefirstgreatmagicstack, 1);
    // Turned off by hand, so that finding it on at the end can only be the work of the start-up
    // run.
    vars.blizzard2On = false;

    // ...until the start-up run sets them for the default build's own weapon (Amos' Bow).
    GlobalState gs([] {});
    program::runStartUpSwitches(gs, vars);
    EXPECT_FALSE(vars.hunterOn);
    EXPECT_FALSE(vars.khajOn);
    EXPECT_EQ(vars.thefirstgreatmagicstack, 0);
    EXPECT_TRUE(vars.amos1On);
    EXPECT_TRUE(vars.amos2On);
    EXPECT_TRUE(vars.blizzard2On) << "the sets are switched for the default build too";
}

TEST(RestoreSavedBuildAtStart, ARefusedSavedBuildStartsFromTheDefaultBuildComputedInItsTheme) {
    test_support::usePackagedCatalogs();
    Variables vars;
    GlobalState gs{[&] { buildcalc::buildcalc(gs, vars); }};
    program::runStartUpSwitches(gs, vars);
    BuildInputs inputs;
    std::vector<std::int64_t> themes;
    inputs.switchTheme = [&](std::int64_t number) { themes.push_back(number); };
    // Taken after the start-up switches and before the restore, as the state that a refused record
    // has to leave behind.
    const std::string defaults = helper::exportdata(gs, vars).dump();
    Json refused = helper::exportdata(gs, vars);
    refused["character"] = "10000032";
    // This level gets the record refused. The changed character comes along so that a partly
    // applied record would differ from the defaults.
    refused["eburstlv"] = 16;

    ASSERT_EQ(home::restoreSavedBuild(refused.dump(), gs, vars, inputs).kind,
              home::RestoreOutcome::Kind::failed);
    EXPECT_EQ(vars.totalatk, 0.0) << "nothing was computed yet";
    // The refused restore left the totals at 0, so this call has to bring about the first
    // calculation as well as the theme.
    home::startFromDefaultBuild(gs, inputs);

    EXPECT_EQ(helper::exportdata(gs, vars).dump(), defaults);
    EXPECT_GT(vars.totalatk, 0);
    EXPECT_GT(vars.totalCRpercent, 0);
    const CharacterPtr character = CharacterManager::getCharacter(gs.currentCharacter());
    EXPECT_TRUE(character->loaded);
    // Comparing the whole list also proves that the theme was switched exactly once, to the number
    // of the default character.
    EXPECT_EQ(themes, std::vector<std::int64_t>{character->order});
}

}  // namespace
