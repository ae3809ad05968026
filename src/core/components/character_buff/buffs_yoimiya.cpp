// Yoimiya ("10000049"): the pyro bonus of her first passive by stacks, and her first
// constellation.
#include <utility>

#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

std::vector<Block> yoimiyaTalentBlocks() {
    // The caption names the bonus per stack, so it carries no count of its own; the slider stands
    // 150 wide beside it.
    return {
        characterBlock("10000049", "yoimiyaTalents",
                       {line({stackSlider({key("Tricks of the Trouble-Maker:2% pyro per stack")},
                                          &V::yoimiyatricksstack, editor::SliderRange{0, 10, 10})
                                  .inWrap()})})};
}

std::vector<Block> yoimiyaConstellationBlocks() {
    return {characterBlock(
        "10000049", "yoimiyaConstellations",
        {line({toggleChip({key("A Procession of Bonfires: Pyro DMG +25%")}, &V::yoimiyabonfiresOn)
                   .withColors(material::red[300], material::red[100])})})};
}

}  // namespace character_buff
