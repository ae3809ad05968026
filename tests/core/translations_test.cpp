/*
 * Pins down how locale text is parsed, which supported language is chosen at start, and how a text
 * is looked up through two JSON tables. The locale cases run as tables of rows, and each assertion
 * prints the row's input or label so that a failure can be traced to it.
 */
#include "core/l10n/translations.h"

#include <gtest/gtest.h>

using l10n::Locale;
using l10n::TranslationTable;
using l10n::Translator;

TEST(Locale, ParsesAndNamesLanguageAndCountry) {
    struct Case {
        const char* text;
        Locale locale;
        const char* name;
    };
    // Both separators give the same locale and name() writes an underscore, so "zh-CN" comes back
    // as "zh_CN". The encoding suffix is dropped, and empty text gives an empty locale instead of
    // an error.
    const Case cases[] = {
        {"en", {"en", ""}, "en"},
        {"zh_CN", {"zh", "CN"}, "zh_CN"},
        {"zh-CN", {"zh", "CN"}, "zh_CN"},
        {"ja_JP.UTF-8", {"ja", "JP"}, "ja_JP"},
        {"", {"", ""}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Locale::parse(c.text), c.locale) << c.text;
        EXPECT_EQ(Locale::parse(c.text).name(), c.name) << c.text;
    }
}

TEST(Locale, StartLanguageIsRememberedElseDeviceElseEnglish) {
    struct Case {
        const char* name;
        std::optional<Locale> remembered;
        std::optional<Locale> device;
        Locale expected;
    };
    const Locale en{"en", ""}, zh{"zh", "CN"}, ja{"ja", ""};
    // Chinese matches only with country CN, while ja_JP is reduced to plain ja. An unsupported
    // remembered locale does not end the search: fr is skipped and the zh_CN device still decides.
    const Case cases[] = {
        {"mainland Chinese device", std::nullopt, Locale{"zh", "CN"}, zh},
        {"Taiwanese device is not mainland Chinese", std::nullopt, Locale{"zh", "TW"}, en},
        {"Chinese without country", std::nullopt, Locale{"zh", ""}, en},
        {"Japanese device with country", std::nullopt, Locale{"ja", "JP"}, ja},
        {"British English", std::nullopt, Locale{"en", "GB"}, en},
        {"unsupported device", std::nullopt, Locale{"de", "DE"}, en},
        {"no device locale", std::nullopt, std::nullopt, en},
        {"remembered Japanese beats a Chinese device", ja, Locale{"zh", "CN"}, ja},
        {"remembered English beats a Japanese device", en, Locale{"ja", "JP"}, en},
        {"an unknown remembered value is ignored", Locale{"fr", ""}, Locale{"zh", "CN"}, zh},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(l10n::chooseStartLocale(c.remembered, c.device), c.expected) << c.name;
    }
}

TEST(Locale, FilesAreNamedByTheLanguageCodeAlone) {
    // The country is left out of the path, so locales differing only in country share one file.
    EXPECT_EQ(l10n::translationFilePath({"zh", "CN"}), "langs/zh.json");
    EXPECT_EQ(l10n::translationFilePath({"en", ""}), "langs/en.json");
    EXPECT_EQ(l10n::translationFilePath({"ja", ""}), "langs/ja.json");
}

TEST(Translator, FallsBackFromTheLanguageToEnglishToTheKey) {
    // The Japanese table comes first, the English fallback second. Fallback works per key:
    // "number" is 5 in the first, so the English text is used.
    const Translator translator(
        {"ja", ""}, TranslationTable::fromJson(R"({"title": "タイトル", "number": 5})"),
        TranslationTable::fromJson(R"({"title": "Title", "Loading.....": "Loading.....",
                                       "Only English": "Only in English", "number": "Number"})"));
    EXPECT_EQ(translator.lookup("title"), "タイトル");
    EXPECT_EQ(translator.lookup("Only English"), "Only in English");
    EXPECT_EQ(translator.lookup("Missing everywhere"), "Missing everywhere");
    // Keys are whole texts: dots do not nest.
    EXPECT_EQ(translator.lookup("Loading....."), "Loading.....");
    // A member that is not a text counts as missing.
    EXPECT_EQ(translator.lookup("number"), "Number");
    // A missed lookup returns the key, which looks the same as a text equal to its key, such as
    // "Loading.....". fallbackHas tells the two apart.
    EXPECT_TRUE(translator.fallbackHas("title"));
    EXPECT_FALSE(translator.fallbackHas("Missing everywhere"));
}

TEST(TranslationTable, RejectsFilesThatAreNotJsonObjects) {
    // Malformed text and valid JSON of another kind must raise the same exception type.
    for (const char* text : {"", "[1, 2]", "\"text\"", "{\"a\": "}) {
        EXPECT_THROW(TranslationTable::fromJson(text), l10n::TranslationFileError) << text;
    }
    EXPECT_EQ(TranslationTable::fromJson("{}").size(), 0u);
}
