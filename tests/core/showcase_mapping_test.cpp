// Import of a player's showcase: UID check, the cards of a reply, the build changes of one
// showcase character and their application to the program's build. The replies are the fixture
// files under tests/fixtures/showcase, shaped like the service's own replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/characters/character_manager.h"
#include "core/components/home/restore_saved_build.h"
#include "core/components/import/showcase_mapping.h"
#include "core/formula/helper.h"
#include "core/game/artifact.h"
#include "core/l10n/translations.h"
#include "core/logging.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"
#include "support/language_files.h"
#include "support/pass_fixture.h"

namespace {

using showcase::BuildChanges;
using showcase::Reply;
using showcase::ShowcaseFormatError;
using showcase::Talent;
using showcase::TalentLevels;
using showcase::TalentRaise;
using A = ArtifactAttr;
using T = ArtifactType;

constexpr const char* kTwoCharacters = "two_characters.json";  // Ganyu, Hu Tao
// Traveller, Lisa (unsupported), an unknown avatar, Lyney (unknown weapon), Kamisato Ayaka,
// the other traveller.
constexpr const char* kMixedRoster = "mixed_roster.json";

Reply loadReply(const std::string& name) {
    std::ifstream file(std::string(SULDANE_SOURCE_DIR) + "/tests/fixtures/showcase/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return showcase::parseReply(text.str());
}

// The reply with the member at `pointer` replaced by `value`, or erased when there is none.
Reply changed(Reply reply, const std::string& pointer, const std::optional<Reply>& value) {
    const Reply::json_pointer at(pointer);
    if (value) {
        reply[at] = *value;
    } else {
        Reply& parent = reply.at(at.parent_pointer());
        if (parent.is_array()) {
            parent.erase(std::stoul(at.back()));
        } else {
            parent.erase(at.back());
        }
    }
    return reply;
}

BuildChanges changesOf(const Reply& reply, std::size_t position) {
    showcase::ShowcaseImport mapped = showcase::mapEntry(reply, position);
    if (!mapped.changes) throw std::logic_error("entry " + std::to_string(position) + " skipped");
    return *mapped.changes;
}

bool equalTalents(const TalentLevels& a, const TalentLevels& b) {
    return a.natk == b.natk && a.eskill == b.eskill && a.eburst == b.eburst;
}

std::string talentText(const TalentLevels& t) {
    return std::to_string(t.natk) + "/" + std::to_string(t.eskill) + "/" + std::to_string(t.eburst);
}

// The notes as a player of `code` reads them.
std::vector<std::string> shownNotes(const std::vector<showcase::ImportNote>& notes,
                                    const std::string& code = "en") {
    const l10n::TranslationTable table = test_support::translationTable(code);
    std::vector<std::string> shown;
    for (const showcase::ImportNote& note : notes) {
        shown.push_back(showcase::noteText(note, [&](const std::string& key) {
            const std::string* text = table.find(key);
            return text ? *text : "<missing " + key + ">";
        }));
    }
    return shown;
}

bool mentions(const std::vector<showcase::ImportNote>& notes, const std::string& text) {
    for (const std::string& note : shownNotes(notes)) {
        if (note.find(text) != std::string::npos) return true;
    }
    return false;
}

// The values of the build that an import may change, to tell which of them a notification
// changed.
struct BuildSnapshot {
    std::string character;
    std::int64_t level, cons, natk, eskill, eburst;
    std::string weapon;
    std::int64_t weaponLv, weaponRef;
    std::string setA, setB;
    struct Piece {
        ArtifactAttr main;
        int star, level;
        ArtifactAttrMap<bool> on;
        ArtifactAttrMap<double> value;
        bool operator==(const Piece&) const = default;
    };
    std::array<Piece, 5> pieces;

    static BuildSnapshot of(const GlobalState& gs) {
        BuildSnapshot s{gs.currentCharacter(), gs.level(),        gs.cons(),         gs.natkLv(),
                        gs.eskillLv(),         gs.eburstLv(),     gs.weaponSelect(), gs.weaponLv(),
                        gs.weaponRef(),        gs.artifactSetA(), gs.artifactSetB(), {}};
        for (T type : allArtifactTypes()) {
            const ArtifactAttribute& p = gs.getArtifactAttribute(type);
            s.pieces[static_cast<std::size_t>(type)] = {p.mainAttr, p.star, p.level, p.attrOn,
                                                        p.attrValue};
        }
        return s;
    }

    // Names of the values that differ from `before`, in a fixed order.
    std::vector<std::string> changesSince(const BuildSnapshot& before) const {
        std::vector<std::string> names;
        const auto note = [&](bool differs, const char* name) {
            if (differs) names.push_back(name);
        };
        note(character != before.character, "character");
        note(level != before.level, "level");
        note(cons != before.cons, "cons");
        note(natk != before.natk, "natk");
        note(eskill != before.eskill, "eskill");
        note(eburst != before.eburst, "eburst");
        note(weapon != before.weapon, "weapon");
        note(weaponLv != before.weaponLv, "weaponLv");
        note(weaponRef != before.weaponRef, "weaponRef");
        for (T type : allArtifactTypes()) {
            const std::size_t i = static_cast<std::size_t>(type);
            note(!(pieces[i] == before.pieces[i]), info(type).name.data());
        }
        note(setA != before.setA, "setA");
        note(setB != before.setB, "setB");
        return names;
    }
    bool operator==(const BuildSnapshot&) const = default;
};

// Puts the program's build back to the default build with the switches its creation set, so
// tests that share the process find it as they expect.
void restoreDefaultBuild() {
    GlobalState& gs = program::state();
    constexpr std::array<A, 5> kMains{A::hp, A::atk, A::atkPercent, A::cryoDmg, A::crPercent};
    for (T type : allArtifactTypes()) {
        gs.getArtifactAttribute(type) = ArtifactAttribute(kMains[static_cast<std::size_t>(type)]);
    }
    variables = Variables{};
    buildcalc::weaponstatcontrol("15502", variables);
    helper::artifactstatcontrol("A", "blizzard", variables);
    helper::artifactstatcontrol("B", "blizzard", variables);
    gs.setCurrentCharacter("10000037");
    gs.setLevel(80);
    gs.setNatkLv(8);
    gs.setEskillLv(8);
    gs.setEburstLv(8);
    gs.setCons(0);
    gs.setWeaponSelect("15502");
    gs.setWeaponLv(80);
    gs.setWeaponRef(1);
    gs.setArtifactSetA("blizzard");
    gs.setArtifactSetB("blizzard");
}

// Catalogs from the repository, the program's build at its default, the log collected instead
// of printed; every test leaves the default build behind.
class ShowcaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        logging::logger().setOutput(
            [this](const std::string& line) { log.push_back(line.substr(line.rfind('\t') + 1)); });
        test_support::usePackagedCatalogs();
        ASSERT_FALSE(CharacterManager::initError().has_value());
        ASSERT_FALSE(WeaponManager::initError().has_value());
        restoreDefaultBuild();
        log.clear();
    }

    void TearDown() override {
        if (listener_) program::state().removeListener(*listener_);
        restoreDefaultBuild();
        variables = Variables{};
        logging::logger().setOutput([](const std::string& line) { std::puts(line.c_str()); });
    }

    // Records, for every notification of the program's build, which values it changed.
    void recordChanges() {
        GlobalState& gs = program::state();
        last_ = BuildSnapshot::of(gs);
        listener_ = gs.addListener([this, &gs] {
            ++notifications;
            const BuildSnapshot now = BuildSnapshot::of(gs);
            for (const std::string& name : now.changesSince(*last_)) {
                if (changes.empty() || changes.back() != name) changes.push_back(name);
            }
            last_ = now;
        });
    }

    std::vector<std::string> log;
    std::vector<std::string> changes;
    int notifications = 0;

  private:
    std::optional<ChangeNotifier::ListenerId> listener_;
    std::optional<BuildSnapshot> last_;
};

TEST(ShowcaseUid, DigitsOnlyOneToTenOfThem) {
    const struct {
        const char* uid;
        bool valid;
    } cases[] = {
        {"1", true},
        {"800000001", true},
        {"1234567890", true},
        {"0000000000", true},
        {"", false},
        {"12345678901", false},
        {"12a4", false},
        {" 123", false},
        {"123 ", false},
        {"-123", false},
        {"+123", false},
        {"12.3", false},
        {"\xef\xbc\x91", false},  // a full-width digit one
        {"../123", false},
        {"123/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(showcase::isValidUid(c.uid), c.valid) << c.uid;
    EXPECT_FALSE(
        showcase::isValidUid(std::string_view("12\0"
                                              "3",
                                              4)));
}

TEST(ShowcaseReply, BodyMustBeOneJsonObject) {
    for (const char* body :
         {"", "not json", "[1, 2]", "\"text\"", "{\"avatarInfoList\": [", "42"}) {
        try {
            showcase::parseReply(body);
            ADD_FAILURE() << "accepted: " << body;
        } catch (const ShowcaseFormatError& error) {
            EXPECT_EQ(error.path(), "") << body;
        }
    }
    EXPECT_EQ(showcase::parseReply("{\"b\": 1, \"a\": 2}").begin().key(), "b");
}

TEST(ShowcaseReply, ABodyNestedBeyondAnyShowcaseIsRefusedBeforeItIsRead) {
    // The weapon entry is logged as JSON text; a member a million levels deep ran the stack out.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    try {
        showcase::parseReply(R"({"avatarInfoList": [{"equipList": [{"weapon": {}, "x": )" + deep +
                             "}]}]}");
        ADD_FAILURE() << "accepted a reply nested a million levels deep";
    } catch (const ShowcaseFormatError& error) {
        EXPECT_EQ(error.path(), "");
        EXPECT_NE(std::string(error.what()).find("nested too deeply"), std::string::npos);
    }
    EXPECT_TRUE(showcase::parseReply(R"({"a": [[[{"b": [[]]}]]]})").contains("a"));
}

TEST_F(ShowcaseTest, CardsFollowTheCatalogAndSkipUnknownAvatars) {
    const struct Card {
        std::size_t position;
        const char* avatar;
        const char* image;
        const char* import;
    } expected[] = {
        {0, "10000005", "10000005-hydro", "diy"},  // traveller
        {1, "10000006", "10000006", "diy"},        // in the catalog, not supported
        {3, "10000084", "10000084", "10000084"},  {4, "10000002", "10000002", "10000002"},
        {5, "10000007", "10000007-hydro", "diy"},  // the other traveller
    };
    const showcase::ShowcaseCharacters list = showcase::listCharacters(loadReply(kMixedRoster));
    ASSERT_EQ(list.characters.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const showcase::ShowcaseCharacter& card = list.characters[i];
        EXPECT_EQ(card.position, expected[i].position) << i;
        EXPECT_EQ(card.avatarId, expected[i].avatar) << i;
        EXPECT_EQ(card.imageCharacterId, expected[i].image) << i;
        EXPECT_EQ(card.importId, expected[i].import) << i;
    }
    ASSERT_EQ(list.notes.size(), 1u);
    EXPECT_TRUE(mentions(list.notes, "10000999"));

    const showcase::ShowcaseCharacters two = showcase::listCharacters(loadReply(kTwoCharacters));
    ASSERT_EQ(two.characters.size(), 2u);
    EXPECT_EQ(two.characters[0].importId, "10000037");
    EXPECT_EQ(two.characters[1].importId, "10000046");
    EXPECT_TRUE(two.notes.empty());
}

TEST_F(ShowcaseTest, CardListWithoutOrWithAMalformedList) {
    EXPECT_TRUE(showcase::listCharacters(Reply::parse(R"({"uid": "1"})")).characters.empty());
    EXPECT_TRUE(
        showcase::listCharacters(Reply::parse(R"({"avatarInfoList": []})")).characters.empty());
    const struct {
        const char* reply;
        const char* path;
    } malformed[] = {
        {R"({"avatarInfoList": {}})", "avatarInfoList"},
        {R"({"avatarInfoList": [{"avatarId": 10000037}, 7]})", "avatarInfoList[1]"},
        {R"({"avatarInfoList": [{"avatarId": "10000037"}]})", "avatarInfoList[0].avatarId"},
        {R"({"avatarInfoList": [{"avatarId": -1}]})", "avatarInfoList[0].avatarId"},
        {R"({"avatarInfoList": [{}]})", "avatarInfoList[0].avatarId"},
    };
    for (const auto& c : malformed) {
        try {
            showcase::listCharacters(Reply::parse(c.reply));
            ADD_FAILURE() << "accepted: " << c.reply;
        } catch (const ShowcaseFormatError& error) {
            EXPECT_EQ(error.path(), c.path) << c.reply;
        }
    }
}

TEST_F(ShowcaseTest, EachFixtureCharacterMapsToItsBuild) {
    struct Weapon {
        const char* id;
        std::optional<std::int64_t> level;
        std::optional<std::int64_t> refinement;
    };
    const struct Case {
        const char* file;
        std::size_t position;
        const char* character;
        std::int64_t level;
        std::int64_t cons;
        TalentLevels talents;
        TalentLevels final;
        std::optional<Weapon> weapon;
        std::vector<std::string> setNames;
        const char* setA;
        const char* setB;
        const char* note;  // a text one note must contain, or null for no notes
    } cases[] = {
        // Level 81 and weapon level 81 round up, affix 4 is refinement 5, talents by member
        // order (the reply lists 10375 before 10372); four Blizzard and one Marechaussee.
        {kTwoCharacters,
         0,
         "10000037",
         90,
         1,
         {10, 8, 9},
         {10, 8, 9},
         Weapon{"15502", 85, 5},
         {"marechaussee", "blizzard", "blizzard", "blizzard", "blizzard"},
         "blizzard",
         "blizzard",
         nullptr},
        // Constellation 6 of a character whose C3 raises the skill and C5 the burst; 2 + 2 + 1.
        {kTwoCharacters,
         1,
         "10000046",
         90,
         6,
         {9, 9, 9},
         {9, 12, 12},
         Weapon{"13505", 90, 2},
         {"marechaussee", "marechaussee", "viridescent", "viridescent", "blizzard"},
         "marechaussee",
         "viridescent",
         nullptr},
        // The traveller imports as the custom character: C3 burst, C5 skill; five different sets.
        {kMixedRoster,
         0,
         "diy",
         70,
         5,
         {6, 8, 7},
         {6, 11, 10},
         Weapon{"11401", 85, 3},
         {"gladiator", "viridescent", "troupe", "witch", "blizzard"},
         "",
         "",
         nullptr},
        // Unsupported, no weapon, no goblet; two pieces of an unknown set count as the name "".
        {kMixedRoster,
         1,
         "diy",
         80,
         0,
         {2, 4, 5},
         {2, 4, 5},
         Weapon{"diy", std::nullopt, std::nullopt},
         {"", "", "tsuba", "tsuba"},
         "",
         "tsuba",
         nullptr},
        // C3 raises the normal attack and C5 the burst; a weapon the catalog does not hold.
        {kMixedRoster,
         3,
         "10000084",
         80,
         6,
         {10, 10, 10},
         {13, 10, 13},
         std::nullopt,
         {"marechaussee", "marechaussee", "marechaussee", "marechaussee", "golden"},
         "marechaussee",
         "marechaussee",
         "15999"},
        // Four talents: the normal attack is the fourth; 2 + 3 pairs both sets.
        {kMixedRoster,
         4,
         "10000002",
         90,
         2,
         {8, 9, 10},
         {8, 9, 10},
         Weapon{"11509", 90, 1},
         {"gladiator", "gladiator", "blizzard", "blizzard", "blizzard"},
         "gladiator",
         "blizzard",
         nullptr},
        // Level 20 stays; weapon level 1 gives 5; no affix map keeps the refinement; no pieces.
        {kMixedRoster,
         5,
         "diy",
         20,
         0,
         {1, 1, 1},
         {1, 1, 1},
         Weapon{"11302", 5, std::nullopt},
         {},
         "",
         "",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " #" + std::to_string(c.position));
        const showcase::ShowcaseImport mapped = showcase::mapEntry(loadReply(c.file), c.position);
        ASSERT_TRUE(mapped.changes.has_value());
        const BuildChanges& b = *mapped.changes;
        EXPECT_EQ(b.characterId, c.character);
        EXPECT_EQ(b.level, c.level);
        EXPECT_EQ(b.constellation, c.cons);
        EXPECT_TRUE(equalTalents(b.talents, c.talents)) << talentText(b.talents);
        EXPECT_TRUE(equalTalents(b.finalTalents(), c.final)) << talentText(b.finalTalents());
        ASSERT_EQ(b.weapon.has_value(), c.weapon.has_value());
        if (c.weapon) {
            EXPECT_EQ(b.weapon->id, c.weapon->id);
            EXPECT_EQ(b.weapon->level, c.weapon->level);
            EXPECT_EQ(b.weapon->refinement, c.weapon->refinement);
        }
        EXPECT_EQ(b.setNames, c.setNames);
        EXPECT_EQ(b.setA, c.setA);
        EXPECT_EQ(b.setB, c.setB);
        if (c.note) {
            EXPECT_EQ(mapped.notes.size(), 1u);
            EXPECT_TRUE(mentions(mapped.notes, c.note));
        } else {
            EXPECT_TRUE(mapped.notes.empty());
        }
    }
}

TEST_F(ShowcaseTest, PiecesAreFoundByEquipTypeWithMainStatAndSubStats) {
    // Ganyu's list holds the circlet before the goblet and the weapon last.
    const BuildChanges b = changesOf(loadReply(kTwoCharacters), 0);
    const struct {
        T type;
        A main;
        std::vector<std::pair<A, double>> subs;
    } expected[] = {
        {T::flower,
         A::hp,
         {{A::crPercent, 3.9}, {A::cdPercent, 21.8}, {A::atkPercent, 5.8}, {A::em, 16.0}}},
        {T::plume,
         A::atk,
         {{A::crPercent, 10.5}, {A::cdPercent, 7.8}, {A::hpPercent, 4.1}, {A::erPercent, 6.5}}},
        {T::sands,
         A::atkPercent,
         {{A::cdPercent, 14.0}, {A::crPercent, 6.6}, {A::atk, 19.0}, {A::def, 23.0}}},
        {T::goblet,
         A::cryoDmg,
         {{A::cdPercent, 12.4}, {A::crPercent, 3.1}, {A::atkPercent, 4.7}, {A::erPercent, 11.0}}},
        {T::circlet,
         A::cdPercent,
         {{A::crPercent, 7.0}, {A::atkPercent, 9.9}, {A::hp, 508.0}, {A::defPercent, 5.1}}},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const showcase::PieceChange& piece = b.pieces[i];
        SCOPED_TRACE(info(expected[i].type).name);
        EXPECT_EQ(piece.type, expected[i].type);
        EXPECT_TRUE(piece.worn);
        EXPECT_EQ(piece.mainAttr, expected[i].main);
        ASSERT_EQ(piece.subStats.size(), expected[i].subs.size());
        for (std::size_t s = 0; s < piece.subStats.size(); ++s) {
            EXPECT_EQ(piece.subStats[s].attr, expected[i].subs[s].first) << s;
            EXPECT_EQ(piece.subStats[s].value, expected[i].subs[s].second) << s;
        }
    }

    // A tag that is no sub-stat is left out; an empty main stat tag leaves the main stat alone.
    Reply reply = changed(loadReply(kTwoCharacters),
                          "/avatarInfoList/0/equipList/0/flat/reliquarySubstats/0/appendPropId",
                          Reply("FIGHT_PROP_HEAL_ADD"));
    reply = changed(reply, "/avatarInfoList/0/equipList/0/flat/reliquaryMainstat/mainPropId",
                    Reply(""));
    const showcase::PieceChange flower = changesOf(reply, 0).pieces[0];
    EXPECT_TRUE(flower.worn);
    EXPECT_EQ(flower.mainAttr, std::nullopt);
    ASSERT_EQ(flower.subStats.size(), 3u);
    EXPECT_EQ(flower.subStats[0].attr, A::cdPercent);

    // Lisa wears no goblet.
    const BuildChanges lisa = changesOf(loadReply(kMixedRoster), 1);
    EXPECT_FALSE(lisa.pieces[3].worn);
    EXPECT_TRUE(lisa.pieces[3].subStats.empty());
    EXPECT_TRUE(lisa.pieces[4].worn);
}

TEST_F(ShowcaseTest, CircletMainStatTagsImportAsTheirOwnStatOrAreReported) {
    const std::string circletTag =
        "/avatarInfoList/0/equipList/3/flat/reliquaryMainstat/mainPropId";
    const struct {
        const char* tag;
        std::optional<A> imported;  // nothing: unknown, reported, the circlet keeps its main stat
    } cases[] = {
        {"FIGHT_PROP_HEAL_ADD", A::healingBonus}, {"FIGHT_PROP_CRITICAL_HURT", A::cdPercent},
        {"FIGHT_PROP_CRITICAL", A::crPercent},    {"FIGHT_PROP_ATTACK_PERCENT", A::atkPercent},
        {"FIGHT_PROP_HEAL", std::nullopt},        {"FIGHT_PROP_HEALED_ADD", std::nullopt},
        {"fight_prop_heal_add", std::nullopt},
    };
    GlobalState& gs = program::state();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        gs.setArtifactMainAttr(T::circlet, A::em);
        const showcase::ImportOutcome outcome = showcase::importEntry(
            changed(loadReply(kTwoCharacters), circletTag, Reply(c.tag)), 0, gs, variables);
        ASSERT_TRUE(outcome.imported.has_value());
        EXPECT_EQ(gs.getArtifactMainAttr(T::circlet), c.imported.value_or(A::em));
        EXPECT_EQ(mentions(outcome.notes, "Circlet main stat " + std::string(c.tag)), !c.imported);
        EXPECT_EQ(outcome.notes.size(), c.imported ? 0u : 1u);
    }

    // The local services fixture's healer wears a Healing Bonus circlet.
    const Reply healer = loadReply("../server/showcase/700654321.json");
    ASSERT_EQ(healer["avatarInfoList"][2]["avatarId"], 10000032);
    const showcase::ShowcaseImport mapped = showcase::mapEntry(healer, 2);
    ASSERT_TRUE(mapped.changes.has_value());
    EXPECT_EQ(mapped.changes->pieces[4].mainAttr, A::healingBonus);
    // His burst talent is noted as brought into range; his circlet is not noted at all.
    EXPECT_FALSE(mentions(mapped.notes, "Circlet"))
        << ::testing::PrintToString(shownNotes(mapped.notes));
}

TEST_F(ShowcaseTest, LevelsRoundUpToTheEditorsSteps) {
    const Reply ganyu = loadReply(kTwoCharacters);
    const struct {
        const char* text;
        std::int64_t level;
    } characterLevels[] = {{"81", 90}, {"80", 80}, {"1", 10}, {"89", 90}, {"90", 90}, {"41", 50}};
    for (const auto& c : characterLevels) {
        const Reply reply = changed(ganyu, "/avatarInfoList/0/propMap/4001/val", Reply(c.text));
        EXPECT_EQ(changesOf(reply, 0).level, c.level) << c.text;
    }
    const struct {
        Reply sent;
        std::int64_t level;
    } weaponLevels[] = {{81, 85}, {80, 80}, {1, 5}, {86, 90}, {90, 90}, {41, 45}};
    for (const auto& c : weaponLevels) {
        const Reply reply = changed(ganyu, "/avatarInfoList/0/equipList/5/weapon/level", c.sent);
        EXPECT_EQ(changesOf(reply, 0).weapon->level, c.level) << c.sent;
    }
}

TEST_F(ShowcaseTest, RefinementIsTheFirstAffixPlusOne) {
    const Reply ganyu = loadReply(kTwoCharacters);
    const std::string affixes = "/avatarInfoList/0/equipList/5/weapon/affixMap";
    const struct {
        std::optional<Reply> affixMap;
        std::optional<std::int64_t> refinement;
    } cases[] = {
        {Reply::parse(R"({"115502": 4})"), 5},
        {Reply::parse(R"({"115502": 0})"), 1},
        // Member order decides, not the key.
        {Reply::parse(R"({"215502": 2, "115502": 0})"), 3},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const Reply reply = changed(ganyu, affixes, c.affixMap);
        EXPECT_EQ(changesOf(reply, 0).weapon->refinement, c.refinement)
            << (c.affixMap ? c.affixMap->dump() : "no affix map");
    }
}

TEST_F(ShowcaseTest, ConstellationBonusFollowsTheCharactersKind) {
    const struct {
        const char* file;
        std::size_t position;
        std::size_t cons;
        TalentLevels final;
    } cases[] = {
        // Hu Tao 9/9/9: C3 skill, C5 burst.
        {kTwoCharacters, 1, 0, {9, 9, 9}},
        {kTwoCharacters, 1, 2, {9, 9, 9}},
        {kTwoCharacters, 1, 3, {9, 12, 9}},
        {kTwoCharacters, 1, 4, {9, 12, 9}},
        {kTwoCharacters, 1, 5, {9, 12, 12}},
        // Ganyu 10/8/9: C3 burst, C5 skill.
        {kTwoCharacters, 0, 3, {10, 8, 12}},
        {kTwoCharacters, 0, 5, {10, 11, 12}},
        // Lyney 10/10/10: C3 normal attack, C5 burst.
        {kMixedRoster, 3, 3, {13, 10, 10}},
        {kMixedRoster, 3, 5, {13, 10, 13}},
        // Lisa, unsupported and imported as the custom character, 2/4/5: C3 burst, C5 skill.
        {kMixedRoster, 1, 3, {2, 4, 8}},
        {kMixedRoster, 1, 6, {2, 7, 8}},
        // Kamisato Ayaka 8/9/10 (normal attack from the fourth talent): C3 burst, C5 skill.
        {kMixedRoster, 4, 6, {8, 12, 13}},
    };
    for (const auto& c : cases) {
        Reply ids = Reply::array();
        for (std::size_t i = 0; i < c.cons; ++i) ids.push_back(100 + i);
        const std::string pointer =
            "/avatarInfoList/" + std::to_string(c.position) + "/talentIdList";
        const Reply reply = changed(loadReply(c.file), pointer,
                                    c.cons == 0 ? std::nullopt : std::optional<Reply>(ids));
        const BuildChanges b = changesOf(reply, c.position);
        EXPECT_EQ(b.constellation, static_cast<std::int64_t>(c.cons));
        EXPECT_TRUE(equalTalents(b.finalTalents(), c.final))
            << c.file << " #" << c.position << " C" << c.cons << ": "
            << talentText(b.finalTalents());
    }
    // The bonus steps come in constellation order.
    const std::vector<TalentRaise> huTao{{Talent::eskill, 12}, {Talent::eburst, 12}};
    EXPECT_EQ(changesOf(loadReply(kTwoCharacters), 1).constellationBonus, huTao);
    const std::vector<TalentRaise> traveller{{Talent::eburst, 10}, {Talent::eskill, 11}};
    EXPECT_EQ(changesOf(loadReply(kMixedRoster), 0).constellationBonus, traveller);
}

TEST_F(ShowcaseTest, SetsPairFromTheWornPieces) {
    // Ganyu's list: flower, plume, sands, circlet, goblet.
    constexpr std::array<int, 5> kIndexOfType{0, 1, 2, 4, 3};
    const struct {
        std::array<const char*, 5> ids;  // flower to circlet
        const char* setA;
        const char* setB;
    } cases[] = {
        {{"15031", "15031", "15031", "15031", "15002"}, "marechaussee", "marechaussee"},
        {{"15002", "15031", "15031", "15031", "15031"}, "marechaussee", "marechaussee"},
        {{"15031", "15031", "15031", "15031", "15031"}, "marechaussee", "marechaussee"},
        {{"15031", "15031", "15002", "15002", "14001"}, "marechaussee", "viridescent"},
        {{"14001", "15031", "15002", "15031", "15002"}, "marechaussee", "viridescent"},
        {{"15031", "15031", "15031", "15002", "15002"}, "marechaussee", "viridescent"},
        {{"15002", "15002", "15031", "15031", "15031"}, "viridescent", "marechaussee"},
        {{"15031", "15002", "14001", "15006", "15020"}, "", ""},
        {{"15031", "15031", "15002", "14001", "15006"}, "marechaussee", ""},
        // Unknown set ids count as one name, the empty one.
        {{"15099", "15098", "15002", "15002", "14001"}, "", "viridescent"},
        {{"15099", "15099", "15099", "15099", "14001"}, "", ""},
        // Every id of the set table.
        {{"15003", "15003", "15007", "15007", "15001"}, "troupe", "royal"},
        {{"14004", "14004", "15005", "15005", "14002"}, "maiden", "thunderbird"},
        {{"14002", "14002", "15019", "15019", "15006"}, "thundersoother", "reminiscenceofshime"},
        {{"15006", "15006", "15020", "15020", "15018"}, "witch", "tsuba"},
        {{"15018", "15018", "15021", "15021", "15008"}, "pale", "husk"},
        {{"15008", "15008", "15002", "15002", "15014"}, "blood", "viridescent"},
        {{"15014", "15014", "15017", "15017", "15015"}, "archaic", "tenacity"},
        {{"15015", "15015", "15024", "15024", "15023"}, "bolide", "echo"},
        {{"15023", "15023", "15016", "15016", "15022"}, "vermillion", "heartofdepth"},
        {{"15022", "15022", "15026", "15026", "15025"}, "oceanhued", "glideddream"},
        {{"15025", "15025", "15027", "15027", "15028"}, "deepwood", "desert"},
        {{"15028", "15028", "15029", "15029", "15030"}, "flower", "nymph"},
        {{"15030", "15030", "15032", "15032", "14001"}, "glow", "golden"},
        {{"15001", "15001", "14001", "14001", "15031"}, "gladiator", "blizzard"},
    };
    const Reply ganyu = loadReply(kTwoCharacters);
    for (const auto& c : cases) {
        Reply reply = ganyu;
        for (std::size_t type = 0; type < 5; ++type) {
            reply = changed(
                reply,
                "/avatarInfoList/0/equipList/" + std::to_string(kIndexOfType[type]) + "/flat/icon",
                Reply(std::string("UI_RelicIcon_") + c.ids[type] + "_4"));
        }
        const BuildChanges b = changesOf(reply, 0);
        EXPECT_EQ(b.setA, c.setA) << c.ids[0] << " " << c.ids[1] << " " << c.ids[2] << " "
                                  << c.ids[3] << " " << c.ids[4];
        EXPECT_EQ(b.setB, c.setB) << c.ids[0] << " " << c.ids[1] << " " << c.ids[2] << " "
                                  << c.ids[3] << " " << c.ids[4];
        for (const char* set : {c.setA, c.setB}) {
            if (*set) {
                EXPECT_TRUE(artifactSetFromName(set).has_value()) << set;
            }
        }
    }
}

TEST_F(ShowcaseTest, OneImportSetsTheBuildInOrderAndEndsWithAPass) {
    recordChanges();
    GlobalState& gs = program::state();
    // Values the import must leave alone.
    gs.getArtifactAttribute(T::flower).star = 4;
    gs.getArtifactAttribute(T::flower).level = 16;
    gs.setEnemyLevel(90);
    changes.clear();
    variables.hutaoparamitaOn = true;

    std::vector<showcase::ImportedCharacter> hooked;
    const showcase::ImportOutcome outcome =
        showcase::importEntry(loadReply(kTwoCharacters), 1, program::state(), variables,
                              [&](const showcase::ImportedCharacter& character) {
                                  hooked.push_back(character);
                                  changes.push_back("hook");
                                  EXPECT_EQ(variables.currentcharacter, "10000046");
                              });

    const std::vector<std::string> expected{"character", "hook",      "level",  "cons",   "natk",
                                            "eskill",    "eburst",    "eskill", "eburst", "weapon",
                                            "weaponLv",  "weaponRef", "flower", "plume",  "sands",
                                            "goblet",    "circlet",   "setA",   "setB"};
    EXPECT_EQ(changes, expected);

    ASSERT_TRUE(outcome.imported.has_value());
    EXPECT_TRUE(outcome.notes.empty());
    const CharacterPtr huTao = CharacterManager::getCharacter("10000046");
    EXPECT_EQ(outcome.imported->character, huTao);
    EXPECT_EQ(outcome.imported->order, huTao->order);
    EXPECT_EQ(outcome.imported->needsRecordLoad, !huTao->loaded);
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_EQ(hooked[0].order, huTao->order);

    EXPECT_EQ(gs.currentCharacter(), "10000046");
    EXPECT_EQ(variables.currentcharacter, "10000046");
    EXPECT_EQ(gs.level(), 90);
    EXPECT_EQ(gs.cons(), 6);
    EXPECT_EQ(gs.natkLv(), 9);
    EXPECT_EQ(gs.eskillLv(), 12);
    EXPECT_EQ(gs.eburstLv(), 12);
    EXPECT_EQ(gs.weaponSelect(), "13505");
    EXPECT_EQ(gs.weaponLv(), 90);
    EXPECT_EQ(gs.weaponRef(), 2);
    EXPECT_EQ(gs.artifactSetA(), "marechaussee");
    EXPECT_EQ(gs.artifactSetB(), "viridescent");
    EXPECT_EQ(gs.getArtifactMainAttr(T::sands), A::hpPercent);
    EXPECT_EQ(gs.getArtifactMainAttr(T::goblet), A::pyroDmg);
    const ArtifactAttribute& flower = gs.getArtifactAttribute(T::flower);
    EXPECT_EQ(flower.attrOnCount(), 4);
    EXPECT_EQ(flower.getAttrValue(A::cdPercent), 13.2);
    EXPECT_EQ(flower.getAttrValue(A::em), 23.0);
    EXPECT_FALSE(flower.isAttrOn(A::atkPercent));
    EXPECT_EQ(flower.star, 4);
    EXPECT_EQ(flower.level, 16);
    EXPECT_EQ(gs.enemyLevel(), 90);
    EXPECT_TRUE(variables.hutaoparamitaOn);

    // The weapon and set switches follow the import.
    EXPECT_TRUE(variables.primordialjadewingedspearOn);
    EXPECT_FALSE(variables.amos1On);
    EXPECT_TRUE(variables.marechaussee2On);
    EXPECT_TRUE(variables.viridescent2On);
    EXPECT_FALSE(variables.marechaussee4On);
    EXPECT_FALSE(variables.blizzard2On);

    // The set switches changed after the last notification, so only a pass of its own after
    // them leaves results that another pass does not change.
    const std::array<double, 6> after{variables.totalatk,
                                      variables.totalhp,
                                      variables.totalCRpercent,
                                      variables.totalCDpercent,
                                      variables.normalatkDMGpercent,
                                      variables.anemoDMGpercent};
    buildcalc::buildcalc(program::state(), variables);
    const std::array<double, 6> again{variables.totalatk,
                                      variables.totalhp,
                                      variables.totalCRpercent,
                                      variables.totalCDpercent,
                                      variables.normalatkDMGpercent,
                                      variables.anemoDMGpercent};
    EXPECT_EQ(after, again);
    EXPECT_GT(variables.anemoDMGpercent, 0.0);

    EXPECT_NE(
        std::find(log.begin(), log.end(),
                  "setnames:[marechaussee, marechaussee, viridescent, viridescent, blizzard]"),
        log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "SetA: marechaussee"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "SetB: viridescent"), log.end());
}

TEST_F(ShowcaseTest, ImportWithoutWeaponOrGobletResetsAndKeeps) {
    GlobalState& gs = program::state();
    gs.setArtifactMainAttr(T::goblet, A::geoDmg);
    gs.setArtifactAttrOn(T::goblet, A::crPercent, true);
    gs.setArtifactAttrValue(T::goblet, A::crPercent, 5.0);
    gs.setWeaponLv(70);
    gs.setWeaponRef(3);

    const showcase::ImportOutcome outcome =
        showcase::importEntry(loadReply(kMixedRoster), 1, program::state(), variables);
    ASSERT_TRUE(outcome.imported.has_value());
    EXPECT_EQ(outcome.imported->order, 998);  // the custom character
    EXPECT_FALSE(outcome.imported->needsRecordLoad);

    EXPECT_EQ(gs.currentCharacter(), "diy");
    EXPECT_EQ(variables.currentcharacter, "diy");
    EXPECT_EQ(gs.weaponSelect(), "diy");
    EXPECT_EQ(gs.weaponLv(), 70);
    EXPECT_EQ(gs.weaponRef(), 3);
    EXPECT_EQ(gs.getArtifactMainAttr(T::goblet), A::geoDmg);
    EXPECT_EQ(gs.getArtifactAttribute(T::goblet).attrOnCount(), 0);
    EXPECT_EQ(gs.getArtifactAttribute(T::goblet).getAttrValue(A::crPercent), 0.0);
    EXPECT_EQ(gs.getArtifactMainAttr(T::sands), A::em);
    EXPECT_EQ(gs.artifactSetA(), "");
    EXPECT_EQ(gs.artifactSetB(), "tsuba");
    EXPECT_TRUE(variables.tsuba2On);
    EXPECT_FALSE(variables.blizzard2On);
}

TEST_F(ShowcaseTest, UnknownWeaponIsReportedAndTheBuildKeepsItsWeapon) {
    GlobalState& gs = program::state();
    gs.setWeaponLv(70);
    gs.setWeaponRef(3);
    const showcase::ImportOutcome outcome =
        showcase::importEntry(loadReply(kMixedRoster), 3, program::state(), variables);
    ASSERT_TRUE(outcome.imported.has_value());
    EXPECT_TRUE(mentions(outcome.notes, "15999"));
    EXPECT_EQ(gs.currentCharacter(), "10000084");
    EXPECT_EQ(gs.weaponSelect(), "15502");
    EXPECT_EQ(gs.weaponLv(), 70);
    EXPECT_EQ(gs.weaponRef(), 3);
    EXPECT_TRUE(variables.amos1On);
    EXPECT_EQ(gs.eburstLv(), 13);
    EXPECT_EQ(gs.artifactSetA(), "marechaussee");
}

TEST_F(ShowcaseTest, UnknownCharacterIsReportedAndNothingChanges) {
    recordChanges();
    const showcase::ImportOutcome outcome =
        showcase::importEntry(loadReply(kMixedRoster), 2, program::state(), variables);
    EXPECT_FALSE(outcome.imported.has_value());
    EXPECT_TRUE(mentions(outcome.notes, "10000999"));
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(variables.currentcharacter, "10000037");
}

TEST_F(ShowcaseTest, MalformedReplyFailsWholeNamingTheMemberAndChangesNothing) {
    const std::string ganyu = "/avatarInfoList/0";
    const std::string weapon = ganyu + "/equipList/5";
    const std::string goblet = ganyu + "/equipList/4";
    const struct {
        const char* file;
        std::size_t position;
        std::string pointer;
        std::optional<Reply> value;  // nothing: the member is removed
        const char* path;
    } cases[] = {
        {kTwoCharacters, 0, "/avatarInfoList", std::nullopt, "avatarInfoList"},
        {kTwoCharacters, 0, "/avatarInfoList", Reply::object(), "avatarInfoList"},
        {kTwoCharacters, 0, ganyu, Reply::array(), "avatarInfoList[0]"},
        {kTwoCharacters, 0, ganyu + "/avatarId", Reply("10000037"), "avatarInfoList[0].avatarId"},
        {kTwoCharacters, 0, ganyu + "/propMap/4001", std::nullopt,
         "avatarInfoList[0].propMap.4001"},
        {kTwoCharacters, 0, ganyu + "/propMap/4001/val", std::nullopt,
         "avatarInfoList[0].propMap.4001.val"},
        {kTwoCharacters, 0, ganyu + "/propMap/4001/val", Reply(81),
         "avatarInfoList[0].propMap.4001.val"},
        {kTwoCharacters, 0, ganyu + "/propMap/4001/val", Reply("81.5"),
         "avatarInfoList[0].propMap.4001.val"},
        {kTwoCharacters, 0, ganyu + "/propMap/4001/val", Reply(""),
         "avatarInfoList[0].propMap.4001.val"},
        {kTwoCharacters, 0, ganyu + "/propMap/4001/val", Reply("99999999999"),
         "avatarInfoList[0].propMap.4001.val"},
        {kTwoCharacters, 0, ganyu + "/talentIdList", Reply(1), "avatarInfoList[0].talentIdList"},
        {kTwoCharacters, 0, ganyu + "/skillLevelMap", std::nullopt,
         "avatarInfoList[0].skillLevelMap"},
        {kTwoCharacters, 0, ganyu + "/skillLevelMap/10372", std::nullopt,
         "avatarInfoList[0].skillLevelMap"},
        {kTwoCharacters, 0, ganyu + "/skillLevelMap/10375", Reply("8"),
         "avatarInfoList[0].skillLevelMap.10375"},
        // Levels no game has; Hu Tao's constellation 3 would add 3 to the largest integer.
        {kTwoCharacters, 1, "/avatarInfoList/1/skillLevelMap/10462",
         Reply(std::numeric_limits<std::int64_t>::max()), "avatarInfoList[1].skillLevelMap.10462"},
        {kTwoCharacters, 0, ganyu + "/skillLevelMap/10371", Reply(-1'000'000'001),
         "avatarInfoList[0].skillLevelMap.10371"},
        {kTwoCharacters, 0, ganyu + "/equipList", std::nullopt, "avatarInfoList[0].equipList"},
        {kTwoCharacters, 0, ganyu + "/equipList", Reply::object(), "avatarInfoList[0].equipList"},
        {kTwoCharacters, 0, weapon + "/itemId", Reply("15502"),
         "avatarInfoList[0].equipList[5].itemId"},
        {kTwoCharacters, 0, weapon + "/weapon/level", std::nullopt,
         "avatarInfoList[0].equipList[5].weapon.level"},
        {kTwoCharacters, 0, weapon + "/weapon/level", Reply(1e12),
         "avatarInfoList[0].equipList[5].weapon.level"},
        {kTwoCharacters, 0, weapon + "/weapon/affixMap", Reply::object(),
         "avatarInfoList[0].equipList[5].weapon.affixMap"},
        {kTwoCharacters, 0, weapon + "/weapon/affixMap/115502", Reply(4.5),
         "avatarInfoList[0].equipList[5].weapon.affixMap.115502"},
        {kTwoCharacters, 0, weapon + "/weapon/affixMap/115502",
         Reply(std::numeric_limits<std::int64_t>::max()),
         "avatarInfoList[0].equipList[5].weapon.affixMap.115502"},
        {kTwoCharacters, 0, weapon + "/flat", std::nullopt, "avatarInfoList[0].equipList[5].flat"},
        {kTwoCharacters, 0, goblet + "/flat/equipType", Reply(3),
         "avatarInfoList[0].equipList[4].flat.equipType"},
        {kTwoCharacters, 0, goblet + "/flat/icon", std::nullopt,
         "avatarInfoList[0].equipList[4].flat.icon"},
        {kTwoCharacters, 0, goblet + "/flat/icon", Reply("UI_RelicIcon"),
         "avatarInfoList[0].equipList[4].flat.icon"},
        {kTwoCharacters, 0, goblet + "/flat/reliquaryMainstat", std::nullopt,
         "avatarInfoList[0].equipList[4].flat.reliquaryMainstat"},
        {kTwoCharacters, 0, goblet + "/flat/reliquaryMainstat/mainPropId", std::nullopt,
         "avatarInfoList[0].equipList[4].flat.reliquaryMainstat.mainPropId"},
        {kTwoCharacters, 0, goblet + "/flat/reliquarySubstats", std::nullopt,
         "avatarInfoList[0].equipList[4].flat.reliquarySubstats"},
        {kTwoCharacters, 0, goblet + "/flat/reliquarySubstats/1/statValue", std::nullopt,
         "avatarInfoList[0].equipList[4].flat.reliquarySubstats[1].statValue"},
        {kTwoCharacters, 0, goblet + "/flat/reliquarySubstats/1/appendPropId", std::nullopt,
         "avatarInfoList[0].equipList[4].flat.reliquarySubstats[1].appendPropId"},
        // Kamisato Ayaka needs her fourth talent.
        {kMixedRoster, 4, "/avatarInfoList/4/skillLevelMap/10024", std::nullopt,
         "avatarInfoList[4].skillLevelMap"},
        // The traveller's weapon level sent as text.
        {kMixedRoster, 0, "/avatarInfoList/0/equipList/5/weapon/level", Reply("85"),
         "avatarInfoList[0].equipList[5].weapon.level"},
    };
    recordChanges();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        const Reply reply = changed(loadReply(c.file), c.pointer, c.value);
        try {
            showcase::importEntry(reply, c.position, program::state(), variables);
            ADD_FAILURE() << "imported";
        } catch (const ShowcaseFormatError& error) {
            EXPECT_EQ(error.path(), c.path);
            EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
        }
    }
    try {
        showcase::importEntry(loadReply(kTwoCharacters), 2, program::state(), variables);
        ADD_FAILURE() << "imported a position past the list";
    } catch (const ShowcaseFormatError& error) {
        EXPECT_EQ(error.path(), "avatarInfoList[2]");
    }
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(variables.currentcharacter, "10000037");
    EXPECT_EQ(program::state().weaponSelect(), "15502");

    // The weapon level of an entry without a weapon id is never read.
    const Reply withoutId =
        changed(changed(loadReply(kTwoCharacters), weapon + "/itemId", std::nullopt),
                weapon + "/weapon/level", std::nullopt);
    EXPECT_EQ(changesOf(withoutId, 0).weapon->id, "diy");
}

TEST_F(ShowcaseTest, ValuesBeyondTheProgramsTablesAreImportedAtTheNearestOneWithANote) {
    const std::string ganyu = "/avatarInfoList/0";
    const std::string weapon = ganyu + "/equipList/5/weapon";
    Reply sixConstellations = Reply::array();
    for (int i = 0; i < 6; ++i) sixConstellations.push_back(371 + i);
    Reply eightConstellations = sixConstellations;
    eightConstellations.push_back(377);
    eightConstellations.push_back(378);
    using Read = double (*)(const BuildChanges&);
    const struct {
        std::vector<std::pair<std::string, Reply>> members;
        Read read;
        double imported;
        const char* note;
    } cases[] = {
        // Burst 13 and the bonus of constellation 3 would make 16.
        {{{ganyu + "/skillLevelMap/10372", 13}, {ganyu + "/talentIdList", sixConstellations}},
         [](const BuildChanges& b) { return double(b.finalTalents().eburst); },
         15,
         "Elemental Burst Lv 16 is above the highest allowed value; 15 is used."},
        {{{ganyu + "/skillLevelMap/10371", 20}},
         [](const BuildChanges& b) { return double(b.finalTalents().natk); },
         15,
         "Normal Attack Lv 20 is above"},
        {{{ganyu + "/skillLevelMap/10375", 0}},
         [](const BuildChanges& b) { return double(b.finalTalents().eskill); },
         1,
         "Elemental Skill Lv 0 is below the lowest allowed value; 1 is used."},
        {{{ganyu + "/propMap/4001/val", "95"}},
         [](const BuildChanges& b) { return double(b.level); },
         90,
         "Character level 100 is above the highest allowed value; 90 is used."},
        {{{ganyu + "/propMap/4001/val", "0"}},
         [](const BuildChanges& b) { return double(b.level); },
         1,
         "Character level 0 is below"},
        {{{ganyu + "/talentIdList", eightConstellations}},
         [](const BuildChanges& b) { return double(b.constellation); },
         6,
         "Constellation 8"},
        {{{weapon + "/level", 97}},
         [](const BuildChanges& b) { return double(*b.weapon->level); },
         90,
         "Weapon level 100"},
        {{{weapon + "/affixMap/115502", 6}},
         [](const BuildChanges& b) { return double(*b.weapon->refinement); },
         5,
         "Refinement 7"},
        // The flower's first sub-stat is its crit rate.
        {{{ganyu + "/equipList/0/flat/reliquarySubstats/0/statValue", 80.0}},
         [](const BuildChanges& b) { return b.pieces[0].subStats[0].value; },
         46.8,
         "Flower Critical Rate% 80.0 is above the highest allowed value; 46.8 is used."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Reply reply = loadReply(kTwoCharacters);
        for (const auto& [pointer, value] : c.members) reply = changed(reply, pointer, value);
        const showcase::ShowcaseImport mapped = showcase::mapEntry(reply, 0);
        ASSERT_TRUE(mapped.changes.has_value());
        EXPECT_EQ(c.read(*mapped.changes), c.imported);
        ASSERT_EQ(mapped.notes.size(), 1u);
        EXPECT_TRUE(mentions(mapped.notes, c.note)) << shownNotes(mapped.notes).front();
    }
}

// A note is one sentence in the player's language, the names in it the panels' own words.
TEST_F(ShowcaseTest, NotesAreWholeSentencesInEveryLanguage) {
    const std::string ganyu = "/avatarInfoList/0";
    Reply sixConstellations = Reply::array();
    for (int i = 0; i < 6; ++i) sixConstellations.push_back(371 + i);
    Reply burst = changed(loadReply(kTwoCharacters), ganyu + "/skillLevelMap/10372", Reply(13));
    burst = changed(burst, ganyu + "/talentIdList", sixConstellations);
    const Reply subStat =
        changed(loadReply(kTwoCharacters),
                ganyu + "/equipList/0/flat/reliquarySubstats/0/statValue", Reply(80.0));
    const Reply circlet =
        changed(loadReply(kTwoCharacters), ganyu + "/equipList/3/flat/reliquaryMainstat/mainPropId",
                Reply("FIGHT_PROP_NONE"));
    const struct {
        const char* name;
        std::vector<showcase::ImportNote> notes;
        const char* english;
        const char* chinese;
        const char* japanese;
    } cases[] = {
        {"burst", showcase::mapEntry(burst, 0).notes,
         "Elemental Burst Lv 16 is above the highest allowed value; 15 is used.",
         "元素爆发等级 16 超过了允许的最高值，已使用 15。",
         "元素爆発Lv 16 は上限を超えているため、15 を使用しました。"},
        {"sub-stat", showcase::mapEntry(subStat, 0).notes,
         "Flower Critical Rate% 80.0 is above the highest allowed value; 46.8 is used.",
         "生之花 暴击率% 80.0 超过了允许的最高值，已使用 46.8。", nullptr},
        {"unknown character", showcase::listCharacters(loadReply(kMixedRoster)).notes,
         "Character 10000999 is not known to this app and was skipped.",
         "角色 10000999 不受本应用支持，已跳过。",
         "キャラクター 10000999 はこのアプリで扱えないため、スキップしました。"},
        {"unknown weapon", showcase::mapEntry(loadReply(kMixedRoster), 3).notes,
         "Weapon 15999 is not known to this app; the weapon was left unchanged.",
         "武器 15999 不受本应用支持，武器保持不变。", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.notes.size(), 1u);
        EXPECT_EQ(shownNotes(c.notes, "en").front(), c.english);
        EXPECT_EQ(shownNotes(c.notes, "zh").front(), c.chinese);
        if (c.japanese) {
            EXPECT_EQ(shownNotes(c.notes, "ja").front(), c.japanese);
        }
        for (const char* code : {"zh", "ja"}) {
            const std::string shown = shownNotes(c.notes, code).front();
            // Nothing of the English sentence is left but names and numbers.
            for (const char* word : {"is ", "was ", "the ", "allowed", "used", "known"}) {
                EXPECT_EQ(shown.find(word), std::string::npos) << code << ": " << shown;
            }
        }
    }
    // The circlet's unknown main stat names the piece in the panels' words.
    const std::vector<std::string> shown = shownNotes(showcase::mapEntry(circlet, 0).notes, "zh");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), "理之冠的主属性 FIGHT_PROP_NONE 不受本应用支持，主属性保持不变。");
}

// Every character of every showcase the tests and the local services server hold, imported into a
// default build, written as the autosave writes it and restored at the next start into another
// default build, is the same build again.
TEST_F(ShowcaseTest, EveryFixtureImportIsRestoredAsTheSameBuildAfterARestart) {
    const std::filesystem::path fixtures =
        std::filesystem::path(SULDANE_SOURCE_DIR) / "tests/fixtures";
    int imports = 0;
    for (const char* folder : {"showcase", "server/showcase"}) {
        for (const auto& file : std::filesystem::directory_iterator(fixtures / folder)) {
            std::ifstream stream(file.path());
            std::stringstream text;
            text << stream.rdbuf();
            const Reply reply = showcase::parseReply(text.str());
            for (const showcase::ShowcaseCharacter& card :
                 showcase::listCharacters(reply).characters) {
                SCOPED_TRACE(file.path().filename().string() + " #" +
                             std::to_string(card.position));
                Variables importedVars;
                GlobalState imported{[&] { buildcalc::buildcalc(imported, importedVars); }};
                program::runStartUpSwitches(imported, importedVars);
                const showcase::ImportOutcome outcome =
                    showcase::importEntry(reply, card.position, imported, importedVars);
                if (!outcome.imported) continue;
                ++imports;
                const std::string saved = helper::exportdata(imported, importedVars).dump();

                Variables restoredVars;
                GlobalState restored{[&] { buildcalc::buildcalc(restored, restoredVars); }};
                program::runStartUpSwitches(restored, restoredVars);
                BuildInputs inputs;
                const home::RestoreOutcome next =
                    home::restoreSavedBuild(saved, restored, restoredVars, inputs);
                EXPECT_EQ(next.kind, home::RestoreOutcome::Kind::restored) << next.problem;
                EXPECT_EQ(helper::exportdata(restored, restoredVars).dump(), saved);
            }
        }
    }
    EXPECT_GE(imports, 9) << "the fixtures hold at least nine importable characters";
}

}  // namespace
