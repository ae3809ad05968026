/*
 * Picks the locale to start in and looks up texts by key. A remembered locale comes first, then
 * the device's, then English. Translator asks the current table before the fallback table and
 * returns the key itself if both lack it, so a missing text shows up as its key.
 */
#include "core/l10n/translations.h"

#include <nlohmann/json.hpp>

namespace l10n {

std::string Locale::name() const {
    return country.empty() ? language : language + "_" + country;
}

Locale Locale::parse(std::string_view name) {
    const std::size_t separator = name.find_first_of("_-");
    if (separator == std::string_view::npos) return {std::string(name), {}};
    // A script or variant after the country ("zh_CN.UTF-8", "sr_RS@latin") is not part of it.
    std::string_view country = name.substr(separator + 1);
    // Without a further separator find_first_of gives npos, and substr then keeps the whole rest.
    country = country.substr(0, country.find_first_of(".@_-"));
    return {std::string(name.substr(0, separator)), std::string(country)};
}

const std::array<Locale, 3>& supportedLocales() {
    // The order matters: the first entry is the fallback, and the first match wins.
    static const std::array<Locale, 3> locales{{{"en", ""}, {"zh", "CN"}, {"ja", ""}}};
    return locales;
}

const Locale& fallbackLocale() {
    return supportedLocales()[0];
}

// The test is one-sided: en serves en_GB, but zh_CN serves neither zh_TW nor a bare zh.
bool localeServes(const Locale& supported, const Locale& requested) {
    if (supported.language != requested.language) return false;
    return supported.country.empty() || supported.country == requested.country;
}

Locale chooseStartLocale(const std::optional<Locale>& remembered,
                         const std::optional<Locale>& device) {
    // The remembered choice was one of ours, so it must be one exactly.
    if (remembered) {
        for (const Locale& supported : supportedLocales()) {
            if (supported == *remembered) return supported;
        }
    }
    if (device) {
        for (const Locale& supported : supportedLocales()) {
            if (localeServes(supported, *device)) return supported;
        }
    }
    return fallbackLocale();
}

// Only the language is used, so zh_CN reads langs/zh.json.
std::string translationFilePath(const Locale& locale) {
    return "langs/" + locale.language + ".json";
}

TranslationTable TranslationTable::fromJson(std::string_view text) {
    // The false turns off parse exceptions; bad syntax gives a discarded value instead, reported
    // below as TranslationFileError.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) throw TranslationFileError("not valid JSON");
    if (!json.is_object()) throw TranslationFileError("not a JSON object");
    TranslationTable table;
    for (const auto& [key, value] : json.items()) {
        // Values that are not strings are skipped, so their keys go on to the fallback table.
        if (value.is_string()) table.texts_.emplace(key, value.get<std::string>());
    }
    return table;
}

// The pointer leads into the table and must not outlive it.
const std::string* TranslationTable::find(std::string_view key) const {
    const auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

Translator::Translator(Locale locale, TranslationTable current, TranslationTable fallback)
    : locale_(std::move(locale)), current_(std::move(current)), fallback_(std::move(fallback)) {}

// An empty text counts as found and is returned as it is.
std::string Translator::lookup(std::string_view key) const {
    if (const std::string* text = current_.find(key)) return *text;
    if (const std::string* text = fallback_.find(key)) return *text;
    return std::string(key);
}

}  // namespace l10n
