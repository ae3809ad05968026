// The packaged translation files as the tests read them, and the check that texts the player reads
// have their own words in every language the program ships.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/l10n/translations.h"

namespace test_support {

// The text of langs/<code>.json in the source tree.
inline std::string languageFileText(const std::string& code) {
    std::ifstream file(std::string(SULDANE_SOURCE_DIR) + "/langs/" + code + ".json");
    EXPECT_TRUE(file) << "langs/" << code << ".json cannot be read";
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// langs/<code>.json as JSON.
inline nlohmann::json languageJson(const std::string& code) {
    return nlohmann::json::parse(languageFileText(code));
}

// langs/<code>.json as the program's translation table.
inline l10n::TranslationTable translationTable(const std::string& code) {
    return l10n::TranslationTable::fromJson(languageFileText(code));
}

// The placeholders "%1" to "%9" a text holds.
inline std::multiset<std::string> placeholders(const std::string& text) {
    std::multiset<std::string> found;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') {
            found.insert(text.substr(at, 2));
        }
    }
    return found;
}

// Each key has a text in English and one of its own (not the English one) in Chinese and in
// Japanese, with the same places for what it names.
template <typename Keys>
void expectTranslatedInEveryLanguage(const Keys& keys) {
    const nlohmann::json english = languageJson("en");
    for (const char* code : {"zh", "ja"}) {
        const nlohmann::json file = languageJson(code);
        for (const std::string& key : keys) {
            ASSERT_TRUE(english.contains(key)) << "langs/en.json lacks \"" << key << "\"";
            ASSERT_TRUE(file.contains(key) && file[key].is_string())
                << "langs/" << code << ".json lacks \"" << key << "\"";
            EXPECT_NE(file[key], english[key])
                << "langs/" << code << ".json keeps the English of \"" << key << "\"";
            EXPECT_EQ(placeholders(file[key].get<std::string>()), placeholders(key))
                << code << " \"" << key << "\"";
        }
    }
}

}  // namespace test_support
