// The two preferences stores, for tests that hold both to one contract: each case runs against
// each store.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <ostream>

#include "app/platform/file_preferences.h"
#include "app/platform/memory_preferences.h"

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<Preferences>(const QString& path)> make;
};

inline const StoreKind kStores[] = {
    {"file", [](const QString& path) { return std::make_unique<FilePreferences>(path); }},
    {"memory", [](const QString&) { return std::make_unique<MemoryPreferences>(); }},
};

inline void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}
