// Yae Miko ("10000058"): what Enlightened Blessing gives at the build's Elemental Mastery, the
// Sesshou Sakura level and her second, fourth and sixth constellations. The second raises the
// levels the slider offers by one.
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

std::vector<Block> yaeTalentBlocks() {
    // Every point of Elemental Mastery gives 0.15 % Elemental Skill DMG.
    const Control blessing =
        infoChip(
            {key("Enlightened Blessing"), joiner(":"), key("Elemental Skill DMG"), joiner(" +"),
             decimal(
                 [](const GlobalState&) { return static_cast<double>(variables.totalEM) * 0.15; },
                 DecimalForm::oneDecimal),
             joiner("%")})
            .withColors(material::purple[300], material::purple[100]);
    const Control level = stackSlider(
        {key("Sesshou Sakura LV"), joiner(": "),
         whole([](const GlobalState&) { return variables.yaesesshousakuralv; })},
        &V::yaesesshousakuralv, [](const GlobalState&) {
            return variables.yaec2On ? editor::SliderRange{2, 4, 2} : editor::SliderRange{1, 3, 2};
        });
    return {characterBlock("10000058", "yaeTalents", {line({blessing}), fittedLine({level})})};
}

std::vector<Block> yaeConstellationBlocks() {
    // Level 3 lies in both ranges, so switching the second constellation either way puts the
    // slider there rather than leaving it outside its new range.
    return {characterBlock(
        "10000058", "yaeConstellations",
        {line({toggleChip(
                   {key("Constellation2: Sesshou Sakura increased to LV2 ~ LV4, range + 60%")},
                   &V::yaec2On)
                   .also({alsoSet(&V::yaesesshousakuralv, 3)})}),
         line({toggleChip(
             {key("Constellation4: When Sesshou Sakura hits, Electro DMG + 20% for 5s")},
             &V::yaec4On)}),
         line({toggleChip({key("Constellation6: Sesshou Sakura ignore 60% DEF")}, &V::yaec6On)})})};
}

}  // namespace character_buff
