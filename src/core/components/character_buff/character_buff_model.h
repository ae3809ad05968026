// The Character tile of the options panel: the catalysis reaction chips of the current
// character, the "Talents" and "Constellation" sections with the character's own blocks, and the
// chips of the character's registered constellation buffs. Every control writes a variable and
// ends with the tile state's buff update, except the pool-buff chips, which switch a registered
// buff in the build's set of active buffs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/components/buff_panel/option_control.h"

class CharacterBuffState;
class GlobalState;

namespace character_buff {

// The tile's title (a translation key); the tile starts expanded.
inline constexpr std::string_view kTileTitle = "Character";

// "Aggravate On" (electro characters and the custom one) and "Spread On" (dendro characters and
// the custom one) in their elements' colours, in one wrap that stays, empty, when neither shows.
buff_panel::Block reactionBlock();
// A section heading: the translation of `key` as a selectable text, then a gap 10 high.
buff_panel::Block sectionHeading(std::string key);
// One chip per registered selfConstellation buff of `characterId`, by ascending order, in one
// wrap; a block without rows, never shown, when the character has none.
buff_panel::Block poolBuffBlock(const std::string& characterId);

// Everything the tile holds but the pool-buff chips, which follow the current character.
struct CharacterTile {
    buff_panel::Block reactions;
    buff_panel::Block talentsHeading;
    std::vector<buff_panel::Block> talents;
    buff_panel::Block constellationHeading;
    std::vector<buff_panel::Block> constellation;
};

// The tile with every registered character's blocks; their fields keep their texts in `state`.
CharacterTile characterTile(CharacterBuffState& state);

// The blocks the tile shows for the build now, in screen order: the reaction wrap, "Talents",
// the current character's talent blocks, "Constellation", `pool` (the pool-buff block of
// GlobalState's current character) when it has chips, and the constellation blocks. A heading
// stands only over a section that shows a control.
std::vector<const buff_panel::Block*> shownTileBlocks(const CharacterTile& tile,
                                                      const buff_panel::Block& pool,
                                                      const GlobalState& state);

}  // namespace character_buff
