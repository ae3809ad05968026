// The preferences file's write lock between copies of the program: taking it, and telling a lock
// that a running copy holds from one that a copy left behind, which is taken over.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "app/platform/preferences.h"

class QLockFile;

namespace preferences_lock {

// What a look at a lock file that could not be taken found.
enum class Look {
    gone,   // let go meanwhile
    held,   // a running copy may hold it, or it changed while looked at: looked at again later
    stale,  // no running copy holds it
};

// Looks at the lock file at `lockPath`, which is there. Held: one whose id names a running
// process of this host, whatever its flock says; one with no id (a copy that has just made it
// writes its id next, and may be stopped in between) or of another host, or one that cannot be
// opened to tell, until it is older than `staleMs` (a time ahead of the clock is never old); one
// flocked by any process. One with no id that a look saw flocked is held only as long as it
// stays flocked: a copy writes its id before it lets go of its flock, so whatever let go of it
// was no copy at work, or one that ended before it wrote its id. Stale: one of this host whose
// process has ended or runs another program (with no program named in the id, another program than
// this one), or one held as above that is older than `staleMs`, once no process flocks it. The file
// is flocked only once its id or its age calls it stale, so a look never takes the flock from a
// copy that is about to lock the file it has just made. With `unlinkError`, a stale file is
// unlinked while it is still the one looked at, and the unlink's errno (0 once it worked) goes
// there.
Look lookAtLock(const QString& lockPath, qint64 staleMs, int* unlinkError = nullptr);

// The file's lock as a write found it.
enum class Try {
    taken,
    held,     // by a running copy, all the wait long
    notMade,  // for a reason the file's facts may tell
    failed,   // not to be had: the failure says why
};

// Takes `lock`, the lock of the preferences file at `path`, within `waitMs`; a stale one (as
// lookAtLock tells, QLockFile's own look being asked only where no lock file is there) is removed
// and taken at once, whoever owns its file, where the user may remove it. Anything that is no
// file in the lock's place, or a stale lock that cannot be removed, fails at once, and `failure`
// says why. Held all the wait long, `failure` says what holds it: another copy (busy), or a lock
// file that cannot be read or is dated ahead of the clock, which the log tells once per lock
// file, or one that names no copy. The stale time of `lock` is left as the caller set it.
Try take(QLockFile& lock, const QString& path, int waitMs, WriteFailure& failure);

// Logs that a write of the preferences file at `path` waits for its lock to be let go, once for
// each lock file it waits for (and each time set on it), however often the wait begins anew.
void tellWaiting(const QString& path);

// What a write that found the lock of the preferences file at `path` held would fail with now:
// nothing when no lock file is there or the one there is stale.
std::optional<WriteFailure> heldNow(const QString& path);

// Tests only: `hook` runs while a look holds the flock of a lock file it is about to call stale
// (an empty one removes it).
void setFlockHookForTests(std::function<void()> hook);

}  // namespace preferences_lock
