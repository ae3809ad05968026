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

}  // namespace home
