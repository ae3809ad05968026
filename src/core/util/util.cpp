#include "core/util/util.h"

#include <array>
#include <utility>

#include "core/util/asset_store.h"

namespace util {

std::string loadLibJsonString(std::string_view path) {
    std::optional<std::string> text = assetStore().read(path);
    if (!text) throw AssetNotFound(std::string(path));
    return std::move(*text);
}

ImageSourceKind imageSourceKind(std::string_view path) {
    if (path.starts_with("http://") || path.starts_with("https://")) {
        return ImageSourceKind::network;
    }
    return ImageSourceKind::asset;
}

std::string getLanguageCode(const std::optional<std::string>& localeLanguage) {
    if (!localeLanguage) return "";
    // Codes that ISO 639 retired but some platforms still report.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kReplaced{
        {{"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}}};
    for (const auto& [old, current] : kReplaced) {
        if (*localeLanguage == old) return std::string(current);
    }
    return *localeLanguage;
}

}  // namespace util
