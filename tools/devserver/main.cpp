// devserver: the local stand-in for the program's outside services, run by hand for development.
//   devserver --data tests/fixtures/server [--port N] [--token T] [--fail ROUTE=MODE]...
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver.h"

namespace {

constexpr const char* kUsage =
    "usage: devserver --data DIR [--port N] [--token T] [--fail ROUTE=MODE]...\n"
    "  --data DIR         fixture folder (tests/fixtures/server)\n"
    "  --port N           port on 127.0.0.1; 0 or none picks a free one\n"
    "  --token T          bearer token that uploads must carry (default: DIR/upload-token.txt)\n"
    "  --fail ROUTE=MODE  make a route misbehave; MODE is status:CODE, badjson, delay:MS or\n"
    "                     drop, optionally followed by @N for the next N requests only\n"
    "  routes: version notification dbuilds upload videos showcase score counter share media\n"
    "          unknown\n";

// Returns the exit status for a bad command line, 2, so that main can return the call directly;
// failures after parsing exit with 1.
int usageError(const std::string& message) {
    std::cerr << "devserver: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::Config config;
    int port = 0;
    std::vector<std::pair<devserver::Route, devserver::Failure>> failures;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Every option except help takes a value, so this test comes before the option is
        // recognised, and an unknown option in last place is reported as lacking its value.
        if (i + 1 >= argc) return usageError("missing value after " + std::string(arg));
        const std::string value = argv[++i];
        if (arg == "--data") {
            config.dataDir = value;
        } else if (arg == "--port") {
            try {
                std::size_t used = 0;
                port = std::stoi(value, &used);
                // stoi accepts trailing text, reading "80x" as 80 with `used` 2, so the whole
                // length must have been used. The throw joins stoi's own exceptions in the one
                // handler below.
                if (used != value.size() || port < 0 || port > 65535) throw std::out_of_range("");
            } catch (const std::exception&) {
                return usageError("bad port " + value);
            }
        } else if (arg == "--token") {
            config.uploadToken = value;
        } else if (arg == "--fail") {
            const auto eq = value.find('=');
            const auto route = devserver::routeFromName(value.substr(0, eq));
            // Without '=' the value has no failure part; eq + 1 would wrap round to 0 and hand the
            // whole text to parseFailure. "score=status:503@2" splits into "score" and
            // "status:503@2".
            const auto failure = eq == std::string::npos
                                     ? std::nullopt
                                     : devserver::parseFailure(value.substr(eq + 1));
            if (!route || !failure) return usageError("bad --fail " + value);
            failures.emplace_back(*route, *failure);
        } else {
            return usageError("unknown option " + std::string(arg));
        }
    }
    if (config.dataDir.empty()) return usageError("--data is required");

    // The log callback runs on server threads and holds this mutex by reference, so it must be
    // declared outside the try block to outlive the server. The lock keeps each request's line
    // whole.
    std::mutex logMutex;
    config.log = [&logMutex](const devserver::RecordedRequest& r, int status) {
        std::lock_guard lock(logMutex);
        std::cout << r.method << ' ' << r.path << (r.query.empty() ? "" : "?") << r.query << " -> "
                  << (status == 0 ? std::string("dropped") : std::to_string(status)) << std::endl;
    };

    // Block the stop signals before any thread starts so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        devserver::DevServer server(config);
        // Set before start so that the very first request already meets them. When a route is
        // given twice, the later failure replaces the earlier one.
        for (const auto& [route, failure] : failures) server.setFailure(route, failure);
        server.start(port);
        std::cout << "devserver listening on " << server.baseUrl() << std::endl;
        int signal = 0;
        // The main thread sleeps here while the server's own thread answers. Since the signals are
        // blocked, SIGINT or SIGTERM ends the wait instead of killing the process, and stop() gets
        // to run.
        sigwait(&stopSignals, &signal);
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
