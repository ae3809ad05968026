// Kamisato Ayato ("10000066"): the Namisen stacks of his Shunsuiken and what each adds, Kamisato
// Art: Suiyuu, and his first, second and sixth constellations. The second lets Namisen reach a
// fifth stack.
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/variables.h"

namespace character_buff {

using namespace buff_panel;
using V = Variables;

std::vector<Block> ayatoTalentBlocks() {
    const auto hydro = [](Control control) {
        return std::move(control).withColors(material::blue[300], material::blue[100]);
    };
    const auto oneDecimal = [](DecimalNumber value) {
        return decimal(std::move(value), DecimalForm::oneDecimal);
    };
    const Control namisen = hydro(
        infoChip({key("Namisen:Shunsuiken DMG +"),
                  oneDecimal([](const GlobalState&) { return variables.ayatoNamisenDMGBonus; }),
                  key("% Max HP/Stack")}));
    const Control stacks =
        stackSlider({key("Namisen Stack"), joiner(": "),
                     whole([](const GlobalState&) { return variables.ayatonamisenstack; })},
                    &V::ayatonamisenstack, [](const GlobalState&) {
                        return variables.ayatoc2On ? editor::SliderRange{0, 5, 5}
                                                   : editor::SliderRange{0, 4, 4};
                    });
    const Control suiyuu = hydro(toggleChip(
        {key("Kamisato Art:Suiyuu:Chara within Normal ATK DMG +"),
         oneDecimal([](const GlobalState&) { return variables.ayatoSuiyuuNormalATKDMGBonus; }),
         joiner("%")},
        &V::ayatosuiyuuOn));
    return {characterBlock("10000066", "ayatoTalents",
                           {line({namisen}), fittedLine({stacks}), line({suiyuu})})};
}

std::vector<Block> ayatoConstellationBlocks() {
    // Four stacks lie in both ranges, so switching the second constellation either way puts the
    // slider there rather than leaving a fifth stack beyond the range without it.
    return {characterBlock(
        "10000066", "ayatoConstellations",
        {line({toggleChip({key("Constellation1: Shunsuiken DMG + 40% against enemies with 50%HP or "
                               "less")},
                          &V::ayatoc1On)}),
         line({toggleChip({key("Constellation2: Namisen Max Stack increase to 5.Max HP +50% when "
                               "at least 3 Namisen Stacks")},
                          &V::ayatoc2On)
                   .also({alsoSet(&V::ayatonamisenstack, 4)})}),
         line({toggleChip({key("Constellation6: 2 extra Shunsuiken, DMG based on 450% ATK")},
                          &V::ayatoc6On)})})};
}

}  // namespace character_buff
