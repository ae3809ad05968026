// What stands where a file belongs when it is no file: told apart without following a link
// blindly, so that nothing is read or written through a link that leads to no file.
#pragma once

#include <QString>
#include <optional>

#include "app/platform/preferences.h"

// What stands at `path` when it is no file, a link at it left unfollowed; nothing for a file, a
// link to one, nothing at all, or a place that cannot be looked at.
std::optional<NonFile> nonFileAt(const QString& path);

// What stands there, in the log's words.
QString describeNonFile(const NonFile& inPlace);
