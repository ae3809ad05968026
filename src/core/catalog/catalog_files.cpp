/*
 * Decodes packaged JSON files and checks their shape before a catalog uses them. A single record
 * goes through readObject(). A list goes through read() and dataList(), then entryObject() and
 * entryId() for each element. Shape errors are thrown as JsonTypeError with the path and, for an
 * element, its index.
 */
#include "core/catalog/catalog_files.h"

#include "core/generated/json/base/json_convert_content.h"
#include "core/logging.h"
#include "core/util/util.h"

namespace catalog_files {

std::string entryPlace(std::string_view path, std::size_t index) {
    return std::string(path) + ": data[" + std::to_string(index) + "]";
}

nlohmann::ordered_json read(const std::string& path) {
    // Ordered, so that the debug echo shows the keys as the file has them.
    nlohmann::ordered_json decoded = nlohmann::ordered_json::parse(util::loadLibJsonString(path));
    // The whole file again as text: built only when debug lines are written at all.
    if (logging::logger().enabled(logging::Level::debug)) logging::logger().debug(decoded.dump());
    return decoded;
}

nlohmann::json readObject(const std::string& path) {
    const nlohmann::ordered_json decoded = read(path);
    if (!decoded.is_object()) {
        throw JsonTypeError(path + ": the top level must be an object, not " +
                            std::string(decoded.type_name()));
    }
    // Converts to the key-sorted JSON type that the record readers take; the file's key order ends
    // here.
    return nlohmann::json(decoded);
}

const nlohmann::ordered_json& dataList(const nlohmann::ordered_json& decoded,
                                       std::string_view path) {
    if (!decoded.is_object()) {
        throw JsonTypeError(std::string(path) + ": the top level must be an object, not " +
                            std::string(decoded.type_name()));
    }
    const auto data = decoded.find("data");
    if (data == decoded.end()) throw JsonTypeError(std::string(path) + ": \"data\" is missing");
    if (!data->is_array()) {
        throw JsonTypeError(std::string(path) + ": \"data\" must be a list, not " +
                            std::string(data->type_name()));
    }
    // This reference points into `decoded`, so the caller must keep that document alive while
    // using the list.
    return *data;
}

nlohmann::json entryObject(const nlohmann::ordered_json& data, std::size_t index,
                           std::string_view path) {
    // The const index operator does no bounds check: `index` must be below `data.size()`.
    const nlohmann::ordered_json& element = data[index];
    if (!element.is_object()) {
        throw JsonTypeError(entryPlace(path, index) + " must be an object, not " +
                            std::string(element.type_name()));
    }
    return nlohmann::json(element);
}

const nlohmann::json& member(const nlohmann::json& entry, const char* key) {
    // Static, so the reference returned for an absent key stays valid after the call. A found
    // value instead lives only as long as `entry`.
    static const nlohmann::json kNull;
    const auto found = entry.find(key);
    return found == entry.end() ? kNull : *found;
}

std::string entryId(const nlohmann::json& entry, std::size_t index, std::string_view path) {
    const nlohmann::json& id = member(entry, "id");
    // A missing id arrives as null and fails here too, with a message ending "not null"; a numeric
    // id 5 ends "not 5".
    if (!id.is_string()) {
        throw JsonTypeError(entryPlace(path, index) + ": \"id\" must be text, not " + id.dump());
    }
    return id.get<std::string>();
}

}  // namespace catalog_files
