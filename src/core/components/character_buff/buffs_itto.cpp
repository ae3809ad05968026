// Arataki Itto ("10000057"): his burst's Royal Descent, the DEF share of his Arataki Kesagiri
// and his sixth constellation.
#include <utility>

#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

// Builds two blocks of switches whose chips each flip one flag in Variables. The talent chips go
// through a local helper for their colours, while the constellation chip keeps its defaults. No
// label reads a variable, so the DEF share shows as a fixed percentage, not as a computed amount.
std::vector<Block> ittoTalentBlocks() {
    // Owns its Control parameter, so it can move it into withColors and return the recoloured
    // result.
    const auto geo = [](Control control) {
        return std::move(control).withColors(material::brown[300], material::brown[100]);
    };
    return {characterBlock(
        "10000057", "ittoTalents",
        {line({geo(
             toggleChip({key("Royal Descent:Behold, Itto the Evil")}, &V::ittoroyaldescentOn))}),
         line({geo(toggleChip({key("Bloodline of the Crimson Oni: Arataki Kesagiri DMG increased "
                                   "by 35% of Itto's DEF")},
                              &V::ittobloodlineOn))})})};
}

std::vector<Block> ittoConstellationBlocks() {
    return {characterBlock("10000057", "ittoConstellations",
                           {line({toggleChip({key("Constellation6: Charged Attacks Crit DMG +70%")},
                                             &V::ittoc6On)})})};
}

}  // namespace character_buff
