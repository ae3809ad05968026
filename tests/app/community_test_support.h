// The local services server behind the community pages' tests: every outside address of the
// settings points at it, requests go through the desktop HTTP client, links reach a recording
// opener, and the language is English.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/platform/app_settings.h"
#include "app/platform/http_client.h"
#include "app/platform/network_http_client.h"
#include "app/platform/test_doubles.h"
#include "app/platform/web_images.h"
#include "devserver.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace community_test {

inline devserver::Config serverConfig() {
    devserver::Config config;
    config.dataDir = std::filesystem::path(SULDANE_SOURCE_DIR) / "tests/fixtures/server";
    return config;
}

// The server, the settings that name it, and the platform doubles, for one test.
class Services {
  public:
    Services() {
        server.start();
        const QString base = QString::fromStdString(server.baseUrl());
        settings.contentServer = base;
        settings.website = base;
        settings.wikiSite = base + QStringLiteral("/wiki");
        settings.wikiPicture = base + QStringLiteral("/media/toolbox-wiki.png");
        settings.wishCounterSite = base + QStringLiteral("/wish");
        settings.wishCounterPicture = base + QStringLiteral("/media/toolbox-wish-counter.png");
        settings.databaseSite = base + QStringLiteral("/akasha");
        settings.databasePicture = base + QStringLiteral("/media/toolbox-database.png");
        previousSettings_ = setAppSettings(settings);
        previousHttp_ = setHttpClient(std::make_shared<NetworkHttpClient>());
        previousOpener_ = setUrlOpener(opener);
        previousLimits_ = webImageLimits();
    }
    ~Services() {
        setWebImageLimits(previousLimits_);
        setUrlOpener(previousOpener_);
        setHttpClient(previousHttp_);
        setAppSettings(previousSettings_);
        server.stop();
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    QString base() const { return QString::fromStdString(server.baseUrl()); }

    shell_test::ScopedLanguage language{"en_US"};
    devserver::DevServer server{serverConfig()};
    AppSettings settings;
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();

  private:
    std::optional<AppSettings> previousSettings_;
    std::shared_ptr<HttpClient> previousHttp_;
    std::shared_ptr<UrlOpener> previousOpener_;
    WebImageLimits previousLimits_;
};

}  // namespace community_test
