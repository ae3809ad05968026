/*
 * Turns the raw text after '?' into one page of a JSON list. parseQuery splits and decodes the
 * text, parseListQuery checks the pairs and builds a ListQuery, and listPage filters, sorts and
 * cuts the items by it. Requests that cannot be honoured leave as a RequestError with status 400,
 * thrown from whichever step notices. No state is kept between calls, and the items themselves are
 * never changed.
 */
#include "listing.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace devserver {

using nlohmann::ordered_json;

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "a[b][c]" read as its bracketed parts after `head`; nothing when it is not of that form.
std::optional<std::vector<std::string>> bracketParts(std::string_view key, std::string_view head) {
    if (!startsWith(key, head)) return std::nullopt;
    std::vector<std::string> parts;
    std::string_view rest = key.substr(head.size());
    // Each round takes one "[...]" off the front: "[name][$eq]" has its first ']' at 5, so
    // substr(1, 4) yields "name" and "[$eq]" remains. A key equal to `head` gives an empty vector
    // rather than nothing, so callers must check the size.
    while (!rest.empty()) {
        if (rest.front() != '[') return std::nullopt;
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        parts.emplace_back(rest.substr(1, close - 1));
        rest = rest.substr(close + 1);
    }
    return parts;
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Splits at the first colon, so "name:DESC" sorts name downwards, while "name:" fails on its empty
// direction and ":asc" on its empty field. Without a colon the whole value is the field,
// ascending.
SortKey readSortValue(const std::string& value) {
    SortKey key;
    const auto colon = value.find(':');
    key.field = value.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string direction = lower(value.substr(colon + 1));
        if (direction == "desc") {
            key.descending = true;
        } else if (direction != "asc") {
            throw RequestError(400, "Invalid sort direction: " + value);
        }
    }
    if (key.field.empty()) throw RequestError(400, "Invalid sort: " + value);
    return key;
}

// The lower bound of 1 is what lets listPage divide by pageSize and subtract 1 from page without a
// check of its own.
int readPositive(const std::string& key, const std::string& value) {
    const auto number = readInt(value);
    if (!number || *number < 1) {
        throw RequestError(400, key + " must be a positive integer, got \"" + value + "\"");
    }
    return *number;
}

// Returns a pointer into `item`, valid only while the item lives, or null when the attributes lack
// the field. An item without "id" or "attributes" makes at() throw instead.
const ordered_json* fieldOf(const ordered_json& item, const std::string& field) {
    if (field == "id") return &item.at("id");
    const ordered_json& attributes = item.at("attributes");
    const auto it = attributes.find(field);
    return it == attributes.end() ? nullptr : &*it;
}

// A missing field and a JSON null both read as "null", so the filter value null matches either.
// Strings are taken without the quotes that dump() would add.
std::string textOf(const ordered_json* value) {
    if (value == nullptr || value->is_null()) return "null";
    if (value->is_string()) return value->get<std::string>();
    return value->dump();
}

// Orders null < booleans < numbers < strings, and within a kind by value.
int compareValues(const ordered_json* a, const ordered_json* b) {
    const auto rank = [](const ordered_json* v) {
        if (v == nullptr || v->is_null()) return 0;
        if (v->is_boolean()) return 1;
        if (v->is_number()) return 2;
        return 3;
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    // Both values have the same rank here. Rank 3 takes in whatever is left, and get<std::string>
    // throws for an array or object, so sortable fields must hold scalars.
    switch (ra) {
        case 1:
            return static_cast<int>(a->get<bool>()) - static_cast<int>(b->get<bool>());
        case 2: {
            const double x = a->get<double>();
            const double y = b->get<double>();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        case 3:
            return a->get<std::string>().compare(b->get<std::string>());
        default:
            return 0;
    }
}

}  // namespace

std::optional<int> readInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use: "12a" reads as 12 with `end`
    // at the 'a', so `end` must be compared with the end of the text.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string percentDecode(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text: "%41" becomes 'A', but "%4" at the end keeps its
        // '%' and goes on with the '4' as an ordinary character.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsBlank && c == '+' ? ' ' : c);
    }
    return out;
}

Params parseQuery(std::string_view raw) {
    Params params;
    while (!raw.empty()) {
        const auto amp = raw.find('&');
        // Splitting comes before decoding, so an encoded %26 or %3D stays part of its key or
        // value. Only the first '=' separates: "a=b=c" gives "a" and "b=c".
        const std::string_view pair = raw.substr(0, amp);
        raw = amp == std::string_view::npos ? std::string_view{} : raw.substr(amp + 1);
        if (pair.empty()) continue;
        const auto eq = pair.find('=');
        params.emplace_back(percentDecode(pair.substr(0, eq), true),
                            eq == std::string_view::npos
                                ? std::string{}
                                : percentDecode(pair.substr(eq + 1), true));
    }
    return params;
}

ListQuery parseListQuery(const Params& params) {
    ListQuery query;
    std::map<std::string, bool> seen;
    std::map<int, SortKey> numberedSort;
    for (const auto& [key, value] : params) {
        // Keys are compared after decoding, so an escaped and a plain spelling of one key count as
        // a repeat.
        if (seen[key]) throw RequestError(400, "Repeated query key: " + key);
        seen[key] = true;
        if (key == "populate") {
            if (value != "*") throw RequestError(400, "Invalid populate: " + value);
        } else if (key == "sort") {
            // Index -1 puts a plain "sort" ahead of sort[0], since explicit indexes below 0 are
            // refused. The map then yields the keys in index order, gaps allowed: sort[5] and
            // sort[2] apply as 2, then 5.
            numberedSort[-1] = readSortValue(value);
        } else if (key == "pagination[page]") {
            query.page = readPositive(key, value);
        } else if (key == "pagination[pageSize]") {
            query.pageSize = std::min(readPositive(key, value), kMaxPageSize);
        } else if (const auto sort = bracketParts(key, "sort"); sort && sort->size() == 1) {
            const auto index = readInt(sort->front());
            if (!index || *index < 0) throw RequestError(400, "Invalid query key: " + key);
            numberedSort[*index] = readSortValue(value);
        } else if (const auto filter = bracketParts(key, "filters");
                   filter && filter->size() == 2 && !filter->front().empty()) {
            const std::string& op = filter->back();
            if (op != "$eq" && op != "$ne")
                throw RequestError(400, "Invalid filter operator: " + op);
            query.filters.push_back({filter->front(), op, value});
        } else {
            throw RequestError(400, "Invalid query key: " + key);
        }
    }
    for (auto& [index, sortKey] : numberedSort) query.sort.push_back(std::move(sortKey));
    return query;
}

ordered_json listPage(const std::vector<ordered_json>& items,
                      const std::vector<std::string>& fields, const ListQuery& query) {
    // Names are checked before any item is looked at, so an unknown field is refused even when the
    // list is empty.
    const auto checkField = [&](const std::string& field) {
        if (field != "id" && std::find(fields.begin(), fields.end(), field) == fields.end()) {
            throw RequestError(400, "Invalid key " + field);
        }
    };
    for (const auto& term : query.filters) checkField(term.field);
    for (const auto& key : query.sort) checkField(key.field);

    // Holds pointers into `items`, so filtering and sorting copy no JSON; only the entries of the
    // requested page are copied. Every filter must hold, and with none every item stays.
    std::vector<const ordered_json*> chosen;
    for (const auto& item : items) {
        const bool keep =
            std::all_of(query.filters.begin(), query.filters.end(), [&](const auto& t) {
                const bool equal = textOf(fieldOf(item, t.field)) == t.value;
                return t.op == "$eq" ? equal : !equal;
            });
        if (keep) chosen.push_back(&item);
    }
    // The first key that differs decides. Without sort keys the comparison is always false, and
    // the stable sort leaves the items in the order given.
    std::stable_sort(
        chosen.begin(), chosen.end(), [&](const ordered_json* a, const ordered_json* b) {
            for (const auto& key : query.sort) {
                const int order = compareValues(fieldOf(*a, key.field), fieldOf(*b, key.field));
                if (order != 0) return key.descending ? order > 0 : order < 0;
            }
            return false;
        });

    const auto total = static_cast<long long>(chosen.size());
    // Rounds up: 51 items at 25 a page give (51 + 24) / 25 = 3 pages, and no items give 0.
    const long long pageCount = (total + query.pageSize - 1) / query.pageSize;
    ordered_json data = ordered_json::array();
    // Widened before multiplying because a huge page number times pageSize would overflow an int.
    // Page 3 of 25 starts at index 50; a page past the end yields empty data but still reports the
    // true total.
    const long long first = static_cast<long long>(query.page - 1) * query.pageSize;
    for (long long i = first; i < total && i < first + query.pageSize; ++i) {
        data.push_back(*chosen[static_cast<std::size_t>(i)]);
    }
    ordered_json reply;
    reply["data"] = std::move(data);
    reply["meta"]["pagination"] = {{"page", query.page},
                                   {"pageSize", query.pageSize},
                                   {"pageCount", pageCount},
                                   {"total", total}};
    return reply;
}

}  // namespace devserver
