// Hu Tao ("10000046"): her low-HP passive, which is the same switch as the low-HP chip of her
// signature weapon, Paramita Papilio, and her second and sixth constellations. The sixth acts in
// the calculation whoever is current; only its chip is hers.
#include <utility>

#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

std::vector<Block> hutaoTalentBlocks() {
    const auto pyro = [](Control control) {
        return std::move(control).withColors(material::red[300], material::red[100]);
    };
    return {characterBlock(
        "10000046", "hutaoTalents",
        {line({pyro(toggleChip({key("Sanguine Rouge:When HP is less than 50%, Pyro DMG +33%")},
                               &V::lowhpOn))}),
         line({pyro(toggleChip({key("Paramita Papilio:ATK increase based on Max HP")},
                               &V::hutaoparamitaOn))})})};
}

std::vector<Block> hutaoConstellationBlocks() {
    return {characterBlock(
        "10000046", "hutaoConstellations",
        {line({toggleChip({key("Constellation2: Blood Blossom DMG +10% Max HP")}, &V::hutaoc2On)}),
         line({toggleChip({key("Constellation6: Crit Rate + 100%")}, &V::hutaoc6On)})})};
}

}  // namespace character_buff
