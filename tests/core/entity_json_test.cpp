/*
 * Checks that character and weapon records survive the way from JSON through fromJson() to typed
 * fields and back through toJson(). Reading is lenient: values are converted where possible, and
 * some failures leave a line on the debug console, which the fixture captures. Most unset fields
 * give a default when read, but `birthday` and the parts of `refinement` have none, so writing a
 * record without them raises NotInitializedError. The packaged asset files then serve as real
 * input for damaged copies and for exact round trips.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/characters/character_entity.h"
#include "core/generated/json/base/json_convert_content.h"
#include "core/weapons/weapon_entity.h"
#include "support/pass_fixture.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
namespace fs = std::filesystem;

// Opened in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, which json::parse() then rejects with an exception.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Built from the source directory fixed at compile time, so the tests find the assets from any
// working directory.
fs::path assetDir(const char* kind) {
    return fs::path(SULDANE_SOURCE_DIR) / "assets" / kind;
}

// Collects debug console lines so a case can say which conversion, if any, complained.
class EntityJsonTest : public test_support::DebugConsoleCapture {
  protected:
    // An empty type means that no line may have been logged; otherwise there must be exactly one,
    // beginning with "asT<type> ". Searching backwards from position 0 makes rfind() a test for
    // that prefix.
    void expectDebugLineFor(const std::string& type) {
        if (type.empty()) {
            // The message is only evaluated when the check fails, and then there is at least one
            // line for front() to return.
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("asT<" + type + "> ", 0), 0u) << lines[0];
        }
        // The table tests call this once per case, so the lines are dropped here to let the next
        // case start from none.
        lines.clear();
    }
};

// Runs `write` and returns the name carried by the NotInitializedError it raises.
std::string missingFieldOf(const std::function<void()>& write) {
    // Only NotInitializedError is turned into a name; other exceptions go on to the test. The text
    // returned when nothing is raised matches no field, so the comparison fails readably.
    try {
        write();
    } catch (const NotInitializedError& error) {
        return error.field();
    }
    return "(nothing raised)";
}

TEST_F(EntityJsonTest, EmptyCharacterReadsDefaultsButCannotBeWritten) {
    const CharacterEntity character = CharacterEntity::fromJson(json::object());
    // Asked before get(), because reading a missing field stores its default even in a const
    // record and has() is true from then on.
    EXPECT_FALSE(character.id.has());
    EXPECT_EQ(character.id.get(), "");
    EXPECT_TRUE(character.id.has()) << "a read default is kept";
    EXPECT_EQ(character.eNname.get(), "");
    EXPECT_EQ(character.imagelargeurl.get(), "");
    EXPECT_EQ(character.rarity.get(), 0);
    EXPECT_EQ(character.release.get(), 0);
    EXPECT_TRUE(character.leveldata.get().empty());
    EXPECT_TRUE(character.talentdata.get().empty());
    EXPECT_TRUE(character.constellation.get().empty());
    EXPECT_FALSE(character.birthday.has());

    try {
        (void)character.toJson();
        FAIL() << "an unset birthday was written";
    } catch (const NotInitializedError& error) {
        // The fields without a value ahead of it are filled with defaults, so the write gets as
        // far as `birthday` before it stops.
        EXPECT_EQ(error.field(), "birthday");
        EXPECT_STREQ(error.what(), "Field 'birthday' has not been initialized.");
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(EntityJsonTest, EmptyWeaponReadsDefaultsButCannotBeWritten) {
    const WeaponEntity weapon = WeaponEntity::fromJson(json::object());
    EXPECT_EQ(weapon.id.get(), "");
    EXPECT_EQ(weapon.type.get(), "");
    EXPECT_EQ(weapon.rarity.get(), 0);
    EXPECT_TRUE(weapon.leveldata.get().empty());
    EXPECT_EQ(missingFieldOf([&] { (void)weapon.toJson(); }), "refinement");
    // Reading the field directly raises as well; there is no default refinement to hand out.
    EXPECT_THROW((void)weapon.refinement.get(), NotInitializedError);
    EXPECT_TRUE(lines.empty());
}

struct CharacterCase {
    const char* name;
    const char* input;
    // Runs before the debug lines are compared, so lines logged by its get() calls would count
    // along with those from reading.
    std::function<void(const CharacterEntity&)> check;
    const char* debugType;  // "" when no debug line is expected
};

TEST_F(EntityJsonTest, CharacterFieldsTolerateWrongTypes) {
    // The return type is spelled out to give a reference into the record; a plain lambda would
    // copy the row.
    const auto row = [](const CharacterEntity& c) -> const CharacterLeveldata& {
        return c.leveldata.get().at(0);
    };
    const auto multiplier =
        [](const CharacterEntity& c) -> const CharacterTalentdataLevelmultiplier& {
        return c.talentdata.get().at(0).levelmultiplier.get().at(0);
    };
    using Texts = std::vector<std::string>;
    using Ints = std::vector<std::int64_t>;
    using Reals = std::vector<double>;
    // Numbers lose their fraction towards zero, so 4.9 becomes 4 and -4.9 becomes -4. Text that
    // holds a number is converted.
    const std::vector<CharacterCase> cases = {
        {"rarity text", R"({"rarity": "5"})", [](const auto& c) { EXPECT_EQ(c.rarity.get(), 5); },
         ""},
        {"rarity real", R"({"rarity": 4.9})", [](const auto& c) { EXPECT_EQ(c.rarity.get(), 4); },
         ""},
        {"rarity negative real", R"({"rarity": -4.9})",
         [](const auto& c) { EXPECT_EQ(c.rarity.get(), -4); }, ""},
        {"rarity word", R"({"rarity": "five"})",
         [](const auto& c) {
             // A word leaves the field unset and logs nothing. has() must be asked first, since
             // get() stores the 0 it returns.
             EXPECT_FALSE(c.rarity.has());
             EXPECT_EQ(c.rarity.get(), 0);
         },
         ""},
        {"id number", R"({"id": 10000037})",
         [](const auto& c) { EXPECT_EQ(c.id.get(), "10000037"); }, ""},
        {"birthday mixed", R"({"birthday": [1, "2", 3.7]})",
         [](const auto& c) {
             // Elements are converted one by one, 3.7 to 3, but a single null empties the whole
             // list and logs one "int" line, as the next case shows.
             EXPECT_EQ(c.birthday.get(), (Ints{1, 2, 3}));
         },
         ""},
        {"birthday with null", R"({"birthday": [1, null]})",
         [](const auto& c) { EXPECT_EQ(c.birthday.get(), Ints{}); }, "int"},
        {"birthday text", R"({"birthday": "1/2"})",
         [](const auto& c) { EXPECT_EQ(c.birthday.get(), Ints{}); }, "int"},
        {"level row not an object", R"({"leveldata": [{"level": "1"}, 5]})",
         [](const auto& c) { EXPECT_TRUE(c.leveldata.get().empty()); }, "CharacterLeveldata"},
        {"level number", R"({"leveldata": [{"level": 90, "base_attack": 48}]})",
         [&](const auto& c) {
             EXPECT_EQ(row(c).level.get(), "90");
             EXPECT_EQ(row(c).baseAttack.get(), 48.0);
         },
         ""},
        {"base attack text", R"({"leveldata": [{"base_attack": "48.5"}]})",
         [&](const auto& c) { EXPECT_EQ(row(c).baseAttack.get(), 48.5); }, ""},
        {"base attack word", R"({"leveldata": [{"base_attack": "high", "base_hp": 1.5}]})",
         [&](const auto& c) {
             // A bad number costs only its own field: `base_hp` in the same row is still read.
             // Unlike the rarity word, this one does log a line.
             EXPECT_FALSE(row(c).baseAttack.has());
             EXPECT_EQ(row(c).baseAttack.get(), 0.0);
             EXPECT_EQ(row(c).baseHp.get(), 1.5);
         },
         "double"},
        {"description lines", R"({"talentdata": [{"levelmultiplier": [
              {"level": "3", "DescriptionEN": ["a", null, 5], "params": [1, "2.5"]}]}]})",
         [&](const auto& c) {
             EXPECT_EQ(multiplier(c).level.get(), 3);
             // In a list of texts a null becomes the word "null", whereas in a list of numbers it
             // would discard the list.
             EXPECT_EQ(multiplier(c).descriptionEN.get(), (Texts{"a", "null", "5"}));
             EXPECT_EQ(multiplier(c).params.get(), (Reals{1.0, 2.5}));
             EXPECT_FALSE(multiplier(c).descriptionCN.has());
         },
         ""},
        {"params with a word", R"({"talentdata": [{"levelmultiplier": [{"params": [1, "x"]}]}]})",
         [&](const auto& c) { EXPECT_EQ(multiplier(c).params.get(), Reals{}); }, "double"},
        {"constellation level text", R"({"constellation": [{"level": "6", "ENname": 7}]})",
         [](const auto& c) {
             EXPECT_EQ(c.constellation.get().at(0).level.get(), 6);
             EXPECT_EQ(c.constellation.get().at(0).eNname.get(), "7");
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CharacterEntity character = CharacterEntity::fromJson(json::parse(c.input));
        c.check(character);
        expectDebugLineFor(c.debugType);
    }
}

// Damages one part of a real weapon at a time and checks which field the write then names. A part
// that is absent stays silent on reading, while one of the wrong type logs a line naming the type
// that could not be built.
TEST_F(EntityJsonTest, WeaponRefinementMustBeComplete) {
    const json full = json::parse(readFile(assetDir("weapon") / "15502.json"));
    ASSERT_TRUE(full.contains("refinement"));

    struct Case {
        const char* name;
        std::function<void(json&)> damage;
        // The innermost missing field, as carried by the error: "jp" or "upgrade" instead of
        // "refinement" when only that part is gone.
        const char* missing;
        const char* debugType;
    };
    const std::vector<Case> cases = {
        {"no refinement", [](json& w) { w.erase("refinement"); }, "refinement", ""},
        {"refinement text", [](json& w) { w["refinement"] = "strong"; }, "refinement",
         "WeaponRefinement"},
        {"no jp", [](json& w) { w["refinement"].erase("jp"); }, "jp", ""},
        {"chs is a list", [](json& w) { w["refinement"]["chs"] = json::array(); }, "chs",
         "WeaponRefinementChs"},
        {"en without upgrade", [](json& w) { w["refinement"]["en"].erase("upgrade"); }, "upgrade",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy, so the damage does not add up from one to the next.
        json damaged = full;
        c.damage(damaged);
        const WeaponEntity weapon = WeaponEntity::fromJson(damaged);
        EXPECT_EQ(weapon.id.get(), "15502") << "the rest of the file still reads";
        EXPECT_EQ(missingFieldOf([&] { (void)weapon.toJson(); }), c.missing);
        expectDebugLineFor(c.debugType);
    }
}

// Extra keys must neither appear in the output nor log a line, whatever the type of their value:
// `spoiler` is given once as a bool and once as text.
TEST_F(EntityJsonTest, ListEntryExtraKeysAreIgnored) {
    const json character = json::parse(readFile(assetDir("character") / "10000037.json"));
    json entry = character;
    entry["spoiler"] = true;
    entry["supported"] = false;
    entry["order"] = 12;
    EXPECT_EQ(CharacterEntity::fromJson(entry).toJson(),
              CharacterEntity::fromJson(character).toJson());

    const json weapon = json::parse(readFile(assetDir("weapon") / "15502.json"));
    json weaponEntry = weapon;
    weaponEntry["spoiler"] = "yes";
    EXPECT_EQ(WeaponEntity::fromJson(weaponEntry).toJson(),
              WeaponEntity::fromJson(weapon).toJson());
    EXPECT_TRUE(lines.empty());
}

// Every packaged file is written back exactly as it was read: same keys, order and number forms.
TEST_F(EntityJsonTest, AssetFilesRoundTripUnchanged) {
    const auto checkFolder = [&](const char* kind, const char* known, auto readAndWrite) {
        bool sawKnown = false;
        int files = 0;
        for (const auto& entry : fs::directory_iterator(assetDir(kind))) {
            if (entry.path().extension() != ".json") continue;
            SCOPED_TRACE(entry.path().string());
            const std::string text = readFile(entry.path());
            const ordered_json original = ordered_json::parse(text);
            // Parsed as plain json, which sorts its keys, so the original order can only be
            // restored by the writer's own field order.
            const ordered_json written = readAndWrite(json::parse(text));
            EXPECT_EQ(written, original);
            // Comparing the text is stricter than comparing values: 100 and 100.0 are equal as
            // numbers but are written differently.
            EXPECT_EQ(written.dump(), original.dump());
            sawKnown = sawKnown || entry.path().filename() == known;
            ++files;
        }
        // Together with the file count this keeps the test from passing on an empty or wrong
        // folder, where the loop would check nothing.
        EXPECT_TRUE(sawKnown) << known << " is missing";
        EXPECT_GT(files, 1);
    };
    checkFolder("character", "10000037.json",
                [](const json& j) { return CharacterEntity::fromJson(j).toJson(); });
    checkFolder("weapon", "15502.json",
                [](const json& j) { return WeaponEntity::fromJson(j).toJson(); });
    EXPECT_TRUE(lines.empty());
}

TEST_F(EntityJsonTest, WriterNormalisesTypesAndFillsDefaultsStably) {
    const json input = json::parse(R"({
        "rarity": "5", "birthday": [1, "1"], "weapon": "bow", "unknown": 1,
        "leveldata": [{"level": 90, "base_hp": 100}],
        "constellation": [{"DescriptionEN": "x"}]
    })");
    // Shows each change at once: "5" becomes 5, level 90 becomes "90", 100 becomes 100.0, the
    // unknown key is dropped, and missing fields are written with their defaults in the fixed
    // order.
    const ordered_json expected = ordered_json::parse(R"({
        "id": "", "ENname": "", "CNname": "", "JAname": "", "imageurl": "", "imagelargeurl": "",
        "element": "", "weapon": "bow", "rarity": 5, "birthday": [1, 1], "release": 0,
        "leveldata": [{"level": "90", "base_hp": 100.0, "base_attack": 0.0, "base_defense": 0.0,
            "charge_efficiency": 0.0, "element_mastery": 0.0, "heal_add": 0.0,
            "critical_hurt": 0.0, "defense_percent": 0.0, "critical": 0.0, "attack_percent": 0.0,
            "physical_add_hurt": 0.0, "rock_add_hurt": 0.0, "fire_add_hurt": 0.0,
            "wind_add_hurt": 0.0, "grass_add_hurt": 0.0, "water_add_hurt": 0.0,
            "ice_add_hurt": 0.0, "elec_add_hurt": 0.0, "hp_percent": 0.0}],
        "talentdata": [],
        "constellation": [{"level": 0, "ENname": "", "CNname": "", "JAname": "", "imageurl": "",
            "DescriptionEN": "x", "DescriptionCN": "", "DescriptionJP": ""}]
    })");
    const ordered_json first = CharacterEntity::fromJson(input).toJson();
    EXPECT_EQ(first.dump(), expected.dump());
    // Reads the normalised output again; a second round must change nothing more.
    const ordered_json second = CharacterEntity::fromJson(json(first)).toJson();
    EXPECT_EQ(second.dump(), first.dump());
    EXPECT_TRUE(lines.empty());
}

TEST_F(EntityJsonTest, RecordsBuiltByAssignmentWriteLikeReadOnes) {
    CharacterEntity custom;
    custom.id = "custom";
    custom.rarity = 5;
    custom.birthday = {1, 1};
    CharacterLeveldata row;
    row.level = "1";
    row.baseAttack = 10.0;
    // The list was never assigned. get() creates and keeps an empty one, so the row is added to
    // the record itself and not to a copy.
    custom.leveldata.get().push_back(row);

    const ordered_json written = custom.toJson();
    EXPECT_EQ(written["id"], "custom");
    EXPECT_EQ(written["leveldata"][0]["base_attack"], 10.0);
    EXPECT_EQ(CharacterEntity::fromJson(json(written)).toJson(), written);

    // Puts the field back to unset, so a record that could be written a moment ago raises again.
    custom.birthday.reset();
    EXPECT_EQ(missingFieldOf([&] { (void)custom.toJson(); }), "birthday");
}

TEST_F(EntityJsonTest, JapaneseUpgradeTextFormIsCompactJson) {
    const auto upgrade =
        WeaponRefinementJpUpgrade::fromJson(json::parse(R"({"0": "一心不乱", "2": 3})"));
    // All five keys appear in order, with "" for the missing ones and the number 3 turned into
    // text. There are no spaces, and the Japanese text is not escaped.
    EXPECT_EQ(upgrade.toString(), R"({"0":"一心不乱","1":"","2":"3","3":"","4":""})");
}

}  // namespace
