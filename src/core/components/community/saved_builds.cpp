/*
 * Turns the stored texts into entries for the saved-builds section, decides what each slot shows,
 * and removes an entry on request. Each text is kept unchanged beside its parsed build, because
 * removal finds its entry by comparing that text, not by position alone. The functions work on the
 * values passed in and store nothing themselves.
 */
#include "core/components/community/saved_builds.h"

#include <nlohmann/json.hpp>

#include "core/util/json_depth.h"

namespace community {

SBuild SBuild::initItem(std::string_view text) {
    // The depth is checked first, so text nested too deeply never reaches the parser.
    if (util::nestedDeeperThan(text))
        throw CommunityFormatError("the saved text is nested too deeply");
    nlohmann::json record;
    try {
        record = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        throw CommunityFormatError("the saved text is not JSON");
    }
    // `true` asks for the character as well, since a saved text has no outer item to name it.
    const RecordKeys keys = readRecordKeys(record, true);
    return SBuild{
        keys.character,       keys.cons,        keys.weapon, keys.weaponref, keys.artifactAselect,
        keys.artifactBselect, std::string(text)};
}

std::vector<SavedEntry> readSavedBuilds(const std::vector<std::string>& items) {
    std::vector<SavedEntry> entries;
    entries.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SavedEntry entry;
        entry.index = i;
        entry.text = items[i];
        try {
            // A throw leaves `build` empty and the loop running, so entry i still matches
            // items[i].
            entry.build = SBuild::initItem(items[i]);
        } catch (const CommunityFormatError& error) {
            entry.error = error.what();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// With 3 entries, slot 0 gives index 2 and slot 2 gives index 0. `slot` must be below `count`, or
// the unsigned subtraction wraps round.
std::size_t slotIndex(std::size_t count, std::size_t slot) {
    return count - 1 - slot;
}

SlotContent slotContent(const SavedEntry& entry, std::string_view filter) {
    // An unreadable entry names no character a filter could hide; it stays reachable so that
    // it can be copied out or deleted.
    if (!entry.build) return SlotContent::placeholder;
    const SBuild& build = *entry.build;
    if (!showsCard(build.character, build.artifactAselect, build.artifactBselect)) {
        return SlotContent::nothing;
    }
    if (filter != kAllCharacters && build.character != filter) return SlotContent::nothing;
    return SlotContent::card;
}

std::optional<std::vector<std::string>> removeSavedBuild(std::vector<std::string> items,
                                                         std::size_t index,
                                                         std::string_view expected) {
    std::optional<std::size_t> found;
    std::size_t nearest = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] != expected) continue;
        // Subtracts the smaller from the larger, as unsigned values cannot go negative. With index
        // 2 and matches at 1 and 3, both distances are 1 and the strict comparison keeps 1.
        const std::size_t distance = i < index ? index - i : i - index;
        // On a tie the earlier one: entries move towards the start when older ones go.
        if (!found || distance < nearest) {
            found = i;
            nearest = distance;
        }
    }
    if (!found) return std::nullopt;
    items.erase(items.begin() + std::ptrdiff_t(*found));
    return items;
}

}  // namespace community
