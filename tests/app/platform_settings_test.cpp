// The settings of the outside services: defaults, the settings file and the environment.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "app/platform/app_settings.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

// gtest builds a fresh fixture for each test, so every test gets an empty temporary folder and
// cannot see a settings file another one left. A test writes the file if it wants one, adds
// variables to the environment() it is given, and passes that to loadAppSettings.
class AppSettingsTest : public ::testing::Test {
  protected:
    // An environment that names the test's settings file and nothing else.
    QProcessEnvironment environment() const {
        // A default-constructed QProcessEnvironment is empty, unlike systemEnvironment(), so
        // variables set on the machine that runs the tests do not come in through it.
        QProcessEnvironment env;
        env.insert("SULDANE_SETTINGS_FILE", file());
        return env;
    }
    // Only names the path. The file does not exist until writeFile is called, which is how a test
    // gets the case of no settings file.
    QString file() const { return dir.filePath("settings.json"); }
    // Returns void because ASSERT_TRUE leaves the function it stands in. A failed open is recorded
    // and ends this helper, but the calling test goes on.
    void writeFile(const QByteArray& content) const {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The QFile is closed, and so flushed, when it goes out of scope here. The load that
        // follows reads the whole content.
        out.write(content);
    }
    QTemporaryDir dir;
};

TEST_F(AppSettingsTest, WithoutFileOrEnvironmentTheDefaultsHold) {
    const AppSettings settings = loadAppSettings(environment());
    EXPECT_EQ(settings, AppSettings{});
    // The comparison above would still hold if a default were changed, so these literals pin the
    // ones that matter: the timeout is 15 seconds, the reply limit 8388608 bytes.
    EXPECT_EQ(settings.contentServer, "https://content.suldane.example");
    EXPECT_TRUE(settings.uploadToken.isEmpty());
    EXPECT_EQ(settings.httpTimeoutMs, 15000);
    EXPECT_EQ(settings.httpMaxReplyBytes, 8 * 1024 * 1024);
}

TEST_F(AppSettingsTest, TheFileOverridesDefaultsAndTheEnvironmentOverridesTheFile) {
    writeFile(R"({
        "contentServer": "http://127.0.0.1:8081/",
        "showcaseServer": "http://127.0.0.1:8082",
        "scoreServer": "http://127.0.0.1:8083",
        "hitCounterServer": "http://127.0.0.1:8084",
        "hitCounterNamespace": "file-namespace",
        "website": "https://file.example",
        "uploadToken": "file-token",
        "httpTimeoutMs": 2500,
        "httpMaxReplyBytes": 4096,
        "wishCounterName": "File Counter",
        "databaseSite": "https://db.file.example/",
        "wikiSite": "https://wiki.file.example"
    })");
    QProcessEnvironment env = environment();
    env.insert("SULDANE_SHOWCASE_SERVER", "http://localhost:9092");
    env.insert("SULDANE_UPLOAD_TOKEN", "env-token");
    env.insert("SULDANE_HTTP_TIMEOUT_MS", "700");
    env.insert("SULDANE_WEBSITE", "");  // empty counts as unset
    env.insert("SULDANE_WIKI_SITE", "https://wiki.env.example");
    const AppSettings settings = loadAppSettings(env);

    // The token and the two numbers are turned into QStrings so that one table can hold every
    // setting. The timeout shows the full order: the file's 2500 replaces the default 15000, and
    // the environment's 700 replaces the 2500.
    const struct {
        QString actual;
        QString expected;
    } cases[] = {
        {settings.contentServer, "http://127.0.0.1:8081"},   // file, trailing "/" dropped
        {settings.showcaseServer, "http://localhost:9092"},  // environment
        {settings.scoreServer, "http://127.0.0.1:8083"},
        {settings.hitCounterServer, "http://127.0.0.1:8084"},
        {settings.hitCounterNamespace, "file-namespace"},
        {settings.website, "https://file.example"},
        {settings.uploadToken.reveal(), "env-token"},
        {QString::number(settings.httpTimeoutMs), "700"},
        {QString::number(settings.httpMaxReplyBytes), "4096"},
        {settings.wishCounterName, "File Counter"},
        {settings.databaseSite, "https://db.file.example"},
        {settings.wikiSite, "https://wiki.env.example"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Each row has a value of its own, so a variable that reached another row's setting would fail:
// the servers differ by port, 1 to 4, and the pictures on port 5 by file name. A variable's name
// need not match its member's: SULDANE_HIT_COUNTER sets hitCounterServer. A new setting needs a
// row here to be covered.
TEST_F(AppSettingsTest, EveryEnvironmentVariableReachesItsSetting) {
    QProcessEnvironment env = environment();
    // The reader is a function rather than a member pointer because the members differ in type:
    // text, numbers and the token, which must be revealed.
    const struct {
        const char* name;
        QString value;
        std::function<QString(const AppSettings&)> read;
    } cases[] = {
        {"SULDANE_CONTENT_SERVER", "http://127.0.0.1:1",
         [](const AppSettings& s) { return s.contentServer; }},
        {"SULDANE_SHOWCASE_SERVER", "http://127.0.0.1:2",
         [](const AppSettings& s) { return s.showcaseServer; }},
        {"SULDANE_SCORE_SERVER", "http://127.0.0.1:3",
         [](const AppSettings& s) { return s.scoreServer; }},
        {"SULDANE_HIT_COUNTER", "http://127.0.0.1:4",
         [](const AppSettings& s) { return s.hitCounterServer; }},
        {"SULDANE_HIT_COUNTER_NAMESPACE", "ns",
         [](const AppSettings& s) { return s.hitCounterNamespace; }},
        {"SULDANE_WEBSITE", "https://site.example", [](const AppSettings& s) { return s.website; }},
        {"SULDANE_START_PAGE", "https://site.example/start",
         [](const AppSettings& s) { return s.websiteStartPage; }},
        {"SULDANE_OTHER_APP_PAGE", "https://site.example/other",
         [](const AppSettings& s) { return s.otherAppPage; }},
        {"SULDANE_COOKIE_HELP_PAGE", "https://site.example/cookie",
         [](const AppSettings& s) { return s.cookieHelpPage; }},
        {"SULDANE_UPLOAD_TOKEN", "0123abcd",
         [](const AppSettings& s) { return s.uploadToken.reveal(); }},
        {"SULDANE_HTTP_TIMEOUT_MS", "1234",
         [](const AppSettings& s) { return QString::number(s.httpTimeoutMs); }},
        {"SULDANE_HTTP_MAX_REPLY_BYTES", "99",
         [](const AppSettings& s) { return QString::number(s.httpMaxReplyBytes); }},
        {"SULDANE_WIKI_SITE", "https://wiki.example",
         [](const AppSettings& s) { return s.wikiSite; }},
        {"SULDANE_WIKI_PICTURE", "http://127.0.0.1:5/media/w.png",
         [](const AppSettings& s) { return s.wikiPicture; }},
        {"SULDANE_WISH_COUNTER_SITE", "https://wish.example",
         [](const AppSettings& s) { return s.wishCounterSite; }},
        {"SULDANE_WISH_COUNTER_PICTURE", "http://127.0.0.1:5/media/c.png",
         [](const AppSettings& s) { return s.wishCounterPicture; }},
        {"SULDANE_WISH_COUNTER_NAME", "Wish Tally Two",
         [](const AppSettings& s) { return s.wishCounterName; }},
        {"SULDANE_DATABASE_SITE", "https://db.example",
         [](const AppSettings& s) { return s.databaseSite; }},
        {"SULDANE_DATABASE_PICTURE", "http://127.0.0.1:5/media/d.png",
         [](const AppSettings& s) { return s.databasePicture; }},
    };
    // All variables are set before the single load, so the rows are checked against each other's
    // influence as well.
    for (const auto& c : cases) env.insert(c.name, c.value);
    const AppSettings settings = loadAppSettings(env);
    for (const auto& c : cases) EXPECT_EQ(c.read(settings), c.value) << c.name;
}

// The value from before is the file's if the file gave a usable one, and otherwise the default. So
// contentServer falls back to port 8081 and the timeout to 2500, while showcaseServer, which the
// file does not name, falls back to its default.
TEST_F(AppSettingsTest, BadValuesAreLoggedAndKeepTheValueFromBefore) {
    // The file mixes usable members with a number where an address belongs and a member that is
    // not known. Its token is usable and is there only for the last check, that no log line shows
    // it.
    writeFile(R"({"contentServer": "http://127.0.0.1:8081", "httpTimeoutMs": 2500,
                  "hitCounterNamespace": "ok", "scoreServer": 42, "unknownThing": "x",
                  "uploadToken": "a-token-value"})");
    // The addresses fail by scheme (ftp, javascript, file), by having no host, by carrying a query
    // or by being no address at all. The namespace becomes one segment of the counter's path,
    // which a "/" would split. The numbers are zero and negative, and the name holds a line break.
    const struct {
        const char* name;
        const char* value;
    } bad[] = {
        {"SULDANE_CONTENT_SERVER", "ftp://127.0.0.1"},
        {"SULDANE_SHOWCASE_SERVER", "not an address"},
        {"SULDANE_SCORE_SERVER", "https://"},
        {"SULDANE_WEBSITE", "https://site.example/?q=1"},
        {"SULDANE_HIT_COUNTER_NAMESPACE", "a/b"},
        {"SULDANE_HTTP_TIMEOUT_MS", "0"},
        {"SULDANE_HTTP_MAX_REPLY_BYTES", "-5"},
        {"SULDANE_DATABASE_SITE", "javascript:alert(1)"},
        {"SULDANE_WIKI_PICTURE", "file:///etc/passwd"},
        {"SULDANE_WISH_COUNTER_NAME", "two\nlines"},
    };
    QProcessEnvironment env = environment();
    for (const auto& c : bad) env.insert(c.name, c.value);
    // Must be made before the load, since it collects only the lines written while it lives. It
    // lets debug lines through too, so the check for the token covers them.
    LogCapture log;
    const AppSettings settings = loadAppSettings(env);
    const AppSettings defaults;
    EXPECT_EQ(settings.contentServer, "http://127.0.0.1:8081");
    EXPECT_EQ(settings.showcaseServer, defaults.showcaseServer);
    // Both sources fail here: the file gives the number 42 and the environment an address without
    // a host, so only the default is left.
    EXPECT_EQ(settings.scoreServer, defaults.scoreServer);
    EXPECT_EQ(settings.website, defaults.website);
    EXPECT_EQ(settings.hitCounterNamespace, "ok");
    EXPECT_EQ(settings.httpTimeoutMs, 2500);
    EXPECT_EQ(settings.httpMaxReplyBytes, defaults.httpMaxReplyBytes);
    EXPECT_EQ(settings.databaseSite, defaults.databaseSite);
    EXPECT_EQ(settings.wikiPicture, defaults.wikiPicture);
    EXPECT_EQ(settings.wishCounterName, defaults.wishCounterName);
    for (const auto& c : bad) {
        // The expected text goes through the log's own quoting, because a value such as
        // "two\nlines" is not logged with its raw line break.
        EXPECT_TRUE(log.contains(logging::quoted(c.value))) << c.name << "\n" << log.all();
    }
    EXPECT_TRUE(log.contains("unknownThing"));
    EXPECT_TRUE(log.contains("scoreServer has the wrong type"));
    EXPECT_FALSE(log.contains("a-token-value"));
}

TEST_F(AppSettingsTest, AnUnreadableFileIsIgnoredButTheEnvironmentStillApplies) {
    // The object breaks off after a complete first pair. That pair must not be used either: a file
    // that does not parse counts for nothing, and contentServer keeps its default.
    writeFile("{\"contentServer\": \"http://127.0.0.1:1\",");
    QProcessEnvironment env = environment();
    env.insert("SULDANE_SCORE_SERVER", "http://127.0.0.1:3");
    LogCapture log;
    const AppSettings settings = loadAppSettings(env);
    EXPECT_EQ(settings.contentServer, AppSettings{}.contentServer);
    EXPECT_EQ(settings.scoreServer, "http://127.0.0.1:3");
    EXPECT_TRUE(log.contains("not a JSON object"));
}

// The notice of an unreadable file says what is used instead: the built-in settings, and the
// environment variables in force over them (a variable with an unusable value is not in force).
TEST_F(AppSettingsTest, AnUnreadableFilesNoticeNamesTheEnvironmentVariablesInForce) {
    shell_test::ScopedLanguage language;
    writeFile("{\"contentServer\": ");
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> variables;
        QStringList inForce;
        QString notice;
    };
    const QString builtIn = QStringLiteral(
        "The settings file %1 could not be read, so the built-in settings are used.");
    const QString except = QStringLiteral(
        "The settings file %1 could not be read, so the built-in settings are used except where "
        "the environment variables %2 set them.");
    // SULDANE_SETTINGS_FILE is set in every row, yet it is not reported as in force, since it sets
    // no setting. In the last row the ftp website is unusable and drops out, which leaves two
    // names. Comparing QStringLists compares their order too, so the report must give them in this
    // order.
    const Case cases[] = {
        {"none", {}, {}, builtIn.arg(file())},
        {"one unusable", {{"SULDANE_HTTP_TIMEOUT_MS", "soon"}}, {}, builtIn.arg(file())},
        {"two in force, one unusable",
         {{"SULDANE_SCORE_SERVER", "http://127.0.0.1:3"},
          {"SULDANE_WEBSITE", "ftp://x"},
          {"SULDANE_HTTP_TIMEOUT_MS", "700"}},
         {"SULDANE_SCORE_SERVER", "SULDANE_HTTP_TIMEOUT_MS"},
         except.arg(file(), "SULDANE_SCORE_SERVER, SULDANE_HTTP_TIMEOUT_MS")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = environment();
        // Added after environment(), so the path of the broken file stays set in every case.
        for (const auto& [name, value] : c.variables) env.insert(name, value);
        std::optional<SettingsFileReport> report;
        loadAppSettings(env, &report);
        // Stops the test before an empty optional is dereferenced below. An ASSERT in this loop
        // ends the whole test, not just the case.
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->unreadable);
        EXPECT_EQ(report->environment, c.inForce);
        EXPECT_EQ(settingsReportText(*report), c.notice);
    }
}

TEST_F(AppSettingsTest, TheReportNamesWhatKeptTheFileFromBeingUsedWhole) {
    struct Case {
        const char* name;
        std::optional<QByteArray> content;  // nothing: a folder in the file's place
        bool unreadable;
        QStringList ignored;
    };
    // A number written as text, "40", is accepted and not reported. Unknown members do not count
    // as ignored, neither laterOption nor "other" inside cloud.ios. Members inside cloud are named
    // by their dotted path, and their usable neighbours, such as appId, are not listed.
    const Case cases[] = {
        {"valid", R"({"contentServer": "http://127.0.0.1:1", "httpTimeoutMs": "40"})", false, {}},
        {"unknown members only", R"({"laterOption": 1})", false, {}},
        {"not JSON", "{\"contentServer\": ", true, {}},
        {"empty", "", true, {}},
        {"an array", "[]", true, {}},
        {"nested too deeply",
         R"({"contentServer": "http://127.0.0.1:1", "deep": )" + QByteArray(100, '[') +
             QByteArray(100, ']') + "}",
         true,
         {}},
        {"a folder", std::nullopt, true, {}},
        {"wrong types and values",
         R"({"contentServer": 5, "httpTimeoutMs": "soon", "website": "ftp://x", "laterOption": 1,
             "cloud": {"android": "none", "ios": {"apiKey": 3, "appId": "ok", "other": 1}},
             "wishCounterName": "Counter"})",
         false,
         {"contentServer", "httpTimeoutMs", "website", "cloud.android", "cloud.ios.apiKey"}},
        {"cloud not an object", R"({"cloud": []})", false, {"cloud"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a file or a folder under this name. QFile::remove does not
        // remove a folder, so both calls are needed; whichever finds nothing to remove does no
        // harm.
        QFile::remove(file());
        QDir(file()).removeRecursively();
        if (c.content) {
            writeFile(*c.content);
        } else {
            // A folder at the path exists but cannot be read as a file, so it must be told apart
            // from a missing file, which is nothing to report.
            QDir().mkpath(file());
        }
        LogCapture log;
        // Starts with a report in it rather than empty, so that EXPECT_FALSE below proves the load
        // cleared it and did not merely leave it alone.
        std::optional<SettingsFileReport> report = SettingsFileReport{};
        loadAppSettings(environment(), &report);
        if (!c.unreadable && c.ignored.isEmpty()) {
            EXPECT_FALSE(report);
            continue;
        }
        ASSERT_TRUE(report);
        EXPECT_EQ(report->path, file());
        EXPECT_EQ(report->unreadable, c.unreadable);
        // In whatever order the file is read.
        QStringList expected = c.ignored;
        // Both lists are sorted as copies, so that only the set of names counts and the case table
        // can keep its own order.
        expected.sort();
        QStringList ignored = report->ignored;
        ignored.sort();
        EXPECT_EQ(ignored, expected);
        const QString notice = settingsReportText(*report);
        EXPECT_TRUE(notice.contains(file())) << notice.toStdString();
        for (const QString& member : c.ignored) EXPECT_TRUE(notice.contains(member));
    }
    // Relies on the last case having left a file: if a folder case were moved to the end, this
    // removal would fail.
    ASSERT_TRUE(QFile::remove(file()));
    std::optional<SettingsFileReport> report = SettingsFileReport{};
    loadAppSettings(environment(), &report);
    EXPECT_FALSE(report) << "no file, nothing to report";
}

// A value from outside is quoted short and on one line: a settings file could hold a member of
// many megabytes, or characters that forge lines or turn the text's direction.
TEST_F(AppSettingsTest, TheLogQuotesOutsideValuesShortAndEscaped) {
    // The same five million letters serve as the value of contentServer and as the name of an
    // unknown member, since both are text from outside that the log quotes.
    const QByteArray huge(5'000'000, 'h');
    writeFile(R"({"contentServer": ")" + huge + R"(", ")" + huge + R"(": 1})");
    QProcessEnvironment env = environment();
    // The name holds the right-to-left override, which would reverse the text shown after it, and
    // a line break that would make "ERROR forged" look like a log entry of its own.
    env.insert("SULDANE_WISH_COUNTER_NAME", QString::fromUtf8("abc\u202Edef\nERROR forged"));
    LogCapture log;
    loadAppSettings(env);
    // One line each is expected for the long value, the unknown member and the counter's name. The
    // loop below would pass on an empty log, so the count is asserted first.
    ASSERT_GE(log.lines.size(), 3u) << log.all();
    for (const std::string& line : log.lines) {
        // The limit is in bytes and covers the whole line, the words around the quoted value
        // included. The failure message is cut as well, so that a failing test does not print
        // megabytes.
        EXPECT_LT(line.size(), 400u) << line.substr(0, 200);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find("\u202E"), std::string::npos) << line;
    }
    const std::string cut = " more bytes]";
    // A long value is logged as its first kQuotedBytes bytes in quotes, followed by how many were
    // left out, here 5000000 less kQuotedBytes.
    EXPECT_TRUE(log.contains("contentServer: \"" + std::string(logging::kQuotedBytes, 'h') +
                             "\"... [" + std::to_string(huge.size() - logging::kQuotedBytes) + cut))
        << log.all().substr(0, 2000);
    EXPECT_TRUE(log.contains("unknown member \"hhh")) << log.all().substr(0, 2000);
    // A raw string, so the backslashes are literal: the log must show the escapes themselves, the
    // code point in lower-case hex.
    EXPECT_TRUE(log.contains(R"("abc\u202edef\nERROR forged")")) << log.all();
}

TEST_F(AppSettingsTest, AFileNestedTooDeeplyIsIgnored) {
    // The brackets balance and the JSON is well formed, so depth alone is what rules the file out.
    // The good contentServer ahead of the deep member is dropped with it.
    writeFile(R"({"contentServer": "http://127.0.0.1:1", "deep": )" + QByteArray(100, '[') +
              QByteArray(100, ']') + "}");
    LogCapture log;
    const AppSettings settings = loadAppSettings(environment());
    EXPECT_EQ(settings.contentServer, AppSettings{}.contentServer);
    EXPECT_TRUE(log.contains("nested too deeply"));
}

TEST_F(AppSettingsTest, CloudOptionsComeFromTheFileForTheMobilePlatformsOnly) {
    writeFile(R"({"cloud": {
        "android": {"apiKey": "android-key", "appId": "1:2:android:3", "messagingSenderId": "42",
                    "projectId": "suldane-test", "storageBucket": "suldane-test.example"},
        "ios": {"apiKey": "ios-key", "appId": "1:2:ios:3", "iosClientId": "client",
                "iosBundleId": "example.suldane", "projectId": "suldane-test"}}})");
    const AppSettings settings = loadAppSettings(environment());
    EXPECT_EQ(settings.cloudAndroid.apiKey, "android-key");
    EXPECT_EQ(settings.cloudAndroid.storageBucket, "suldane-test.example");
    EXPECT_EQ(settings.cloudIos.iosBundleId, "example.suldane");
    EXPECT_EQ(settings.cloudIos.iosClientId, "client");

    // The result may be empty, and an empty one equals no options, so these two lines also check
    // that the mobile platforms get any at all.
    EXPECT_EQ(cloudOptionsFor(settings, Platform::android), settings.cloudAndroid);
    EXPECT_EQ(cloudOptionsFor(settings, Platform::ios), settings.cloudIos);
    for (Platform desktop : {Platform::windows, Platform::linux, Platform::macos}) {
        EXPECT_FALSE(cloudOptionsFor(settings, desktop)) << platformName(desktop).toStdString();
    }
}

TEST_F(AppSettingsTest, TheExampleFileReadsBackAsTheDefaultsWithoutComplaint) {
    // Keeps the example in step with the loader: a member the loader does not know would be
    // logged, and a value that differs from its default would fail the comparison.
    writeFile(settingsFileExample().toUtf8());
    LogCapture log;
    EXPECT_EQ(loadAppSettings(environment()), AppSettings{});
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST(AppSettingsAddresses, CounterAddressNamesThePlatformsCounter) {
    AppSettings settings;
    // The address is the server, "/hit/", the namespace, and the platform's name with "counter"
    // after it, so Windows under "ns" ends in /hit/ns/windowscounter.
    settings.hitCounterServer = "http://127.0.0.1:9000";
    settings.hitCounterNamespace = "ns";
    const struct {
        Platform platform;
        const char* address;
    } cases[] = {
        {Platform::windows, "http://127.0.0.1:9000/hit/ns/windowscounter"},
        {Platform::linux, "http://127.0.0.1:9000/hit/ns/linuxcounter"},
        {Platform::macos, "http://127.0.0.1:9000/hit/ns/macoscounter"},
        {Platform::android, "http://127.0.0.1:9000/hit/ns/androidcounter"},
        {Platform::ios, "http://127.0.0.1:9000/hit/ns/ioscounter"},
    };
    for (const auto& c : cases) EXPECT_EQ(hitCounterAddress(settings, c.platform), c.address);
}

TEST(AppSettingsSecrets, TheDescriptionNeverShowsTheToken) {
    AppSettings settings;
    EXPECT_TRUE(describeAppSettings(settings).join('\n').contains("uploadToken: (not set)"));
    // One letter repeated, so that even four characters of the token shown in a row would be found
    // as "ffff".
    settings.uploadToken = Secret(QString(256, QLatin1Char('f')));
    const QString description = describeAppSettings(settings).join('\n');
    EXPECT_TRUE(description.contains("uploadToken: (set)"));
    EXPECT_FALSE(description.contains("ffff"));
    // Shows that the description does carry the other settings, so the check for the token is not
    // met by an empty text.
    EXPECT_TRUE(description.contains(settings.contentServer));
}

TEST(AppSettingsHook, TestsReplaceTheSettingsInForce) {
    AppSettings replaced;
    replaced.contentServer = "http://127.0.0.1:7777";
    const auto previous = setAppSettings(replaced);
    EXPECT_EQ(appSettings().contentServer, "http://127.0.0.1:7777");
    // setAppSettings returns the settings it replaces. This second call puts the earlier ones back
    // for later tests in the same process and hands back this test's own, which the last line
    // compares.
    const auto mine = setAppSettings(previous);
    EXPECT_EQ(mine, replaced);
}

}  // namespace
