// Xiao ("10000026"): his burst's Bane of All Evil and the percentages of his two passives, picked
// from the steps they grow in; he has no constellation block.
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

std::vector<Block> xiaoTalentBlocks() {
    const auto anemo = [](Control control) {
        return std::move(control).withColors(material::green[300], material::green[100]);
    };
    const Control bane = anemo(
        toggleChip({key("Bane of All Evil: Normal/Charged/Plunging Attack DMG + "),
                    decimal([](const GlobalState&) { return variables.xiaoBaneofAllEvilDMGBonus; },
                            DecimalForm::shortest),
                    joiner("%")},
                   &V::xiaobaneofallevilOn));
    // Conqueror of Evil lasts only while the burst does, so its chip lights with Bane's.
    const Control conqueror = anemo(infoChip(
        {key("Conqueror of Evil: DMG + "),
         whole([](const GlobalState&) { return variables.xiaoconquerorDMGpercent; }), joiner("%")},
        flagOn(&V::xiaobaneofallevilOn)));
    const Control dissolution = anemo(
        infoChip({key("Dissolution Eon: Skill DMG + "),
                  whole([](const GlobalState&) { return variables.xiaodissolutioneonDMGpercent; }),
                  joiner("%")}));
    return {characterBlock(
        "10000026", "xiaoTalents",
        {line({bane}), line({conqueror}),
         line({stackChips(&V::xiaoconquerorDMGpercent, counts({5, 10, 15, 20, 25}))}),
         line({dissolution}),
         line({stackChips(&V::xiaodissolutioneonDMGpercent, counts({0, 15, 30, 45}))})})};
}

}  // namespace character_buff
