/*
 * Keeps secrets in a map in memory, so none outlives the process, and gives access to the current
 * store, which setSecureStore replaces.
 */
#include "app/platform/secure_store.h"

#include "app/platform/service_slot.h"

std::optional<Secret> ProcessMemorySecureStore::read(const QString& name) const {
    const auto it = secrets_.constFind(name);
    // Only an unknown name gives nullopt; a stored empty secret comes back as an empty Secret.
    if (it == secrets_.constEnd()) return std::nullopt;
    return it.value();
}

bool ProcessMemorySecureStore::write(const QString& name, const Secret& secret) {
    secrets_.insert(name, secret);
    return true;
}

bool ProcessMemorySecureStore::remove(const QString& name) {
    secrets_.remove(name);
    return true;
}

SecureStore& secureStore() {
    return platform_detail::serviceIn<SecureStore>(
        [] { return std::make_shared<ProcessMemorySecureStore>(); });
}

std::shared_ptr<SecureStore> setSecureStore(std::shared_ptr<SecureStore> store) {
    return platform_detail::replaceService<SecureStore>(std::move(store));
}
