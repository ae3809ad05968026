// Kamisato Ayaka ("10000002"): her cryo infusion, her two passives and her fourth and sixth
// constellations.
#include <utility>

#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

// Builds two blocks of switches, one per function, with each chip alone on its line and tied by
// member pointer to one flag in Variables. The percentages are fixed label text; nothing here
// computes them, so a changed bonus needs its label edited by hand.
std::vector<Block> ayakaTalentBlocks() {
    // Takes the chip by value and moves it into withColors, so a freshly built toggleChip can be
    // passed straight in.
    const auto cryo = [](Control control) {
        return std::move(control).withColors(material::lightBlue[300], material::lightBlue[100]);
    };
    return {characterBlock(
        "10000002", "ayakaTalents",
        {line({cryo(toggleChip({key("Hyouka: Cryo Infusion")}, &V::ayakacryoinfusionOn))}),
         line({cryo(
             toggleChip({key("Amatsumi Kunitsumi Sanctification:Normal & Charged Atk DMG +30%")},
                        &V::ayakaamatsumiOn))}),
         line({cryo(
             toggleChip({key("Kanten Senmyou Blessing:Cryo DMG +18%")}, &V::ayakakantenOn))})})};
}

std::vector<Block> ayakaConstellationBlocks() {
    // These chips skip the cryo helper and keep the colours toggleChip gives them.
    return {characterBlock(
        "10000002", "ayakaConstellations",
        {line({toggleChip({key("Constellation4: Enemy DEF -30%")}, &V::ayakac4On)}),
         line({toggleChip({key("Constellation6: Charged Atk DMG +298%")}, &V::ayakac6On)})})};
}

}  // namespace character_buff
