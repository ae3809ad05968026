// Query parsing and the paged, filtered and sorted lists that the content server answers.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

using Params = std::vector<std::pair<std::string, std::string>>;

// A request that a service refuses; the server answers `status` with the message.
class RequestError : public std::runtime_error {
  public:
    RequestError(int status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    int status() const noexcept { return status_; }

  private:
    int status_;
};

// The whole of `text` as a decimal int, with an optional leading '-'; nothing when it is empty,
// has anything else in it (a '+', blanks, trailing characters) or does not fit an int.
std::optional<int> readInt(std::string_view text);

// Percent-decodes `text`; with `plusIsBlank` a '+' reads as a blank. A malformed escape is kept
// as it stands.
std::string percentDecode(std::string_view text, bool plusIsBlank);

// Splits a raw query at '&' and '=' and decodes both sides, keeping the order sent; a key
// without '=' gets the empty value.
Params parseQuery(std::string_view raw);

struct SortKey {
    std::string field;
    bool descending = false;
};

struct FilterTerm {
    std::string field;
    std::string op;  // "$eq" or "$ne"
    std::string value;
};

// What a list request asks for. Defaults are those of the content server: page 1 of 25, in id
// order, unfiltered.
struct ListQuery {
    int page = 1;
    int pageSize = 25;
    std::vector<SortKey> sort;
    std::vector<FilterTerm> filters;
};

// The largest page the content server hands out; a larger pageSize is cut to it.
inline constexpr int kMaxPageSize = 100;

// Reads the list keys: "populate" (only "*"), "sort" / "sort[N]" ("field", "field:asc" or
// "field:desc", applied in N order), "pagination[page]", "pagination[pageSize]" and
// "filters[field][$eq|$ne]". Throws RequestError 400 for any other key, a repeated key or a value
// it cannot read. Field names are checked by listPage.
ListQuery parseListQuery(const Params& params);

// One page of `items` (each {"id": n, "attributes": {...}}) as the content server answers it:
// {"data": [...], "meta": {"pagination": {"page", "pageSize", "pageCount", "total"}}}. Filters
// compare the text form of a field ("true", "42", the string itself); sorting is stable, strings
// compare by bytes (so ISO times sort by time). "id" and every name in `fields` may be used;
// another throws RequestError 400.
nlohmann::ordered_json listPage(const std::vector<nlohmann::ordered_json>& items,
                                const std::vector<std::string>& fields, const ListQuery& query);

}  // namespace devserver
