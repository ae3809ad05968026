// The HTTP client against a server on 127.0.0.1, the charset rules, and the test double.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>
#include <atomic>
#include <thread>

#include "app/platform/fake_http_client.h"
#include "app/platform/network_http_client.h"
#include "platform_test_support.h"

namespace {

// A small server with one route per behaviour under test.
class LocalServer {
  public:
    // Routes are set up first, then the port is bound, and only then does the thread start, so the
    // port is known once the constructor returns. The thread starts in the constructor's body,
    // after every member, `stopping_` included, has been initialised. The handlers run on the
    // server's threads, not on the test's.
    LocalServer() {
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            // A 204 reply may carry no body, so this route leaves it empty and the status test
            // expects an empty text for it.
            if (res.status != 204) res.set_content("status " + req.matches[1].str(), "text/plain");
        });
        server_.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            std::string text;
            // This list fixes the order of the lines, whatever order the headers arrive in. The
            // lookup ignores case, so a header sent as "Authorization" is found here too.
            for (const char* name : {"user-agent", "x-trace", "authorization"}) {
                text += std::string(name) + "=" + req.get_header_value(name) + "\n";
            }
            res.set_content(text, "text/plain; charset=utf-8");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The received content-type and the raw body travel back as one byte string split by a
            // newline, so one comparison checks both.
            res.set_content(req.get_header_value("Content-Type") + "\n" + req.body,
                            "application/octet-stream");
        });
        server_.Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
            // The body's bytes come as hex in "hex", the content-type as it is in "type".
            std::string bytes;
            const std::string hex = req.get_param_value("hex");
            // Two digits make one byte: "636166e9" gives 63 61 66 E9. An odd last digit is left
            // out, and an empty value gives an empty body.
            for (size_t i = 0; i + 1 < hex.size(); i += 2) {
                bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
            }
            const std::string type = req.get_param_value("type");
            if (type.empty()) {
                res.body = bytes;  // no content-type header at all
            } else {
                res.set_content(bytes, type.c_str());
            }
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Runs for up to 1000 × 10 ms, about 10 seconds, far beyond the 200 ms the impatient
            // client allows. The flag is looked at in each round, so that the server's shutdown
            // need not wait for the full time.
            for (int i = 0; i < 1000 && !stopping_; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            res.set_content("late", "text/plain");
        });
        server_.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // `offset` counts the bytes already written. For a total of 10000 the calls come with
            // 0, 4096 and 8192 and write 4096, 4096 and 1808 bytes; no length is announced, so the
            // client can only count as it reads.
            const size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider(
                "text/plain", [total](size_t offset, httplib::DataSink& sink) {
                    if (offset < total) {
                        const std::string chunk(std::min<size_t>(4096, total - offset), 'y');
                        sink.write(chunk.data(), chunk.size());
                    }
                    // True in the same call that writes the last piece: 8192 + 4096 is at least
                    // 10000. Without `done()` the chunked reply would have no end. A total of 0
                    // writes nothing and ends at once.
                    if (offset + 4096 >= total) sink.done();
                    return true;
                });
        });
        server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            // Announces 100 bytes, sends 10, then drops the connection.
            res.set_content_provider(100, "text/plain",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The second call comes with offset 10. Returning false
                                         // gives up the reply with 90 announced bytes still owed,
                                         // which is what cuts the exchange short.
                                         if (offset > 0) return false;
                                         sink.write("0123456789", 10);
                                         return true;
                                     });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LocalServer() {
        // The flag must be raised before the join: a /slow handler still sleeping would otherwise
        // hold up the end of the server's thread until its loop ran out.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    // `path` must begin with a slash, as it follows the port directly. It is put in last, so a
    // percent sign in it is not taken for a place marker.
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
    }
    bool ready() const { return port_ > 0; }

  private:
    httplib::Server server_;
    std::thread thread_;
    // Atomic because the destructor sets it on the test's thread while a /slow handler reads it on
    // one of the server's.
    std::atomic<bool> stopping_{false};
    // Stays below zero when no port could be bound, which `ready()` reports and the fixture's
    // SetUp turns into a failure.
    int port_ = -1;
};

// Sends the request and runs the event loop until the reply (or a generous limit).
std::optional<HttpReply> exchange(HttpClient& client, const HttpRequest& request) {
    std::optional<HttpReply> reply;
    QEventLoop loop;
    // Twice the 10000 ms the fixture's client allows, so the client's own timeout reply should
    // come first. If this limit does run out, the result is empty and the callers' ASSERT_TRUE on
    // it fails. The timer is tied to `loop` and goes with it.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    auto done = [&](const HttpReply& r) {
        reply = r;
        loop.quit();
    };
    if (request.method == "POST") {
        client.post(request.url, request.body, request.headers, done);
    } else {
        client.get(request.url, request.headers, done);
    }
    // A `quit()` before `exec()` has no effect, so a reply that came inside the call would
    // otherwise leave the loop running until the 20-second limit.
    if (!reply) loop.exec();
    return reply;
}

HttpRequest get(const QUrl& url, HttpHeaders headers = {}) {
    // The fields go in the order method, address, headers, body. `exchange` sends any method other
    // than "POST" as a GET.
    return {"GET", url, headers, {}};
}

class NetworkHttpClientTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test's body from running, so no test sends requests to
    // port -1.
    void SetUp() override { ASSERT_TRUE(server.ready()); }
    LocalServer server;
    // The limits are 10000 ms for a reply and 1 << 20, or 1048576, bytes for its size. The client
    // is declared after the server and so is destroyed before it.
    NetworkHttpClient client{HttpLimits{10000, 1 << 20}};
};

TEST_F(NetworkHttpClientTest, StatusCodesAndBodiesArriveAsSent) {
    for (int status : {200, 201, 204, 404, 500, 503}) {
        const auto reply =
            exchange(client, get(server.url(QStringLiteral("/status/%1").arg(status))));
        ASSERT_TRUE(reply) << status;
        EXPECT_EQ(reply->status, status);
        EXPECT_EQ(reply->body, status == 204 ? QString() : QStringLiteral("status %1").arg(status));
        // A 404 or 503 is still a completed exchange: the error text stays empty. Failed exchanges
        // are told apart by status 0, as the tests below check.
        EXPECT_TRUE(reply->error.isEmpty()) << reply->error.toStdString();
    }
}

TEST_F(NetworkHttpClientTest, HeadersAreSentAsGivenIncludingTheUserAgent) {
    const auto reply = exchange(
        client, get(server.url("/headers"), {{"user-agent", "Suldane_Damage_Visualizer3.0linux"},
                                             {"x-trace", "星-1"},
                                             {"Authorization", "Bearer abc"}}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body,
              "user-agent=Suldane_Damage_Visualizer3.0linux\nx-trace=星-1\n"
              "authorization=Bearer abc\n");
}

TEST_F(NetworkHttpClientTest, PostBodiesGoInTheCharsetTheContentTypeNames) {
    // Without a content-type the client names text/plain in UTF-8 itself. In ISO-8859-1 "é" is the
    // single byte E9, while "星" has no place there and goes out as "?". The header's name is given
    // in both spellings because its case must not matter.
    const struct {
        HttpHeaders headers;
        const char* expectedType;
        QByteArray expectedBytes;
    } cases[] = {
        {{}, "text/plain; charset=utf-8", "caf\xC3\xA9 \xE6\x98\x9F"},
        {{{"content-type", "application/json; charset=UTF-8"}},
         "application/json; charset=UTF-8",
         "caf\xC3\xA9 \xE6\x98\x9F"},
        {{{"Content-Type", "text/plain; charset=ISO-8859-1"}},
         "text/plain; charset=ISO-8859-1",
         "caf\xE9 ?"},
    };
    for (const auto& c : cases) {
        const auto reply =
            exchange(client, {"POST", server.url("/echo"), c.headers, QStringLiteral("café 星")});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        // The echo comes back without a charset: its bytes are what the server received.
        EXPECT_EQ(reply->bytes, QByteArray(c.expectedType) + "\n" + c.expectedBytes);
    }
}

TEST_F(NetworkHttpClientTest, RepliesAreDecodedByTheirCharset) {
    const struct {
        const char* hex;
        const char* type;
        QString expected;
    } cases[] = {
        {"636166e9", "text/plain; charset=ISO-8859-1", QStringLiteral("café")},
        {"636166c3a9", "application/json; charset=utf-8", QStringLiteral("café")},
        {"636166c3a9", "application/json", QStringLiteral("café")},  // no charset: UTF-8
        {"636166c3a9", "", QStringLiteral("café")},                  // no content-type at all
    };
    for (const auto& c : cases) {
        QUrl url = server.url("/bytes");
        // The type holds spaces, semicolons and equals signs, so it is percent-encoded to reach
        // the server as one query value.
        url.setQuery(QStringLiteral("hex=%1&type=%2")
                         .arg(c.hex, QString::fromLatin1(QUrl::toPercentEncoding(c.type))));
        const auto reply = exchange(client, get(url));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, c.expected) << c.type;
        // The raw bytes stay as received whatever the charset, so that `jsonReplyText` can read
        // them anew.
        EXPECT_EQ(reply->bytes, QByteArray::fromHex(c.hex)) << c.type;
        EXPECT_EQ(jsonReplyText(*reply), QStringLiteral("café")) << c.type;
    }
}

TEST_F(NetworkHttpClientTest, ARequestThatTakesTooLongFailsWithStatusZero) {
    // A client of its own, as the fixture's would wait 10 seconds. The error text must name the
    // limit that was set.
    NetworkHttpClient impatient(HttpLimits{200, 1 << 20});
    const auto reply = exchange(impatient, get(server.url("/slow")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 0);
    EXPECT_TRUE(reply->body.isEmpty());
    EXPECT_TRUE(reply->error.contains("no reply within 200 ms")) << reply->error.toStdString();
}

TEST_F(NetworkHttpClientTest, RepliesOverTheSizeLimitFail) {
    // The size limit is inclusive: 10000 bytes pass and 10001 fail, whether the length is
    // announced or counted. A reply over it fails as a whole, with no part of the body handed on.
    NetworkHttpClient small(HttpLimits{10000, 10000});
    const struct {
        const char* path;
        bool fits;
    } cases[] = {
        {"/sized/10000", true},      {"/sized/10001", false},    // announced length
        {"/chunked/10000", true},    {"/chunked/10001", false},  // counted while reading
        {"/chunked/3000000", false},
    };
    for (const auto& c : cases) {
        const auto reply = exchange(small, get(server.url(c.path)));
        ASSERT_TRUE(reply) << c.path;
        if (c.fits) {
            EXPECT_EQ(reply->status, 200) << c.path << reply->error.toStdString();
            EXPECT_EQ(reply->body.size(), 10000) << c.path;
        } else {
            EXPECT_EQ(reply->status, 0) << c.path;
            EXPECT_TRUE(reply->body.isEmpty()) << c.path;
            EXPECT_TRUE(reply->error.contains("larger than 10000 bytes")) << c.path;
        }
    }
}

TEST_F(NetworkHttpClientTest, BrokenExchangesAndRefusedAddressesGiveStatusZeroAndAReason) {
    QTcpServer probe;  // a port that was free a moment ago and has nobody listening now
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();

    // Qt itself can open file, qrc and data addresses, so status 0 for them shows that the client
    // turns them down. For /truncated the 10 bytes that did arrive must not be handed on as a
    // body.
    const QUrl cases[] = {
        QUrl(QStringLiteral("http://127.0.0.1:%1/api/version").arg(closedPort)),
        server.url("/truncated"),
        QUrl(QStringLiteral("file:///etc/hostname")),
        QUrl(QStringLiteral("qrc:/langs/en.json")),
        QUrl(QStringLiteral("data:text/plain,hello")),
        QUrl(),
    };
    for (const QUrl& url : cases) {
        const auto reply = exchange(client, get(url));
        ASSERT_TRUE(reply) << url.toString().toStdString();
        EXPECT_EQ(reply->status, 0) << url.toString().toStdString();
        EXPECT_TRUE(reply->body.isEmpty());
        EXPECT_FALSE(reply->error.isEmpty());
    }
}

TEST_F(NetworkHttpClientTest, CallbacksComeLaterAndNotAfterTheirContextIsGone) {
    bool returned = false;
    bool calledBeforeReturn = false;
    int calls = 0;
    // An address with an unknown scheme can be refused without any network traffic, the case where
    // a callback from inside the call would be most likely. The callback sees `returned` still
    // false if that happens.
    client.get(QUrl("nope://x"), {}, [&](const HttpReply&) {
        calledBeforeReturn = !returned;
        ++calls;
    });
    returned = true;
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    EXPECT_FALSE(calledBeforeReturn);

    auto* context = new QObject;
    bool contextCallback = false;
    bool witness = false;
    client.get(
        server.url("/status/200"), {}, [&](const HttpReply&) { contextCallback = true; }, context);
    client.get(server.url("/status/200"), {}, [&](const HttpReply&) { witness = true; });
    // Callbacks never run inside `get`, and no event loop has run since, so the context is gone
    // before its reply can be delivered.
    delete context;
    ASSERT_TRUE(waitUntil([&] { return witness; }));
    // The two replies may arrive in either order, so the witness alone does not prove that the
    // other one had its chance.
    QTest::qWait(50);
    EXPECT_FALSE(contextCallback);
}

TEST_F(NetworkHttpClientTest, AnExceptionInACallbackIsLoggedAndTheProgramGoesOn) {
    LogCapture log;
    bool after = false;
    client.get(server.url("/status/500"), {}, [](const HttpReply& r) {
        throw std::runtime_error("Failed to load " + std::to_string(r.status));
    });
    client.get(server.url("/status/200"), {}, [&](const HttpReply&) { after = true; });
    // Both are awaited because the order of the two replies is not fixed. The second request shows
    // that the client still delivers after a callback threw.
    ASSERT_TRUE(waitUntil([&] { return after && log.contains("Failed to load 500"); }));
}

TEST(HttpCharsets, JsonRepliesReadAsUtf8UnlessTheyNameAKnownCharset) {
    const QByteArray utf8 = "{\"t\":\"caf\xC3\xA9 \xE9\x9B\xB7\"}";
    const QByteArray latin1 = "{\"t\":\"caf\xE9\"}";
    const QString chinese = QStringLiteral("{\"t\":\"café 雷\"}");
    const struct {
        QByteArray bytes;
        const char* contentType;
        QString expected;
    } cases[] = {
        {utf8, "application/json", chinese},
        {utf8, "", chinese},
        {utf8, "application/json; charset=windows-1252", chinese},
        {utf8, "application/json; charset=utf-8", chinese},
        {latin1, "application/json; charset=ISO-8859-1", QStringLiteral("{\"t\":\"café\"}")},
    };
    for (const auto& c : cases) {
        // The reply is built as a client would, with the decoded text beside the raw bytes. For
        // windows-1252, a name `decodeHttpBody` does not know, that text has one character per
        // byte, so `jsonReplyText` must go back to the bytes and read them as UTF-8 to get "é" and
        // "雷".
        const HttpReply reply{
            200, decodeHttpBody(c.bytes, c.contentType), {}, c.bytes, c.contentType};
        EXPECT_EQ(jsonReplyText(reply), c.expected) << c.contentType;
    }
    // A reply made in a test without its bytes keeps its text.
    EXPECT_EQ(jsonReplyText(HttpReply{200, chinese, {}}), chinese);
}

TEST(HttpCharsets, BodiesDecodeByTheNamedCharsetAndAsUtf8WithoutOne) {
    const QByteArray utf8 = "caf\xC3\xA9";
    const QByteArray latin1 = "caf\xE9";
    const QByteArray chinese = "\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8";               // 服务器
    const QByteArray japanese = "\xE3\x81\x8A\xE7\x9F\xA5\xE3\x82\x89\xE3\x81\x9B";  // お知らせ
    // An unknown charset name keeps one character per byte: C3 A9 becomes "Ã©" even though it is
    // good UTF-8. An empty name counts as none. The last case shows that a leading byte order
    // mark, EF BB BF, is dropped.
    const struct {
        QByteArray bytes;
        const char* contentType;
        QString expected;
    } cases[] = {
        {utf8, "application/json; charset=utf-8", QStringLiteral("café")},
        {utf8, "application/json;charset=\"UTF-8\"", QStringLiteral("café")},
        {utf8, "text/html; CHARSET=utf8; format=x", QStringLiteral("café")},
        {latin1, "text/plain; charset=iso-8859-1", QStringLiteral("café")},
        {latin1, "text/plain; charset=latin1", QStringLiteral("café")},
        {QByteArray("plain"), "text/plain; charset=us-ascii", QStringLiteral("plain")},
        {utf8, "application/json", QStringLiteral("café")},
        {utf8, "", QStringLiteral("café")},
        {utf8, "text/plain; charset=", QStringLiteral("café")},
        {chinese, "application/json", QStringLiteral("服务器")},
        {japanese, "", QStringLiteral("お知らせ")},
        // Without a charset, bytes that are no UTF-8 are kept one character each.
        {latin1, "application/json", QStringLiteral("café")},
        {QByteArray("\xE6\x9C"), "", QStringLiteral("\u00E6\u009C")},         // cut short
        {utf8, "text/plain; charset=windows-1252", QStringLiteral("cafÃ©")},  // unknown name
        {QByteArray("\xEF\xBB\xBF{}"), "application/json; charset=utf-8", QStringLiteral("{}")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeHttpBody(c.bytes, c.contentType), c.expected) << c.contentType;
    }
}

TEST(FakeHttpClientTest, RecordsRequestsAndAnswersFromCannedReplies) {
    FakeHttpClient fake;
    const QUrl version("http://127.0.0.1:1/api/version");
    // A canned reply belongs to one method and address. The handler covers the rest, and where it
    // returns nothing the fake answers with status 0 and "no canned reply", as for the POST below.
    fake.setReply("GET", version, {200, "{\"data\":{}}", {}});
    fake.setHandler([](const HttpRequest& request) -> std::optional<HttpReply> {
        if (request.url.path().startsWith("/api/uid/")) return HttpReply{404, "gone", {}};
        return std::nullopt;
    });

    QList<HttpReply> replies;
    auto keep = [&](const HttpReply& r) { replies.append(r); };
    fake.get(version, {}, keep);
    fake.get(QUrl("http://127.0.0.1:1/api/uid/800000001/"), {{"user-agent", "ua"}}, keep);
    fake.post(QUrl("http://127.0.0.1:1/api/dbuilds/"), "{}", {}, keep);
    EXPECT_TRUE(replies.isEmpty());  // never inside the call
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 3; }));

    EXPECT_EQ(replies[0].status, 200);
    EXPECT_EQ(replies[0].body, "{\"data\":{}}");
    EXPECT_EQ(replies[1].status, 404);
    EXPECT_EQ(replies[2].status, 0);
    EXPECT_EQ(replies[2].error, "no canned reply");

    ASSERT_EQ(fake.requests().size(), 3);
    EXPECT_EQ(fake.requests()[1].header("User-Agent"), "ua");
    EXPECT_EQ(fake.lastRequest().method, "POST");
    EXPECT_EQ(fake.lastRequest().body, "{}");
    // The fake records the same default content-type that the network client sends for a POST
    // without one.
    EXPECT_EQ(fake.lastRequest().header("content-type"), "text/plain; charset=utf-8");
}

TEST(FakeHttpClientTest, HeldRepliesAreDeliveredInTheOrderTheTestChooses) {
    FakeHttpClient fake;
    fake.holdReplies = true;
    fake.setHandler([](const HttpRequest& r) { return HttpReply{200, r.url.path(), {}}; });
    QStringList order;
    auto* context = new QObject;
    for (const char* path : {"/first", "/second", "/third"}) {
        fake.get(
            QUrl(QStringLiteral("http://h") + path), {},
            [&](const HttpReply& r) { order.append(r.body); },
            QLatin1String(path) == QLatin1String("/third") ? context : nullptr);
    }
    // A reply let through after them arrives only once the held ones would have come.
    fake.holdReplies = false;
    bool witness = false;
    fake.get(QUrl("http://h/witness"), {}, [&](const HttpReply&) { witness = true; });
    // Holding is switched on again before the witness arrives, so whether a reply is held is
    // settled when its request is made, not when it would be delivered.
    fake.holdReplies = true;
    ASSERT_TRUE(waitUntil([&] { return witness; })) << "the reply let through never came";
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(fake.pendingCount(), 3);
    // Positions count from 0 among the replies still held. Taking out 1 leaves /first and /third;
    // the third's context is then deleted, so `deliverAll` adds only /first and still empties the
    // queue.
    EXPECT_EQ(fake.deliver(1).url.path(), "/second");
    delete context;
    fake.deliverAll();
    EXPECT_EQ(order, QStringList({"/second", "/first"}));
    EXPECT_EQ(fake.pendingCount(), 0);
    EXPECT_THROW(fake.deliver(0), std::logic_error);
}

TEST(HttpClientAccess, TheInstalledClientIsTheOneEveryoneGets) {
    auto fake = std::make_shared<FakeHttpClient>();
    auto previous = setHttpClient(fake);
    // The request is recorded within the call itself, so no event loop is needed before the count
    // is checked.
    httpClient().get(QUrl("http://127.0.0.1:1/x"), {}, {});
    EXPECT_EQ(fake->requests().size(), 1);
    // `setHttpClient` hands back the client it replaces. This both checks that and puts the former
    // one back, so that later tests in the process do not get the fake.
    EXPECT_EQ(setHttpClient(previous), fake);
}

}  // namespace
