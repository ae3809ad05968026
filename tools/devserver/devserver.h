// A local stand-in for every outside service the program calls — the maker's content server and
// website, the player-showcase service, the artifact-score service and the usage hit counter —
// answering on 127.0.0.1 only, from fixture files, with failures that tests switch on per route.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

// The services' endpoints as this server tells them apart.
enum class Route {
    Version,       // GET /api/version
    Notification,  // GET /api/notificaiton (sic: the content server's real path)
    BuildList,     // GET /api/dbuilds
    BuildUpload,   // POST /api/dbuilds/
    Videos,        // GET /api/d-videos
    Showcase,      // GET /api/uid/<uid>/
    Score,         // GET /?cid=...: the artifact-score service
    HitCounter,    // GET /hit/<namespace>/<counter>
    SharePage,     // GET /build.html?id=<id>: the website's share link
    Media,         // GET /media/<file>: cover images and pages the fixtures link to
    Unknown,       // anything else; answered 404
};

// The short name of a route ("version", "dbuilds", ...), as the command line takes it.
std::string_view routeName(Route route);
// The route of a short name, or nothing when no route has it.
std::optional<Route> routeFromName(std::string_view name);

// A canned misbehaviour of one route. A refused connection is not one of them: stop the server
// (or use ClosedPort) so that nothing listens.
struct Failure {
    enum class Kind {
        Status,   // answer `status` with an error body instead of the normal reply
        BadJson,  // answer 200 with a body that is not JSON
        Delay,    // wait `delay`, then answer normally
        Drop,     // send the headers, then close the connection before the body
        Reply,    // answer `status` with `body` and `contentType` verbatim
    };

    Kind kind = Kind::Status;
    int status = 500;
    std::chrono::milliseconds delay{0};
    std::string body;
    std::string contentType;
    // How many requests the failure still applies to; -1 for every one.
    int times = -1;

    static Failure withStatus(int status);
    static Failure badJson();
    static Failure slow(std::chrono::milliseconds delay);
    static Failure dropConnection();
    static Failure reply(int status, std::string body,
                         std::string contentType = "application/json; charset=utf-8");
    // The same failure, for the next `count` requests of its route only.
    Failure limitedTo(int count) const;
};

// Reads the command-line form of a failure: "status:503", "badjson", "delay:2000" (milliseconds),
// "drop", each optionally followed by "@N" to apply to the next N requests only; nothing when
// the text is none of these.
std::optional<Failure> parseFailure(std::string_view text);

// One request as it arrived, for assertions.
struct RecordedRequest {
    Route route = Route::Unknown;
    std::string method;
    std::string path;   // decoded, without the query
    std::string query;  // the raw query text after '?', exactly as sent ("" when none)
    std::vector<std::pair<std::string, std::string>> params;   // decoded query, in sent order
    std::vector<std::pair<std::string, std::string>> headers;  // as received, sorted by name
    std::string body;

    // The first value of a header, compared case-insensitively; nothing when absent.
    std::optional<std::string> header(std::string_view name) const;
    // The first value of a query key; nothing when absent.
    std::optional<std::string> param(std::string_view key) const;
};

struct Config {
    // Fixture folder: version.json, notification.json, dbuilds.json with records/, videos.json,
    // showcase/<uid>.json, score.json, media/ and optionally upload-token.txt.
    std::filesystem::path dataDir;
    // Bearer token that uploads must carry; empty takes dataDir/upload-token.txt, and when that
    // is missing too every upload is refused with 401.
    std::string uploadToken;
    // The showcase service refuses requests whose "user-agent" does not start with this text
    // (and always those without the header); empty accepts any non-empty user agent.
    std::string showcaseUserAgentPrefix = "Suldane_Damage_Visualizer";
    // The hit counter answers only this namespace; empty accepts any.
    std::string counterNamespace{};
    // Called once per request after it was answered, with the status sent (0 for a dropped
    // connection); runs on a server thread.
    std::function<void(const RecordedRequest&, int status)> log{};
};

class DevServer {
  public:
    // Loads every fixture of config.dataDir; throws std::runtime_error naming the file that is
    // missing or malformed.
    explicit DevServer(Config config);
    // Stops the server if it runs.
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Listens on 127.0.0.1 at `port` (0: a free one) on a thread of its own and returns the bound
    // port; connections are accepted as soon as it returns. Throws std::runtime_error when the
    // port cannot be bound or the server already runs. A stopped server may start again.
    int start(int port = 0);
    // Closes the port so that connections are refused, cutting short any delayed replies, and
    // waits for the server thread. Recorded requests, uploads and failures are kept.
    void stop();
    bool running() const;
    // The port of the last start (0 before any).
    int port() const;
    // "http://127.0.0.1:<port>", the base address of every service this server stands in for.
    std::string baseUrl() const;

    // Makes `route` misbehave as `failure` says, replacing its previous failure.
    void setFailure(Route route, Failure failure);
    void clearFailure(Route route);
    void clearFailures();

    // Every request so far, in arrival order.
    std::vector<RecordedRequest> requests() const;
    // The requests of one route, in arrival order.
    std::vector<RecordedRequest> requests(Route route) const;
    void clearRequests();

    // Forgets uploaded builds and counter hits, back to the fixtures.
    void resetData();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 that is bound but never listens, so that every connection to it is
// refused and no other program can take it while this object lives.
class ClosedPort {
  public:
    // Throws std::runtime_error when no port can be bound.
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace devserver
