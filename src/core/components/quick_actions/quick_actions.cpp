/*
 * Filters one constant table by window width to get the action list, and clears the bool inputs of
 * the build in a single pass. Neither function keeps state: the list is built anew on each call,
 * and the reset writes into the caller's Variables before it notifies GlobalState.
 */
#include "core/components/quick_actions/quick_actions.h"

#include <array>
#include <variant>

#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace quick_actions {

namespace {

struct EntryRow {
    QuickActionEntry entry;
    bool narrowOnly;
};

// Table order is display order, since entriesFor skips rows but never sorts them. The size is
// written out: a count above the rows given would add value-initialised entries with a null
// labelKey.
constexpr std::array<EntryRow, 10> kEntries{{
    {{QuickAction::damageCard, "Character Damage Card"}, false},
    {{QuickAction::resetBuffs, "Reset Buffs"}, false},
    {{QuickAction::panelAnalysis, "Panel Analysis"}, false},
    {{QuickAction::pasteBuild, "Paste Build"}, false},
    {{QuickAction::moreFunctions, "More functions"}, true},
    {{QuickAction::dmgPanel, "DMG Panel"}, true},
    {{QuickAction::optionsPanel, "Options Panel"}, true},
    {{QuickAction::basicPanel, "Basic Panel"}, true},
    {{QuickAction::characterStats, "Character Stats"}, true},
    {{QuickAction::importFromUid, "Import from uid"}, false},
}};

}  // namespace

std::vector<QuickActionEntry> entriesFor(int width) {
    // The limit itself is not narrow: 1199 gets ten entries, 1200 gets five.
    const bool narrow = width < kNarrowBelow;
    std::vector<QuickActionEntry> entries;
    entries.reserve(kEntries.size());
    for (const EntryRow& row : kEntries) {
        if (!row.narrowOnly || narrow) entries.push_back(row.entry);
    }
    return entries;
}

void resetBuffs(GlobalState& gs, Variables& vars) {
    for (const VariableField& field : teamAndManualInputs()) {
        // get_if yields null for a field that is not a bool, which leaves that field untouched.
        if (const auto* flag = std::get_if<bool Variables::*>(&field.member)) vars.** flag = false;
    }
    gs.updateBuff();
}

}  // namespace quick_actions
