// Feeds arbitrary bytes to the notice picker, as the body of the content server's notification
// reply, for each display language. Besides crashes and sanitizer reports it stops on broken
// promises: notices given although the language's two members are not both texts under
// data.attributes, or a headline or text other than those members.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/components/home/home_start.h"
#include "core/state/variables.h"

namespace {

[[noreturn]] void broken(const char* promise, const std::string& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

// The text member `name` of data.attributes, judged on its own.
std::optional<std::string> attributeText(const nlohmann::json& reply, const std::string& name) {
    if (!reply.is_object() || !reply.contains("data")) return std::nullopt;
    const nlohmann::json& data = reply["data"];
    if (!data.is_object() || !data.contains("attributes")) return std::nullopt;
    const nlohmann::json& attributes = data["attributes"];
    if (!attributes.is_object() || !attributes.contains(name)) return std::nullopt;
    const nlohmann::json& member = attributes[name];
    if (!member.is_string()) return std::nullopt;
    return member.get<std::string>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    for (const auto& [language, suffix] : {std::pair{home::NoticeLanguage::chinese, "cn"},
                                           std::pair{home::NoticeLanguage::english, "en"},
                                           std::pair{home::NoticeLanguage::japanese, "jp"}}) {
        const auto notices = home::pickNotices(body, language);
        const auto headline = attributeText(reply, std::string("emergency") + suffix);
        const auto text = attributeText(reply, std::string("history") + suffix);
        if (notices.has_value() != (headline && text)) {
            broken("notices from a reply without both texts", std::string(body));
        }
        if (!notices) continue;
        if (notices->headline != *headline || notices->text != *text) {
            broken("notices other than the reply's", std::string(body));
        }
        Variables vars{};
        home::applyNotices(*notices, vars);
        if (vars.emergencynotice != *headline || vars.historynotice != *text) {
            broken("the notices were not stored", std::string(body));
        }
    }
    return 0;
}
