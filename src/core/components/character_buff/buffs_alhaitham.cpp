// Alhaitham ("10000078"): the number of his Chisel-Light Mirrors, with his passive's bonus from
// Elemental Mastery right under it, and his constellations with the counts they grow with.
#include <algorithm>
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/material_palette.h"
#include "core/state/variables.h"

namespace character_buff {

namespace {

using namespace buff_panel;
using V = Variables;

constexpr const char* kAlhaitham = "10000078";
constexpr std::uint32_t kTint = material::green[500];

// The passive's bonus in percent: a tenth of the total Elemental Mastery, at most 100.
double mysteriesBonus(const GlobalState&) {
    return std::min(static_cast<double>(variables.totalEM) * 0.1, 100.0);
}

LabelPiece times(std::int64_t factor, std::int64_t V::*count) {
    return whole([factor, count](const GlobalState&) { return factor * (variables.*count); });
}

const TintedChips chip{kTint};

}  // namespace

std::vector<Block> alhaithamTalentBlocks() {
    // The passive's chip stands right under the slider, without the usual gap.
    Row mirrors = fittedLine({stackSlider(
        {key("Chisel-Light Mirror Number"), joiner(": "), times(1, &V::alhaithammirrornum)},
        &V::alhaithammirrornum, editor::SliderRange{0, 3, 3})});
    mirrors.gapAfter = 0;
    return {characterBlock(
        kAlhaitham, "alhaithamTalents",
        {std::move(mirrors),
         chip({key("Mysteries Laid Bare: Mirror Projection/Particular Field: Fetters of "
                   "Phenomena DMG +"),
               decimal(mysteriesBonus, DecimalForm::oneDecimal), joiner("%")},
              &V::alhaithammysterieslaidbareOn)})};
}

std::vector<Block> alhaithamConstellationBlocks() {
    return {characterBlock(kAlhaitham, "alhaithamConstellation",
                           {chip({key("Constellation"), joiner("2: "), key("EM"), joiner("+"),
                                  times(50, &V::alhaithamc2stack)},
                                 &V::alhaithamc2On),
                            line({stackChips(&V::alhaithamc2stack, counts({1, 2, 3, 4}))}),
                            chip({key("Constellation"), joiner("4: "), key("Dendro DMG"),
                                  joiner("+"), times(10, &V::alhaithamc4stack), joiner("%")},
                                 &V::alhaithamc4On),
                            line({stackChips(&V::alhaithamc4stack, counts({1, 2, 3}))}),
                            chip({key("Constellation"), joiner("6: "), key("Crit Rate"),
                                  joiner(" +10% & "), key("Crit Damage"), joiner(" +70%")},
                                 &V::alhaithamc6On)})};
}

}  // namespace character_buff
