// The recommended videos as the content server lists them: the two addresses, the reader of one
// video item, and the readers of a list page and of the page count.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace videos {

inline constexpr int kPageSize = 24;

// An item or reply that does not hold what the page needs; what() says what was wrong.
class VideoListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One recommended video.
struct DVideo {
    std::int64_t id = 0;
    std::string title;
    std::string user;            // the author
    std::string videolink;       // address of the video
    std::string videoimagelink;  // address of the cover picture
    std::string buildlink;       // address of the build shown in the video ("dbuildlink")
    std::string description;

    // The video of one item of "data": every key inside its "attributes", "id" a whole number
    // and the others texts; throws VideoListError naming the first key that is missing or of
    // another type.
    static DVideo initItem(const nlohmann::json& item);

    bool operator==(const DVideo&) const = default;
};

// The path and query, after the content server's base address, of the page count and of page
// `page` (1-based, newest update first).
std::string pageCountPath();
std::string pagePath(int page);

// One page as read: its videos in the server's order, and why each unreadable item was left out.
struct VideoPage {
    std::vector<DVideo> videos;
    std::vector<std::string> skipped;
};

// Reads a list reply's "data". An item that is not a video is skipped (and logged) so the others
// still show; a body that is not a JSON object with a "data" list throws VideoListError.
VideoPage readVideoPage(std::string_view body);

// Reads "meta" -> "pagination" -> "pageCount" of a list reply; a count below 1 counts as 1.
// Throws VideoListError when the body is not JSON or the count is missing or not a whole
// number that fits an int.
int readPageCount(std::string_view body);

}  // namespace videos
