// Lyney ("10000084"): his passives, the number of Pyro party members that raises Conclusive
// Ovation, the Prop Surplus stacks, and his constellations. The slider's six divisions over 0 to
// 5 are deliberate: its stops fall between whole numbers and store the whole number below.
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/material_palette.h"
#include "core/state/variables.h"

namespace character_buff {

namespace {

using namespace buff_panel;
using V = Variables;

constexpr const char* kLyney = "10000084";
constexpr std::uint32_t kTint = material::red[700];

// Conclusive Ovation's bonus in percent: 60, and 20 more per Pyro party member.
double ovationBonus(const GlobalState&) {
    return 60 + 20 * static_cast<double>(variables.lyneypyronum);
}

const TintedChips chip{kTint};

}  // namespace

std::vector<Block> lyneyTalentBlocks() {
    return {characterBlock(
        kLyney, "lyneyTalents",
        {chip({key("Perilous Performance: Pyrotechnic Strike DMG + 80%")},
              &V::lyneyperilousperformanceOn),
         chip({key("Conclusive Ovation: DMG to Enemy affected by Pyro +"),
               decimal(ovationBonus, DecimalForm::twoDecimals), joiner("%")},
              &V::lyneyconclusiveovationOn),
         line({stackChips(&V::lyneypyronum, counts({0, 1, 2}))}),
         fittedLine({stackSlider(
             {key("Prop Surplus"), joiner(" "), key("Stack"), joiner(": "),
              whole([](const GlobalState&) { return variables.lyneypropsurplusstack; })},
             &V::lyneypropsurplusstack, editor::SliderRange{0, 5, 6})})})};
}

std::vector<Block> lyneyConstellationBlocks() {
    return {characterBlock(
        kLyney, "lyneyConstellation",
        {chip({key("Constellation"), joiner("2: "), key("Crit Damage"), joiner(" +"),
               whole([](const GlobalState&) { return 20 * variables.lyneyc2stack; }), joiner("%")},
              &V::lyneyc2On),
         line({stackChips(&V::lyneyc2stack, counts({1, 2, 3}))}),
         chip({key("Constellation"), joiner("4: "), key("Enemies Pyro RES"), joiner(" -20%")},
              &V::lyneyc4On),
         chip({key("Constellation"), joiner("6: "),
               key("Prop Arrow cause Pyrotechnic Strike: Reprised"), joiner("(80%"), key("DMG"),
               joiner(")")},
              &V::lyneyc6On)})};
}

}  // namespace character_buff
