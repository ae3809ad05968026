// Feeds arbitrary bytes to the version check, as the body of the content server's status-200
// version reply, and to the decimal reading of a version text. Besides crashes and sanitizer
// reports it stops on broken promises: a version taken from anything but the text at
// data.attributes.version, a version that is no decimal number taken as checked, a refusal
// without a reason, a new version that is no number above the
// program's own, or a version number that is not finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/app_version.h"
#include "core/components/home/home_start.h"
#include "core/state/variables.h"

namespace {

[[noreturn]] void broken(const char* promise, const std::string& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

// data.attributes.version when it is a text, judged on its own.
const nlohmann::json* versionText(const nlohmann::json& reply) {
    if (!reply.is_object() || !reply.contains("data")) return nullptr;
    const nlohmann::json& data = reply["data"];
    if (!data.is_object() || !data.contains("attributes")) return nullptr;
    const nlohmann::json& attributes = data["attributes"];
    if (!attributes.is_object() || !attributes.contains("version")) return nullptr;
    const nlohmann::json& version = attributes["version"];
    return version.is_string() ? &version : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    const auto number = home::parseDecimalVersion(body);
    if (number && !std::isfinite(*number))
        broken("a version number is not finite", std::string(body));

    const home::VersionCheck check = home::checkVersion(200, body);
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    const nlohmann::json* expected = versionText(reply);
    const bool decimal =
        expected != nullptr && home::parseDecimalVersion(expected->get<std::string>()).has_value();
    if (check.ok != decimal) broken("a version read from elsewhere", std::string(body));
    if (check.serverVersion != (expected ? expected->get<std::string>() : std::string()))
        broken("the version is not the reply's text", std::string(body));
    if (!check.ok) {
        if (check.problem.empty()) broken("refused without a reason", std::string(body));
        if (check.newVersion) broken("a refused reply gave a new version", std::string(body));
    }
    if (check.newVersion) {
        const auto server = home::parseDecimalVersion(check.serverVersion);
        const auto own = home::parseDecimalVersion(kAppVersion);
        if (!server || !own || !(*server > *own))
            broken("a new version that is not newer", check.serverVersion);
    }

    // Stored as the home page stores it: only a reply that gave a version changes anything.
    Variables vars{};
    vars.serverversion = "before";
    home::applyVersion(check, vars);
    if (!check.ok && vars.serverversion != "before")
        broken("a refused reply was stored", std::string(body));
    if (check.ok && vars.serverversion != check.serverVersion)
        broken("the version was not stored", std::string(body));
    return 0;
}
