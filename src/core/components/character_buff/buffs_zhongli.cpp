// Zhongli ("10000030"): his Jade Shield, whose resistance cut is the same switch as the team
// tile's Zhongli chip and the build record's "zhonglieOn", the Resonant Waves stacks of its
// shield strength, and the HP share of his damage; he has no constellation block.
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

std::vector<Block> zhongliTalentBlocks() {
    const auto geo = [](Control control) {
        return std::move(control).withColors(material::brown[300], material::brown[100]);
    };
    // Both chips stand for the shield being up: they switch, and show, the one flag.
    const Control jadeShield =
        geo(toggleChip({key("Jade Shield:Enemy All res - 20%")}, &V::zhonglieOn));
    const Control resonantWaves = geo(toggleChip(
        {key("Resonant Waves: When Jade Shield takes DMG + 5% Shield Strengh")}, &V::zhonglieOn));
    // Five stacks on a slider of 30 divisions: a position between two counts stores the lower.
    const Control stacks =
        stackSlider({key("Resonant Waves Stack"), joiner(": "),
                     whole([](const GlobalState&) { return variables.zhongliresonantwavesstack; })},
                    &V::zhongliresonantwavesstack, editor::SliderRange{1, 5, 30});
    return {characterBlock(
        "10000030", "zhongliTalents",
        {line({jadeShield}), line({resonantWaves, stacks}),
         line({geo(
             infoChip({key("Dominance of Earth: Zhongli deals bonus DMG based on Max HP")}))})})};
}

}  // namespace character_buff
