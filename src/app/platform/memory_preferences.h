// An in-memory preferences store for tests: same typing rules as the file store, nothing on disk.
#pragma once

#include <QHash>
#include <variant>

#include "app/platform/preferences.h"
#include "app/platform/save_status.h"

class MemoryPreferences : public Preferences {
  private:
    // Runs `operation` and tells when it changed what is unsaved.
    template <typename Operation>
    auto tellingUnsaved(Operation operation) {
        const Unsaved before = unsaved();
        auto result = operation();
        if (unsaved() != before) emit unsavedChanged();
        return result;
    }

  public:
    using Value = std::variant<QString, QStringList, qint64>;

    std::optional<QString> getString(const QString& key) const override {
        return get<QString>(key);
    }
    std::optional<QStringList> getStringList(const QString& key) const override {
        return get<QStringList>(key);
    }
    std::optional<qint64> getInt(const QString& key) const override { return get<qint64>(key); }

    bool setString(const QString& key, const QString& value) override { return put(key, value); }
    bool setStringList(const QString& key, const QStringList& value) override {
        return put(key, value);
    }
    bool setInt(const QString& key, qint64 value) override { return put(key, value); }
    bool remove(const QString& key) override { return put(key, std::nullopt); }
    // The times are compared when the value is written, also when a failed write is tried again.
    bool setStringIfLater(const QString& key, const QString& value, const QString& changedKey,
                          qint64 changedAtMs) override {
        return put(key, value, ChangeTime{changedKey, changedAtMs});
    }
    // A list update is the player's action, which tells of its own failure: it is not kept.
    UpdateResult updateStringList(const QString& key, const ListChange& change) override {
        return tellingUnsaved([&] { return update(key, change); });
    }

    // A value this store could not write is failed: no other copy holds its lock. Its reason is
    // the failure of the write that left it unsaved.
    Unsaved unsaved() const override {
        if (pending_.isEmpty()) return {};
        return {{}, pending_.keys(), unsavedFailure_, std::nullopt};
    }
    void dropUnsaved() override {
        if (pending_.isEmpty()) return;
        pending_.clear();
        unsavedFailure_.reset();
        changes_.clear();
        SaveStatus::instance().unsavedDropped();
        emit unsavedChanged();
    }
    // A failure holds while writes fail, with the reason they fail with now.
    std::optional<WriteFailure> failureNow(const WriteFailure&) const override {
        if (!failWrites) return std::nullopt;
        return failure;
    }
    void writeUnsaved() override {
        if (!pending_.isEmpty()) tellingUnsaved([this] { return tryWritePending(); });
    }

    bool contains(const QString& key) const override { return values_.contains(key); }
    std::optional<LoadProblem> loadProblem() const override {
        if (problem) return problem;
        if (keptAside) return LoadProblem{LoadProblem::Kind::keptAside, file, *keptAside};
        return std::nullopt;
    }
    // The stored keys, in no particular order.
    QStringList keys() const { return values_.keys(); }
    // Forgets every value, those not yet written too.
    void clear() {
        values_.clear();
        pending_.clear();
        unsavedFailure_.reset();
        changes_.clear();
    }

    // When set, every write and remove fails and leaves the stored values as they were, like a
    // full disk would; each write tried is reported to SaveStatus as the file store does, and
    // the values set are kept until a write works.
    bool failWrites = false;
    // The file this store stands for, as messages name it.
    QString file = QStringLiteral("/config/suldane/preferences.json");
    // What a failed write reports.
    WriteFailure failure{file, WriteFailureReason::diskFull, QStringLiteral("No space left")};
    // What loadProblem() answers besides a kept-aside file.
    std::optional<LoadProblem> problem;
    // Number of successful writes and removes, for tests that check a value was (not) saved.
    int writeCount = 0;
    // The copy a damaged file was kept as, reported as a file store that started on one would
    // (unless `problem` is set).
    std::optional<QString> keptAside;

  private:
    UpdateResult update(const QString& key, const ListChange& change) {
        const std::optional<QStringList> next = change(getStringList(key), contains(key));
        if (!next) return UpdateResult::declined;
        if (failWrites) {
            SaveStatus::instance().writeFailed(failure, !pending_.isEmpty());
            return UpdateResult::failed;
        }
        values_.insert(key, *next);
        ++writeCount;
        writePending();
        return UpdateResult::written;
    }

    template <typename T>
    std::optional<T> get(const QString& key) const {
        const auto it = values_.constFind(key);
        if (it == values_.constEnd()) return std::nullopt;
        if (const T* value = std::get_if<T>(&it.value())) return *value;
        return std::nullopt;
    }

    // The time of a change, stored under `key` beside the value it made.
    struct ChangeTime {
        QString key;
        qint64 atMs = 0;
    };

    // Like the file store, a value not written stays until written with the next write that
    // works, or replaced; with `changed`, it is written only over an older change.
    bool put(const QString& key, std::optional<Value> value,
             std::optional<ChangeTime> changed = std::nullopt) {
        return tellingUnsaved([&] {
            if (changed) {
                changes_.insert(key, *changed);
            } else {
                changes_.remove(key);
            }
            pending_.insert(key, std::move(value));
            return tryWritePending();
        });
    }

    // Writes the values not yet written, unless writes fail.
    bool tryWritePending() {
        if (failWrites) {
            unsavedFailure_ = failure;
            SaveStatus::instance().writeFailed(failure, true);
            return false;
        }
        ++writeCount;
        writePending();
        return true;
    }

    void writePending() {
        for (auto entry = pending_.cbegin(); entry != pending_.cend(); ++entry) {
            if (const auto changed = changes_.constFind(entry.key()); changed != changes_.cend()) {
                // A later change stored stays: this value is settled without being written.
                if (laterChangeStored(get<qint64>(changed->key), changed->atMs)) continue;
                values_.insert(changed->key, changed->atMs);
            }
            if (entry.value()) {
                values_.insert(entry.key(), *entry.value());
            } else {
                values_.remove(entry.key());
            }
        }
        pending_.clear();
        changes_.clear();
        SaveStatus::instance().writeSucceeded(false);
    }

    QHash<QString, Value> values_;
    QHash<QString, std::optional<Value>> pending_;
    std::optional<WriteFailure> unsavedFailure_;
    // The change times of the values in pending_ that are written only over an older change.
    QHash<QString, ChangeTime> changes_;
};
