// The platform's protected credential store, for secrets of the user such as the home-screen
// widget's game cookie. Plain preferences are readable by anything with access to the user's
// files, so a login credential never goes there.
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "app/platform/secret.h"

class SecureStore {
  public:
    virtual ~SecureStore() = default;

    // The secret stored under the name, or nothing when none is stored.
    virtual std::optional<Secret> read(const QString& name) const = 0;
    // Stores the secret under the name in place of the one before; false when it was not stored.
    virtual bool write(const QString& name, const Secret& secret) = 0;
    // Forgets the secret under the name; true also when there was none.
    virtual bool remove(const QString& name) = 0;
    // Whether stored secrets outlive the program; a copy kept elsewhere may only be dropped
    // once a lasting store holds the secret.
    virtual bool persistent() const = 0;
};

// The desktop build has no protected credential store, and only the iOS build reaches the page
// that keeps a secret, so secrets stay in this process's memory: never on disk, never in the log,
// gone when the program ends.
class ProcessMemorySecureStore : public SecureStore {
  public:
    std::optional<Secret> read(const QString& name) const override;
    bool write(const QString& name, const Secret& secret) override;
    bool remove(const QString& name) override;
    bool persistent() const override { return false; }

  private:
    QHash<QString, Secret> secrets_;
};

// The program's credential store; the desktop one on first use.
SecureStore& secureStore();
// Replaces the program's credential store (tests); returns the previous one.
std::shared_ptr<SecureStore> setSecureStore(std::shared_ptr<SecureStore> store);
