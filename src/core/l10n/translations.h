// Translation tables and the choice of language. The translation files map lookup keys (as a
// rule the English wording) to the text shown; a lookup falls back from the current language to
// English and then to the key itself.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace l10n {

// A language with an optional country, as "en", "zh_CN" or "ja".
struct Locale {
    std::string language;
    std::string country;

    // "zh_CN", or the language alone when there is no country.
    std::string name() const;
    // Reads "zh_CN", "zh-CN" or "en"; an empty text gives an empty locale.
    static Locale parse(std::string_view name);

    bool operator==(const Locale&) const = default;
};

// The locales the program is translated into, in the order they are tried against the device's.
const std::array<Locale, 3>& supportedLocales();
// English, used when nothing else fits and to fill keys a language lacks.
const Locale& fallbackLocale();

// Whether a supported locale serves `requested`: same language, and the same country when the
// supported locale names one (so "zh_CN" serves "zh_CN" only, "en" serves "en_US" and "en_GB").
bool localeServes(const Locale& supported, const Locale& requested);

// The language to start in: the remembered choice when it is a supported locale, else the first
// supported locale that serves the device's locale, else English.
Locale chooseStartLocale(const std::optional<Locale>& remembered,
                         const std::optional<Locale>& device);

// The translation file of a locale: "langs/" + its language code alone + ".json".
std::string translationFilePath(const Locale& locale);

// A translation file that is not a JSON object.
class TranslationFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One language's texts by key.
class TranslationTable {
  public:
    TranslationTable() = default;
    // Reads a JSON object of key-to-text members; members whose value is not a text are left
    // out, so their keys fall back. Throws TranslationFileError for anything but a JSON object.
    static TranslationTable fromJson(std::string_view text);

    // The text of `key`, or nothing when this language lacks it.
    const std::string* find(std::string_view key) const;
    std::size_t size() const { return texts_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
};

// The current language's table over the English one.
class Translator {
  public:
    Translator() = default;
    Translator(Locale locale, TranslationTable current, TranslationTable fallback);

    // The current language's text, else the English text, else the key unchanged.
    std::string lookup(std::string_view key) const;
    // Whether English has the key (whatever the current language has).
    bool fallbackHas(std::string_view key) const { return fallback_.find(key) != nullptr; }
    const Locale& locale() const { return locale_; }

  private:
    Locale locale_;
    TranslationTable current_;
    TranslationTable fallback_;
};

}  // namespace l10n
