// Feeds arbitrary bytes, split at NUL bytes into a list of stored texts, to the reader of the
// saved-builds list and to its deletion. Besides crashes and sanitizer reports it stops on broken
// promises: an entry lost or reordered by the reader, an unreadable entry without a reason or
// without its placeholder, or a deletion that removed anything but the one entry it named.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/components/community/saved_builds.h"

namespace {

[[noreturn]] void broken(const char* promise, const std::string& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> items(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            items.emplace_back();
        } else {
            items.back().push_back(char(data[i]));
        }
    }
    const auto entries = community::readSavedBuilds(items);
    if (entries.size() != items.size()) broken("entries lost", std::to_string(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const community::SavedEntry& entry = entries[i];
        if (entry.index != i || entry.text != items[i]) broken("entry moved", items[i]);
        if (!entry.build && entry.error.empty()) broken("refused without a reason", items[i]);
        if (entry.build && entry.build->buildinfo != items[i]) broken("text changed", items[i]);
        const auto slot = community::slotContent(entry, community::kAllCharacters);
        if (!entry.build && slot != community::SlotContent::placeholder) {
            broken("an unreadable entry has no placeholder", items[i]);
        }
        if (community::slotIndex(items.size(), items.size() - 1 - i) != i) {
            broken("slots are not newest first", std::to_string(i));
        }
    }
    const std::size_t victim = size % items.size();
    const auto removed = community::removeSavedBuild(items, victim, items[victim]);
    if (!removed || removed->size() + 1 != items.size()) broken("deletion failed", items[victim]);
    for (std::size_t i = 0, j = 0; i < items.size(); ++i) {
        if (i == victim) continue;
        if ((*removed)[j++] != items[i]) broken("deletion removed another entry", items[i]);
    }
    // A text no entry holds deletes nothing; one held elsewhere deletes that entry alone.
    const std::string other = items[victim] + "x";
    const auto held = std::find(items.begin(), items.end(), other);
    const auto removedOther = community::removeSavedBuild(items, victim, other);
    if (held == items.end() && removedOther) {
        broken("deleted an entry whose text differs", items[victim]);
    }
    if (held != items.end() && (!removedOther || removedOther->size() + 1 != items.size() ||
                                std::count(removedOther->begin(), removedOther->end(), other) + 1 !=
                                    std::count(items.begin(), items.end(), other))) {
        broken("the entry moved elsewhere was not deleted alone", other);
    }
    return 0;
}
