// The builds saved on this device ("items" in the preferences), changed in single steps that no
// other copy of the program can come between, so two copies on one profile lose no build.
#pragma once

#include <QString>
#include <cstddef>
#include <string>

#include "app/platform/preferences.h"

namespace saved_builds {

enum class SaveResult {
    saved,
    unreadable,  // the entry holds something other than a list of texts; nothing was written
    failed,      // the write failed; the list is as it was
};

// Appends `record` to the list as it is stored now (over the cap the second-oldest goes first).
SaveResult save(Preferences& store, const std::string& record);

enum class DeleteResult {
    deleted,
    alreadyDeleted,  // no entry holds the text any more; nothing was written
    absent,          // there is no list (or no readable one); nothing was deleted
    failed,          // the write failed; the list is as it was
};

// Deletes the entry a card showed at `index` with `text` from the list as it is stored now,
// wherever another copy of the program has moved it (see community::removeSavedBuild).
DeleteResult remove(Preferences& store, std::size_t index, const QString& text);

}  // namespace saved_builds
