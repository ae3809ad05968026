#include "app/platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/platform/file_preferences.h"
#include "app/platform/service_slot.h"
#include "core/logging.h"
#include "core/util/json_depth.h"

Preferences& preferences() {
    return platform_detail::serviceIn<Preferences>(
        [] { return std::make_shared<FilePreferences>(FilePreferences::defaultPath()); });
}

std::shared_ptr<Preferences> setPreferences(std::shared_ptr<Preferences> store) {
    return platform_detail::replaceService<Preferences>(std::move(store));
}

FilePreferences::FilePreferences(QString path) : path_(std::move(path)) {
    QFile file(path_);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        logging::logger().error("preferences: cannot read " + path_.toStdString() + ": " +
                                file.errorString().toStdString());
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error{};
    // Text nested too deeply counts as damaged, like any other text that is no JSON object.
    const bool tooDeep = util::nestedDeeperThan(std::string_view(bytes.constData(), bytes.size()));
    const QJsonDocument document =
        tooDeep ? QJsonDocument() : QJsonDocument::fromJson(bytes, &error);
    if (!tooDeep && error.error == QJsonParseError::NoError && document.isObject()) {
        values_ = document.object();
        return;
    }
    // An older damaged file may hold what the player still hopes to recover: never replace it.
    QString aside = path_ + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = path_ + QStringLiteral(".bad.") + QString::number(n);
    }
    if (!QFile::copy(path_, aside)) {
        logging::logger().error("preferences: cannot keep " + path_.toStdString() + " aside as " +
                                aside.toStdString());
        return;
    }
    keptAside_ = aside;
    logging::logger().error("preferences: " + path_.toStdString() +
                            " is not a JSON object, starting empty; the old file is kept as " +
                            aside.toStdString());
}

QString FilePreferences::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.json");
}

std::optional<QString> FilePreferences::getString(const QString& key) const {
    const QJsonValue value = values_.value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

std::optional<QStringList> FilePreferences::getStringList(const QString& key) const {
    const QJsonValue value = values_.value(key);
    if (!value.isArray()) return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString()) return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

std::optional<qint64> FilePreferences::getInt(const QString& key) const {
    const QJsonValue value = values_.value(key);
    if (!value.isDouble()) return std::nullopt;
    // A number with a fraction was not written by setInt, so it is another type.
    const double asDouble = value.toDouble();
    const qint64 asInteger = value.toInteger(std::numeric_limits<qint64>::min());
    if (asInteger == std::numeric_limits<qint64>::min() && asDouble != double(asInteger)) {
        return std::nullopt;
    }
    return asInteger;
}

bool FilePreferences::setString(const QString& key, const QString& value) {
    QJsonObject next = values_;
    next.insert(key, value);
    return commit(next);
}

bool FilePreferences::setStringList(const QString& key, const QStringList& value) {
    QJsonObject next = values_;
    next.insert(key, QJsonArray::fromStringList(value));
    return commit(next);
}

bool FilePreferences::setInt(const QString& key, qint64 value) {
    QJsonObject next = values_;
    next.insert(key, value);
    return commit(next);
}

bool FilePreferences::remove(const QString& key) {
    if (!values_.contains(key)) return true;
    QJsonObject next = values_;
    next.remove(key);
    return commit(next);
}

bool FilePreferences::commit(const QJsonObject& next) {
    // The autosave stores the same values every few seconds; the file already holds them.
    if (next == values_) return true;
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) {
        logging::logger().error("preferences: cannot create the folder " +
                                info.absolutePath().toStdString());
        return false;
    }
    QSaveFile file(path_);
    const QByteArray bytes = QJsonDocument(next).toJson(QJsonDocument::Indented);
    // Unbuffered, so a failed write is seen by QSaveFile itself: a buffered write that fails
    // only when commit() flushes would otherwise be renamed over the previous file half-written.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        // Only the path and the reason are logged: values can be private to the user.
        logging::logger().error("preferences: cannot write " + path_.toStdString() + ": " +
                                file.errorString().toStdString());
        return false;
    }
    values_ = next;
    return true;
}
