/*
 * Builds the two request paths for the video list and turns the replies into `DVideo`s and a page
 * count. Both readers pass the body through parseObject and then walk down with member() and the
 * typed helpers, which report a bad value by throwing VideoListError. readVideoPage catches that
 * error per item, so a bad item costs only its own entry, while an error in the surrounding reply
 * reaches the caller. No state is kept between calls.
 */
#include "core/components/community/video_list.h"

#include <limits>
#include <optional>

#include "core/logging.h"
#include "core/util/json_depth.h"

namespace videos {

namespace {

using nlohmann::json;

json parseObject(std::string_view body) {
    // This runs on the raw text, before any tree exists, because dump() later recurses through the
    // nesting and could exhaust the stack.
    if (util::nestedDeeperThan(body)) throw VideoListError("the reply is nested too deeply");
    // The false turns parse exceptions off: malformed text comes back as a discarded value, which
    // the next check turns into a VideoListError.
    json reply = json::parse(body, nullptr, false);
    if (reply.is_discarded()) throw VideoListError("the reply is not JSON");
    if (!reply.is_object()) throw VideoListError("the reply is not a JSON object");
    return reply;
}

const json& member(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw VideoListError(std::string("\"") + key + "\" is missing");
    return *it;
}

std::string text(const json& attributes, const char* key) {
    const json& value = member(attributes, key);
    if (!value.is_string()) throw VideoListError(std::string("\"") + key + "\" is not a text");
    return value.get<std::string>();
}

// A JSON whole number that fits `T`; nothing for fractions, texts and numbers out of range.
template <class T>
std::optional<T> wholeNumber(const json& value) {
    // The unsigned test comes first because is_number_integer() is also true for unsigned values.
    // Read as a std::int64_t, 9223372036854775808 would turn negative and pass the range check;
    // here it exceeds the maximum and gives nothing. The parser stores 2.0 as a float, so it falls
    // through both branches.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<T>::max())) return std::nullopt;
        return T(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::int64_t(std::numeric_limits<T>::min()) ||
            number > std::int64_t(std::numeric_limits<T>::max())) {
            return std::nullopt;
        }
        return T(number);
    }
    return std::nullopt;
}

}  // namespace

DVideo DVideo::initItem(const json& item) {
    if (!item.is_object()) throw VideoListError("the item is not an object");
    const json& attributes = member(item, "attributes");
    if (!attributes.is_object()) throw VideoListError("\"attributes\" is not an object");
    DVideo video;
    const auto id = wholeNumber<std::int64_t>(member(attributes, "id"));
    if (!id) throw VideoListError("\"id\" is not a whole number");
    video.id = *id;
    video.title = text(attributes, "title");
    video.user = text(attributes, "user");
    video.videolink = text(attributes, "videolink");
    video.videoimagelink = text(attributes, "videoimagelink");
    video.buildlink = text(attributes, "dbuildlink");
    video.description = text(attributes, "description");
    return video;
}

std::string pageCountPath() {
    // Uses the same page size as pagePath, since the count only fits pages of that size: 50 videos
    // make 3 pages at 24 each.
    return "/api/d-videos?populate=*&pagination[pageSize]=" + std::to_string(kPageSize);
}

std::string pagePath(int page) {
    return "/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=" +
           std::to_string(page) + "&pagination[pageSize]=" + std::to_string(kPageSize);
}

VideoPage readVideoPage(std::string_view body) {
    logging::logger().debug("videos: " + logging::quoted(body));
    const json reply = parseObject(body);
    const json& data = member(reply, "data");
    if (!data.is_array()) throw VideoListError("\"data\" is not a list");
    VideoPage page;
    page.videos.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const json& item = data[i];
        logging::logger().info(
            "video item: " +
            logging::quoted(item.dump(-1, ' ', false, json::error_handler_t::replace)));
        try {
            // initItem finishes or throws before push_back runs, so a failed item leaves no
            // partial video behind and the rest keep their order.
            page.videos.push_back(DVideo::initItem(item));
        } catch (const VideoListError& error) {
            std::string why = "item " + std::to_string(i + 1) + ": " + error.what();
            logging::logger().error("video skipped, " + why);
            page.skipped.push_back(std::move(why));
        }
    }
    return page;
}

int readPageCount(std::string_view body) {
    const json reply = parseObject(body);
    const json& meta = member(reply, "meta");
    if (!meta.is_object()) throw VideoListError("\"meta\" is not an object");
    const json& pagination = member(meta, "pagination");
    if (!pagination.is_object()) throw VideoListError("\"pagination\" is not an object");
    const json& value = member(pagination, "pageCount");
    logging::logger().info("video pages: " + value.dump());
    const auto count = wholeNumber<int>(value);
    if (!count) throw VideoListError("\"pageCount\" is not a whole number");
    // No pages still shows one (empty) page, so the pager never reads "1/0".
    return std::max(1, *count);
}

}  // namespace videos
