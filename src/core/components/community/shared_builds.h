// The builds that players shared through the content server: the addresses of the two lists,
// the reading of a list reply into `DBuild`s, and the rule that decides which builds get a card.
// Replies come from outside, so every reader checks types strictly and reports what it refused
// instead of guessing.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace community {

// The character filter value that lets every build through.
inline constexpr char kAllCharacters[] = "ALL";
// Builds per page of either list.
inline constexpr int kBuildsPerPage = 24;

// A value from outside that a reader cannot use; the message names the member.
class CommunityFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The filter's values in the order offered: "ALL", then every character of the character table
// in table order (the custom character "diy" last).
std::vector<std::string> filterItems();

enum class BuildList {
    everybody,  // every shared build
    verified,   // the builds the maker verified
};

// The path and query of one page of a list, to append to the content server's address: newest
// first, kBuildsPerPage a page, the filter as the character unless it is "ALL". The filter is
// percent-encoded, so no value can add a query key.
std::string listAddress(BuildList list, int page, std::string_view filter);

// The six members of a build record that a card shows, with aliases resolved to ids.
struct RecordKeys {
    std::string character;  // only filled from a record; a shared build names it beside
    std::int64_t cons = 0;
    std::string weapon;
    std::int64_t weaponref = 0;
    std::string artifactAselect;
    std::string artifactBselect;
};

// Reads "Constellation", "weapon", "weaponref", "artifactAselect" and "artifactBselect" of a
// decoded record (and "character" when `withCharacter`); throws CommunityFormatError when one is
// missing or of another type (a constellation of 2.0 included).
RecordKeys readRecordKeys(const nlohmann::json& record, bool withCharacter);

// One shared build.
struct DBuild {
    std::string id;  // the item's "id" in text form: a string as it is, anything else as JSON
    std::string character;
    std::int64_t cons = 0;
    std::string weapon;
    std::int64_t weaponref = 0;
    std::string artifactAselect;
    std::string artifactBselect;
    std::string buildinfo;  // the record text exactly as the server sent it
    bool isofficial = false;
    std::string cntitle;  // "" when null or absent
    std::string cninfo;   // "" when null or absent

    // One element of a reply's "data"; throws CommunityFormatError naming the member that is
    // missing or of another type.
    static DBuild initItem(const nlohmann::json& item);
};

// One page of a list as a reply gives it.
struct BuildListPage {
    int pageCount = 1;  // never below 1, so a pager always has a page to stand on
    std::vector<DBuild> builds;
    // One line per item left out: its position in "data" and why.
    std::vector<std::string> skipped;
};

// Reads a list reply: the body must be JSON, the status 200, "meta"."pagination"."pageCount" an
// integer and "data" an array. An item that cannot be read is skipped and named in `skipped`,
// so one bad build does not hide its page. Throws CommunityFormatError with the reason otherwise
// ("Failed to load" for a status other than 200).
BuildListPage readBuildListReply(int status, std::string_view body);

// Whether a build can have a card: the character table knows its character and both set names
// have an image (the empty name included).
bool showsCard(std::string_view character, std::string_view setA, std::string_view setB);

// The text of the number that a card shows under the constellation: "#" and the id or index.
std::string cardNumber(std::string_view idOrIndex);

}  // namespace community
