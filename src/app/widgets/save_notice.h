// The messages about preferences that cannot be saved, shown in the window's snack bars.
#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QObject;

class QWidget;

namespace save_notice {

// The red of the lasting save messages.
inline const QColor kFailureColor{0xF4, 0x43, 0x36};

// The states the window tells of while they hold, each in one message of its own that the player
// may dismiss. A new state is one more name here, told with tell() and ended with end().
enum class Standing {
    fileProblem,     // the preferences file could not be used as it was at start, or was kept aside
    savingFails,     // writes to the preferences fail
    buildRefused,    // the autosave does not write a build the next start could not restore
    savedBuildKept,  // a saved build that could not be restored is kept instead of written over
    closingSaves,    // the window waits to close until the changes not yet written are written
    saveBuildFails,  // the last Save Build was not written
    deleteFails,     // the last deletion of a saved build was not written
};

// Tells, until end(from, state), that `state` holds, in `words` (asked again at each change of
// language); telling it again in other words replaces its message. A `teller` (may be null) is
// the object that ends the state: the message goes with it.
void tell(QWidget* from, Standing state, std::function<QString()> words,
          const QColor& background = kFailureColor, QObject* teller = nullptr);
// `state` no longer holds: its message goes, and every message that told of it.
void end(QWidget* from, Standing state);

// Tells the player at once, until end(from, action), that the write behind the player's
// `action` failed: the translation key `leadKey` says what the action came to, followed by the
// file and why when the store said so. Each action's failure stands on its own: another write
// that works, or another action's failure, takes nothing of it back.
void tellActionFailed(QWidget* from, Standing action, const char* leadKey);

}  // namespace save_notice
