/*
 * Checks the models behind the side panel and the footer: which panel entries appear and in what
 * order, how characters are listed, loaded and switched, and how a build is shared, saved in a
 * capped list and pasted back from text. Tests that need characters run on CatalogFixture, which
 * loads the packaged catalogs and resets shared state; the others pass plain values in and compare
 * the result. Switching and pasting write to the process-wide GlobalState as well as to
 * `variables`, so those tests look at both and put back what they change.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/characters/character_manager.h"
#include "core/components/footer/footer_model.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"
#include "support/pass_fixture.h"

namespace {

using side_panel::EntryKind;

// program::state() and `variables` outlive a single test, so the character, the weapon and the
// variables are reset here. A test that changes something else, such as the level, has to restore
// it itself.
class CatalogFixture : public ::testing::Test {
  protected:
    // The assertion is fatal: when a catalog fails to load, gtest skips the test body, so no test
    // goes on to look up characters in a broken list.
    void SetUp() override {
        test_support::usePackagedCatalogs();
        ASSERT_FALSE(CharacterManager::initError().has_value());
        variables = Variables{};
    }
    void TearDown() override {
        // The switching test ends with the custom character selected. It also searches for a
        // character whose default weapon differs from the equipped one, so both ids are set back
        // to fixed values that the next test can rely on.
        GlobalState& gs = program::state();
        gs.setCurrentCharacter("10000037");
        gs.setWeaponSelect("15502");
        variables = Variables{};
    }
};

}  // namespace

TEST(SidePanelEntries, OrderFollowsHeadlineVideosTranslationAndPlatform) {
    const std::vector<EntryKind> tail{EntryKind::panelDojo,         EntryKind::toolbox,
                                      EntryKind::charactersHeading, EntryKind::characters,
                                      EntryKind::languagesHeading,  EntryKind::languages,
                                      EntryKind::settingsHeading,   EntryKind::otherApp};
    // `head` is taken by value, so each case extends its own copy: the shared tail goes behind it
    // and the closing entries behind that.
    auto with = [&](std::vector<EntryKind> head, std::vector<EntryKind> end) {
        head.insert(head.end(), tail.begin(), tail.end());
        head.insert(head.end(), end.begin(), end.end());
        return head;
    };
    struct Case {
        side_panel::EntryInputs in;
        std::vector<EntryKind> expected;
    };
    // A headline moves notifications from the end to right after the portrait. The recommended
    // video appears for the kVideosTranslation text, and the platform flag puts two more entries
    // before the closing notifications.
    const std::vector<Case> cases{
        {{"", "Recommended Video", false},
         with({EntryKind::portrait, EntryKind::officialWebsite}, {EntryKind::notifications})},
        {{"Server down", "Recommended Video", false},
         with({EntryKind::portrait, EntryKind::notifications, EntryKind::officialWebsite}, {})},
        {{"", side_panel::kVideosTranslation, false},
         with({EntryKind::portrait, EntryKind::officialWebsite, EntryKind::recommendedVideo},
              {EntryKind::notifications})},
        // The key itself, or a near miss, is not the videos translation.
        {{"", "推荐视频", false},
         with({EntryKind::portrait, EntryKind::officialWebsite}, {EntryKind::notifications})},
        {{"", "Recommended Video", true},
         with({EntryKind::portrait, EntryKind::officialWebsite},
              {EntryKind::appIcon, EntryKind::setupWidget, EntryKind::notifications})},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(side_panel::entries(cases[i].in), cases[i].expected) << "case " << i;
    }
}

TEST_F(CatalogFixture, CharacterListHidesUnreleasedOnesOutsideTheirModeAndEnablesLoadedOnes) {
    // The packaged catalog marks no supported character unreleased, so two are marked here.
    const CharacterMap catalog = CharacterManager::getSortedCharacters();
    CharacterMap sorted;
    std::vector<std::string> spoilers;
    for (const auto& [id, c] : catalog) {
        // The map holds shared pointers, so each character is copied before it is marked; setting
        // `spoiler` through the original would change the catalog's own object.
        auto copy = std::make_shared<Character>(*c);
        if (id != "diy" && spoilers.size() < 2) {
            copy->spoiler = true;
            spoilers.push_back(id);
        }
        sorted.insertOrAssign(id, copy);
    }
    // The size comparison below subtracts this count. With nothing marked, the normal and the full
    // list would have the same length and the filter would go unproved.
    ASSERT_EQ(spoilers.size(), 2u);

    const auto normal = side_panel::characterEntries(sorted, false, "en");
    const auto all = side_panel::characterEntries(sorted, true, "en");
    EXPECT_EQ(all.size(), sorted.size());
    EXPECT_EQ(normal.size(), sorted.size() - spoilers.size());
    for (const auto& row : normal) {
        EXPECT_FALSE(sorted.find(row.id)->get()->spoiler) << row.id;
    }
    // Catalog order is kept, the custom character last.
    EXPECT_EQ(all.back().id, "diy");
    EXPECT_TRUE(all.back().enabled);
    for (const auto& row : all) {
        const auto& c = *sorted.find(row.id);
        EXPECT_EQ(row.enabled, c->loaded) << row.id;
    }
    // Names follow the language; an unknown code gives an empty name.
    const auto zh = side_panel::characterEntries(sorted, false, "zh");
    const auto fr = side_panel::characterEntries(sorted, false, "fr");
    EXPECT_EQ(zh.front().name, sorted.find(zh.front().id)->get()->getName("zh"));
    EXPECT_NE(zh.front().name, normal.front().name);
    EXPECT_EQ(fr.front().name, "");
}

TEST_F(CatalogFixture, UnloadedIdsAreTheSupportedUnloadedOnesAndShrinkAsRecordsLoad) {
    const CharacterMap sorted = CharacterManager::getSortedCharacters();
    const auto ids = side_panel::unloadedIds(sorted);
    ASSERT_FALSE(ids.empty());
    for (const auto& id : ids) EXPECT_NE(id, "diy");
    for (const auto& id : ids) EXPECT_FALSE(sorted.find(id)->get()->loaded) << id;
    // Loading works on the catalog's own character, so a freshly fetched list has to report one id
    // fewer, while `ids` keeps the count from before.
    CharacterManager::loadFromRemote(*sorted.find(ids.front()));
    const auto after = side_panel::unloadedIds(CharacterManager::getSortedCharacters());
    EXPECT_EQ(after.size(), ids.size() - 1);
}

TEST_F(CatalogFixture, SwitchingCharacterSetsCharacterDefaultWeaponAndThenTheTheme) {
    GlobalState& gs = program::state();
    const CharacterMap sorted = CharacterManager::getSortedCharacters();
    // A character other than the default whose default weapon differs from the equipped one.
    std::string id;
    // If the default weapon were already equipped, the test would pass even when the switch left
    // the weapon alone, so such characters are passed over.
    for (const auto& [key, c] : sorted) {
        if (key != "10000037" && key != "diy" && !c->defaultWeaponId.empty() &&
            c->defaultWeaponId != gs.weaponSelect()) {
            id = key;
            break;
        }
    }
    ASSERT_FALSE(id.empty());
    const CharacterPtr loaded = CharacterManager::loadFromRemote(*sorted.find(id));

    std::vector<std::string> seenAtTheme;
    // The callback records the state at the moment it is called. If the theme came before the
    // character, the weapon or the variables were set, the old ids would show up in this snapshot.
    side_panel::switchCharacter(id, gs, variables, [&](std::int64_t order) {
        seenAtTheme = {std::to_string(order), gs.currentCharacter(), gs.weaponSelect(),
                       variables.currentcharacter};
    });
    EXPECT_EQ(seenAtTheme, (std::vector<std::string>{std::to_string(loaded->order), id,
                                                     loaded->defaultWeaponId, id}));

    // The custom character keeps the weapon.
    const std::string weapon = gs.weaponSelect();
    // Starts at -1 so that a callback that never ran cannot be mistaken for one that passed on the
    // order 998.
    std::int64_t themed = -1;
    side_panel::switchCharacter("diy", gs, variables, [&](std::int64_t order) { themed = order; });
    EXPECT_EQ(gs.currentCharacter(), "diy");
    EXPECT_EQ(variables.currentcharacter, "diy");
    EXPECT_EQ(gs.weaponSelect(), weapon);
    EXPECT_EQ(themed, 998);

    // An unknown id changes nothing.
    EXPECT_THROW(side_panel::switchCharacter("nobody", gs, variables, {}), UnknownCharacterError);
    // Still the custom character from the switch before, so the refused id was not written ahead
    // of the exception.
    EXPECT_EQ(gs.currentCharacter(), "diy");
}

TEST(FooterShare, BodyCarriesTheRecordAsTextInsideTheJson) {
    // ordered_json keeps insertion order, which allows the body to be compared as exact text. The
    // rate has to stay "5.0" and not shrink to "5".
    nlohmann::ordered_json record;
    record["character"] = "10000037";
    record["lv"] = 80;
    record["stat1CRpercent"] = 3.9;
    record["rate"] = 5.0;
    const std::string body = footer::shareRequestBody("10000037", record);
    EXPECT_EQ(body, R"({"data":{"character":"10000037","buildinfo":"{\"character\":\"10000037\",)"
                    R"(\"lv\":80,\"stat1CRpercent\":3.9,\"rate\":5.0}"}})");
    // The record is a JSON text inside a JSON string, so it takes two parses to get it back.
    const auto decoded = nlohmann::ordered_json::parse(body);
    EXPECT_EQ(nlohmann::ordered_json::parse(decoded["data"]["buildinfo"].get<std::string>()),
              record);
}

TEST(FooterShare, ReplyIdIsAStringOrIntegerElseAFailure) {
    struct Case {
        const char* body;
        std::optional<std::string> id;
    };
    // Integers turn into their decimal text, so 42 gives "42" and -3 gives "-3". A fraction, a
    // boolean, null, an empty string or an object gives no id, and neither does a body whose
    // `data` is missing or is no object.
    const std::vector<Case> cases{
        {R"({"data":{"id":42,"attributes":{}}})", "42"},
        {R"({"data":{"id":"abc-7"}})", "abc-7"},
        {R"({"data":{"id":-3}})", "-3"},
        {R"({"data":{"id":4.5}})", std::nullopt},
        {R"({"data":{"id":true}})", std::nullopt},
        {R"({"data":{"id":null}})", std::nullopt},
        {R"({"data":{"id":""}})", std::nullopt},
        {R"({"data":{"id":{"n":1}}})", std::nullopt},
        {R"({"data":{}})", std::nullopt},
        {R"({"data":[1]})", std::nullopt},
        {R"({})", std::nullopt},
        {R"([1,2])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto reply = footer::parseShareReply(c.body);
        EXPECT_EQ(reply.id, c.id) << c.body;
        // Exactly one of the two is filled in: an id without an error, or an error without an id.
        EXPECT_EQ(reply.error.empty(), c.id.has_value()) << c.body;
    }
}

TEST(FooterShare, LinkIsThePrefixAndThePercentEncodedId) {
    // Letters, digits and the marks - _ . ~ stay as they are, other bytes become %XX. That keeps &
    // and # part of the id, and é turns into its two UTF-8 bytes, C3 and A9.
    const std::string prefix = "https://site.example/build.html?id=";
    EXPECT_EQ(footer::shareLink(prefix, "42"), prefix + "42");
    EXPECT_EQ(footer::shareLink(prefix, "a-b_c.d~e"), prefix + "a-b_c.d~e");
    EXPECT_EQ(footer::shareLink(prefix, "1&admin=1#x"), prefix + "1%26admin%3D1%23x");
    EXPECT_EQ(footer::shareLink(prefix, "a b/é"), prefix + "a%20b%2F%C3%A9");
}

TEST(FooterSave, ListGrowsToTheCapPlusOneThenReplacesTheSecondOldest) {
    using footer::appendSavedBuild;
    EXPECT_EQ(appendSavedBuild({}, "r"), std::vector<std::string>{"r"});

    std::vector<std::string> hundred;
    for (int i = 0; i < 100; ++i) hundred.push_back("b" + std::to_string(i));
    auto full = appendSavedBuild(hundred, "new1");
    ASSERT_EQ(full.size(), 101u);
    EXPECT_EQ(full.front(), "b0");
    EXPECT_EQ(full[1], "b1");
    EXPECT_EQ(full.back(), "new1");

    // At 101 entries the one at index 1 makes room: b0 stays in front, b1 goes, and the rest moves
    // down one place, so new1 slides from index 100 to 99 and new2 takes 100.
    auto again = appendSavedBuild(full, "new2");
    ASSERT_EQ(again.size(), 101u);
    EXPECT_EQ(again.front(), "b0");
    EXPECT_EQ(again[1], "b2");
    EXPECT_EQ(again[99], "new1");
    EXPECT_EQ(again.back(), "new2");
}

TEST_F(CatalogFixture, PasteHandlesNoTextTheHiddenCodeRecordsAndJunk) {
    GlobalState& gs = program::state();
    BuildInputs inputs;

    EXPECT_EQ(footer::paste(std::nullopt, gs, variables, inputs).result,
              footer::PasteResult::nothing);
    // An empty text is no text to paste, not a text that is no build record.
    EXPECT_EQ(footer::paste(std::string(), gs, variables, inputs).result,
              footer::PasteResult::nothing);
    EXPECT_EQ(footer::pasteRecord(std::string(), gs, variables, inputs).result,
              footer::PasteResult::nothing);

    // The whole exported build as text. Comparing it again after each refused paste shows that
    // nothing was applied halfway.
    const auto before = helper::exportdata(gs, variables).dump();
    EXPECT_EQ(footer::paste(std::string("qjx"), gs, variables, inputs).result,
              footer::PasteResult::hiddenMode);
    // The hidden mode is no part of the exported record, so the export stays the same while this
    // flag turns on. It is cleared below so that the near miss can show that it stays off.
    EXPECT_TRUE(variables.spoilermode);
    EXPECT_EQ(helper::exportdata(gs, variables).dump(), before);
    variables.spoilermode = false;
    // Only the exact code counts.
    EXPECT_EQ(footer::paste(std::string("qjx "), gs, variables, inputs).result,
              footer::PasteResult::error);
    EXPECT_FALSE(variables.spoilermode);

    // Text that is no JSON, or JSON that is no object, is no build record to the player; a
    // record the reader refuses names its field, and the reader's own account is kept for the log.
    const struct {
        const char* junk;
        const char* sentence;
        const char* field;   // the field's pieces joined, keys as they are
        const char* detail;  // the start of the reader's account
    } cases[] = {
        {"hello world", footer::kNotARecordText, "", ""},
        {"{\"lv\":", footer::kNotARecordText, "", ""},
        {"[1,2]", footer::kNotARecordText, "",
         "build record: must be a JSON object, found an array"},
        {"{\"level\":\"high\"}", footer::kRecordFieldNotOffered, "Character level",
         "build record member \"level\": must be an integer"},
    };
    for (const auto& c : cases) {
        const auto outcome = footer::paste(std::string(c.junk), gs, variables, inputs);
        EXPECT_EQ(outcome.result, footer::PasteResult::error) << c.junk;
        EXPECT_EQ(outcome.refusal.sentence, c.sentence) << c.junk;
        EXPECT_EQ(row_values::labelString(outcome.refusal.field), c.field) << c.junk;
        // Only the start of the account is compared. An empty expectation would match any text, so
        // the next line also demands that both are empty or both are filled.
        EXPECT_EQ(outcome.detail.substr(0, std::string(c.detail).size()), c.detail) << c.junk;
        EXPECT_EQ(outcome.detail.empty(), std::string(c.detail).empty()) << c.junk;
        EXPECT_EQ(helper::exportdata(gs, variables).dump(), before) << c.junk;
    }

    // Starting from the program's own export keeps the other members acceptable to the reader, so
    // the changed level is the only difference.
    auto record = helper::exportdata(gs, variables);
    record["level"] = 60;
    const std::string text = record.dump();
    EXPECT_EQ(footer::paste(text, gs, variables, inputs).result, footer::PasteResult::applied);
    EXPECT_EQ(gs.level(), 60);
    // TearDown does not touch the level, so it is set back by hand.
    gs.setLevel(80);
}
