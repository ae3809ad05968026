// The quick actions of the main frame's floating button: which entries a window of a given width
// offers, in which order, and the one action that changes the build without a dialog.
#pragma once

#include <vector>

class GlobalState;
struct Variables;

namespace quick_actions {

enum class QuickAction {
    damageCard,      // the artifact score, then the Character Damage Card
    resetBuffs,      // every team and manual switch off
    panelAnalysis,   // the Panel Analysis dialog
    pasteBuild,      // a build record from the clipboard
    moreFunctions,   // narrow windows: scroll to the footer
    dmgPanel,        // narrow windows: scroll to the skill damage panel
    optionsPanel,    // narrow windows: scroll to the options section
    basicPanel,      // narrow windows: scroll to the breakdown panels
    characterStats,  // narrow windows: scroll to the top, where the character basics stand
    importFromUid,   // the import-by-UID dialog
};

struct QuickActionEntry {
    QuickAction action;
    const char* labelKey;  // translation key of the entry's label
};

// Below this width, in logical pixels, a window is narrow: its panels stand one under the other,
// so the dial offers shortcuts to them.
inline constexpr int kNarrowBelow = 1200;

// The entries for a window `width` wide, top of the list first: the four actions, then on a
// narrow window the five panel shortcuts, then the import.
std::vector<QuickActionEntry> entriesFor(int width);

// Switches off every on/off input the build record carries for team buffs and manual adjustments
// and notifies once, even when all were off already. Levels, stacks, typed values, the build's
// own set, weapon and character switches and the pool buffs stay as they are.
void resetBuffs(GlobalState& gs, Variables& vars);

}  // namespace quick_actions
