// The recommended videos page against the local services server (26 videos, two pages): the two
// addresses, the pager, the grid, items the page cannot read, failures with their reason and
// Retry, late answers, and the links of each card.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <nlohmann/json.hpp>
#include <set>

#include "app/pages/video_card.h"
#include "app/pages/video_page.h"
#include "app/platform/fake_http_client.h"
#include "app/widgets/list_grid.h"
#include "app/widgets/list_state.h"
#include "app/widgets/pager.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/web_picture.h"
#include "community_test_support.h"

namespace {

using devserver::Failure;
using devserver::Route;
using nlohmann::json;

// Builds JSON replies in the shape the video service sends and checks what VideoPage makes of them
// in its list, pager, messages and cards. Most page tests run against the local server in
// Services, where a reply set for the videos route answers both the count request and the page
// request. The test of late answers uses a fake HTTP client instead, so that it can choose the
// order in which replies arrive. The last test needs no page and checks the column arithmetic of
// ListGrid.
json attributes(int id, const std::string& base) {
    return {{"id", id},
            {"title", "Video " + std::to_string(id)},
            {"user", "Maker"},
            {"videolink", base + "/media/watch.html?v=" + std::to_string(id)},
            {"videoimagelink", base + "/media/cover-1.png"},
            {"dbuildlink", base + "/build.html?id=" + std::to_string(id)},
            {"description", "About video " + std::to_string(id)}};
}

// One body can serve both requests of the page: the list is read from "data" and the count from
// "meta.pagination.pageCount".
std::string listBody(const json& items, const json& pageCount = 1) {
    return json{{"data", items}, {"meta", {{"pagination", {{"pageCount", pageCount}}}}}}.dump();
}

struct VideoPageTest : ::testing::Test {
    community_test::Services services;

    std::string base() const { return services.base().toStdString(); }

    // The page shown in a window `width` wide, once its list and count have settled.
    std::unique_ptr<VideoPage> open(int width = 1000) {
        auto page = std::make_unique<VideoPage>();
        page->resize(width, 900);
        page->show();
        EXPECT_TRUE(waitUntil([&] {
            // The second request has to be waited for as well, since the list can settle before
            // both have been recorded. This says nothing about the count's answer having arrived,
            // so callers that need the label wait for it separately.
            return page->listState()->face() != ListState::Face::loading &&
                   services.server.requests(Route::Videos).size() >= 2;
        }));
        shell_test::settle();
        return page;
    }

    static QList<VideoCard*> cards(const VideoPage& page) {
        QList<VideoCard*> result;
        // A page that has not built its grid gives an empty list, so callers can compare sizes
        // without checking for the grid first.
        if (!page.grid()) return result;
        for (QWidget* item : page.grid()->items()) result.append(qobject_cast<VideoCard*>(item));
        return result;
    }

    static QString snackText(QWidget* page) {
        // There may be no message on show, and then the text is an empty string.
        SnackBar* bar = SnackBarHost::of(page)->current();
        return bar ? bar->text() : QString();
    }
};

TEST_F(VideoPageTest, AsksForTheCountAndThePagesAndPagesThroughThem) {
    // Built by hand rather than with open(), which would wait until the list had settled and miss
    // the state before the first answer.
    auto page = std::make_unique<VideoPage>();
    // Before any answer: 1/1 and both buttons off.
    EXPECT_EQ(page->pager()->pageLabel()->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(page->pager()->previousButton()->isEnabled());
    EXPECT_FALSE(page->pager()->nextButton()->isEnabled());
    page->resize(1000, 900);
    page->show();
    ASSERT_TRUE(waitUntil([&] {
        return page->pager()->pageLabel()->text() == QStringLiteral("1/2") &&
               page->listState()->face() == ListState::Face::content;
    }));
    const auto requests = services.server.requests(Route::Videos);
    ASSERT_EQ(requests.size(), 2u);
    using Params = std::vector<std::pair<std::string, std::string>>;
    // The count and the page may be asked for in either order, so the requests are compared as a
    // set. Within one request the order of the parameters still counts, because each is a vector.
    const std::set<Params> sent{requests[0].params, requests[1].params};
    const std::set<Params> expected{
        {{"populate", "*"}, {"pagination[pageSize]", "24"}},
        {{"populate", "*"},
         {"sort[0]", "updatedAt:desc"},
         {"pagination[page]", "1"},
         {"pagination[pageSize]", "24"}},
    };
    EXPECT_EQ(sent, expected);
    // Of the server's 26 videos a page takes 24, which leaves 26 - 24 = 2 for the second page.
    EXPECT_EQ(cards(*page).size(), 24);
    EXPECT_TRUE(page->pager()->nextButton()->isEnabled());

    QTest::mouseClick(page->pager()->nextButton(), Qt::LeftButton);
    // Checked straight after the click, before events are processed again, so the loading face
    // must be set by the click itself and not by a later answer.
    EXPECT_EQ(page->listState()->face(), ListState::Face::loading);
    ASSERT_TRUE(waitUntil([&] { return page->listState()->face() == ListState::Face::content; }));
    EXPECT_EQ(services.server.requests(Route::Videos).back().param("pagination[page]"), "2");
    EXPECT_EQ(cards(*page).size(), 2);
    EXPECT_EQ(page->pager()->pageLabel()->text(), QStringLiteral("2/2"));
    EXPECT_FALSE(page->pager()->nextButton()->isEnabled());
    EXPECT_TRUE(page->pager()->previousButton()->isEnabled());
}

TEST_F(VideoPageTest, RepliesShapeTheListAndThePager) {
    // Four items, of which two are unreadable: 12 has no build link and 13 has a number for a
    // title. The page must keep 11 and 14 in that order and still show the list.
    json mixed = json::array();
    mixed.push_back({{"id", 1}, {"attributes", attributes(11, base())}});
    json noBuild = attributes(12, base());
    noBuild.erase("dbuildlink");
    mixed.push_back({{"id", 2}, {"attributes", noBuild}});
    json numericTitle = attributes(13, base());
    numericTitle["title"] = 13;
    mixed.push_back({{"id", 3}, {"attributes", numericTitle}});
    // The id beside "attributes" differs from the one inside: the inside one counts.
    mixed.push_back({{"id", 99}, {"attributes", attributes(14, base())}});

    // One reply to both requests and what the page must show for it: the list's face, the card ids
    // in order, the pager's label and the message.
    struct Case {
        const char* name;
        Failure failure;
        ListState::Face face;
        std::vector<std::int64_t> ids;
        QString label;
        bool told;         // the count failed, and a message says so
        QString reason{};  // why the page failed, as the player reads it
    };
    // A page count of 0 must still read "1/1", while the count of 3 gives "1/3" although only two
    // cards are shown.
    const std::vector<Case> cases{
        {"empty data",
         Failure::reply(200, listBody(json::array(), 0)),
         ListState::Face::content,
         {},
         "1/1",
         false},
        {"unreadable items skipped",
         Failure::reply(200, listBody(mixed, 3)),
         ListState::Face::content,
         {11, 14},
         "1/3",
         false},
        {"503",
         Failure::withStatus(503),
         ListState::Face::failed,
         {},
         "1/1",
         true,
         "the service answered 503"},
        {"not JSON",
         Failure::badJson(),
         ListState::Face::failed,
         {},
         "1/1",
         true,
         "the reply could not be read"},
    };
    for (const Case& c : cases) {
        // Requests of the case before must go, or open() would find its two requests already
        // recorded and stop waiting too early.
        services.server.clearRequests();
        services.server.setFailure(Route::Videos, c.failure);
        auto page = open();
        EXPECT_EQ(page->listState()->face(), c.face) << c.name;
        std::vector<std::int64_t> ids;
        for (VideoCard* card : cards(*page)) ids.push_back(card->video().id);
        EXPECT_EQ(ids, c.ids) << c.name;
        // The count's answer may come after the page's.
        EXPECT_TRUE(waitUntil([&] { return page->pager()->pageLabel()->text() == c.label; }))
            << c.name << ": " << page->pager()->pageLabel()->text().toStdString();
        // Only the label "1/1" demands a disabled Next button; for "1/3" this line passes either
        // way.
        EXPECT_FALSE(page->pager()->nextButton()->isEnabled() && c.label == "1/1") << c.name;
        const auto told = [&] {
            return snackText(page.get()).startsWith(QStringLiteral("The number of video pages"));
        };
        // The message follows the count's own answer, so it is given time where one is expected.
        // The result of the wait is ignored because the next line checks the same condition and
        // reports the text.
        if (c.told) waitUntil(told);
        EXPECT_EQ(told(), c.told) << c.name << ": " << snackText(page.get()).toStdString();
        if (c.face == ListState::Face::failed) {
            EXPECT_EQ(page->listState()->reasonLabel()->text(),
                      "The videos could not be loaded: " + c.reason)
                << c.name;
            EXPECT_EQ(snackText(page.get()),
                      "The number of video pages could not be loaded: " + c.reason)
                << c.name;
            // Retry once the server answers again: the page loads.
            services.server.clearFailures();
            QTest::mouseClick(page->listState()->retryButton(), Qt::LeftButton);
            EXPECT_TRUE(waitUntil([&] {
                return page->listState()->face() == ListState::Face::content;
            })) << c.name;
            // With the set failure gone, the server sends its usual first page again, hence 24
            // cards.
            EXPECT_EQ(cards(*page).size(), 24) << c.name;
        }
        SnackBarHost::of(page.get())->hideCurrent();
        // Cases that do not go through Retry still have their reply set at this point, and it must
        // not reach the next case.
        services.server.clearFailures();
    }
}

TEST_F(VideoPageTest, ALateAnswerToAnEarlierPageIsDropped) {
    auto fake = std::make_shared<FakeHttpClient>();
    // Replies are held until deliver() is called with their place in the queue, so the test
    // decides which answer comes first.
    fake->holdReplies = true;
    fake->setHandler([](const HttpRequest& request) -> std::optional<HttpReply> {
        // The count request carries no page number and gets id 0; page 1 gets id 100 and page 2
        // gets 200, so a card's id tells which request it answers.
        const QString page = QUrlQuery(request.url).queryItemValue("pagination[page]");
        json items = json::array();
        items.push_back({{"attributes", attributes(page.isEmpty() ? 0 : page.toInt() * 100,
                                                   "https://x.example")}});
        // The page count of 2 is what lets the click on Next ask for a second page.
        return HttpReply{200, QString::fromStdString(listBody(items, 2)), {}};
    });
    // The fake goes in before the page is made, so that both opening requests land in its queue.
    auto previous = setHttpClient(fake);
    VideoPage page;
    page.resize(800, 900);
    page.show();
    ASSERT_EQ(fake->pendingCount(), 2);  // count and page 1
    fake->deliver(0);                    // the count: 1/2
    EXPECT_EQ(page.pager()->pageLabel()->text(), QStringLiteral("1/2"));
    QTest::mouseClick(page.pager()->nextButton(), Qt::LeftButton);
    ASSERT_EQ(fake->pendingCount(), 2);  // page 1, then page 2
    // Delivering a reply takes it out of the queue. The count has gone, so page 1 is at 0 and page
    // 2 at 1; taking 1 first leaves page 1 at 0 for the next call.
    fake->deliver(1);                    // page 2 answers first
    fake->deliver(0);                    // page 1 arrives late
    shell_test::settle();
    ASSERT_EQ(cards(page).size(), 1);
    // 200 is page 2. An id of 100 would mean the late reply had replaced the newer list.
    EXPECT_EQ(cards(page).front()->video().id, 200);
    setHttpClient(previous);
}

TEST_F(VideoPageTest, CardsOpenTheirLinksAndRefuseLocalOnes) {
    json items = json::array();
    items.push_back({{"attributes", attributes(1, base())}});
    json local = attributes(2, base());
    // Only the video link of the second item is local; its other links stay on the server, so the
    // card itself is still shown.
    local["videolink"] = "file:///etc/passwd";
    items.push_back({{"attributes", local}});
    services.server.setFailure(Route::Videos, Failure::reply(200, listBody(items)));
    auto page = open();
    const QList<VideoCard*> shown = cards(*page);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->titleLabel()->text(), QStringLiteral("Video 1"));
    EXPECT_TRUE(shown[0]->titleLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    QTest::mouseClick(shown[0]->openVideoButton(), Qt::LeftButton);
    QTest::mouseClick(shown[0]->openBuildButton(), Qt::LeftButton);
    // The opener records addresses in the order they were opened, so this also checks that each
    // button uses its own link.
    EXPECT_EQ(services.opener->opened, (QList<QUrl>{QUrl(services.base() + "/media/watch.html?v=1"),
                                                    QUrl(services.base() + "/build.html?id=1")}));
    QTest::mouseClick(shown[1]->openVideoButton(), Qt::LeftButton);
    // Still the two from the first card: the file address never got as far as the opener.
    EXPECT_EQ(services.opener->opened.size(), 2);
    EXPECT_EQ(snackText(page.get()), QStringLiteral("Could not launch file:///etc/passwd"));
    // The covers come from the server through the picture loader.
    EXPECT_TRUE(waitUntil([&] { return shown[0]->cover()->state() == WebPictureState::loaded; }));
}

TEST(VideoGrid, ColumnsOf320FitTheWidthWithGapsOf1) {
    // Columns need 320 each plus a gap of 1 on both sides and between them. Two take 2 * 320 + 3 =
    // 643 and three take 3 * 320 + 4 = 964, so each width is tested with the one a pixel below it.
    const struct {
        int width;
        int columns;
    } cases[] = {{642, 1}, {643, 2}, {963, 2}, {964, 3}};
    ListGrid grid(320, 1);
    // Four items, one more than the widest case has columns, so that items()[c.columns] exists in
    // every case.
    for (int i = 0; i < 4; ++i) grid.addItem(new QLabel(QStringLiteral("item")));
    for (const auto& c : cases) {
        grid.resize(c.width, 400);
        EXPECT_EQ(grid.columns(), c.columns) << c.width;
        // The first row holds `columns` items side by side; the next item starts the next row.
        const QWidget* first = grid.items()[0];
        EXPECT_GE(first->x(), 1) << c.width;
        EXPECT_GE(first->width(), 320) << c.width;
        const QWidget* nextRow = grid.items()[c.columns];
        EXPECT_EQ(nextRow->x(), first->x()) << c.width;
        EXPECT_GT(nextRow->y(), first->geometry().bottom()) << c.width;
        // QRect::right() is the last pixel inside the item. At width 643 the pixels run from 0 to
        // 642 and the gap takes 642, so the item may reach 641, which is 643 - 2.
        EXPECT_LE(grid.items()[c.columns - 1]->geometry().right(), c.width - 2) << c.width;
    }
}

}  // namespace
