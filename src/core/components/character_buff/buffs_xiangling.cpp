// Xiangling ("10000023"): the chili pepper of her passive and her first, second and sixth
// constellations, all switched on at start.
#include <utility>

#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

// Builds Xiangling's talent block, a single switch for xianglingsuperhotOn in two shades of red.
// The 10% and the 10 seconds are caption text: nothing here computes the bonus or times it, so the
// flag alone says whether it applies.
std::vector<Block> xianglingTalentBlocks() {
    return {characterBlock(
        "10000023", "xianglingTalents",
        {line(
            {toggleChip({key("Beware,It's Super Hot:Picking up a chili pepper ATK + 10% for 10s")},
                        &V::xianglingsuperhotOn)
                 .withColors(material::red[300], material::red[100])})})};
}

// Each constellation has its own row and flag, so they switch independently. No colours are set on
// these chips, unlike the talent chip, which calls withColors for its reds.
std::vector<Block> xianglingConstellationBlocks() {
    return {characterBlock(
        "10000023", "xianglingConstellations",
        {line(
             {toggleChip({key("Constellation1: Enemies hit by Guoba Attack Pyro RES - 15% for 6s")},
                         &V::xianglingc1On)}),
         line({toggleChip({key("Constellation2: Last Normal Attack applies 75% ATK AoE Pyro DMG")},
                          &V::xianglingc2On)}),
         line({toggleChip({key("Constellation6:For the duration of Pyronado all member + 15% Pyro "
                               "DMG Bonus")},
                          &V::xianglingc6On)})})};
}

}  // namespace character_buff
