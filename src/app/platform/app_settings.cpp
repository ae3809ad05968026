/*
 * Builds one AppSettings by layering sources: the struct's defaults, then the JSON file through
 * applyFile(), then the environment variables. The kFields table drives this, and the example file
 * and the start-up description walk the same rows, so a setting without a row there is neither
 * loaded nor shown. Text for these rows passes through apply(), which leaves the earlier value in
 * place when its check fails; cloud options come from the file alone and have tables of their own.
 * appSettings() loads on first use and keeps the result with the file's report, and
 * setAppSettings() replaces both.
 */
#include "app/platform/app_settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>
#include <variant>

#include "app/l10n/localization.h"
#include "core/logging.h"
#include "core/util/json_depth.h"

namespace {

// How a setting's text is checked before it replaces the value from the source before.
enum class Kind { address, pathSegment, label, secret, positiveInteger };

using Member = std::variant<QString AppSettings::*, Secret AppSettings::*, int AppSettings::*,
                            qint64 AppSettings::*>;

// Ties a setting's JSON member and environment variable to its check and its place in AppSettings.
// The kind and the member's type must agree: apply() calls std::get for the type the kind implies,
// and a mismatch throws std::bad_variant_access.
struct Field {
    const char* fileKey;
    const char* environmentName;
    Kind kind;
    Member member;
};

// The row order is the order in which variables are read and reported and in which
// describeAppSettings() lists its lines.
const Field kFields[] = {
    {"contentServer", "SULDANE_CONTENT_SERVER", Kind::address, &AppSettings::contentServer},
    {"showcaseServer", "SULDANE_SHOWCASE_SERVER", Kind::address, &AppSettings::showcaseServer},
    {"scoreServer", "SULDANE_SCORE_SERVER", Kind::address, &AppSettings::scoreServer},
    {"hitCounterServer", "SULDANE_HIT_COUNTER", Kind::address, &AppSettings::hitCounterServer},
    {"hitCounterNamespace", "SULDANE_HIT_COUNTER_NAMESPACE", Kind::pathSegment,
     &AppSettings::hitCounterNamespace},
    {"website", "SULDANE_WEBSITE", Kind::address, &AppSettings::website},
    {"websiteStartPage", "SULDANE_START_PAGE", Kind::address, &AppSettings::websiteStartPage},
    {"otherAppPage", "SULDANE_OTHER_APP_PAGE", Kind::address, &AppSettings::otherAppPage},
    {"cookieHelpPage", "SULDANE_COOKIE_HELP_PAGE", Kind::address, &AppSettings::cookieHelpPage},
    {"uploadToken", "SULDANE_UPLOAD_TOKEN", Kind::secret, &AppSettings::uploadToken},
    {"httpTimeoutMs", "SULDANE_HTTP_TIMEOUT_MS", Kind::positiveInteger,
     &AppSettings::httpTimeoutMs},
    {"httpMaxReplyBytes", "SULDANE_HTTP_MAX_REPLY_BYTES", Kind::positiveInteger,
     &AppSettings::httpMaxReplyBytes},
    {"wikiSite", "SULDANE_WIKI_SITE", Kind::address, &AppSettings::wikiSite},
    {"wikiPicture", "SULDANE_WIKI_PICTURE", Kind::address, &AppSettings::wikiPicture},
    {"wishCounterSite", "SULDANE_WISH_COUNTER_SITE", Kind::address, &AppSettings::wishCounterSite},
    {"wishCounterPicture", "SULDANE_WISH_COUNTER_PICTURE", Kind::address,
     &AppSettings::wishCounterPicture},
    {"wishCounterName", "SULDANE_WISH_COUNTER_NAME", Kind::label, &AppSettings::wishCounterName},
    {"databaseSite", "SULDANE_DATABASE_SITE", Kind::address, &AppSettings::databaseSite},
    {"databasePicture", "SULDANE_DATABASE_PICTURE", Kind::address, &AppSettings::databasePicture},
};

struct CloudField {
    const char* fileKey;
    QString CloudOptions::*member;
};

// These rows have no environment name, so only the settings file can set them. The "ios" prefix of
// a key carries meaning: settingsFileExample() uses it to leave such members out of the Android
// section.
const CloudField kCloudFields[] = {
    {"apiKey", &CloudOptions::apiKey},
    {"appId", &CloudOptions::appId},
    {"messagingSenderId", &CloudOptions::messagingSenderId},
    {"projectId", &CloudOptions::projectId},
    {"storageBucket", &CloudOptions::storageBucket},
    {"iosClientId", &CloudOptions::iosClientId},
    {"iosBundleId", &CloudOptions::iosBundleId},
};

struct CloudSection {
    const char* fileKey;
    CloudOptions AppSettings::*member;
};

const CloudSection kCloudSections[] = {
    {"android", &AppSettings::cloudAndroid},
    {"ios", &AppSettings::cloudIos},
};

void warn(const QString& message) {
    logging::logger().error("settings: " + message.toStdString());
}

// A value or member name from the file or the environment as a warning quotes it.
QString quoted(const QString& text) {
    return QString::fromStdString(logging::quoted(text.toStdString()));
}

// A base address as requests use it: http or https, a host, no query or fragment, and no
// trailing "/" (requests append paths that begin with "/").
std::optional<QString> baseAddress(const QString& text) {
    // Strict mode makes malformed text invalid instead of letting QUrl repair it; only surrounding
    // spaces are forgiven.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // A query or fragment would swallow the path that requests append, so an address with either
    // is refused.
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()) {
        return std::nullopt;
    }
    // QUrl lowercases the scheme while parsing, so "HTTPS" passes this comparison too.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        return std::nullopt;
    }
    // Every trailing slash goes, not just one: a path of "/api//" is kept as "/api", and appending
    // "/hit" then gives "/api/hit".
    QString normal = url.toString(QUrl::FullyEncoded);
    while (normal.endsWith(QLatin1Char('/'))) normal.chop(1);
    return normal;
}

// Stores the text in the field if it passes the field's check, and says whether it did; `source`
// names where it came from in the log line. Only non-secret values are quoted back.
bool apply(AppSettings& settings, const Field& field, const QString& text, const QString& source) {
    // The log line names the file's member even when the value came from a variable, for example
    // "environment httpTimeoutMs".
    const QString where = source + QStringLiteral(" ") + QLatin1String(field.fileKey);
    switch (field.kind) {
        case Kind::address:
            if (const auto address = baseAddress(text)) {
                settings.*std::get<QString AppSettings::*>(field.member) = *address;
                return true;
            }
            warn(where + QStringLiteral(": ") + quoted(text) +
                 QStringLiteral(" is not an http or https address; ignored"));
            return false;
        case Kind::pathSegment:
            // hitCounterAddress() puts this text between slashes without encoding it, so any of
            // these three characters would change the structure of the address. Spaces are neither
            // trimmed nor refused.
            if (!text.isEmpty() && !text.contains(QLatin1Char('/')) &&
                !text.contains(QLatin1Char('?')) && !text.contains(QLatin1Char('#'))) {
                settings.*std::get<QString AppSettings::*>(field.member) = text;
                return true;
            }
            warn(where + QStringLiteral(": ") + quoted(text) +
                 QStringLiteral(" cannot be one segment of an address; ignored"));
            return false;
        case Kind::label:
            // A label on a button: one short line.
            if (!text.trimmed().isEmpty() && text.size() <= 64 &&
                !text.contains(QLatin1Char('\n'))) {
                // Length and line breaks were checked before trimming: a 60-letter name with five
                // spaces around it counts as 65 and has already been refused.
                settings.*std::get<QString AppSettings::*>(field.member) = text.trimmed();
                return true;
            }
            warn(where + QStringLiteral(": ") + quoted(text) +
                 QStringLiteral(" is not a short one-line name; ignored"));
            return false;
        case Kind::secret:
            // Taken as it stands, with no check that could fail, so there is no warning here that
            // might quote the secret.
            settings.*std::get<Secret AppSettings::*>(field.member) = Secret(text);
            return true;
        case Kind::positiveInteger: {
            bool ok = false;
            // Text such as "10s" or "1.5" leaves ok false, as does a number too large for 64 bits.
            const qint64 number = text.trimmed().toLongLong(&ok);
            // The member's own type sets the upper limit. For 3000000000, httpTimeoutMs is an int
            // and refuses it with the warning below, while httpMaxReplyBytes is a qint64 and takes
            // it.
            if (auto* asInt = std::get_if<int AppSettings::*>(&field.member)) {
                if (ok && number > 0 && number <= std::numeric_limits<int>::max()) {
                    settings.** asInt = int(number);
                    return true;
                }
            } else if (ok && number > 0) {
                settings.*std::get<qint64 AppSettings::*>(field.member) = number;
                return true;
            }
            warn(where + QStringLiteral(": ") + quoted(text) +
                 QStringLiteral(" is not a positive whole number; ignored"));
            return false;
        }
    }
    // Each case above returns, so this is reached only if kind holds none of the listed values.
    return false;
}

// The file's value as text: addresses and other texts must be JSON strings, numbers may be JSON
// whole numbers or their text; nothing when the type does not fit the field.
std::optional<QString> fileText(const QJsonValue& value, Kind kind) {
    if (value.isString()) return value.toString();
    if (kind == Kind::positiveInteger && value.isDouble()) {
        // The smallest qint64 serves as the mark for "not a whole number": 15000 becomes "15000",
        // while 1.5 yields the mark and so no text. Zero and negative numbers still come through
        // as text, and apply() refuses them.
        const qint64 number = value.toInteger(std::numeric_limits<qint64>::min());
        if (number != std::numeric_limits<qint64>::min()) return QString::number(number);
    }
    return std::nullopt;
}

// Copies the known members of one platform's object into its options. Each member stands alone, so
// a bad one is logged and noted in `ignored` while the others are still applied. Unlike apply(),
// this checks only that the value is a string, so an empty one is stored as well.
void applyCloudSection(CloudOptions& options, const QJsonValue& section, const QString& where,
                       const QString& name, QStringList& ignored) {
    if (!section.isObject()) {
        warn(where + QStringLiteral(" is not an object; ignored"));
        ignored << name;
        return;
    }
    const QJsonObject object = section.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto field = std::find_if(std::begin(kCloudFields), std::end(kCloudFields),
                                        [&](const CloudField& f) { return it.key() == f.fileKey; });
        if (field == std::end(kCloudFields)) {
            warn(where + QStringLiteral(": unknown member ") + quoted(it.key()) +
                 QStringLiteral("; ignored"));
        } else if (!it.value().isString()) {
            warn(where + QStringLiteral(".") + it.key() +
                 QStringLiteral(" is not a text; ignored"));
            ignored << name + QLatin1Char('.') + it.key();
        } else {
            options.*field->member = it.value().toString();
        }
    }
}

// Applies the file's members; `report` gets what kept the file from being used whole.
void applyFile(AppSettings& settings, const QString& path, SettingsFileReport& report) {
    QFile file(path);
    // Having no settings file is normal: nothing is logged and the report stays as it was, so the
    // caller sees no problem.
    if (!file.exists()) return;
    const QString source = QStringLiteral("file ") + path;
    if (!file.open(QIODevice::ReadOnly)) {
        warn(source + QStringLiteral(": cannot read (") + file.errorString() +
             QStringLiteral("); using the other sources"));
        report.unreadable = true;
        return;
    }
    const QByteArray bytes = file.readAll();
    // Checked on the raw bytes before the parser runs, so a file nested past the limit is given up
    // whole and never reaches fromJson().
    if (util::nestedDeeperThan(std::string_view(bytes.constData(), bytes.size()))) {
        warn(source + QStringLiteral(": nested too deeply; using the other sources"));
        report.unreadable = true;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // An array parses without error but has no named members, so it is turned down as well, and so
    // is an empty file. Up to here no setting has been touched, which is why `unreadable` can mean
    // that none of the file is used.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        warn(source + QStringLiteral(": not a JSON object (") + error.errorString() +
             QStringLiteral("); using the other sources"));
        report.unreadable = true;
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Cloud options sit one level deeper and have no row in kFields, so this must come before
        // the table lookup, which would call the member unknown.
        if (it.key() == QLatin1String("cloud")) {
            if (!it.value().isObject()) {
                warn(source + QStringLiteral(": cloud is not an object; ignored"));
                report.ignored << it.key();
                continue;
            }
            const QJsonObject cloud = it.value().toObject();
            for (const CloudSection& section : kCloudSections) {
                // A section that is absent keeps its options as they were and is not reported.
                if (cloud.contains(QLatin1String(section.fileKey))) {
                    const QString name = QStringLiteral("cloud.") + QLatin1String(section.fileKey);
                    applyCloudSection(settings.*section.member,
                                      cloud.value(QLatin1String(section.fileKey)),
                                      source + QStringLiteral(": ") + name, name, report.ignored);
                }
            }
            continue;
        }
        const auto field = std::find_if(std::begin(kFields), std::end(kFields),
                                        [&](const Field& f) { return it.key() == f.fileKey; });
        if (field == std::end(kFields)) {
            warn(source + QStringLiteral(": unknown member ") + quoted(it.key()) +
                 QStringLiteral("; ignored"));
            continue;
        }
        // A member can fail in two places: here when its JSON type does not fit, or in apply()
        // when its text fails the check. Each logs its own reason, and both add the name to the
        // report.
        if (const auto text = fileText(it.value(), field->kind)) {
            if (!apply(settings, *field, *text, source)) report.ignored << it.key();
        } else {
            warn(source + QStringLiteral(": ") + it.key() +
                 QStringLiteral(" has the wrong type; ignored"));
            report.ignored << it.key();
        }
    }
}

// Holds the one shared instance; empty means the sources have not been read yet or are to be read
// again.
std::optional<AppSettings>& settingsInForce() {
    static std::optional<AppSettings> settings;
    return settings;
}

// Empty both before the first load and after a load that found nothing to report.
std::optional<SettingsFileReport>& reportInForce() {
    static std::optional<SettingsFileReport> report;
    return report;
}

}  // namespace

// The reference points into the shared instance, so it must not be kept across setAppSettings(),
// which replaces or empties what it refers to.
const AppSettings& appSettings() {
    auto& settings = settingsInForce();
    if (!settings) {
        // Filling the report in the same call keeps it matched to the settings it describes.
        settings = loadAppSettings(QProcessEnvironment::systemEnvironment(), &reportInForce());
    }
    return *settings;
}

// The previous report is overwritten, not returned, so a caller that wants to restore both must
// take settingsFileReport() first. With no settings given, the next appSettings() call reloads and
// replaces `report` too.
std::optional<AppSettings> setAppSettings(std::optional<AppSettings> settings,
                                          std::optional<SettingsFileReport> report) {
    reportInForce() = std::move(report);
    return std::exchange(settingsInForce(), std::move(settings));
}

// Does not load anything itself: call appSettings() first, or the result is empty whatever the
// file holds.
std::optional<SettingsFileReport> settingsFileReport() {
    return reportInForce();
}

// Meant for a report that has something to say: with `unreadable` false and nothing ignored, the
// last text would end in an empty list.
QString settingsReportText(const SettingsFileReport& report) {
    if (report.unreadable) {
        if (report.environment.isEmpty()) {
            return l10n::t(
                       "The settings file %1 could not be read, so the built-in settings are used.")
                .arg(report.path);
        }
        // Both values go into one arg() call, which fills the places in a single pass; with
        // chained calls, a "%2" inside the path would be taken for a place to fill.
        return l10n::t(
                   "The settings file %1 could not be read, so the built-in settings are used "
                   "except where the environment variables %2 set them.")
            .arg(report.path, report.environment.join(QStringLiteral(", ")));
    }
    return l10n::t("Some settings in %1 have the wrong type or value and are not used: %2")
        .arg(report.path, report.ignored.join(QStringLiteral(", ")));
}

QString settingsFilePath(const QProcessEnvironment& environment) {
    const QString chosen = environment.value(QStringLiteral("SULDANE_SETTINGS_FILE"));
    // A variable that is set but empty counts as unset.
    if (!chosen.isEmpty()) return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/settings.json");
}

AppSettings loadAppSettings(const QProcessEnvironment& environment,
                            std::optional<SettingsFileReport>* report) {
    AppSettings settings;
    SettingsFileReport fileReport;
    fileReport.path = settingsFilePath(environment);
    applyFile(settings, fileReport.path, fileReport);
    // Runs after the file so that the environment wins. With 5000 in the file,
    // SULDANE_HTTP_TIMEOUT_MS=8000 gives 8000, while "abc" is logged and leaves 5000.
    for (const Field& field : kFields) {
        const QString name = QLatin1String(field.environmentName);
        // An empty variable counts as unset, so `VAR= program` does not blank an address.
        const QString text = environment.value(name);
        // Only variables that passed their check are noted, since settingsReportText() tells the
        // user that these are in force.
        if (!text.isEmpty() && apply(settings, field, text, QStringLiteral("environment"))) {
            fileReport.environment << name;
        }
    }
    // Accepted variables alone do not make a report; it is handed over only when the file was
    // unreadable or had ignored members.
    if (report) {
        *report = fileReport.unreadable || !fileReport.ignored.isEmpty()
                      ? std::optional<SettingsFileReport>(fileReport)
                      : std::nullopt;
    }
    return settings;
}

QString settingsFileExample() {
    const AppSettings defaults;
    QJsonObject object;
    for (const Field& field : kFields) {
        const QLatin1String key(field.fileKey);
        std::visit(
            [&](auto member) {
                // The variant holds a pointer to a member, so the visitor gets the field with its
                // real type and numbers are written as JSON numbers, such as 15000 for
                // httpTimeoutMs.
                const auto& value = defaults.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, Secret>) {
                    // A secret is written as an empty string instead of being read from the
                    // defaults.
                    object.insert(key, QString());
                } else {
                    object.insert(key, value);
                }
            },
            field.member);
    }
    QJsonObject cloud;
    for (const CloudSection& section : kCloudSections) {
        QJsonObject options;
        for (const CloudField& field : kCloudFields) {
            // Members are told apart by key prefix, so iosClientId and iosBundleId appear under
            // "ios" only.
            const bool iosOnly = QLatin1String(field.fileKey).startsWith(QLatin1String("ios"));
            if (iosOnly && section.member != &AppSettings::cloudIos) continue;
            options.insert(QLatin1String(field.fileKey), QString());
        }
        cloud.insert(QLatin1String(section.fileKey), options);
    }
    object.insert(QStringLiteral("cloud"), cloud);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// Nothing means the platform has no cloud SDK, not that it lacks configuration: a mobile platform
// with no options set still returns a CloudOptions with empty strings.
std::optional<CloudOptions> cloudOptionsFor(const AppSettings& settings, Platform platform) {
    switch (platform) {
        case Platform::android:
            return settings.cloudAndroid;
        case Platform::ios:
            return settings.cloudIos;
        default:
            return std::nullopt;
    }
}

// Joined without encoding, relying on the checks in apply(): the server has no trailing slash and
// the namespace is one segment. With the default namespace, the path on Windows is
// "/hit/suldane-damage-visualizer/windowscounter".
QString hitCounterAddress(const AppSettings& settings, Platform platform) {
    return settings.hitCounterServer + QStringLiteral("/hit/") + settings.hitCounterNamespace +
           QStringLiteral("/") + platformName(platform) + QStringLiteral("counter");
}

QStringList describeAppSettings(const AppSettings& settings) {
    QStringList lines;
    for (const Field& field : kFields) {
        QString value = std::visit(
            [&](auto member) {
                const auto& v = settings.*member;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, Secret>) {
                    // The type decides, not the field's name, so any later Secret member is
                    // redacted here as well.
                    return v.redacted();
                } else if constexpr (std::is_same_v<T, QString>) {
                    return v;
                } else {
                    return QString::number(v);
                }
            },
            field.member);
        lines.append(QLatin1String(field.fileKey) + QStringLiteral(": ") + value);
    }
    for (const CloudSection& section : kCloudSections) {
        // Only the project id stands for the whole section: other options that are filled in, the
        // API key included, are not printed, and without a project id the line reads "(not
        // configured)".
        const CloudOptions& options = settings.*section.member;
        lines.append(
            QStringLiteral("cloud.") + QLatin1String(section.fileKey) + QStringLiteral(": ") +
            (options.projectId.isEmpty() ? QStringLiteral("(not configured)")
                                         : QStringLiteral("project ") + options.projectId));
    }
    return lines;
}
