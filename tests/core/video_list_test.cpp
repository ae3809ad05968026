// The recommended videos' reader, addresses and grid rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/components/community/video_list.h"
#include "core/layout/list_grid.h"

namespace {

using nlohmann::json;
using videos::DVideo;

// The outer id sits beside attributes, not inside, so tests can tell from which of the two the
// reader takes its id.
json item(json attributes, json outerId = 1) {
    return json{{"id", outerId}, {"attributes", std::move(attributes)}};
}

// A complete set that tests break one key at a time. updatedAt has no counterpart among the fields
// expected in DVideo, so the reader must accept keys it does not use.
json goodAttributes() {
    return {{"id", 7},
            {"title", "Hu Tao 全攻略"},
            {"user", "Morningstar"},
            {"videolink", "https://v.example/1"},
            {"videoimagelink", "https://v.example/1.png"},
            {"dbuildlink", "https://b.example/build.html?id=8"},
            {"description", "Rotation"},
            {"updatedAt", "2023-08-08T10:01:00.000Z"}};
}

json without(json object, const char* key) {
    object.erase(key);
    return object;
}

json with(json object, const char* key, json value) {
    object[key] = std::move(value);
    return object;
}

TEST(VideoItem, ReadsEveryKeyInsideAttributesWithItsType) {
    // The outer id is 99 and the inner one 7, and 7 must come out.
    const DVideo video = DVideo::initItem(item(goodAttributes(), 99));
    EXPECT_EQ(video,
              (DVideo{7, "Hu Tao 全攻略", "Morningstar", "https://v.example/1",
                      "https://v.example/1.png", "https://b.example/build.html?id=8", "Rotation"}));

    // Each row spoils one thing, so the exact reason can be predicted. 18446744073709551615 is the
    // largest unsigned 64-bit number, beyond the signed range, and is refused, not wrapped to a
    // negative id.
    const struct {
        const char* name;
        json item;
        const char* why;
    } bad[] = {
        {"no dbuildlink", item(without(goodAttributes(), "dbuildlink")),
         "\"dbuildlink\" is missing"},
        {"numeric title", item(with(goodAttributes(), "title", 5)), "\"title\" is not a text"},
        {"id only beside attributes", item(without(goodAttributes(), "id"), 3),
         "\"id\" is missing"},
        {"fractional id", item(with(goodAttributes(), "id", 1.5)), "\"id\" is not a whole number"},
        {"id as text", item(with(goodAttributes(), "id", "7")), "\"id\" is not a whole number"},
        {"id past 64 bits", item(with(goodAttributes(), "id", 18446744073709551615u)),
         "\"id\" is not a whole number"},
        {"null user", item(with(goodAttributes(), "user", nullptr)), "\"user\" is not a text"},
        {"no attributes", json{{"id", 1}}, "\"attributes\" is missing"},
        {"attributes a list", json{{"attributes", json::array()}},
         "\"attributes\" is not an object"},
        {"item a number", json(4), "the item is not an object"},
    };
    for (const auto& c : bad) {
        try {
            DVideo::initItem(c.item);
            ADD_FAILURE() << c.name << " was read";
        } catch (const videos::VideoListError& error) {
            EXPECT_STREQ(error.what(), c.why) << c.name;
        }
    }
}

TEST(VideoList, OneBadItemIsSkippedAndTheOthersKeepTheirOrder) {
    json data = json::array();
    for (int id : {1, 2, 3, 4}) data.push_back(item(with(goodAttributes(), "id", id)));
    // Index 1 loses a key and index 3 gets a numeric title, leaving ids 1 and 3; the skip messages
    // count from one and so speak of items 2 and 4.
    data[1] = item(without(goodAttributes(), "dbuildlink"));
    data[3]["attributes"]["title"] = 12;
    const videos::VideoPage page = videos::readVideoPage(json{{"data", data}}.dump());
    ASSERT_EQ(page.videos.size(), 2u);
    EXPECT_EQ(page.videos[0].id, 1);
    EXPECT_EQ(page.videos[1].id, 3);
    EXPECT_EQ(page.skipped, (std::vector<std::string>{"item 2: \"dbuildlink\" is missing",
                                                      "item 4: \"title\" is not a text"}));
    EXPECT_TRUE(videos::readVideoPage(R"({"data": []})").videos.empty());

    // A single bad item is tolerated, but a body that is not JSON or has no data list fails as a
    // whole, while an empty list is a valid page.
    for (const char* body : {"not json", "[]", R"({"data": {}})", R"({"meta": {}})", ""}) {
        EXPECT_THROW(videos::readVideoPage(body), videos::VideoListError) << body;
    }
}

TEST(VideoList, PageCountBelowOneCountsAsOneAndMustBeAWholeNumber) {
    const auto reply = [](json count) {
        return json{{"data", json::array()}, {"meta", {{"pagination", {{"pageCount", count}}}}}}
            .dump();
    };
    // 2147483647 is the largest 32-bit int and passes; 2147483648 in the list below is one too
    // many and throws instead of overflowing.
    const struct {
        json count;
        int pages;
    } good[] = {{2, 2}, {1, 1}, {0, 1}, {-3, 1}, {2147483647, 2147483647}};
    for (const auto& c : good) EXPECT_EQ(videos::readPageCount(reply(c.count)), c.pages) << c.count;
    for (const std::string& body :
         {reply(2.5), reply("2"), reply(nullptr), reply(2147483648LL), std::string("{}"),
          std::string(R"({"meta": {"pagination": []}})"), std::string("<html>")}) {
        EXPECT_THROW(videos::readPageCount(body), videos::VideoListError) << body;
    }
}

TEST(VideoList, RepliesNestedBeyondAnyPageAreRefusedBeforeTheyAreLogged) {
    // Each item and the page count are logged as JSON text; a million levels deep ran the stack
    // out.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    EXPECT_THROW(videos::readVideoPage(R"({"data": [)" + deep + "]}"), videos::VideoListError);
    EXPECT_THROW(videos::readPageCount(R"({"meta": {"pagination": {"pageCount": )" + deep + "}}}"),
                 videos::VideoListError);
    // A few levels are an ordinary bad item, skipped with the others read.
    const videos::VideoPage page = videos::readVideoPage(
        json{{"data", {json::parse("[[[]]]"), item(goodAttributes())}}}.dump());
    EXPECT_EQ(page.videos.size(), 1u);
    EXPECT_EQ(page.skipped.size(), 1u);
}

TEST(VideoList, AddressesAskForTwentyFourNewestFirst) {
    // Both addresses ask for 24 per page; the two sizes must stay equal or the page count would
    // not fit the pages fetched. %3A is an encoded colon.
    EXPECT_EQ(videos::pageCountPath(), "/api/d-videos?populate=*&pagination[pageSize]=24");
    EXPECT_EQ(videos::pagePath(2),
              "/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=2"
              "&pagination[pageSize]=24");
}

TEST(ListGrid, ColumnsOf320WithGapsOf1) {
    // n columns need 320n plus n + 1 gaps of 1: two need 640 + 3 = 643, three 960 + 4 = 964, four
    // 1280 + 5 = 1285. A width too small for even one still gives one column.
    const struct {
        double width;
        int columns;
    } cases[] = {{200, 1}, {642, 1}, {643, 2}, {963, 2}, {964, 3}, {1284, 3}, {1285, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(layout::listGridColumns(c.width, 320, 1), c.columns) << c.width;
        const auto extents = layout::listGridExtents(c.width, 320, 1);
        ASSERT_EQ(int(extents.size()), c.columns) << c.width;
        // Items at least as wide as asked (unless one column is narrower), gaps before, between
        // and after them, and nothing past the width.
        const int gap = extents.front().x;
        EXPECT_GE(gap, 1) << c.width;
        for (std::size_t i = 1; i < extents.size(); ++i) {
            // The gaps may differ by one unit, since the spare width need not divide evenly among
            // them.
            EXPECT_NEAR(extents[i].x - (extents[i - 1].x + extents[i - 1].width), gap, 1)
                << c.width;
        }
        EXPECT_NEAR(c.width - (extents.back().x + extents.back().width), gap, 1) << c.width;
        // 322 is one column of 320 with a gap on each side; below it the single column has to
        // shrink.
        if (c.width >= 322) {
            EXPECT_GE(extents.front().width, 320) << c.width;
        }
    }
    // 200 wide: one column that fills the width inside its two gaps.
    EXPECT_EQ(layout::listGridExtents(200, 320, 1).front(), (layout::CellExtent{1, 198}));
}

}  // namespace
