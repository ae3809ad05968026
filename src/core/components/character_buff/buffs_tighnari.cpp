// Tighnari ("10000069"): his mastery and the bonus it gives his charged shots and burst, then his
// constellations. His second and fourth constellations act in the calculation whoever is current;
// their chips show only with him.
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"

namespace character_buff {

namespace {

using namespace buff_panel;

constexpr const char* kTighnari = "10000069";
const std::uint32_t kTalentTint = material::green[300];
const std::uint32_t kConstellationTint = material::lightGreen[700];

const TintedChips chip{kConstellationTint};

}  // namespace

std::vector<Block> tighnariTalentBlocks() {
    return {characterBlock(
        kTighnari, "tighnariTalents",
        {line({tinted(toggleChip({key("Keen Sight:EM +50")}, &Variables::tighnarikeensightOn),
                      kTalentTint)}),
         line({tinted(infoChip({key("Scholarly Blade: Charged Attack and Elemental Burst DMG "
                                    "Bonus increase based on 0.06% EM")}),
                      kTalentTint)})})};
}

std::vector<Block> tighnariConstellationBlocks() {
    return {characterBlock(
        kTighnari, "tighnariConstellation",
        {chip("Constellation1: Tighnari's Charged Attack Crit Rate + 15%",
              &Variables::tighnaric1On),
         chip("Constellation2: When there are Enemies in Vijnana-Khanda Field +20% Dendro DMG "
              "Bonus for 6s",
              &Variables::tighnaric2On),
         chip("Constellation4-1: When Fashioner's Tanglevine Shaft unleashed, all members EM + 60 "
              "for 8s",
              &Variables::tighnaric4p1On),
         chip("Constellation4-2: When Tanglevine Shaft triggers Burning,Bloom,Aggravate or spread "
              "reaction, EM + 60 and refresh buff duration",
              &Variables::tighnaric4p2On),
         chip("Constellation6: Wreath Arrow charing time - 0.9s & produce additional Clusterbloom "
              "Arrow with 150% ATK DMG",
              &Variables::tighnaric6On)})};
}

}  // namespace character_buff
