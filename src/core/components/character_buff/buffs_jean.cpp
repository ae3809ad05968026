// Jean ("10000003"): her passive's healing and two constellations. The fourth lowers the
// enemy's Anemo RES whoever is current, though its chip shows only with Jean.
#include <utility>

#include "core/components/character_buff/character_blocks.h"
#include "core/game/material_palette.h"
#include "core/state/variables.h"

namespace character_buff {

namespace {

using namespace buff_panel;
using V = Variables;

constexpr const char* kJean = "10000003";
constexpr std::uint32_t kTint = material::green[300];

const TintedChips chip{kTint};

}  // namespace

std::vector<Block> jeanTalentBlocks() {
    return {characterBlock(kJean, "jeanTalents",
                           {chip({key("Wind Companion: Jean's Normal Attacks have a 50% chance "
                                      "to regenerate HP equal to 15% of Jean's ATK")},
                                 &V::jeanwindcompanionOn)})};
}

std::vector<Block> jeanConstellationBlocks() {
    return {characterBlock(
        kJean, "jeanConstellation",
        {chip({key("Constellation"), joiner("1: "), key("Gale Blade DMG"), joiner(" +40%")},
              &V::jeanc1On),
         chip({key("Constellation"), joiner("4: "), key("Enemies Anemo RES"), joiner(" -40%")},
              &V::jeanc4On)})};
}

}  // namespace character_buff
