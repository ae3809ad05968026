// Feeds arbitrary bytes to the recommended videos' readers, as a content server's reply body.
// Besides crashes and sanitizer reports it stops on broken promises: a reply read as a page must
// account for every item of its "data" (shown or skipped), each video shown must hold exactly the
// texts of its item, and a page count is never below 1.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/components/community/video_list.h"
#include "core/logging.h"

namespace {

[[noreturn]] void broken(const char* promise, const std::string& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::logger().setOutput([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        const videos::VideoPage page = videos::readVideoPage(body);
        const nlohmann::json reply = nlohmann::json::parse(body);
        const nlohmann::json& items = reply.at("data");
        if (page.videos.size() + page.skipped.size() != items.size()) {
            broken("an item was neither shown nor skipped", std::string(body));
        }
        for (const videos::DVideo& video : page.videos) {
            bool found = false;
            for (const nlohmann::json& item : items) {
                if (!item.is_object() || !item.contains("attributes")) continue;
                const nlohmann::json& a = item["attributes"];
                if (a.is_object() && a.value("title", nlohmann::json()) == video.title &&
                    a.value("dbuildlink", nlohmann::json()) == video.buildlink &&
                    a.value("videoimagelink", nlohmann::json()) == video.videoimagelink) {
                    found = true;
                    break;
                }
            }
            if (!found) broken("a video does not come from an item", std::string(body));
        }
    } catch (const videos::VideoListError&) {
    }
    try {
        if (videos::readPageCount(body) < 1) broken("a page count below 1", std::string(body));
    } catch (const videos::VideoListError&) {
    }
    return 0;
}
