// Eula ("10000051"): the two halves of Grimheart with its stacks, the Lightfall Sword's Glacial
// Illumination stacks and her first and fourth constellations. Grimheart acts in the
// calculation whoever is current; only its chips are hers.
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

namespace {

// The chips' labels end in the bonus of the build; their tooltips name the effect alone.
constexpr const char* kIcetideKey = "Grimheart1: Physical RES & Cyro RES - ";
constexpr const char* kGrimheartKey = "Grimheart2: Increase resistance & DEF + ";

}  // namespace

std::vector<Block> eulaTalentBlocks() {
    const auto cryo = [](Control control) {
        return std::move(control).withColors(material::lightBlue[300], material::lightBlue[100]);
    };
    const Control icetide = cryo(
        toggleChip({key(kIcetideKey),
                    decimal([](const GlobalState&) { return variables.eulaIcetideRESDecrease; },
                            DecimalForm::shortest),
                    joiner("%")},
                   &V::eulagrimheart1On)
            .withTooltip({key(kIcetideKey)}));
    // Each Grimheart stack adds 30 % DEF.
    const Control grimheart = cryo(toggleChip({key(kGrimheartKey), whole([](const GlobalState&) {
                                                   return variables.eulagrimheartstack * 30;
                                               }),
                                               joiner("%")},
                                              &V::eulagrimheart2On)
                                       .withTooltip({key(kGrimheartKey)}));
    // Two stacks at most, on a slider of 30 divisions: it stores 1 until its right end.
    const Control grimheartStack =
        stackSlider({key("Grimheart Stack"), joiner(": "),
                     whole([](const GlobalState&) { return variables.eulagrimheartstack; })},
                    &V::eulagrimheartstack, editor::SliderRange{1, 2, 30});
    const Control glacialStack =
        stackSlider({key("Glacial Illumination Stack"), joiner(": "),
                     whole([](const GlobalState&) { return variables.eulaglacialstack; })},
                    &V::eulaglacialstack, editor::SliderRange{0, 30, 30});
    return {characterBlock(
        "10000051", "eulaTalents",
        {line({icetide}), line({grimheart, grimheartStack}), fittedLine({glacialStack})})};
}

std::vector<Block> eulaConstellationBlocks() {
    return {characterBlock(
        "10000051", "eulaConstellations",
        {line({toggleChip({key("Constellation1: Physical DMG +30%")}, &V::eulac1On)}),
         line(
             {toggleChip({key("Constellation4: Lightfall SwordsDMG +25% (enemy less than 50% HP)")},
                         &V::eulac4On)})})};
}

}  // namespace character_buff
