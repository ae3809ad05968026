// The Wanderer ("10000075"): the elements his skill absorbed (Pyro raises his ATK, Cryo his crit
// rate), the wind arrows of his passive, and his constellations, the second of which grows with
// a stack count of 0 to 50.
#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/material_palette.h"
#include "core/state/variables.h"

namespace character_buff {

namespace {

using namespace buff_panel;
using V = Variables;

// Builds the Wanderer's talent and constellation blocks, where each switch is bound to its own
// flag in Variables. The one changing number is the second constellation's bonus, which a slider's
// stack count feeds through stacks().
constexpr const char* kWanderer = "10000075";
// Colours the wind arrow chip and the constellation chips; the two chips for absorbed elements
// take red for Pyro and blue for Cryo instead.
constexpr std::uint32_t kTint = material::tealAccent[400];

// Shared by the second constellation's caption and the slider's own label, so both show the same
// count.
std::int64_t stacks(const GlobalState&) {
    return variables.wandererc2stack;
}

}  // namespace

// The Pyro and Cryo chips have separate flags and nothing here makes them exclude each other, so
// both can be on at once.
std::vector<Block> wandererTalentBlocks() {
    return {characterBlock(
        kWanderer, "wandererTalents",
        {line({tinted(toggleChip({key("Jade-Claimed Flower"), joiner(": "), key("Pyro"),
                                  joiner("-"), key("ATK"), joiner(" +30%")},
                                 &V::wandererpyroOn),
                      material::red[300])}),
         line({tinted(toggleChip({key("Jade-Claimed Flower"), joiner(": "), key("Cryo"),
                                  joiner("-"), key("Crit Rate"), joiner(" +20%")},
                                 &V::wanderercryoOn),
                      material::blue[300])}),
         line({tinted(toggleChip({key("Gales of Reverie: cause 35% ATK wind arrow DMG ×4")},
                                 &V::wanderergalesOn),
                      kTint)})})};
}

std::vector<Block> wandererConstellationBlocks() {
    // The second constellation's percentage is 4 times the stack count: 10 stacks read +40% and
    // the slider's top of 50 reads +200%. The callback doesn't look at wandererc2On, so the
    // caption follows the count even while the chip is off. Fifty divisions over 0 to 50 put each
    // stop on a whole stack.
    return {characterBlock(
        kWanderer, "wandererConstellation",
        {line({tinted(
             toggleChip({key("Constellation1: Wind Arrow cause additional damage with 25% ATK")},
                        &V::wandererc1On),
             kTint)}),
         line({tinted(toggleChip({key("Constellation2: Kyougen: Five Ceremonial Plays DMG +"),
                                  whole([](const GlobalState& state) { return 4 * stacks(state); }),
                                  joiner("%")},
                                 &V::wandererc2On),
                      kTint)}),
         fittedLine({stackSlider({key("Stack"), joiner(": "), whole(stacks)}, &V::wandererc2stack,
                                 editor::SliderRange{0, 50, 50})}),
         line({tinted(toggleChip({key("Constellation6: Kuugo: Fushoudan cause additional DMG "
                                      "with 40% ATK")},
                                 &V::wandererc6On),
                      kTint)})})};
}

}  // namespace character_buff
