#include "devserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "listing.h"
#include "score.h"

namespace devserver {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kLocalHost = "127.0.0.1";
// Stands in the video fixture for the server's own address, which is known only once a port is
// bound.
constexpr std::string_view kBasePlaceholder = "{{base}}";

// The platforms' counter names that the program may hit.
const std::set<std::string, std::less<>> kCounterNames{"androidcounter", "ioscounter",
                                                       "fuchiacounter",  "linuxcounter",
                                                       "macoscounter",   "windowscounter"};

// loadBuilds and upload write exactly these attribute names, so the three places have to change
// together.
const std::vector<std::string> kBuildFields{"character", "buildinfo", "verified",
                                            "official",  "CNtitle",   "CNinfo",
                                            "createdAt", "updatedAt", "publishedAt"};
const std::vector<std::string> kVideoFields{"title",          "user",       "videolink",
                                            "videoimagelink", "dbuildlink", "description",
                                            "createdAt",      "updatedAt",  "publishedAt"};

// Read in both directions by routeName and routeFromName. A Route value without an entry here is
// reported as "unknown" and cannot be reached by its own name.
constexpr std::pair<Route, std::string_view> kRouteNames[] = {
    {Route::Version, "version"},   {Route::Notification, "notification"},
    {Route::BuildList, "dbuilds"}, {Route::BuildUpload, "upload"},
    {Route::Videos, "videos"},     {Route::Showcase, "showcase"},
    {Route::Score, "score"},       {Route::HitCounter, "counter"},
    {Route::SharePage, "share"},   {Route::Media, "media"},
    {Route::Unknown, "unknown"},
};

// The sizes are compared first because std::equal gets no end for b. The casts matter because
// std::tolower is undefined for a negative char.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Binary mode keeps the bytes unchanged, which media images need as much as the JSON texts.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The path serves only to tell the reader of the error which file is broken; the parser's own
// message names just the position.
ordered_json parseJsonFile(const fs::path& path, const std::string& text) {
    try {
        return ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

ordered_json readJsonFile(const fs::path& path) {
    return parseJsonFile(path, readFile(path));
}

// A fixture served as it stands, after checking that it is JSON.
std::string readJsonText(const fs::path& path) {
    std::string text = readFile(path);
    // The parsed value is dropped; the call is here for its exception on broken JSON.
    parseJsonFile(path, text);
    return text;
}

// An injected status outside this list, such as 503, is named "HttpError".
std::string errorName(int status) {
    switch (status) {
        case 400:
            return "ValidationError";
        case 401:
            return "UnauthorizedError";
        case 403:
            return "ForbiddenError";
        case 404:
            return "NotFoundError";
        case 500:
            return "InternalServerError";
        default:
            return "HttpError";
    }
}

// The content server's error body; the other services answer the same shape here, since the
// program reads no member of an error reply.
std::string errorBody(int status, const std::string& message) {
    ordered_json body;
    body["data"] = nullptr;
    // The library turns a list of pairs that start with a text into an object, so this becomes
    // {"status": ..., "name": ...}.
    body["error"] = {{"status", status},
                     {"name", errorName(status)},
                     {"message", message},
                     {"details", ordered_json::object()}};
    return body.dump();
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would match at each position without end.
void replaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Works character by character, so the ampersands it writes are not escaped again. Single quotes
// stay as they are: the result fits element text and double-quoted attributes.
std::string htmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// UTC with milliseconds: 1500 ms after the epoch gives 1970-01-01T00:00:01.500Z. Expects a time
// from 1970 on, as the remainder below must not be negative.
std::string isoTime(std::chrono::system_clock::time_point when) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    // gmtime_r fills the caller's struct, where gmtime would share one static buffer between
    // threads.
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(ms % 1000));
    return std::string(text) + millis;
}

// The comparison is case-sensitive, so "a.PNG" is served as application/octet-stream.
std::string contentTypeOf(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".json") return kJson;
    return "application/octet-stream";
}

// Refuses slashes and a leading dot, so a name such as ".." cannot lead out of the media folder.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
                      c == '_';
           });
}

// Joins each list entry with the record file it names, relative to the data folder, into the same
// shape that upload() stores. One bad entry stops the whole load.
std::vector<ordered_json> loadBuilds(const fs::path& dataDir) {
    const ordered_json list = readJsonFile(dataDir / "dbuilds.json");
    if (!list.is_array()) throw std::runtime_error("dbuilds.json must be an array");
    std::vector<ordered_json> builds;
    std::set<long long> ids;
    for (const auto& entry : list) {
        try {
            const long long id = entry.at("id").get<long long>();
            // insert() reports false for an id already seen. Ids must be unique because sharePage
            // takes the first build that matches.
            if (!ids.insert(id).second) throw std::runtime_error("repeated id");
            const ordered_json record =
                readJsonFile(dataDir / entry.at("record").get<std::string>());
            if (!record.is_object()) throw std::runtime_error("record is no JSON object");
            ordered_json attributes;
            // at() throws on a missing key and get() on a wrong type, so these lines also validate
            // the entry.
            attributes["character"] = entry.at("character").get<std::string>();
            // The record goes in as JSON text inside a string, not as a nested object, just as an
            // uploaded build carries it.
            attributes["buildinfo"] = record.dump();
            attributes["verified"] = entry.at("verified").get<bool>();
            attributes["official"] = entry.at("official").get<bool>();
            for (const char* key : {"CNtitle", "CNinfo"}) {
                // The key must be present even when its value is null, since at() throws without
                // it.
                const auto& value = entry.at(key);
                if (!value.is_null() && !value.is_string()) {
                    throw std::runtime_error(std::string(key) + " must be text or null");
                }
                attributes[key] = value;
            }
            attributes["createdAt"] = entry.at("createdAt").get<std::string>();
            attributes["updatedAt"] = entry.at("updatedAt").get<std::string>();
            // The fixture has no publication time of its own; a build counts as published when
            // created.
            attributes["publishedAt"] = attributes["createdAt"];
            builds.push_back({{"id", id}, {"attributes", std::move(attributes)}});
        } catch (const std::exception& e) {
            // Adds the whole entry to the message, including for the errors thrown inside the try
            // block.
            throw std::runtime_error("dbuilds.json entry " + entry.dump() + ": " + e.what());
        }
    }
    return builds;
}

std::vector<ordered_json> loadVideos(const fs::path& dataDir) {
    const ordered_json list = readJsonFile(dataDir / "videos.json");
    if (!list.is_array()) throw std::runtime_error("videos.json must be an array");
    std::vector<ordered_json> videos;
    for (const auto& item : list) {
        // The order of the tests matters: operator[] on a const object is undefined for a missing
        // key, so contains() has to come first.
        if (!item.is_object() || !item.contains("id") || !item["id"].is_number_integer() ||
            !item.contains("attributes") || !item["attributes"].is_object()) {
            throw std::runtime_error("videos.json item needs an integer id and attributes: " +
                                     item.dump());
        }
        videos.push_back(item);
    }
    return videos;
}

// The key is the file name without its extension: "123.json" answers for uid "123". Subfolders are
// not searched.
std::map<std::string, std::string> loadShowcases(const fs::path& dir) {
    std::map<std::string, std::string> showcases;
    if (!fs::is_directory(dir)) throw std::runtime_error("missing folder " + dir.string());
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        // Served byte for byte: the import reads "skillLevelMap" in the order the reply lists it.
        std::string text = readJsonText(entry.path());
        // readJsonText accepts any JSON value, so a second parse is needed to insist on an object.
        if (!ordered_json::parse(text).is_object()) {
            throw std::runtime_error(entry.path().string() + ": not a JSON object");
        }
        showcases[entry.path().stem().string()] = std::move(text);
    }
    return showcases;
}

// Lets the token file end with a newline without that becoming part of the token.
std::string trimmed(std::string text) {
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isBlank(text.back())) text.pop_back();
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), isBlank));
    return text;
}

}  // namespace

std::string_view routeName(Route route) {
    for (const auto& [r, name] : kRouteNames) {
        if (r == route) return name;
    }
    return "unknown";
}

// Names must match exactly. The text "unknown" is a valid name for Route::Unknown, so nullopt is
// what tells a caller that the name does not exist.
std::optional<Route> routeFromName(std::string_view name) {
    for (const auto& [r, n] : kRouteNames) {
        if (n == name) return r;
    }
    return std::nullopt;
}

// Carries no body; applyFailure builds the error body from the status.
Failure Failure::withStatus(int status) {
    Failure f;
    f.kind = Kind::Status;
    f.status = status;
    return f;
}

// The status stays 200 so that a client gets past its status check and fails on the parsing.
Failure Failure::badJson() {
    Failure f;
    f.kind = Kind::BadJson;
    f.status = 200;
    return f;
}

// Only postpones the reply: once the delay has passed, serve() still runs the real answer.
Failure Failure::slow(std::chrono::milliseconds delay) {
    Failure f;
    f.kind = Kind::Delay;
    f.delay = delay;
    return f;
}

Failure Failure::dropConnection() {
    Failure f;
    f.kind = Kind::Drop;
    return f;
}

// Sends the given body and content type unchanged, for replies that the other kinds cannot
// express.
Failure Failure::reply(int status, std::string body, std::string contentType) {
    Failure f;
    f.kind = Kind::Reply;
    f.status = status;
    f.body = std::move(body);
    f.contentType = std::move(contentType);
    return f;
}

// Returns a changed copy, so it can be chained onto a factory call. A positive count is used up
// request by request, a negative one lasts until cleared, and setFailure treats zero as clearing.
Failure Failure::limitedTo(int count) const {
    Failure f = *this;
    f.times = count;
    return f;
}

// Accepts "status:CODE", "delay:MS", "badjson" and "drop", each with an optional "@COUNT";
// anything else gives nullopt. "status:503@2" answers two requests with 503 and then lets the
// route work again.
std::optional<Failure> parseFailure(std::string_view text) {
    // Counts, status codes and delays are never negative.
    const auto readNumber = [](std::string_view digits) -> std::optional<int> {
        const auto value = readInt(digits);
        if (!value || *value < 0) return std::nullopt;
        return value;
    };
    // A negative count is never used up, so a failure without "@" stays until it is cleared.
    int times = -1;
    if (const auto at = text.find('@'); at != std::string_view::npos) {
        const auto count = readNumber(text.substr(at + 1));
        // Zero is refused because setFailure would read it as a request to clear the failure.
        if (!count || *count == 0) return std::nullopt;
        times = *count;
        // The count is cut off first, so "status:503@2" leaves "status:503" for the split at the
        // colon.
        text = text.substr(0, at);
    }
    const auto colon = text.find(':');
    const std::string_view kind = text.substr(0, colon);
    const std::string_view argument =
        colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    // Tells "drop" from "drop:". The argument is empty in both, but only the first is valid.
    const bool hasArgument = colon != std::string_view::npos;
    std::optional<Failure> failure;
    if (kind == "status" && hasArgument) {
        if (const auto code = readNumber(argument); code && *code >= 100 && *code <= 599) {
            failure = Failure::withStatus(*code);
        }
    } else if (kind == "delay" && hasArgument) {
        if (const auto ms = readNumber(argument)) {
            failure = Failure::slow(std::chrono::milliseconds(*ms));
        }
    } else if (kind == "badjson" && !hasArgument) {
        failure = Failure::badJson();
    } else if (kind == "drop" && !hasArgument) {
        failure = Failure::dropConnection();
    }
    if (failure) failure->times = times;
    return failure;
}

// HTTP header names ignore case. With repeated headers the first one recorded wins.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

// Unlike header names, keys are case-sensitive. The first of several equal keys wins.
std::optional<std::string> RecordedRequest::param(std::string_view key) const {
    for (const auto& [k, value] : params) {
        if (k == key) return value;
    }
    return std::nullopt;
}

// Holds the fixtures, the state that requests change and the running httplib server. The handlers
// capture a pointer to this object, so the server thread has to end before it is destroyed.
struct DevServer::Impl {
    // Throws on the first missing or malformed fixture, so a constructed object has its JSON data
    // complete.
    explicit Impl(Config c) : config(std::move(c)) {
        const fs::path& dir = config.dataDir;
        versionBody = readJsonText(dir / "version.json");
        notificationBody = readJsonText(dir / "notification.json");
        seedBuilds = loadBuilds(dir);
        videos = loadVideos(dir);
        showcases = loadShowcases(dir / "showcase");
        try {
            scoreTable = readScoreTable(readJsonFile(dir / "score.json"));
        } catch (const std::exception& e) {
            throw std::runtime_error((dir / "score.json").string() + ": " + e.what());
        }
        uploadToken = config.uploadToken;
        // The configured token wins over the file. With neither, the token stays empty and
        // upload() refuses every request.
        if (uploadToken.empty() && fs::exists(dir / "upload-token.txt")) {
            uploadToken = trimmed(readFile(dir / "upload-token.txt"));
        }
        // A working copy: uploads change `builds`, while `seedBuilds` stays as resetData needs it.
        builds = seedBuilds;
    }

    // Answers one request of `route`: records it, applies the route's failure if one is set and
    // otherwise runs `answer`.
    httplib::Server::Handler serve(
        Route route,
        std::function<void(const httplib::Request&, httplib::Response&, const RecordedRequest&)>
            answer) {
        return [this, route, answer = std::move(answer)](const httplib::Request& req,
                                                         httplib::Response& res) {
            // Recorded before any failure applies, so requests() also lists those that were
            // dropped or answered with an error.
            const RecordedRequest recorded = record(route, req);
            std::optional<Failure> failure = takeFailure(route);
            if (failure && failure->kind == Failure::Kind::Delay) {
                // A reply cut short by stop() is dropped, as a closing server would.
                if (waitUnlessStopping(failure->delay)) {
                    // The delay has run in full, so the failure is done and the normal answer
                    // follows.
                    failure.reset();
                } else {
                    failure = Failure::dropConnection();
                }
            }
            int status = 0;
            if (failure) {
                status = applyFailure(*failure, res);
            } else {
                try {
                    // A RequestError becomes a reply with its own status. Any other exception, for
                    // example from the JSON library, becomes a 500.
                    answer(req, res, recorded);
                } catch (const RequestError& e) {
                    res.set_content(errorBody(e.status(), e.what()), kJson);
                    res.status = e.status();
                } catch (const std::exception& e) {
                    res.set_content(errorBody(500, e.what()), kJson);
                    res.status = 500;
                }
                status = res.status;
            }
            // Called on httplib's worker threads, possibly several at once, and without `mutex`
            // held, so the callback may call requests(). The status is 0 for a dropped connection.
            if (config.log) config.log(recorded, status);
        };
    }

    RecordedRequest record(Route route, const httplib::Request& req) {
        RecordedRequest r;
        r.route = route;
        r.method = req.method;
        r.path = req.path;
        // Taken from the raw target, so the recorded query is the text as the client sent it:
        // "/api/dbuilds?a=1" gives "a=1".
        if (const auto mark = req.target.find('?'); mark != std::string::npos) {
            r.query = req.target.substr(mark + 1);
        }
        r.params = parseQuery(r.query);
        for (const auto& [key, value] : req.headers) {
            // The server adds these for its handlers; the client never sent them.
            if (key == "REMOTE_ADDR" || key == "REMOTE_PORT" || key == "LOCAL_ADDR" ||
                key == "LOCAL_PORT") {
                continue;
            }
            r.headers.emplace_back(key, value);
        }
        r.body = req.body;
        std::lock_guard lock(mutex);
        // A copy is stored and the original returned, so the handler can read its request without
        // the lock, even if clearRequests() runs meanwhile.
        recorded.push_back(r);
        return r;
    }

    // Lookup and countdown share one lock, so two requests at the same time cannot both use up the
    // last count.
    std::optional<Failure> takeFailure(Route route) {
        std::lock_guard lock(mutex);
        const auto it = failures.find(route);
        if (it == failures.end()) return std::nullopt;
        // Copied before the erase below, which destroys the stored failure.
        Failure failure = it->second;
        // With times 2, the first request leaves 1 and the second reaches 0 and removes the entry.
        // Negative counts skip the countdown.
        if (it->second.times > 0 && --it->second.times == 0) failures.erase(it);
        return failure;
    }

    // Waits `delay`; false when the server stopped meanwhile.
    bool waitUnlessStopping(std::chrono::milliseconds delay) {
        std::unique_lock lock(waitMutex);
        // wait_for returns the value of `stopping` when it ends, hence the negation. The predicate
        // also covers spurious wake-ups and a stop that came before the wait.
        return !waitCv.wait_for(lock, delay, [this] { return stopping; });
    }

    // Fills the reply and returns the status for the log. Drop and Delay leave the switch for the
    // broken-off reply at the end; serve() has already turned a delay into a normal answer or a
    // drop.
    static int applyFailure(const Failure& failure, httplib::Response& res) {
        switch (failure.kind) {
            case Failure::Kind::Status:
                res.set_content(errorBody(failure.status, "Injected failure"), kJson);
                res.status = failure.status;
                return failure.status;
            case Failure::Kind::BadJson:
                // Ends in the middle of a string, so no JSON parser can accept it.
                res.set_content(R"({"data": {"attributes": {"version": "3.)", kJson);
                res.status = 200;
                return 200;
            case Failure::Kind::Reply:
                res.set_content(failure.body, failure.contentType);
                res.status = failure.status;
                return failure.status;
            case Failure::Kind::Drop:
            case Failure::Kind::Delay:
                break;
        }
        // The length promises a body that the provider refuses to give, so the server closes
        // the connection right after the headers.
        res.status = 200;
        res.set_content_provider(
            64, kJson, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        // No complete reply reaches the client, so the log gets 0 instead of a status.
        return 0;
    }

    // Sets the status explicitly because serve() reads res.status for the log as soon as the
    // answer returns.
    void json(httplib::Response& res, const std::string& body) {
        res.set_content(body, kJson);
        res.status = 200;
    }

    // httplib tries patterns in the order of registration and matches them against the whole path.
    // Runs at each start(), since each start makes a new httplib::Server.
    void registerRoutes(httplib::Server& server) {
        server.Get("/api/version", serve(Route::Version, [this](auto&, auto& res, auto&) {
                       json(res, versionBody);
                   }));
        server.Get("/api/notificaiton", serve(Route::Notification, [this](auto&, auto& res, auto&) {
                       json(res, notificationBody);
                   }));
        server.Get("/api/dbuilds",
                   serve(Route::BuildList, [this](auto&, auto& res, const RecordedRequest& r) {
                       // Parsed before locking; only the work on `builds` needs the mutex.
                       const ListQuery query = parseListQuery(r.params);
                       std::lock_guard lock(mutex);
                       json(res, listPage(builds, kBuildFields, query).dump());
                   }));
        // The trailing slash counts: a POST to "/api/dbuilds" falls through to the unknown route
        // and gets a 404.
        server.Post("/api/dbuilds/",
                    serve(Route::BuildUpload,
                          [this](auto&, auto& res, const RecordedRequest& r) { upload(r, res); }));
        server.Get("/api/d-videos",
                   serve(Route::Videos, [this](auto&, auto& res, const RecordedRequest& r) {
                       std::string body =
                           listPage(videos, kVideoFields, parseListQuery(r.params)).dump();
                       // Replacing inside the finished JSON text works because the address holds
                       // no character that JSON would escape. `videos` never changes after
                       // loading, so no lock is taken.
                       replaceAll(body, kBasePlaceholder, baseUrl());
                       json(res, body);
                   }));
        // The star also lets an empty uid through, so "/api/uid//" gets the showcase checks and
        // their error, not the general 404.
        server.Get(R"(/api/uid/([^/]*)/)",
                   serve(Route::Showcase, [this](auto& req, auto& res, const RecordedRequest& r) {
                       showcase(req.matches[1], r, res);
                   }));
        server.Get("/", serve(Route::Score, [this](auto&, auto& res, const RecordedRequest& r) {
                       json(res, gradeArtifacts(scoreTable, r.params).dump());
                   }));
        server.Get(R"(/hit/([^/]+)/([^/]+))",
                   serve(Route::HitCounter, [this](auto& req, auto& res, auto&) {
                       hit(req.matches[1], req.matches[2], res);
                   }));
        server.Get("/build.html",
                   serve(Route::SharePage, [this](auto&, auto& res, const RecordedRequest& r) {
                       sharePage(r, res);
                   }));
        server.Get(R"(/media/([^/]+))", serve(Route::Media, [this](auto& req, auto& res, auto&) {
                       media(req.matches[1], res);
                   }));
        // Going through serve() means that unmatched requests are recorded too and can be given a
        // failure.
        const auto unknown = [](auto&, auto&, auto&) { throw RequestError(404, "Not Found"); };
        // The catch-all patterns have to stay last, or they would take the requests of the routes
        // above.
        server.Get(".*", serve(Route::Unknown, unknown));
        server.Post(".*", serve(Route::Unknown, unknown));
        server.Put(".*", serve(Route::Unknown, unknown));
        server.Patch(".*", serve(Route::Unknown, unknown));
        server.Delete(".*", serve(Route::Unknown, unknown));
    }

    // Checks credentials, content type and body in that order, all before the lock, so a refused
    // upload changes nothing.
    void upload(const RecordedRequest& r, httplib::Response& res) {
        const auto authorization = r.header("Authorization");
        // The test for an empty token is needed: without it, a bare "Bearer " header would match
        // when no token is set.
        if (uploadToken.empty() || !authorization || *authorization != "Bearer " + uploadToken) {
            throw RequestError(401, "Missing or invalid credentials");
        }
        const std::string contentType = r.header("Content-Type").value_or("");
        // "application/json" has 16 characters, so parameters behind it, as in "application/json;
        // charset=utf-8", are ignored.
        if (!equalsIgnoringCase(contentType.substr(0, 16), "application/json")) {
            throw RequestError(
                400, "Content-Type must be application/json, got \"" + contentType + "\"");
        }
        // The false makes parse() return a discarded value instead of throwing, so a broken body
        // gets a 400 and not the 500 for unexpected exceptions.
        const ordered_json body = ordered_json::parse(r.body, nullptr, false);
        if (body.is_discarded()) throw RequestError(400, "The body is no JSON");
        // On anything but an object, find() returns end(), so calling it before the type check is
        // allowed.
        const auto data = body.find("data");
        if (!body.is_object() || data == body.end() || !data->is_object()) {
            throw RequestError(400, "The body must be {\"data\": {...}}");
        }
        const auto character = data->find("character");
        if (character == data->end() || !character->is_string() ||
            character->get<std::string>().empty()) {
            throw RequestError(400, "data.character must be a non-empty text");
        }
        const auto buildinfo = data->find("buildinfo");
        if (buildinfo == data->end() || !buildinfo->is_string()) {
            throw RequestError(400, "data.buildinfo must be a text");
        }
        // `buildinfo` is JSON inside a JSON string and needs a parse of its own. A discarded value
        // is no object either, so one test covers broken text and texts such as "[1]". The result
        // is only checked; the client's text is stored unchanged.
        const ordered_json record =
            ordered_json::parse(buildinfo->get<std::string>(), nullptr, false);
        if (!record.is_object()) {
            throw RequestError(400, "data.buildinfo must be the JSON text of a build record");
        }

        std::lock_guard lock(mutex);
        // One above the highest id: 3 and 7 give 8, and an empty list gives 1. The lock is held
        // from here to the push_back, so two uploads cannot get the same id.
        long long id = 0;
        for (const auto& build : builds) id = std::max(id, build["id"].get<long long>());
        ++id;
        // Strictly later than every earlier upload, so "newest first" is never a tie.
        // Compared at the millisecond precision the stamp is written with.
        auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
        // If the last upload was stamped .500 and this one also falls on .500, it becomes .501.
        // The same step covers a system clock that was set back.
        if (now <= lastUpload) now = lastUpload + std::chrono::milliseconds(1);
        lastUpload = now;
        const std::string stamp = isoTime(now);
        ordered_json attributes;
        attributes["character"] = *character;
        attributes["buildinfo"] = *buildinfo;
        attributes["verified"] = false;
        attributes["official"] = false;
        attributes["CNtitle"] = nullptr;
        attributes["CNinfo"] = nullptr;
        attributes["createdAt"] = stamp;
        attributes["updatedAt"] = stamp;
        attributes["publishedAt"] = stamp;
        ordered_json item = {{"id", id}, {"attributes", attributes}};
        builds.push_back(item);
        ordered_json reply;
        // The list above got a copy, so the item itself can be moved into the reply.
        reply["data"] = std::move(item);
        reply["meta"] = ordered_json::object();
        json(res, reply.dump());
    }

    // The user agent is checked before the uid, so a wrong agent gets a 403 even for a uid that
    // does not exist.
    void showcase(const std::string& uid, const RecordedRequest& r, httplib::Response& res) {
        const std::string agent = r.header("User-Agent").value_or("");
        if (agent.empty()) throw RequestError(403, "A user-agent header is required");
        const std::string& prefix = config.showcaseUserAgentPrefix;
        // An agent shorter than the prefix does not match. An empty prefix accepts any agent that
        // is not empty.
        if (agent.compare(0, prefix.size(), prefix) != 0) {
            throw RequestError(403, "Unexpected user-agent \"" + agent + "\"");
        }
        const auto it = showcases.find(uid);
        if (it == showcases.end()) throw RequestError(404, "No showcase for uid \"" + uid + "\"");
        json(res, it->second);
    }

    void hit(const std::string& space, const std::string& counter, httplib::Response& res) {
        // An empty configured namespace accepts every namespace.
        if (!config.counterNamespace.empty() && space != config.counterNamespace) {
            throw RequestError(404, "Unknown namespace \"" + space + "\"");
        }
        if (!kCounterNames.count(counter)) {
            throw RequestError(404, "Unknown counter \"" + counter + "\"");
        }
        long long value = 0;
        {
            std::lock_guard lock(mutex);
            // operator[] starts a new counter at 0, so the first hit returns 1. The route's
            // pattern keeps slashes out of both parts, so the joined key is unambiguous.
            value = ++hits[space + "/" + counter];
        }
        json(res, ordered_json{{"namespace", space}, {"key", counter}, {"value", value}}.dump());
    }

    void sharePage(const RecordedRequest& r, httplib::Response& res) {
        const std::string id = r.param("id").value_or("");
        // Held until the page is built, since `attributes` refers into `builds` and an upload
        // could move its elements.
        std::lock_guard lock(mutex);
        // Compares texts: id 12 dumps as "12", so "012" matches nothing and the parameter needs no
        // number parsing. A missing id becomes "", which no id equals.
        const auto it = std::find_if(builds.begin(), builds.end(),
                                     [&](const ordered_json& b) { return b["id"].dump() == id; });
        if (it == builds.end()) throw RequestError(404, "No shared build \"" + id + "\"");
        const auto& attributes = (*it)["attributes"];
        // Character and buildinfo may come from an upload, so they are escaped before they enter
        // the page.
        const std::string page =
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Shared "
            "build #" +
            htmlEscape(id) + "</title></head>\n<body>\n<h1>Shared build #" + htmlEscape(id) +
            "</h1>\n<p>Character: " + htmlEscape(attributes["character"].get<std::string>()) +
            "</p>\n<pre>" + htmlEscape(attributes["buildinfo"].get<std::string>()) +
            "</pre>\n</body>\n</html>\n";
        res.set_content(page, "text/html; charset=utf-8");
        res.status = 200;
    }

    void media(const std::string& name, httplib::Response& res) {
        const fs::path file = config.dataDir / "media" / name;
        // The name is checked before the file system is touched. The file is read anew for each
        // request, so a changed image shows up without a restart, unlike the JSON fixtures.
        if (!isPlainFileName(name) || !fs::is_regular_file(file)) {
            throw RequestError(404, "No media file \"" + name + "\"");
        }
        res.set_content(readFile(file), contentTypeOf(file));
        res.status = 200;
    }

    std::string baseUrl() const {
        return "http://" + std::string(kLocalHost) + ":" + std::to_string(port);
    }

    // From here to `uploadToken`, the members are filled by the constructor and afterwards only
    // read, which is why handlers use them without a lock.
    Config config;
    std::string versionBody;
    std::string notificationBody;
    std::vector<ordered_json> seedBuilds;
    std::vector<ordered_json> videos;
    std::map<std::string, std::string> showcases;
    ScoreTable scoreTable;
    std::string uploadToken;

    // Guards everything below that handlers change.
    mutable std::mutex mutex;
    std::vector<ordered_json> builds;
    std::map<std::string, long long> hits;
    std::chrono::sys_time<std::chrono::milliseconds> lastUpload{};
    // At most one failure per route; setting another replaces it.
    std::map<Route, Failure> failures;
    // Grows with each request until clearRequests().
    std::vector<RecordedRequest> recorded;

    // Guards only `stopping`. Delayed requests wait on `waitCv`, apart from the data mutex, so
    // other requests go on meanwhile.
    std::mutex waitMutex;
    std::condition_variable waitCv;
    bool stopping = false;

    // Makes start() and stop() exclude each other. stop() holds it while it joins the server
    // thread, so nothing that runs in a handler, config.log included, may call start(), stop() or
    // running().
    std::mutex lifecycle;
    // Set exactly while the server runs; running() relies on this.
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // Atomic because handlers and callers read it without a lock. It is 0 before the first start
    // and keeps its last value after stop().
    std::atomic<int> port{0};
};

DevServer::DevServer(Config config) : impl_(std::make_unique<Impl>(std::move(config))) {}

// Required even if the caller forgot to stop: destroying a thread that is still joinable
// terminates the program.
DevServer::~DevServer() {
    stop();
}

// Port 0 lets the system choose; the return value is the port really bound. The server stays in a
// local variable until it runs, so a failed bind leaves the object stopped and start() can be
// tried again.
int DevServer::start(int port) {
    std::lock_guard lifecycle(impl_->lifecycle);
    if (impl_->server) throw std::runtime_error("the server already runs");
    auto server = std::make_unique<httplib::Server>();
    // httplib's default also sets SO_REUSEPORT, which would let a second server share a port
    // that is in use instead of failing to bind.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    impl_->registerRoutes(*server);
    int bound = port;
    if (port == 0) {
        bound = server->bind_to_any_port(kLocalHost);
    } else if (!server->bind_to_port(kLocalHost, port)) {
        bound = -1;
    }
    if (bound <= 0) {
        throw std::runtime_error("cannot bind " + std::string(kLocalHost) + ":" +
                                 std::to_string(port));
    }
    {
        std::lock_guard lock(impl_->waitMutex);
        // Still true after an earlier stop(); left so, each delay on the restarted server would
        // end as a dropped connection.
        impl_->stopping = false;
    }
    // Set before the thread starts, because a video reply puts the port into its links.
    impl_->port = bound;
    // Shared with the thread, which writes the flag after start() has returned and its local
    // variables are gone.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // Stays valid when the unique_ptr is moved below, since the server object itself does not
    // move. stop() joins the thread before destroying it.
    httplib::Server* raw = server.get();
    impl_->thread = std::thread([raw, finished] {
        raw->listen_after_bind();
        *finished = true;
    });
    // httplib ignores stop() until its accept loop runs, so wait for it here rather than let a
    // quick stop() hang.
    while (!raw->is_running() && !*finished) {
        // `finished` ends the wait as well, for an accept loop that returned before it was ever
        // seen running.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    impl_->server = std::move(server);
    return bound;
}

// Does nothing when the server is not running, so calling it twice is allowed. Delayed requests
// are woken first, since httplib's listen call returns only when its workers are done and join()
// would otherwise wait out the delays.
void DevServer::stop() {
    std::lock_guard lifecycle(impl_->lifecycle);
    if (!impl_->server) return;
    {
        std::lock_guard lock(impl_->waitMutex);
        // Changed under the mutex, so a request cannot miss it between testing the flag and going
        // to sleep.
        impl_->stopping = true;
    }
    impl_->waitCv.notify_all();
    impl_->server->stop();
    impl_->thread.join();
    // Only after the join, because the thread uses the server through a raw pointer.
    impl_->server.reset();
}

// Waits while a start() or stop() is in progress, as both hold this lock.
bool DevServer::running() const {
    std::lock_guard lifecycle(impl_->lifecycle);
    return impl_->server != nullptr;
}

int DevServer::port() const {
    return impl_->port;
}

std::string DevServer::baseUrl() const {
    return impl_->baseUrl();
}

void DevServer::setFailure(Route route, Failure failure) {
    std::lock_guard lock(impl_->mutex);
    // A count of zero means no failure at all, so it removes what was set before.
    if (failure.times == 0) {
        impl_->failures.erase(route);
    } else {
        impl_->failures[route] = std::move(failure);
    }
}

void DevServer::clearFailure(Route route) {
    std::lock_guard lock(impl_->mutex);
    impl_->failures.erase(route);
}

void DevServer::clearFailures() {
    std::lock_guard lock(impl_->mutex);
    impl_->failures.clear();
}

// Returns a copy, so the caller can look through it while new requests arrive.
std::vector<RecordedRequest> DevServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded;
}

// Keeps the order in which the requests were recorded.
std::vector<RecordedRequest> DevServer::requests(Route route) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> chosen;
    for (const auto& r : impl_->recorded) {
        if (r.route == route) chosen.push_back(r);
    }
    return chosen;
}

void DevServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->recorded.clear();
}

// Restores builds and counters only; failures and recorded requests stay. Ids start over: if the
// fixtures end at 7, the next upload gets 8 again. `lastUpload` is kept, so stamps still increase.
void DevServer::resetData() {
    std::lock_guard lock(impl_->mutex);
    impl_->builds = impl_->seedBuilds;
    impl_->hits.clear();
}

// Binds a port but never listens on it, so connections are refused, while holding the socket keeps
// other programs from taking the port until the destructor closes it.
ClosedPort::ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("cannot open a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Zero asks the system for a free port; getsockname below finds out which one it chose.
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname runs only if the bind succeeded. Either failure has to close the socket here,
    // because the destructor does not run for an object whose constructor throws.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd_);
        throw std::runtime_error("cannot bind a port on 127.0.0.1");
    }
    // The socket address holds the port in network byte order.
    port_ = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort() {
    ::close(fd_);
}

}  // namespace devserver
