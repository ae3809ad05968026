// The character and weapon catalogs: start-up from the packaged assets and from small hand-made
// asset sets, lookups by id, alias and custom key, full reads, sorting and themes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/characters/character_manager.h"
#include "core/logging.h"
#include "core/util/asset_store.h"
#include "core/util/deferred.h"
#include "core/util/ordered_map.h"
#include "core/weapons/weapon_manager.h"

namespace {

using nlohmann::json;

// Passes reads on to another store and remembers which paths were asked for.
class RecordingStore : public util::AssetStore {
  public:
    explicit RecordingStore(std::shared_ptr<util::AssetStore> inner) : inner_(std::move(inner)) {}
    // The path is noted before the inner store is asked, so a read that then throws or finds
    // nothing is recorded as well. It is copied into a std::string because the view may not
    // outlive the call.
    std::optional<std::string> read(std::string_view path) const override {
        reads.emplace_back(path);
        return inner_->read(path);
    }
    // Mutable because read is const in the store interface. Tests clear this list before the step
    // they want to watch, so what it holds afterwards belongs to that step.
    mutable std::vector<std::string> reads;

  private:
    std::shared_ptr<util::AssetStore> inner_;
};

// Every test starts with empty catalogs, records the log lines (info and above, without the time
// stamp) and holds posted tasks in a queue until it drains them; the program's store, log output,
// filter and poster come back afterwards.
class CatalogTest : public ::testing::Test {
  protected:
    // The output and poster lambdas set here capture this, so neither may stay installed after the
    // fixture object is gone; TearDown replaces both.
    void SetUp() override {
        CharacterManager::resetForTests();
        WeaponManager::resetForTests();
        logging::logger().setFilter(std::make_unique<logging::DevelopmentFilter>());
        // The text up to and including the first tab is cut: "time\t[INFO]\tloaded weapon: w2" is
        // kept as "[INFO]\tloaded weapon: w2". A line with no tab is kept whole, since npos + 1
        // wraps round to 0.
        logging::logger().setOutput(
            [this](const std::string& line) { lines.push_back(line.substr(line.find('\t') + 1)); });
        logging::setDebugSink([](const std::string&) {});
        // The poster that was installed before is kept for TearDown. From here on a posted task
        // waits in the queue, which lets a test look at the state between a start-up and its
        // background reads.
        previousPoster_ =
            util::setTaskPoster([this](util::Task task) { tasks.push_back(std::move(task)); });
    }

    // Runs after a failed ASSERT too, so a test that stops early still gives back the poster, the
    // log output and the store.
    void TearDown() override {
        util::setTaskPoster(previousPoster_);
        logging::setDebugSink({});
        logging::logger().setOutput([](const std::string& line) { std::puts(line.c_str()); });
        logging::logger().setFilter(std::make_unique<logging::DevelopmentFilter>());
        // Without the flag, a test that never chose a store would install the null previousStore_
        // in place of the program's store.
        if (storeReplaced_) util::setAssetStore(previousStore_);
        // The catalogs are emptied again so that entries read from this test's store don't reach
        // the next test.
        CharacterManager::resetForTests();
        WeaponManager::resetForTests();
    }

    // May be called several times in one test. The first call saves the program's store; later
    // calls get back a store the test itself installed, and that one is dropped. With useFiles
    // followed by usePackagedAssets, TearDown still restores the program's store and not the
    // memory store.
    void useStore(std::shared_ptr<util::AssetStore> store) {
        auto previous = util::setAssetStore(std::move(store));
        if (!storeReplaced_) previousStore_ = std::move(previous);
        storeReplaced_ = true;
    }

    void usePackagedAssets() {
        // The recorder is held in packaged as well as installed, so a test can read and clear its
        // list while the catalogs use it. Asset paths such as "assets/characterlist.json" are
        // resolved below the source folder.
        packaged = std::make_shared<RecordingStore>(
            std::make_shared<util::FolderAssetStore>(SULDANE_SOURCE_DIR));
        useStore(packaged);
    }

    void useFiles(std::map<std::string, std::string, std::less<>> files) {
        useStore(std::make_shared<util::MemoryAssetStore>(std::move(files)));
    }

    // Runs the posted tasks in order, including tasks they post.
    void drainTasks() {
        // The task is moved out and popped before it runs, so the queue holds just the waiting
        // tasks while it posts more, and those go to the back. The loop ends when no task is left,
        // so a task that kept posting itself would never let it finish.
        while (!tasks.empty()) {
            util::Task task = std::move(tasks.front());
            tasks.pop_front();
            task();
        }
    }

    // The prefix decides how wide the count is: "[ERROR]" takes in every error line, while
    // "[ERROR]\tload weapon exception" leaves out the start-up's "load weapons exception", which
    // differs at the letter after "weapon".
    std::size_t countLinesStartingWith(const std::string& prefix) const {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.starts_with(prefix); });
    }

    std::vector<std::string> lines;
    std::deque<util::Task> tasks;
    std::shared_ptr<RecordingStore> packaged;

  private:
    util::TaskPoster previousPoster_;
    // A separate flag, not a null test on previousStore_, so that the first replacement counts as
    // saved even when the store before it was null.
    bool storeReplaced_ = false;
    std::shared_ptr<util::AssetStore> previousStore_;
};

// A character list entry: a record with the list's three extra keys.
json characterEntry(const std::string& id, int order, bool supported = true,
                    const std::string& element = "ice") {
    // The pairs with text keys make nlohmann::json build an object. Tests erase or overwrite a
    // single key of this valid entry to get a bad one, so the error they expect can come from that
    // key alone.
    return {{"id", id},         {"ENname", "name " + id}, {"element", element},
            {"spoiler", false}, {"supported", supported}, {"order", order}};
}

// Aliases are compared exactly, so the tables must hold only the lower-case form.
bool isLowerCaseWord(std::string_view alias) {
    // Digits, spaces, hyphens and non-ASCII bytes fail as well as capitals. The empty check is
    // needed because all_of is true for an empty range.
    return !alias.empty() &&
           std::all_of(alias.begin(), alias.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Both list files have this shape, an object whose "data" is the array of entries. Callers pass an
// array; nothing here checks it.
std::string listFile(const json& entries) {
    return json{{"data", entries}}.dump();
}

// The full record of the default character with the given level texts.
std::string fullCharacter(const std::string& id, const std::vector<std::string>& levels = {}) {
    // Starting from an array keeps "leveldata" an empty list when no levels are given; a default
    // json value would be written as null.
    json rows = json::array();
    for (const std::string& level : levels) {
        rows.push_back({{"level", level}, {"base_hp", 100.0}, {"charge_efficiency", 1.1}});
    }
    // The list's keys "spoiler", "supported" and "order" are absent, so a character read from this
    // text can get them just from its list entry.
    return json{{"id", id}, {"ENname", "full " + id}, {"element", "ice"}, {"leveldata", rows}}
        .dump();
}

// Has no "spoiler" key, which in these tests comes from the weapon list, and every weapon made
// here is a bow.
std::string fullWeapon(const std::string& id) {
    return json{{"id", id}, {"ENname", "full " + id}, {"type", "bow"}}.dump();
}

// ---------------------------------------------------------------------------------------------
// The packaged assets

TEST_F(CatalogTest, StartUpFromThePackagedAssets) {
    // The counts and ids in this test describe the packaged data, so adding a character or weapon
    // to the assets means changing them here. The characters are started first, which is why the
    // first log line checked below is a character's.
    usePackagedAssets();
    CharacterManager::init();
    WeaponManager::init();
    EXPECT_FALSE(CharacterManager::initError().has_value());
    EXPECT_FALSE(WeaponManager::initError().has_value());

    const CharacterMap characters = CharacterManager::getCharacters();
    EXPECT_EQ(characters.size(), 128u);
    EXPECT_EQ(characters.front().first, "10000037");
    EXPECT_FALSE(characters.front().second->loaded) << "the list entry replaces the full record";
    EXPECT_EQ(CharacterManager::getCharacter("10000037"), characters.front().second);
    // The list entry carries its own level rows, so levels can be looked up before the full record
    // is read again.
    EXPECT_EQ(characters.front().second->entity.leveldata.get().size(), 10u);

    const CharacterMap sorted = CharacterManager::getSortedCharacters();
    // The custom character is one of the 30, which leaves 29 supported characters out of the 128
    // in the catalog.
    ASSERT_EQ(sorted.size(), 30u);
    EXPECT_EQ(sorted.front().first, "10000037");
    EXPECT_EQ(std::prev(sorted.end())->first, "diy");
    // Starts below the lowest order, 0, so the first character passes. The comparison allows equal
    // orders, since ties are legal.
    std::int64_t previousOrder = -1;
    for (const auto& [id, character] : sorted) {
        EXPECT_TRUE(character->supported) << id;
        EXPECT_LE(previousOrder, character->order) << id;
        previousOrder = character->order;
    }

    // Every weapon entry is stored, each with its full read posted but not yet run.
    const WeaponMap weapons = WeaponManager::getWeapons();
    EXPECT_EQ(weapons.size(), 77u);
    EXPECT_EQ(weapons.front().first, "15502");
    // The fixture's poster holds the reads back, so none has run at this point and the entries
    // seen here are still the bare ones from the list.
    EXPECT_EQ(tasks.size(), 77u);
    EXPECT_TRUE(std::none_of(weapons.begin(), weapons.end(),
                             [](const auto& entry) { return entry.second->loaded; }));

    drainTasks();
    // A fresh map is needed: a full read puts a new object in the catalog, while the map taken
    // earlier goes on pointing at the old ones.
    const WeaponMap loaded = WeaponManager::getWeapons();
    EXPECT_EQ(loaded.keys(), weapons.keys()) << "full reads keep every weapon's position";
    for (const auto& [id, weapon] : loaded) {
        EXPECT_TRUE(weapon->loaded) << id;
        EXPECT_EQ(weapon->entity.id.get(), id);
    }

    EXPECT_EQ(lines.front(), "[INFO]\tloaded character: 10000037");
    // The default weapon is read in full once by init itself and again by the task posted for its
    // list entry, so 77 + 1 = 78 lines.
    EXPECT_EQ(countLinesStartingWith("[INFO]\tloaded weapon: "), 78u);  // "15502" twice
    EXPECT_EQ(countLinesStartingWith("[ERROR]"), 0u) << lines.back();
}

TEST_F(CatalogTest, PackagedAliasesAndDefaultWeaponsNameCatalogEntries) {
    usePackagedAssets();
    CharacterManager::init();
    WeaponManager::init();

    // Collecting the aliases in a set makes a repeated one show up, because the set would then be
    // smaller than the number checked after the loop.
    std::set<std::string_view> characterAliasNames;
    for (const util::AliasRow& row : characterAliases) {
        characterAliasNames.insert(row.alias);
        EXPECT_TRUE(isLowerCaseWord(row.alias)) << row.alias;
        const CharacterPtr character = CharacterManager::findCharacter(row.alias);
        // ASSERT and not EXPECT, because the pointer is dereferenced a few lines on.
        ASSERT_NE(character, nullptr) << row.alias;
        EXPECT_EQ(character, CharacterManager::getCharacter(row.id)) << row.alias;
        EXPECT_TRUE(character->supported) << row.alias;
        // The default weapon of every supported character is a weapon the catalog holds.
        EXPECT_NE(WeaponManager::findWeapon(character->defaultWeaponId), nullptr) << row.alias;
    }
    EXPECT_EQ(characterAliasNames.size(), 29u);

    std::set<std::string_view> weaponAliasNames;
    for (const util::AliasRow& row : weaponAliases) {
        weaponAliasNames.insert(row.alias);
        const WeaponPtr weapon = WeaponManager::findWeapon(row.alias);
        ASSERT_NE(weapon, nullptr) << row.alias;
        EXPECT_EQ(weapon, WeaponManager::getWeapon(row.id)) << row.alias;
        EXPECT_TRUE(isLowerCaseWord(row.alias)) << row.alias;
    }
    EXPECT_EQ(weaponAliasNames.size(), 76u);
    // Pins the two ends of the tables, so a change in the order of the rows is noticed too.
    EXPECT_EQ(characterAliases.front().alias, "ganyu");
    EXPECT_EQ(weaponAliases.back().alias, "thefirstgreatmagic");
}

TEST_F(CatalogTest, LookupsByIdAliasAndCustomKey) {
    usePackagedAssets();
    CharacterManager::init();
    WeaponManager::init();

    EXPECT_EQ(CharacterManager::getCharacter("ganyu"), CharacterManager::getCharacter("10000037"));
    EXPECT_EQ(WeaponManager::getWeapon("amos"), WeaponManager::getWeapon("15502"));
    EXPECT_EQ(WeaponManager::getWeapon("diy"), WeaponManager::getWeapon("diy"))
        << "\"diy\" is the catalog's entry, not a custom weapon";
    // Custom weapons are made already loaded, and the posted reads haven't run, so an unloaded
    // object can come from nowhere but the list.
    EXPECT_FALSE(WeaponManager::getWeapon("diy")->loaded);

    // The keys that name a weapon type build a new object on each call, which the inequality below
    // shows. The key becomes the type, while the id is "diy" whichever type was asked for.
    const WeaponPtr bow = WeaponManager::getWeapon("bow");
    EXPECT_NE(bow, WeaponManager::getWeapon("bow"));
    EXPECT_EQ(bow->entity.id.get(), "diy");
    EXPECT_EQ(bow->entity.type.get(), "bow");
    for (const char* key : {"sword", "catalyst", "claymore", "pole"}) {
        EXPECT_EQ(WeaponManager::getWeapon(key)->entity.type.get(), key);
    }

    // The flag picks the catalog to ask. The last two rows ask each catalog for an alias of the
    // other, which must miss although the word is known elsewhere.
    struct Miss {
        const char* key;
        bool character;
    };
    const Miss misses[] = {{"Ganyu", true},  {"GANYU", true}, {"", true},  {"10000000", true},
                           {"Bow", false},   {"AMOS", false}, {"", false}, {"99999", false},
                           {"ganyu", false}, {"amos", true}};
    for (const Miss& miss : misses) {
        SCOPED_TRACE(miss.key);
        if (miss.character) {
            EXPECT_EQ(CharacterManager::findCharacter(miss.key), nullptr);
            // A try block in place of EXPECT_THROW, because the key and the message of the error
            // are checked as well. Reaching ADD_FAILURE means that nothing was thrown.
            try {
                CharacterManager::getCharacter(miss.key);
                ADD_FAILURE() << "no error";
            } catch (const UnknownCharacterError& error) {
                EXPECT_EQ(error.key(), miss.key);
                // For the empty key find returns 0 whatever the message says, so this line tells
                // something about the other keys alone.
                EXPECT_NE(std::string(error.what()).find(miss.key), std::string::npos);
            }
        } else {
            EXPECT_EQ(WeaponManager::findWeapon(miss.key), nullptr);
            EXPECT_THROW(WeaponManager::getWeapon(miss.key), UnknownWeaponError);
        }
    }
}

TEST_F(CatalogTest, CustomCharacterCopiesTheLevelsOfTheFirstCharacter) {
    usePackagedAssets();
    CharacterManager::init();

    // The first character lends the custom one its level texts but not its numbers: the rows match
    // one by one, yet the base values below are zero at every level tried and the charge
    // efficiency is 100.
    const CharacterPtr first = CharacterManager::getCharacters().front().second;
    const CharacterPtr diy = CharacterManager::getCharacter("diy");
    EXPECT_NE(diy, CharacterManager::getCharacter("diy")) << "a new one on every call";
    EXPECT_EQ(diy->entity.id.get(), "diy");
    EXPECT_EQ(diy->order, 998);
    const auto& rows = diy->entity.leveldata.get();
    const auto& sourceRows = first->entity.leveldata.get();
    ASSERT_EQ(rows.size(), sourceRows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].level.get(), sourceRows[i].level.get());
    }
    for (std::int64_t level : {1, 80, 90, 85}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(diy->getBaseHp(level), 0);
        EXPECT_EQ(diy->getBaseAtk(level), 0);
        EXPECT_EQ(diy->getBaseDef(level), 0);
        EXPECT_DOUBLE_EQ(diy->getAtkPercent(level), 0.0);
        EXPECT_DOUBLE_EQ(diy->getChargeEfficiency(level), 100.0);
    }
    // The custom character isn't stored in the catalog. It is added to the returned map on
    // request, at the end, which makes 128 + 1 = 129.
    EXPECT_FALSE(CharacterManager::getCharacters().contains("diy"));
    const CharacterMap withDiy = CharacterManager::getCharacters(true);
    EXPECT_EQ(withDiy.size(), 129u);
    EXPECT_EQ(std::prev(withDiy.end())->first, "diy");

    // Ganyu's theme under her order 0; the custom character's 998 falls back.
    const ThemeCollection themes = CharacterManager::getCharacterThemeCollection();
    EXPECT_EQ(themes.get(0), Character::getThemeByElement(ElementType::ice));
    EXPECT_TRUE(themes.get(998).isDefault);
    // Characters with the same order share one theme slot, so 128 themes for 128 characters also
    // shows that no two packaged characters have the same order.
    EXPECT_EQ(themes.themes().size(), 128u);
}

TEST_F(CatalogTest, SharedCustomEntriesAreReusedUntilTheFirstCharacterChanges) {
    // With no start-up run, the catalog has no first character, so the shared custom character is
    // made without level rows.
    useFiles({});
    const CharacterPtr bare = CharacterManager::getSharedCharacter("diy");
    EXPECT_TRUE(bare->entity.leveldata.get().empty());
    EXPECT_EQ(bare, CharacterManager::getSharedCharacter("diy"));

    // The shared object made above is now out of date, as it has no levels. Had it been kept after
    // the start-up, the custom character would stay without levels for good.
    usePackagedAssets();
    CharacterManager::init();
    WeaponManager::init();
    const CharacterPtr diy = CharacterManager::getSharedCharacter("diy");
    EXPECT_NE(diy, bare) << "the catalog gained a first character to copy the levels of";
    EXPECT_EQ(diy, CharacterManager::getSharedCharacter("diy"));
    // getCharacter makes a new custom character per call, which gives a fresh build to compare the
    // shared one with.
    const CharacterPtr fresh = CharacterManager::getCharacter("diy");
    EXPECT_EQ(diy->entity.id.get(), "diy");
    EXPECT_EQ(diy->order, fresh->order);
    EXPECT_EQ(diy->defaultWeaponId, fresh->defaultWeaponId);
    ASSERT_EQ(diy->entity.leveldata.get().size(), fresh->entity.leveldata.get().size());
    EXPECT_FALSE(diy->entity.leveldata.get().empty());
    // A key that names a catalog entry yields the catalog's own object, with no second copy made
    // for sharing.
    EXPECT_EQ(CharacterManager::getSharedCharacter("ganyu"),
              CharacterManager::getCharacter("ganyu"));

    // Reading the first character's full record puts another object in its place.
    CharacterManager::loadFromRemote(CharacterManager::getCharacters().front().second);
    const CharacterPtr afterRead = CharacterManager::getSharedCharacter("diy");
    EXPECT_NE(afterRead, diy);
    EXPECT_EQ(afterRead->entity.leveldata.get().size(),
              CharacterManager::getCharacters().front().second->entity.leveldata.get().size());

    // Resetting the characters must drop the shared one too, otherwise it would still show levels
    // from a catalog that is gone. The weapon catalog isn't reset here, so "diy" and "amos" can
    // still be found in it below.
    CharacterManager::resetForTests();
    EXPECT_TRUE(CharacterManager::getSharedCharacter("diy")->entity.leveldata.get().empty());
    EXPECT_THROW(CharacterManager::getSharedCharacter("nobody"), UnknownCharacterError);

    const WeaponPtr bow = WeaponManager::getSharedWeapon("bow");
    EXPECT_EQ(bow, WeaponManager::getSharedWeapon("bow"));
    EXPECT_EQ(bow->entity.id.get(), "diy");
    for (const char* key : {"sword", "catalyst", "claymore", "bow", "pole"}) {
        EXPECT_EQ(WeaponManager::getSharedWeapon(key)->entity.type.get(), key);
        EXPECT_TRUE(WeaponManager::getSharedWeapon(key)->loaded);
    }
    EXPECT_EQ(WeaponManager::getSharedWeapon("diy"), WeaponManager::getWeapon("diy"));
    EXPECT_EQ(WeaponManager::getSharedWeapon("amos"), WeaponManager::getWeapon("amos"));
    EXPECT_THROW(WeaponManager::getSharedWeapon("nothing"), UnknownWeaponError);
}

TEST_F(CatalogTest, LoadFromRemoteReplacesTheEntryInPlaceAndSkipsLoadedOnes) {
    usePackagedAssets();
    CharacterManager::init();

    // Holding this pointer keeps the old object alive after the catalog replaces it, so the two
    // can be compared.
    const CharacterPtr entry = CharacterManager::getCharacter("hutao");
    const std::vector<std::string> keysBefore = CharacterManager::getCharacters().keys();
    // Both records are cleared after the lookups, so the exact comparisons below cover the one
    // read and nothing from the start-up.
    lines.clear();
    packaged->reads.clear();

    const CharacterPtr full = CharacterManager::loadFromRemote(entry);
    EXPECT_NE(full, entry);
    EXPECT_TRUE(full->loaded);
    EXPECT_FALSE(entry->loaded) << "an object handed out earlier does not change";
    // These three values belong to the list entry and must be carried over to the full record;
    // otherwise a character would lose its place in the sorted list once it was read.
    EXPECT_EQ(full->order, entry->order);
    EXPECT_EQ(full->supported, entry->supported);
    EXPECT_EQ(full->spoiler, entry->spoiler);
    EXPECT_FALSE(full->entity.talentdata.get().empty()) << "the full file has the talents";
    EXPECT_EQ(CharacterManager::getCharacter("hutao"), full);
    EXPECT_EQ(CharacterManager::getCharacters().keys(), keysBefore);
    // Exactly one read, with the path built from the character's id even though it was looked up
    // by alias.
    EXPECT_EQ(packaged->reads, std::vector<std::string>{"assets/character/10000046.json"});
    EXPECT_EQ(lines, std::vector<std::string>{"[INFO]\tloaded character: 10000046"});

    packaged->reads.clear();
    // A loaded character comes back as the same pointer, with no read and no new log line, so
    // callers can ask again at no cost.
    EXPECT_EQ(CharacterManager::loadFromRemote(full), full);
    EXPECT_TRUE(packaged->reads.empty());
    EXPECT_EQ(lines.size(), 1u);

    // The weapon start-up never ran in this test; a custom type key needs no catalog.
    const WeaponPtr bow = WeaponManager::getWeapon("bow");
    EXPECT_EQ(WeaponManager::loadFromRemote(bow), bow) << "custom weapons are made loaded";
    EXPECT_TRUE(packaged->reads.empty());
}

// ---------------------------------------------------------------------------------------------
// Hand-made asset sets

TEST_F(CatalogTest, CharacterStartUpStopsAtTheFirstBadStep) {
    // Each of the three bad entries below is a valid entry with one key removed or given the wrong
    // JSON type, so a case fails for a single known reason.
    const std::string fullDefault = fullCharacter("10000037", {"1", "80"});
    json noOrder = characterEntry("b2", 2);
    noOrder.erase("order");
    json textSpoiler = characterEntry("b2", 2);
    textSpoiler["spoiler"] = "false";
    json numericId = characterEntry("b2", 2);
    numericId["id"] = 12;

    struct Case {
        const char* name;
        std::map<std::string, std::string, std::less<>> files;
        std::vector<std::string> keys;
        // True where the default's full record is still in place because no list entry was stored,
        // false where its list entry has taken over. It isn't looked at when keys is empty.
        bool firstLoaded;
        std::string error;  // the error line, "" for none
    };
    const std::string list = "assets/characterlist.json";
    const std::string def = "assets/character/10000037.json";
    const auto withList = [&](const json& entries) {
        return std::map<std::string, std::string, std::less<>>{{def, fullDefault},
                                                               {list, listFile(entries)}};
    };
    const json good = json::array({characterEntry("10000037", 0), characterEntry("a1", 1)});
    // Puts the bad entry at index 2, behind two good ones and before "c3". The start-up must keep
    // "10000037" and "a1", name data[2] in its error and never reach "c3".
    const auto plus = [&](const json& bad) {
        json entries = good;
        entries.push_back(bad);
        entries.push_back(characterEntry("c3", 3));
        return entries;
    };

    // Three depths of failure are covered. Without the default file nothing is stored; with an
    // unusable list just the default remains, loaded; with one bad entry those before it remain.
    // The expected errors are compared as prefixes, so the parse error can leave out the library's
    // own details.
    const Case cases[] = {
        {"a good list",
         withList(plus(characterEntry("b2", 2))),
         {"10000037", "a1", "b2", "c3"},
         false,
         ""},
        {"no default file",
         {{list, listFile(good)}},
         {},
         false,
         "load characters exception: Unable to load asset: \"assets/character/10000037.json\"."},
        {"no list file",
         {{def, fullDefault}},
         {"10000037"},
         true,
         "load characters exception: Unable to load asset: \"assets/characterlist.json\"."},
        {"a list that is no JSON",
         {{def, fullDefault}, {list, "{\"data\": ["}},
         {"10000037"},
         true,
         "load characters exception: [json.exception.parse_error.101]"},
        {"no data",
         {{def, fullDefault}, {list, "{\"items\": []}"}},
         {"10000037"},
         true,
         "load characters exception: assets/characterlist.json: \"data\" is missing"},
        {"data no list",
         {{def, fullDefault}, {list, "{\"data\": {}}"}},
         {"10000037"},
         true,
         "load characters exception: assets/characterlist.json: \"data\" must be a list, not "
         "object"},
        {"an entry without order",
         withList(plus(noOrder)),
         {"10000037", "a1"},
         false,
         "load characters exception: assets/characterlist.json: data[2]: Character.fromJson: "
         "\"order\" must be an int, not null"},
        {"a text spoiler",
         withList(plus(textSpoiler)),
         {"10000037", "a1"},
         false,
         "load characters exception: assets/characterlist.json: data[2]: Character.fromJson: "
         "\"spoiler\" must be a bool, not \"false\""},
        {"a numeric id",
         withList(plus(numericId)),
         {"10000037", "a1"},
         false,
         "load characters exception: assets/characterlist.json: data[2]: \"id\" must be text, "
         "not 12"},
        {"an entry that is no object",
         withList(plus(json::array())),
         {"10000037", "a1"},
         false,
         "load characters exception: assets/characterlist.json: data[2] must be an object, not "
         "array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed before each case, or the entries stored by the one before would show up in the
        // keys.
        CharacterManager::resetForTests();
        lines.clear();
        useFiles(c.files);
        CharacterManager::init();

        EXPECT_EQ(CharacterManager::getCharacters().keys(), c.keys);
        // The case without a default file leaves the map empty, and there is no front element to
        // look at then.
        if (!c.keys.empty()) {
            EXPECT_EQ(CharacterManager::getCharacters().front().second->loaded, c.firstLoaded);
        }
        const std::size_t errors = countLinesStartingWith("[ERROR]");
        if (c.error.empty()) {
            EXPECT_EQ(errors, 0u);
            EXPECT_FALSE(CharacterManager::initError().has_value());
        } else {
            ASSERT_EQ(errors, 1u);
            EXPECT_TRUE(lines.back().starts_with("[ERROR]\t" + c.error)) << lines.back();
            ASSERT_TRUE(CharacterManager::initError().has_value());
            // initError holds the message without the words the log puts before it. Together they
            // must equal the whole log line, including the part that the prefix check above skips.
            EXPECT_EQ("load characters exception: " + *CharacterManager::initError(),
                      lines.back().substr(std::string("[ERROR]\t").size()));
        }
    }
}

TEST_F(CatalogTest, WeaponStartUpStopsAtTheFirstBadStep) {
    const std::string list = "assets/weaponlist.json";
    const std::string def = "assets/weapon/15502.json";
    const json entry = {{"id", "15502"}, {"type", "bow"}, {"spoiler", false}};
    // Lacks one required key. The "w3" entry that follows it in the case below is well formed, so
    // its absence from the keys shows that the loop stopped here.
    json noSpoiler = {{"id", "w2"}, {"type", "bow"}};

    struct Case {
        const char* name;
        std::map<std::string, std::string, std::less<>> files;
        std::vector<std::string> keys;
        std::string error;
    };
    const Case cases[] = {
        {"no default file",
         {{list, listFile(json::array({entry}))}},
         {},
         "load weapons exception: Unable to load asset: \"assets/weapon/15502.json\"."},
        {"an entry without spoiler",
         {{def, fullWeapon("15502")},
          {list, listFile(json::array({entry, noSpoiler, {{"id", "w3"}, {"spoiler", true}}}))}},
         {"15502"},
         "load weapons exception: assets/weaponlist.json: data[1]: Weapon.fromJson: \"spoiler\" "
         "must be a bool, not null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponManager::resetForTests();
        lines.clear();
        // A read posted for "15502" in one case must not wait in the queue during the next. The
        // tasks are never run in this test, so the error stays the last line logged.
        tasks.clear();
        useFiles(c.files);
        WeaponManager::init();
        EXPECT_EQ(WeaponManager::getWeapons().keys(), c.keys);
        EXPECT_TRUE(WeaponManager::initError().has_value());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "[ERROR]\t" + c.error);
    }
}

TEST_F(CatalogTest, AFailedBackgroundWeaponReadLeavesItsListEntry) {
    const json entries = json::array({
        {{"id", "15502"}, {"spoiler", false}},
        {{"id", "w1"}, {"spoiler", true}},  // no file of its own
        {{"id", "w2"}, {"spoiler", false}},
    });
    useFiles({{"assets/weaponlist.json", listFile(entries)},
              {"assets/weapon/15502.json", fullWeapon("15502")},
              {"assets/weapon/w2.json", fullWeapon("w2")}});

    WeaponManager::init();
    // Taken before the reads run, to show later that a failed one leaves this very object in the
    // catalog.
    const WeaponPtr entry = WeaponManager::getWeapon("w1");
    EXPECT_EQ(countLinesStartingWith("[ERROR]"), 0u) << "nothing failed before the reads ran";
    drainTasks();

    // The tasks run in list order, 15502, w1, w2, so a last line about w2 means that the failure
    // of w1 was caught inside its own task and the queue went on.
    EXPECT_EQ(lines.back(), "[INFO]\tloaded weapon: w2") << "later reads still run";
    EXPECT_EQ(
        countLinesStartingWith(
            "[ERROR]\tload weapon exception: Unable to load asset: \"assets/weapon/w1.json\"."),
        1u);
    // The message in the singular is for one weapon's read, the plural one for the start-up as a
    // whole. Just the first may appear here.
    EXPECT_EQ(countLinesStartingWith("[ERROR]\tload weapons exception"), 0u);
    EXPECT_EQ(WeaponManager::getWeapon("w1"), entry);
    EXPECT_FALSE(entry->loaded);
    EXPECT_TRUE(WeaponManager::getWeapon("w2")->loaded);

    // Run at once, the failing read must not end the start-up either.
    util::setTaskPoster({});
    WeaponManager::resetForTests();
    lines.clear();
    WeaponManager::init();
    EXPECT_EQ(WeaponManager::getWeapons().keys(), (std::vector<std::string>{"15502", "w1", "w2"}));
    EXPECT_TRUE(WeaponManager::getWeapon("w2")->loaded);
    // The list entry is what remains of w1, so its spoiler mark must still be there.
    EXPECT_TRUE(WeaponManager::getWeapon("w1")->spoiler);
    EXPECT_EQ(countLinesStartingWith("[ERROR]\tload weapon exception: "), 1u);
    EXPECT_EQ(countLinesStartingWith("[ERROR]\tload weapons exception"), 0u);

    // A later explicit read passes the failure on and keeps the entry.
    EXPECT_THROW(WeaponManager::loadFromRemote(WeaponManager::getWeapon("w1")),
                 util::AssetNotFound);
    EXPECT_FALSE(WeaponManager::getWeapon("w1")->loaded);
}

TEST_F(CatalogTest, SortedCharactersAreSupportedOnesByOrderThenTheCustomCharacter) {
    // The expected order follows from these numbers: 0, then "early" at 1, the two ties at 2 in
    // list order, "late" at 5, and the custom character at 998. "hidden" has order 1 but isn't
    // supported.
    const json entries = json::array({
        characterEntry("10000037", 0),
        characterEntry("late", 5),
        characterEntry("hidden", 1, false),
        characterEntry("tieA", 2),
        characterEntry("tieB", 2),
        characterEntry("early", 1),
    });
    // "hidden" gets a file of its own so that its full read succeeds and the check covers a loaded
    // but unsupported character.
    useFiles({{"assets/character/10000037.json", fullCharacter("10000037", {"1", "90"})},
              {"assets/characterlist.json", listFile(entries)},
              {"assets/character/hidden.json", fullCharacter("hidden")}});
    CharacterManager::init();
    // Even loaded, an unsupported character stays out.
    const CharacterPtr hidden =
        CharacterManager::loadFromRemote(CharacterManager::getCharacter("hidden"));
    ASSERT_TRUE(hidden->loaded);
    ASSERT_FALSE(hidden->supported);

    EXPECT_EQ(CharacterManager::getSortedCharacters().keys(),
              (std::vector<std::string>{"10000037", "early", "tieA", "tieB", "late", "diy"}));
}

TEST_F(CatalogTest, TheCustomCharacterSortsAmongOrdersAbove998) {
    // The custom character takes part in the sort with its 998 and isn't simply put last: "tie"
    // with the same order comes before it, "last" with 999 after it, although the list names them
    // the other way round.
    const json entries = json::array(
        {characterEntry("10000037", 0), characterEntry("last", 999), characterEntry("tie", 998)});
    useFiles({{"assets/character/10000037.json", fullCharacter("10000037")},
              {"assets/characterlist.json", listFile(entries)}});
    CharacterManager::init();
    EXPECT_EQ(CharacterManager::getSortedCharacters().keys(),
              (std::vector<std::string>{"10000037", "tie", "diy", "last"}));
}

TEST_F(CatalogTest, ThemeCollectionKeepsTheLastCharacterOfAnOrder) {
    // "a" and "b" share order 4, so the later one, water, replaces fire, and three characters give
    // two themes. "b" isn't supported, which shows that the themes cover the whole catalog and not
    // just the sorted characters.
    const json entries =
        json::array({characterEntry("10000037", 0, true, "ice"),
                     characterEntry("a", 4, true, "fire"), characterEntry("b", 4, false, "water")});
    useFiles({{"assets/character/10000037.json", fullCharacter("10000037")},
              {"assets/characterlist.json", listFile(entries)}});
    CharacterManager::init();
    const ThemeCollection themes = CharacterManager::getCharacterThemeCollection();
    EXPECT_EQ(themes.get(4), Character::getThemeByElement(ElementType::water));
    EXPECT_EQ(themes.get(0), Character::getThemeByElement(ElementType::ice));
    EXPECT_EQ(themes.themes().size(), 2u);
}

TEST_F(CatalogTest, AnEmptyCatalogAnswersOnlyCustomKeys) {
    // Neither init is called. The custom character and the weapon types are built without a
    // catalog, but the weapon "diy" is a list entry and so is unknown here.
    useFiles({});
    const CharacterPtr diy = CharacterManager::getCharacter("diy");
    EXPECT_TRUE(diy->entity.leveldata.get().empty());
    EXPECT_EQ(CharacterManager::getSortedCharacters().keys(), std::vector<std::string>{"diy"});
    EXPECT_EQ(WeaponManager::getWeapon("pole")->entity.type.get(), "pole");
    EXPECT_THROW(CharacterManager::getCharacter("ganyu"), UnknownCharacterError);
    EXPECT_THROW(WeaponManager::getWeapon("diy"), UnknownWeaponError);
    EXPECT_THROW(WeaponManager::getWeapon("amos"), UnknownWeaponError);
    EXPECT_TRUE(CharacterManager::getCharacterThemeCollection().themes().empty());
}

// ---------------------------------------------------------------------------------------------
// Building blocks

TEST(OrderedMap, ReplacingKeepsThePositionAndCopiesAreIndependent) {
    util::OrderedMap<int> map;
    map.insertOrAssign("b", 1);
    map.insertOrAssign("a", 2);
    map.insertOrAssign("c", 3);
    // Assigning to "b" again changes its value and leaves it first; moving it to the end would
    // give "a", "c", "b". The full reads of the catalogs rely on this.
    map.insertOrAssign("b", 4);
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(*map.find("b"), 4);
    EXPECT_EQ(map.find("d"), nullptr);

    // A catalog map that was handed out must not change under its holder, so writes to the copy,
    // both a new key and an existing one, may not reach the original.
    util::OrderedMap<int> copy = map;
    copy.insertOrAssign("d", 5);
    copy.insertOrAssign("a", 6);
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(*map.find("a"), 2);
    EXPECT_EQ(*copy.find("d"), 5);
}

// A plain test without the fixture, so it starts with the program's own poster. That holds in any
// test order because the fixture puts the previous poster back.
TEST(Deferred, TasksRunAtOnceUntilAPosterIsInstalled) {
    std::vector<int> ran;
    util::postTask([&] { ran.push_back(1); });
    EXPECT_EQ(ran, std::vector<int>{1});

    std::vector<util::Task> held;
    // The lambda refers to the local held, so the previous poster has to be restored before this
    // test returns.
    const util::TaskPoster previous =
        util::setTaskPoster([&](util::Task task) { held.push_back(std::move(task)); });
    util::postTask([&] { ran.push_back(2); });
    EXPECT_EQ(ran, std::vector<int>{1});
    ASSERT_EQ(held.size(), 1u);
    // The poster only stored the task, so it runs when it is called here, and the 2 is added now
    // and not at the time of posting.
    held.front()();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    util::setTaskPoster(previous);
    util::postTask([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
