// Noelle ("10000034"): Sweeping Time, her burst state that turns her attacks Geo and adds to her
// ATK from her DEF, and her constellations.
#include <utility>

#include "core/components/character_buff/character_blocks.h"
#include "core/game/material_palette.h"
#include "core/state/variables.h"

namespace character_buff {

namespace {

using namespace buff_panel;
using V = Variables;

constexpr const char* kNoelle = "10000034";
constexpr std::uint32_t kTint = material::yellow[500];

const TintedChips chip{kTint};

}  // namespace

std::vector<Block> noelleTalentBlocks() {
    return {characterBlock(kNoelle, "noelleTalents",
                           {chip({key("Sweeping Time")}, &V::noellesweepingtimeOn)})};
}

std::vector<Block> noelleConstellationBlocks() {
    return {characterBlock(
        kNoelle, "noelleConstellation",
        {chip({key("Constellation"), joiner("2: "), key("Charged Attack DMG"), joiner(" +15%")},
              &V::noellec2On),
         chip({key("Constellation"), joiner("4: "),
               key("Addtional 400%ATK DMG when Breastplate destroyed")},
              &V::noellec4On),
         chip({key("Constellation"), joiner("6: "),
               key("Sweeping Time addtionally increases ATK be 50%DEF")},
              &V::noellec6On)})};
}

}  // namespace character_buff
