// Where the outside services live and how to reach them. Compiled-in defaults, then the settings
// file, then the environment: each later source overrides the one before it.
//
// Environment: SULDANE_CONTENT_SERVER, SULDANE_SHOWCASE_SERVER, SULDANE_SCORE_SERVER,
// SULDANE_HIT_COUNTER, SULDANE_HIT_COUNTER_NAMESPACE, SULDANE_WEBSITE, SULDANE_START_PAGE,
// SULDANE_OTHER_APP_PAGE, SULDANE_COOKIE_HELP_PAGE, SULDANE_UPLOAD_TOKEN,
// SULDANE_HTTP_TIMEOUT_MS, SULDANE_HTTP_MAX_REPLY_BYTES, the toolbox's SULDANE_WIKI_SITE,
// SULDANE_WIKI_PICTURE, SULDANE_WISH_COUNTER_SITE, SULDANE_WISH_COUNTER_PICTURE,
// SULDANE_WISH_COUNTER_NAME, SULDANE_DATABASE_SITE, SULDANE_DATABASE_PICTURE, and
// SULDANE_SETTINGS_FILE for the file.
// Settings file: a JSON object with the members named in settingsFileExample(); absent members
// keep the value from before.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <optional>

#include "app/platform/platform.h"
#include "app/platform/secret.h"

// The cloud SDK's options for one mobile platform: deployment settings, empty until configured.
struct CloudOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString storageBucket;
    QString iosClientId;  // iOS only
    QString iosBundleId;  // iOS only

    friend bool operator==(const CloudOptions&, const CloudOptions&) = default;
};

struct AppSettings {
    // Base addresses, without a trailing "/": requests append "/api/...".
    QString contentServer = QStringLiteral("https://content.suldane.example");
    QString showcaseServer = QStringLiteral("https://showcase.suldane.example");
    QString scoreServer = QStringLiteral("https://score.suldane.example");
    QString hitCounterServer = QStringLiteral("https://hits.suldane.example");
    QString hitCounterNamespace = QStringLiteral("suldane-damage-visualizer");
    QString website = QStringLiteral("https://suldane.example");
    // Pages the drawer and the widget settings link to. Each is looked up in the translations
    // with the address itself as the key, so a language can point to a page of its own.
    QString websiteStartPage = QStringLiteral("https://suldane.example/home");
    QString otherAppPage = QStringLiteral("https://suldane.example/harrow-works");
    QString cookieHelpPage = QStringLiteral("https://suldane.example/widget-cookie");
    // Sent as the bearer token of build uploads. No token is compiled in: a deployment supplies
    // its own through the file or the environment.
    Secret uploadToken;
    // Whole time one request may take, from sending to the last byte.
    int httpTimeoutMs = 15000;
    // Replies beyond this many bytes are cut off and reported as failed.
    qint64 httpMaxReplyBytes = 8 * 1024 * 1024;
    CloudOptions cloudAndroid;
    CloudOptions cloudIos;
    // The toolbox's three community sites: each start page, the picture its tab shows and, for
    // the wish counter, the name its button carries. The database button opens "/index/" there.
    QString wikiSite = QStringLiteral("https://amber.suldane.example");
    QString wikiPicture = QStringLiteral("https://amber.suldane.example/media/toolbox-wiki.png");
    QString wishCounterSite = QStringLiteral("https://wishtally.suldane.example");
    QString wishCounterPicture =
        QStringLiteral("https://wishtally.suldane.example/media/toolbox-wish-counter.png");
    QString wishCounterName = QStringLiteral("WishTally");
    QString databaseSite = QStringLiteral("https://akasha.suldane.example");
    QString databasePicture =
        QStringLiteral("https://akasha.suldane.example/media/toolbox-database.png");

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// The settings in force; read from the file and the environment on first use.
const AppSettings& appSettings();

// What kept the settings file from being used whole.
struct SettingsFileReport {
    QString path;
    // The file is there but cannot be read, or is no JSON object: none of it is used.
    bool unreadable = false;
    // Members of the wrong type or with a value that is no use ("cloud.ios.appId" for a cloud
    // option), in the file's order; unknown members are not among them.
    QStringList ignored;
    // The environment variables whose values are in force, in the order they are read.
    QStringList environment{};

    friend bool operator==(const SettingsFileReport&, const SettingsFileReport&) = default;
};

// Defaults, overridden by the settings file, overridden by the environment. Bad values (an
// address that is not http or https, a timeout that is not a positive number) are logged and
// skipped, keeping the value from the source before. With `report`, it is set to what kept the
// file from being used whole, or nothing when the file was used whole (or was not there).
AppSettings loadAppSettings(const QProcessEnvironment& environment,
                            std::optional<SettingsFileReport>* report = nullptr);

// The report of the settings file behind appSettings(); nothing when that file was used whole.
std::optional<SettingsFileReport> settingsFileReport();

// Replaces the settings in force (tests) and returns the ones before. The next appSettings()
// call returns exactly these, without reading the file or the environment, and the file's
// report is `report`; with nothing, it reads the sources again.
std::optional<AppSettings> setAppSettings(std::optional<AppSettings> settings,
                                          std::optional<SettingsFileReport> report = std::nullopt);

// A short notice of the report in the current language, naming the file and, when the file
// could not be read, what is used instead.
QString settingsReportText(const SettingsFileReport& report);

// The settings file read by loadAppSettings: SULDANE_SETTINGS_FILE, or "settings.json" in the
// user's configuration folder for this program.
QString settingsFilePath(const QProcessEnvironment& environment);

// A complete settings file with every member at its default, to start a deployment's own file.
QString settingsFileExample();

// The cloud SDK options of a mobile platform; nothing for the others, which have no cloud SDK.
std::optional<CloudOptions> cloudOptionsFor(const AppSettings& settings, Platform platform);

// The usage counter's address for a platform: the counter service, "/hit/", the namespace, "/"
// and the platform's counter name ("windowscounter" ...).
QString hitCounterAddress(const AppSettings& settings, Platform platform);

// One line per setting for the start-up log; the upload token appears only as "(set)" or
// "(not set)".
QStringList describeAppSettings(const AppSettings& settings);
