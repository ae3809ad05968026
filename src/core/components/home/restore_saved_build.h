// The start-up restore of the build the autosave stored: a saved build is checked whole, its
// character and weapon read in full, and only then applied, so a build that cannot be restored
// leaves the program's build exactly as it was.
#pragma once

#include <optional>
#include <string>

class BuildInputs;
class GlobalState;
struct Variables;

namespace home {

struct RestoreOutcome {
    enum class Kind {
        defaults,  // nothing saved: the default build's character and weapon were read in full
        restored,  // the saved build is now the build
        failed,    // the saved build could not be restored; `problem` says why
    };
    Kind kind = Kind::defaults;
    std::string problem;
};

// Restores the stored "savedstate" text (nothing when the key is absent) into the build. A
// refused record, an unknown character or weapon, or a record file that cannot be read changes
// nothing at all; never throws. A failed read of the default build's files is only logged.
RestoreOutcome restoreSavedBuild(const std::optional<std::string>& stored, GlobalState& gs,
                                 Variables& vars, BuildInputs& inputs);

// After a failed restore, the start-up build (the default one) is what the user works with: its
// character's and weapon's records are read in full, a notification runs the calculation and
// redraws the panels, and the theme becomes its character's instead of the one remembered for the
// saved build. Never throws; a failed read is only logged.
void startFromDefaultBuild(GlobalState& gs, BuildInputs& inputs);

}  // namespace home
