/*
 * Tests the program's translations from two sides: the service that picks a language and looks
 * texts up, and the language files themselves. The service tests swap in small in-memory files,
 * start the one shared Localization with chosen preferences and a device locale, and read texts
 * back through l10n::t. Because that instance outlives each test, they reset it on the way out.
 * The panel and frame tests run real widgets on the packaged files, comparing a panel that lived
 * through many switches with a new one, or asking the service which keys English lacked. The file
 * tests read the JSON directly and compare its keys with the sources and between languages.
 */
#include "app/l10n/localization.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/dialogs/character_card.h"
#include "app/pages/main_frame.h"
#include "app/panels/buff_panel.h"
#include "app/widgets/expansion_tile.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "shell_test_support.h"
#include "support/language_files.h"

using l10n::Locale;
using l10n::Localization;
using shell_test::ScopedAssetStore;

namespace {

// Small translation files: Japanese lacks one English key, and one key is in no file.
std::shared_ptr<util::MemoryAssetStore> smallFiles() {
    // Each call builds a store of its own, so a test may overwrite a file in it, as the broken
    // Japanese case does, without changing what another test reads.
    auto store = std::make_shared<util::MemoryAssetStore>();
    store->put("langs/en.json", R"({"title": "Title", "Only English": "English text"})");
    store->put("langs/zh.json", R"({"title": "标题"})");
    store->put("langs/ja.json", R"({"title": "タイトル"})");
    return store;
}

// Resets the shared service even when an ASSERT leaves the test early. Tests declare it first so
// that it is destroyed last, after their preferences and asset store are gone.
struct ServiceReset {
    ~ServiceReset() { Localization::instance().resetForTests(); }
};

// The C++ text of a run of adjacent string literals (escapes resolved).
std::string unescape(const QString& literals) {
    // A backslash and the character after it are taken as a pair, so an escaped quote inside a
    // literal does not end it. Matching literal by literal drops the quotes and the white space
    // between neighbours: "ab" "cd" gives abcd.
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    std::string text;
    auto matches = literal.globalMatch(literals);
    while (matches.hasNext()) {
        const QString body = matches.next().captured(1);
        for (qsizetype i = 0; i < body.size(); ++i) {
            QChar c = body[i];
            if (c == QLatin1Char('\\') && i + 1 < body.size()) {
                const QChar next = body[++i];
                // The letters n, r and t become control characters; for anything else the
                // character after the backslash stands for itself, which is what an escaped quote
                // or backslash means.
                c = next == QLatin1Char('n')   ? QChar('\n')
                    : next == QLatin1Char('r') ? QChar('\r')
                    : next == QLatin1Char('t') ? QChar('\t')
                                               : next;
            }
            text += QString(c).toStdString();
        }
    }
    return text;
}

// Every text the options panel shows with all its tiles open, with the tool tips, sorted: a
// panel that followed every language switch shows what a panel built now shows.
QStringList optionsPanelTexts(BuffPanel& panel) {
    // Tiles are opened before the walk because the visibility test below would skip whatever a
    // closed tile hides.
    for (ExpansionTile* tile : panel.findChildren<ExpansionTile*>()) tile->setExpanded(true, false);
    QStringList texts;
    for (const QWidget* widget : panel.findChildren<QWidget*>()) {
        // Asks whether the widget would show if the panel did, so a panel that was never shown
        // itself can be read the same way as one on screen.
        if (!widget->isVisibleTo(&panel)) continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        }
        texts << widget->toolTip();
    }
    // Widgets without a text or tool tip add empty strings, which would say nothing in a
    // comparison. Repeated texts stay, so a text shown twice must be shown twice in both panels.
    texts.removeAll(QString());
    texts.sort();
    return texts;
}

}  // namespace

TEST(Localization, LooksUpTheLanguageThenEnglishThenTheKey) {
    ServiceReset reset;
    ScopedAssetStore files(smallFiles());
    MemoryPreferences prefs;
    // init returns an error text or nothing, so ASSERT_FALSE here means that it succeeded.
    ASSERT_FALSE(Localization::instance().init(prefs, QLocale(QStringLiteral("ja_JP"))));
    EXPECT_EQ(Localization::instance().languageCode(), QStringLiteral("ja"));
    EXPECT_EQ(l10n::t("title"), QStringLiteral("タイトル"));
    EXPECT_EQ(l10n::t("Only English"), QStringLiteral("English text"));
    EXPECT_EQ(l10n::t("Nowhere"), QStringLiteral("Nowhere"));
    EXPECT_EQ(l10n::t(QStringLiteral("title")), QStringLiteral("タイトル"));
    // "Only English" is absent from this set although Japanese lacks it: falling back to English
    // is not recorded, while falling through to the key itself is.
    EXPECT_EQ(Localization::instance().keysMissingFromEnglish(),
              QSet<QString>{QStringLiteral("Nowhere")});
}

TEST(Localization, StartsInTheDeviceLanguageWhenNothingIsRemembered) {
    ServiceReset reset;
    ScopedAssetStore files(smallFiles());
    struct Case {
        const char* device;
        const char* code;
        const char* title;
    };
    // Chinese is expected for zh_CN but not for zh_TW, which starts in English like a language
    // without a translation.
    const Case cases[] = {
        {"zh_CN", "zh", "标题"},  {"zh_TW", "en", "Title"}, {"ja_JP", "ja", "タイトル"},
        {"de_DE", "en", "Title"}, {"C", "en", "Title"},
    };
    for (const Case& c : cases) {
        // Empty preferences for each case, so that no remembered choice can decide in place of the
        // device.
        MemoryPreferences prefs;
        ASSERT_FALSE(Localization::instance().init(prefs, QLocale(QLatin1String(c.device))));
        EXPECT_EQ(Localization::instance().languageCode(), QLatin1String(c.code)) << c.device;
        EXPECT_EQ(l10n::t("title"), QString::fromUtf8(c.title)) << c.device;
    }
}

TEST(Localization, RemembersTheChosenLanguageForTheNextStart) {
    ServiceReset reset;
    ScopedAssetStore files(smallFiles());
    MemoryPreferences prefs;
    ASSERT_FALSE(Localization::instance().init(prefs, QLocale(QStringLiteral("zh_CN"))));
    // Connected after init and kept to the end of the test, so the final count of 2 covers the two
    // accepted choices and shows that the reset, the second init and the refused French sent no
    // signal.
    QSignalSpy changed(&Localization::instance(), &Localization::localeChanged);
    ASSERT_TRUE(Localization::instance().setLocale(Locale{"ja", ""}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(prefs.getString(l10n::kLocalePreferenceKey), QStringLiteral("ja"));
    EXPECT_EQ(l10n::t("title"), QStringLiteral("タイトル"));

    // The next start opens in Japanese whatever the device says.
    Localization::instance().resetForTests();
    // The device still says Chinese while the preferences say Japanese, so the result tells which
    // of the two was followed.
    ASSERT_FALSE(Localization::instance().init(prefs, QLocale(QStringLiteral("zh_CN"))));
    EXPECT_EQ(Localization::instance().locale(), (Locale{"ja", ""}));

    ASSERT_TRUE(Localization::instance().setLocale(Locale{"zh", "CN"}));
    // The country is stored when the locale has one: "zh_CN" here, plain "ja" above.
    EXPECT_EQ(prefs.getString(l10n::kLocalePreferenceKey), QStringLiteral("zh_CN"));
    // A locale the program is not translated into changes nothing.
    EXPECT_FALSE(Localization::instance().setLocale(Locale{"fr", ""}));
    EXPECT_EQ(Localization::instance().languageCode(), QStringLiteral("zh"));
    EXPECT_EQ(changed.count(), 2);
}

TEST(Localization, AStartLanguageOverridesTheRememberedOneWithoutReplacingIt) {
    ServiceReset reset;
    ScopedAssetStore files(smallFiles());
    MemoryPreferences prefs;
    prefs.setString(l10n::kLocalePreferenceKey, QStringLiteral("zh_CN"));
    // Must come before init, which settles the language. The remembered, device and start
    // languages all differ (zh_CN, en_US, ja), so the outcome shows which one won.
    Localization::instance().startIn(Locale{"ja", ""});
    ASSERT_FALSE(Localization::instance().init(prefs, QLocale(QStringLiteral("en_US"))));
    EXPECT_EQ(Localization::instance().locale(), (Locale{"ja", ""}));
    EXPECT_EQ(l10n::t("title"), QStringLiteral("タイトル"));
    EXPECT_EQ(prefs.getString(l10n::kLocalePreferenceKey), QStringLiteral("zh_CN"));
}

TEST(Localization, AnUnreadableFileIsReportedAndChangesNothing) {
    ServiceReset reset;
    struct Case {
        const char* name;
        const char* device;
        const char* english;
        const char* japanese;
    };
    // A null text leaves that file out of the store. In the last case English is fine and only the
    // device's language is broken: init must still fail rather than quietly start in English.
    const Case cases[] = {
        {"English missing", "ja_JP", nullptr, R"({"title": "x"})"},
        {"English not an object", "en_US", "[1]", nullptr},
        {"current language broken", "ja_JP", R"({"title": "Title"})", "{"},
    };
    for (const Case& c : cases) {
        auto store = std::make_shared<util::MemoryAssetStore>();
        if (c.english) store->put("langs/en.json", c.english);
        if (c.japanese) store->put("langs/ja.json", c.japanese);
        ScopedAssetStore files(store);
        MemoryPreferences prefs;
        const auto error = Localization::instance().init(prefs, QLocale(QLatin1String(c.device)));
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->contains(QStringLiteral("langs/"))) << c.name;
        EXPECT_FALSE(Localization::instance().initialized()) << c.name;
    }
    // Switching to a language whose file is broken keeps the language in force.
    auto store = smallFiles();
    // Replaces the good Japanese file before init. Starting in English still succeeds, so the
    // fault shows up at the switch.
    store->put("langs/ja.json", "not json");
    ScopedAssetStore files(store);
    MemoryPreferences prefs;
    ASSERT_FALSE(Localization::instance().init(prefs, QLocale(QStringLiteral("en_US"))));
    EXPECT_FALSE(Localization::instance().setLocale(Locale{"ja", ""}));
    EXPECT_EQ(l10n::t("title"), QStringLiteral("Title"));
    // A failed switch must not be remembered, or the next start would open in the language that
    // cannot be read.
    EXPECT_FALSE(prefs.contains(l10n::kLocalePreferenceKey));
}

TEST(Localization, EveryTextOfTheOptionsPanelFollowsTheLanguageWhateverTheOrderOfSwitches) {
    const shell_test::RestoreLook lookGivenBack;
    shell_test::ensureCatalogs();
    shell_test::ScopedLanguage language("en_US");
    const auto pick = [](const char* id) {
        side_panel::switchCharacter(id, program::state(), variables, program::inputs().switchTheme);
    };
    // The custom character's tile is hidden for every other character, and its title missed the
    // languages chosen meanwhile.
    struct Step {
        const char* character;  // null: the language is chosen
        const char* language;
    };
    // Each step sets exactly one of the two fields. For example, "en" is chosen while 10000037
    // hides the custom tile, and the following "diy" step shows that tile again: its title must be
    // English by then, not the Chinese it last showed.
    const Step steps[] = {{nullptr, "zh_CN"},    {"diy", nullptr},      {"10000037", nullptr},
                          {nullptr, "en"},       {"diy", nullptr},      {nullptr, "ja"},
                          {"10000052", nullptr}, {nullptr, "zh_CN"},    {"diy", nullptr},
                          {nullptr, "en"},       {"10000037", nullptr}, {nullptr, "ja"},
                          {"diy", nullptr},      {nullptr, "en"},       {"10000037", nullptr}};
    {
        // The inner block destroys this panel before the character is put back below.
        BuffPanel panel;
        panel.resize(600, 1200);
        panel.show();
        shell_test::settle();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.character ? step.character : step.language);
            if (step.character) {
                pick(step.character);
            } else {
                ASSERT_TRUE(Localization::instance().setLocale(Locale::parse(step.language)));
            }
            shell_test::settle();
            const QStringList shown = optionsPanelTexts(panel);
            // Built after the switch, this panel has no earlier language to hold on to, so a
            // difference means the long-lived panel kept an old text.
            BuffPanel fresh(nullptr);
            EXPECT_EQ(shown, optionsPanelTexts(fresh));
        }
    }
    pick("10000037");
    shell_test::settle();
}

TEST(TranslationFiles, EveryKeyTheCodeLooksUpIsInEnglish) {
    const nlohmann::json english = test_support::languageJson("en");
    // Matches l10n::t or l10n::key called with nothing but string literals, also when they are
    // split over several lines. A call given a variable is not matched, so its key goes unchecked
    // here.
    static const QRegularExpression call(
        QStringLiteral(R"re(l10n::(?:t|key)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"));
    int found = 0;
    QDirIterator files(QStringLiteral(SULDANE_SOURCE_DIR "/src/app"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll());
        auto matches = call.globalMatch(source);
        while (matches.hasNext()) {
            // The source spells a line break as backslash and n, while the parsed JSON holds the
            // real character, so the literal is resolved before the comparison.
            const std::string key = unescape(matches.next().captured(1));
            ++found;
            EXPECT_TRUE(english.contains(key))
                << "\"" << key << "\" is looked up in " << file.fileName().toStdString()
                << " but langs/en.json lacks it";
        }
    }
    // Without this, a wrong folder or a pattern that matches nothing would let the test pass
    // without checking a single key.
    EXPECT_GT(found, 5) << "the scan found too few lookups to be looking in the right place";
}

// The window's own failure messages, beside the core's (checked with the data's keys): each has a
// text of its own in Chinese and Japanese, with the same places for what it names.
TEST(TranslationFiles, TheWindowsFailureMessagesAreTranslatedInEveryLanguage) {
    // These must equal the looked-up keys to the character, including the space after a closing
    // colon.
    std::vector<std::string> keys{
        "No public showcase was found for UID %1",
        "Characters of UID %1",
        "The showcase could not be loaded: ",
        "Could not reach the showcase service: ",
        "The build could not be shared: ",
        "Could not reach the share service: ",
        "The artifact score could not be fetched: ",
        "The latest version could not be checked",
        "The card could not be saved to Downloads: %1",
        "Saved to the Downloads folder",
    };
    // The problems are listed by hand, so a new SaveProblem value has to be added here to be
    // checked. The dialog supplies the key, which keeps the wording in one place.
    for (SaveProblem problem : {SaveProblem::noFolder, SaveProblem::readOnly, SaveProblem::diskFull,
                                SaveProblem::writeFailed, SaveProblem::noFreeName}) {
        keys.push_back(CharacterCardDialog::saveProblemKey(problem));
    }
    test_support::expectTranslatedInEveryLanguage(keys);
}

TEST(TranslationFiles, ChineseAndJapaneseTranslateEveryEnglishKey) {
    const nlohmann::json english = test_support::languageJson("en");
    for (const char* code : {"zh", "ja"}) {
        const nlohmann::json other = test_support::languageJson(code);
        for (const auto& [key, text] : english.items()) {
            // Has to stop the test: reading a missing key from a const JSON object below is
            // undefined. The check runs one way, so a key that English lacks is not reported.
            ASSERT_TRUE(other.contains(key)) << code << " lacks \"" << key << "\"";
            EXPECT_TRUE(other[key].is_string() && !other[key].get<std::string>().empty())
                << code << " \"" << key << "\"";
        }
    }
    EXPECT_EQ(english["title"], "Suldane Damage Calculator & Visualizer");
    // The drawer shows the videos entry exactly when this translation is in force.
    EXPECT_EQ(test_support::languageJson("zh")["Recommended Video"], "推荐视频&专栏");
    EXPECT_NE(test_support::languageJson("ja")["Recommended Video"], "推荐视频&专栏");
    EXPECT_NE(english["Recommended Video"], "推荐视频&专栏");
}

// Complements the source scan: running the frame also catches keys that reach the lookup through
// variables, as far as the frame looks them up in this state.
TEST(TranslationFiles, TheMainFrameLooksUpNothingThatEnglishLacks) {
    shell_test::ensureCatalogs();
    for (const char* device : {"en_US", "zh_CN", "ja_JP"}) {
        shell_test::ScopedLanguage language(device);
        MainFrame frame({});
        frame.resize(1300, 900);
        frame.show();
        frame.onGestureResult(true);
        shell_test::settle();
        variables.spoilermode = false;
        // The service gathers missing keys as texts are looked up, so the check waits until the
        // frame has been shown and has settled.
        EXPECT_TRUE(Localization::instance().keysMissingFromEnglish().isEmpty())
            << device << ": "
            << QStringList(Localization::instance().keysMissingFromEnglish().values())
                   .join(QStringLiteral(", "))
                   .toStdString();
    }
}
