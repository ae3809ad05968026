// Dehya ("10000079"): no talent block, only her constellations; the sixth raises the crit damage
// of The Lioness' Bite by 15 % per count of 1 to 4.
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/material_palette.h"
#include "core/state/variables.h"

namespace character_buff {

namespace {

using namespace buff_panel;
using V = Variables;

// Builds one block of tinted chips, each bound to its own flag in Variables. Numbers in the labels
// are fixed text except the last chip's crit damage, which is computed from the count that the row
// of stack chips beneath it is bound to.
constexpr const char* kDehya = "10000079";
constexpr std::uint32_t kTint = material::red[500];

const TintedChips chip{kTint};

}  // namespace

std::vector<Block> dehyaConstellationBlocks() {
    // The sixth constellation's label multiplies dehyac6stack by 15, so the offered counts 1 to 4
    // read as 15, 30, 45 and 60 %, while its crit rate stays at 10 %. A count added to the row
    // needs no change to the label.
    return {characterBlock(
        kDehya, "dehyaConstellation",
        {chip({key("Constellation"), joiner("1: "), key("HP"), joiner(" +20% & "),
               key("Molten Inferno DMG"), joiner(" +3.6"), key("% of Max HP"), joiner(" & "),
               key("The Lioness' Bite DMG"), joiner(" +6"), key("% of Max HP")},
              &V::dehyac1On),
         chip({key("Constellation"), joiner("2: "), key("Molten Inferno:Field DMG"),
               joiner(" +50%")},
              &V::dehyac2On),
         chip({key("Constellation"), joiner("6: "), key("The Lioness' Bite"), key("Crit Rate"),
               joiner(" +10% & "), key("Crit Damage"), joiner(" +"),
               whole([](const GlobalState&) { return 15 * variables.dehyac6stack; }), joiner("%")},
              &V::dehyac6On),
         line({stackChips(&V::dehyac6stack, counts({1, 2, 3, 4}))})})};
}

}  // namespace character_buff
