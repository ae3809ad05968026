// The local services server, driven over real sockets on 127.0.0.1: every route's reply, the
// upload token, list queries, the failure modes and the request recording. Expected ids and
// totals come from the fixtures in tests/fixtures/server.
#include "devserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "listing.h"

namespace {

using devserver::Config;
using devserver::DevServer;
using devserver::Failure;
using devserver::Route;
using nlohmann::ordered_json;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using Params = std::vector<std::pair<std::string, std::string>>;

// Many tests serve this folder in place and rely on its exact contents, such as 26 builds with ids
// 1 to 26. A test that has to alter a file works on a FixtureCopy instead.
const fs::path kFixtures = fs::path(SULDANE_SOURCE_DIR) / "tests" / "fixtures" / "server";
// The showcase route refuses agents that lack the expected prefix. The ending may vary: the same
// text ending in "windows" is accepted in ShowcaseChecksTheUserAgent.
const char* const kAgent = "Suldane_Damage_Visualizer3.0linux";

// Leaves the other settings at their defaults, under which the upload token comes from the fixture
// folder and the hit counter takes more than one namespace.
Config configFor(const fs::path& dataDir) {
    Config config;
    config.dataDir = dataDir;
    return config;
}

// Binary mode keeps the bytes as stored, which the byte-for-byte body comparisons need. A file
// that cannot be opened gives an empty string, not an error.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Line ends are stripped because the token goes into a header value, where a trailing newline
// cannot stand, and because the exact length is checked in the upload test.
std::string fixtureToken() {
    std::string token = readText(kFixtures / "upload-token.txt");
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
    return token;
}

// ordered_json keeps members in the order of the text, which the key-order checks depend on.
// Malformed text throws, which fails the calling test.
ordered_json parse(const std::string& text) {
    return ordered_json::parse(text);
}

// Ids come back in reply order, so a comparison covers sorting and paging too. A reply without
// "data" makes at() throw.
std::vector<long long> idsOf(const ordered_json& reply) {
    std::vector<long long> ids;
    for (const auto& item : reply.at("data")) ids.push_back(item.at("id").get<long long>());
    return ids;
}

// A copy of the fixture folder that a test may break.
class FixtureCopy {
  public:
    FixtureCopy() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string that
        // holds the whole path.
        std::string pattern = (fs::temp_directory_path() / "devserver-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        // The copy lives one level below the temporary directory. The destructor therefore removes
        // the parent of root_, which takes the copy with it.
        root_ = fs::path(pattern) / "server";
        fs::copy(kFixtures, root_, fs::copy_options::recursive);
    }
    ~FixtureCopy() {
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(root_.parent_path(), ignored);
    }
    const fs::path& root() const { return root_; }
    // Replaces an existing file or creates a new one, as with "showcase/1.json". It does not
    // create folders, so the folder part of the name must already be in the copy.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name, std::ios::binary | std::ios::trunc) << text;
    }

  private:
    // Root of the copied fixtures, not of the temporary directory. Pointing it elsewhere would
    // change what the destructor deletes.
    fs::path root_;
};

// Sends `request` as it stands and returns everything the server answers until it closes.
std::string rawExchange(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connection gives an empty reply, which cannot be mistaken for an HTTP answer since
    // those start with a status line.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "";
    }
    ::send(fd, request.data(), request.size(), 0);
    std::string reply;
    char buffer[4096];
    // Reads until the server closes the connection or an error occurs. A request sent this way
    // should ask for "Connection: close"; on a kept-alive connection the loop would go on waiting
    // after the reply was complete.
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, n);
    ::close(fd);
    return reply;
}

// Gives each test a running server of its own and helpers that send requests the way the program
// does. The helpers build a client from port_ at the time of the call, so they follow along when a
// test swaps the server through startWith. They return the raw result, which is false when no
// reply came, so a test checks it before reading status or body.
class DevServerTest : public ::testing::Test {
  protected:
    void SetUp() override { startWith(configFor(kFixtures)); }

    // May be called again inside a test to replace the server that SetUp started. The old server
    // is destroyed first, so two never run side by side, and port_ is updated because the new one
    // may listen elsewhere.
    void startWith(Config config) {
        server_.reset();
        server_ = std::make_unique<DevServer>(std::move(config));
        port_ = server_->start();
    }

    // A new client per call means that no connection is carried over from an earlier request, so
    // stopping, restarting or replacing the server does not leave a stale one in use.
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        // Paths go out exactly as written, as the program's client sends them.
        c.set_url_encode(false);
        // Generous enough for a busy machine, yet a reply that never comes still ends the test.
        // The timeout test lowers it on its own client.
        c.set_read_timeout(30s);
        return c;
    }

    httplib::Result get(const std::string& path, const httplib::Headers& headers = {}) const {
        return client().Get(path, headers);
    }

    // The closing slash belongs to the route: the same path without it is expected to answer 404.
    // An empty uid yields "/api/uid//".
    httplib::Result showcase(const std::string& uid) const {
        return get("/api/uid/" + uid + "/", {{"user-agent", kAgent}});
    }

    // An empty authorization leaves the header out altogether instead of sending it blank, so
    // passing "" tests the missing header.
    httplib::Result upload(const std::string& body, const std::string& authorization,
                           const std::string& contentType = "application/json; charset=UTF-8") {
        httplib::Headers headers;
        if (!authorization.empty()) headers.emplace("Authorization", authorization);
        return client().Post("/api/dbuilds/", headers, body, contentType);
    }

    // The record is passed as text and stays a string inside the outer object, so it ends up
    // encoded twice. A record of {} becomes {"data":{"character":"diy","buildinfo":"{}"}}, and
    // quotes inside a longer record are escaped by dump().
    static std::string shareBody(const std::string& character, const std::string& record) {
        return ordered_json{{"data", {{"character", character}, {"buildinfo", record}}}}.dump();
    }

    // Uses EXPECT with a plain return because the ASSERT macros need a function returning void.
    // Without a reply the caller gets a null value, and reading its members then fails the test.
    ordered_json list(const std::string& query) const {
        auto res = get("/api/dbuilds?" + query);
        EXPECT_TRUE(res) << query;
        if (!res) return {};
        EXPECT_EQ(res->status, 200) << query << "\n" << res->body;
        return parse(res->body);
    }

    // Held by pointer so that startWith can destroy it and build another with a different
    // configuration.
    std::unique_ptr<DevServer> server_;
    // The port reported by start(), kept so that raw sockets, a second server and a restart can
    // name the same one.
    int port_ = 0;
};

// ----- content server: version and notification -----

TEST_F(DevServerTest, VersionAndNotificationServeTheirFixturesAsUtf8Json) {
    auto version = get("/api/version");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 200);
    EXPECT_EQ(version->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(parse(version->body)["data"]["attributes"]["version"], "3.0");

    // The odd spelling is the route itself. The usual spelling is among the paths that must answer
    // 404 in the next test.
    auto notice = get("/api/notificaiton");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->status, 200);
    const auto attributes = parse(notice->body)["data"]["attributes"];
    for (const char* key :
         {"emergencycn", "historycn", "emergencyen", "historyen", "emergencyjp", "historyjp"}) {
        SCOPED_TRACE(key);
        // Has to stop the test on a missing key: attributes is const, and operator[] on a const
        // object is undefined for a key that is absent.
        ASSERT_TRUE(attributes.contains(key));
        EXPECT_TRUE(attributes[key].is_string());
        EXPECT_FALSE(attributes[key].get<std::string>().empty());
    }
    EXPECT_EQ(attributes["emergencyen"], "Server maintenance");
    EXPECT_EQ(attributes["emergencyjp"], "サーバーメンテナンスのお知らせ");
}

TEST_F(DevServerTest, PathsOtherThanTheProgramsAreNotFound) {
    struct Case {
        const char* method;
        const char* path;
    };
    // The correctly spelt notification path, the list path with a slash and the upload path
    // without one are all mistakes the program could make.
    for (const Case& c : {Case{"GET", "/api/notification"}, Case{"GET", "/api/dbuilds/"},
                          Case{"POST", "/api/dbuilds"}, Case{"GET", "/api/uid/800123456"},
                          Case{"GET", "/hit/suldane"}, Case{"PUT", "/api/version"}}) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        // Each method goes through its own client call. PUT on /api/version shows that a known
        // path with an unexpected method counts as not found too.
        auto res = std::string(c.method) == "GET" ? get(c.path)
                   : std::string(c.method) == "POST"
                       ? client().Post(c.path, "{}", "application/json")
                       : client().Put(c.path, "{}", "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
        EXPECT_EQ(parse(res->body)["error"]["status"], 404);
    }
    // Unmatched requests are recorded under Route::Unknown in the order they were sent, so index 2
    // is the POST to the upload path without its slash.
    const auto unknown = server_->requests(Route::Unknown);
    ASSERT_EQ(unknown.size(), 6u);
    EXPECT_EQ(unknown[2].method, "POST");
    EXPECT_EQ(unknown[2].path, "/api/dbuilds");
}

// ----- content server: shared build lists -----

TEST_F(DevServerTest, BuildListsAnswerTheProgramsQueries) {
    struct Case {
        std::string query;
        std::vector<long long> ids;
        long long pageCount;
        long long total;
    };
    // The colon is percent-encoded while the brackets are not, and the client is told not to
    // encode, so this mixed form reaches the server unchanged.
    const std::string sorted = "populate=*&sort[0]=updatedAt%3Adesc";
    // pageCount is the total divided by the page size, rounded up: 26 builds by 24 give 2, 22 by 3
    // give 8, and no match gives 0. A page past the end, such as page 3, is an empty list with the
    // usual totals and not an error. Sorting by verified descending puts the four verified builds
    // (3, 8, 12, 22) first, with the second key ordering them by id.
    const std::vector<Case> cases{
        // Everybody's builds, newest update first, pages of 24.
        {sorted + "&pagination[page]=1&pagination[pageSize]=24",
         {8, 14, 21, 4, 17, 26, 10, 12, 24, 2, 19, 25, 7, 22, 16, 5, 20, 15, 6, 23, 11, 18, 1, 13},
         2,
         26},
        {sorted + "&pagination[page]=2&pagination[pageSize]=24", {9, 3}, 2, 26},
        {sorted + "&pagination[page]=1&pagination[pageSize]=24&filters[character][$eq]=10000052",
         {21, 15, 9, 3},
         1,
         4},
        // Records stored under a character alias are found by the alias.
        {sorted + "&pagination[page]=1&pagination[pageSize]=24&filters[character][$eq]=hutao",
         {8, 14, 26, 2, 20},
         1,
         5},
        {sorted + "&filters[verified][$eq]=true&pagination[page]=1&pagination[pageSize]=24",
         {8, 12, 22, 3},
         1,
         4},
        {sorted + "&filters[character][$eq]=nahida&filters[verified][$eq]=true&pagination[page]=1&"
                  "pagination[pageSize]=24",
         {22},
         1,
         1},
        {sorted + "&pagination[page]=3&pagination[pageSize]=24", {}, 2, 26},
        {sorted + "&filters[character][$eq]=10000999&pagination[page]=1&pagination[pageSize]=24",
         {},
         0,
         0},
        // Without a sort the server keeps id order; the default page holds 25.
        {"populate=*",
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
          14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
         2,
         26},
        {"sort=id:desc&filters[verified][$ne]=true&pagination[pageSize]=3", {26, 25, 24}, 8, 22},
        {"sort[0]=verified:desc&sort[1]=id:asc&pagination[pageSize]=5", {3, 8, 12, 22, 1}, 6, 26},
        // Encoded brackets and a plain colon read the same as the program's form.
        {"sort%5B0%5D=updatedAt:desc&pagination%5BpageSize%5D=2", {8, 14}, 13, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const ordered_json reply = list(c.query);
        EXPECT_EQ(idsOf(reply), c.ids);
        EXPECT_EQ(reply["meta"]["pagination"]["pageCount"], c.pageCount);
        EXPECT_EQ(reply["meta"]["pagination"]["total"], c.total);
    }
}

// An oversized page is cut to 100 and not refused, and the reply reports the size in effect. With
// 26 builds, that makes one page.
TEST_F(DevServerTest, BuildListCutsPagesAtOneHundred) {
    const ordered_json reply = list("pagination[pageSize]=500");
    EXPECT_EQ(reply["data"].size(), 26u);
    EXPECT_EQ(reply["meta"]["pagination"]["pageSize"], 100);
    EXPECT_EQ(reply["meta"]["pagination"]["pageCount"], 1);
}

TEST_F(DevServerTest, BuildItemsCarryWhatTheBuildCardsRead) {
    const ordered_json reply = list("pagination[pageSize]=100");
    // Collects the update times seen so far; insert() reports false for a repeated one, which
    // would leave the order of two builds undecided in the newest-first list.
    std::set<std::string> updateTimes;
    for (const auto& item : reply["data"]) {
        SCOPED_TRACE(item["id"].dump());
        ASSERT_TRUE(item["id"].is_number_integer());
        const auto& a = item["attributes"];
        EXPECT_TRUE(a["character"].is_string());
        EXPECT_TRUE(a["official"].is_boolean());
        EXPECT_TRUE(a["verified"].is_boolean());
        EXPECT_TRUE(a["CNtitle"].is_string() || a["CNtitle"].is_null());
        EXPECT_TRUE(a["CNinfo"].is_string() || a["CNinfo"].is_null());
        ASSERT_TRUE(a["buildinfo"].is_string());
        // buildinfo is JSON text inside a JSON string, so it takes a second parse to reach the
        // record.
        const auto record = parse(a["buildinfo"].get<std::string>());
        ASSERT_TRUE(record.is_object());
        EXPECT_EQ(record.size(), 216u);
        EXPECT_EQ(record.begin().key(), "character");
        // The record travels as compact text whose doubles keep their fraction.
        EXPECT_NE(a["buildinfo"].get<std::string>().find("\"stat1atkpercent\":"),
                  std::string::npos);
        // Looks for a space anywhere in the text, so it fails on indentation and on a value
        // containing a space alike.
        EXPECT_EQ(a["buildinfo"].get<std::string>().find(' '), std::string::npos);
        EXPECT_TRUE(updateTimes.insert(a["updatedAt"].get<std::string>()).second)
            << "update times must differ so that newest-first is one order";
    }
    // The query has no sort, so the list is in id order and the first item is build 1. The fixed
    // values below belong to that build.
    const auto first = parse(reply["data"][0]["attributes"]["buildinfo"].get<std::string>());
    EXPECT_EQ(first["character"], "10000037");
    const std::string text = reply["data"][0]["attributes"]["buildinfo"];
    // Whole-number doubles have to be written as 100.0 and 0.0. Written as 100 they would parse as
    // integers, and the record checks at the end treat that as a different kind.
    EXPECT_NE(text.find("\"manualnormalatk\":100.0"), std::string::npos);
    EXPECT_NE(text.find("\"stat5def\":0.0"), std::string::npos);
}

// Unknown or malformed parameters are errors here, never ignored. Limits differ from mistakes: a
// page size of 500 is cut and a page past the end is empty, but page 0, a negative size or a
// repeated key gets a 400.
TEST_F(DevServerTest, BuildListRefusesQueriesItCannotRead) {
    for (const std::string query : {
             "pagination[pagesize]=24",  // key case matters
             "pagination[page]=0",
             "pagination[page]=two",
             "pagination[pageSize]=-1",
             "pagination[page]=1&pagination[page]=2",
             "sort[0]=nosuchfield:desc",
             "sort[0]=updatedAt:sideways",
             "sort[x]=updatedAt:desc",
             "filters[character][$contains]=ganyu",
             "filters[nosuchfield][$eq]=1",
             "filters[character]=ganyu",
             "populate=author",
             "limit=5",
         }) {
        SCOPED_TRACE(query);
        auto res = get("/api/dbuilds?" + query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_EQ(parse(res->body)["error"]["name"], "ValidationError");
    }
}

// ----- content server: upload -----

TEST_F(DevServerTest, UploadNeedsTheConfiguredBearerToken) {
    const std::string token = fixtureToken();
    // Confirms that the token was read and trimmed as expected before the cases build headers from
    // it.
    ASSERT_EQ(token.size(), 256u);
    const std::string body = shareBody("10000037", R"({"character":"10000037"})");
    struct Case {
        std::string authorization;
        int status;
    };
    // The header must match as a whole: one extra character after the right token, a lower-case
    // scheme or another scheme all give 401. The accepted case comes last, and the total checked
    // below shows that it alone added a build.
    for (const Case& c : {Case{"", 401}, Case{"Bearer", 401}, Case{"Bearer wrong", 401},
                          Case{"Bearer " + token + "0", 401}, Case{"bearer " + token, 401},
                          Case{"Basic " + token, 401}, Case{"Bearer " + token, 200}}) {
        SCOPED_TRACE(c.authorization.substr(0, 20));
        auto res = upload(body, c.authorization);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        if (c.status == 401) {
            EXPECT_EQ(parse(res->body)["error"]["status"], 401);
        }
    }
    // Only the authorized upload was stored.
    EXPECT_EQ(list("populate=*")["meta"]["pagination"]["total"], 27);
}

// A configured token takes the place of the one in the folder instead of being added to it, so the
// fixture token must stop working.
TEST_F(DevServerTest, UploadTokenFromTheConfigReplacesTheFixtureToken) {
    Config config = configFor(kFixtures);
    config.uploadToken = "abc123";
    startWith(config);
    const std::string body = shareBody("10000037", "{}");
    EXPECT_EQ(upload(body, "Bearer abc123")->status, 200);
    EXPECT_EQ(upload(body, "Bearer " + fixtureToken())->status, 401);
}

TEST_F(DevServerTest, UploadWithoutAnyTokenConfiguredIsAlwaysRefused) {
    FixtureCopy copy;
    // The file has to go before startWith, because fixtures are read when the server is
    // constructed. Its absence is no load error, unlike that of version.json.
    fs::remove(copy.root() / "upload-token.txt");
    startWith(configFor(copy.root()));
    // With no token from either source nothing can match, and that includes a header with nothing
    // after the scheme.
    EXPECT_EQ(upload(shareBody("10000037", "{}"), "Bearer ")->status, 401);
    EXPECT_EQ(upload(shareBody("10000037", "{}"), "Bearer " + fixtureToken())->status, 401);
}

TEST_F(DevServerTest, UploadRefusesBodiesThatAreNoShareRequest) {
    // The token is right throughout, so a 400 can only be a judgement on the body or its content
    // type.
    const std::string auth = "Bearer " + fixtureToken();
    struct Case {
        const char* name;
        std::string body;
        std::string contentType;
    };
    // Each case breaks one condition: the body is JSON, has a data object, carries the record as a
    // string, that string parses to an object, character is a string, and the content type is
    // JSON. "[1]" is valid JSON text and still refused because it is no object.
    const std::vector<Case> cases{
        {"not JSON", "character=10000037", "application/json"},
        {"no data member", R"({"character":"10000037","buildinfo":"{}"})", "application/json"},
        {"record not encoded twice", R"({"data":{"character":"10000037","buildinfo":{}}})",
         "application/json"},
        {"record text not JSON", R"({"data":{"character":"10000037","buildinfo":"{oops"}})",
         "application/json"},
        {"record text not an object", R"({"data":{"character":"10000037","buildinfo":"[1]"}})",
         "application/json"},
        {"no character", R"({"data":{"buildinfo":"{}"}})", "application/json"},
        {"numeric character", R"({"data":{"character":10000037,"buildinfo":"{}"}})",
         "application/json"},
        {"not sent as JSON", shareBody("10000037", "{}"), "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = upload(c.body, auth, c.contentType);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
    }
    // Refused bodies must leave nothing behind, so the total is still that of the fixtures.
    EXPECT_EQ(list("populate=*")["meta"]["pagination"]["total"], 26);
}

TEST_F(DevServerTest, UploadedBuildsComeFirstInTheListAndHaveASharePage) {
    const std::string auth = "Bearer " + fixtureToken();
    const std::string record = readText(kFixtures / "records" / "hutao-witch.json");
    // Parsing and dumping strips the whitespace but keeps the key order, giving a text that can be
    // compared byte for byte with what the server returns.
    const std::string compact = parse(record).dump();

    auto first = upload(shareBody("10000046", compact), auth);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    const auto reply = parse(first->body);
    // New ids continue after the highest fixture id, 26, so the two uploads become 27 and 28.
    EXPECT_EQ(reply["data"]["id"], 27);
    EXPECT_EQ(reply["data"]["attributes"]["buildinfo"], compact);
    // Uploads start out unverified, which is why the list filtered on verified further down still
    // holds just the four fixture builds.
    EXPECT_EQ(reply["data"]["attributes"]["verified"], false);
    auto second = upload(shareBody("diy", "{}"), auth);
    ASSERT_TRUE(second);
    EXPECT_EQ(parse(second->body)["data"]["id"], 28);

    // Newest first must give 28, then 27, then the fixtures. The server therefore has to stamp an
    // upload later than the fixtures and later than the upload before it, even when both arrive in
    // quick succession.
    const ordered_json newest =
        list("populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=1&pagination[pageSize]=24");
    EXPECT_EQ(idsOf(newest).at(0), 28);
    EXPECT_EQ(idsOf(newest).at(1), 27);
    EXPECT_EQ(newest["data"][1]["attributes"]["character"], "10000046");
    EXPECT_EQ(newest["data"][1]["attributes"]["buildinfo"], compact);
    EXPECT_EQ(newest["meta"]["pagination"]["total"], 28);
    EXPECT_TRUE(idsOf(list("filters[verified][$eq]=true")) ==
                (std::vector<long long>{3, 8, 12, 22}));

    auto page = get("/build.html?id=27");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("Shared build #27"), std::string::npos);
    // The share page shows the record as text, so its quotes must appear as HTML entities.
    EXPECT_NE(page->body.find("&quot;character&quot;:&quot;10000046&quot;"), std::string::npos);

    // Resetting drops the uploads and returns to the fixture data, so the share page of a dropped
    // build is gone as well.
    server_->resetData();
    EXPECT_EQ(list("populate=*")["meta"]["pagination"]["total"], 26);
    EXPECT_EQ(get("/build.html?id=27")->status, 404);
}

// ----- content server: videos -----

TEST_F(DevServerTest, VideoListsCountPagesAndLinkBackToThisServer) {
    auto count = get("/api/d-videos?populate=*&pagination[pageSize]=24");
    ASSERT_TRUE(count);
    ASSERT_EQ(count->status, 200);
    // 26 videos at 24 to a page make 2 pages; the loop below then expects 24 and 2 items.
    EXPECT_EQ(parse(count->body)["meta"]["pagination"]["pageCount"], 2);

    const std::string base = server_->baseUrl();
    // Times are compared as text, and "9999" sorts after a time that starts with a present-day
    // year, so the first video passes. The variable lives outside the page loop, so the strictly
    // falling order is checked across the page break too.
    std::string previous = "9999";
    for (int page : {1, 2}) {
        auto res = get("/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=" +
                       std::to_string(page) + "&pagination[pageSize]=24");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        const auto reply = parse(res->body);
        EXPECT_EQ(reply["data"].size(), page == 1 ? 24u : 2u);
        for (const auto& item : reply["data"]) {
            const auto& a = item["attributes"];
            SCOPED_TRACE(item.dump());
            // The page reads the id inside "attributes".
            EXPECT_EQ(a["id"], item["id"]);
            for (const char* key :
                 {"title", "user", "videolink", "videoimagelink", "dbuildlink", "description"}) {
                EXPECT_TRUE(a[key].is_string()) << key;
            }
            const std::string updated = a["updatedAt"];
            EXPECT_LT(updated, previous);
            previous = updated;
            for (const char* link : {"videolink", "videoimagelink", "dbuildlink"}) {
                // rfind with position 0 can match only at the start, which makes it a prefix test.
                EXPECT_EQ(a[link].get<std::string>().rfind(base + "/", 0), 0u) << link;
            }
        }
    }
    // The marker for the server's own address must have been replaced, since the port is not known
    // until the server starts.
    EXPECT_EQ(count->body.find("{{base}}"), std::string::npos);

    // Every link a video carries answers on this server.
    const auto first = parse(count->body)["data"][0]["attributes"];
    for (const char* link : {"videolink", "videoimagelink", "dbuildlink"}) {
        SCOPED_TRACE(link);
        // Cutting off the base leaves the path with its leading slash, which is what get()
        // expects.
        auto res = get(first[link].get<std::string>().substr(base.size()));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    auto cover = get(first["videoimagelink"].get<std::string>().substr(base.size()));
    EXPECT_EQ(cover->get_header_value("Content-Type"), "image/png");
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison begins
    // at the second byte.
    EXPECT_EQ(cover->body.substr(1, 3), "PNG");
}

TEST_F(DevServerTest, MediaServesOnlyPlainFilesOfItsFolder) {
    // The escapes reach the server as written because the client does not encode again.
    // version.json does exist at the top of the fixtures, so a 404 for it shows that the lookup
    // does not climb out of the media folder, rather than that the file is missing.
    for (const char* path :
         {"/media/nosuch.png", "/media/..%2Fversion.json", "/media/.hidden", "/media/%2E%2E"}) {
        SCOPED_TRACE(path);
        auto res = get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
    }
    EXPECT_EQ(get("/media/watch.html")->get_header_value("Content-Type"),
              "text/html; charset=utf-8");
}

// ----- player showcase -----

TEST_F(DevServerTest, ShowcaseServesEachFixtureUidInTheShapeTheImportReads) {
    for (const char* uid : {"800123456", "700654321"}) {
        SCOPED_TRACE(uid);
        auto res = showcase(uid);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        // The file is passed through byte for byte, so spacing and member order arrive as stored.
        EXPECT_EQ(res->body, readText(kFixtures / "showcase" / (std::string(uid) + ".json")));
        const auto reply = parse(res->body);
        EXPECT_EQ(reply["uid"], uid);
        ASSERT_EQ(reply["avatarInfoList"].size(), 3u);
        for (const auto& entry : reply["avatarInfoList"]) {
            EXPECT_TRUE(entry["avatarId"].is_number_integer());
            EXPECT_TRUE(entry["propMap"]["4001"]["val"].is_string());
            EXPECT_GE(entry["skillLevelMap"].size(), 3u);
            // Equipment with a "weapon" member is the weapon and is skipped; the rest count as
            // artifact pieces. At least four are required, since a character need not wear all
            // five.
            int pieces = 0;
            for (const auto& equip : entry["equipList"]) {
                if (equip.contains("weapon")) {
                    EXPECT_TRUE(equip["weapon"]["level"].is_number());
                    continue;
                }
                ++pieces;
                const auto& flat = equip["flat"];
                EXPECT_TRUE(flat["equipType"].is_string());
                EXPECT_TRUE(flat["icon"].is_string());
                EXPECT_TRUE(flat["reliquaryMainstat"]["mainPropId"].is_string());
                EXPECT_TRUE(flat["reliquarySubstats"].is_array());
            }
            EXPECT_GE(pieces, 4);
        }
    }
    // The four talent members keep the order the service lists them in.
    const auto ayaka = parse(showcase("800123456")->body)["avatarInfoList"][2];
    ASSERT_EQ(ayaka["avatarId"], 10000002);
    std::vector<std::string> keys;
    // items() follows the order of the text. Sorted keys would start with "10013", so a reader or
    // server that sorts them would fail here.
    for (const auto& [key, value] : ayaka["skillLevelMap"].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"10024", "10018", "10019", "10013"}));
}

TEST_F(DevServerTest, ShowcaseAnswers404ForUidsWithoutAFixture) {
    // "80012345" is a known uid without its last digit, so a match on the beginning is not enough.
    // The empty uid is refused in the same way.
    for (const char* uid : {"123456789", "", "80012345"}) {
        SCOPED_TRACE(uid);
        auto res = showcase(uid);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
    }
}

TEST_F(DevServerTest, ShowcaseChecksTheUserAgent) {
    // Written over a raw socket because the client library fills in a User-Agent of its own when
    // none is given, which would hide the case without one. The lambda reads port_ when called, so
    // after startWith it talks to the new server.
    const auto statusFor = [&](const std::string& agentLine) {
        const std::string reply =
            rawExchange(port_, "GET /api/uid/800123456/ HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                   agentLine + "Connection: close\r\n\r\n");
        // "HTTP/1.1 " is nine characters long, so the three digits of the status begin at offset
        // 9.
        return reply.substr(9, 3);
    };
    EXPECT_EQ(statusFor(""), "403");
    EXPECT_EQ(statusFor("User-Agent: \r\n"), "403");
    EXPECT_EQ(statusFor("User-Agent: Mozilla/5.0\r\n"), "403");
    EXPECT_EQ(statusFor("user-agent: Suldane_Damage_Visualizer3.0windows\r\n"), "200");

    Config relaxed = configFor(kFixtures);
    // With an empty prefix any agent text will do, but a request without the header is still
    // refused.
    relaxed.showcaseUserAgentPrefix.clear();
    startWith(relaxed);
    EXPECT_EQ(statusFor("User-Agent: Mozilla/5.0\r\n"), "200");
    EXPECT_EQ(statusFor(""), "403");
}

// ----- artifact score -----

// A score query: every key of the five pieces switched off at 0.0, then `changes` applied.
Params scoreQuery(const std::string& cid, const std::map<std::string, std::string>& changes = {}) {
    Params params{{"cid", cid}};
    // One letter per piece, in piece order, for the star and level keys ("fstar", "flv"). The
    // other keys use the piece number instead, so both arrays must stay in step with it.
    const char* letters = "fpsgc";
    const char* mains[] = {"hp", "atk", "atkPercent", "cryoDmg", "crPercent"};
    for (int n = 1; n <= 5; ++n) {
        const std::string l(1, letters[n - 1]);
        const std::string N = std::to_string(n);
        params.emplace_back(l + "star", "5");
        params.emplace_back(l + "lv", "20");
        params.emplace_back("artifact" + N + "mainstatcat", mains[n - 1]);
        for (const char* k : {"atkpercent", "hppercent", "defpercent", "CRpercent", "CDpercent",
                              "EM", "ERpercent", "hp", "atk", "def"}) {
            params.emplace_back("stat" + N + k + "On", "false");
            params.emplace_back("stat" + N + k, "0.0");
        }
    }
    for (auto& [key, value] : params) {
        if (const auto it = changes.find(key); it != changes.end()) value = it->second;
    }
    return params;
}

// A standard URI query: unreserved characters as they are, every other byte as %XX.
std::string encode(const Params& params) {
    const auto escape = [](const std::string& text) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        // The characters are taken as unsigned because a negative value is not allowed in isalnum
        // and would index outside the hex digits after the shift. As an example, ':' is 0x3A and
        // becomes %3A.
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else {
                out += {'%', hex[c >> 4], hex[c & 15]};
            }
        }
        return out;
    };
    std::string query;
    for (const auto& [key, value] : params) {
        query += (query.empty() ? "" : "&") + escape(key) + "=" + escape(value);
    }
    return query;
}

TEST_F(DevServerTest, ScoreGradesTheSwitchedOnSubStatsOfEachPiece) {
    // Crit rate counts two points per percent and crit damage one, so piece 1 gets 3.9 * 2 + 7.8 =
    // 15.6. Piece 2 gets 16.0 * 0.1 = 1.6, piece 3 nothing and piece 4 a total of 15. Piece 5 gets
    // 10 * 2 = 20, plus 20 from HP% for the HP scaler. The sums are 52.2 and 72.2.
    const std::map<std::string, std::string> build{
        {"stat1CRpercentOn", "true"},
        {"stat1CRpercent", "3.9"},
        {"stat1CDpercentOn", "true"},
        {"stat1CDpercent", "7.8"},
        {"stat2atkOn", "true"},
        {"stat2atk", "16.0"},
        // Switched off with a value left behind: it does not count.
        {"stat3CDpercent", "5.8"},
        {"stat4EMOn", "true"},
        {"stat4EM", "40.0"},
        {"stat4ERpercentOn", "true"},
        {"stat4ERpercent", "10.0"},
        {"stat5CRpercentOn", "true"},
        {"stat5CRpercent", "10.0"},
        {"stat5hppercentOn", "true"},
        {"stat5hppercent", "20.0"},
    };
    struct Case {
        std::string cid;
        double circlet;
        double total;
    };
    // HP% is worth nothing to the default weights and a point per percent to an HP scaler.
    for (const Case& c :
         {Case{"10000037", 20.0, 52.2}, Case{"diy", 20.0, 52.2}, Case{"10000046", 40.0, 72.2}}) {
        SCOPED_TRACE(c.cid);
        auto res = get("/?" + encode(scoreQuery(c.cid, build)));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        const auto reply = parse(res->body);
        std::vector<std::string> keys;
        for (const auto& [key, value] : reply.items()) keys.push_back(key);
        // The reply's key order is part of the check, with the total ahead of the five pieces and
        // the grade last.
        EXPECT_EQ(keys, (std::vector<std::string>{"allpt", "stat1pt", "stat2pt", "stat3pt",
                                                  "stat4pt", "stat5pt", "result"}));
        EXPECT_DOUBLE_EQ(reply["stat1pt"].get<double>(), 15.6);
        EXPECT_DOUBLE_EQ(reply["stat2pt"].get<double>(), 1.6);
        EXPECT_DOUBLE_EQ(reply["stat3pt"].get<double>(), 0.0);
        EXPECT_DOUBLE_EQ(reply["stat4pt"].get<double>(), 15.0);
        EXPECT_DOUBLE_EQ(reply["stat5pt"].get<double>(), c.circlet);
        EXPECT_DOUBLE_EQ(reply["allpt"].get<double>(), c.total);
        // Both totals are below 90, where grade C starts, as the cases of the next test show.
        EXPECT_EQ(reply["result"], "D");
    }
}

TEST_F(DevServerTest, ScoreGradeFollowsTheTotal) {
    struct Case {
        const char* critRate;  // the flower's crit rate, worth two points per percent
        const char* grade;
    };
    // Doubling the crit rate gives the total, so the grades start at 240, 210, 180, 150, 120 and
    // 90. A start value belongs to the higher grade: 105.0 makes 210 and is SS, while 104.9 makes
    // 209.8 and is S.
    for (const Case& c : {Case{"120.0", "SSS"}, Case{"105.0", "SS"}, Case{"104.9", "S"},
                          Case{"90.0", "S"}, Case{"75.0", "A"}, Case{"60.0", "B"},
                          Case{"45.0", "C"}, Case{"44.9", "D"}, Case{"0.0", "D"}}) {
        SCOPED_TRACE(c.critRate);
        auto res = get("/?" + encode(scoreQuery("10000037", {{"stat1CRpercentOn", "true"},
                                                             {"stat1CRpercent", c.critRate}})));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(parse(res->body)["result"], c.grade);
    }
}

TEST_F(DevServerTest, ScoreGradesARealBuildRecord) {
    // The program sends the record's own artifact keys; take them from a shared-build fixture.
    const auto record = parse(readText(kFixtures / "records" / "hutao-witch.json"));
    Params params{{"cid", record["character"]}};
    // Turns true at "fstar" and stays so, which sends that key and all that follow it. It depends
    // on the artifact keys standing together at the end of the record.
    bool artifacts = false;
    for (const auto& [key, value] : record.items()) {
        artifacts = artifacts || key == "fstar";
        if (!artifacts) continue;
        // dump() would put quotes around a string, so strings are taken as they are. Booleans and
        // numbers are dumped, which keeps 0.0 from becoming 0.
        params.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    // The same 116 as scoreQuery builds: cid and 23 keys for each of five pieces.
    ASSERT_EQ(params.size(), 116u);
    auto res = get("/?" + encode(params));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const auto reply = parse(res->body);
    double sum = 0;
    for (int n = 1; n <= 5; ++n) {
        const double points = reply["stat" + std::to_string(n) + "pt"];
        EXPECT_GT(points, 0.0);
        sum += points;
    }
    // The total has to agree with the sum of the five reported scores to about half a tenth, which
    // leaves room for rounding in the reported figures.
    EXPECT_NEAR(reply["allpt"].get<double>(), sum, 0.051);
    EXPECT_TRUE(reply["result"].is_string());
}

TEST_F(DevServerTest, ScoreRefusesQueriesThatAreNotAWholeBuild) {
    struct Case {
        const char* name;
        Params params;
        const char* namedKey;
    };
    // Starts from a complete query and removes one key, so the missing key is the sole reason for
    // a refusal.
    auto without = [](const std::string& key) {
        auto p = scoreQuery("10000037");
        std::erase_if(p, [&](const auto& kv) { return kv.first == key; });
        return p;
    };
    // Appends without looking for the key, so adding "fstar" to the complete query produces a
    // repeated key rather than a changed value.
    auto with = [](const std::string& key, const std::string& value) {
        auto p = scoreQuery("10000037");
        p.emplace_back(key, value);
        return p;
    };
    // The third member is the key that the error message has to name. Values are read strictly: a
    // star of "5.0" is not an integer, "5.8%" is not a number, and "HP" is not accepted where the
    // query uses "hp".
    const std::vector<Case> cases{
        {"missing sub-stat switch", without("stat3EMOn"), "stat3EMOn"},
        {"missing cid", without("cid"), "cid"},
        {"sixth piece", with("stat6EM", "0.0"), "stat6EM"},
        {"repeated key", with("fstar", "5"), "fstar"},
        {"switch not a boolean", scoreQuery("10000037", {{"stat1EMOn", "yes"}}), "stat1EMOn"},
        {"value not a number", scoreQuery("10000037", {{"stat2atk", "abc"}}), "stat2atk"},
        {"value with a unit", scoreQuery("10000037", {{"stat2atkpercent", "5.8%"}}),
         "stat2atkpercent"},
        {"star not an integer", scoreQuery("10000037", {{"pstar", "5.0"}}), "pstar"},
        {"main stat by label", scoreQuery("10000037", {{"artifact1mainstatcat", "HP"}}),
         "artifact1mainstatcat"},
        {"empty cid", scoreQuery(""), "cid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = get("/?" + encode(c.params));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_NE(parse(res->body)["error"]["message"].get<std::string>().find(c.namedKey),
                  std::string::npos)
            << res->body;
    }
}

// ----- hit counter -----

TEST_F(DevServerTest, HitCounterCountsEachPlatformCounter) {
    // A first hit answers 1 on each counter, so the six do not share a count.
    for (const char* counter : {"androidcounter", "ioscounter", "fuchiacounter", "linuxcounter",
                                "macoscounter", "windowscounter"}) {
        SCOPED_TRACE(counter);
        auto res = get(std::string("/hit/suldane/") + counter);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(parse(res->body)["value"], 1);
    }
    // The second hit on this counter gives 2, while the same counter name under another namespace
    // starts at 1 again. Resetting the data sets the counts back as well.
    EXPECT_EQ(parse(get("/hit/suldane/linuxcounter")->body)["value"], 2);
    EXPECT_EQ(parse(get("/hit/other/linuxcounter")->body)["value"], 1);
    EXPECT_EQ(get("/hit/suldane/solariscounter")->status, 404);
    server_->resetData();
    EXPECT_EQ(parse(get("/hit/suldane/linuxcounter")->body)["value"], 1);
}

// A configured namespace turns the others into 404, whereas the default configuration in the test
// above also counts for "other".
TEST_F(DevServerTest, HitCounterKeepsToItsConfiguredNamespace) {
    Config config = configFor(kFixtures);
    config.counterNamespace = "suldane";
    startWith(config);
    EXPECT_EQ(get("/hit/suldane/linuxcounter")->status, 200);
    EXPECT_EQ(get("/hit/other/linuxcounter")->status, 404);
}

// ----- failure modes -----

struct RouteRequest {
    Route route;
    std::string method;
    std::string path;
};

// Has to hold one entry for each route, since the failure and route name tests loop over it; a new
// route needs an entry here and a new count in the route name test. The order matters too:
// SlowReplyOutlastsAShortClientTimeout takes index 5 as the showcase.
std::vector<RouteRequest> everyRoute() {
    return {
        {Route::Version, "GET", "/api/version"},
        {Route::Notification, "GET", "/api/notificaiton"},
        {Route::BuildList, "GET", "/api/dbuilds?populate=*"},
        {Route::BuildUpload, "POST", "/api/dbuilds/"},
        {Route::Videos, "GET", "/api/d-videos?populate=*"},
        {Route::Showcase, "GET", "/api/uid/800123456/"},
        {Route::Score, "GET", "/?" + encode(scoreQuery("10000037"))},
        {Route::HitCounter, "GET", "/hit/suldane/linuxcounter"},
        {Route::SharePage, "GET", "/build.html?id=1"},
        {Route::Media, "GET", "/media/cover-1.png"},
        {Route::Unknown, "GET", "/nowhere"},
    };
}

// Adds sending by table entry to the basic fixture, so one loop can run the same failure against
// all routes.
class DevServerFailureTest : public DevServerTest {
  protected:
    // Supplies what the routes insist on: a valid token and share body for the upload, and the
    // program's agent for the others. Leaving either out would give 401 or 403 and spoil the
    // comparison with the normal status. The client is a parameter so that a test can set its own
    // timeout.
    httplib::Result send(const RouteRequest& r, httplib::Client& c) const {
        if (r.method == "POST") {
            return c.Post(r.path, {{"Authorization", "Bearer " + fixtureToken()}},
                          shareBody("10000037", "{}"), "application/json");
        }
        return c.Get(r.path, {{"user-agent", kAgent}});
    }
    httplib::Result send(const RouteRequest& r) const {
        auto c = client();
        return send(r, c);
    }
    // The unknown path is in the list as well, and its normal answer is 404.
    int normalStatus(const RouteRequest& r) const { return r.route == Route::Unknown ? 404 : 200; }
};

// The baseline for the failure tests below: if a table entry did not answer normally by itself,
// their results would say nothing.
TEST_F(DevServerFailureTest, EveryRouteAnswersNormallyWithoutAFailure) {
    for (const auto& r : everyRoute()) {
        SCOPED_TRACE(r.path);
        auto res = send(r);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, normalStatus(r)) << res->body;
    }
}

TEST_F(DevServerFailureTest, StatusFailureHitsOnlyItsRoute) {
    const auto routes = everyRoute();
    for (const auto& failing : routes) {
        SCOPED_TRACE(failing.path);
        // Clears the previous round, so that one route at a time is failing while all eleven are
        // tried. The uploads sent along the way do add builds, but just the status is compared.
        server_->clearFailures();
        server_->setFailure(failing.route, Failure::withStatus(503));
        for (const auto& r : routes) {
            auto res = send(r);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, r.route == failing.route ? 503 : normalStatus(r)) << r.path;
        }
        const auto res = send(failing);
        EXPECT_EQ(parse(res->body)["error"]["status"], 503);
    }
}

TEST_F(DevServerFailureTest, BadJsonAnswers200WithABodyNoJsonReaderAccepts) {
    for (const auto& r : everyRoute()) {
        SCOPED_TRACE(r.path);
        // Failures are left in place from one round to the next, which is harmless because each
        // round asks the route it has just set. The unknown path answers 200 here too, as the
        // failure takes the place of its 404.
        server_->setFailure(r.route, Failure::badJson());
        auto res = send(r);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
        // accept() reports whether the text is valid JSON without throwing.
        EXPECT_FALSE(nlohmann::json::accept(res->body)) << res->body;
    }
}

TEST_F(DevServerFailureTest, CannedReplyIsSentVerbatim) {
    server_->setFailure(Route::Version,
                        Failure::reply(200, R"({"data":{"attributes":{"version":"3.1"}}})"));
    // A lone 0xE9 byte is not valid UTF-8, so this shows that a canned body is not re-encoded, and
    // that the third argument replaces the content type.
    server_->setFailure(Route::Notification,
                        Failure::reply(200, "{\"x\":\"\xe9\"}", "application/json"));
    auto version = get("/api/version");
    EXPECT_EQ(parse(version->body)["data"]["attributes"]["version"], "3.1");
    auto notice = get("/api/notificaiton");
    EXPECT_EQ(notice->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(notice->body, "{\"x\":\"\xe9\"}");
}

TEST_F(DevServerFailureTest, DroppedConnectionGivesTheClientNoReply) {
    for (const auto& r : everyRoute()) {
        SCOPED_TRACE(r.path);
        server_->setFailure(r.route, Failure::dropConnection());
        auto res = send(r);
        EXPECT_FALSE(res);
        // A read error means that the connection was made and then closed without an answer. A
        // server that is not running gives Error::Connection instead.
        EXPECT_EQ(res.error(), httplib::Error::Read);
    }
    // The server itself keeps serving.
    server_->clearFailures();
    EXPECT_EQ(get("/api/version")->status, 200);
}

TEST_F(DevServerFailureTest, SlowReplyOutlastsAShortClientTimeout) {
    // The delay is far longer than the 300 ms the client waits, so the client gives up first. The
    // route set here must be the one that everyRoute()[5] asks for.
    server_->setFailure(Route::Showcase, Failure::slow(60s));
    auto c = client();
    c.set_read_timeout(300ms);
    auto res = send(everyRoute()[5], c);
    EXPECT_FALSE(res);
    EXPECT_EQ(res.error(), httplib::Error::Read);
    // Other routes are not held up by the sleeping reply, and stopping cuts it short.
    EXPECT_EQ(get("/api/version")->status, 200);
    server_->stop();
}

TEST_F(DevServerFailureTest, SlowReplyStillArrivesWhole) {
    server_->setFailure(Route::Version, Failure::slow(50ms));
    auto res = get("/api/version");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // A delay changes when the answer comes, not what it is; 50 ms is well within the client's
    // usual timeout.
    EXPECT_EQ(res->body, readText(kFixtures / "version.json"));
}

TEST_F(DevServerFailureTest, LimitedFailureWearsOffAndClearingRestores) {
    // The limit counts requests: two get the 500 and the third is answered normally. A failure
    // without a limit, like the 502 further down, stays until it is cleared.
    server_->setFailure(Route::Version, Failure::withStatus(500).limitedTo(2));
    EXPECT_EQ(get("/api/version")->status, 500);
    EXPECT_EQ(get("/api/version")->status, 500);
    EXPECT_EQ(get("/api/version")->status, 200);

    server_->setFailure(Route::Version, Failure::withStatus(502));
    server_->setFailure(Route::Score, Failure::withStatus(502));
    EXPECT_EQ(get("/api/version")->status, 502);
    EXPECT_EQ(get("/api/version")->status, 502);
    // Clears one route and leaves the other failing, which the score request on the next lines
    // confirms.
    server_->clearFailure(Route::Version);
    EXPECT_EQ(get("/api/version")->status, 200);
    EXPECT_EQ(get("/?cid=x")->status, 502);
    server_->clearFailures();
    // This query is no whole build, so its normal answer is 400. The 502 before it shows that a
    // failure takes effect ahead of the check of the query.
    EXPECT_EQ(get("/?cid=x")->status, 400);
}

TEST_F(DevServerFailureTest, StoppedServerRefusesConnectionsAndStartsAgainOnItsPort) {
    EXPECT_EQ(get("/api/version")->status, 200);
    server_->stop();
    EXPECT_FALSE(server_->running());
    auto refused = get("/api/version");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), httplib::Error::Connection);

    // Passing a port asks for that one, so clients that know the old address can go on using it
    // after a restart.
    EXPECT_EQ(server_->start(port_), port_);
    EXPECT_TRUE(server_->running());
    EXPECT_EQ(get("/api/version")->status, 200);
    // Counts the request before the stop and the one after the restart: the record survives a
    // stop, and the refused attempt never reached the server.
    EXPECT_EQ(server_->requests(Route::Version).size(), 2u);
}

// Offers a port number on which connections are refused, for testing a client that finds no
// server. The object is kept alive until the request has been made.
TEST(DevServerClosedPortTest, RefusesEveryConnection) {
    devserver::ClosedPort closed;
    ASSERT_GT(closed.port(), 0);
    httplib::Client c("127.0.0.1", closed.port());
    auto res = c.Get("/api/version");
    EXPECT_FALSE(res);
    EXPECT_EQ(res.error(), httplib::Error::Connection);
}

TEST_F(DevServerTest, StartingTwiceOrOnATakenPortFails) {
    // A running server refuses a second start by throwing. Another server asked to use the same
    // port throws as well and does not count as running afterwards.
    EXPECT_THROW(server_->start(), std::runtime_error);
    DevServer other(configFor(kFixtures));
    EXPECT_THROW(other.start(port_), std::runtime_error);
    EXPECT_FALSE(other.running());
}

TEST(DevServerFailureParseTest, ReadsTheCommandLineForms) {
    struct Case {
        const char* text;
        Failure::Kind kind;
        int status;
        long delayMs;
        int times;
    };
    // The form is a kind, an argument after a colon where the kind takes one, and an optional
    // limit after "@". Without a limit, times is -1. The delay is in milliseconds, and fields a
    // kind does not set keep fixed values, such as status 500 for delay and drop.
    for (const Case& c : {Case{"status:503", Failure::Kind::Status, 503, 0, -1},
                          Case{"status:404@3", Failure::Kind::Status, 404, 0, 3},
                          Case{"badjson", Failure::Kind::BadJson, 200, 0, -1},
                          Case{"delay:2000", Failure::Kind::Delay, 500, 2000, -1},
                          Case{"drop@1", Failure::Kind::Drop, 500, 0, 1}}) {
        SCOPED_TRACE(c.text);
        const auto failure = devserver::parseFailure(c.text);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind, c.kind);
        EXPECT_EQ(failure->status, c.status);
        EXPECT_EQ(failure->delay.count(), c.delayMs);
        EXPECT_EQ(failure->times, c.times);
    }
    // Statuses 99 and 600 lie just outside the accepted range. An argument is refused where the
    // kind takes none, a missing one where it is needed, and a limit must be a number above zero.
    for (const char* text :
         {"", "status", "status:", "status:abc", "status:99", "status:600", "delay", "delay:-5",
          "drop:1", "badjson:2", "bogus", "status:503@0", "status:503@x", "status:503@"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(devserver::parseFailure(text).has_value());
    }
}

// Query values and failure arguments share this reader, so what it refuses is refused everywhere.
TEST(DevServerReadIntTest, TakesOnlyWholeDecimalIntsThatFit) {
    EXPECT_EQ(devserver::readInt("0"), 0);
    EXPECT_EQ(devserver::readInt("42"), 42);
    EXPECT_EQ(devserver::readInt("-7"), -7);
    EXPECT_EQ(devserver::readInt("2147483647"), 2147483647);
    // The value must be used up to its last character, so spaces, a plus sign, a fraction or
    // trailing letters refuse it. 2147483648 and -2147483649 are one step beyond the limits of a
    // 32-bit int and have to be refused, not wrapped or cut to fit.
    for (const char* text : {"", "-", "+5", " 5", "5 ", "12abc", "1.5", "0x10", "2147483648",
                             "-2147483649", "99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(devserver::readInt(text).has_value());
    }
}

TEST(DevServerRouteNameTest, EveryRouteHasADistinctNameThatReadsBack) {
    std::set<std::string> names;
    for (const auto& r : everyRoute()) {
        const std::string name(devserver::routeName(r.route));
        // insert() reports false when the name is already in the set, so two routes sharing a name
        // are caught here.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(devserver::routeFromName(name), r.route);
    }
    EXPECT_EQ(names.size(), 11u);
    // Names are matched with their exact case, so the enumerator's spelling is not a route name.
    EXPECT_FALSE(devserver::routeFromName("Version").has_value());
}

// ----- recorded requests -----

TEST_F(DevServerTest, RecordsEachRequestAsSent) {
    const std::string query =
        "populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=2&pagination[pageSize]=24&"
        "filters[character][$eq]=diy";
    get("/api/dbuilds?" + query, {{"X-Probe", "one"}});
    // The failure is set so that the next upload meets it; the checks below expect that request in
    // the record with its headers and body intact.
    server_->setFailure(Route::BuildUpload, Failure::withStatus(500));
    const std::string body = shareBody("10000037", "{\"level\":80}");
    upload(body, "Bearer secret");
    get("/nowhere?a=b");

    const auto all = server_->requests();
    // Stops the test if a request is missing or extra, since the checks below use fixed positions
    // in the list.
    ASSERT_EQ(all.size(), 3u);
    const auto& listing = all[0];
    EXPECT_EQ(listing.route, Route::BuildList);
    EXPECT_EQ(listing.method, "GET");
    EXPECT_EQ(listing.path, "/api/dbuilds");
    // The query is kept as sent, with %3A still encoded. The params hold the same query decoded
    // and in its original order, so "updatedAt%3Adesc" appears there as "updatedAt:desc".
    EXPECT_EQ(listing.query, query);
    const Params expected{{"populate", "*"},
                          {"sort[0]", "updatedAt:desc"},
                          {"pagination[page]", "2"},
                          {"pagination[pageSize]", "24"},
                          {"filters[character][$eq]", "diy"}};
    EXPECT_EQ(listing.params, expected);
    EXPECT_EQ(listing.param("pagination[page]"), "2");
    EXPECT_FALSE(listing.param("pagination[start]").has_value());
    // Sent as "X-Probe" and found as "x-probe": header names are looked up without regard to case.
    EXPECT_EQ(listing.header("x-probe"), "one");
    // The HTTP library may add this entry to a request on the server side; the record is to hold
    // what the client sent.
    EXPECT_FALSE(listing.header("REMOTE_ADDR").has_value());
    EXPECT_TRUE(listing.body.empty());

    // A request that met a failure is recorded all the same.
    const auto& posted = all[1];
    EXPECT_EQ(posted.route, Route::BuildUpload);
    EXPECT_EQ(posted.method, "POST");
    EXPECT_EQ(posted.header("authorization"), "Bearer secret");
    EXPECT_EQ(posted.header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(posted.body, body);
    EXPECT_EQ(all[2].route, Route::Unknown);
    EXPECT_EQ(all[2].query, "a=b");

    EXPECT_EQ(server_->requests(Route::BuildUpload).size(), 1u);
    EXPECT_TRUE(server_->requests(Route::Score).empty());
    // Empties the record for all routes at once.
    server_->clearRequests();
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(DevServerTest, LogHearsEveryAnswerWithItsStatus) {
    // The log callback runs on the server's side while the test thread is sending, so the list is
    // filled under a lock.
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> heard;
    Config config = configFor(kFixtures);
    config.log = [&](const devserver::RecordedRequest& r, int status) {
        std::lock_guard lock(mutex);
        heard.emplace_back(r.path, status);
    };
    startWith(config);
    get("/api/version");
    // Both the token and the body are wrong here, and the expected 401 shows that the token is
    // checked first.
    upload("{}", "");
    server_->setFailure(Route::Media, Failure::dropConnection());
    get("/media/cover-1.png");
    // Stopping before the list is read ensures that no call is still adding to it. It is also
    // needed because the callback refers to local variables, while the server lives on in the
    // fixture until after the test body ends.
    server_->stop();
    // A dropped connection has no status and is logged as 0.
    const std::vector<std::pair<std::string, int>> expected{
        {"/api/version", 200}, {"/api/dbuilds/", 401}, {"/media/cover-1.png", 0}};
    EXPECT_EQ(heard, expected);
}

// ----- fixtures -----

TEST(DevServerFixtureLoadTest, BrokenFixturesAreReportedByFile) {
    struct Case {
        const char* name;
        // Receives a fresh copy of the fixtures and damages one thing in it.
        std::function<void(const FixtureCopy&)> breakIt;
        const char* file;
    };
    // The last member is the file that the error must name. For a build whose record file is gone,
    // that is dbuilds.json, the file that refers to the record, and not the missing file itself.
    const std::vector<Case> cases{
        {"missing version", [](auto& c) { fs::remove(c.root() / "version.json"); }, "version.json"},
        {"notification not JSON", [](auto& c) { c.write("notification.json", "{"); },
         "notification.json"},
        {"build without its record",
         [](auto& c) { fs::remove(c.root() / "records" / "default.json"); }, "dbuilds.json"},
        {"build with a numeric title",
         [](auto& c) {
             c.write(
                 "dbuilds.json",
                 R"([{"id":1,"character":"x","record":"records/default.json","verified":false,)"
                 R"("official":false,"CNtitle":5,"CNinfo":null,"createdAt":"a","updatedAt":"b"}])");
         },
         "dbuilds.json"},
        {"video without attributes", [](auto& c) { c.write("videos.json", R"([{"id":1}])"); },
         "videos.json"},
        {"score weight for no sub-stat",
         [](auto& c) {
             c.write("score.json",
                     R"({"weights":{"speed":1},"characters":{},"grades":[{"min":0,"grade":"D"}]})");
         },
         "score.json"},
        {"showcase that is a list", [](auto& c) { c.write("showcase/1.json", "[]"); }, "1.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the damage does not add up and the error can come just from
        // this case.
        FixtureCopy copy;
        c.breakIt(copy);
        try {
            // Loading happens in the constructor, so the error appears here without start() being
            // called. If nothing is thrown, the next line reports the case as failed.
            DevServer server(configFor(copy.root()));
            ADD_FAILURE() << "loaded a broken fixture folder";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(DevServer(configFor(kFixtures / "nosuch")), std::runtime_error);
}

TEST(DevServerFixtureRecordTest, SharedBuildRecordsAreWholeRecordsInTheWritersOrder) {
    // Every record has the default record's 216 keys in its order, each value of the same kind,
    // so that a reader insisting on kinds accepts them all.
    const auto reference = parse(readText(kFixtures / "records" / "default.json"));
    ASSERT_EQ(reference.size(), 216u);
    // type() tells a number with a fraction part from one without, so 100 and 100.0 count as
    // different kinds. The library also keeps negative integers apart from non-negative ones, so a
    // sign may not differ between records either.
    const auto kindOf = [](const ordered_json& v) { return static_cast<int>(v.type()); };
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kFixtures / "records")) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto record = parse(readText(entry.path()));
        // Equal sizes let the two iterators below advance together without one running off its
        // end.
        ASSERT_EQ(record.size(), reference.size());
        auto it = record.begin();
        for (auto ref = reference.begin(); ref != reference.end(); ++ref, ++it) {
            ASSERT_EQ(it.key(), ref.key());
            EXPECT_EQ(kindOf(it.value()), kindOf(ref.value())) << it.key();
        }
        ++checked;
    }
    // Guards against a loop that passes because it found few or no files. The default record is
    // among those counted.
    EXPECT_GE(checked, 5);
    EXPECT_TRUE(reference["manualnormalatk"].is_number_float());
    EXPECT_TRUE(reference["level"].is_number_integer());
    EXPECT_TRUE(reference["stat5def"].is_number_float());
}

}  // namespace
