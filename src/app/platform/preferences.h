// The key-value store that survives restarts: "savedstate", "items", "uid", the widget settings,
// the review date, and the theme and language choices.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Preferences {
  public:
    virtual ~Preferences() = default;

    // The stored value of that type, or nothing when the key is absent or holds another type.
    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<QStringList> getStringList(const QString& key) const = 0;
    virtual std::optional<qint64> getInt(const QString& key) const = 0;
    // Whether anything is stored under the key, of whatever type: a value the getters answer
    // nothing for may still be there, and must not be written over as if it were absent.
    virtual bool contains(const QString& key) const = 0;
    // Where a store file that could not be read was kept aside when this store started, or
    // nothing when there was none; values that were in it are not in the store.
    virtual std::optional<QString> keptAsideFile() const { return std::nullopt; }

    // Stores the value durably before returning; false when it could not be written.
    virtual bool setString(const QString& key, const QString& value) = 0;
    virtual bool setStringList(const QString& key, const QStringList& value) = 0;
    virtual bool setInt(const QString& key, qint64 value) = 0;
    virtual bool remove(const QString& key) = 0;
};

// The program's preferences; tests install an in-memory store.
Preferences& preferences();
// Replaces the program's preferences (the previous one is returned).
std::shared_ptr<Preferences> setPreferences(std::shared_ptr<Preferences> store);
