// The builds saved on this device, as the saved-builds section shows and edits them. The list is
// the player's own data: reading never drops an entry it cannot use, and a deletion removes
// exactly the entry its card shows or nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/components/community/shared_builds.h"

namespace community {

// What the section says when the saved-builds entry holds something other than a list of texts;
// nothing overwrites it then.
inline constexpr char kSavedListUnreadable[] =
    "The saved builds on this device could not be read. They are kept as they are.";
// What the section says, followed by the file's path, when the preferences file was damaged and
// kept aside at start-up, so the builds saved in it are not shown.
inline constexpr char kPreferencesKeptAside[] =
    "The preferences file could not be read; your earlier saved builds are kept in ";
// The text of a placeholder card, whose stored text cannot be read as a build.
inline constexpr char kUnreadableBuild[] = "This saved build cannot be read";

// One saved build as its card shows it.
struct SBuild {
    std::string character;
    std::int64_t cons = 0;
    std::string weapon;
    std::int64_t weaponref = 0;
    std::string artifactAselect;
    std::string artifactBselect;
    std::string buildinfo;  // the stored text, unchanged

    // One stored text: a JSON object with the six members a card shows, aliases resolved;
    // throws CommunityFormatError naming the first member that is missing or of another type.
    static SBuild initItem(std::string_view text);
};

// One stored entry: its build, or why it cannot be read.
struct SavedEntry {
    std::size_t index = 0;  // position in the stored list, oldest 0: the card's number
    std::string text;       // the stored text, copied and compared by Delete
    std::optional<SBuild> build;
    std::string error;  // set when build is empty
};

// Every stored entry in stored order (oldest first), the unreadable ones included.
std::vector<SavedEntry> readSavedBuilds(const std::vector<std::string>& items);

// The list index shown in slot `slot` (0 at the left) of `count` entries: newest first.
std::size_t slotIndex(std::size_t count, std::size_t slot);

// What a slot shows.
enum class SlotContent {
    card,         // the build's card
    placeholder,  // an entry that cannot be read: its number, Copy Panel and Delete Panel
    nothing,      // filtered out, or a character or set without a card
};

// The content of the slot of `entry` under the character filter `filter` ("ALL" or an id).
SlotContent slotContent(const SavedEntry& entry, std::string_view filter);

// The list without the entry of the card that showed `expected` at `index`: that entry when it
// still holds `expected`, else the entry holding it nearest to `index` (another copy of the
// program removed or added entries since the card was built); nothing when no entry holds it.
std::optional<std::vector<std::string>> removeSavedBuild(std::vector<std::string> items,
                                                         std::size_t index,
                                                         std::string_view expected);

}  // namespace community
