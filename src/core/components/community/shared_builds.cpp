/*
 * Makes the query for a page of shared builds and reads the reply into builds that cards can show.
 * readBuildListReply checks the envelope and hands each item to DBuild::initItem, which parses the
 * JSON text held inside the item and passes it to readRecordKeys, the reader that saved builds use
 * too. Malformed input is reported by throwing CommunityFormatError: in the envelope it ends the
 * whole read, in an item it costs that item alone. Character and weapon aliases are resolved on
 * the way in, so later comparisons work on the resolved ids.
 */
#include "core/components/community/shared_builds.h"

#include <algorithm>
#include <limits>
#include <span>

#include "core/characters/character_manager.h"
#include "core/game/constant_tables.h"
#include "core/util/alias_table.h"
#include "core/util/json_depth.h"
#include "core/util/percent_encoding.h"
#include "core/weapons/weapon_manager.h"

namespace community {

using nlohmann::json;

namespace {

// Returns a reference into `object`, which must outlive its use. `where` is the prefix for the
// error message: "record." and "weapon" give "record.weapon is missing".
const json& member(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) throw CommunityFormatError(where + key + " is missing");
    return *it;
}

std::string text(const json& object, const char* key, const std::string& where) {
    const json& value = member(object, key, where);
    if (!value.is_string()) throw CommunityFormatError(where + key + " is not text");
    return value.get<std::string>();
}

// Accepts JSON integers alone: 1 passes, while 1.0 and "1" are refused.
std::int64_t integer(const json& object, const char* key, const std::string& where) {
    const json& value = member(object, key, where);
    if (value.is_number_integer()) {
        // The library keeps non-negative numbers as unsigned 64-bit values, so 9223372036854775808
        // arrives intact but does not fit the signed result. It is refused here instead of turning
        // negative in the conversion.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            throw CommunityFormatError(where + key + " is out of range");
        }
        return value.get<std::int64_t>();
    }
    throw CommunityFormatError(where + key + " is not an integer");
}

// Null and absent read as "", any other non-text is refused.
std::string optionalText(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw CommunityFormatError(where + key + " is not text");
    return it->get<std::string>();
}

// A key that is no alias comes back unchanged, even if no table knows it; showsCard is where
// unknown characters are turned down.
std::string resolved(std::span<const util::AliasRow> aliases, std::string key) {
    if (const auto id = util::resolveAlias(aliases, key)) return std::string(*id);
    return key;
}

}  // namespace

// The entry for all characters comes first, then the ids in the order of the character table.
std::vector<std::string> filterItems() {
    std::vector<std::string> items{kAllCharacters};
    for (const CharacterInfo& info : characterInfo()) items.emplace_back(info.id);
    return items;
}

// Asks for the most recently updated builds first. The filter is percent-encoded because it is
// free text placed in a query, and it is left out altogether for "ALL". Any list other than
// `everybody` also gets the verified condition.
std::string listAddress(BuildList list, int page, std::string_view filter) {
    const std::string head = "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc";
    const std::string paging = "pagination[page]=" + std::to_string(page) +
                               "&pagination[pageSize]=" + std::to_string(kBuildsPerPage);
    const bool all = filter == kAllCharacters;
    const std::string character = "filters[character][$eq]=" + util::percentEncode(filter);
    if (list == BuildList::everybody) {
        return all ? head + "&" + paging : head + "&" + paging + "&" + character;
    }
    const std::string verified = "filters[verified][$eq]=true";
    return all ? head + "&" + verified + "&" + paging
               : head + "&" + character + "&" + verified + "&" + paging;
}

// Members are read in a fixed order and the first bad one throws, so the message names that one
// even if others are bad too. Without `withCharacter` the character stays empty and its absence is
// no error.
RecordKeys readRecordKeys(const json& record, bool withCharacter) {
    if (!record.is_object()) throw CommunityFormatError("the build record is not a JSON object");
    const std::string where = "record.";
    RecordKeys keys;
    if (withCharacter) {
        keys.character = resolved(characterAliases, text(record, "character", where));
    }
    keys.cons = integer(record, "Constellation", where);
    keys.weapon = resolved(weaponAliases, text(record, "weapon", where));
    keys.weaponref = integer(record, "weaponref", where);
    keys.artifactAselect = text(record, "artifactAselect", where);
    keys.artifactBselect = text(record, "artifactBselect", where);
    return keys;
}

DBuild DBuild::initItem(const json& item) {
    if (!item.is_object()) throw CommunityFormatError("the item is not a JSON object");
    const json& attributes = member(item, "attributes", "");
    if (!attributes.is_object()) throw CommunityFormatError("attributes is not an object");
    const std::string where = "attributes.";
    DBuild build;
    build.buildinfo = text(attributes, "buildinfo", where);
    // The reply's own guard does not reach into this member: it is a string holding more JSON.
    if (util::nestedDeeperThan(build.buildinfo)) {
        throw CommunityFormatError("attributes.buildinfo is nested too deeply");
    }
    json record;
    try {
        record = json::parse(build.buildinfo);
    } catch (const json::exception&) {
        throw CommunityFormatError("attributes.buildinfo is not JSON");
    }
    // The character is not asked of the inner record here; it is taken from the attributes below.
    const RecordKeys keys = readRecordKeys(record, false);
    const json& id = member(item, "id", "");
    // A numeric id such as 17 becomes "17" through dump(). A text id is read directly, since
    // dump() would put quotes around it.
    build.id = id.is_string() ? id.get<std::string>() : id.dump();
    build.character = resolved(characterAliases, text(attributes, "character", where));
    build.cons = keys.cons;
    build.weapon = keys.weapon;
    build.weaponref = keys.weaponref;
    build.artifactAselect = keys.artifactAselect;
    build.artifactBselect = keys.artifactBselect;
    // Unlike the two texts after it, this member is required: absent, null or a non-boolean value
    // makes the item fail.
    const json& official = member(attributes, "official", where);
    if (!official.is_boolean()) throw CommunityFormatError("attributes.official is not a boolean");
    build.isofficial = official.get<bool>();
    build.cntitle = optionalText(attributes, "CNtitle", where);
    build.cninfo = optionalText(attributes, "CNinfo", where);
    return build;
}

BuildListPage readBuildListReply(int status, std::string_view body) {
    if (util::nestedDeeperThan(body)) throw CommunityFormatError("the reply is nested too deeply");
    json reply;
    try {
        reply = json::parse(body);
    } catch (const json::exception& error) {
        throw CommunityFormatError(std::string("the reply is not JSON: ") + error.what());
    }
    // The status is looked at after parsing, so a failed request whose body is not JSON reports
    // the parse error instead of this message.
    if (status != 200) throw CommunityFormatError("Failed to load");
    if (!reply.is_object()) throw CommunityFormatError("the reply is not a JSON object");
    const auto meta = reply.find("meta");
    if (meta == reply.end() || !meta->is_object()) throw CommunityFormatError("meta is missing");
    const auto pagination = meta->find("pagination");
    if (pagination == meta->end() || !pagination->is_object()) {
        throw CommunityFormatError("meta.pagination is missing");
    }
    const auto pageCount = pagination->find("pageCount");
    if (pageCount == pagination->end() || !pageCount->is_number_integer()) {
        throw CommunityFormatError("meta.pagination.pageCount is not an integer");
    }
    BuildListPage page;
    // The count is limited in its own 64-bit type before it is narrowed to int: 3000000000 becomes
    // 2147483647 where a plain cast would not keep it. A negative count such as -4 takes the
    // signed branch and becomes 1.
    if (pageCount->is_number_unsigned()) {
        page.pageCount = int(std::min<std::uint64_t>(pageCount->get<std::uint64_t>(),
                                                     std::numeric_limits<int>::max()));
    } else {
        page.pageCount = int(std::clamp<std::int64_t>(pageCount->get<std::int64_t>(), 1,
                                                      std::numeric_limits<int>::max()));
    }
    // Raises an unsigned 0, which the first branch lets through, so an empty list still has one
    // page.
    page.pageCount = std::max(page.pageCount, 1);
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_array()) throw CommunityFormatError("data is no array");
    // Each item is tried by itself. If the second of three is malformed, `builds` gets the other
    // two in reply order and `skipped` gets a line starting "item 1: ", counted from 0.
    for (std::size_t i = 0; i < data->size(); ++i) {
        try {
            page.builds.push_back(DBuild::initItem((*data)[i]));
        } catch (const CommunityFormatError& error) {
            page.skipped.push_back("item " + std::to_string(i) + ": " + error.what());
        }
    }
    return page;
}

// All three lookups must succeed: a known character with one unknown artifact set gets no card.
// For saved builds, slotContent then leaves the slot empty.
bool showsCard(std::string_view character, std::string_view setA, std::string_view setB) {
    return findCharacterInfo(character) != nullptr && findArtifactSetImage(setA).has_value() &&
           findArtifactSetImage(setB).has_value();
}

std::string cardNumber(std::string_view idOrIndex) {
    return "#" + std::string(idOrIndex);
}

}  // namespace community
