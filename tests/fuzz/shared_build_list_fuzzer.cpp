// Feeds arbitrary bytes to the reader of the content server's shared-build list replies. Besides
// crashes and sanitizer reports it stops on broken promises: a page count below 1, a build whose
// record text is no JSON object, or an item that was neither read nor reported as skipped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/components/community/shared_builds.h"

namespace {

[[noreturn]] void broken(const char* promise, const std::string& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    community::BuildListPage page;
    try {
        page = community::readBuildListReply(200, body);
    } catch (const community::CommunityFormatError&) {
        return 0;
    }
    if (page.pageCount < 1) broken("page count below 1", std::string(body));
    const auto reply = nlohmann::json::parse(body);
    if (page.builds.size() + page.skipped.size() != reply.at("data").size()) {
        broken("an item was lost", std::string(body));
    }
    for (const community::DBuild& build : page.builds) {
        const auto record = nlohmann::json::parse(build.buildinfo, nullptr, false);
        if (!record.is_object()) broken("a build without a record object", build.buildinfo);
        (void)community::showsCard(build.character, build.artifactAselect, build.artifactBselect);
    }
    return 0;
}
