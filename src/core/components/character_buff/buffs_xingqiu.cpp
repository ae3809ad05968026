// Xingqiu ("10000025"): his hydro bonus, the rain swords' resistance cut and the stronger rain
// screen, each one switch in his blue.
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"

namespace character_buff {

namespace {

using namespace buff_panel;

constexpr const char* kXingqiu = "10000025";
const std::uint32_t kTint = material::blue[300];

const TintedChips chip{kTint};

}  // namespace

std::vector<Block> xingqiuTalentBlocks() {
    return {characterBlock(kXingqiu, "xingqiuTalents",
                           {chip("Blades Amidst Raindrops: Xingqiu gains 20% Hydro DMG Bonus",
                                 &Variables::xingqiuraindropsOn)})};
}

std::vector<Block> xingqiuConstellationBlocks() {
    return {characterBlock(
        kXingqiu, "xingqiuConstellation",
        {chip("Constellation2: sword rain - 15% Hydro RES for 4s", &Variables::xingqiuc2On),
         chip("Constellation4:For the duration of Guhua Sword:Raincutter, Guhua Sword:Fatal "
              "Rainscreen DMG + 50%",
              &Variables::xingqiuc4On)})};
}

}  // namespace character_buff
