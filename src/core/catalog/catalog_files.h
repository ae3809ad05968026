// Reading the catalogs' asset files: decoding, the debug echo of what was read, and the shape
// checks of the list files, shared by the character and weapon catalogs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace catalog_files {

// The decoded JSON of the packaged file at `path`, echoed at debug level. Throws
// util::AssetNotFound for a missing file and nlohmann::json::parse_error for text that is no JSON.
nlohmann::ordered_json read(const std::string& path);

// The decoded object of a full record file; throws JsonTypeError when it is no object.
nlohmann::json readObject(const std::string& path);

// The "data" list of a decoded list file; throws JsonTypeError when it is missing or no list.
const nlohmann::ordered_json& dataList(const nlohmann::ordered_json& decoded,
                                       std::string_view path);

// Element `index` of a data list as a record object; throws JsonTypeError when it is no object.
nlohmann::json entryObject(const nlohmann::ordered_json& data, std::size_t index,
                           std::string_view path);

// "<path>: data[<index>]", the place of a list entry in error texts.
std::string entryPlace(std::string_view path, std::size_t index);

// The value of `key` in `entry`, null when absent (a list entry's flags are checked by the
// wrappers, which then report the missing key as null).
const nlohmann::json& member(const nlohmann::json& entry, const char* key);

// The entry's "id" text; throws JsonTypeError when it is missing or not text.
std::string entryId(const nlohmann::json& entry, std::size_t index, std::string_view path);

}  // namespace catalog_files
