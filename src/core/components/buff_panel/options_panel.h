// The options panel's card: its children in their fixed order, which of them the current build
// shows, and whether each tile is expanded.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace buff_panel {

// The children of the card, in screen order.
enum class PanelChild {
    title,                // "Options Panel"
    characterBuffs,       // the character buff panel
    weaponTile,           // "Weapon": the passive of the build's weapon
    artifactTile,         // "Artifact": the effects of the two sets
    teamBuffs,            // the team buff panel
    manualAdjustsTile,    // "Manual Adjusts"
    customCharacterTile,  // "diy": the custom character's multipliers
};

inline constexpr std::size_t kPanelChildCount = 7;

// How a child is shown: its title text (a translation key; empty for the two buff panels, which
// draw their own), the line under a tile's title (empty for none) and, for a tile, whether it
// starts expanded.
struct PanelChildEntry {
    PanelChild child;
    std::string_view title;
    std::string_view heading;
    bool tile = false;
    bool initiallyExpanded = false;
};

// The card's children for a build whose current character is `currentCharacter`: all but the
// "diy" tile always, that tile last and only for the custom character.
std::vector<PanelChildEntry> panelChildren(std::string_view currentCharacter);

// Whether each tile is expanded. A tile takes its initial state each time it is shown anew (at
// the panel's creation, and for the "diy" tile at each switch to the custom character) and keeps
// what the user makes of it while it stays shown.
class TileExpansion {
  public:
    // Takes the children shown by this build; tiles that were not shown at the last call start
    // over from their initial state.
    void show(const std::vector<PanelChildEntry>& children);
    // Whether the tile is expanded now; false for a child that is no tile or is not shown.
    bool expanded(PanelChild child) const;
    // The user's tap on a shown tile's title.
    void toggle(PanelChild child);

  private:
    std::array<bool, kPanelChildCount> shown_{};
    std::array<bool, kPanelChildCount> tile_{};
    std::array<bool, kPanelChildCount> expanded_{};
};

}  // namespace buff_panel
