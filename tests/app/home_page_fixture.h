// The home page in a test, for the tests of its start tasks and of what it tells of the
// preferences file and its lock: the page on in-memory preferences or on a file of its own.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/dialogs/unsaved_close_dialog.h"
#include "app/pages/home_page.h"
#include "app/platform/app_settings.h"
#include "app/platform/file_preferences.h"
#include "app/platform/network_http_client.h"
#include "app/platform/test_doubles.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "devserver.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace home_page_test {

// The key the autosave stores the build under.
inline const QString kKey = QStringLiteral("savedstate");

// The local services server as content server and hit counter, reached through the real HTTP
// client, for as long as this lives.
class LocalServices {
  public:
    LocalServices() : server_(config()) {
        server_.start();
        AppSettings settings;
        settings.contentServer = QString::fromStdString(server_.baseUrl());
        settings.hitCounterServer = settings.contentServer;
        // Set so that a request to these services that carried it would show.
        settings.uploadToken = Secret(QStringLiteral("home-page-test-upload-token"));
        previousSettings_ = setAppSettings(settings);
        previousHttp_ = setHttpClient(std::make_shared<NetworkHttpClient>());
    }
    ~LocalServices() {
        setHttpClient(previousHttp_);
        setAppSettings(previousSettings_);
    }
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    devserver::DevServer& server() { return server_; }

  private:
    static devserver::Config config() {
        devserver::Config config;
        config.dataDir = std::filesystem::path(SULDANE_SOURCE_DIR) / "tests/fixtures/server";
        return config;
    }

    devserver::DevServer server_;
    std::optional<AppSettings> previousSettings_;
    std::shared_ptr<HttpClient> previousHttp_;
};

// Everything a home page needs in a test: catalogs, in-memory preferences, English, the local
// services server, manual timers and a window for the snack bars.
class HomePageTest : public ::testing::Test {
  protected:
    // The program's whole build, given back after the test.
    shell_test::KeptBuild keptBuild_;
    shell_test::RestoreLook lookGivenBack_;
    HomePageTest()
        : found_(helper::exportdata(program::state(), variables)), language_(languageCode()) {
        shell_test::ensureCatalogs();
        // Every case starts from the build a fresh program starts with, whatever ran before.
        applyBuildRecord(nlohmann::json(shell_test::defaultRecord()), program::state(), variables,
                         program::inputs());
        variables = Variables{};
        auto owned = std::make_unique<home::ManualTimers>();
        timers = owned.get();
        window.resize(800, 600);
        page = new HomePage(&window, nullptr, std::move(owned));
    }
    ~HomePageTest() override {
        delete page;
        // The program's build as this case found it, for the cases that run after it.
        applyBuildRecord(nlohmann::json(found_), program::state(), variables, program::inputs());
    }
    virtual const char* languageCode() const { return "en_US"; }

    MemoryPreferences& prefs() { return *language_.prefs.store; }
    devserver::DevServer& server() { return services_.server(); }
    QString snackText() {
        SnackBar* bar = SnackBarHost::of(&window)->current();
        return bar ? bar->text() : QString();
    }
    // Every message shown or waiting, in the order they come up; the window keeps none.
    QStringList takeSnackTexts() {
        QStringList texts;
        SnackBarHost* host = SnackBarHost::of(&window);
        while (SnackBar* bar = host->current()) {
            texts << bar->text();
            host->hideCurrent();
        }
        return texts;
    }
    // The build on screen as the autosave would store it, but at `level`.
    static QString recordAtLevel(int level) {
        auto record = helper::exportdata(program::state(), variables);
        record["level"] = level;
        return QString::fromStdString(record.dump());
    }
    // The one message on screen tells that writes to `path` fail, in its own words rather than
    // in those of the start's problem (`notSaid`).
    void expectSavingFailsTold(const QString& path, const char* notSaid) {
        const QString told = snackText();
        EXPECT_TRUE(told.startsWith("Your changes are not being saved.\n" + path +
                                    " could not be written because "))
            << told.toStdString();
        EXPECT_FALSE(told.contains(notSaid)) << told.toStdString();
        EXPECT_EQ(SnackBarHost::of(&window)->waiting(), 0);
    }
    // A new page that has not started, on fresh timers, with no message on screen.
    void renewPage() {
        delete page;
        auto owned = std::make_unique<home::ManualTimers>();
        timers = owned.get();
        page = new HomePage(&window, nullptr, std::move(owned));
        takeSnackTexts();
        shell_test::settle();
    }

    const nlohmann::ordered_json found_;
    shell_test::ScopedLanguage language_;
    LocalServices services_;
    home::ManualTimers* timers = nullptr;
    QWidget window;
    HomePage* page = nullptr;
};

// Makes `store` the program's preferences for as long as this lives.
class ScopedStore {
  public:
    explicit ScopedStore(std::shared_ptr<Preferences> store)
        : previous_(setPreferences(std::move(store))) {}
    ~ScopedStore() { setPreferences(previous_); }
    ScopedStore(const ScopedStore&) = delete;
    ScopedStore& operator=(const ScopedStore&) = delete;

  private:
    std::shared_ptr<Preferences> previous_;
};

inline std::int64_t storedLevel(const std::optional<QString>& stored) {
    if (!stored) return 0;
    return nlohmann::json::parse(stored->toStdString()).value("level", std::int64_t(0));
}

// The home page on a preferences file in a folder of its own, whose lock a second process can
// hold.
class HomePageOnFileTest : public HomePageTest {
  protected:
    HomePageOnFileTest()
        : path_(dir_.filePath("preferences.json")),
          store_(std::make_shared<FilePreferences>(path_)),
          scoped_(store_) {
        // Held by a live copy, a value waits in the background at once, as long as a busy
        // machine may need.
        store_->setLockWait(0);
        store_->setLockPatience(60000);
        renewPage();
        window.show();
        page->start();
        shell_test::settle();
        level_ = program::state().level();
    }
    ~HomePageOnFileTest() override { program::state().setLevel(level_); }

    qint64 levelInFile() const { return storedLevel(FilePreferences(path_).getString(kKey)); }
    UnsavedCloseDialog* question() const { return window.findChild<UnsavedCloseDialog*>(); }

    QTemporaryDir dir_;
    QString path_;
    std::shared_ptr<FilePreferences> store_;
    ScopedStore scoped_;
    int level_ = 0;
};

// What the window says while the close waits for the last change to be written.
inline const QString kSavingBeforeClose =
    QStringLiteral("Saving your changes before the window closes…");

}  // namespace home_page_test
