// Fischl ("10000031"): her two passives and four constellations each add a hit of their own to
// the damage rows, so every switch starts on and shows that hit.
#include "core/components/character_buff/character_blocks.h"
#include "core/game/material_palette.h"
#include "core/state/variables.h"

namespace character_buff {

namespace {

using namespace buff_panel;
using V = Variables;

constexpr const char* kFischl = "10000031";
constexpr std::uint32_t kTint = material::purple[300];

const TintedChips chip{kTint};

}  // namespace

std::vector<Block> fischlTalentBlocks() {
    return {characterBlock(
        kFischl, "fischlTalents",
        {chip("Stellar Predator: Hits Oz with charged Aim Shoot cause 152.7% of the arrow DMG",
              &V::fischlstellarpredatorOn),
         chip("Undone Be Thy Sinful Hex: Electro-related Elemental Reaction cause 80% ATK DMG",
              &V::fischlsinfulhexOn)})};
}

std::vector<Block> fischlConstellationBlocks() {
    return {characterBlock(
        kFischl, "fischlConstellation",
        {chip("Constellation1: Raven eyes joint attack with 22% ATK", &V::fischlc1On),
         chip("Constellation2: Additional Oz’s Summoning DMG with 200% ATK", &V::fischlc2On),
         chip("Constellation4: Additional Midnight Phantasmagoria DMG with 222% ATK",
              &V::fischlc4On),
         chip("Constellation6: Oz’s Joint attack with 30% ATK", &V::fischlc6On)})};
}

}  // namespace character_buff
