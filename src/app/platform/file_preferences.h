// The desktop preferences store: one JSON file, rewritten whole and atomically on every change.
#pragma once

#include <QJsonObject>

#include "app/platform/preferences.h"

class FilePreferences : public Preferences {
  public:
    // Reads the file if it exists. A file that cannot be read as a JSON object is kept aside as
    // "<path>.bad" (so a later write cannot destroy what might be recovered) and the store starts
    // empty. A file kept aside before is never replaced: the next one is "<path>.bad.2", and so on.
    explicit FilePreferences(QString path);

    // "preferences.json" in the user's configuration folder for this program.
    static QString defaultPath();

    const QString& path() const { return path_; }

    std::optional<QString> getString(const QString& key) const override;
    std::optional<QStringList> getStringList(const QString& key) const override;
    std::optional<qint64> getInt(const QString& key) const override;
    bool contains(const QString& key) const override { return values_.contains(key); }
    std::optional<QString> keptAsideFile() const override { return keptAside_; }

    // Each write replaces the file through a temporary file and a rename, so a crash or a full
    // disk leaves the previous file whole. When the write fails the value in memory is left as
    // it was too, so what the store answers always matches the disk. Storing the values the
    // store already holds leaves the file untouched.
    bool setString(const QString& key, const QString& value) override;
    bool setStringList(const QString& key, const QStringList& value) override;
    bool setInt(const QString& key, qint64 value) override;
    bool remove(const QString& key) override;

  private:
    bool commit(const QJsonObject& next);

    QString path_;
    QJsonObject values_;
    std::optional<QString> keptAside_;
};
