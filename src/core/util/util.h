// Small helpers shared by every layer: packaged text, image-source choice, language codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace util {

// The whole text of the packaged asset at `path`; throws AssetNotFound when it does not exist.
std::string loadLibJsonString(std::string_view path);

// Where a picture comes from: the web or the packaged images.
enum class ImageSourceKind { network, asset };

// A path that starts with "http://" or "https://" (lower case, exactly) is a web address;
// everything else names a packaged image.
ImageSourceKind imageSourceKind(std::string_view path);

// The current locale's language code with deprecated codes replaced ("iw" becomes "he"),
// or "" when there is no current locale.
std::string getLanguageCode(const std::optional<std::string>& localeLanguage);

}  // namespace util
