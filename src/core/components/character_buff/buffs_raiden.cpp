// Raiden Shogun ("10000052"): what Enlightened One gives at the build's Energy Recharge, the
// Resolve stacks of her burst and her second constellation.
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

std::vector<Block> raidenTalentBlocks() {
    // Gives the three numbers of the caption the same one-decimal form; the callback is taken by
    // value so that it can be moved on into decimal.
    const auto oneDecimal = [](DecimalNumber value) {
        return decimal(std::move(value), DecimalForm::oneDecimal);
    };
    // Every 1 % of Energy Recharge above 100 % gives 0.4 % Electro DMG.
    const Label enlightened = {
        key("Enlightened One:Musou Isshin Energy restoration +"),
        oneDecimal([](const GlobalState&) { return variables.raidenEnergyRestorationbonus; }),
        joiner("%("),
        oneDecimal([](const GlobalState&) { return variables.raidenEnergyRestorationtotal; }),
        key(") & Electro DMG +"),
        oneDecimal([](const GlobalState&) { return (variables.totalERpercent - 100) * 0.4; }),
        joiner("%"),
    };
    return {characterBlock(
        "10000052", "raidenTalents",
        {line({infoChip(enlightened).withColors(material::purple[300], material::purple[100])}),
         fittedLine({stackSlider({key("Resolve Stack"), joiner(": "), whole([](const GlobalState&) {
                                      // The caption reads the same member the slider is bound to,
                                      // so the two agree. With 60 divisions over 0 to 60, each
                                      // stop is a whole stack.
                                      return variables.raidenresolvestack;
                                  })},
                                 &V::raidenresolvestack, editor::SliderRange{0, 60, 60})})})};
}

// A single switch bound to raidenc2On; the 60% is caption text and takes no part in a calculation
// here.
std::vector<Block> raidenConstellationBlocks() {
    return {characterBlock(
        "10000052", "raidenConstellations",
        {line({toggleChip({key("Constellation2: Musou no Hitotachi and Musou Isshin ignore 60% of "
                               "opponents' DEF")},
                          &V::raidenc2On)})})};
}

}  // namespace character_buff
