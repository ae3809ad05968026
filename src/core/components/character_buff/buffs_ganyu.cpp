// Ganyu ("10000037"): her two passives; her constellation shows only as a registered buff.
#include <utility>

#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

// Builds a single block of two switches, each on its own line and tied to one flag in Variables.
// Both pass through a local helper that recolours the finished chip, and their bonuses are plain
// label text.
std::vector<Block> ganyuTalentBlocks() {
    const auto cryo = [](Control control) {
        // The move hands the helper's own copy to withColors instead of copying the Control again.
        return std::move(control).withColors(material::lightBlue[300], material::lightBlue[100]);
    };
    return {characterBlock(
        "10000037", "ganyuTalents",
        {line({cryo(
             toggleChip({key("Undivided Heart: CRIT Rate + 20%")}, &V::ganyuundividedheartOn))}),
         line({cryo(toggleChip({key("Harmony between Heaven and Earth: Cryo DMG + 20%")},
                               &V::ganyuharmonyOn))})})};
}

}  // namespace character_buff
