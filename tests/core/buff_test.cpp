// Registered buffs: identity, log form, and the pool read from the buff list asset.
#include "core/state/buff.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/logging.h"
#include "core/util/asset_store.h"
#include "core/util/util.h"

namespace {

// An entry of a buff list, as JSON text.
std::string entry(const std::string& id, const std::string& belongTo, const std::string& source,
                  const std::string& display, const std::string& params, const std::string& order) {
    // Only the four names are put in quotes; params and order go in as raw JSON. A caller can
    // therefore break the type of either one: "1.5" gives a real, "[]" a list, and a text order
    // must bring its own quotes. Nothing is escaped, so a name holding a quote would break the
    // JSON.
    return R"({"id":")" + id + R"(","belongTo":")" + belongTo + R"(","source":")" + source +
           R"(","display":")" + display + R"(","displayParams":)" + params + R"(,"order":)" +
           order + "}";
}

// Gives an entry that passes validation, because its params hold the message key a
// staticFilterChip needs: id "1" yields the message "chip 1". Source comes last with a default, so
// only tests of the source filter have to pass it.
std::string chip(const std::string& id, const std::string& belongTo, const std::string& order,
                 const std::string& source = "selfConstellation") {
    return entry(id, belongTo, source, "staticFilterChip", R"({"message":"chip )" + id + R"("})",
                 order);
}

// Wraps the entries in the object with a data list that the pool reads. They are pasted in
// unchecked, which lets a test place a broken entry between good ones; an empty vector gives
// {"data":[]}.
std::string buffList(const std::vector<std::string>& entries) {
    std::string text = R"({"data":[)";
    // The comma goes in front of every entry but the first, so there is no trailing comma for the
    // parser to refuse.
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
    return text + "]}";
}

// Keeps the order of the input, so one comparison of ids checks both which buffs are present and
// how they are sorted.
std::vector<std::string> idsOf(const std::vector<const Buff*>& buffs) {
    std::vector<std::string> ids;
    for (const Buff* buff : buffs) ids.push_back(buff->id);
    return ids;
}

// Each test starts from an empty pool with its own buff list and sees every log line, debug
// included, without the time stamp; the program's store, filter and output come back afterwards.
class BuffPoolTest : public ::testing::Test {
  protected:
    // The pool, the asset store and the logger are shared by the whole process, so each is
    // replaced here and set back in TearDown.
    void SetUp() override {
        BuffPool::resetForTests();
        // setAssetStore hands back the store it replaces, which is the only copy of that setting
        // the fixture has.
        previousStore_ = util::setAssetStore(store_);
        logging::logger().setFilter(
            std::make_unique<logging::DevelopmentFilter>(logging::Level::debug));
        // Cuts everything up to the first tab, so "time, tab, [ERROR], tab, text" is kept from
        // "[ERROR]" on. In a line without a tab, find gives npos, npos + 1 wraps to 0 and the line
        // is kept whole. The lambda holds this, so it must be replaced before the fixture is
        // destroyed.
        logging::logger().setOutput([this](const std::string& line) {
            lines_.push_back(line.substr(line.find('\t') + 1));
        });
    }

    void TearDown() override {
        // Installs a new printing function rather than a saved one; what matters is that the
        // logger no longer refers to lines_.
        logging::logger().setOutput([](const std::string& line) { std::puts(line.c_str()); });
        logging::logger().setFilter(std::make_unique<logging::DevelopmentFilter>());
        util::setAssetStore(previousStore_);
        BuffPool::resetForTests();
    }

    // The path has to be the one BuffPool::init reads. Calling this again replaces the text, which
    // lets one test run init on several lists.
    void useBuffList(const std::string& text) { store_->put("assets/bufflist.json", text); }

    // The captured lines at one level ("[ERROR]\t" ...), message only.
    std::vector<std::string> linesAt(const std::string& level) const {
        std::vector<std::string> result;
        // The prefix includes the closing tab, so only the level column can match and a message
        // that mentions a level is not counted. Matches stay in the order they were logged.
        const std::string prefix = "[" + level + "]\t";
        for (const std::string& line : lines_) {
            if (line.starts_with(prefix)) result.push_back(line.substr(prefix.size()));
        }
        return result;
    }

    // Shared with the installed store, so texts put here after SetUp are visible to the pool.
    std::shared_ptr<util::MemoryAssetStore> store_ = std::make_shared<util::MemoryAssetStore>();
    // Leads back to the program's store even when a test installs a further one, as the test of
    // the shipped list does.
    std::shared_ptr<util::AssetStore> previousStore_;
    std::vector<std::string> lines_;
};

}  // namespace

// Pins the seven columns: id, belongTo, source, display, the param keys the display requires, the
// params and the order. An empty belongTo still takes its column, hence the two commas in a row.
TEST(Buff, FreshBuffTextForm) {
    EXPECT_EQ(Buff("40001").toString(), "40001, , custom, none, [], {}, 0");
}

// The fifth column comes from the display and not from the params: it reads [message] for a
// staticFilterChip, whichever keys are present.
TEST(Buff, TextFormWritesParamsInTheirOwnOrderAndStringsBare) {
    Buff buff("40002");
    buff.belongTo = "10000037";
    buff.source = BuffSource::selfConstellation;
    buff.display = BuffDisplay::staticFilterChip;
    // The keys are deliberately not alphabetical. ordered_json keeps them as written, while a
    // plain json object would sort them and put b before message. The real 5.0 must also keep its
    // ".0".
    buff.displayParams = nlohmann::ordered_json::parse(
        R"({"message":"C1: Cryo RES - 15%","n":2,"f":1.5,"w":5.0,"b":true,"z":null,)"
        R"("l":["a",1],"o":{"k":"v"}})");
    buff.order = -3;
    EXPECT_EQ(buff.toString(),
              "40002, 10000037, selfConstellation, staticFilterChip, [message], "
              "{message: C1: Cryo RES - 15%, n: 2, f: 1.5, w: 5.0, b: true, z: null, "
              "l: [a, 1], o: {k: v}}, -3");
    // The stream operator must give the same text as toString.
    std::ostringstream out;
    out << Buff("7");
    EXPECT_EQ(out.str(), "7, , custom, none, [], {}, 0");
}

TEST(Buff, EqualityAndHashFollowTheIdAlone) {
    Buff registered("40001");
    registered.belongTo = "10000037";
    registered.source = BuffSource::selfConstellation;
    registered.order = 4;
    // Shares nothing with the registered buff but the id, so equality and the hash cannot depend
    // on another field.
    const Buff probe("40001");
    EXPECT_EQ(probe, registered);
    EXPECT_NE(Buff("40002"), registered);
    EXPECT_EQ(std::hash<Buff>{}(probe), std::hash<Buff>{}(registered));

    // A hash set needs equal buffs to have equal hashes; with both taken from the id, a bare
    // Buff(id) is enough to look up a full one.
    std::unordered_set<Buff> active{registered};
    EXPECT_TRUE(active.contains(probe));
    EXPECT_FALSE(active.insert(probe).second);
    // A shorter id that is a prefix of a stored one must not match.
    EXPECT_FALSE(active.contains(Buff("4000")));
}

TEST_F(BuffPoolTest, RegistersValidEntriesAndLogsTheDroppedOnes) {
    // Has params, but under the key text, so the message required by its display is missing.
    const std::string invalidChip =
        entry("2", "10000037", "selfConstellation", "staticFilterChip", R"({"text":"x"})", "0");
    // Repeats id 1 with every other field changed, so the checks below can tell which of the two
    // was kept.
    const std::string duplicate =
        entry("1", "10000046", "selfTalent", "none", R"({"other":1})", "9");
    useBuffList(buffList({
        chip("1", "10000037", "0"),
        invalidChip,
        entry("3", "10000037", "selfConstellation", "none", "{}", "1"),
        entry("4", "10000037", "passive", "chip", "{}", "2"),  // unknown names fall back
        duplicate,
        entry("5", "10000037", "selfConstellation", "staticFilterChip", R"({"message":null})", "3"),
    }));
    BuffPool::init();

    // The pool keeps list order. Entry 2 is left out as invalid and the second entry 1 as a
    // duplicate, and neither stops the entries after it.
    EXPECT_EQ(idsOf(BuffPool::all()), (std::vector<std::string>{"1", "3", "4", "5"}));
    const Buff& first = *BuffPool::all()[0];
    EXPECT_EQ(first.belongTo, "10000037");
    EXPECT_EQ(first.source, BuffSource::selfConstellation);
    EXPECT_EQ(first.displayParams.at("message"), "chip 1");
    // Index 2 is id 4, because id 2 never entered the pool. Its source "passive" and display
    // "chip" become custom and none, while its order 2 is still read.
    const Buff& fallback = *BuffPool::all()[2];
    EXPECT_EQ(fallback.source, BuffSource::custom);
    EXPECT_EQ(fallback.display, BuffDisplay::none);
    EXPECT_EQ(fallback.order, 2);

    // The errors come in list order, and the duplicate's line shows the refused entry's own
    // fields, not those of the buff already in the pool.
    EXPECT_EQ(linesAt("ERROR"),
              (std::vector<std::string>{
                  "invalid buff: 2, 10000037, selfConstellation, staticFilterChip, [message], "
                  "{text: x}, 0",
                  "already registered buff: 1, 10000046, selfTalent, none, [], {other: 1}, 9",
              }));
    const std::vector<std::string> debug = linesAt("DEBUG");
    ASSERT_EQ(debug.size(), 5u);  // the decoded list, then one line per registered buff
    // Only the start of the decoded list is compared; it shows the same bare form with the keys in
    // file order.
    EXPECT_TRUE(debug[0].starts_with("{data: [{id: 1, belongTo: 10000037, ")) << debug[0];
    EXPECT_EQ(debug[1],
              "registered buff: 1, 10000037, selfConstellation, staticFilterChip, [message], "
              "{message: chip 1}, 0");
    EXPECT_EQ(debug[2], "registered buff: 3, 10000037, selfConstellation, none, [], {}, 1");
    // Entry 5 is valid although its message is null: validation asks for the key and not for a
    // text.
    EXPECT_EQ(debug[4],
              "registered buff: 5, 10000037, selfConstellation, staticFilterChip, [message], "
              "{message: null}, 3");
    EXPECT_TRUE(linesAt("INFO").empty());
}

// The talent and weapon entries name the same character but another source, so they must drop out.
// With order -1 the weapon entry would otherwise come first. Both a0 entries have order 0 and keep
// their list order.
TEST_F(BuffPoolTest, SelfConstellationBuffsOfOneCharacterSortedStably) {
    useBuffList(buffList({
        chip("a2", "10000037", "2"),
        chip("other", "10000046", "0"),
        chip("a0", "10000037", "0"),
        chip("talent", "10000037", "0", "selfTalent"),
        chip("a1", "10000037", "1"),
        chip("a0-late", "10000037", "0"),
        chip("weapon", "10000037", "-1", "weapon"),
    }));
    BuffPool::init();

    const std::vector<const Buff*> ganyu = BuffPool::getSelfConstellationBuff("10000037");
    EXPECT_EQ(idsOf(ganyu), (std::vector<std::string>{"a0", "a0-late", "a1", "a2"}));
    EXPECT_EQ(idsOf(BuffPool::getSelfConstellationBuff("10000046")),
              std::vector<std::string>{"other"});
    // An unknown character and an empty id give an empty list, not an error.
    EXPECT_TRUE(BuffPool::getSelfConstellationBuff("10000002").empty());
    EXPECT_TRUE(BuffPool::getSelfConstellationBuff("").empty());

    // Enough equal orders that an unstable sort would visibly reorder them.
    BuffPool::resetForTests();
    std::vector<std::string> many;
    // Indexed by the order value: expected[0] collects the ids with order 0 and expected[1] those
    // with order 1, each in list order.
    std::vector<std::string> expected[2];
    for (int i = 0; i < 40; ++i) {
        const std::string id = "m" + std::to_string(i);
        // Since 7 and 3 share no factor, this is 1 exactly when i is a multiple of 3: 14 ids (m0,
        // m3 to m39) get order 1 and 26 get order 0.
        const int order = (i * 7) % 3 == 0 ? 1 : 0;
        many.push_back(chip(id, "10000037", std::to_string(order)));
        expected[order].push_back(id);
    }
    useBuffList(buffList(many));
    BuffPool::init();
    // A stable sort gives all order 0 ids in list order, starting m1, m2, m4, and then the order 1
    // ids from m0 to m39.
    expected[0].insert(expected[0].end(), expected[1].begin(), expected[1].end());
    EXPECT_EQ(idsOf(BuffPool::getSelfConstellationBuff("10000037")), expected[0]);
}

TEST_F(BuffPoolTest, SelfConstellationListsAreNewListsOfThePoolsBuffs) {
    useBuffList(buffList({chip("b", "10000037", "1"), chip("a", "10000037", "0")}));
    BuffPool::init();
    const std::vector<const Buff*> ganyu = BuffPool::getSelfConstellationBuff("10000037");
    ASSERT_EQ(idsOf(ganyu), (std::vector<std::string>{"a", "b"}));
    const std::vector<const Buff*> pool = BuffPool::all();
    // These compare addresses, not ids. The pool holds b, a and the result a, b, so the result
    // points at the pool's own buffs and sorting it has left the pool's order alone.
    EXPECT_EQ(ganyu[0], pool[1]);
    EXPECT_EQ(ganyu[1], pool[0]);
    EXPECT_EQ(BuffPool::getSelfConstellationBuff("10000037"), ganyu);
}

// Entries are registered while the list is read, so a bad one throws with the earlier entries
// already in the pool and the later ones not reached.
TEST_F(BuffPoolTest, MalformedListsFailAndKeepWhatCameBefore) {
    const std::string good = chip("before", "10000037", "0");
    const std::string after = chip("after", "10000037", "1");
    struct Case {
        const char* what;
        std::string badEntry;
    };
    // Each case breaks one property of the entry. The kind of number is taken as written, so 1.0
    // is refused although its value is whole. The largest case is 2^64 - 1, which fits an unsigned
    // 64-bit integer but not a signed one.
    const Case cases[] = {
        {"entry is not an object", R"("40001")"},
        {"order is a real", entry("x", "1", "selfConstellation", "none", "{}", "1.5")},
        {"order is integral but written as a real", entry("x", "1", "custom", "none", "{}", "1.0")},
        {"order is a text", entry("x", "1", "custom", "none", "{}", R"("1")")},
        {"order is beyond 64 bits",
         entry("x", "1", "custom", "none", "{}", "18446744073709551615")},
        {"missing belongTo", R"({"id":"x","source":"custom","display":"none",)"
                             R"("displayParams":{},"order":0})"},
        {"missing order", R"({"id":"x","belongTo":"1","source":"custom","display":"none",)"
                          R"("displayParams":{}})"},
        {"id is a number", R"({"id":40001,"belongTo":"1","source":"custom","display":"none",)"
                           R"("displayParams":{},"order":0})"},
        {"source is null", R"({"id":"x","belongTo":"1","source":null,"display":"none",)"
                           R"("displayParams":{},"order":0})"},
        {"displayParams is a list", entry("x", "1", "custom", "none", "[]", "0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, "before" could be left over from the previous case and would prove
        // nothing about this one.
        BuffPool::resetForTests();
        useBuffList(buffList({good, c.badEntry, after}));
        EXPECT_THROW(BuffPool::init(), BuffListError);
        EXPECT_EQ(idsOf(BuffPool::all()), std::vector<std::string>{"before"});
    }
}

TEST_F(BuffPoolTest, UnreadableListsFailWithoutRegisteringAnything) {
    // The store has no text yet, so the store's own exception comes through unchanged.
    EXPECT_THROW(BuffPool::init(), util::AssetNotFound);

    struct Case {
        const char* text;
        // Separates text that is not JSON, where the parser's exception passes through, from JSON
        // of the wrong shape, which gives BuffListError.
        bool parseError;
    };
    const Case cases[] = {
        {R"({"data":[)", true},
        {"", true},
        {R"([{"data":[]}])", false},
        {R"({"list":[]})", false},
        {R"({"data":{"id":"1"}})", false},
        {R"({"data":null})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The pool is not reset between cases: a failed init must leave it empty and ready for
        // another init.
        useBuffList(c.text);
        if (c.parseError) {
            EXPECT_THROW(BuffPool::init(), nlohmann::json::parse_error);
        } else {
            EXPECT_THROW(BuffPool::init(), BuffListError);
        }
        EXPECT_TRUE(BuffPool::all().empty());
    }
    // An empty list is valid, unlike a missing or null one.
    useBuffList(R"({"data":[]})");
    EXPECT_NO_THROW(BuffPool::init());
    EXPECT_TRUE(BuffPool::all().empty());
}

TEST_F(BuffPoolTest, ErrorsNameTheEntryAndKey) {
    useBuffList(buffList({chip("1", "2", "0"), entry("x", "1", "custom", "none", "{}", "1.5")}));
    try {
        BuffPool::init();
        FAIL() << "a real order must fail";
    } catch (const BuffListError& e) {
        // Entries are counted from 0, so the second one is data[1], and the value is quoted as it
        // stands in the JSON.
        EXPECT_STREQ(e.what(), "buff list: data[1].order must be an integer, not 1.5");
    }
}

// Calls the pool without a list, to show that registerBuff itself does the validating and logging
// and refuses without throwing.
TEST_F(BuffPoolTest, RegisterBuffDirectly) {
    Buff chipWithoutMessage("9");
    chipWithoutMessage.display = BuffDisplay::staticFilterChip;
    EXPECT_FALSE(BuffPool::isValid(chipWithoutMessage));
    BuffPool::registerBuff(chipWithoutMessage);
    EXPECT_TRUE(BuffPool::all().empty());

    // Any value satisfies the key, even the number 0.
    chipWithoutMessage.displayParams["message"] = 0;
    EXPECT_TRUE(BuffPool::isValid(chipWithoutMessage));
    // The refused attempt above did not take the id, so 9 can still be registered.
    BuffPool::registerBuff(chipWithoutMessage);
    // Valid by itself, since display none requires no params, so it can only fail on the id.
    BuffPool::registerBuff(Buff("9"));
    // Validity is checked before the id, so an invalid duplicate is logged as invalid.
    Buff invalidDuplicate("9");
    invalidDuplicate.display = BuffDisplay::staticFilterChip;
    BuffPool::registerBuff(invalidDuplicate);
    EXPECT_EQ(idsOf(BuffPool::all()), std::vector<std::string>{"9"});
    // Still the first registration; neither later attempt replaced it.
    EXPECT_EQ(BuffPool::all()[0]->display, BuffDisplay::staticFilterChip);
    EXPECT_EQ(linesAt("ERROR"), (std::vector<std::string>{
                                    "invalid buff: 9, , custom, staticFilterChip, [message], {}, 0",
                                    "already registered buff: 9, , custom, none, [], {}, 0",
                                    "invalid buff: 9, , custom, staticFilterChip, [message], {}, 0",
                                }));
}

TEST_F(BuffPoolTest, TheShippedBuffListLoads) {
    // Reads the real file from the source tree. The store returned here can be dropped, because
    // TearDown puts back the one saved in SetUp.
    util::setAssetStore(std::make_shared<util::FolderAssetStore>(SULDANE_SOURCE_DIR));
    BuffPool::init();
    // An empty error list means the shipped file holds no invalid entry and no duplicate id.
    EXPECT_TRUE(linesAt("ERROR").empty());
    const std::vector<const Buff*> ganyu = BuffPool::getSelfConstellationBuff("10000037");
    ASSERT_FALSE(ganyu.empty());
    // Buffs compare by id alone, so this says nothing about the other fields; the next two lines
    // check those that matter.
    EXPECT_EQ(*ganyu[0], Buff("40001"));
    EXPECT_EQ(ganyu[0]->display, BuffDisplay::staticFilterChip);
    EXPECT_TRUE(ganyu[0]->displayParams.at("message").is_string());
}
