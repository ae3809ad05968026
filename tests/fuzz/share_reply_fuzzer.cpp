// Feeds arbitrary bytes to the reader of the content server's reply to a shared build, and makes
// the share link of any id it reads. Besides crashes and sanitizer reports it stops on broken
// promises: an id that is not the reply's data.id (a non-empty text as it is, an integer in
// decimal), a refusal without a reason, or a link whose id part leaves the address's query.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/components/footer/footer_model.h"

namespace {

[[noreturn]] void broken(const char* promise, const std::string& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

// data.id as the link uses it, judged on its own.
std::optional<std::string> expectedId(const nlohmann::json& reply) {
    if (!reply.is_object() || !reply.contains("data")) return std::nullopt;
    const nlohmann::json& data = reply["data"];
    if (!data.is_object() || !data.contains("id")) return std::nullopt;
    const nlohmann::json& id = data["id"];
    if (id.is_string() && !id.get<std::string>().empty()) return id.get<std::string>();
    if (id.is_number_unsigned()) return std::to_string(id.get<std::uint64_t>());
    if (id.is_number_integer()) return std::to_string(id.get<std::int64_t>());
    return std::nullopt;
}

bool unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const footer::ShareReply parsed = footer::parseShareReply(body);
    const auto expected = expectedId(nlohmann::json::parse(body, nullptr, false));
    if (parsed.id != expected) broken("an id other than the reply's", std::string(body));
    if (!parsed.id) {
        if (parsed.error.empty()) broken("refused without a reason", std::string(body));
        return 0;
    }
    const std::string prefix = "https://example.invalid/build.html?id=";
    const std::string link = footer::shareLink(prefix, *parsed.id);
    if (link.compare(0, prefix.size(), prefix) != 0) broken("the link lost its prefix", link);
    for (std::size_t i = prefix.size(); i < link.size(); ++i) {
        const char c = link[i];
        if (!unreserved(c) && c != '%') broken("the id steers the address", link);
    }
    return 0;
}
