// The home page's start tasks: autosave timing, the restore of the saved build through the
// options panel's reader, the protection of a saved build that could not be restored, the
// version and notices fetch, the usage counter and the deep links.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include "calculator/global_state.h"
#include "calculator/record_writer.h"
#include "components/home_page.h"
#include "platform/app_settings.h"
#include "platform/fake_http_client.h"
#include "platform/test_doubles.h"
#include "platform_test_support.h"
#include "shell_test_support.h"
#include "variables.h"
#include "widgets/snack_bar.h"

using namespace std::chrono_literals;

namespace {

// An options panel state without a widget, registered under the options panel's key.
class RegisteredTestPanel : public BuffPanelState {
  public:
    RegisteredTestPanel() : BuffPanelState(GlobalState::instance()) {
        global_state::buffPanelKey().attach(this);
    }
    ~RegisteredTestPanel() override { global_state::buffPanelKey().detach(this); }

  protected:
    void markNeedsBuild() override {}
};

const QString kKey = QStringLiteral("savedstate");

QString versionBody(const char* version) {
    return QStringLiteral(R"({"data":{"attributes":{"version":"%1"}}})").arg(version);
}

const char kNoticeBody[] = R"({"data":{"attributes":{
    "emergencycn":"维护","historycn":"中文正文",
    "emergencyen":"Maintenance","historyen":"English text",
    "emergencyjp":"メンテ","historyjp":"日本語本文"}}})";

// Everything a home page needs in a test: catalogs, in-memory preferences, English, a fake HTTP
// client with local addresses, manual timers and a window for the snack bars.
class HomePageTest : public ::testing::Test {
  protected:
    HomePageTest() : language_(languageCode()) {
        shell_test::ensureCatalogs();
        variables = Variables{};
        AppSettings settings;
        settings.contentServer = QStringLiteral("http://127.0.0.1:9");
        settings.hitCounterServer = QStringLiteral("http://127.0.0.1:9");
        previousSettings_ = setAppSettings(settings);
        previousHttp_ = setHttpClient(http);
        auto owned = std::make_unique<home::ManualTimers>();
        timers = owned.get();
        window.resize(800, 600);
        page = new HomePage(&window, nullptr, std::move(owned));
    }
    ~HomePageTest() override {
        delete page;
        setHttpClient(previousHttp_);
        setAppSettings(previousSettings_);
    }
    virtual const char* languageCode() const { return "en_US"; }

    MemoryPreferences& prefs() { return *language_.prefs.store; }
    QUrl address(const char* path) const {
        return QUrl(appSettings().contentServer + QString::fromLatin1(path));
    }
    void reply(const char* path, int status, const QString& body) {
        http->setReply("GET", address(path), HttpReply{status, body, {}});
    }
    QString snackText() {
        SnackBar* bar = SnackBarHost::of(&window)->current();
        return bar ? bar->text() : QString();
    }

    shell_test::ScopedLanguage language_;
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    home::ManualTimers* timers = nullptr;
    QWidget window;
    HomePage* page = nullptr;

  private:
    std::optional<AppSettings> previousSettings_;
    std::shared_ptr<HttpClient> previousHttp_;
};

TEST_F(HomePageTest, FirstRunWritesTheBuildAfterTheDelayThenEveryPeriod) {
    page->start();
    shell_test::settle();
    EXPECT_EQ(GlobalState::instance().currentCharacter(), "10000037");
    timers->advance(14999ms);
    EXPECT_FALSE(prefs().contains(kKey));
    timers->advance(1ms);
    ASSERT_TRUE(prefs().contains(kKey));
    EXPECT_EQ(prefs().getString(kKey)->toStdString(), helper::exportdata().dump());
    const int writes = prefs().writeCount;
    timers->advance(10000ms);
    EXPECT_EQ(prefs().writeCount, writes + 2);
}

TEST_F(HomePageTest, TextsThatAreNoBuildBehaveLikeAFirstRun) {
    for (const char* stored : {"999", "not a build", ""}) {
        SCOPED_TRACE(stored);
        prefs().setString(kKey, QString::fromUtf8(stored));
        GlobalState::instance().setCurrentCharacter("10000037");
        EXPECT_TRUE(page->restoreSavedState());
        EXPECT_TRUE(page->savedBuildGuard().mayWrite());
        EXPECT_EQ(snackText(), QString());
    }
    page->start();
    timers->advance(15s);
    EXPECT_EQ(prefs().getString(kKey)->toStdString(), helper::exportdata().dump());
}

TEST_F(HomePageTest, ASavedBuildIsRestoredThroughTheOptionsPanel) {
    RegisteredTestPanel panel;
    auto record = helper::exportdata();
    record["character"] = "ganyu";  // an alias: the record's id becomes current
    record["level"] = 90;
    record["manualatk"] = 123;
    prefs().setString(kKey, QString::fromStdString(record.dump()));
    GlobalState::instance().setLevel(80);

    page->start();
    shell_test::settle();
    EXPECT_EQ(GlobalState::instance().currentCharacter(), "10000037");
    EXPECT_EQ(GlobalState::instance().level(), 90);
    EXPECT_EQ(panel.manualatkController.text(), "123");
    EXPECT_TRUE(page->savedBuildGuard().mayWrite());
    EXPECT_EQ(snackText(), QString());
    timers->advance(15s);
    EXPECT_EQ(nlohmann::json::parse(prefs().getString(kKey)->toStdString())["level"], 90);
}

TEST_F(HomePageTest, ABuildThatCannotBeRestoredIsKeptUntilTheUserChangesTheBuild) {
    auto valid = helper::exportdata();
    auto badLevel = valid;
    badLevel["level"] = 85;  // no level row: the reader refuses the record
    auto badCharacter = valid;
    badCharacter["character"] = "nobody";
    struct Case {
        const char* name;
        std::string text;
        bool withPanel;
    };
    for (const Case& c :
         {Case{"not JSON", "{broken", true}, Case{"record error", badLevel.dump(), true},
          Case{"unknown character", badCharacter.dump(), true},
          Case{"no options panel", valid.dump(), false}}) {
        SCOPED_TRACE(c.name);
        delete page;
        auto owned = std::make_unique<home::ManualTimers>();
        timers = owned.get();
        page = new HomePage(&window, nullptr, std::move(owned));
        SnackBarHost::of(&window)->hideCurrent();
        shell_test::settle();
        const QString stored = QString::fromStdString(c.text);
        prefs().setString(kKey, stored);
        std::optional<RegisteredTestPanel> panel;
        if (c.withPanel) panel.emplace();
        LogCapture log;

        page->start();
        shell_test::settle();
        EXPECT_FALSE(page->savedBuildGuard().mayWrite());
        EXPECT_EQ(snackText(), l10n::t("The saved build could not be restored"));
        EXPECT_TRUE(log.contains("saved build not restored"));
        timers->advance(30s);
        EXPECT_EQ(prefs().getString(kKey), stored);

        // The user's own change makes the build on screen the one to keep.
        GlobalState::instance().setDmgScale(10);
        timers->advance(5s);
        EXPECT_EQ(prefs().getString(kKey)->toStdString(), helper::exportdata().dump());
    }
}

TEST_F(HomePageTest, TheUserIsToldOnlyOnce) {
    prefs().setString(kKey, QStringLiteral("{broken"));
    EXPECT_FALSE(page->restoreSavedState());
    SnackBarHost::of(&window)->hideCurrent();
    shell_test::settle();
    EXPECT_FALSE(page->restoreSavedState());
    EXPECT_EQ(SnackBarHost::of(&window)->current(), nullptr);
    EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0);
}

TEST_F(HomePageTest, AFailedAutosaveKeepsThePreviousValueAndIsLogged) {
    prefs().setString(kKey, QStringLiteral("999"));
    prefs().failWrites = true;
    LogCapture log;
    page->autosave();
    EXPECT_EQ(prefs().getString(kKey), QStringLiteral("999"));
    EXPECT_TRUE(log.contains("autosave failed"));
    prefs().failWrites = false;
    page->autosave();
    EXPECT_EQ(prefs().getString(kKey)->toStdString(), helper::exportdata().dump());
}

TEST_F(HomePageTest, VersionCheckSetsTheNewVersionNoticeOnlyForANewerVersion) {
    struct Case {
        const char* version;
        bool newer;
    };
    for (const Case& c : {Case{"3.1", true}, Case{"3.0", false}, Case{"2.9", false}}) {
        SCOPED_TRACE(c.version);
        variables = Variables{};
        reply("/api/version", 200, versionBody(c.version));
        reply("/api/notificaiton", 200, QString::fromUtf8(kNoticeBody));
        page->fetchServerVersion();
        shell_test::settle();
        EXPECT_EQ(variables.serverversion, c.version);
        EXPECT_EQ(variables.newversion, c.newer);
    }
}

TEST_F(HomePageTest, VersionAndNoticesAreCheckedEachOnTheirOwn) {
    QSignalSpy changed(page, &HomePage::serverInfoChanged);
    reply("/api/version", 200, versionBody("3.1"));
    reply("/api/notificaiton", 200, QStringLiteral("<html>bad gateway</html>"));
    page->fetchServerVersion();
    shell_test::settle();
    EXPECT_TRUE(variables.newversion);
    EXPECT_EQ(variables.emergencynotice, "");

    variables = Variables{};
    reply("/api/version", 500, versionBody("3.1"));
    reply("/api/notificaiton", 200, QString::fromUtf8(kNoticeBody));
    page->fetchServerVersion();
    shell_test::settle();
    EXPECT_FALSE(variables.newversion);
    EXPECT_EQ(variables.serverversion, "3.0");
    EXPECT_EQ(variables.emergencynotice, "Maintenance");
    EXPECT_EQ(changed.count(), 2);
}

TEST(HomePageNotices, EachDisplayLanguageGetsItsOwnNotices) {
    struct Case {
        const char* locale;
        const char* headline;
        const char* text;
    };
    for (const Case& c :
         {Case{"zh_CN", "维护", "中文正文"}, Case{"en_US", "Maintenance", "English text"},
          Case{"ja_JP", "メンテ", "日本語本文"}}) {
        SCOPED_TRACE(c.locale);
        shell_test::ScopedLanguage language(c.locale);
        variables = Variables{};
        auto http = std::make_shared<FakeHttpClient>();
        const auto previous = setHttpClient(http);
        http->setHandler([](const HttpRequest& request) -> std::optional<HttpReply> {
            if (request.url.path().endsWith(QStringLiteral("/api/notificaiton"))) {
                return HttpReply{200, QString::fromUtf8(kNoticeBody), {}};
            }
            return HttpReply{200, versionBody("3.0"), {}};
        });
        QWidget window;
        HomePage page(&window, nullptr, std::make_unique<home::ManualTimers>());
        page.fetchServerVersion();
        shell_test::settle();
        EXPECT_EQ(variables.emergencynotice, c.headline);
        EXPECT_EQ(variables.historynotice, c.text);
        setHttpClient(previous);
    }
}

TEST_F(HomePageTest, StartSendsVersionNoticesAndOneCounterRequest) {
    PlatformOverride windows(Platform::windows);
    page->start();
    shell_test::settle();
    QStringList urls;
    for (const HttpRequest& request : http->requests()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_TRUE(request.headers.isEmpty());
        urls << request.url.toString();
    }
    EXPECT_EQ(urls, (QStringList{address("/api/version").toString(),
                                 address("/api/notificaiton").toString(),
                                 hitCounterAddress(appSettings(), Platform::windows)}));
    EXPECT_TRUE(urls.last().endsWith(QStringLiteral("/windowscounter")));
}

TEST_F(HomePageTest, DeepLinksOnIosOnly) {
    auto links = std::make_shared<FakeDeepLinkSource>();
    links->startLink = QStringLiteral("HarrowWorks://app/import?uid=812345678");
    const auto previous = setDeepLinkSource(links);
    {
        PlatformOverride linux(Platform::linux);
        page->initDeepLinks();
        EXPECT_EQ(links->initialLinkRequests, 0);
    }
    PlatformOverride ios(Platform::ios);
    QSignalSpy imports(page, &HomePage::importRequested);
    QSignalSpy widgets(page, &HomePage::widgetPageRequested);
    page->initDeepLinks();
    ASSERT_EQ(imports.count(), 1);
    EXPECT_EQ(imports.at(0).at(0).toString(), QStringLiteral("812345678"));
    EXPECT_EQ(page->pendingUid(), QStringLiteral("812345678"));

    links->deliver(QStringLiteral("zoradudurer://WIDGET/open"));
    EXPECT_EQ(widgets.count(), 1);
    LogCapture log;
    links->deliver(QStringLiteral("harrowworks://app/import?uid=../1"));
    links->deliver(QStringLiteral("zoradudurer://widget/open?x=1"));
    EXPECT_EQ(imports.count(), 1);
    EXPECT_EQ(widgets.count(), 1);
    EXPECT_EQ(page->pendingUid(), QStringLiteral("812345678"));
    EXPECT_TRUE(log.contains("no link handler valid"));
    links->fail(QStringLiteral("stream broke"));
    EXPECT_TRUE(log.contains("got err: stream broke"));
    setDeepLinkSource(previous);
}

}  // namespace
