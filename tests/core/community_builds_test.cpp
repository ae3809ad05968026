// The shared and saved builds of Panel Dojo: the filter values, the list addresses, the readers
// of list replies and stored texts, the card rule, the pager and the deletion of a saved build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/components/community/pager_model.h"
#include "core/components/community/saved_builds.h"
#include "core/components/community/shared_builds.h"

namespace {

using namespace community;
using nlohmann::json;

// Builds one well-formed build record and then applies changes: an ordinary value, null included,
// replaces or adds its key, and a discarded value takes the key out. A test therefore names only
// the field it bends, and the other six stay readable.
json record(json changes = json::object()) {
    json r = {{"character", "10000037"},
              {"Constellation", 2},
              {"weapon", "15502"},
              {"weaponref", 3},
              {"artifactAselect", "blizzard"},
              {"artifactBselect", ""},
              {"level", 90}};
    for (const auto& [key, value] : changes.items()) {
        // The marker has to be acted on here and not stored, because a discarded value left in the
        // object would be dumped as text that is not JSON.
        if (value.is_discarded()) {
            r.erase(key);
        } else {
            r[key] = value;
        }
    }
    return r;
}

// Wraps a record the way a list reply carries it: buildinfo is a string holding JSON text, not a
// nested object, so a reader has to parse twice. The changes reach only the attributes; the id
// sits beside them and has its own parameter.
json item(json attributeChanges = json::object(), json id = 42) {
    json attributes = {{"character", "10000037"},
                       {"buildinfo", record().dump()},
                       {"official", false},
                       {"CNtitle", "title"},
                       {"CNinfo", "info"}};
    for (const auto& [key, value] : attributeChanges.items()) {
        if (value.is_discarded()) {
            attributes.erase(key);
        } else {
            attributes[key] = value;
        }
    }
    return {{"id", id}, {"attributes", attributes}};
}

// A marker for "leave this key out". Null cannot do that job, since the tests also need keys that
// are present and null, such as CNtitle.
const json kRemove = json(json::value_t::discarded);

}  // namespace

// The 31 values are "ALL" plus the 30 rows of the character table, so a row's place here is its
// table index plus one: "diy" is row 29 there and item 30 here.
TEST(CommunityFilter, AllThenTheCharacterTableInOrder) {
    const auto items = filterItems();
    ASSERT_EQ(items.size(), 31u);
    EXPECT_EQ(items[0], "ALL");
    EXPECT_EQ(items[1], "10000037");
    EXPECT_EQ(items[2], "10000049");
    EXPECT_EQ(items[29], "10000084");
    EXPECT_EQ(items[30], "diy");
}

// Whole strings are compared, so the order of the parameters counts too. For everybody the
// character filter follows the pagination; for verified both filters come before it, character
// first. "ALL" adds no character filter at all.
TEST(CommunityAddresses, FourFormsNewestFirstTwentyFourAPage) {
    // Only the colon of the sort value is percent-encoded; the brackets, the asterisk and the
    // dollar signs of the filters go out as they are.
    const std::string head = "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc";
    const struct {
        BuildList list;
        int page;
        const char* filter;
        std::string expected;
    } cases[] = {
        {BuildList::everybody, 1, "ALL", head + "&pagination[page]=1&pagination[pageSize]=24"},
        {BuildList::everybody, 3, "diy",
         head + "&pagination[page]=3&pagination[pageSize]=24&filters[character][$eq]=diy"},
        {BuildList::verified, 2, "ALL",
         head + "&filters[verified][$eq]=true&pagination[page]=2&pagination[pageSize]=24"},
        {BuildList::verified, 1, "10000037",
         head + "&filters[character][$eq]=10000037&filters[verified][$eq]=true"
                "&pagination[page]=1&pagination[pageSize]=24"},
        // Only table values reach it, but nothing else could add a key either.
        {BuildList::everybody, 1, "x&verified=1",
         head + "&pagination[page]=1&pagination[pageSize]=24"
                "&filters[character][$eq]=x%26verified%3D1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listAddress(c.list, c.page, c.filter), c.expected) << c.filter;
    }
}

// A numeric id becomes its digits, and buildinfo is kept as the exact text received, beside the
// fields read from it.
TEST(SharedBuildReader, ReadsItemsWithAliasesAndRefusesWrongTypes) {
    const DBuild plain = DBuild::initItem(item());
    EXPECT_EQ(plain.id, "42");
    EXPECT_EQ(plain.character, "10000037");
    EXPECT_EQ(plain.cons, 2);
    EXPECT_EQ(plain.weapon, "15502");
    EXPECT_EQ(plain.weaponref, 3);
    EXPECT_EQ(plain.artifactAselect, "blizzard");
    EXPECT_EQ(plain.artifactBselect, "");
    EXPECT_EQ(plain.buildinfo, record().dump());
    EXPECT_FALSE(plain.isofficial);
    EXPECT_EQ(plain.cntitle, "title");
    EXPECT_EQ(plain.cninfo, "info");

    // The record's character is the number 5 here and the item is still accepted, so on this path
    // that field is not even checked for its type. A null CNtitle and an absent CNinfo both read
    // as empty text, while official gets no such leniency below.
    const DBuild aliased =
        DBuild::initItem(item({{"character", "ganyu"},
                               {"buildinfo", record({{"weapon", "amos"}, {"character", 5}}).dump()},
                               {"official", true},
                               {"CNtitle", nullptr},
                               {"CNinfo", kRemove}},
                              "abc"));
    EXPECT_EQ(aliased.id, "abc");
    EXPECT_EQ(aliased.character, "10000037");  // the item's character, not the record's
    EXPECT_EQ(aliased.weapon, "15502");
    EXPECT_TRUE(aliased.isofficial);
    EXPECT_EQ(aliased.cntitle, "");
    EXPECT_EQ(aliased.cninfo, "");

    // Each row breaks one thing, and reason is a fragment the error message must contain, mostly
    // the name of the offending field. Constellation 2.0 is dumped as "2.0" and parsed back as a
    // floating-point number, so it is refused although its value is whole.
    const struct {
        json item;
        const char* reason;
    } refused[] = {
        {json::array(), "not a JSON object"},
        {{{"id", 1}}, "attributes is missing"},
        {item({{"official", nullptr}}), "official"},
        {item({{"official", kRemove}}), "official"},
        {item({{"official", "true"}}), "official"},
        {item({{"character", 10000037}}), "character"},
        {item({{"CNtitle", 3}}), "CNtitle"},
        {item({{"buildinfo", "{not json"}}), "buildinfo is not JSON"},
        {item({{"buildinfo", "[1]"}}), "not a JSON object"},
        {item({{"buildinfo", record({{"Constellation", 2.0}}).dump()}}), "Constellation"},
        {item({{"buildinfo", record({{"weaponref", kRemove}}).dump()}}), "weaponref"},
        {item({{"buildinfo", record({{"weapon", 15502}}).dump()}}), "weapon"},
        {item({{"buildinfo", record({{"artifactBselect", nullptr}}).dump()}}), "artifactBselect"},
    };
    for (const auto& c : refused) {
        try {
            // This call must throw. The failure after it does not end the test, so the remaining
            // rows still run; an exception of another type would escape the catch and fail the
            // test as a whole.
            DBuild::initItem(c.item);
            ADD_FAILURE() << "accepted " << c.item.dump();
        } catch (const CommunityFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

// Faults are handled at two levels: a bad item is noted in skipped and the rest of the page
// survives, while a fault in the reply around the items throws and yields no page.
TEST(SharedBuildReader, ListRepliesSkipBadItemsAndKeepAPageCountOfAtLeastOne) {
    const auto reply = [](json data, json pageCount) {
        return json{{"data", data}, {"meta", {{"pagination", {{"pageCount", pageCount}}}}}}.dump();
    };
    // Items 0 and 3 are good and identical, and both are kept, so equal builds are not merged.
    // Item 1 has a null official and item 2 is a bare number.
    const BuildListPage page =
        readBuildListReply(200, reply({item(), item({{"official", nullptr}}, 7), 5, item()}, 2));
    EXPECT_EQ(page.pageCount, 2);
    ASSERT_EQ(page.builds.size(), 2u);
    ASSERT_EQ(page.skipped.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix.
    // The number is the item's zero-based place in data, not its id, which is 7 for this one.
    EXPECT_EQ(page.skipped[0].rfind("item 1: ", 0), 0u) << page.skipped[0];
    EXPECT_EQ(page.skipped[1].rfind("item 2: ", 0), 0u) << page.skipped[1];

    // Counts below 1 become 1, so a pager has a page to show, and counts too large for an int are
    // held at its maximum: 2 to the power 40 gives 2147483647 and does not wrap.
    for (const auto& [count, expected] : std::vector<std::pair<json, int>>{
             {0, 1}, {-4, 1}, {1, 1}, {26, 26}, {json(1ull << 40), 2147483647}}) {
        EXPECT_EQ(readBuildListReply(200, reply(json::array(), count)).pageCount, expected)
            << count;
    }
    EXPECT_TRUE(readBuildListReply(200, reply(json::array(), 1)).builds.empty());

    // A page count must be a JSON integer: the string "2" and the number 2.0 are both refused,
    // unlike the out-of-range integers above, which are only clamped.
    const struct {
        int status;
        std::string body;
        const char* reason;
    } failures[] = {
        {503, reply(json::array(), 1), "Failed to load"},
        {200, "<html>", "not JSON"},
        {503, "<html>", "not JSON"},  // the body is read before the status
        {200, reply(json::array(), "2"), "pageCount"},
        {200, reply(json::array(), 2.0), "pageCount"},
        {200, R"({"data":[]})", "meta"},
        {200, reply(json::object(), 1), "data"},
        {200, "[]", "not a JSON object"},
    };
    for (const auto& c : failures) {
        try {
            readBuildListReply(c.status, c.body);
            ADD_FAILURE() << "accepted " << c.body;
        } catch (const CommunityFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(SharedBuildReader, AReplyNestedBeyondAnyListIsRefusedWholeAndAnOrdinaryOneIsRead) {
    // An item id is kept as its JSON text; written out a million levels deep, it ran the stack out.
    const auto reply = [](std::size_t depth) {
        // For depth 3 this gives [[[7]]]. The nesting is made as plain text, so the test never has
        // to build or dump a deeply nested JSON value itself.
        const std::string id = std::string(depth, '[') + "7" + std::string(depth, ']');
        std::string text =
            json{{"data", {item()}}, {"meta", {{"pagination", {{"pageCount", 1}}}}}}.dump();
        // The dump has no space after the colon, so this pattern matches as written. Should the
        // default id of item() change, find would return npos and replace would throw.
        const std::string plainId = "\"id\":42";
        return text.replace(text.find(plainId), plainId.size(), "\"id\":" + id);
    };
    const BuildListPage shallow = readBuildListReply(200, reply(3));
    ASSERT_EQ(shallow.builds.size(), 1u);
    EXPECT_EQ(shallow.builds[0].id, "[[[7]]]");
    try {
        // A refusal arrives as an ordinary CommunityFormatError. Running out of stack could not be
        // caught and would end the whole test program, not just this case.
        readBuildListReply(200, reply(1000000));
        ADD_FAILURE() << "accepted a reply nested a million levels deep";
    } catch (const CommunityFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("nested too deeply"), std::string::npos)
            << error.what();
    }
}

// Set names are matched exactly, including case. The empty name counts as known because the image
// table has a row for it, which is why "diy" with two empty sets and "witch" with one still show.
TEST(CommunityCards, ACardNeedsAKnownCharacterAndTwoSetImages) {
    const struct {
        const char* character;
        const char* setA;
        const char* setB;
        bool shows;
    } cases[] = {
        {"10000037", "blizzard", "blizzard", true},
        {"diy", "", "", true},
        {"10000046", "witch", "", true},
        {"10000005", "blizzard", "blizzard", false},  // a catalog character without table row
        {"ganyu", "blizzard", "blizzard", false},     // aliases are resolved before this rule
        {"10000037", "nosuchset", "blizzard", false},
        {"10000037", "blizzard", "Blizzard", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showsCard(c.character, c.setA, c.setB), c.shows) << c.character << c.setA;
    }
    EXPECT_EQ(cardNumber("42"), "#42");
}

// Previous depends only on the page being above 1, next only on the page being below the count. A
// count of 0 is shown as 1, but a page beyond the count is left alone: page 3 of 2 reads "3/2" and
// offers only the way back.
TEST(CommunityPager, ButtonsFollowPageAndCount) {
    const struct {
        int page;
        int count;
        const char* text;
        bool previous;
        bool next;
    } cases[] = {
        {1, 1, "1/1", false, false}, {1, 2, "1/2", false, true},  {2, 2, "2/2", true, false},
        {2, 5, "2/5", true, true},   {1, 0, "1/1", false, false}, {3, 2, "3/2", true, false},
    };
    for (const auto& c : cases) {
        const PagerModel pager{c.page, c.count};
        EXPECT_EQ(pager.text(), c.text);
        EXPECT_EQ(pager.previousEnabled(), c.previous) << c.text;
        EXPECT_EQ(pager.nextEnabled(), c.next) << c.text;
    }
}

TEST(SavedBuilds, EveryEntryIsKeptAndUnreadableOnesGetAPlaceholder) {
    // Entries 0 and 3 are readable with a known character, 1 has a non-integer Constellation, 2 is
    // no JSON, 4 names a character without a table row, and 5 is JSON but not an object. The slot
    // table below relies on this order.
    const std::vector<std::string> items = {
        record({{"character", "ganyu"}, {"weapon", "amos"}}).dump(),
        record({{"Constellation", 2.0}}).dump(),
        "not json",
        record({{"character", "10000046"}, {"artifactAselect", "witch"}}).dump(),
        record({{"character", "10000005"}}).dump(),
        "[1,2]",
    };
    const auto entries = readSavedBuilds(items);
    ASSERT_EQ(entries.size(), items.size());
    // Index and original text are filled in even for unreadable entries; these two values are what
    // removeSavedBuild takes to find an entry again.
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(entries[i].index, i);
        EXPECT_EQ(entries[i].text, items[i]);
    }
    ASSERT_TRUE(entries[0].build);
    // With no surrounding item, the character comes from the record itself and its alias is
    // resolved. The stored text keeps the alias, as the buildinfo check below shows.
    EXPECT_EQ(entries[0].build->character, "10000037");
    EXPECT_EQ(entries[0].build->weapon, "15502");
    EXPECT_EQ(entries[0].build->cons, 2);
    EXPECT_EQ(entries[0].build->buildinfo, items[0]);
    EXPECT_NE(entries[1].error.find("Constellation"), std::string::npos);
    EXPECT_FALSE(entries[2].build);
    EXPECT_FALSE(entries[5].build);

    using S = SlotContent;
    // A placeholder shows under every filter tried, since an unreadable entry has no character to
    // compare. Entry 4 reads well but has no card, so its slot stays empty even under "ALL". The
    // last filter matches none of the entries.
    const struct {
        const char* filter;
        std::vector<S> slots;  // entries 0 to 5
    } cases[] = {
        {"ALL", {S::card, S::placeholder, S::placeholder, S::card, S::nothing, S::placeholder}},
        {"10000037",
         {S::card, S::placeholder, S::placeholder, S::nothing, S::nothing, S::placeholder}},
        {"10000052",
         {S::nothing, S::placeholder, S::placeholder, S::nothing, S::nothing, S::placeholder}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(slotContent(entries[i], c.filter), c.slots[i]) << c.filter << " " << i;
        }
    }
    // Slots run against the stored order: with 3 entries, slot 0 shows index 3 - 1 - 0 = 2, the
    // last one stored.
    EXPECT_EQ(slotIndex(3, 0), 2u);
    EXPECT_EQ(slotIndex(3, 1), 1u);
    EXPECT_EQ(slotIndex(3, 2), 0u);
}

// The index is only a hint and the text decides: of the entries equal to expected, the one nearest
// to index goes, and the earlier one on a tie. For index 1 and "c" the candidates are 2 and 4, at
// distances 1 and 3, so 2 goes; for index 3 both are 1 away, so again 2.
TEST(SavedBuilds, DeletionRemovesOneEntryOfItsCardsTextWhereverItNowStands) {
    // "c" stands at 2 and 4 with "d" between them, so removing one or the other leaves different
    // lists and the expected results can tell which was taken.
    const std::vector<std::string> items = {"a", "b", "c", "d", "c", "e"};
    using Items = std::vector<std::string>;
    const struct {
        const char* name;
        std::size_t index;
        const char* expected;
        // Empty when no entry has the text. Nothing is removed then, not even the entry that now
        // stands at the index.
        std::optional<Items> result;
    } cases[] = {
        {"where the card showed it", 5, "e", Items{"a", "b", "c", "d", "c"}},
        {"the first", 0, "a", Items{"b", "c", "d", "c", "e"}},
        {"of two alike, the card's own", 4, "c", Items{"a", "b", "c", "d", "e"}},
        {"moved back by an older one deleted", 2, "d", Items{"a", "b", "c", "c", "e"}},
        {"moved on by one added before it", 0, "b", Items{"a", "c", "d", "c", "e"}},
        {"beyond the end now", 7, "e", Items{"a", "b", "c", "d", "c"}},
        {"of two alike, the nearer", 1, "c", Items{"a", "b", "d", "c", "e"}},
        {"of two alike as near, the earlier", 3, "c", Items{"a", "b", "d", "c", "e"}},
        {"deleted already", 1, "f", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(removeSavedBuild(items, c.index, c.expected), c.result) << c.name;
    }
    EXPECT_EQ(removeSavedBuild({}, 0, "a"), std::nullopt);
}
