// Keqing ("10000042"): her electro infusion and Aristocratic Dignity, then her constellations;
// the sixth gives 6 % electro damage per stack.
#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"

namespace character_buff {

namespace {

using namespace buff_panel;

// Builds the two blocks of chips shown for Keqing, one for talents and one for constellations,
// under the same character id. Each chip pairs a caption with a member pointer to its flag in
// Variables, so the file holds no state of its own. Most percentages are fixed caption text.
constexpr const char* kKeqing = "10000042";
const std::uint32_t kTint = material::purple[300];

// Takes its colour from kTint, so it has to stay below it: namespace-scope objects in one file are
// initialized in the order they are defined.
const TintedChips chip{kTint};

}  // namespace

std::vector<Block> keqingTalentBlocks() {
    return {characterBlock(
        kKeqing, "keqingTalents",
        {chip({key("Thundering Penance: Electro Infusion")}, &Variables::keqingelectroinfusionOn),
         chip({key("Aristocratic Dignity"), joiner(": "), key("Crit Rate"), joiner(" +15% & "),
               key("Energy Recharge"), joiner(" +15%")},
              &Variables::keqingaristocraticdignityOn)})};
}

// The sixth constellation uses two members: keqingc6On for the switch and keqingc6stack for the
// count. The caption multiplies the count by 6 whenever its callback runs, so the choices 1, 2 and
// 3 read +6%, +12% and +18%.
std::vector<Block> keqingConstellationBlocks() {
    return {characterBlock(
        kKeqing, "keqingConstellation",
        {chip({key("Constellation1: Stellar Restoration cause 50% ATK AoE Electro DMG")},
              &Variables::keqingc1On),
         chip({key("Constellation"), joiner("4: "), key("ATK"), joiner(" +25%")},
              &Variables::keqingc4On),
         chip({key("Constellation"), joiner("6: "), key("Electro Damage"), joiner(" +"),
               whole([](const GlobalState&) { return 6 * variables.keqingc6stack; }), joiner("%")},
              &Variables::keqingc6On),
         line({stackChips(&Variables::keqingc6stack, counts({1, 2, 3}))})})};
}

}  // namespace character_buff
