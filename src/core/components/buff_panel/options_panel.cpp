/*
 * Builds the card's list of children for a character and keeps track of which tiles are open.
 * TileExpansion::show takes such a list and fills three arrays indexed by the enum value; expanded
 * and toggle answer from them, so a new list has no effect until show has run.
 */
#include "core/components/buff_panel/options_panel.h"

namespace buff_panel {

namespace {

constexpr std::size_t index(PanelChild child) {
    return static_cast<std::size_t>(child);
}

constexpr PanelChildEntry kFixedChildren[] = {
    {PanelChild::title, "Options Panel", "", false, false},
    {PanelChild::characterBuffs, "", "", false, false},
    {PanelChild::weaponTile, "Weapon", "Weapon bonus", true, true},
    {PanelChild::artifactTile, "Artifact", "Artifact Bonus", true, true},
    {PanelChild::teamBuffs, "", "", false, false},
    {PanelChild::manualAdjustsTile, "Manual Adjusts", "", true, false},
};

constexpr PanelChildEntry kCustomCharacterTile{PanelChild::customCharacterTile, "diy", "", true,
                                               true};

}  // namespace

std::vector<PanelChildEntry> panelChildren(std::string_view currentCharacter) {
    std::vector<PanelChildEntry> children(std::begin(kFixedChildren), std::end(kFixedChildren));
    if (currentCharacter == "diy") children.push_back(kCustomCharacterTile);
    return children;
}

void TileExpansion::show(const std::vector<PanelChildEntry>& children) {
    std::array<bool, kPanelChildCount> now{};
    for (const PanelChildEntry& entry : children) {
        const std::size_t i = index(entry.child);
        now[i] = true;
        tile_[i] = entry.tile;
        // Only a child absent at the last call is reset: a "diy" tile that went away comes back
        // open even if it had been closed, while a weapon tile that stays shown keeps its state.
        if (!shown_[i]) expanded_[i] = entry.tile && entry.initiallyExpanded;
    }
    shown_ = now;
}

bool TileExpansion::expanded(PanelChild child) const {
    return shown_[index(child)] && expanded_[index(child)];
}

void TileExpansion::toggle(PanelChild child) {
    const std::size_t i = index(child);
    if (shown_[i] && tile_[i]) expanded_[i] = !expanded_[i];
}

}  // namespace buff_panel
